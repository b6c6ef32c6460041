#include "crewtotals.h"

#include "common/text.h"
#include "document/recordlist.h"
#include "rules/figures.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace nippo {

namespace {

constexpr int kSlotCount = 2 * kTotalsLines;

QString figureText(const Decimal &value)
{
    return value.text();
}

// Length and three characters of a name: names that differ here differ.
quint64 fingerprint(const QString &name)
{
    const qsizetype size = name.size();
    const QChar *c = name.constData();
    return quint64(size & 0xffff) | quint64(c[0].unicode()) << 16 | quint64(c[size / 2].unicode()) << 32
        | quint64(c[size - 1].unicode()) << 48;
}

// Same text, without a call for the short texts of a totals block.
bool sameText(QStringView a, QStringView b)
{
    const qsizetype size = a.size();
    if (size != b.size())
        return false;
    const QChar *x = a.data();
    const QChar *y = b.data();
    if (x == y)
        return true;
    for (qsizetype i = 0; i < size; ++i) {
        if (x[i] != y[i])
            return false;
    }
    return true;
}

// One line of one block of the table while a computation runs. Figures are
// summed exactly in decimal; a 本日 or 内残業分 of 0 is an empty cell, a 累計
// exists once a line added to it.
struct Slot {
    QString name;
    quint64 fingerprint = 0;
    Decimal today;
    Decimal overtime;
    Decimal cumulative;
    bool hasCumulative = false;
};

struct Lines {
    std::vector<Slot> entries;  // every trade, in order of first occurrence
    int used = 0;  // names are never removed: lines fill in order
    std::array<int, kWorkRowCount> touched{};  // slots holding figures of the sheet itself
    int touchedCount = 0;

    int find(const QString &name, quint64 fingerprint) const
    {
        const qsizetype size = name.size();
        for (int s = 0; s < used; ++s) {
            if (entries[s].fingerprint != fingerprint)
                continue;
            const QString &own = entries[s].name;
            if (own.size() == size && std::memcmp(own.constData(), name.constData(), size * sizeof(QChar)) == 0)
                return s;
        }
        return -1;
    }

    // Clears the figures of the sheet itself, leaving names and 累計.
    void clearSheetFigures()
    {
        for (int i = 0; i < touchedCount; ++i) {
            entries[touched[i]].today = Decimal();
            entries[touched[i]].overtime = Decimal();
        }
        touchedCount = 0;
    }
};

// Adds the work lines of one list row; `isSheet` marks the sheet whose own
// 本日 and 内残業分 are shown. Reads each figure where the table would, so that
// a failure leaves the same cells written.
void addRow(Lines &lines, const RecordList &list, int row, bool isSheet)
{
    for (int k = 1; k <= kWorkRowCount; ++k) {
        const QString &name = list.cell(row, workRowColumn(k, WorkField::Trade));
        if (isBlank(name))
            continue;
        const quint64 print = fingerprint(name);
        int s = lines.find(name, print);
        if (s < 0) {
            s = lines.used++;
            lines.entries.emplace_back();
            lines.entries[s].name = name;
            lines.entries[s].fingerprint = print;
        }
        Slot &slot = lines.entries[s];
        const Decimal actual = figureAt(list, row, k, Figure::Actual);
        if (isSheet) {
            slot.today += actual;
            if (lines.touchedCount < kWorkRowCount)
                lines.touched[lines.touchedCount++] = s;
        }
        const Decimal overtime = figureAt(list, row, k, Figure::Overtime);
        if (isSheet)
            slot.overtime += overtime;
        slot.cumulative += actual + overtime;
        slot.hasCumulative = true;
    }
}

struct Sums {
    Decimal today;
    Decimal overtime;
    Decimal cumulative;
};

// Sums of every line.
template<typename Range> Sums sumsOf(const Range &lines)
{
    Sums sums;
    for (const Slot &slot : lines) {
        sums.today += slot.today;
        sums.overtime += slot.overtime;
        sums.cumulative += slot.cumulative;
    }
    return sums;
}

// The trade slots of the fixed table: up to 17 trades as they are; with more,
// the first 16 and one line that adds up all the others. Points into the
// lines, which outlive it, so that no name is copied per sheet.
struct FixedSlots {
    std::array<const Slot *, kSlotCount - 1> lines{};
    int count = 0;
    Slot others;

