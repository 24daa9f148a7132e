#pragma once
#include <QList>
#include <QString>

namespace zv::kinds {

// A labelled, inclusive range of years ("2011–2020").
struct YearGroup {
    QString label;
    int from = 0;
    int to = 0;
};

struct ShownYearGroup {
    QString label;
    QList<int> years;
};

// The years whose decimal text contains filter (plain substring, no
// trimming), placed into the groups in the groups' order; within a group
// the years keep their given order. Groups without a year are left out.
QList<ShownYearGroup> groupYears(const QList<int>& years, const QList<YearGroup>& groups, const QString& filter);

// The fixed groups of the examiner-report lists.
QList<YearGroup> examinerReportGroups();

} // namespace zv::kinds
