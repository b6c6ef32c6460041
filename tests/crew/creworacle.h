#pragma once

#include <QString>

namespace nippo {
class RecordList;
}

namespace nippo::oracle {

// The crew totals grid as the window holds it: 9 columns by 9 lines of text,
// column 8 hidden. Cell (c, r) is cells[c][r].
struct TotalsGrid {
    QString cells[9][9];

    QString &at(int column, int line) { return cells[column][line]; }
    const QString &at(int column, int line) const { return cells[column][line]; }
};

// The plain crew totals of one sheet: reads the No. text `currentNo`, walks
// list rows 1..No. line by line and keeps every figure as text, one line per
// trade; with more than 17 trades, slot 17 adds up all but the first 16. Slow on
// purpose; it is the reference the fast code is checked against.
void computeTotals(RecordList &list, const QString &currentNo, TotalsGrid &grid);

// The plain recalculation: computes every sheet of the list from row 1 again
// and stores its 72 cells. Leaves `currentNo` at the last sheet computed and
// `grid` holding its table.
void recalculateTotals(RecordList &list, QString &currentNo, TotalsGrid &grid);

}  // namespace nippo::oracle