    FixedSlots() = default;
    FixedSlots(const FixedSlots &) = delete;
    FixedSlots &operator=(const FixedSlots &) = delete;
};

void fillFixedSlots(const Lines &lines, FixedSlots &fixed)
{
    constexpr int kTradeSlots = kSlotCount - 1;
    const bool overflows = lines.used > kTradeSlots;
    const int named = overflows ? kTradeSlots - 1 : lines.used;
    for (int s = 0; s < named; ++s)
        fixed.lines[s] = &lines.entries[s];
    fixed.count = named;
    if (overflows) {
        const auto others = std::span(lines.entries).subspan(named);
        Slot &line = fixed.others;
        const Sums sums = sumsOf(others);
        line.name = othersLineName(int(others.size()));
        line.today = sums.today;
        line.overtime = sums.overtime;
        line.cumulative = sums.cumulative;
        line.hasCumulative = std::any_of(others.begin(), others.end(), [](const Slot &s) { return s.hasCumulative; });
        fixed.lines[fixed.count++] = &line;
    }
}

// Slot s lies in block s / 9, line s % 9; a block is four table columns.
int slotIndex(int slot, int field)
{
    return totalsIndex(4 * (slot / kTotalsLines) + field, slot % kTotalsLines);
}

QString zeroAsEmpty(const Decimal &value)
{
    return value.isZero() ? QString() : figureText(value);
}

void writeSlots(const Lines &lines, TotalsTable &table)
{
    FixedSlots fixed;
    fillFixedSlots(lines, fixed);
    const Slot empty;
    for (int s = 0; s < kSlotCount; ++s) {
        const Slot &slot = s < fixed.count ? *fixed.lines[s] : empty;
        table[slotIndex(s, 0)] = slot.name;
        table[slotIndex(s, 1)] = zeroAsEmpty(slot.today);
        table[slotIndex(s, 2)] = zeroAsEmpty(slot.overtime);
        table[slotIndex(s, 3)] = slot.hasCumulative ? figureText(slot.cumulative) : QString();
    }
}

// Writes the lines and the total line (in the last slot) into the table.
void finishTable(const Lines &lines, TotalsTable &table)
{
    const Sums sums = sumsOf(lines.entries);
    writeSlots(lines, table);
    const int last = kSlotCount - 1;
    table[slotIndex(last, 0)] = totalLineName();
    table[slotIndex(last, 1)] = zeroAsEmpty(sums.today);
    table[slotIndex(last, 2)] = zeroAsEmpty(sums.overtime);
    table[slotIndex(last, 3)] = zeroAsEmpty(sums.cumulative);
}

void storeText(RecordList &list, int row, int column, QStringView text)
{
    if (!sameText(list.cell(row, column), text))
        list.setCell(row, column, text.toString());
}

// Stores a name shared with the cell it came from.
void storeName(RecordList &list, int row, int column, const QString &name)
{
    if (!sameText(list.cell(row, column), name))
        list.setCell(row, column, name);
}

void storeFigure(RecordList &list, int row, int column, const Decimal &value, bool present)
{
    if (present)
        storeText(list, row, column, value.digits().view());
    else
        storeText(list, row, column, QStringView());
}

// Stores the finished table of the lines into the totals block of a row,
// writing only the cells that differ.
void storeLines(RecordList &list, int row, const Lines &lines)
{
    const int last = kSlotCount - 1;
    FixedSlots fixed;
    fillFixedSlots(lines, fixed);
    const Slot empty;
    for (int s = 0; s < last; ++s) {
        const Slot &slot = s < fixed.count ? *fixed.lines[s] : empty;
        const int block = s / kTotalsLines;
        const int line = s % kTotalsLines;
        storeName(list, row, totalsColumn(4 * block, line), slot.name);
        storeFigure(list, row, totalsColumn(4 * block + 1, line), slot.today, !slot.today.isZero());
        storeFigure(list, row, totalsColumn(4 * block + 2, line), slot.overtime, !slot.overtime.isZero());
        storeFigure(list, row, totalsColumn(4 * block + 3, line), slot.cumulative, slot.hasCumulative);
    }
    const Sums sums = sumsOf(lines.entries);
    const int line = last % kTotalsLines;
    static const QString total = totalLineName();
    storeName(list, row, totalsColumn(4, line), total);
    storeFigure(list, row, totalsColumn(5, line), sums.today, !sums.today.isZero());
    storeFigure(list, row, totalsColumn(6, line), sums.overtime, !sums.overtime.isZero());
    storeFigure(list, row, totalsColumn(7, line), sums.cumulative, !sums.cumulative.isZero());
}

}  // namespace

QString totalLineName()
{
    return QStringLiteral("合 計");
}

QString othersLineName(int count)
{
    return QStringLiteral("その他 %1 職種").arg(count);
}

bool isOthersLineName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^その他 [1-9][0-9]* 職種$"));
    return pattern.match(name).hasMatch();
}

