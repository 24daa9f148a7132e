/*
 * Narrows years by search text and sorts the kept ones into labelled inclusive ranges, keeping
 * input order and dropping empty ranges.
 */
#include "kinds/year_groups.h"

namespace zv::kinds {

QList<ShownYearGroup> groupYears(const QList<int>& years, const QList<YearGroup>& groups, const QString& filter)
{
    QList<int> kept;
    for (int y : years)
        if (QString::number(y).contains(filter)) kept << y;
    QList<ShownYearGroup> out;
    for (const YearGroup& g : groups) {
        ShownYearGroup s{g.label, {}};
        for (int y : kept)
            if (y >= g.from && y <= g.to) s.years << y;
        if (!s.years.isEmpty()) out << s;
    }
    return out;
}

QList<YearGroup> examinerReportGroups()
{
    return {{QStringLiteral("2001–2010"), 2001, 2010},
            {QStringLiteral("2011–2020"), 2011, 2020},
            {QStringLiteral("2021–2025"), 2021, 2025}};
}

} // namespace zv::kinds
