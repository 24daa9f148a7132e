/*
 * Gives every entry screen the shell can open a placeholder. A static initializer walks
 * entryScreens() and, for each registry name, registers a factory that builds a PlaceholderScreen
 * with that entry's title. The placeholder shows a back title bar and, centred between two
 * stretches, the title and a not-built-yet notice. Adding an entry to the list is enough to give
 * it a placeholder.
 */
#include "app/EntryScreens/placeholders.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Shell/shell_style.h"
#include "ui/navigator.h"
#include "ui/registry.h"

namespace zv::app::entry {

// Names shared by two subjects carry their examination ("PMS_Punjab::").
const QList<EntryName>& entryScreens()
{
    // A function-local static, so the list is built on its first call, even when that call comes
    // from another static initializer such as kRegistered below. Titles may repeat (Political
    // Science appears twice), but each registry name is distinct.
    static const QList<EntryName> names{
        // Reading corners, feed and daily MCQs
        {"FeedPage", "Zorvane Feed"},
        {"ScholarScreen", "Scholar Documents"},
        {"ReviewBoxScreen", "The Review Box"},
        {"DailyInsightScreen", "Weekly Insights"},
        {"PaperAndPressScreen", "Paper and Press"},
        {"CSSDailySeriesScreen", "CSS Daily Q/A Series"},
        {"CerebrumScreen", "Cerebrum Notes"},
        {"LibraryScreen", "Library"},
        {"FactbookScreen", "CSS Competitive Edge"},
        {"MapsScreen", "Important Maps"},
        {"ShortNotesScreen", "CSS Short Notes"},
        {"DailyMcqScreen", "Daily MCQs"},
        {"BookReviewsScreen", "Book Reviews"},
        // CSS compulsory subjects
        {"CurrentAffairsScreen", "Current Affairs"},
        {"PakAffairsScreen", "Pakistan Affairs"},
        {"EnglishEssayScreen", "English Essay"},
        {"EnglishPrecisScreen", "English Precis & Composition"},
        {"IslamicStudiesEnglishScreen", "Islamic Studies (English)"},
        {"GsaScreen", "General Science & Ability"},
        // CSS optional subjects
        {"PoliticalScienceScreen", "Political Science"},
        {"InternationalRelationsScreen", "International Relations"},
        {"InternationalLawScreen", "International Law"},
        {"PublicAdministrationScreen", "Public Administration"},
        {"USHistoryScreen", "US History"},
        {"GenderScreen", "Gender Studies"},
        {"EnvironmentalScreen", "Environmental Science"},
        {"BusinessAdministrationScreen", "Business Administration"},
        {"CriminologyScreen", "Criminology"},
        {"BritishHistoryScreen", "British History"},
        {"EuropeanHistoryScreen", "European History"},
        // PMS Punjab and KP
        {"PMS_Punjab::PoliticalScienceScreen", "Political Science"},
        {"PhilosophyScreen", "Philosophy"},
        {"PMS_Punjab::PublicAdministrationScreen", "Public Administration"},
        {"PMS_Punjab::PakAffairsScreen", "Pakistan Affairs"},
        {"IslamicStudiesScreen", "Islamic Studies"},
        {"ScreeningScreen", "Screening Test"},
        {"PMS_Punjab::ShortNotesScreen", "PMS Short Notes"},
        // Other tests
        {"ASJScreen", "Assistant & Deputy Superintendent of Jail"},
        {"MODScreen", "Ministry of Defence Exams"},
        {"FIAScreen", "FIA Exam"},
        {"ASFScreen", "ASF Exams"},
        {"MPTScreen", "MPT"},
        // Study time module
        {"TimerScreen", "Study Timer"},
    };
    return names;
}

// Keeps registryName so the screen can report which entry it stands in for.
PlaceholderScreen::PlaceholderScreen(const QString& registryName, const QString& title) : _name(registryName)
{
    // The "--" form of the namespaced class name applies the white background to this screen and
    // not to its labels.
    setStyleSheet(QStringLiteral("zv--app--entry--PlaceholderScreen { background: white; }"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(shell::backTitleBar(this, title, QColor(), Qt::black, QFont::Bold, false));
    // Equal stretches above and below centre the title and the notice vertically.
    col->addStretch(1);
    col->addWidget(shell::makeLabel(title, 22, QFont::Bold, QColor(shell::kDarkBlue), this, Qt::AlignCenter));
    col->addWidget(shell::makeLabel(QStringLiteral("This screen is not built yet."), 16, QFont::Normal, Qt::gray, this,
                                    Qt::AlignCenter));
    col->addStretch(1);
}

namespace {
// Runs once, when this file's statics are initialized, and registers one placeholder factory per
// entry. The bool exists only to give the lambda a place to run.
const bool kRegistered = [] {
    for (const EntryName& e : entryScreens()) {
        // Registry names are plain ASCII and are read as Latin-1. Titles are read as UTF-8, so
        // non-ASCII text in them would survive.
        const QString name = QString::fromLatin1(e.registryName);
        const QString title = QString::fromUtf8(e.title);
        // name and title are captured by value, so each factory builds a placeholder with its own
        // entry's title whenever the registry calls it.
        ui::registry::addPlaceholder(name, [name, title] { return new PlaceholderScreen(name, title); });
    }
    return true;
}();
} // namespace

} // namespace zv::app::entry
