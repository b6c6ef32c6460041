#include "creworacle.h"

#include "common/text.h"
#include "sheet/recordlayout.h"
#include "sheet/recordlist.h"

namespace nippo::oracle {

namespace {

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
    return text == QLatin1String(" ");
}

// Adds a number to a cell through its text.
QString plus(const QString &cell, double value)
{
    return numberText(readNumber(cell) + value);
}

} // namespace

void computeTotals(RecordList &list, const QString &currentNo, TotalsGrid &grid)
{
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r)
            grid.at(c, r).clear();
    }
    if (currentNo.isEmpty() || isSpace(currentNo))
        return;
    const int j = readInteger(currentNo);

    for (int i = 1; i <= j; ++i) {
        if (isSpace(listCell(list, i, kNoColumn)))
            list.setCell(i, kNoColumn, QString());
        if (listCell(list, i, kNoColumn).isEmpty())
            continue;

        for (int k = 1; k <= 14; ++k) {
            QString name = listCell(list, i, 10 * k);
            const QString actual = listCell(list, i, 10 * k + 8);
            const QString overtime = listCell(list, i, 251 + k);

            int freeSlot = 0;
            for (int s = 1; s <= 18; ++s) {
                if (slotCell(grid, s, kNameField).isEmpty()) {
                    freeSlot = s;
                    break;
                }
            }

            if (isSpace(name))
                name.clear();
            if (name.isEmpty())
                continue;

            int slot = 0;
            for (int s = 1; s <= 18; ++s) {
                if (slotCell(grid, s, kNameField) == name) {
                    slot = s;
                    break;
                }
            }
            if (slot == 0)
                slot = freeSlot;
            if (slot == 0)
                continue;

            slotCell(grid, slot, kNameField) = name;

            if (i == j) {
                QString &today = slotCell(grid, slot, kTodayField);
                const double todayValue = readNumber(today) + readNumber(actual);
                today = todayValue == 0 ? QString() : numberText(todayValue);

                QString &todayOvertime = slotCell(grid, slot, kOvertimeField);
                todayOvertime = plus(todayOvertime, readNumber(overtime));
                if (todayOvertime == QLatin1String("0"))
                    todayOvertime.clear();
            }

            QString &cumulative = slotCell(grid, slot, kCumulativeField);
            cumulative = numberText(readNumber(cumulative) + readNumber(actual) + readNumber(overtime));
        }
    }

    double todaySum = 0;
    double overtimeSum = 0;
    double cumulativeSum = 0;
    for (int s = 1; s <= 18; ++s) {
        todaySum += readNumber(slotCell(grid, s, kTodayField));
        overtimeSum += readNumber(slotCell(grid, s, kOvertimeField));
        cumulativeSum += readNumber(slotCell(grid, s, kCumulativeField));
    }

    slotCell(grid, 18, kNameField) = QStringLiteral("合 計");
    const double sums[] = {todaySum, overtimeSum, cumulativeSum};
    const int fields[] = {kTodayField, kOvertimeField, kCumulativeField};
    for (int f = 0; f < 3; ++f) {
        QString text = numberText(sums[f]);
        if (text == QLatin1String("0"))
            text.clear();
        slotCell(grid, 18, fields[f]) = text;
    }
}

void recalculateTotals(RecordList &list, QString &currentNo, TotalsGrid &grid)
{
    for (int p = 1; p < list.rows(); ++p) {
        const QString no = list.cell(p, kNoColumn);
        if (no.isEmpty() || isSpace(no) || no == QLatin1String("0"))
            continue;
        currentNo = QString::number(p);
        computeTotals(list, currentNo, grid);
        for (int c = 0; c < 8; ++c) {
            for (int r = 0; r < 9; ++r)
                list.setCell(p, 180 + 9 * c + r, grid.at(c, r));
        }
    }
}

} // namespace nippo::oracle
