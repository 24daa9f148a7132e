/*
 * Shows study statistics: four stat cards, a weekly chart stacked over a busy indicator, a card of
 * recent achievements, and the bottom bar at index 3. The figures live in members that _rebuild
 * copies into the widgets; it runs at construction and again after each step of loading.
 * _loadAnalyticsData reads study_stats/current for the totals, awaits _loadWeeklyData, which reads
 * daily_stats for each of the last seven dates, and then derives the average and the achievements.
 * After every await a guard check stops the work if the screen is gone, and load errors are only
 * logged.
 */
#include "app/TimeModule/Analytics/AnalyticsScreen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/TimeModule/Analytics/weekly_chart.h"
#include "app/TimeModule/NavBar/bottom_nav_bar.h"
#include "app/TimeModule/clock.h"
#include "app/TimeModule/module_ui.h"
#include "platform/base/log.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/errors.h"
#include "platform/cloud/firestore.h"
#include "ui/async.h"
#include "ui/navigator.h"
#include "ui/registry.h"

namespace zv::app::time {

namespace {

cloud::DocumentReference userDoc(const QString& uid)
{
    return cloud::Firestore::instance().collection(QStringLiteral("users")).doc(uid);
}

// Unlike the shell's version, this one always prints both parts as "[code] message".
QString errorText(const std::exception& e)
{
    if (auto* c = dynamic_cast<const cloud::CloudError*>(&e))
        return QStringLiteral("[") + c->code + QStringLiteral("] ") + c->message;
    return QString::fromUtf8(e.what());
}

// A missing or null field reads as 0. A value that will not convert to an integer throws, naming
// its type and the field. The caller's catch then ends the whole load for study_stats, or only
// that day's read for daily_stats.
qint64 number(const cloud::DocumentSnapshot& s, const QString& f)
{
    const QVariant v = s.get(f);
    if (!v.isValid() || cloud::isNull(v))
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(QString(QStringLiteral("type '") + QString::fromUtf8(v.typeName())
                                         + QStringLiteral("' is not a subtype of type 'num' (") + f + QStringLiteral(")"))
                                     .toStdString());
    return n;
}

// The value label goes back through the out-pointer and stays empty until _rebuild fills it.
QFrame* statCard(const QString& icon, const QString& label, QLabel** value, QWidget* parent)
{
    QFrame* card = whiteCard(parent);
    auto* c = new QVBoxLayout(card);
    c->setContentsMargins(14, 12, 14, 12);
    c->addWidget(iconLabel(icon, kNavy, 24, card), 0, Qt::AlignLeft);
    c->addWidget(textLabel(label, 13, QFont::Normal, 0xFF6B7280, card));
    *value = textLabel(QString(), 22, QFont::Bold, kNavy, card);
    c->addWidget(*value);
    return card;
}

} // namespace

AnalyticsScreen::AnalyticsScreen()
{
    // Lets the style sheet paint the background on this QWidget subclass.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("zv--app--time--AnalyticsScreen { background: #F5F7FB; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(moduleTitleBar(QStringLiteral("Study Analytics"), this));
    auto* col = scrollingColumn(outer, QMargins(20, 16, 20, 16), 12);
    QWidget* content = col->parentWidget();
    auto* line = textLabel(QStringLiteral("Track your progress and achievements"), 14, QFont::Normal, 0xFF6B7280, content);
    line->setAlignment(Qt::AlignCenter);
    col->addWidget(line);

    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    grid->addWidget(statCard(QStringLiteral("bar_chart"), QStringLiteral("Total Hours"), &_totalValue, content), 0, 0);
    grid->addWidget(statCard(QStringLiteral("trending_up"), QStringLiteral("This Week"), &_weekValue, content), 0, 1);
    grid->addWidget(statCard(QStringLiteral("calendar_today"), QStringLiteral("Streak"), &_streakValue, content), 1, 0);
    grid->addWidget(statCard(QStringLiteral("star"), QStringLiteral("Avg/Day"), &_avgValue, content), 1, 1);
    col->addLayout(grid);

    QFrame* chartCard = whiteCard(content);
    auto* cc = new QVBoxLayout(chartCard);
    cc->setContentsMargins(14, 12, 14, 12);
    cc->addWidget(textLabel(QStringLiteral("Weekly Progress"), 16, QFont::Bold, kNavy, chartCard));
    // Page 0 is the busy indicator and page 1 is the chart; _rebuild depends on this order.
    _chartStack = new QStackedWidget(chartCard);
    _chartStack->setFixedHeight(200);
    auto* busyBox = new QWidget;
    auto* bl = new QVBoxLayout(busyBox);
    auto* busy = new QProgressBar;
    // A range of 0..0 makes the progress bar an indeterminate busy indicator.
    busy->setRange(0, 0);
    busy->setMaximumWidth(120);
    busy->setAccessibleName(QStringLiteral("Loading"));
    bl->addWidget(busy, 0, Qt::AlignCenter);
    _chartStack->addWidget(busyBox);
    _chart = new WeeklyChart;
    _chartStack->addWidget(_chart);
    cc->addWidget(_chartStack);
    col->addWidget(chartCard);

    QFrame* ach = whiteCard(content);
    _achievementsCard = ach;
    auto* ac = new QVBoxLayout(ach);
    ac->setContentsMargins(14, 12, 14, 12);
    ac->addWidget(textLabel(QStringLiteral("Recent Achievements"), 16, QFont::Bold, kNavy, ach));
    _achievementRows = new QVBoxLayout;
    ac->addLayout(_achievementRows);
    col->addWidget(ach);
    col->addStretch();
    outer->addWidget(new BottomNavBar(3, this));

    // The first rebuild shows the zero figures and the busy page until data arrives.
    _rebuild();
    ui::fireAndForget(_loadAnalyticsData());
}

AnalyticsScreen::~AnalyticsScreen() = default;

void AnalyticsScreen::_rebuild()
{
    setLabelText(_totalValue, QString::number(_totalHours) + QLatin1Char('h'));
    setLabelText(_weekValue, oneDecimal(_weekHours) + QLatin1Char('h'));
    setLabelText(_streakValue, QString::number(_streak) + QStringLiteral(" days"));
    setLabelText(_avgValue, oneDecimal(_average) + QLatin1Char('h'));
    // The busy page stays until _weekly is filled, which happens only after _loadWeeklyData
    // completes.
    if (_weekly.isEmpty()) {
        _chartStack->setCurrentIndex(0);
    } else {
        _chart->setHours(_weekly);
        _chartStack->setCurrentIndex(1);
    }
    // Each old row is a horizontal layout holding an icon label and a nested column of two labels.
    // All three levels of widgets and items are deleted so rebuilding does not pile up rows.
    while (QLayoutItem* it = _achievementRows->takeAt(0)) {
        if (QLayout* l = it->layout()) {
            while (QLayoutItem* c = l->takeAt(0)) {
                if (QLayout* inner = c->layout())
                    while (QLayoutItem* x = inner->takeAt(0)) {
                        delete x->widget();
                        delete x;
                    }
                delete c->widget();
                delete c;
            }
        }
        delete it->widget();
        delete it;
    }
    for (const Achievement& a : _achievements) {
        auto* row = new QHBoxLayout;
        row->addWidget(textLabel(a.icon, 28, QFont::Normal, kNavy, _achievementsCard));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(textLabel(a.title, 15, QFont::Bold, kNavy, _achievementsCard));
        texts->addWidget(textLabel(a.subtitle, 13, QFont::Normal, 0xFF6B7280, _achievementsCard));
        row->addLayout(texts, 1);
        _achievementRows->addLayout(row);
    }
    // The card is hidden when there are no achievements to show.
    _achievementsCard->setVisible(!_achievements.isEmpty());
}

QCoro::Task<void> AnalyticsScreen::_loadAnalyticsData()
{
    auto g = guard();
    const auto user = cloud::Auth::instance().currentUser();
    // With no signed-in user nothing loads: the chart stays busy and _finished stays false.
    if (!user)
        co_return;
    try {
        const cloud::DocumentSnapshot snap = co_await userDoc(user->uid).collection(QStringLiteral("study_stats")).doc(QStringLiteral("current")).get();
        if (!g)
            co_return;
        if (snap.exists()) {
            // Integer division truncates, so 7199 seconds shows as 1h.
            _totalHours = int(number(snap, QStringLiteral("totalSeconds")) / 3600);
            // A week's figure from an earlier calendar week is not this week's.
            const QDate last = parseDateKey(snap.get(QStringLiteral("lastStudyDate")).toString());
            // For example, 5400 seconds in the current week gives 1.5.
            _weekHours = sameWeek(last, today()) ? double(number(snap, QStringLiteral("weekSeconds"))) / 3600.0 : 0.0;
            _streak = int(number(snap, QStringLiteral("streakDays")));
            // Shows the totals at once, before the seven daily reads finish.
            _rebuild();
        }
        co_await _loadWeeklyData(user->uid);
        if (!g)
            co_return;
        if (!_weekly.isEmpty())
            _average = averagePerStudyDay(_weekly);
        _rebuild();
        // Achievements are derived from the final streak, totals and weekly hours, and then shown
        // by the rebuild that follows.
        _achievements = achievements(_streak, _totalHours, _weekHours, _weekly);
        _rebuild();
    } catch (const std::exception& e) {
        zlog(QStringLiteral("Error loading analytics: ") + errorText(e));
    }
    // Set only while the screen exists, even after an error was caught and logged.
    if (g)
        _finished = true;
}

// Pre-fills every day name with 0 so days with no document show zero. It reads the seven dates one
// at a time, oldest first.
QCoro::Task<void> AnalyticsScreen::_loadWeeklyData(QString uid)
{
    auto g = guard();
    QMap<QString, double> map;
    for (const QString& d : dayNames())
        map[d] = 0;
    const QDate t = today();
    for (int n = 6; n >= 0; --n) {
        // Calendar days: each of the last seven dates once, whatever the day's length.
        const QDate day = t.addDays(-n);
        const QString key = dateKey(day);
        try {
            const cloud::DocumentSnapshot s = co_await userDoc(uid).collection(QStringLiteral("daily_stats")).doc(key).get();
            if (!g)
                co_return;
            if (!s.exists())
                continue;
            const double hours = double(number(s, QStringLiteral("seconds"))) / 3600.0;
            // dayOfWeek runs from 1 for Monday to 7 for Sunday, so Monday maps to index 0 of
            // dayNames().
            const QString name = dayNames()[day.dayOfWeek() - 1];
            map[name] = hours;
            zlog(QStringLiteral("Date: ") + key + QStringLiteral(", Day: ") + name + QStringLiteral(", Hours: ") + QString::number(hours));
        } catch (const std::exception& e) {
            // A failed day is logged and skipped, and the loop carries on, unless the screen is
            // gone.
            if (!g)
                co_return;
            zlog(QStringLiteral("Error loading data for ") + key + QStringLiteral(": ") + errorText(e));
        }
    }
    // The chart data is replaced only after all seven dates have been tried.
    _weekly = map;
    _rebuild();
}

} // namespace zv::app::time

using zv::app::time::AnalyticsScreen;
// Registered by name so the bottom bar and other screens can create it through the registry.
ZV_REGISTER_SCREEN(AnalyticsScreen);
