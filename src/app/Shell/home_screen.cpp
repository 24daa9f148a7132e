/*
 * Builds and runs the dashboard screen. The screen has a header band with the menu button,
 * greeting and tappable avatar, and a scrolling body with an exam countdown, three shortcut tiles
 * and category cards, set in rows on wide windows or one column on narrow ones. The side drawer,
 * its scrim and the timer bubble sit above the page. The constructor starts messaging services and
 * builds the widgets; on the next event-loop turn it loads the cached user and then refreshes from
 * the cloud, and both paths end in _applyUser, which updates the greeting, avatar and drawer.
 * While the screen is shown, screen capture is blocked and device monitoring runs.
 * uploadProfilePicture stores a picked image and records its address on the user's document.
 */
#include "app/Shell/home_screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Services/device_monitor_service.h"
#include "app/Services/notification_service.h"
#include "app/Services/user_data_service.h"
#include "app/Shell/app_drawer.h"
#include "app/Shell/custom_card.h"
#include "app/Shell/shell_style.h"
#include "app/TimeModule/floating_timer_button.h"
#include "platform/base/log.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/firestore.h"
#include "platform/cloud/messaging.h"
#include "platform/cloud/storage.h"
#include "platform/desktop/capture_blocker.h"
#include "platform/desktop/image_picker.h"
#include "platform/format/date_format.h"
#include "ui/async.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/registry.h"

namespace zv::app::shell {
namespace {
// The header band: the brand gradient, bottom to top, with the art three times.
class HeaderBand : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The fill is clipped to a rounded rectangle; the gradient runs from the dark colour at
        // the bottom to the light one at the top.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(rect().bottomLeft(), rect().topLeft());
        g.setColorAt(0, QColor(kBrandDark));
        g.setColorAt(1, QColor(kBrandLight));
        QPainterPath path;
        path.addRoundedRect(rect(), 20, 20);
        p.fillPath(path, g);
        p.setClipPath(path);
        // The renderer is created on every paint; if the asset fails to load, only the gradient is
        // drawn.
        QSvgRenderer art(QStringLiteral(":/assets/art.svg"));
        if (!art.isValid()) return;
        const QRectF box(0, 0, 150, 150);
        // place draws the 150x150 art with its top-left corner at "at", rotated about its own
        // centre by a number of full turns: move to the centre (at + 75, 75), rotate, move back.
        auto place = [&](QPointF at, qreal turns) {
            p.save();
            p.translate(at + QPointF(75, 75));
            p.rotate(turns * 360);
            p.translate(-75, -75);
            art.render(&p, box);
            p.restore();
        };
        // The three copies are half-turned near the top-right, quarter-turned about 35% across,
        // and unrotated up and to the left; the parts outside the band are clipped away.
        place(QPointF(width() - 120, -60), 0.5);
        place(QPointF(width() * 0.35, 60), 0.25);
        place(QPointF(-50, -90), 0);
    }
};

class Clickable : public QWidget {
public:
    // The same class serves as the avatar ring, the shortcut tiles and the drawer scrim.
    Clickable(std::function<void()> onTap, QWidget* parent) : QWidget(parent), _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }
    // Draws a filled circle behind the children (the avatar's ring).
    void setCircle(const QColor& c) { _circle = c; update(); }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // Without a circle colour nothing extra is painted, so a styled background (tile, scrim)
        // is the only fill.
        if (!_circle.isValid()) return QWidget::paintEvent(e);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_circle);
        p.drawEllipse(rect());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Any mouse button counts, but only when released inside the widget.
        if (rect().contains(e->position().toPoint()) && _onTap) _onTap();
    }

private:
    std::function<void()> _onTap;
    QColor _circle;
};

// Each row describes one category card: its title, its subtitles and image sizes for wide and
// narrow layouts, and the registry name of the screen it opens. A size above 1 is a fixed pixel
// side, a size from 0 to 1 is multiplied by the window width, and 0 or below leaves the card's 15%
// default.
struct CardSpec {
    const char* title;
    const char* wideSubtitle;
    const char* narrowSubtitle;
    const char* image;
    double wideSize;      // < 0: the card's default
    double narrowSize;    // < 0: default; 0..1: share of the window width
    const char* target;
};

