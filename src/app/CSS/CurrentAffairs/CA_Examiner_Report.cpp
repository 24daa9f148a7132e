/*
 * Supplies the Current Affairs examiner reports as a table of year and text pairs, plus the
 * configuration that shows them through kinds::ExaminerReportScreen. Its detailScreen factory
 * builds a CAExaminerReportDetailScreen for the year and text chosen, and that screen's title is
 * the fixed prefix followed by the year.
 */
#include "app/CSS/CurrentAffairs/CurrentAffairs.h"

namespace zv::app::current_affairs {

// Sample report texts written for the program.
const kinds::ExaminerReportTable caExaminerReports = {
    {2019, QStringLiteral("The candidates appeared in the subject were judged in their performance on the base of application of knowledge in different situations. Most of them reproduced memorised material from guidebooks instead of analysing the question that was asked, and few related national issues to the regional and global setting. Answers on Pakistan's foreign relations were often descriptive and lacked recent facts, figures and references to official positions. Candidates who did well organised their answers under clear headings, gave a short introduction, argued both sides of a question and reached a reasoned conclusion. Many answers ran beyond the time that a question deserved, so the last questions were left incomplete. Handwriting, spelling and grammar also weakened several scripts. Future candidates are advised to read newspapers and journals regularly, to practise writing full answers within the given time, and to support every argument with current examples.\n")},
    {2018, QStringLiteral("Overall the attempt of the paper by candidates was satisfactory. Most candidates understood the questions on global issues, but many answers on Pakistan's economy and governance were general and lacked data. Good scripts were well structured, quoted recent developments and offered practical recommendations. Weak scripts repeated the same points, strayed from the question or filled pages with irrelevant history. Candidates should manage their time, attempt all required questions and read widely on national and international current events from reliable and up-to-date sources too.\n")},
};

namespace {
// Copies caExaminerReports, which holds the 2019 and 2018 entries in that order, into the config.
// The detailScreen lambda captures nothing.
kinds::ExaminerReportConfig reports()
{
    kinds::ExaminerReportConfig c;
    c.table = caExaminerReports;
    c.heading = QStringLiteral("CA Examiner Reports");
    // The detail constructor builds its title from the same literal separately, so both must
    // change together. For example, 2019 gives "CA Examiner Report 2019".
    c.detailTitlePrefix = QStringLiteral("CA Examiner Report ");
    c.detailScreen = [](int year, const QString& text) { return new CAExaminerReportDetailScreen(year, text); };
    return c;
}
} // namespace

CAExaminerReportScreen::CAExaminerReportScreen() : kinds::ExaminerReportScreen(reports()) {}
CAExaminerReportDetailScreen::CAExaminerReportDetailScreen(int year, const QString& text)
    : kinds::ExaminerReportDetailScreen(QStringLiteral("CA Examiner Report ") + QString::number(year), text)
{
}

// Only the list screen is registered here; the detail screen is reached through the detailScreen
// factory.
ZV_REGISTER_SCREEN(CAExaminerReportScreen);

} // namespace zv::app::current_affairs
