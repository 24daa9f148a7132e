/*
 * Builds two screens for the shell: a profile page and a static about page. The profile page shows
 * the signed-in user's name, e-mail and picture and lets the user delete the account. The about
 * page shows fixed texts, contact details and links. Both use a file-local title bar whose back
 * button pops the enclosing navigator, and TapRow, a widget that runs a callback when a click is
 * released inside it. The profile screen shows its defaults at once, then fills them from the
 * user's "users" document. Deletion removes the sign-in account first and, only if that succeeds,
 * the cloud data and local preferences, then replaces the navigation stack with the sign-up
 * screen.
 */
#include "app/Shell/profile_screen.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Shell/shell_style.h"
#include "platform/base/config.h"
#include "platform/base/log.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/errors.h"
#include "platform/cloud/firestore.h"
#include "platform/cloud/storage.h"
#include "platform/desktop/link_launcher.h"
#include "platform/prefs/preferences.h"
#include "ui/async.h"
#include "ui/navigator.h"
#include "ui/registry.h"

namespace zv::app::shell {
namespace {
// A plain widget that acts as a button. Callers make its child labels transparent to mouse events
// so that the release reaches this widget and not the labels.
class TapRow : public QWidget {
public:
    TapRow(std::function<void()> onTap, QWidget* parent) : QWidget(parent), _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // Fires only when the release lands inside the widget, so pressing and then dragging off
    // cancels the tap, as with a button. An empty callback is ignored.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (rect().contains(e->position().toPoint()) && _onTap) _onTap();
    }

private:
    std::function<void()> _onTap;
};

// Builds a 56 px bar holding a back arrow, a title that takes the free space, and a trailing
// spacer as wide as the arrow. The spacer balances the arrow so the title stays centred on the
// whole bar. dark selects a navy bar with white text; otherwise the bar is white with black text.
QWidget* titleBar(ui::Screen* s, const QString& title, bool dark)
{
    auto* bar = new QWidget(s);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(dark ? QStringLiteral("#titleBar { background: #0A1A3A; }") : QStringLiteral("#titleBar { background: white; }"));
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    auto* back = new QToolButton(bar);
    back->setText(QStringLiteral("←"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setAutoRaise(true);
    back->setStyleSheet(dark ? QStringLiteral("QToolButton { color: white; font-size: 22px; border: none; }")
                             : QStringLiteral("QToolButton { color: black; font-size: 22px; border: none; }"));
    // The screen is held through a QPointer, so a click that arrives after the screen is destroyed
    // does nothing instead of looking up a navigator for a dead widget.
    QPointer<ui::Screen> sp(s);
    QObject::connect(back, &QToolButton::clicked, bar, [sp] {
        if (auto* n = sp ? ui::Navigator::of(sp) : nullptr) n->pop();
    });
    row->addWidget(back);
    row->addWidget(makeLabel(title, 20, QFont::Bold, dark ? Qt::white : Qt::black, bar, Qt::AlignCenter), 1);
    row->addSpacing(back->sizeHint().width());
    return bar;
}

// Formats cloud errors as "[code] message" for the log. Any other exception gives its what() text.
QString describe(const std::exception& e)
{
    if (auto* c = dynamic_cast<const cloud::CloudError*>(&e)) return QStringLiteral("[%1] %2").arg(c->code, c->message);
    return QString::fromUtf8(e.what());
}
} // namespace

// ---------------------------------------------------------------- profile

const QStringList& ProfileScreen1::userSubcollections()
{
    // Study statistics, daily statistics, planned sessions, reminder
    // settings, saved images and bookmarks.
    static const QStringList names{QStringLiteral("study_stats"), QStringLiteral("daily_stats"),
                                   QStringLiteral("sessions"),    QStringLiteral("settings"),
                                   QStringLiteral("savedImages"), QStringLiteral("bookmarks")};
    // The list is built once and shared. Its order is the order in which deleteUserData clears the
    // subcollections.
    return names;
}

// Lays out the dark title bar over a scroll area. The scroll page holds the gradient header
// (avatar, name, e-mail), then the delete card, then a stretch. The page fades in, the defaults
// are shown at once, and the cloud load starts without being awaited.
ProfileScreen1::ProfileScreen1()
{
    setStyleSheet(QStringLiteral("zv--app--shell--ProfileScreen1 { background: #F2F3F7; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(titleBar(this, QStringLiteral("My Profile"), true));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);
    // The page is created without a parent; setWidget hands it to the scroll area, which then owns
    // it.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("profilePage"));
    page->setStyleSheet(QStringLiteral("#profilePage { background: #F2F3F7; }"));
    scroll->setWidget(page);
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(16, 20, 16, 20);
    col->setSpacing(20);

    auto* header = new QWidget(page);
    header->setObjectName(QStringLiteral("profileHeader"));
    header->setAttribute(Qt::WA_StyledBackground, true);
    header->setStyleSheet(QStringLiteral("#profileHeader { border-radius: 25px; background: qlineargradient(x1:0, y1:0, "
                                         "x2:1, y2:1, stop:0 #0A1A3A, stop:1 #002AFF); }"));
    auto* hc = new QVBoxLayout(header);
    hc->setContentsMargins(20, 24, 20, 24);
    // A 110 px white circle sits behind the avatar, which is 100 px across (radius 50). Placing
    // the avatar at 5,5 leaves a 5 px white rim on every side.
    auto* ring = new QWidget(header);
    ring->setFixedSize(110, 110);
    ring->setAttribute(Qt::WA_StyledBackground, true);
    ring->setStyleSheet(QStringLiteral("background: white; border-radius: 55px;"));
    _avatar = new Avatar(50, ring);
    _avatar->move(5, 5);
    hc->addWidget(ring, 0, Qt::AlignHCenter);
    // Starts with the default name "User"; _apply replaces it once the document has loaded.
    _name = makeLabel(_fullName, 24, QFont::Bold, Qt::white, header, Qt::AlignCenter);
    hc->addWidget(_name);
    _mail = makeLabel(QString(), 15, QFont::Normal, QColor(255, 255, 255, 178), header, Qt::AlignCenter);
    hc->addWidget(_mail);
    col->addWidget(header);

    // A tap starts the deletion without awaiting it. The confirmation dialog inside _deleteAccount
    // stands between the tap and any removal.
    auto* card = new TapRow([this] { ui::fireAndForget(_deleteAccount()); }, page);
    card->setObjectName(QStringLiteral("deleteCard"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(QStringLiteral("#deleteCard { background: white; border-radius: 12px; }"));
    card->setAccessibleName(QStringLiteral("Delete Account"));
    auto* cr = new QHBoxLayout(card);
    cr->setContentsMargins(16, 14, 16, 14);
    auto* icon = makeLabel(QStringLiteral("🗑"), 20, QFont::Normal, Qt::red, card);
    icon->setAccessibleName(QString());
    cr->addWidget(icon);
    cr->addSpacing(12);
    cr->addWidget(makeLabel(QStringLiteral("Delete Account"), 16, QFont::Normal, Qt::black, card), 1);
    auto* chev = makeLabel(QStringLiteral("›"), 18, QFont::Normal, Qt::gray, card);
    chev->setAccessibleName(QString());
    cr->addWidget(chev);
    // Without this, the labels would receive the mouse release and the card's tap handler would
    // never run.
    for (auto* l : card->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    col->addWidget(card);
    col->addStretch(1);

    // The page fades in over 800 ms.
    auto* fade = new QGraphicsOpacityEffect(page);
    page->setGraphicsEffect(fade);
    // The animation is parented to the screen, so it is destroyed with the screen. The opacity
    // effect it drives belongs to the page.
    auto* anim = new QPropertyAnimation(fade, "opacity", this);
    anim->setDuration(800);
    anim->setEasingCurve(QEasingCurve::InOutQuad);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->start();

    // Shows the defaults immediately, so the header is never blank while the document loads.
    _apply();
    ui::fireAndForget(_loadProfileData());
}

// Copies the three stored fields into the header labels and their accessible names. The avatar is
// reset only when its URL differs, so a repeated load does not refetch the same image. An empty
// URL is always reapplied, which shows the placeholder again and discards any fetch still pending.
void ProfileScreen1::_apply()
{
    _name->setText(_fullName);
    _name->setAccessibleName(_fullName);
    _mail->setText(_email);
    _mail->setAccessibleName(_email);
    if (_avatar->url() != _picture || _picture.isEmpty()) _avatar->setUrl(_picture);
}

QCoro::Task<void> ProfileScreen1::_loadProfileData()
{
    // The guard is checked after the await. The screen may have been closed while the request was
    // pending, and in that case nothing is written to it.
    auto guard = this->guard();
    const auto user = cloud::Auth::instance().currentUser();
    // With nobody signed in, the defaults stay on screen.
    if (!user) co_return;
    try {
        const cloud::DocumentReference ref = cloud::Firestore::instance().collection(QStringLiteral("users")).doc(user->uid);
        const auto doc = co_await ref.get();
        if (!guard) co_return;
        // Reads a string field. A missing or null value gives the fallback, and any other type
        // throws. A throw lands in the catch below, so none of the three fields changes. Example:
        // if full_name is missing the name is "User", and if profile_picture is missing the URL is
        // empty, which shows the placeholder.
        auto text = [&doc](const QString& field, const QString& fallback) {
            const QVariant v = doc.get(field);
            if (!v.isValid() || cloud::isNull(v)) return fallback;
            if (v.typeId() != QMetaType::QString)
                throw std::runtime_error(QStringLiteral("type '%1' is not a subtype of type 'String?'")
                                             .arg(QString::fromLatin1(v.typeName()))
                                             .toStdString());
            return v.toString();
        };
        const QString name = text(QStringLiteral("full_name"), QStringLiteral("User"));
        const QString pic = text(QStringLiteral("profile_picture"), QString());
        _fullName = name;
        // The e-mail comes from the sign-in account, not from the document.
        _email = user->email;
        _picture = pic;
        _apply();
    } catch (const std::exception& e) {
        zlog(QStringLiteral("❌ Error loading user data: ") + describe(e));
    }
}

// Awaits each removal in turn. It first removes every document of each listed subcollection, then
// the user document itself, then the "UserBookmarks" document keyed by the same uid, and last the
// stored picture at "profile_pictures/<uid>". The subcollections are emptied one document at a
// time before the parent document is removed.
QCoro::Task<void> ProfileScreen1::deleteUserData(QString uid)
{
    auto& db = cloud::Firestore::instance();
    auto userDoc = db.collection(QStringLiteral("users")).doc(uid);
    // Each part is attempted even when another fails; failures are logged.
    for (const QString& sub : userSubcollections()) {
        try {
            const cloud::CollectionReference col = userDoc.collection(sub);
            const auto snap = co_await col.get();
            for (const auto& d : snap.docs()) {
                // Each snapshot document is addressed again by its full path from the database
                // root.
                const cloud::DocumentReference one = db.doc(d.path());
                co_await one.remove();
            }
        } catch (const std::exception& e) {
            // A failure stops only the current subcollection. Documents already removed from it
            // stay removed, and the loop continues with the next name.
            zlog(QStringLiteral("❌ Could not delete ") + sub + QStringLiteral(": ") + describe(e));
        }
    }
    try {
        co_await userDoc.remove();
    } catch (const std::exception& e) {
        zlog(QStringLiteral("❌ Could not delete the user document: ") + describe(e));
    }
    try {
        const cloud::DocumentReference bookmarks = db.collection(QStringLiteral("UserBookmarks")).doc(uid);
        co_await bookmarks.remove();
    } catch (const std::exception& e) {
        zlog(QStringLiteral("❌ Could not delete the bookmarks: ") + describe(e));
    }
    try {
        const cloud::StorageReference picture = cloud::Storage::instance().ref(QStringLiteral("profile_pictures/") + uid);
        co_await picture.remove();
    } catch (const cloud::CloudError& e) {
        // The storage code "object-not-found" is ignored silently. Every other storage error, and
        // any non-cloud exception, is logged.
        if (e.code != QLatin1String("object-not-found"))
            zlog(QStringLiteral("❌ Could not delete the profile picture: ") + describe(e));
    } catch (const std::exception& e) {
        zlog(QStringLiteral("❌ Could not delete the profile picture: ") + describe(e));
    }
}

// Asks for confirmation through the navigator's dialog. Any answer other than "Delete" ends the
// task with nothing changed.
QCoro::Task<void> ProfileScreen1::_deleteAccount()
{
    auto guard = this->guard();
    // The navigator is held weakly and checked again after the awaits, because the screen may have
    // been popped in the meantime.
    QPointer<ui::Navigator> nav(ui::Navigator::of(this));
    if (!nav) co_return;
    ui::DialogSpec spec;
    spec.title = QStringLiteral("Confirm Deletion");
    spec.text = QStringLiteral("Are you sure you want to delete your account permanently?");
    spec.buttons = {QStringLiteral("Cancel"), QStringLiteral("Delete")};
    spec.barrierDismissible = true;
    const QString answer = co_await nav->showDialog(spec);
    if (answer != QLatin1String("Delete")) co_return;

    auto& auth = cloud::Auth::instance();
    const auto user = auth.currentUser();
    // With no signed-in user, the task ends with this exception before anything is removed.
    if (!user) throw std::runtime_error("Null check operator used on a null value");
    QString failure;
    try {
        // The account goes first: when the sign-in is too old nothing at all
        // is deleted. The data goes with it.
        co_await auth.deleteCurrentUser();
    } catch (const cloud::CloudError& e) {
        // The code "requires-recent-login" gets its own message, and other cloud errors show their
        // message text. Non-cloud exceptions are not caught here and end the task. The message is
        // shown only while the screen is still shown.
        failure = e.code == QLatin1String("requires-recent-login")
                      ? QStringLiteral("Please re-login to delete your account.")
                      : QStringLiteral("Error: ") + e.message;
    }
    if (!failure.isEmpty()) {
        if (guard) showMessage(failure);
        co_return;
    }
    // The cloud data and local preferences are cleared even if the screen has closed in the
    // meantime. Only the navigation afterwards depends on the guard and the navigator.
    co_await deleteUserData(user->uid);
    co_await Preferences::instance().clear();
    if (!guard || !nav) co_return;
    // Replaces the whole stack with the sign-up screen, created by its registered name. If create
    // returns null, the navigation does not happen.
    if (auto* s = ui::registry::create(QStringLiteral("SignUpScreen"))) nav->pushAndRemoveAll(s);
}

// ---------------------------------------------------------------- about

QPair<QString, QString> AboutUsScreen::splitFeatureLabel(const QString& label)
{
    // Only the first space splits, so titles of several words stay whole. Example: "📚 Authentic
    // Content" gives "📚" and "Authentic Content". A label with no space gives itself and an empty
    // title.
    const int sp = label.indexOf(QLatin1Char(' '));
    if (sp < 0) return {label, QString()};
    return {label.left(sp), label.mid(sp + 1)};
}

// A URL that cannot be launched is only logged; the user is shown nothing.
QCoro::Task<void> AboutUsScreen::openLink(QString url)
{
    const QUrl address(url);
    const bool ok = co_await launchUrl(address);
    if (!ok) zlog(QStringLiteral("Could not launch ") + url);
}

// Uses the same title-bar-over-scroll-page layout as the profile screen, but white. The header and
// the sections are then added to col in call order by the local helpers below.
AboutUsScreen::AboutUsScreen()
{
    setStyleSheet(QStringLiteral("zv--app--shell--AboutUsScreen { background: white; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(titleBar(this, QStringLiteral("About Us"), false));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("aboutPage"));
    page->setStyleSheet(QStringLiteral("#aboutPage { background: white; }"));
    scroll->setWidget(page);
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(16, 16, 16, 30);
    col->setSpacing(0);
    const QColor navy(kNavy);
    const QColor darkGrey(0xFF424242);

    auto* header = new QWidget(page);
    header->setObjectName(QStringLiteral("aboutHeader"));
    header->setAttribute(Qt::WA_StyledBackground, true);
    header->setStyleSheet(QStringLiteral("#aboutHeader { background: #0A1A3A; border-radius: 15px; }"));
    auto* hc = new QVBoxLayout(header);
    hc->setContentsMargins(20, 24, 20, 24);
    auto* school = makeLabel(QStringLiteral("🎓"), 50, QFont::Normal, Qt::white, header, Qt::AlignCenter);
    school->setAccessibleName(QString());
    hc->addWidget(school);
    hc->addWidget(makeLabel(QStringLiteral("Zorvane"), 24, QFont::Bold, Qt::white, header, Qt::AlignCenter));
    hc->addWidget(makeLabel(QStringLiteral("Your CSS Exam Partner"), 16, QFont::Normal, QColor(255, 255, 255, 178), header,
                            Qt::AlignCenter));
    col->addWidget(header);
    col->addSpacing(20);

    // Adds a navy title, then the text if it is not empty, then the given widgets, and ends with
    // 20 px of space. All these helpers capture col and page by reference, so they are usable only
    // while the constructor runs.
    auto section = [&](const QString& text, const QString& title, const QList<QWidget*>& children = {}) {
        col->addWidget(makeLabel(title, 20, QFont::Bold, navy, page));
        col->addSpacing(8);
        if (!text.isEmpty()) {
            auto* t = makeLabel(text, 16, QFont::Normal, darkGrey, page);
            col->addWidget(t);
        }
        for (QWidget* c : children) col->addWidget(c);
        col->addSpacing(20);
    };
    // Lays out a top-aligned emoji column fixed at 36 px beside a bold title above a grey
    // description.
    auto feature = [&](const QString& label, const QString& description) {
        const auto [emoji, title] = splitFeatureLabel(label);
        auto* w = new QWidget(page);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 6, 0, 6);
        auto* ic = makeLabel(emoji, 20, QFont::Normal, Qt::black, w);
        ic->setFixedWidth(36);
        row->addWidget(ic, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->addWidget(makeLabel(title, 16, QFont::Bold, Qt::black, w));
        texts->addWidget(makeLabel(description, 14, QFont::Normal, Qt::gray, w));
        row->addLayout(texts, 1);
        return w;
    };
    // The label stays on one line, while the value takes the remaining width and may wrap.
    auto contact = [&](const QString& label, const QString& value) {
        auto* w = new QWidget(page);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 4, 0, 4);
        auto* l = makeLabel(label, 16, QFont::Bold, Qt::black, w);
        l->setWordWrap(false);
        row->addWidget(l);
        row->addSpacing(10);
        row->addWidget(makeLabel(value, 16, QFont::Normal, darkGrey, w), 1);
        return w;
    };
    auto link = [&](const QString& label, const QString& url) {
        // The URL is copied into the callback because the lambda's parameter does not outlive the
        // constructor. The labels below let clicks pass through to the row.
        auto* w = new TapRow([url] { ui::fireAndForget(openLink(url)); }, page);
        w->setAccessibleName(label);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 6, 0, 6);
        auto* l = makeLabel(label, 16, QFont::DemiBold, QColor(kDarkBlue), w);
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        row->addWidget(l, 1);
        auto* ic = makeLabel(QStringLiteral("↗"), 16, QFont::Normal, QColor(kDarkBlue), w);
        ic->setAccessibleName(QString());
        row->addWidget(ic);
        for (auto* c : w->findChildren<QLabel*>()) c->setAttribute(Qt::WA_TransparentForMouseEvents);
        return static_cast<QWidget*>(w);
    };

    // The company name, phone, e-mail and link URLs come from the app configuration; all other
    // text is fixed.
    const QString company = config().companyName;
    section(QStringLiteral("Your trusted partner on the journey to success in Pakistan's Central Superior Services (CSS) exams.\n\n"
                           "This application has been developed exclusively for CSS aspirants by ") +
                company +
                QStringLiteral(", with a mission to make quality exam preparation accessible, reliable, and affordable for "
                               "everyone across the country."),
            QStringLiteral("Welcome to Zorvane"));
    section(QStringLiteral("\"We are not affiliated with any government body.\" However, our commitment to excellence ensures "
                           "that all content available on this platform is authentic, up-to-date, and meticulously curated "
                           "by qualified researchers, academic experts, and CSS professionals. From past papers and solved "
                           "MCQs to detailed insights and practice tests, every feature is designed to support you in "
                           "mastering the exam with confidence.\n\n"
                           "Whether you are just beginning your preparation or polishing your final revision, Zorvane is "
                           "here to provide you with credible resources anytime, anywhere."),
            QStringLiteral("Our Commitment"));
    section(QString(), QStringLiteral("Why Choose Zorvane?"),
            {feature(QStringLiteral("📚 Authentic Content"), QStringLiteral("Curated with the help of top researchers and professors.")),
             feature(QStringLiteral("📱 User-Friendly Interface"), QStringLiteral("Designed for smooth learning and practice.")),
             feature(QStringLiteral("🇵🇰 Made for CSS Aspirants in Pakistan"), QStringLiteral("Focused, relevant, and exam-aligned."))});
    section(QStringLiteral("We're here to support your success. For queries, feedback, or collaboration:"),
            QStringLiteral("Contact Us"),
            {contact(QStringLiteral("📞 WhatsApp"), config().supportPhone),
             contact(QStringLiteral("📧 Email"), config().supportEmail)});
    // Added on top of the section's own 20 px, so the Contact and Legal sections are 40 px apart.
    // The same happens before the closing thanks line.
    col->addSpacing(20);
    section(QStringLiteral("Please review our Terms of Use and Privacy Policy below:"), QStringLiteral("Legal"),
            {link(QStringLiteral("📄 Terms of Use"), config().termsUrl),
             link(QStringLiteral("🔒 Privacy Policy"), config().privacyUrl)});
    col->addSpacing(20);
    auto* thanks = makeLabel(QStringLiteral("Thank you for choosing Zorvane. Let's shape a better future—together."), 15,
                             QFont::Normal, darkGrey, page, Qt::AlignCenter);
    QFont tf = thanks->font();
    tf.setItalic(true);
    thanks->setFont(tf);
    col->addWidget(thanks);
    col->addSpacing(30);
    // The stretch keeps the content at the top when the viewport is taller than the content.
    col->addStretch(1);
}

// Makes both screens available to ui::registry::create by name, the same way _deleteAccount
// creates "SignUpScreen".
ZV_REGISTER_SCREEN(ProfileScreen1);
ZV_REGISTER_SCREEN(AboutUsScreen);

} // namespace zv::app::shell
