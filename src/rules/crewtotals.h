#pragma once

#include "document/recordlayout.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace nippo {

class RecordList;

// The crew totals table of one sheet: cell (c, r), c = 0..7, r = 0..8, at
// index 9c + r, as stored in the record's totals block.
using TotalsTable = std::array<QString, kTotalsColumns * kTotalsLines>;

constexpr int totalsIndex(int c, int r)
{
    return 9 * c + r;
}

// The text of the total line's name cell.
QString totalLineName();

// The name of the line that adds up the trades beyond the first 16 when the
// fixed table (17 trade slots and the total line) cannot name them all:
// 「その他 N 職種」.
QString othersLineName(int count);
bool isOthersLineName(const QString &name);

// One line of the crew totals as its cells are written.
struct CrewLine {
    QString name;
    QString today;
    QString overtime;
    QString cumulative;
};

// Every line of the crew totals of sheet No. j, one per trade in order of
// first occurrence, then the total line: what the fixed table shows, without
// folding trades into one line. Reads list rows 1..j and changes nothing.
// Throws ConversionError.
QList<CrewLine> crewLines(const RecordList &list, int j);

// 集計の計算: the table of sheet No. j, reading list rows 1..j (a No. of one
// space counts as none). With more than 17 trades, slots 1-16 name the first
// 16 and slot 17 the others line. Throws ConversionError on a personnel or
// overtime text that is not a number; the table then holds what was computed so far.
void computeCrewTotals(const RecordList &list, int j, TotalsTable &table);

// 集計の再計算: computes and stores the table of every sheet in one pass over
// the list. Returns the No. of the last sheet processed (0 when none) and
// leaves its table in `table`.
int recalculateAllTotals(RecordList &list, TotalsTable &table);

// The running totals after some of the sheets, kept between recalculations
// so that the next one starts at the first row that changed instead of at
// sheet 1; what it writes is what the whole pass would write.
class TotalsCheckpoints
{
public:
    TotalsCheckpoints();
    ~TotalsCheckpoints();
    TotalsCheckpoints(const TotalsCheckpoints &) = delete;
    TotalsCheckpoints &operator=(const TotalsCheckpoints &) = delete;

    // The rows from `row` on changed: what was counted from there is stale.
    void forgetFrom(int row);
    bool isEmpty() const;

private:
    friend int recalculateAllTotals(RecordList &list, TotalsTable &table, TotalsCheckpoints &checkpoints);
    struct States;
    std::unique_ptr<States> m_states;
};

// 集計の再計算 as above, starting at the last checkpoint before the first row
// the list changed since it was last counted (RecordList::takeChangedFrom),
// and keeping new checkpoints.
int recalculateAllTotals(RecordList &list, TotalsTable &table, TotalsCheckpoints &checkpoints);

}  // namespace nippo
