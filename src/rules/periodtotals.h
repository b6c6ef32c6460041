#pragma once

#include "common/decimal.h"

#include <QString>

namespace nippo {

class RecordList;

// Man-days over a run of list rows: actual personnel, overtime, their sum.
// The sums are exact in decimal at any size a data file holds.
struct PeriodTotals {
    Decimal total;
    Decimal overtime;

    QString totalText() const;
    QString overtimeText() const;
    QString sumText() const;
};

// 範囲の人員計算: sums actual personnel and overtime of every work line of
// the list rows from `startRow` to `endRow` (either order); a row outside the
// list (for example -1) gives an empty range. Throws ConversionError
// naming the sheet and the line of a figure that is not a number.
PeriodTotals computePeriodTotals(const RecordList &list, int startRow, int endRow);

// The label text before the first computation.
QString initialPeriodText();

}  // namespace nippo
