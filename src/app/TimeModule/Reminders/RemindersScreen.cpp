/*
 * Shows three reminder switches and a card of upcoming sessions, both read from the
 * ReminderService singleton rather than stored here. Flipping a switch starts _toggle, which asks
 * the service to save the change and then re-reads its flags. The service's flagsChanged and
 * sessionsChanged signals re-run _syncSwitches and _showUpcoming. On construction the screen fills
 * itself from the service's current state and then starts _open, which lets the service prepare
 * and refreshes the upcoming list. The custom reminder dialog gathers a title, an optional
 * message, a date and a time and hands them to the service as a time in reminderZone().
 */
#include "app/TimeModule/Reminders/RemindersScreen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/TimeModule/NavBar/bottom_nav_bar.h"
#include "app/TimeModule/Reminders/reminder_service.h"
#include "app/TimeModule/clock.h"
#include "app/TimeModule/module_ui.h"
#include "ui/async.h"
#include "ui/icons.h"
#include "ui/registry.h"

namespace zv::app::time {

namespace {

// Adds a row with a title, a wrapping explanation and a checkbox styled as a switch to the given
// layout, and returns the checkbox so the caller can wire it.
QCheckBox* reminderTile(const QString& title, const QString& explanation, QVBoxLayout* into, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(title, 15, QFont::DemiBold, kNavy, parent));
    auto* ex = textLabel(explanation, 13, QFont::Normal, 0xFF6B7280, parent);
    ex->setWordWrap(true);
    texts->addWidget(ex);
    row->addLayout(texts, 1);
    auto* sw = new QCheckBox(parent);
    sw->setAccessibleName(title);
    sw->setCursor(Qt::PointingHandCursor);
    sw->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 44px; height: 24px; border-radius: 12px; background: #C7CEDB; }"
                                     " QCheckBox::indicator:checked { background: #1E3A5F; }"));
    row->addWidget(sw);
    into->addLayout(row);
    return sw;
}

} // namespace