QList<CrewLine> crewLines(const RecordList &list, int j)
{
    Lines lines;
    const int last = std::min(j, list.rows() - 1);
    for (int i = 1; i <= last; ++i) {
        if (!isBlank(list.cell(i, kNoColumn)))
            addRow(lines, list, i, i == j);
    }
    QList<CrewLine> result;
    result.reserve(lines.used + 1);
    for (const Slot &slot : lines.entries) {
        result.append({slot.name, zeroAsEmpty(slot.today), zeroAsEmpty(slot.overtime),
                       slot.hasCumulative ? figureText(slot.cumulative) : QString()});
    }
    const Sums sums = sumsOf(lines.entries);
    result.append({totalLineName(), zeroAsEmpty(sums.today), zeroAsEmpty(sums.overtime), zeroAsEmpty(sums.cumulative)});
    return result;
}

void computeCrewTotals(const RecordList &list, int j, TotalsTable &table)
{
    table.fill(QString());
    Lines lines;
    const int last = std::min(j, list.rows() - 1);
    try {
        for (int i = 1; i <= last; ++i) {
            if (isBlank(list.cell(i, kNoColumn)))
                continue;
            addRow(lines, list, i, i == j);
        }
    } catch (const ConversionError &) {
        writeSlots(lines, table);
        throw;
    }
    finishTable(lines, table);
}

namespace {

constexpr int kCheckpointSpacing = 32;

}  // namespace

// The running lines after the computed sheet in each kept row.
struct TotalsCheckpoints::States {
    std::map<int, Lines> afterRow;
};

TotalsCheckpoints::TotalsCheckpoints() : m_states(std::make_unique<States>())
{}

TotalsCheckpoints::~TotalsCheckpoints() = default;

void TotalsCheckpoints::forgetFrom(int row)
{
    auto &states = m_states->afterRow;
    states.erase(states.lower_bound(row), states.end());
}

bool TotalsCheckpoints::isEmpty() const
{
    return m_states->afterRow.empty();
}

namespace {

// One pass that carries the running names and 累計 from sheet to sheet: the
// table of sheet p is the running state of rows 1..p-1 plus sheet p's own
// figures, which is what computing each sheet from the first one gives. The
// pass starts after row `start` with `running` as counted up to there, and
// keeps the running state every few sheets in `keep`.
int recalculateFrom(RecordList &list, TotalsTable &table, Lines running, int start, std::map<int, Lines> *keep)
{
    QList<int> spaceNumberedRows;  // emptied once a later sheet is computed
    std::optional<ConversionError> pendingError;
    int pendingErrorRow = 0;
    int lastSheet = start;
    int lastKept = start;
    for (int p = start + 1; p < list.rows(); ++p) {
        const QString &no = list.cell(p, kNoColumn);
        if (isOneSpace(no)) {
            spaceNumberedRows.append(p);
            continue;
        }
        if (no.isEmpty())
            continue;
        const bool computed = no != QLatin1String("0");
        if (!computed) {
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
            if (!pendingError || row < pendingErrorRow)
                list.setCell(row, kNoColumn, QString());
        }
        spaceNumberedRows.clear();
        if (pendingError)
            throw *pendingError;
        try {
            addRow(running, list, p, true);
        } catch (const ConversionError &) {
            writeSlots(running, table);
            throw;
        }
        storeLines(list, p, running);
        lastSheet = p;
        running.clearSheetFigures();
        if (keep && p - lastKept >= kCheckpointSpacing) {
            keep->insert_or_assign(p, running);
            lastKept = p;
        }
    }
    // The stored block of the last sheet is its table.
    if (lastSheet > 0) {
        for (int c = 0; c < kTotalsColumns; ++c) {
            for (int r = 0; r < kTotalsLines; ++r)
                table[totalsIndex(c, r)] = list.cell(lastSheet, totalsColumn(c, r));
        }
    }
    return lastSheet;
}

}  // namespace

int recalculateAllTotals(RecordList &list, TotalsTable &table)
{
    return recalculateFrom(list, table, Lines(), 0, nullptr);
}

int recalculateAllTotals(RecordList &list, TotalsTable &table, TotalsCheckpoints &checkpoints)
{
    auto &states = checkpoints.m_states->afterRow;
    checkpoints.forgetFrom(list.takeChangedFrom());
    const auto resume = states.empty() ? states.end() : std::prev(states.end());
    const int start = resume == states.end() ? 0 : resume->first;
    try {
        const int last =
            recalculateFrom(list, table, resume == states.end() ? Lines() : resume->second, start, &states);
        // What the pass wrote (totals, an emptied one-space No.) changes no count.
        list.takeChangedFrom();
        return last;
    } catch (const ConversionError &) {
        states.clear();
        throw;
    }
}

}  // namespace nippo
