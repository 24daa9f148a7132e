/*
 * Describes the Current Affairs solved past papers: one top screen that lists the years 2020 to
 * 2026, and one screen per year that lists that year's question PDFs. papers() gives the top
 * screen its years, bookmark field and a factory from year to year screen. year() gives each year
 * screen its question list from caSolvedQuestions and the PDF screen to open. All eight screens
 * are registered at the end.
 */
#include "app/CSS/CurrentAffairs/CurrentAffairs.h"

namespace zv::app::current_affairs {

kinds::SolvedQuestionMap caSolvedQuestions(int year)
{
    // Most years hold questions 2 to 8, while 2020 and 2021 replace the whole list. For example,
    // in 2020 "Question 5" maps to CA_solved_pastpapers/2020/5.pdf.
    QList<int> numbers{2, 3, 4, 5, 6, 7, 8};
    if (year == 2020) numbers = {2, 5, 6, 7, 8};
    if (year == 2021) numbers = {3, 4, 5, 6, 7, 8};
    kinds::SolvedQuestionMap map;
    // Plain object paths: no storage access token is compiled in.
    for (int n : numbers)
        map.append({QStringLiteral("Question %1").arg(n), QStringLiteral("CA_solved_pastpapers/%1/%2.pdf").arg(year).arg(n)});
    return map;
}

namespace {
kinds::SolvedPapersConfig papers()
{
    kinds::SolvedPapersConfig c;
    // Years run newest first, from 2026 down to 2020. Adding a year means raising this bound,
    // widening the group, adding a case below, declaring a class in the header and adding a
    // registration.
    for (int i = 0; i <= 6; ++i) c.years << 2026 - i;
    c.groups = {{QStringLiteral("2020–2026"), 2020, 2026}};
    c.heading = QStringLiteral("Current Affairs Solved Past Papers");
    c.hint = QStringLiteral("Select a year to view past papers. \nLong Press to bookmark.");
    c.bookmarkField = QStringLiteral("bookmarksCA");
    // Any year outside 2020 to 2026 yields nullptr, so the year list above and these cases must
    // agree.
    c.yearScreen = [](int year) -> ui::Screen* {
        switch (year) {
        case 2020: return new CA2020Solved;
        case 2021: return new CA2021Solved;
        case 2022: return new CA2022Solved;
        case 2023: return new CA2023Solved;
        case 2024: return new CA2024Solved;
        case 2025: return new CA2025Solved;
        case 2026: return new CA2026Solved;
        default: return nullptr;
        }
    };
    return c;
}

kinds::SolvedYearConfig year(int y)
{
    kinds::SolvedYearConfig c;
    c.questions = caSolvedQuestions(y);
    c.heading = QStringLiteral("Current Affairs Solved Past Papers (%1)").arg(y);
    // Prefix for this year's PDF titles, for example "CA 2023 - " for 2023.
    c.pdfTitlePrefix = QStringLiteral("CA %1 - ").arg(y);
    // Only 2026 opens its papers in PDFScreenCA2026; earlier years use the plain PDFScreen alias.
    if (y == 2026)
        c.pdfScreen = [](const QString& loc, const QString& title) { return new PDFScreenCA2026(loc, title); };
    else
        c.pdfScreen = [](const QString& loc, const QString& title) { return new PDFScreen(loc, title); };
    return c;
}
} // namespace

CASolvedPapersScreen::CASolvedPapersScreen() : kinds::SolvedPapersScreen(papers()) {}
// The year classes differ only in the year they pass to year().
CA2020Solved::CA2020Solved() : kinds::SolvedYearScreen(year(2020)) {}
CA2021Solved::CA2021Solved() : kinds::SolvedYearScreen(year(2021)) {}
CA2022Solved::CA2022Solved() : kinds::SolvedYearScreen(year(2022)) {}
CA2023Solved::CA2023Solved() : kinds::SolvedYearScreen(year(2023)) {}
CA2024Solved::CA2024Solved() : kinds::SolvedYearScreen(year(2024)) {}
CA2025Solved::CA2025Solved() : kinds::SolvedYearScreen(year(2025)) {}
CA2026Solved::CA2026Solved() : kinds::SolvedYearScreen(year(2026)) {}
// The 2026 screen is the same operation under its own name.
PDFScreenCA2026::PDFScreenCA2026(const QString& location, const QString& title) : kinds::PDFScreen(location, title) {}

ZV_REGISTER_SCREEN(CASolvedPapersScreen);
ZV_REGISTER_SCREEN(CA2020Solved);
ZV_REGISTER_SCREEN(CA2021Solved);
ZV_REGISTER_SCREEN(CA2022Solved);
ZV_REGISTER_SCREEN(CA2023Solved);
ZV_REGISTER_SCREEN(CA2024Solved);
ZV_REGISTER_SCREEN(CA2025Solved);
ZV_REGISTER_SCREEN(CA2026Solved);

} // namespace zv::app::current_affairs
