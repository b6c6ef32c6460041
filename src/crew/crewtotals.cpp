/*
 * Builds each sheet's crew totals table from the record list. Every work line of a row adds its
 * trade, figures and 累計 to a slot matched by trade name; new trades take free slots in order. The
 * slots span two blocks of four table columns. finishTable writes them into the stored table and
 * puts the total line in the last slot. computeCrewTotals rebuilds one sheet from rows 1..j, while
 * recalculateAllTotals carries the slots from row to row and stores every computed sheet.
 */
#include "crewtotals.h"

#include "common/text.h"
#include "sheet/recordlist.h"

#include <optional>

namespace nippo {

namespace {

constexpr int kSlotCount = 2 * kTotalsLines;

// One line of one block of the table.
struct Slot {
    QString name;
    QString today;
    QString overtime;
    QString cumulative;
};
using SlotArray = std::array<Slot, kSlotCount>;

// Slot s lies in block s / 9, line s % 9; a block is four table columns.
int slotColumn(int slot, int field) { return 4 * (slot / kTotalsLines) + field; }
int slotLine(int slot) { return slot % kTotalsLines; }

QString sumText(const QString &cell, double addend)
{
    return numberText(readNumber(cell) + addend);
}

// Adds the work lines of one list row to the lines; `isSheet` marks the sheet
// whose own 本日 and 内残業分 are shown.
void addRow(SlotArray &lines, const RecordList &list, int row, bool isSheet)
{
    for (int k = 1; k <= kWorkRowCount; ++k) {
        // The first empty slot is found before the name is checked, so a new trade lands in the
        // earliest free place.
        Slot *freeSlot = nullptr;
        for (Slot &slot : lines) {
            if (slot.name.isEmpty()) {
                freeSlot = &slot;
                break;
            }
        }
        const QString &name = list.cell(row, workRowColumn(k, WorkField::Trade));
        if (isBlank(name))
            continue;
        Slot *target = nullptr;
        for (Slot &slot : lines) {
            if (slot.name == name) {
                target = &slot;
                break;
            }
        }
        if (!target)
            target = freeSlot;
        // Every slot already holds another trade, so this work line is left out of the totals.
        if (!target)
            continue;
        target->name = name;
        const QString &actual = list.cell(row, workRowColumn(k, WorkField::Actual));
        const QString &overtime = list.cell(row, overtimeColumn(k));
        // Only the sheet's own row adds to 本日 and 内残業分; earlier rows add only to 累計. A sum of zero
        // is stored as an empty cell.
        if (isSheet) {
            const double today = readNumber(target->today) + readNumber(actual);
            target->today = today == 0 ? QString() : numberText(today);
            const QString overtimeSum = sumText(target->overtime, readNumber(overtime));
            target->overtime = overtimeSum == QLatin1String("0") ? QString() : overtimeSum;
        }
        // 累計 adds actual plus overtime for every row read, including the sheet's own row.
        target->cumulative = numberText(readNumber(target->cumulative) + readNumber(actual) + readNumber(overtime));
    }
}

void writeSlots(const SlotArray &lines, TotalsTable &table)
{
    for (int s = 0; s < kSlotCount; ++s) {
        const int line = slotLine(s);
        table[totalsIndex(slotColumn(s, 0), line)] = lines[s].name;
        table[totalsIndex(slotColumn(s, 1), line)] = lines[s].today;
        table[totalsIndex(slotColumn(s, 2), line)] = lines[s].overtime;
        table[totalsIndex(slotColumn(s, 3), line)] = lines[s].cumulative;
    }
}

// Writes the lines and the total line (in the last slot) into the table.
void finishTable(const SlotArray &lines, TotalsTable &table)
{
    double today = 0;
    double overtime = 0;
    double cumulative = 0;
    for (const Slot &slot : lines) {
        today += readNumber(slot.today);
        overtime += readNumber(slot.overtime);
        cumulative += readNumber(slot.cumulative);
    }
    // The slots are written first; the total line then overwrites whatever the last slot held.
    writeSlots(lines, table);
    const auto zeroAsEmpty = [](double value) {
        const QString text = numberText(value);
        return text == QLatin1String("0") ? QString() : text;
    };
    const int last = kSlotCount - 1;
    const int line = slotLine(last);
    table[totalsIndex(slotColumn(last, 0), line)] = totalLineName();
    table[totalsIndex(slotColumn(last, 1), line)] = zeroAsEmpty(today);
    table[totalsIndex(slotColumn(last, 2), line)] = zeroAsEmpty(overtime);
    table[totalsIndex(slotColumn(last, 3), line)] = zeroAsEmpty(cumulative);
}

bool isOneSpace(const QString &text)
{
    return text.size() == 1 && text.at(0) == QLatin1Char(' ');
}

} // namespace

QString totalLineName()
{
    return QStringLiteral("合 計");
}

void computeCrewTotals(RecordList &list, int j, TotalsTable &table)
{
    table.fill(QString());
    SlotArray lines;
    const int last = std::min(j, list.rows() - 1);
    try {
        for (int i = 1; i <= last; ++i) {
            // A No. of one space is cleared in the list itself and then skipped like an empty No.
            if (isOneSpace(list.cell(i, kNoColumn)))
                list.setCell(i, kNoColumn, QString());
            if (list.cell(i, kNoColumn).isEmpty())
                continue;
            addRow(lines, list, i, i == j);
        }
    } catch (const ConversionError &) {
        // The table keeps the slots gathered before the unreadable row, without a total line, and
        // the error goes on to the caller.
        writeSlots(lines, table);
        throw;
    }
    finishTable(lines, table);
}

void storeTotals(RecordList &list, int row, const TotalsTable &table)
{
    for (int c = 0; c < kTotalsColumns; ++c) {
        for (int r = 0; r < kTotalsLines; ++r) {
            const QString &text = table[totalsIndex(c, r)];
            const int column = totalsColumn(c, r);
            // Only cells that differ are set, so unchanged cells of the row are not written again.
            if (list.cell(row, column) != text)
                list.setCell(row, column, text);
        }
    }
}

// One pass that carries the running names and 累計 from sheet to sheet: the
// table of sheet p is the running state of rows 1..p-1 plus sheet p's own
// figures, which is what computing each sheet from the first one gives.
int recalculateAllTotals(RecordList &list, TotalsTable &table)
{
    SlotArray running;
    QList<int> spaceNumberedRows;  // emptied once a later sheet is computed
    std::optional<ConversionError> pendingError;
    int pendingErrorRow = 0;
    int lastSheet = 0;
    for (int p = 1; p < list.rows(); ++p) {
        const QString &no = list.cell(p, kNoColumn);
        // Rows numbered with one space are cleared only when a later computed sheet is reached.
        if (isOneSpace(no)) {
            spaceNumberedRows.append(p);
            continue;
        }
        if (no.isEmpty())
            continue;
        // A No. of "0" is not a sheet of its own: its work lines only add names and 累計 to the
        // running slots.
        const bool computed = no != QLatin1String("0");
        if (!computed) {
            // After an unreadable "0" row, later "0" rows are skipped and the error waits for the
            // next computed sheet. If no such sheet follows, the function returns without
            // throwing.
            if (!pendingError) {
                try {
                    addRow(running, list, p, false);
                } catch (const ConversionError &error) {
                    pendingError = error;
                    pendingErrorRow = p;
                }
            }
            continue;
        }
        for (int row : std::as_const(spaceNumberedRows)) {
            // One-space rows before the failing row are cleared; those after it stay as they are.
            if (!pendingError || row < pendingErrorRow)
                list.setCell(row, kNoColumn, QString());
        }
        spaceNumberedRows.clear();
        if (pendingError)
            throw *pendingError;
        // The sheet works on a copy so that its own 本日 and 内残業分 never reach the running slots.
        // Only names and 累計 are copied back.
        SlotArray sheetSlots = running;
        try {
            addRow(sheetSlots, list, p, true);
        } catch (const ConversionError &) {
            writeSlots(sheetSlots, table);
            throw;
        }
        for (int s = 0; s < kSlotCount; ++s) {
            running[s].name = sheetSlots[s].name;
            running[s].cumulative = sheetSlots[s].cumulative;
        }
        finishTable(sheetSlots, table);
        storeTotals(list, p, table);
        lastSheet = p;
    }
    return lastSheet;
}

} // namespace nippo