// The order matters, because kWideRows and kNarrowOrder refer to these entries by index.
const CardSpec kCards[] = {
    {"Competitive Exams", "FPSC, and more", "FPSC, and more", "assets/Graduation_cap.png", 50, 0.20, "CompetitiveExamsScreen"},
    {"Cerebrum", "Brain's control center", "Brain's control center", "assets/cerebrum.png", 70, 70, "CerebrumScreen"},
    {"Paper And Press", "Clarity Beyond Headlines", "Clarity Beyond Headlines & Journals", "assets/Paper And Press.png", 50, -1, "PaperAndPressScreen"},
    {"Weekly Insights", "Important for CSS", "Important for CSS Aspirants", "assets/exam.png", 50, -1, "DailyInsightScreen"},
    {"The Review Box", "Global Reports", "Reviews on Global Reports", "assets/Review_Box.png", 50, -1, "ReviewBoxScreen"},
    {"CSS Daily Q/A Series", "Essential for CSS Aspirants", "Essential for CSS Aspirants", "assets/exam.png", 50, -1, "CSSDailySeriesScreen"},
    {"Scholar's Corner", "Details for Aspirants", "Important Details for Aspirants", "assets/scholar.png", 50, -1, "ScholarScreen"},
};
// Indexes into kCards.
const QList<QList<int>> kWideRows = {{0, 1, 2}, {3, 4}, {5, 6}};
// Each list holds every index exactly once, which _buildCards relies on to pair _cards[k] with the
// k-th index in creation order.
const QList<int> kNarrowOrder = {0, 1, 5, 2, 3, 4, 6};
} // namespace

// The exam date is fixed at local midnight; it feeds both the countdown and the date shown in the
// exam box.
QDateTime HomeScreen::examDate() { return QDateTime(QDate(2027, 2, 4), QTime(0, 0)); }

int HomeScreen::calculateDaysLeft(const QDateTime& now)
{
    const qint64 ms = now.msecsTo(examDate());
    // The result counts whole days, truncated: 36 hours left gives 1, 12 hours past gives 0, and
    // 36 hours past gives -1.
    return int(ms / 86400000); // C++ division cuts toward zero
}

