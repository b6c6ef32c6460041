#include "periodtotals.h"

#include "common/text.h"
#include "document/recordlist.h"

#include <algorithm>

namespace nippo {

namespace {
QString manDays(double value)
{
    return numberText(value) + QStringLiteral(" 工数");
}
} // namespace

QString PeriodTotals::totalText() const { return manDays(total); }
QString PeriodTotals::overtimeText() const { return manDays(overtime); }
QString PeriodTotals::sumText() const { return manDays(addAsText(total, overtime)); }

QString initialPeriodText()
{
    return QStringLiteral("0  工数");
}

PeriodTotals computePeriodTotals(const RecordList &list, int startRow, int endRow)
{
    PeriodTotals totals;
    if (startRow < 0 || endRow < 0 || startRow >= list.rows() || endRow >= list.rows())
        return totals;
    const int first = std::max(1, std::min(startRow, endRow));
    const int last = std::max(startRow, endRow);
    for (int r = first; r <= last; ++r) {
        for (int k = 1; k <= kWorkRowCount; ++k) {
            totals.total = addAsText(totals.total, readNumber(list.cell(r, workRowColumn(k, WorkField::Actual))));
            totals.overtime = addAsText(totals.overtime, readNumber(list.cell(r, overtimeColumn(k))));
        }
    }
    return totals;
}

} // namespace nippo
