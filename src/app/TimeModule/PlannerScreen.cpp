/*
 * Lists the signed-in user's study sessions from users/<uid>/sessions through a live snapshot
 * listener and lets the user add and delete them. A stacked widget switches between a busy page
 * (index 0), a text page for empty or error states (1) and a scrolling list of cards (2); every
 * snapshot rebuilds the cards through _showList. The create dialog edits a shared SessionDraft,
 * and its Add button checks that the draft is complete before dismissing the sheet and starting
 * _addSession. If the write fails, the dialog reopens with the same draft. Deleting writes
 * straight to the store and leaves the list alone, so the cards change only when the listener
 * delivers a new snapshot.
 */
#include "app/TimeModule/PlannerScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/TimeModule/NavBar/bottom_nav_bar.h"
#include "app/TimeModule/clock.h"
#include "app/TimeModule/module_ui.h"
#include "platform/base/log.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/errors.h"
#include "platform/cloud/firestore.h"
#include "ui/async.h"
#include "ui/icons.h"
#include "ui/registry.h"

namespace zv::app::time {

namespace {

const QStringList kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Every read, add and delete on this screen goes through the sessions subcollection of the given
// user's document.
cloud::CollectionReference sessionsOf(const QString& uid)
{
    return cloud::Firestore::instance().collection(QStringLiteral("users")).doc(uid).collection(QStringLiteral("sessions"));
}

QString gradientCss(QRgb from, QRgb to)
{
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2)")
        .arg(QColor(from).name(), QColor(to).name());
}

QLabel* dayChip(const QString& day, QWidget* parent)
{
    auto* c = textLabel(day, 12, QFont::DemiBold, 0xFFFFFFFF, parent);
    c->setStyleSheet(QStringLiteral("color: white; border-radius: 10px; padding: 4px 10px; background: %1;")
                         .arg(gradientCss(kDarkBlue, kBlue)));
    return c;
}

// Selected chips are filled with a gradient and unselected ones are outlined, so tapping a chip
// only needs a restyle.
void styleChoiceChip(QPushButton* b, bool selected)
{
    b->setStyleSheet(selected
                         ? QStringLiteral("QPushButton { color: white; border: none; border-radius: 12px; padding: 6px 10px; background: %1; }")
                               .arg(gradientCss(kDarkBlue, kBrightBlue))
                         : QStringLiteral("QPushButton { color: #1E3A5F; background: white; border: 1px solid #1E3A5F; border-radius: 12px; padding: 6px 10px; }"));
}

} // namespace