HomeScreen::HomeScreen()
{
    // The selector spells the namespaced class name with "--" in place of "::", as Qt stylesheets
    // require.
    setStyleSheet(QStringLiteral("zv--app--shell--HomeScreen { background: #F5F7FB; }"));
    // Session services, none awaited.
    services::NotificationService::initialize();
    // The lambda coroutine is called at once and detached; the messaging token is logged only in
    // redacted form.
    ui::fireAndForget([]() -> QCoro::Task<void> {
        const QString token = co_await cloud::Messaging::instance().getToken();
        zlog(QStringLiteral("📱 FCM Token: ") + zv::redact(token));
    }());
    ui::fireAndForget(cloud::Messaging::instance().subscribeToTopic(QStringLiteral("all_users")));
    // The countdown is computed once, at construction, and does not change while the screen stays
    // open.
    _countdown = QString::number(calculateDaysLeft(QDateTime::currentDateTime())) + QStringLiteral(" days left");

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 0);
    outer->setSpacing(10);

    // Header band.
    auto* band = new HeaderBand(this);
    band->setFixedHeight(160);
    auto* bandCol = new QVBoxLayout(band);
    bandCol->setContentsMargins(12, 8, 16, 12);
    auto* menu = new QToolButton(band);
    menu->setIcon(ui::materialIcon(QStringLiteral("menu"), Qt::white, 28));
    menu->setIconSize(QSize(28, 28));
    menu->setAccessibleName(QStringLiteral("Open navigation menu"));
    menu->setAutoRaise(true);
    menu->setStyleSheet(QStringLiteral("QToolButton { color: white; font-size: 24px; border: none; }"));
    connect(menu, &QToolButton::clicked, this, &HomeScreen::openDrawer);
    bandCol->addWidget(menu, 0, Qt::AlignLeft);
    bandCol->addStretch(1);
    auto* bottom = new QHBoxLayout;
    auto* greet = new QVBoxLayout;
    greet->addWidget(makeLabel(QStringLiteral("Hello,"), 35, QFont::Normal, Qt::white, band));
    _welcome = makeLabel(QStringLiteral("Welcome back User"), 14, QFont::Normal, QColor(255, 255, 255, 220), band);
    greet->addWidget(_welcome);
    bottom->addLayout(greet, 1);
    // Tapping the ring opens the change-picture dialog.
    auto* ring = new Clickable([this] { ui::fireAndForget(_showProfilePictureOptions()); }, band);
    ring->setFixedSize(80, 80);
    ring->setAccessibleName(QStringLiteral("Change Profile Picture"));
    ring->setCircle(Qt::white);
    _avatar = new Avatar(37, ring);
    // The avatar sits 3 px inside the 80-px white ring and lets mouse events through, so the ring
    // receives the taps.
    _avatar->move(3, 3);
    _avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    bottom->addWidget(ring, 0, Qt::AlignBottom);
    bandCol->addLayout(bottom);
    outer->addWidget(band);

    // Scrolling body.
    auto* scroll = new QScrollArea(this);
    // The body follows the viewport's size, so its layout gets the visible width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("homeBody"));
    body->setStyleSheet(QStringLiteral("#homeBody { background: #F5F7FB; }"));
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(4, 4, 4, 24);
    col->setSpacing(14);

    auto* exam = new QWidget(body);
    exam->setObjectName(QStringLiteral("examBox"));
    exam->setAttribute(Qt::WA_StyledBackground, true);
    exam->setStyleSheet(QStringLiteral("#examBox { background: #E3F2FD; border-radius: 12px; }"));
    exam->setFixedHeight(80);
    auto* examRow = new QHBoxLayout(exam);
    examRow->setContentsMargins(16, 8, 16, 8);
    examRow->addWidget(makeLabel(QStringLiteral("CSS 2026"), 16, QFont::Bold, Qt::black, exam));
    examRow->addStretch(1);
    auto* examRight = new QVBoxLayout;
    // The date is formatted "d MMM, y" under the US-English default locale that ZorvaneApp sets.
    const QString dateText = QStringLiteral("Exam date: ") + formatDate(examDate(), QStringLiteral("d MMM, y"));
    examRight->addWidget(makeLabel(dateText, 15, QFont::Normal, Qt::black, exam, Qt::AlignRight | Qt::AlignVCenter));
    auto* countdown = makeLabel(_countdown, 12, QFont::Normal, Qt::black, exam, Qt::AlignCenter);
    countdown->setStyleSheet(QStringLiteral("background: #FFBB00; border-radius: 6px; padding: 2px 8px;"));
    examRight->addWidget(countdown, 0, Qt::AlignRight);
    examRow->addLayout(examRight);
    col->addWidget(exam);

    auto* headRow = new QHBoxLayout;
    headRow->addWidget(makeLabel(QStringLiteral("Explore categories"), 18, QFont::Bold, Qt::black, body));
    headRow->addStretch(1);
    auto* seeAll = new QPushButton(QStringLiteral("See All"), body);
    seeAll->setAccessibleName(QStringLiteral("See All"));
    seeAll->setFlat(true);
    seeAll->setCursor(Qt::PointingHandCursor);
    seeAll->setStyleSheet(QStringLiteral("QPushButton { color: #0629B6; font-weight: bold; font-size: 14px; border: none; }"));
    connect(seeAll, &QPushButton::clicked, this, [this] { _push(QStringLiteral("CSSExamsScreen")); });
    headRow->addWidget(seeAll);
    col->addLayout(headRow);

    auto* tiles = new QHBoxLayout;
    struct Tile {
        const char* icon;
        const char* label;
        QRgb color;
        const char* target;
    };
    // The colours are ARGB with full opacity.
    const Tile kTiles[] = {{"map", "Maps", 0xFF2196F3, "MapsScreen"},
                           {"menu_book", "Fact Book", 0xFF4CAF50, "FactbookScreen"},
                           {"local_library", "Library", 0xFF673AB7, "LibraryScreen"}};
    tiles->addStretch(1);
    for (const Tile& t : kTiles) {
        const QString target = QString::fromLatin1(t.target);
        // The target is copied into the closure, so each tile keeps its own screen name.
        auto* tile = new Clickable([this, target] { _push(target); }, body);
        tile->setObjectName(QStringLiteral("tile"));
        tile->setAttribute(Qt::WA_StyledBackground, true);
        tile->setStyleSheet(QStringLiteral("#tile { background: white; border-radius: 12px; }"));
        tile->setAccessibleName(QString::fromUtf8(t.label));
        tile->setMinimumSize(90, 70);
        auto* tc = new QVBoxLayout(tile);
        auto* ic = new ui::IconLabel(QString::fromLatin1(t.icon), QColor(t.color), 28, tile);
        ic->setAlignment(Qt::AlignCenter);
        ic->setAccessibleName(QString());
        tc->addWidget(ic);
        tc->addWidget(makeLabel(QString::fromUtf8(t.label), 15, QFont::DemiBold, Qt::black, tile, Qt::AlignCenter));
        // The labels pass mouse events through, so a release anywhere on the tile reaches
        // Clickable.
        for (auto* l : tile->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
        tiles->addWidget(tile);
        tiles->addStretch(1);
    }
    col->addLayout(tiles);

    // This area stays empty here; _buildCards fills it.
    _cardArea = new QWidget(body);
    _cardLayout = new QVBoxLayout(_cardArea);
    _cardLayout->setContentsMargins(0, 0, 0, 0);
    _cardLayout->setSpacing(10);
    col->addWidget(_cardArea);
    col->addStretch(1);

    // Drawer and its scrim, above the page.
    _scrim = new Clickable([this] { closeDrawer(); }, this);
    _scrim->setStyleSheet(QStringLiteral("background: rgba(0,0,0,90);"));
    _scrim->setAttribute(Qt::WA_StyledBackground, true);
    _scrim->hide();
    // The name and picture are still empty at this point; _applyUser fills them in later.
    _drawer = new AppDrawer(_userName, _profilePicUrl, this, this);
    _drawer->hide();

    // The study-timer bubble is the top layer, at (20, 600); it shows itself
    // only while a session is open.
    _bubble = app::time::createFloatingTimerButton(this);
    // The factory may return null, so every use of _bubble is checked.
    if (_bubble) {
        _bubble->move(20, 600);
        _bubble->raise();
    }

    // The first build takes the navigator's width when the screen already sits in one.
    _buildCards();
    // Started once the dashboard is in place, so their answers are applied.
    QTimer::singleShot(0, this, [this] {
        // The two tasks run concurrently and each applies its own result. The refresh reads the
        // cache again after fetching, so it ends with the cloud copy whenever the fetch wrote one.
        ui::fireAndForget(_loadUserDataFromCache());
        ui::fireAndForget(_refreshUserDataInBackground());
    });
    // Returning to the foreground restarts the guard.
    _lifecycle = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState st) {
        // The connection is kept in _lifecycle so onViewEnded can drop it; monitoring restarts
        // only while this screen is shown.
        if (st == Qt::ApplicationActive && isShown(this))
            ui::fireAndForget(services::DeviceMonitorService::startMonitoring(this));
    });
}

