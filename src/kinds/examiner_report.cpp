/*
 * Builds a subject's examiner-report list and the screen that shows one report. The list screen
 * keeps its configured year table, the search text and the years bookmarked during this visit. Any
 * change to the search or the bookmarks calls _rebuild, which gives the YearGroupsView the
 * grouped, filtered years together with the marks. A tap looks up the year's text and pushes
 * either the configured detail screen or ExaminerReportDetailScreen, which shows the text in a
 * scrollable, selectable grey panel under a blue title bar.
 */
#include "kinds/examiner_report.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "kinds/year_grid.h"
#include "kinds/year_groups.h"
#include "ui/navigator.h"

namespace zv::kinds {

ExaminerReportScreen::ExaminerReportScreen(ExaminerReportConfig config) : _config(std::move(config))
{
    setStyleSheet(QStringLiteral("background:white;"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(kit::brandBar(this, _config.home));
    auto* lay = new QVBoxLayout;
    lay->setContentsMargins(16, 10, 16, 10);
    auto* search = new SearchBox(QStringLiteral("Search year"));
    lay->addWidget(search);
    _groups = addYearGroupsSection(lay, _config.heading,
                                   QStringLiteral("Tap a year to view examiner report.\nLong Press to bookmark."));
    outer->addLayout(lay, 1);
    connect(search, &SearchBox::textChanged, this, [this](const QString& t) {
        _search = t;
        _rebuild();
    });
    // The text comes from a scan of the whole table, so a later entry for the same year overwrites
    // an earlier one, and a year with no entry opens with empty text. A factory that returns
    // nullptr, or a screen without a navigator, pushes nothing.
    connect(_groups, &YearGroupsView::clicked, this, [this](int year) {
        QString text;
        for (const auto& [y, t] : _config.table)
            if (y == year) text = t;
        ui::Screen* s = _config.detailScreen
                            ? _config.detailScreen(year, text)
                            : new ExaminerReportDetailScreen(_config.detailTitlePrefix + QString::number(year), text);
        if (s && navigator()) navigator()->push(s);
    });
    connect(_groups, &YearGroupsView::longPressed, this, [this](int year) { toggleBookmark(year); });
    _rebuild();
}

void ExaminerReportScreen::toggleBookmark(int year)
{
    // QSet::remove returns false when the year was not marked, so this one line flips the mark in
    // either direction.
    if (!_marked.remove(year)) _marked.insert(year);
    _rebuild();
}

void ExaminerReportScreen::_rebuild()
{
    QList<int> years;
    for (const auto& entry : _config.table) years << entry.first;
    // Years are sorted newest first before grouping and filtering, so {2019, 2023, 2021} becomes
    // 2023, 2021, 2019.
    std::sort(years.begin(), years.end(), std::greater<int>());
    _groups->show(groupYears(years, examinerReportGroups(), _search), _marked);
}

ExaminerReportDetailScreen::ExaminerReportDetailScreen(const QString& title, const QString& text)
{
    setStyleSheet(QStringLiteral("background:white;"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(kit::titleBar(this, title, QColor(0xFF0629B6), Qt::white));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = kit::label(text, 16);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    body->setContentsMargins(16, 16, 16, 16);
    body->setStyleSheet(QStringLiteral("background:#F2F2F2;border-radius:12px;"));
    scroll->setWidget(body);
    auto* wrap = new QVBoxLayout;
    wrap->setContentsMargins(16, 16, 16, 16);
    wrap->addWidget(scroll);
    outer->addLayout(wrap, 1);
}

} // namespace zv::kinds