PlannerScreen::PlannerScreen()
{
    // The user id is read once here, so a later sign-in or sign-out does not reach this screen.
    if (const auto user = cloud::Auth::instance().currentUser())
        _uid = user->uid;
    setAttribute(Qt::WA_StyledBackground, true);
    // Qt stylesheet type selectors write namespace separators as "--", so this rule matches only
    // this screen class.
    setStyleSheet(QStringLiteral("zv--app--time--PlannerScreen { background: #F5F7FB; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(moduleTitleBar(QStringLiteral("Study Planner"), this));

    auto* col = new QVBoxLayout;
    col->setContentsMargins(20, 16, 20, 12);
    col->setSpacing(12);
    auto* line = textLabel(QStringLiteral("Organize your study schedule"), 14, QFont::Normal, 0xFF6B7280, this);
    line->setAlignment(Qt::AlignCenter);
    col->addWidget(line);
    auto* add = gradientButton(QStringLiteral("+  Add Session"), this);
    add->setAccessibleName(QStringLiteral("Add Session"));
    connect(add, &QPushButton::clicked, this, [this] { showCreateSessionDialog(); });
    col->addWidget(add);

    // The pages are added in a fixed order, and the indices 0, 1 and 2 used below depend on it.
    _stack = new QStackedWidget(this);
    auto* busy = new QProgressBar;
    // A 0 to 0 range makes the progress bar an indeterminate busy indicator.
    busy->setRange(0, 0);
    busy->setAccessibleName(QStringLiteral("Loading"));
    busy->setMaximumWidth(120);
    auto* busyBox = new QWidget;
    auto* bl = new QVBoxLayout(busyBox);
    bl->addWidget(busy, 0, Qt::AlignCenter);
    _stack->addWidget(busyBox);
    _emptyText = textLabel(QStringLiteral("No sessions yet. Add one!"), 15, QFont::Normal, 0xFF6B7280, nullptr);
    _emptyText->setAlignment(Qt::AlignCenter);
    _emptyText->setWordWrap(true);
    _stack->addWidget(_emptyText);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
    _cards = new QWidget;
    _cardsLayout = new QVBoxLayout(_cards);
    _cardsLayout->setContentsMargins(0, 0, 0, 0);
    _cardsLayout->setSpacing(10);
    // This stretch must stay the last item: _showList removes everything before it and inserts
    // cards above it so they pack to the top.
    _cardsLayout->addStretch();
    scroll->setWidget(_cards);
    _stack->addWidget(scroll);
    col->addWidget(_stack, 1);
    outer->addLayout(col, 1);
    outer->addWidget(new BottomNavBar(1, this));

    // Without a user no listener is registered, so the empty page is shown at once instead of a
    // spinner that would never end.
    if (!_uid) {
        _stack->setCurrentIndex(1); // nobody signed in: nothing to wait for
        return;
    }
    // The registration is owned by the screen, so the listener's lifetime is tied to the screen's.
    _listener = std::make_unique<cloud::ListenerRegistration>(
        sessionsOf(*_uid).orderBy(QStringLiteral("createdAt"), true).listen([this](const cloud::QueryEvent& e) {
            if (e.state == cloud::SnapshotState::Data) {
                _showList(e.value);
            } else if (e.state == cloud::SnapshotState::Error) {
                zlog(QStringLiteral("Error loading sessions: ") + e.error);
                // An error only replaces the busy page; a list or text already shown stays, so a
                // late error does not wipe sessions on screen.
                if (_stack->currentIndex() == 0) {
                    setLabelText(_emptyText, QStringLiteral("Could not load your sessions."));
                    _stack->setCurrentIndex(1);
                }
            }
        }));
}

PlannerScreen::~PlannerScreen() = default;

void PlannerScreen::_showList(const cloud::QuerySnapshot& snap)
{
    // Deletes every card but stops at count 1, keeping the trailing stretch.
    while (_cardsLayout->count() > 1) {
        QLayoutItem* it = _cardsLayout->takeAt(0);
        delete it->widget();
        delete it;
    }
    if (snap.empty()) {
        // The default text is set again because an earlier error may have replaced it.
        setLabelText(_emptyText, QStringLiteral("No sessions yet. Add one!"));
        _stack->setCurrentIndex(1);
        return;
    }
    int row = 0;
    for (const cloud::DocumentSnapshot& d : snap.docs()) {
        QFrame* card = whiteCard(_cards);
        auto* c = new QVBoxLayout(card);
        c->setContentsMargins(16, 12, 12, 12);
        auto* top = new QHBoxLayout;
        const QString subject = d.get(QStringLiteral("subject")).toString();
        top->addWidget(textLabel(subject, 16, QFont::Bold, kNavy, card), 1);
        auto* del = new QToolButton(card);
        del->setIcon(ui::materialIcon(QStringLiteral("delete"), QColor(0xFFD32F2F), 22));
        del->setAccessibleName(QStringLiteral("Delete"));
        del->setToolTip(QStringLiteral("Delete"));
        del->setAutoRaise(true);
        // The document id is captured by value, so each button deletes its own session even after
        // later rebuilds.
        const QString id = d.id();
        connect(del, &QToolButton::clicked, this, [this, id] { ui::fireAndForget(_deleteSession(id)); });
        top->addWidget(del);
        c->addLayout(top);
        auto* times = textLabel(d.get(QStringLiteral("startTime")).toString() + QStringLiteral(" - ")
                                    + d.get(QStringLiteral("endTime")).toString(),
                                14, QFont::Normal, kNavy, card);
        times->setStyleSheet(QStringLiteral("color: #1E3A5F; background: #EEF1F6; border-radius: 8px; padding: 6px 10px;"));
        c->addWidget(times, 0, Qt::AlignLeft);
        auto* chips = new QHBoxLayout;
        chips->setSpacing(6);
        for (const QVariant& day : d.get(QStringLiteral("days")).toList())
            chips->addWidget(dayChip(day.toString(), card));
        chips->addStretch();
        c->addLayout(chips);
        // Inserting at an increasing row keeps the snapshot's order and keeps every card above the
        // stretch.
        _cardsLayout->insertWidget(row++, card);
    }
    _stack->setCurrentIndex(2);
}

QCoro::Task<void> PlannerScreen::_deleteSession(QString id)
{
    // With no user nothing is removed; the card disappears only when the listener reports the
    // change.
    if (_uid)
        co_await sessionsOf(*_uid).doc(id).remove();
}

void PlannerScreen::showCreateSessionDialog(const SessionDraft& initial)
{
    // The draft is shared, so it outlives this function and every lambda below edits and reads the
    // same copy.
    auto draft = std::make_shared<SessionDraft>(initial);
    auto* sheet = new Sheet(this, QStringLiteral("Create Study Session"));
    auto* close = new QToolButton;
    close->setIcon(ui::materialIcon(QStringLiteral("close"), QColor(kNavy), 22));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setAutoRaise(true);
    sheet->addTitleWidget(close);
    // Using the sheet as the connection context ends these connections when the sheet is
    // destroyed.
    connect(close, &QToolButton::clicked, sheet, [sheet] { sheet->dismiss(); });

    auto* subject = new QLineEdit(draft->subject);
    subject->setObjectName(QStringLiteral("Subject"));
    subject->setAccessibleName(QStringLiteral("Subject"));
    subject->setPlaceholderText(QStringLiteral("e.g. Current Affairs"));
    subject->setStyleSheet(QStringLiteral("QLineEdit { background: #EEF1F6; border: none; border-radius: 10px; padding: 10px; font-size: 15px; }"));
    sheet->body()->addWidget(textLabel(QStringLiteral("Subject"), 13, QFont::DemiBold, kNavy, nullptr));
    sheet->body()->addWidget(subject);
    connect(subject, &QLineEdit::textChanged, sheet, [draft](const QString& t) { draft->subject = t; });

    auto* times = new QHBoxLayout;
    // A pointer to a SessionDraft member lets one builder serve both start and end times.
    auto timeBox = [&](std::optional<QTime> SessionDraft::*field, const QString& name) {
        auto* b = new QPushButton;
        b->setObjectName(name);
        auto show = [b, draft, field] {
            const auto& t = (*draft).*field;
            // An unset time shows "--:-- --" until one is picked.
            const QString text = t ? timeText(*t) : QStringLiteral("--:-- --");
            b->setText(text);
            b->setAccessibleName(text);
        };
        show();
        b->setIcon(ui::materialIcon(QStringLiteral("access_time"), QColor(kNavy), 18));
        b->setLayoutDirection(Qt::RightToLeft);
        b->setStyleSheet(QStringLiteral("QPushButton { color: #1E3A5F; background: #EEF1F6; border: none; border-radius: 10px; padding: 10px; font-size: 15px; }"));
        connect(b, &QPushButton::clicked, sheet, [this, b, draft, field, show] {
            // The picker answers later, so the button is held through a QPointer, and the callback
            // does nothing if the button is gone.
            QPointer<QPushButton> guard(b);
            pickTime(this, now().time(), true, [guard, draft, field, show](std::optional<QTime> t) {
                if (!t || !guard)
                    return;
                (*draft).*field = QTime(t->hour(), t->minute());
                show();
            });
        });
        times->addWidget(b, 1);
    };
    timeBox(&SessionDraft::start, QStringLiteral("startTime"));
    timeBox(&SessionDraft::end, QStringLiteral("endTime"));
    sheet->body()->addLayout(times);

    sheet->body()->addWidget(textLabel(QStringLiteral("Days"), 15, QFont::Bold, kNavy, nullptr));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(4);
    for (const QString& day : kDays) {
        auto* chip = new QPushButton(day);
        chip->setAccessibleName(day);
        styleChoiceChip(chip, draft->days.contains(day));
        connect(chip, &QPushButton::clicked, sheet, [chip, day, draft] {
            // Tapping toggles a day in the list; tapping Wed then Mon gives ["Wed", "Mon"], which
            // is the order in which the days are saved.
            if (draft->days.contains(day))
                draft->days.removeAll(day);
            else
                draft->days.append(day);
            styleChoiceChip(chip, draft->days.contains(day));
        });
        chips->addWidget(chip);
    }
    sheet->body()->addLayout(chips);

    auto* add = new QPushButton(QStringLiteral("Add Session"));
    add->setAccessibleName(QStringLiteral("Add Session"));
    add->setObjectName(QStringLiteral("addSessionButton"));
    add->setMinimumHeight(44);
    add->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #1E3A5F; border: none; border-radius: 12px; font-weight: 600; }"));
    sheet->body()->addWidget(add);
    sheet->open();
    connect(add, &QPushButton::clicked, sheet, [this, sheet, draft] {
        // The trimmed copy is used only for the check; the untrimmed draft goes to _addSession so
        // a reopened dialog shows the text as typed.
        SessionDraft d = *draft;
        d.subject = d.subject.trimmed();
        // An incomplete draft is ignored without a message: it needs a non-blank subject, both
        // times and at least one day.
        if (d.subject.isEmpty() || !d.start || !d.end || d.days.isEmpty())
            return; // incomplete: the dialog keeps its input
        sheet->dismiss();
        ui::fireAndForget(_addSession(*draft));
    });
}

QCoro::Task<void> PlannerScreen::_addSession(SessionDraft draft)
{
    // The guard turns false if the screen is destroyed while the write is pending, and it is
    // checked before any UI is touched.
    auto g = guard();
    if (!_uid)
        co_return;
    QVariantMap data;
    data.insert(QStringLiteral("subject"), draft.subject.trimmed());
    data.insert(QStringLiteral("startTime"), timeText(*draft.start));
    data.insert(QStringLiteral("endTime"), timeText(*draft.end));
    QVariantList days;
    for (const QString& d : draft.days) days << d;
    data.insert(QStringLiteral("days"), days);
    // createdAt comes from the server, and it is the field the listener orders by.
    data.insert(QStringLiteral("createdAt"), cloud::FieldValue::serverTimestamp());
    QString error;
    try {
        // A cloud error keeps its code and any other std::exception its message; an empty error
        // afterwards counts as success.
        co_await sessionsOf(*_uid).add(data);
    } catch (const cloud::CloudError& e) {
        error = e.code;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    // The screen is gone, so there is nothing to show a result on.
    if (!g)
        co_return;
    if (error.isEmpty()) {
        showMessage(QStringLiteral("Session added successfully!"), 2000, QColor(kNavy));
        co_return;
    }
    zlog(QStringLiteral("Error adding session: ") + error);
    // Nothing typed is lost: the dialog comes back with the input.
    showCreateSessionDialog(draft);
    // The error message is shown after the dialog reopens, over the restored input.
    showMessage(QStringLiteral("Could not add the session. Please try again."), 4000, QColor(kRed));
}

} // namespace zv::app::time

using zv::app::time::PlannerScreen;
// Registers the screen so the bottom bar can create it through ui::registry by the name
// "PlannerScreen".
ZV_REGISTER_SCREEN(PlannerScreen);