HomeScreen::~HomeScreen() { endView(); }

void HomeScreen::onViewFirstFrame()
{
    // Capture is blocked on the whole top-level window, not just this screen.
    if (QWidget* w = window()) blockScreenCapture(w);
    ui::fireAndForget(services::DeviceMonitorService::startMonitoring(this));
}

void HomeScreen::onViewEnded()
{
    disconnect(_lifecycle);
    ui::fireAndForget(services::DeviceMonitorService::stopMonitoring());
}

int HomeScreen::_windowWidth() const
{
    // The navigator's width stands for the window width; the screen's own width is used only
    // outside a navigator.
    if (auto* n = ui::Navigator::of(this)) return n->width();
    return width();
}

void HomeScreen::_push(const QString& screenName)
{
    if (auto* n = ui::Navigator::of(this))
        if (auto* s = ui::registry::create(screenName)) n->push(s);
}

void HomeScreen::_buildCards()
{
    const int w = qMax(1, _windowWidth());
    const bool wide = w > kWideThreshold;
    // The cards are rebuilt only on the first call or when the width crosses kWideThreshold;
    // otherwise only their sizes change below.
    if (!_cardsBuilt || wide != _wide) {
        _cardsBuilt = true;
        _wide = wide;
        // The old widgets are deleted later, since a card may be running its own tap when this
        // happens. Nested row layouts are emptied item by item, then deleting the outer item
        // removes the row layout itself.
        while (QLayoutItem* it = _cardLayout->takeAt(0)) {
            if (QWidget* cw = it->widget()) cw->deleteLater();
            if (QLayout* l = it->layout()) {
                while (QLayoutItem* inner = l->takeAt(0)) {
                    if (inner->widget()) inner->widget()->deleteLater();
                    delete inner;
                }
            }
            delete it;
        }
        _cards.clear();
        auto make = [this, wide](int i) {
            const CardSpec& c = kCards[i];
            const QString target = QString::fromLatin1(c.target);
            auto* card = new CustomCard(QString::fromUtf8(c.title),
                                        QString::fromUtf8(wide ? c.wideSubtitle : c.narrowSubtitle),
                                        QString::fromUtf8(c.image), std::nullopt, [this, target] { _push(target); },
                                        _cardArea);
            _cards << card;
            return card;
        };
        if (wide) {
            for (const auto& rowIdx : kWideRows) {
                auto* row = new QHBoxLayout;
                row->setSpacing(10);
                for (int i : rowIdx) row->addWidget(make(i), 1);
                _cardLayout->addLayout(row);
            }
        } else {
            for (int i : kNarrowOrder) _cardLayout->addWidget(make(i), 0, Qt::AlignHCenter);
        }
    }
    // Sizes follow the width on every layout.
    QList<int> order;
    // The order has to match creation order so that _cards[k] describes kCards[order[k]].
    if (wide)
        for (const auto& r : kWideRows) order << r;
    else
        order = kNarrowOrder;
    for (int k = 0; k < _cards.size() && k < order.size(); ++k) {
        const CardSpec& c = kCards[order[k]];
        const double size = wide ? c.wideSize : c.narrowSize;
        std::optional<double> imageSize;
        // For example, a narrow size of 0.20 at w = 500 gives a 100-px picture, 70 gives 70 px,
        // and -1 leaves the card's default.
        if (size > 1) imageSize = size;
        else if (size > 0) imageSize = size * w;
        _cards[k]->setImageSize(imageSize);
        _cards[k]->applyWidth(w);
    }
}

