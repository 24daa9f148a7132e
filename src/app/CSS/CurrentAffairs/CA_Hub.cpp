/*
 * Builds the Current Affairs hub as a kinds::HubMenuScreen with nine items. Each item holds an
 * icon name, a label, one shared colour, a factory for its target screen, one shared art asset and
 * its own image. Target screens are created only when their factory runs.
 */
#include "app/CSS/CurrentAffairs/CurrentAffairs.h"

namespace zv::app::current_affairs {

namespace {
// A copy of the helper in CAMaps.cpp. Both sit in anonymous namespaces, so the two definitions
// cannot clash.
template <class S>
ui::ScreenFactory make()
{
    return [] { return static_cast<ui::Screen*>(new S()); };
}

kinds::HubMenuConfig hub()
{
    const QColor blue(0xFF001999);
    const QString art = QStringLiteral("assets/art.svg");
    kinds::HubMenuConfig c;
    c.heading = QStringLiteral("Current Affairs");
    c.items = {
        {"book", "Syllabus", blue, make<CASyllabusScreen>(), art, "assets/top.png"},
        {"note", "Notes", blue, make<CANotesScreen>(), art, "assets/note.png"},
        {"check_circle", "Practice MCQs", blue, make<CaPracticeScreen>(), art, "assets/practice.png"},
        {"assignment_turned_in", "Solved Subjective Papers", blue, make<CASolvedPapersScreen>(), art, "assets/solution.png"},
        {"map", "Important Maps", blue, make<CAMaps>(), art, "assets/map.png"},
        {"language", "Important Terminologies", blue, make<CATerminologiesScreen>(), art, "assets/terminologies.png"},
        {"format_quote", "Quotes", blue, make<CAQuotesScreen>(), art, "assets/quotes.png"},
        {"book_online", "Recommended Books", blue, make<CARecommendedScreen>(), art, "assets/languages.png"},
        {"trending_up", "Examiner Reports", blue, make<CAExaminerReportScreen>(), art, "assets/writing.png"},
    };
    return c;
}
} // namespace

CurrentAffairsScreen::CurrentAffairsScreen() : kinds::HubMenuScreen(hub()) {}

ZV_REGISTER_SCREEN(CurrentAffairsScreen);

} // namespace zv::app::current_affairs
