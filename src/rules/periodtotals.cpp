/*
 * Sums actual personnel and overtime over a run of list rows into exact decimals and formats them
 * as man-day labels. figureAt reads each figure and may throw partway through the sum.
 */
#include "periodtotals.h"

#include "common/text.h"
#include "document/recordlist.h"
#include "rules/figures.h"

#include <algorithm>

namespace nippo {

namespace {
QString manDays(const Decimal &value)
{
    return value.text() + QStringLiteral(" 工数");
}
}  // namespace

QString PeriodTotals::totalText() const
{
    return manDays(total);
}
QString PeriodTotals::overtimeText() const
{
    return manDays(overtime);
}
QString PeriodTotals::sumText() const
{
    return manDays(total + overtime);
}

QString initialPeriodText()
{
    return QStringLiteral("0  工数");
}

PeriodTotals computePeriodTotals(const RecordList &list, int startRow, int endRow)
{
    PeriodTotals totals;
    // If either end lies outside the list, -1 included, the zero totals are returned rather than a
    // partial range.
    if (startRow < 0 || endRow < 0 || startRow >= list.rows() || endRow >= list.rows())
        return totals;
    // Row 0 is never summed. For example, startRow 5 and endRow 0 sum rows 1 to 5.
    const int first = std::max(1, std::min(startRow, endRow));
    const int last = std::max(startRow, endRow);
    for (int r = first; r <= last; ++r) {
        for (int k = 1; k <= kWorkRowCount; ++k) {
            totals.total += figureAt(list, r, k, Figure::Actual);
            totals.overtime += figureAt(list, r, k, Figure::Overtime);
        }
    }
    return totals;
}

}  // namespace nippo
