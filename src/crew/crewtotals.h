#pragma once

#include "sheet/recordlayout.h"

#include <QString>

#include <array>

namespace nippo {

class RecordList;

// The crew totals table of one sheet: cell (c, r), c = 0..7, r = 0..8, at
// index 9c + r, as stored in the record's totals block.
using TotalsTable = std::array<QString, kTotalsColumns * kTotalsLines>;

constexpr int totalsIndex(int c, int r) { return 9 * c + r; }

// The text of the total line's name cell.
QString totalLineName();

// 集計の計算: the table of sheet No. j, reading list rows 1..j. Empties No.
// cells that hold one space. Throws ConversionError on a personnel or overtime
// text that is not a number; the table then holds what was computed so far.
void computeCrewTotals(RecordList &list, int j, TotalsTable &table);

// 集計の再計算: computes and stores the table of every sheet in one pass over
// the list. Returns the No. of the last sheet processed (0 when none) and
// leaves its table in `table`.
int recalculateAllTotals(RecordList &list, TotalsTable &table);

// Copies a table into the totals block of a record row.
void storeTotals(RecordList &list, int row, const TotalsTable &table);

} // namespace nippo