void HomeScreen::resizeEvent(QResizeEvent* e)
{
    // The base class runs first, then the cards, scrim and drawer follow the new size. The drawer
    // is 85% of the width, capped at 304: a width of 300 gives 255, and 800 gives 304. Raising the
    // bubble keeps it above its siblings, the drawer included.
    ViewScreen::resizeEvent(e);
    _buildCards();
    _scrim->setGeometry(rect());
    _drawer->setGeometry(0, 0, qMin(304, int(width() * 0.85)), height());
    if (_bubble) _bubble->raise();
}

void HomeScreen::openDrawer()
{
    // setUser runs both before and after the geometry is set; the second call elides the name
    // against the drawer's final width.
    _drawer->setUser(_userName, _profilePicUrl);
    _scrim->setGeometry(rect());
    _drawer->setGeometry(0, 0, qMin(304, int(width() * 0.85)), height());
    _scrim->show();
    _scrim->raise();
    _drawer->show();
    _drawer->raise();
    _drawer->setUser(_userName, _profilePicUrl);
}

void HomeScreen::closeDrawer()
{
    _drawer->hide();
    _scrim->hide();
}

bool HomeScreen::drawerOpen() const { return _drawer->isVisible(); }

void HomeScreen::_applyUser(const QString& name, const QString& pic)
{
    _userName = name;
    _profilePicUrl = pic;
    _welcome->setText(QStringLiteral("Welcome back ") + name);
    _welcome->setAccessibleName(_welcome->text());
    // The avatar is reset when the address changes, and also whenever it is empty, so a cleared
    // picture always clears the avatar.
    if (_avatar->url() != pic || pic.isEmpty()) _avatar->setUrl(pic);
    _drawer->setUser(name, pic);
}

