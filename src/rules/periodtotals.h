#pragma once

#include <QString>

namespace nippo {

class RecordList;

// Man-days over a run of list rows: actual personnel, overtime, their sum.
// Every partial sum passes through its text, so the sums are exact in decimal.
struct PeriodTotals {
    double total = 0;
    double overtime = 0;

    QString totalText() const;
    QString overtimeText() const;
    QString sumText() const;
};

// 範囲の人員計算: sums actual personnel and overtime of every work line of
// the list rows from `startRow` to `endRow` (either order); a row outside the
// list (for example -1) gives an empty range. Throws ConversionError.
PeriodTotals computePeriodTotals(const RecordList &list, int startRow, int endRow);

// The label text before the first computation.
QString initialPeriodText();

} // namespace nippo
