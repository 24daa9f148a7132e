/*
 * Builds the study timer screen: a spinning ring with the elapsed count, start, pause and stop
 * buttons, a daily-goal progress card and three figure cards. Running state and elapsed time come
 * from the shared TimerService, while the goal, totals and streak come from a StudyStats made for
 * this screen. Both notify the screen, and every notification rebuilds all labels in one pass
 * through _rebuild. Stopping and setting a goal go through bottom sheets and end in a save whose
 * outcome is shown as a message, after checking a guard taken before the save.
 */
#include "app/TimeModule/TimerScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/TimeModule/NavBar/bottom_nav_bar.h"
#include "app/TimeModule/module_ui.h"
#include "app/TimeModule/study_stats.h"
#include "app/TimeModule/timer_service.h"
#include "platform/cloud/auth.h"
#include "ui/async.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/registry.h"

namespace zv::app::time {

// The ring round the count: it spins while the timer runs.
class TimerRing : public QWidget {
public:
    // Each 16 ms tick advances the arc 6 degrees, so a full turn takes 60 ticks, about a second.
    explicit TimerRing(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(280, 280);
        _spin.setInterval(16);
        connect(&_spin, &QTimer::timeout, this, [this] {
            // Wraps at 360 so the angle stays within one turn.
            _angle = (_angle + 6) % 360;
            update();
        });
    }
    // A call with the current state does nothing, so _rebuild can call this on every notification
    // without restarting the spin timer.
    void setRunning(bool r)
    {
        if (r == _running)
            return;
        _running = r;
        r ? _spin.start() : _spin.stop();
        update();
    }
    bool running() const { return _running; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by 8 so the 8-pixel pen stays inside the widget.
        const QRectF r = QRectF(rect()).adjusted(8, 8, -8, -8);
        p.setPen(QPen(QColor(0xFFE3E8F2), 8));
        p.drawEllipse(r);
        if (_running) {
            p.setPen(QPen(QColor(kBrightBlue), 8, Qt::SolidLine, Qt::RoundCap));
            // Qt arc angles are in sixteenths of a degree and count counter-clockwise, so a start
            // of -_angle moves the quarter-circle arc clockwise as _angle grows.
            p.drawArc(r, -_angle * 16, 90 * 16);
        }
    }

private:
    QTimer _spin;
    int _angle = 0;
    bool _running = false;
};

namespace {

// Returns the card and hands its value label out through value, which _rebuild fills in later.
QFrame* infoCard(const QString& icon, const QString& label, QLabel** value, QWidget* parent)
{
    QFrame* card = whiteCard(parent);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->addWidget(iconLabel(icon, kNavy, 24, card));
    row->addWidget(textLabel(label, 15, QFont::DemiBold, kNavy, card), 1);
    *value = textLabel(QString(), 15, QFont::Bold, kDarkBlue, card);
    row->addWidget(*value);
    return card;
}

} // namespace

TimerScreen::TimerScreen()
{
    const auto user = cloud::Auth::instance().currentUser();
    // When signed out, the stats are built without a uid.
    _stats = std::make_shared<StudyStats>(user ? std::optional<QString>(user->uid) : std::nullopt);

    // Qt style sheets write a namespaced class name with "--" in place of "::";
    // WA_StyledBackground makes this plain widget paint that background.
    setStyleSheet(QStringLiteral("zv--app--time--TimerScreen { background: #F5F7FB; }"));
    setAttribute(Qt::WA_StyledBackground, true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setStyleSheet(QStringLiteral("background: white;"));
    bar->setFixedHeight(56);
    auto* barRow = new QHBoxLayout(bar);
    auto* back = new QToolButton(bar);
    back->setText(QStringLiteral("←"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setAutoRaise(true);
    back->setStyleSheet(QStringLiteral("font-size: 22px; color: #1E3A5F;"));
    connect(back, &QToolButton::clicked, this, [this] {
        // Pops only when the screen sits in a navigator.
        if (navigator()) navigator()->pop();
    });
    barRow->addWidget(back);
    barRow->addStretch();
    outer->addWidget(bar);

    auto* col = scrollingColumn(outer, QMargins(20, 12, 20, 20), 14);
    // The scrolling column lives in a content widget, which parents the cards below.
    QWidget* content = col->parentWidget();
    auto* heading = textLabel(QStringLiteral("Study Timer"), 28, QFont::Bold, kNavy, content);
    heading->setAlignment(Qt::AlignCenter);
    col->addWidget(heading);
    auto* sub = textLabel(QStringLiteral("Track your focus time and build consistency"), 14, QFont::Normal, 0xFF6B7280, content);
    sub->setAlignment(Qt::AlignCenter);
    sub->setWordWrap(true);
    col->addWidget(sub);

    // The timer card.
    QFrame* timerCard = whiteCard(content);
    auto* tcol = new QVBoxLayout(timerCard);
    tcol->setContentsMargins(16, 20, 16, 20);
    tcol->setSpacing(16);
    _ring = new TimerRing(timerCard);
    // The count and status labels are laid out inside the ring widget itself, so they sit centred
    // within the ring.
    auto* ringCol = new QVBoxLayout(_ring);
    ringCol->addStretch();
    _count = textLabel(formatClock(0), 44, QFont::Bold, kNavy, _ring);
    _count->setAlignment(Qt::AlignCenter);
    ringCol->addWidget(_count);
    _status = textLabel(QStringLiteral("Ready to Start"), 15, QFont::Normal, 0xFF6B7280, _ring);
    _status->setAlignment(Qt::AlignCenter);
    ringCol->addWidget(_status);
    ringCol->addStretch();
    tcol->addWidget(_ring, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Start and the Pause and Stop pair are shown alternately; _rebuild switches them with the
    // running state.
    _start = gradientButton(QStringLiteral("Start"), timerCard);
    _start->setIcon(ui::materialIcon(QStringLiteral("play_arrow"), Qt::white, 22));
    _start->setAccessibleName(QStringLiteral("Start"));
    _pause = gradientButton(QStringLiteral("Pause"), timerCard);
    _pause->setIcon(ui::materialIcon(QStringLiteral("pause"), Qt::white, 22));
    _pause->setAccessibleName(QStringLiteral("Pause"));
    _stop = new QToolButton(timerCard);
    _stop->setIcon(ui::materialIcon(QStringLiteral("stop"), Qt::white, 24));
    _stop->setIconSize(QSize(24, 24));
    _stop->setAccessibleName(QStringLiteral("Stop"));
    _stop->setToolTip(QStringLiteral("Stop"));
    _stop->setMinimumSize(48, 48);
    _stop->setStyleSheet(QStringLiteral("QToolButton { color: white; background: #D32F2F; border-radius: 14px; font-size: 20px; }"));
    buttons->addWidget(_start);
    buttons->addWidget(_pause);
    buttons->addWidget(_stop);
    buttons->addStretch();
    tcol->addLayout(buttons);
    col->addWidget(timerCard);
    connect(_start, &QPushButton::clicked, this, [this] { _startTimer(); });
    connect(_pause, &QPushButton::clicked, this, [this] { _pauseTimer(); });
    connect(_stop, &QToolButton::clicked, this, [this] { _stopTimer(); });

    // The progress card opens the goal dialog.
    auto* progress = new ClickableCard(content);
    progress->setObjectName(QStringLiteral("progressCard"));
    progress->setAccessibleName(QStringLiteral("Today's Progress"));
    progress->setStyleSheet(QStringLiteral("#progressCard { background: white; border-radius: 16px; border: 1px solid #E3E8F2; }"));
    auto* pcol = new QVBoxLayout(progress);
    pcol->setContentsMargins(16, 14, 16, 14);
    auto* line1 = new QHBoxLayout;
    line1->addWidget(iconLabel(QStringLiteral("access_time"), kNavy, 20, progress));
    line1->addWidget(textLabel(QStringLiteral("Today's Progress"), 16, QFont::DemiBold, kNavy, progress), 1);
    _goal = textLabel(QString(), 14, QFont::Normal, 0xFF6B7280, progress);
    line1->addWidget(_goal);
    pcol->addLayout(line1);
    auto* line2 = new QHBoxLayout;
    _dayTime = textLabel(QString(), 22, QFont::Bold, kDarkBlue, progress);
    line2->addWidget(_dayTime, 1);
    _percent = textLabel(QString(), 18, QFont::Bold, kBrightBlue, progress);
    line2->addWidget(_percent);
    pcol->addLayout(line2);
    _bar = new QProgressBar(progress);
    // A range of 0 to 1000 gives the bar steps of a tenth of a percent; _rebuild scales
    // dayProgress to it, so 0.425 becomes 425.
    _bar->setRange(0, 1000);
    _bar->setTextVisible(false);
    _bar->setFixedHeight(10);
    _bar->setAccessibleName(QStringLiteral("Progress"));
    _bar->setStyleSheet(QStringLiteral("QProgressBar { background: #E3E8F2; border: none; border-radius: 5px; }"
                                       " QProgressBar::chunk { background: #1E40FF; border-radius: 5px; }"));
    pcol->addWidget(_bar);
    col->addWidget(progress);
    connect(progress, &ClickableCard::clicked, this, [this] { _showGoalDialog(); });

    // The three value labels reach the members through infoCard's out parameter, so _rebuild can
    // update them.
    col->addWidget(infoCard(QStringLiteral("access_time"), QStringLiteral("Today's Total"), &_todayValue, content));
    col->addWidget(infoCard(QStringLiteral("trending_up"), QStringLiteral("This Week"), &_weekValue, content));
    col->addWidget(infoCard(QStringLiteral("local_fire_department"), QStringLiteral("Study Streak"), &_streakValue, content));
    col->addStretch();
    outer->addWidget(new BottomNavBar(0, this));

    // Both the stats and the timer service notify through _rebuild; the destructor removes both
    // hooks, so neither calls into a destroyed screen.
    _stats->onChanged = [this] { _rebuild(); };
    TimerService::instance().addListener(this, [this] { _rebuild(); });
    // Draws the current figures at once, before the load started next can change them.
    _rebuild();
    ui::fireAndForget(_stats->loadOnOpen());
}

TimerScreen::~TimerScreen()
{
    TimerService::instance().removeListener(this);
    _stats->onChanged = nullptr;
}

// Rebuilds every label from the timer and the stats each time, so the order or number of
// notifications does not leave parts out of date.
void TimerScreen::_rebuild()
{
    const TimerService& t = TimerService::instance();
    const StudyFigures& f = _stats->figures();
    const bool running = t.isRunning();
    _ring->setRunning(running);
    setLabelText(_count, formatClock(t.elapsedSeconds()));
    setLabelText(_status, running ? QStringLiteral("Focus Time") : QStringLiteral("Ready to Start"));
    _start->setVisible(!running);
    _pause->setVisible(running);
    _stop->setVisible(running);
    // The progress card and the Today's Total card both show this same shownToday value.
    const qint64 day = _stats->shownToday();
    setLabelText(_goal, QStringLiteral("Goal: ") + formatDuration(f.dailyGoal));
    setLabelText(_dayTime, QStringLiteral("📚 ") + formatDuration(day));
    setLabelText(_percent, progressPercent(day, f.dailyGoal));
    _bar->setValue(int(dayProgress(day, f.dailyGoal) * 1000));
    setLabelText(_todayValue, formatDuration(day));
    setLabelText(_weekValue, formatDuration(_stats->shownWeek()));
    setLabelText(_streakValue, QString::number(f.streakDays) + QStringLiteral(" days"));
}

void TimerScreen::_startTimer()
{
    // The screen changes with the first tick, when the timer notifies it.
    TimerService::instance().startTimer();
}

void TimerScreen::_pauseTimer()
{
    // Pausing saves the stats in the background without waiting for or reporting the outcome.
    TimerService::instance().pauseTimer();
    ui::fireAndForget(_stats->save());
}

void TimerScreen::_stopTimer()
{
    // Asks first; the timer keeps running until Stop & Save is pressed.
    auto* sheet = new Sheet(this, QStringLiteral("Stop Session?"));
    sheet->addTitleWidget(iconLabel(QStringLiteral("warning"), 0xFFFF9800, 26, nullptr), true);
    auto* text = textLabel(QStringLiteral("Your progress will be saved. Do you want to end this study session?"), 14,
                           QFont::Normal, 0xFF49454F, nullptr);
    text->setWordWrap(true);
    sheet->body()->addWidget(text);
    auto* stop = sheet->addActions(QStringLiteral("Stop & Save"), 0xFFD32F2F);
    sheet->open();
    // The sheet is the connection's context, so the handler goes away with the sheet.
    connect(stop, &QPushButton::clicked, sheet, [this, sheet] {
        sheet->dismiss();
        ui::fireAndForget(_confirmStop());
    });
}

QCoro::Task<void> TimerScreen::_confirmStop()
{
    // The shared_ptr copy keeps the stats alive across the await; messages below are shown only
    // while the guard taken here still holds.
    auto g = guard();
    auto stats = _stats;
    // The counted seconds stay with the timer as unsaved until the save
    // below has stored them.
    TimerService::instance().resetTimer();
    // Shows the reset count at once, before the save returns.
    _rebuild();
    const SaveOutcome r = co_await stats->save();
    if (!g)
        co_return;
    // A failed save gets a longer message, 4 seconds against 2.
    if (r == SaveOutcome::Saved)
        showMessage(QStringLiteral("Study session saved successfully!"), 2000, QColor(kDarkBlue));
    else
        showMessage(QStringLiteral("Could not save your study session. It will be saved with your next save."), 4000, QColor(kRed));
}

void TimerScreen::_showGoalDialog()
{
    auto* sheet = new Sheet(this, QStringLiteral("Set Daily Goal"));
    sheet->addTitleWidget(iconLabel(QStringLiteral("flag"), kNavy, 24, nullptr), true);
    auto* text = textLabel(QStringLiteral("How many hours do you want to study today?"), 14, QFont::Normal, 0xFF49454F, nullptr);
    text->setWordWrap(true);
    sheet->body()->addWidget(text);
    // The goal is in seconds and is split across the two fields; 5400 gives 1 hour and 30 minutes.
    const qint64 goal = _stats->figures().dailyGoal;
    // The reference capture is used only while this method runs; the lambda is called twice right
    // below and not kept.
    auto field = [&](const QString& name, qint64 value) {
        auto* box = new QVBoxLayout;
        box->addWidget(textLabel(name, 13, QFont::DemiBold, kNavy, nullptr));
        auto* e = new QLineEdit(QString::number(value));
        e->setObjectName(name);
        e->setAccessibleName(name);
        e->setPlaceholderText(QStringLiteral("0"));
        e->setInputMethodHints(Qt::ImhDigitsOnly);
        e->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #C7CEDB; border-radius: 10px; padding: 8px; font-size: 16px; }"));
        box->addWidget(e);
        return std::pair{box, e};
    };
    auto [hBox, hours] = field(QStringLiteral("Hours"), goal / 3600);
    auto [mBox, minutes] = field(QStringLiteral("Minutes"), (goal % 3600) / 60);
    auto* fields = new QHBoxLayout;
    fields->addLayout(hBox);
    fields->addLayout(mBox);
    sheet->body()->addLayout(fields);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    cancel->setFlat(true);
    auto* set = new QPushButton(QStringLiteral("Set Goal"));
    set->setAccessibleName(QStringLiteral("Set Goal"));
    set->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #1E3A5F; border-radius: 10px; padding: 8px 18px; }"));
    row->addWidget(cancel);
    row->addWidget(set);
    sheet->body()->addLayout(row);
    sheet->open();
    hours->setFocus();
    connect(cancel, &QPushButton::clicked, sheet, [sheet] { sheet->dismiss(); });
    // The line-edit pointers are copied into the handler, which reads their text only when Set
    // Goal is pressed.
    connect(set, &QPushButton::clicked, sheet, [this, sheet, hours = hours, minutes = minutes] {
        const auto g = goalFromFields(hours->text(), minutes->text());
        // An invalid entry shows an error and leaves the sheet open for correction.
        if (!g) {
            showMessage(QStringLiteral("Please enter a valid goal time"), 4000, QColor(kRed));
            return;
        }
        sheet->dismiss();
        ui::fireAndForget(_setGoal(*g));
    });
}

// The goal is set on the stats before the save; the same guard check as in _confirmStop decides
// whether a message is shown.
QCoro::Task<void> TimerScreen::_setGoal(qint64 goal)
{
    auto g = guard();
    auto stats = _stats;
    stats->setDailyGoal(goal);
    const SaveOutcome r = co_await stats->save();
    if (!g)
        co_return;
    if (r == SaveOutcome::Saved)
        showMessage(QStringLiteral("Daily goal set to ") + formatDuration(goal), 4000, QColor(kDarkBlue));
    else
        showMessage(QStringLiteral("Could not save your daily goal. Please try again."), 4000, QColor(kRed));
}

} // namespace zv::app::time

using zv::app::time::TimerScreen;
ZV_REGISTER_SCREEN(TimerScreen);
