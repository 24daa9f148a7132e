#pragma once
#include <QList>
#include <QPair>
#include <QSet>
#include <functional>

#include "kinds/kit.h"
#include "ui/screen.h"

namespace zv::kinds {

class YearGroupsView;

// Per subject: year to the report's text, compiled in.
using ExaminerReportTable = QList<QPair<int, QString>>;

struct ExaminerReportConfig {
    ExaminerReportTable table;
    QString heading;
    QString detailTitlePrefix; // "CA Examiner Report "
    // The detail screen for a year and its text; nullptr: the plain detail screen.
    std::function<ui::Screen*(int year, const QString& text)> detailScreen;
    HomeForm home = HomeForm::Replacing;
};

class ExaminerReportScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit ExaminerReportScreen(ExaminerReportConfig config);
    YearGroupsView* groups() const { return _groups; }
    QSet<int> marked() const { return _marked; }

private:
    void toggleBookmark(int year);
    void _rebuild();

    ExaminerReportConfig _config;
    QString _search;
    QSet<int> _marked; // for this visit only
    YearGroupsView* _groups;
};

class ExaminerReportDetailScreen : public ui::Screen {
    Q_OBJECT
public:
    ExaminerReportDetailScreen(const QString& title, const QString& text);
};

} // namespace zv::kinds