RemindersScreen::RemindersScreen()
{
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("zv--app--time--RemindersScreen { background: #F5F7FB; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(moduleTitleBar(QStringLiteral("Reminders & Alerts"), this));
    auto* col = scrollingColumn(outer, QMargins(20, 16, 20, 16), 12);
    // The cards and labels are parented to the widget that holds the scrolling column.
    QWidget* content = col->parentWidget();
    auto* line = textLabel(QStringLiteral("Stay on track with timely notifications"), 14, QFont::Normal, 0xFF6B7280, content);
    line->setAlignment(Qt::AlignCenter);
    col->addWidget(line);

    QFrame* settings = whiteCard(content);
    auto* sc = new QVBoxLayout(settings);
    sc->setContentsMargins(16, 14, 16, 14);
    sc->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->addWidget(iconLabel(QStringLiteral("notifications"), kNavy, 22, settings));
    head->addWidget(textLabel(QStringLiteral("Notification Settings"), 16, QFont::Bold, kNavy, settings), 1);
    auto* custom = new QPushButton(QStringLiteral("Custom"), settings);
    custom->setIcon(ui::materialIcon(QStringLiteral("add"), QColor(kNavy), 18));
    custom->setAccessibleName(QStringLiteral("Custom"));
    custom->setStyleSheet(QStringLiteral("QPushButton { color: #1E3A5F; border: 1px solid #1E3A5F; border-radius: 10px; padding: 6px 10px; background: white; }"));
    connect(custom, &QPushButton::clicked, this, [this] { showCustomReminderDialog(); });
    head->addWidget(custom);
    sc->addLayout(head);
    // Daily, sessions and weekly are created in this order, and the indices 0, 1 and 2 passed to
    // _toggle below follow it.
    _daily = reminderTile(QStringLiteral("Daily Study Reminder"), QStringLiteral("Get notified every day at \n9:00 AM"), sc, settings);
    _sessions = reminderTile(QStringLiteral("Session Start Alerts"), QStringLiteral("Notify 5 minutes before scheduled sessions"), sc, settings);
    _weekly = reminderTile(QStringLiteral("Weekly Progress Report"), QStringLiteral("Summary of your study hours every Sunday"), sc, settings);
    col->addWidget(settings);
    connect(_daily, &QCheckBox::toggled, this, [this](bool v) { ui::fireAndForget(_toggle(0, v)); });
    connect(_sessions, &QCheckBox::toggled, this, [this](bool v) { ui::fireAndForget(_toggle(1, v)); });
    connect(_weekly, &QCheckBox::toggled, this, [this](bool v) { ui::fireAndForget(_toggle(2, v)); });

    auto* upcoming = whiteCard(content);
    _upcomingCard = upcoming;
    auto* uc = new QVBoxLayout(upcoming);
    uc->setContentsMargins(16, 14, 16, 14);
    auto* uhead = new QHBoxLayout;
    uhead->addWidget(iconLabel(QStringLiteral("notifications"), kNavy, 22, upcoming));
    uhead->addWidget(textLabel(QStringLiteral("Upcoming Sessions"), 16, QFont::Bold, kNavy, upcoming), 1);
    uc->addLayout(uhead);
    _upcomingRows = new QVBoxLayout;
    uc->addLayout(_upcomingRows);
    col->addWidget(upcoming);
    col->addStretch();
    outer->addWidget(new BottomNavBar(2, this));

    auto& service = ReminderService::instance();
    // Both connections use this screen as their context, so they end when the screen is destroyed.
    connect(&service, &ReminderService::flagsChanged, this, [this] { _syncSwitches(); });
    connect(&service, &ReminderService::sessionsChanged, this, [this] { _showUpcoming(); });
    // The synchronous refresh shows the service's known state at once, before the asynchronous
    // open finishes.
    _syncSwitches();
    _showUpcoming();
    ui::fireAndForget(_open());
}

RemindersScreen::~RemindersScreen() = default;

void RemindersScreen::_syncSwitches()
{
    const ReminderFlags& f = ReminderService::instance().flags();
    for (auto [box, on] : {std::pair{_daily, f.dailyStudyReminder}, std::pair{_sessions, f.sessionStartAlerts},
                           std::pair{_weekly, f.weeklyProgressReport}}) {
        // Blocking signals keeps setChecked from emitting toggled, which would call _toggle and
        // send the same value back to the service.
        QSignalBlocker block(box);
        box->setChecked(on);
    }
}

void RemindersScreen::_showUpcoming()
{
    const auto& service = ReminderService::instance();
    // The card's rows are layouts rather than widgets, so each one is taken out and emptied of its
    // direct items before the list is rebuilt.
    while (QLayoutItem* it = _upcomingRows->takeAt(0)) {
        if (QLayout* l = it->layout()) {
            while (QLayoutItem* c = l->takeAt(0)) {
                delete c->widget();
                delete c;
            }
        }
        delete it->widget();
        delete it;
    }
    // The card stays hidden until the service reports that sessions have arrived and at least one
    // exists.
    if (!service.sessionsArrived() || service.sessions().isEmpty()) {
        _upcomingCard->hide();
        return;
    }
    // Rows are computed from the current time in the reminder zone, so their labels are relative
    // to the moment of the rebuild.
    for (const UpcomingSession& u : upcomingSessions(service.sessions(), now().toTimeZone(reminderZone()))) {
        auto* row = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(textLabel(u.subject, 15, QFont::Bold, kNavy, _upcomingCard));
        texts->addWidget(textLabel(u.when, 13, QFont::Normal, 0xFF6B7280, _upcomingCard));
        row->addLayout(texts, 1);
        auto* pill = textLabel(u.time, 13, QFont::DemiBold, 0xFFFFFFFF, _upcomingCard);
        pill->setStyleSheet(QStringLiteral("color: white; background: #1E40FF; border-radius: 10px; padding: 4px 10px;"));
        row->addWidget(pill);
        _upcomingRows->addLayout(row);
    }
    _upcomingCard->show();
}

QCoro::Task<void> RemindersScreen::_open()
{
    auto g = guard();
    const bool dailySet = co_await ReminderService::instance().openScreen();
    if (!g)
        co_return;
    _showUpcoming(); // the labels are relative to now
    // openScreen's result reports whether the daily reminder was set during this open, and only
    // then is the confirmation shown.
    if (dailySet)
        showMessage(QStringLiteral("Daily reminder set for 9:00"), 2000, QColor(kNavy));
}

QCoro::Task<void> RemindersScreen::_toggle(int which, bool value)
{
    auto g = guard();
    // 0 maps to Daily, 1 to Sessions and any other value to Weekly.
    const auto sw = which == 0 ? ReminderService::Switch::Daily
                    : which == 1 ? ReminderService::Switch::Sessions
                                 : ReminderService::Switch::Weekly;
    const bool ok = co_await ReminderService::instance().toggle(sw, value);
    if (!g)
        co_return;
    // Resyncing after the await, whether it worked or not, flips a switch back to the service's
    // stored value if the save failed.
    _syncSwitches();
    if (!ok)
        showMessage(QStringLiteral("Could not save your reminder settings. Please try again."), 4000, QColor(kRed));
}

void RemindersScreen::showCustomReminderDialog()
{
    // Date and time stay empty until picked, and both are required by the Create button.
    struct Draft {
        std::optional<QDate> date;
        std::optional<QTime> time;
    };
    auto draft = std::make_shared<Draft>();
    auto* sheet = new Sheet(this, QStringLiteral("Create Custom Reminder"));
    auto* title = new QLineEdit;
    title->setObjectName(QStringLiteral("Title"));
    title->setAccessibleName(QStringLiteral("Title"));
    title->setPlaceholderText(QStringLiteral("e.g. Review Notes"));
    sheet->body()->addWidget(textLabel(QStringLiteral("Title"), 13, QFont::DemiBold, kNavy, nullptr));
    sheet->body()->addWidget(title);
    auto* message = new QPlainTextEdit;
    message->setObjectName(QStringLiteral("Message"));
    message->setAccessibleName(QStringLiteral("Message"));
    message->setPlaceholderText(QStringLiteral("Optional reminder message"));
    // Tall enough for two lines of text plus 16 pixels of padding.
    message->setFixedHeight(message->fontMetrics().lineSpacing() * 2 + 16);
    sheet->body()->addWidget(textLabel(QStringLiteral("Message"), 13, QFont::DemiBold, kNavy, nullptr));
    sheet->body()->addWidget(message);

    auto* dateTile = new QPushButton(QStringLiteral("Select Date"));
    dateTile->setIcon(ui::materialIcon(QStringLiteral("calendar_today"), QColor(kNavy), 20));
    dateTile->setObjectName(QStringLiteral("dateTile"));
    dateTile->setAccessibleName(QStringLiteral("Select Date"));
    auto* timeTile = new QPushButton(QStringLiteral("Select Time"));
    timeTile->setIcon(ui::materialIcon(QStringLiteral("access_time"), QColor(kNavy), 20));
    timeTile->setObjectName(QStringLiteral("timeTile"));
    timeTile->setAccessibleName(QStringLiteral("Select Time"));
    for (auto* t : {dateTile, timeTile}) {
        t->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: #1E3A5F; background: #EEF1F6; border: none; border-radius: 10px; padding: 10px; }"));
        sheet->body()->addWidget(t);
    }
    // The pickers answer later, so the tiles are held through QPointers and the callbacks skip a
    // tile that no longer exists.
    QPointer<QPushButton> dateGuard(dateTile), timeGuard(timeTile);
    connect(dateTile, &QPushButton::clicked, sheet, [this, draft, dateGuard] {
        const QDate t = today();
        // Dates can be picked from today up to 365 days ahead.
        pickDate(this, t, t, t.addDays(365), [draft, dateGuard](std::optional<QDate> d) {
            if (!d || !dateGuard)
                return;
            draft->date = *d;
            // Day, month and year are printed without zero padding, day first.
            const QString text = QStringLiteral("Date: %1/%2/%3").arg(d->day()).arg(d->month()).arg(d->year());
            dateGuard->setText(text);
            dateGuard->setAccessibleName(text);
        });
    });
    connect(timeTile, &QPushButton::clicked, sheet, [this, draft, timeGuard] {
        pickTime(this, now().time(), false, [draft, timeGuard](std::optional<QTime> t) {
            if (!t || !timeGuard)
                return;
            // Seconds and milliseconds are dropped, so only hour and minute are scheduled.
            draft->time = QTime(t->hour(), t->minute());
            const QString text = QStringLiteral("Time: ") + timeText(*draft->time);
            timeGuard->setText(text);
            timeGuard->setAccessibleName(text);
        });
    });

    auto* create = sheet->addActions(QStringLiteral("Create Reminder"), 0xFF1E3A5F);
    sheet->open();
    connect(create, &QPushButton::clicked, sheet, [this, sheet, draft, title, message] {
        const QString t = title->text().trimmed();
        // Unlike the planner dialog, a missing field here shows an error and keeps the sheet open;
        // the message is the only optional field.
        if (t.isEmpty() || !draft->date || !draft->time) {
            showMessage(QStringLiteral("Please fill all required fields"), 4000, QColor(kRed));
            return;
        }
        // Every value is read out before the sheet is dismissed, so the task holds its own copies
        // and does not reach back into the sheet's widgets.
        const QString body = message->toPlainText().trimmed();
        const QDate d = *draft->date;
        const QTime tm = *draft->time;
        sheet->dismiss();
        ui::fireAndForget(_createCustom(t, body, d, tm));
    });
}

QCoro::Task<void> RemindersScreen::_createCustom(QString title, QString body, QDate date, QTime time)
{
    auto g = guard();
    // The date and time are combined in reminderZone(), not the device's local zone.
    co_await ReminderService::instance().scheduleCustom(title, body, QDateTime(date, time, reminderZone()));
    if (!g)
        co_return;
    // The confirmation shows day and month only, plus the time through timeText.
    showMessage(QStringLiteral("Custom reminder set for %1/%2 at ").arg(date.day()).arg(date.month()) + timeText(time), 3000,
                QColor(kNavy));
}

} // namespace zv::app::time

using zv::app::time::RemindersScreen;
// Registers the screen so the bottom bar can create it through ui::registry by the name
// "RemindersScreen".
ZV_REGISTER_SCREEN(RemindersScreen);