QCoro::Task<void> HomeScreen::_loadUserDataFromCache()
{
    // The guard is tested after every await, and the coroutine stops when it is false.
    ShownGuard guard(this);
    zlog(QStringLiteral("🔍 Loading cached data..."));
    const auto data = co_await services::UserDataService::instance().getCachedUserData();
    if (!guard) co_return;
    // A missing cached name shows as "User"; a missing picture is empty.
    _applyUser(data.value(QStringLiteral("userName"), QStringLiteral("User")), data.value(QStringLiteral("profilePicUrl")));
    zlog(QStringLiteral("✅ Loaded from cache: ") + _userName);
}

QCoro::Task<void> HomeScreen::_refreshUserDataInBackground()
{
    ShownGuard guard(this);
    zlog(QStringLiteral("🔄 Refreshing data from Firestore..."));
    auto& svc = services::UserDataService::instance();
    // The fetch writes into the cache, and the result is then read back from there.
    co_await svc.fetchUserDataFromFirestore();
    if (!guard) co_return;
    const auto data = co_await svc.getCachedUserData();
    if (!guard) co_return;
    _applyUser(data.value(QStringLiteral("userName"), QStringLiteral("User")), data.value(QStringLiteral("profilePicUrl")));
    zlog(QStringLiteral("✅ Refreshed data: ") + _userName);
}

QCoro::Task<void> HomeScreen::_showProfilePictureOptions()
{
    ShownGuard guard(this);
    // The navigator is guarded too, since it may go away while the dialog is open.
    QPointer<ui::Navigator> nav(ui::Navigator::of(this));
    if (!nav) co_return;
    ui::DialogSpec spec;
    spec.title = QStringLiteral("Change Profile Picture");
    spec.text = QStringLiteral("Select an option below to update your profile picture");
    spec.buttons = {QStringLiteral("Choose from Gallery")};
    spec.barrierDismissible = true;
    const QString pressed = co_await nav->showDialog(spec);
    // Dismissing the dialog, or any other answer, ends here without uploading.
    if (!guard || pressed != QLatin1String("Choose from Gallery")) co_return;
    const auto url = co_await uploadProfilePicture(this);
    if (!guard || !url) co_return;
    // After a successful upload, the data is fetched again so the new picture appears on the
    // dashboard and in the drawer.
    co_await _refreshUserDataInBackground();
}

// Builds the update map that sets only the profile_picture field to url.
static QVariantMap pictureField(const QString& url) { return fields({{QStringLiteral("profile_picture"), url}}); }

// Returns nullopt when no image is picked, when no user is signed in, or when any std::exception
// arises in the upload, the address lookup or the document update. Each user's file lives at one
// storage path named after their uid.
QCoro::Task<std::optional<QString>> uploadProfilePicture(QWidget* parent)
{
    const QString path = co_await pickImage(parent);
    if (path.isEmpty()) co_return std::nullopt;
    const auto user = cloud::Auth::instance().currentUser();
    if (!user) co_return std::nullopt;
    try {
        auto ref = cloud::Storage::instance().ref(QStringLiteral("profile_pictures/") + user->uid);
        co_await ref.putFile(path);
        const QString url = co_await ref.getDownloadURL();
        const cloud::DocumentReference doc = cloud::Firestore::instance().collection(QStringLiteral("users")).doc(user->uid);
        const QVariantMap data = pictureField(url);
        // If this update throws, the file is already stored, but the caller still receives
        // nullopt.
        co_await doc.update(data);
        co_return url;
    } catch (const std::exception& e) {
        zlog(QStringLiteral("🔥 Error uploading profile picture: ") + QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

// Registration lets ui::registry::create build this screen by the name "HomeScreen".
ZV_REGISTER_SCREEN(HomeScreen);

} // namespace zv::app::shell
