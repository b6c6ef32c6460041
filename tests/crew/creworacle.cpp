/*
 * Builds the crew totals grid from a record list. For each numbered row from 1 up to the current
 * number, up to fourteen trade names, each with actual and overtime hours, are merged into trade
 * lines by name. Today's figures come only from the current row, and cumulative figures from all
 * of these rows. The lines are laid into 18 slots of a two-block grid, slot 18 holding the overall
 * total. recalculateTotals repeats this for every numbered row and writes the grid back into that
 * row's cells from column 180.
 */
#include "creworacle.h"

#include "common/text.h"
#include "document/recordlayout.h"
#include "document/recordlist.h"

namespace nippo::oracle {

namespace {

// Offsets within a block of four grid columns: name, today, overtime and cumulative.
const int kNameField = 0;
const int kTodayField = 1;
const int kOvertimeField = 2;
const int kCumulativeField = 3;

// Slots 1..9 are the lines of the left block, slots 10..18 those of the right one.
QString &slotCell(TotalsGrid &grid, int slot, int field)
{
    const int block = slot <= 9 ? 0 : 1;
    const int line = (slot - 1) % 9;
    return grid.at(block * 4 + field, line);
}

// Rows past the end of the list read as empty, as the grid reports them.
QString listCell(const RecordList &list, int row, int column)
{
    if (row < 0 || row >= list.rows())
        return QString();
    return list.cell(row, column);
}

bool isSpace(const QString &text)
{
    // Only a single space counts here; other whitespace is kept as text.
    return text == QLatin1String(" ");
}

// Adds a number to a cell through its text.
QString plus(const QString &cell, double value)
{
    // A blank cell reads as zero, and the sum is written back with numberText, so the next
    // addition starts from that text.
    return numberText(readNumber(cell) + value);
}

}  // namespace

namespace {

// One trade's line while the sheets are read: four text cells.
struct TradeLine {
    QString cells[4];
};

// Adds texts the way the table adds them: each partial sum through its text.
QString sumOfTexts(const QList<TradeLine> &lines, int field)
{
    // Starting from "0" means an empty list sums to "0", which the callers turn into an empty cell
    // with zeroAsEmpty.
    QString sum = QStringLiteral("0");
    for (const TradeLine &line : lines)
        sum = plus(sum, readNumber(line.cells[field]));
    return sum;
}

QString zeroAsEmpty(const QString &text)
{
    return text == QLatin1String("0") ? QString() : text;
}

// Lays the trades into the 18 slots: up to 17 as they are; with more, the
// first 16 and slot 17 「その他 N 職種」 adding up the others.
void layOut(const QList<TradeLine> &trades, TotalsGrid &grid)
{
    QList<TradeLine> placed = trades;
    // With 20 trades, for example, the first 16 are placed and the other four fold into slot 17 as
    // 「その他 4 職種」. Exactly 17 trades still fit, leaving slot 18 free for the total.
    if (trades.size() > 17) {
        const QList<TradeLine> others = trades.mid(16);
        TradeLine line;
        line.cells[kNameField] = QStringLiteral("その他 %1 職種").arg(others.size());
        line.cells[kTodayField] = zeroAsEmpty(sumOfTexts(others, kTodayField));
        line.cells[kOvertimeField] = zeroAsEmpty(sumOfTexts(others, kOvertimeField));
        // The cumulative cell of the folded line stays empty only if every folded trade has an
        // empty one; otherwise the sum is kept even when it is 0.
        bool anyCumulative = false;
        for (const TradeLine &other : others)
            anyCumulative = anyCumulative || !other.cells[kCumulativeField].isEmpty();
        line.cells[kCumulativeField] = anyCumulative ? sumOfTexts(others, kCumulativeField) : QString();
        placed = trades.mid(0, 16);
        placed.append(line);
    }
    // Slots past the placed lines keep the empty text that computeTotals set.
    for (int s = 1; s <= placed.size(); ++s) {
        for (int field = 0; field < 4; ++field)
            slotCell(grid, s, field) = placed[s - 1].cells[field];
    }
}

}  // namespace

void computeTotals(RecordList &list, const QString &currentNo, TotalsGrid &grid)
{
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r)
            grid.at(c, r).clear();
    }
    if (currentNo.isEmpty() || isSpace(currentNo))
        return;
    // Rows 1 to j of the list are scanned; rows past the list's end read as empty and are skipped.
    const int j = readInteger(currentNo);

    QList<TradeLine> trades;
    try {
        for (int i = 1; i <= j; ++i) {
            // A single-space No. is cleared in the list itself, which changes the record, and the
            // row is then skipped as empty.
            if (isSpace(listCell(list, i, kNoColumn)))
                list.setCell(i, kNoColumn, QString());
            if (listCell(list, i, kNoColumn).isEmpty())
                continue;

            // Trade k keeps its name at column 10k, its actual hours at 10k + 8 and its overtime
            // at 251 + k; k = 1 gives 10, 18 and 252.
            for (int k = 1; k <= 14; ++k) {
                QString name = listCell(list, i, 10 * k);
                const QString actual = listCell(list, i, 10 * k + 8);
                const QString overtime = listCell(list, i, 251 + k);

                if (isSpace(name))
                    name.clear();
                if (name.isEmpty())
                    continue;

                int line = -1;
                // The same name in any row or column merges into the first line with that name, so
                // lines keep the order in which names were first seen.
                for (int t = 0; t < trades.size(); ++t) {
                    if (trades[t].cells[kNameField] == name) {
                        line = t;
                        break;
                    }
                }
                if (line < 0) {
                    trades.append(TradeLine{});
                    line = int(trades.size()) - 1;
                }
                QString *cells = trades[line].cells;
                cells[kNameField] = name;

                // Only row j adds to today's cells. Either sum is left empty when it comes to
                // zero.
                if (i == j) {
                    QString &today = cells[kTodayField];
                    const double todayValue = readNumber(today) + readNumber(actual);
                    today = todayValue == 0 ? QString() : numberText(todayValue);

                    QString &todayOvertime = cells[kOvertimeField];
                    todayOvertime = plus(todayOvertime, readNumber(overtime));
                    if (todayOvertime == QLatin1String("0"))
                        todayOvertime.clear();
                }

                QString &cumulative = cells[kCumulativeField];
                // Cumulative adds actual and overtime from every scanned row and keeps "0" when
                // that is the result.
                cumulative = numberText(readNumber(cumulative) + readNumber(actual) + readNumber(overtime));
            }
        }
    } catch (const ConversionError &) {
        layOut(trades, grid);
        throw;
    }
    layOut(trades, grid);

    slotCell(grid, 18, kNameField) = QStringLiteral("合 計");
    for (int field : {kTodayField, kOvertimeField, kCumulativeField})
        slotCell(grid, 18, field) = zeroAsEmpty(sumOfTexts(trades, field));
}

void recalculateTotals(RecordList &list, QString &currentNo, TotalsGrid &grid)
{
    // Row 0 is not scanned, and rows whose No. is empty, a single space or "0" are skipped.
    for (int p = 1; p < list.rows(); ++p) {
        const QString no = list.cell(p, kNoColumn);
        if (no.isEmpty() || isSpace(no) || no == QLatin1String("0"))
            continue;
        // currentNo is set to the row index, not to the row's No. text, and after the loop it
        // holds the last row processed.
        currentNo = QString::number(p);
        computeTotals(list, currentNo, grid);
        // Eight columns of nine lines fill 72 cells, columns 180 to 251; column c, line r goes to
        // 180 + 9c + r, so c = 7, r = 8 lands on 251, just before the first overtime column at
        // 252.
        for (int c = 0; c < 8; ++c) {
            for (int r = 0; r < 9; ++r)
                list.setCell(p, 180 + 9 * c + r, grid.at(c, r));
        }
    }
}

}  // namespace nippo::oracle
