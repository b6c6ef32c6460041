#pragma once

#include "rules/crewtotals.h"

#include <QList>
#include <QString>

namespace nippo {

// Whether a column of the totals table (0..7) holds figures, not names.
bool isTotalsFigureColumn(int column);

// The text a totals cell shows: names as they are, figures right-aligned
// in the "#,##0.##" form ("0" stays "0", unreadable text shows "0").
QString totalsDisplayText(int column, const QString &text);

// 「No.3 の 稼動人員 2 行目 累計」: where figure `column` of stored totals line
// `line` (0..8) of the sheet numbered `no` stands, for messages; the right
// block's lines count on from 10.
QString totalsFigurePlace(const QString &no, int column, int line);

// The crew totals as the screen lays them out: two blocks of four columns,
// lines filling the first block and then the second, the total line last in
// the second block. Up to 17 trades take the 9 lines of the stored table;
// with more, every trade gets a line and both blocks grow alike.
struct TotalsLayout {
    int lines = kTotalsLines;
    // Cell (c, r), c = 0..7, at index r * kTotalsColumns + c.
    QList<QString> cells;

    const QString &cell(int column, int line) const { return cells[line * kTotalsColumns + column]; }
    static TotalsLayout fromStored(const TotalsTable &table);
    static TotalsLayout fromLines(const QList<CrewLine> &lines);
};

}  // namespace nippo
