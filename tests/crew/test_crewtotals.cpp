/*
 * Checks the crew totals code against hand-made tables and against the slow reference functions of
 * creworacle.h. computeCrewTotals builds one sheet's totals table, recalculateAllTotals rewrites
 * every sheet's stored table, and the editor, commands and TotalsModel carry those tables to
 * saving and to the screen. Hand-made cases give expected slots as "slot|name|figures" lines,
 * which tableOf turns into a TotalsTable. Generated lists from generatedRows, sometimes spoiled
 * with a bad figure, compare the fast and plain paths cell by cell with tableDifference and
 * listDifference. Each path gets its own RecordList filled from the same rows, so neither sees
 * what the other wrote.
 */
#include "creworacle.h"

#include "common/text.h"
#include "rules/crewtotals.h"
#include "ui/totalsmodel.h"
#include "document/recordlayout.h"
#include "document/recordlist.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "document/site.h"
#include "support/fakedialogs.h"
#include "support/testregistry.h"

#include <QRandomGenerator>
#include <QTest>

#include <numeric>

using namespace nippo;

namespace {

// Fills list rows 1.. with sheets written as "name;actual;overtime/name;…"
// (one entry per work line from line 1 on). `nos` gives the No. cells; rows
// without one are numbered by their index.
void fillSheets(RecordList &list, const QStringList &sheets, const QStringList &nos = {})
{
    // Keeps at least two spare rows after the last sheet and never fewer than kInitialListRows
    // rows; row 0 is left alone as the header row.
    list.resizeRows(std::max<int>(kInitialListRows, sheets.size() + 2));
    for (int i = 0; i < sheets.size(); ++i) {
        const int row = i + 1;
        // A No. given as an empty or one-space text is written as it stands, so cases can test
        // sheets that the computation must skip.
        list.setCell(row, kNoColumn, i < nos.size() ? nos[i] : QString::number(row));
        // Each sheet gets its own instruction date, zero-padded from the row: row 3 reads
        // "2021/08/03".
        list.setCell(row, kInstructionDateColumn, QStringLiteral("2021/08/%1").arg(row, 2, 10, QLatin1Char('0')));
        const QStringList lines = sheets[i].split(QLatin1Char('/'));
        for (int k = 1; k <= lines.size(); ++k) {
            // QStringList::value returns an empty text for a missing field, so "B設備;2" leaves its
            // overtime cell empty instead of reading past the list.
            const QStringList fields = lines[k - 1].split(QLatin1Char(';'));
            list.setCell(row, workRowColumn(k, WorkField::Trade), fields.value(0));
            list.setCell(row, workRowColumn(k, WorkField::Actual), fields.value(1));
            list.setCell(row, overtimeColumn(k), fields.value(2));
        }
    }
}

// A table from slot lines "slot|name|本日|内残業分|累計", slot 1..18.
TotalsTable tableOf(const QStringList &slotLines)
{
    // Field 0 of a slot is the trade name and fields 1..3 are its three figures; f.value lets a
    // line with fewer than five parts leave the missing figures empty, and every slot not listed
    // stays empty, so a case lists only its filled slots.
    TotalsTable table;
    for (const QString &entry : slotLines) {
        const QStringList f = entry.split(QLatin1Char('|'));
        const int slot = f[0].toInt();
        const int block = slot <= 9 ? 0 : 1;
        const int line = (slot - 1) % 9;
        for (int field = 0; field < 4; ++field)
            table[totalsIndex(4 * block + field, line)] = f.value(field + 1);
    }
    return table;
}

// Copies the oracle's grid into a TotalsTable cell by cell through totalsIndex, so fast and plain
// results go through the same tableDifference; the grid's column 8 is checked on its own in
// recalculationMatchesPlain.
TotalsTable tableOf(const oracle::TotalsGrid &grid)
{
    TotalsTable table;
    for (int c = 0; c < kTotalsColumns; ++c) {
        for (int r = 0; r < kTotalsLines; ++r)
            table[totalsIndex(c, r)] = grid.at(c, r);
    }
    return table;
}

// Reads back what a recalculation stored in list row `row`, cell (c, r) from column
// totalsColumn(c, r), in the same layout as a computed table.
TotalsTable storedTable(const RecordList &list, int row)
{
    TotalsTable table;
    for (int c = 0; c < kTotalsColumns; ++c) {
        for (int r = 0; r < kTotalsLines; ++r)
            table[totalsIndex(c, r)] = list.cell(row, totalsColumn(c, r));
    }
    return table;
}

// The first cell where two tables differ, or an empty text.
QString tableDifference(const TotalsTable &actual, const TotalsTable &expected)
{
    // Scans column by column, lines within each column, and stops at the first mismatch, so a
    // failing case names one cell and both texts.
    for (int c = 0; c < kTotalsColumns; ++c) {
        for (int r = 0; r < kTotalsLines; ++r) {
            const int i = totalsIndex(c, r);
            if (actual[i] != expected[i])
                return QStringLiteral("cell (%1, %2): '%3', expected '%4'").arg(c).arg(r).arg(actual[i], expected[i]);
        }
    }
    return {};
}

// The first cell where two lists differ, or an empty text.
QString listDifference(const RecordList &actual, const RecordList &expected)
{
    // A row-count mismatch is reported before any cell; otherwise rows are scanned in order across
    // all kColumnCount columns.
    if (actual.rows() != expected.rows())
        return QStringLiteral("%1 rows, expected %2").arg(actual.rows()).arg(expected.rows());
    for (int r = 0; r < actual.rows(); ++r) {
        for (int c = 0; c < kColumnCount; ++c) {
            if (actual.cell(r, c) != expected.cell(r, c))
                return QStringLiteral("row %1 column %2: '%3', expected '%4'")
                    .arg(r)
                    .arg(c)
                    .arg(actual.cell(r, c), expected.cell(r, c));
        }
    }
    return {};
}

// Whether each figure of the total line (slot 18) is the sum of the same
// figure of slots 1..17, summed exactly.
bool totalLineAddsUp(const TotalsTable &table)
{
    for (int field = 1; field < 4; ++field) {
        double sum = 0;
        for (int slot = 0; slot < 17; ++slot)
            sum = addAsText(sum, readNumber(table[totalsIndex(4 * (slot / 9) + field, slot % 9)]));
        const QString total = table[totalsIndex(4 + field, 8)];
        // A zero sum must show as an empty total, as in the "zero people" case where D左官 keeps a
        // cumulative of "0" yet the total line stays blank; any other sum must equal numberText of
        // the exact sum.
        if ((sum == 0 ? QString() : numberText(sum)) != total)
            return false;
    }
    return true;
}

// The No. texts of rows 1..count in order, to compare after a recalculation that may empty some of
// them.
QStringList noCells(const RecordList &list, int count)
{
    QStringList nos;
    for (int r = 1; r <= count; ++r)
        nos << list.cell(r, kNoColumn);
    return nos;
}

// One sheet of trades named T with a two-digit number, each with the same personnel and no
// overtime: trades(15, 17, "2") gives "T15;2/T16;2/T17;2".
QString trades(int first, int last, const QString &people)
{
    QStringList lines;
    for (int t = first; t <= last; ++t)
        lines << QStringLiteral("T%1;%2").arg(t, 2, 10, QLatin1Char('0')).arg(people);
    return lines.join(QLatin1Char('/'));
}

// A generated list: sheets with random trades, personnel and No. cells,
// spare rows after them and stale texts in some totals blocks.
QList<Row> generatedRows(quint32 seed, int sheets, int tradePool)
{
    // Seeding makes each generated list repeat across runs, so a failing seed can be rerun as it
    // is.
    QRandomGenerator random(seed);
    // Figures include empty, one-space and zero texts and tenths, so the blank and zero rules and
    // decimal sums are exercised.
    const QStringList actuals = {"", " ", "0", "1", "2", "3", "4", "7", "0.1", "0.2", "0.5", "2.5", "10"};
    // Three of the ten choices are empty, so most lines carry no overtime.
    const QStringList overtimes = {"", "", "", " ", "0", "0.5", "0.1", "0.2", "1", "2.5"};
    QList<Row> rows;
    // Row 0 holds only the "No." header text; sheets start at row 1.
    Row header = RecordList::emptyRow();
    header[kNoColumn] = QStringLiteral("No.");
    rows << header;
    for (int i = 1; i <= sheets; ++i) {
        Row row = RecordList::emptyRow();
        // About 3 sheets in 20 get a No. of one space, "0" or empty, the cases the computation
        // skips or counts without computing; the rest are numbered by their index.
        const int kind = random.bounded(20);
        row[kNoColumn] = kind == 0 ? QStringLiteral(" ")
            : kind == 1            ? QStringLiteral("0")
            : kind == 2            ? QString()
                                   : QString::number(i);
        row[kInstructionDateColumn] = QStringLiteral("2021/%1").arg(i);
        // Between 0 and 14 work lines, so some sheets have no lines at all.
        const int lines = random.bounded(15);
        for (int k = 1; k <= lines; ++k) {
            // t == tradePool gives an empty trade and tradePool + 1 a one-space trade; the other
            // values name 業者0 up to 業者(tradePool - 1), so the pool bounds how many distinct trades
            // appear.
            const int t = random.bounded(tradePool + 2);
            row[workRowColumn(k, WorkField::Trade)] = t == tradePool ? QString()
                : t == tradePool + 1                                 ? QStringLiteral(" ")
                                                                     : QStringLiteral("業者%1").arg(t);
            row[workRowColumn(k, WorkField::Actual)] = actuals[random.bounded(actuals.size())];
            row[overtimeColumn(k)] = overtimes[random.bounded(overtimes.size())];
        }
        // One sheet in four gets the text 古い in a random totals cell, so a recalculation must
        // overwrite or clear stored totals it did not write.
        if (random.bounded(4) == 0)
            row[totalsColumn(random.bounded(kTotalsColumns), random.bounded(kTotalsLines))] = QStringLiteral("古い");
        rows << row;
    }
    // Zero to three empty rows follow the last sheet.
    for (int spare = random.bounded(4); spare > 0; --spare)
        rows << RecordList::emptyRow();
    return rows;
}

void fillRows(RecordList &list, const QList<Row> &rows)
{
    // Sizes the list to exactly the given rows, then copies each one over.
    list.resizeRows(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        list.setRow(r, rows[r]);
}

// Puts a text that is not a number into a random personnel or overtime cell
// of a traded line of a numbered sheet.
void spoil(QList<Row> &rows, quint32 seed)
{
    // XOR with a constant gives a random stream different from the one generatedRows drew from the
    // same seed.
    QRandomGenerator random(seed ^ 0x5a5a5a5au);
    // Draws a row and a line until one fits, giving up after 10000 draws with the rows left as
    // they were.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        // Rows 1..size-1, never the header row 0.
        const int r = 1 + random.bounded(int(rows.size()) - 1);
        const int k = 1 + random.bounded(kWorkRowCount);
        // Only a sheet whose No. equals its row index and a work line with a non-blank trade
        // qualify, so the bad figure sits on a line that a recalculation of that sheet reads.
        if (rows[r][kNoColumn] != QString::number(r) || isBlank(rows[r][workRowColumn(k, WorkField::Trade)]))
            continue;
        // Either the personnel or the overtime cell, one chance in two each.
        const int column = random.bounded(2) ? workRowColumn(k, WorkField::Actual) : overtimeColumn(k);
        // 3人 is the unit-suffixed text the conversionError cases show is not read as a number.
        rows[r][column] = QStringLiteral("3人");
        return;
    }
}

}  // namespace

// Qt Test slots: each name_data slot feeds rows to the slot of the same name, which reads them
// through QFETCH.
class CrewTotalsTest : public QObject
{
    Q_OBJECT
private slots:
    // Columns: the sheets as fillSheets texts, optional No. cells, the sheet number j whose totals
    // are computed, and the expected slot lines for tableOf.
    void computeTable_data()
    {
        QTest::addColumn<QStringList>("sheets");
        QTest::addColumn<QStringList>("nos");
        QTest::addColumn<int>("j");
        QTest::addColumn<QStringList>("expected");

        // Traced for j = 1: A電気 has today 3 and overtime 0.5, so its cumulative is 3 + 0.5 = 3.5;
        // B設備 has 2 and 2; the total line holds today 3 + 2 = 5, overtime 0.5 and cumulative 3.5 +
        // 2 = 5.5.
        const QString first = QStringLiteral("A電気;3;0.5/B設備;2");
        QTest::newRow("first sheet") << QStringList{first} << QStringList{} << 1
                                     << QStringList{"1|A電気|3|0.5|3.5", "2|B設備|2||2", "18|合 計|5|0.5|5.5"};
        // At j = 2 only sheet 2's figures count as today: A電気 has no today figure but keeps its
        // cumulative 3.5, B設備 adds 4 to its earlier 2 for 6, and the total cumulative is 3.5 + 6 =
        // 9.5.
        QTest::newRow("second sheet") << QStringList{first, "B設備;4"} << QStringList{} << 2
                                      << QStringList{"1|A電気|||3.5", "2|B設備|4||6", "18|合 計|4||9.5"};
        QTest::newRow("earlier sheet ignores later ones")
            << QStringList{first, "B設備;4/E鳶;9"} << QStringList{} << 1
            << QStringList{"1|A電気|3|0.5|3.5", "2|B設備|2||2", "18|合 計|5|0.5|5.5"};
        // A trade met twice on one sheet takes one slot with the figures added, 2 + 3 = 5.
        QTest::newRow("same trade on two lines")
            << QStringList{"C塗装;2/C塗装;3"} << QStringList{} << 1 << QStringList{"1|C塗装|5||5", "18|合 計|5||5"};
        // A line with an empty trade adds nothing even with figures, and the next trade takes slot
        // 1.
        QTest::newRow("untraded line") << QStringList{";4;1/A電気;2"} << QStringList{} << 1
                                       << QStringList{"1|A電気|2||2", "18|合 計|2||2"};
        // A one-space trade counts as no trade, like an empty one.
        QTest::newRow("one-space trade") << QStringList{" ;4;1/A電気;2"} << QStringList{} << 1
                                         << QStringList{"1|A電気|2||2", "18|合 計|2||2"};
        // A zero figure shows as empty while the trade line keeps a cumulative of "0"; the total
        // line, summing to zero, is blank in every figure.
        QTest::newRow("zero people") << QStringList{"D左官;0"} << QStringList{} << 1
                                     << QStringList{"1|D左官|||0", "18|合 計|||"};
        QTest::newRow("zero people on every sheet")
            << QStringList{"D左官;0;0", "D左官;;"} << QStringList{} << 2 << QStringList{"1|D左官|||0", "18|合 計|||"};
        // Trade names are compared as given, so a trailing space makes a second slot.
        QTest::newRow("trailing space is another trade")
            << QStringList{"A電気;1/A電気 ;2"} << QStringList{} << 1
            << QStringList{"1|A電気|1||1", "2|A電気 |2||2", "18|合 計|3||3"};
        // j = 0 reads no row, so only the total line's name is written.
        QTest::newRow("No. 0 reads no sheet") << QStringList{first} << QStringList{} << 0 << QStringList{"18|合 計|||"};
        QTest::newRow("overtime only") << QStringList{"A電気;;0.5"} << QStringList{} << 1
                                       << QStringList{"1|A電気||0.5|0.5", "18|合 計||0.5|0.5"};
        // The cumulative 0.1 + 0.2 + 0.2 + 0.1 must come out as the text 0.6, with today 0.2 and
        // overtime 0.1 from sheet 2.
        QTest::newRow("partial sums pass through text")
            << QStringList{"A電気;0.1;0.2", "A電気;0.2;0.1"} << QStringList{} << 2
            << QStringList{"1|A電気|0.2|0.1|0.6", "18|合 計|0.2|0.1|0.6"};
        // The stored figure carries no thousands separator; grouping is only for display, as
        // cumulativeDisplay checks.
        QTest::newRow("1234.5 kept as text") << QStringList{"A電気;1234.5"} << QStringList{} << 1
                                             << QStringList{"1|A電気|1234.5||1234.5", "18|合 計|1234.5||1234.5"};
        // More than 17 trades: the first 16 by name, slot 17 adds up the others.
        QTest::newRow("18 trades") << QStringList{trades(1, 14, "1"), trades(15, 18, "2")} << QStringList{} << 2
                                   << QStringList{"1|T01|||1",
                                                  "2|T02|||1",
                                                  "3|T03|||1",
                                                  "4|T04|||1",
                                                  "5|T05|||1",
                                                  "6|T06|||1",
                                                  "7|T07|||1",
                                                  "8|T08|||1",
                                                  "9|T09|||1",
                                                  "10|T10|||1",
                                                  "11|T11|||1",
                                                  "12|T12|||1",
                                                  "13|T13|||1",
                                                  "14|T14|||1",
                                                  "15|T15|2||2",
                                                  "16|T16|2||2",
                                                  "17|その他 2 職種|4||4",
                                                  "18|合 計|8||22"};
        // With exactly 17 trades slot 17 is T17 by name; in the 18-trade case above it instead
        // carries T17 and T18 as 2 + 2 = 4 under a label counting 2 trades, and the total
        // cumulative is 14 + 2 + 2 + 4 = 22.
        QTest::newRow("17 trades stay by name")
            << QStringList{trades(1, 14, "1"), trades(15, 17, "2")} << QStringList{} << 2
            << QStringList{"1|T01|||1",  "2|T02|||1",  "3|T03|||1",   "4|T04|||1",   "5|T05|||1",   "6|T06|||1",
                           "7|T07|||1",  "8|T08|||1",  "9|T09|||1",   "10|T10|||1",  "11|T11|||1",  "12|T12|||1",
                           "13|T13|||1", "14|T14|||1", "15|T15|2||2", "16|T16|2||2", "17|T17|2||2", "18|合 計|6||20"};
        // T19 brings today 5 and overtime 1 into the others slot: today 2 + 2 + 5 = 9, cumulative
        // 2 + 2 + 6 = 10, and the label counts 3 trades.
        QTest::newRow("19 trades") << QStringList{trades(1, 14, "1"), trades(15, 18, "2") + "/T19;5;1"} << QStringList{}
                                   << 2
                                   << QStringList{"1|T01|||1",
                                                  "2|T02|||1",
                                                  "3|T03|||1",
                                                  "4|T04|||1",
                                                  "5|T05|||1",
                                                  "6|T06|||1",
                                                  "7|T07|||1",
                                                  "8|T08|||1",
                                                  "9|T09|||1",
                                                  "10|T10|||1",
                                                  "11|T11|||1",
                                                  "12|T12|||1",
                                                  "13|T13|||1",
                                                  "14|T14|||1",
                                                  "15|T15|2||2",
                                                  "16|T16|2||2",
                                                  "17|その他 3 職種|9|1|10",
                                                  "18|合 計|13|1|28"};
        // Once trades spill into the others slot, a known trade on a later sheet still goes to its
        // own slot: T02 shows today 3 and cumulative 1 + 3 = 4, while T19 joins the others for
        // today 5 and cumulative 2 + 2 + 5 = 9; the total cumulative is 13 + 4 + 2 + 2 + 9 = 30.
        QTest::newRow("known trade after 18")
            << QStringList{trades(1, 14, "1"), trades(15, 18, "2"), "T19;5/T02;3"} << QStringList{} << 3
            << QStringList{"1|T01|||1",
                           "2|T02|3||4",
                           "3|T03|||1",
                           "4|T04|||1",
                           "5|T05|||1",
                           "6|T06|||1",
                           "7|T07|||1",
                           "8|T08|||1",
                           "9|T09|||1",
                           "10|T10|||1",
                           "11|T11|||1",
                           "12|T12|||1",
                           "13|T13|||1",
                           "14|T14|||1",
                           "15|T15|||2",
                           "16|T16|||2",
                           "17|その他 3 職種|5||9",
                           "18|合 計|8||30"};
        // Tenths through the others slot: T17..T20 at 0.2 each add to 0.8, today totals 0.2 + 0.2
        // + 0.8 = 1.2, and the cumulative 14 × 0.1 + 0.2 + 0.2 + 0.8 must read exactly 2.6.
        QTest::newRow("20 trades in tenths")
            << QStringList{trades(1, 14, "0.1"), trades(15, 20, "0.2")} << QStringList{} << 2
            << QStringList{"1|T01|||0.1",
                           "2|T02|||0.1",
                           "3|T03|||0.1",
                           "4|T04|||0.1",
                           "5|T05|||0.1",
                           "6|T06|||0.1",
                           "7|T07|||0.1",
                           "8|T08|||0.1",
                           "9|T09|||0.1",
                           "10|T10|||0.1",
                           "11|T11|||0.1",
                           "12|T12|||0.1",
                           "13|T13|||0.1",
                           "14|T14|||0.1",
                           "15|T15|0.2||0.2",
                           "16|T16|0.2||0.2",
                           "17|その他 4 職種|0.8||0.8",
                           "18|合 計|1.2||2.6"};
        // The others slot holds T17..T30, a label counting 14 trades: T17..T28 give 12 × 0.5 = 6,
        // T29 adds 2 + 0.5 and T30 1.5, for cumulative 10; today is 2 + 1.5 = 3.5 and the total
        // cumulative 14 + 0.5 + 0.5 + 10 = 25.
        QTest::newRow("30 trades") << QStringList{trades(1, 14, "1"), trades(15, 28, "0.5"), "T29;2;0.5/T30;1.5"}
                                   << QStringList{} << 3
                                   << QStringList{"1|T01|||1",
                                                  "2|T02|||1",
                                                  "3|T03|||1",
                                                  "4|T04|||1",
                                                  "5|T05|||1",
                                                  "6|T06|||1",
                                                  "7|T07|||1",
                                                  "8|T08|||1",
                                                  "9|T09|||1",
                                                  "10|T10|||1",
                                                  "11|T11|||1",
                                                  "12|T12|||1",
                                                  "13|T13|||1",
                                                  "14|T14|||1",
                                                  "15|T15|||0.5",
                                                  "16|T16|||0.5",
                                                  "17|その他 14 職種|3.5|0.5|10",
                                                  "18|合 計|3.5|0.5|25"};
        // A sheet whose No. is one space is not read at all, not even into cumulatives, so only
        // B設備 appears.
        QTest::newRow("one-space No. skipped") << QStringList{"A電気;3", "B設備;2"} << QStringList{" ", "2"} << 2
                                               << QStringList{"1|B設備|2||2", "18|合 計|2||2"};
        // An empty No. is skipped the same way as a one-space one.
        QTest::newRow("empty No. skipped") << QStringList{"A電気;3", "B設備;2"} << QStringList{"", "2"} << 2
                                           << QStringList{"1|B設備|2||2", "18|合 計|2||2"};
        // A sheet numbered 0 is still read into the cumulatives, so A電気 keeps 3 without a today
        // figure.
        QTest::newRow("No. 0 row still counted") << QStringList{"A電気;3", "B設備;2"} << QStringList{"0", "2"} << 2
                                                 << QStringList{"1|A電気|||3", "2|B設備|2||2", "18|合 計|2||5"};
        // A j past the list's rows reads every sheet there is and takes none of them as today's
        // sheet.
        QTest::newRow("No. past the list")
            << QStringList{"A電気;3"} << QStringList{} << 100 << QStringList{"1|A電気|||3", "18|合 計|||3"};
    }
    void computeTable()
    {
        QFETCH(QStringList, sheets);
        QFETCH(QStringList, nos);
        QFETCH(int, j);
        QFETCH(QStringList, expected);
        const TotalsTable want = tableOf(expected);

        RecordList list;
        fillSheets(list, sheets, nos);
        TotalsTable table;
        // Filling the table with "stale" first checks that the computation writes every cell,
        // empty ones included, not only the filled slots.
        table.fill(QStringLiteral("stale"));
        computeCrewTotals(list, j, table);
        const QString fast = tableDifference(table, want);
        QVERIFY2(fast.isEmpty(), qPrintable(fast));
        // The total line must equal the exact sums of slots 1..17 in each figure.
        if (j >= 0)
            QVERIFY2(totalLineAddsUp(table), "the total line is not the sum of the lines above it");

        // The plain computation agrees with the same hand-made table.
        RecordList plainList;
        fillSheets(plainList, sheets, nos);
        oracle::TotalsGrid grid;
        // The oracle takes the No. as text, so j goes through QString::number.
        oracle::computeTotals(plainList, QString::number(j), grid);
        const QString plain = tableDifference(tableOf(grid), want);
        QVERIFY2(plain.isEmpty(), qPrintable(plain));

        // Computing writes nothing: a one-space No. counts as none and stays.
        for (int r = 1; r <= sheets.size(); ++r) {
            // Rows given no No. were numbered by their index in fillSheets.
            const QString before = r - 1 < nos.size() ? nos[r - 1] : QString::number(r);
            QCOMPARE(list.cell(r, kNoColumn), before);
            // The first stored totals cell stays empty because computeCrewTotals only reads the
            // list.
            QVERIFY(list.cell(r, totalsColumn(0, 0)).isEmpty());
        }

        // The recalculation stores the same table in the sheet's own row.
        const bool isSheet = j >= 1 && j <= sheets.size() && !isBlank(list.cell(j, kNoColumn))
            && list.cell(j, kNoColumn) != QLatin1String("0");
        // Only a row that exists with a No. neither blank nor "0" gets a stored table, so the
        // stored check runs only for such j.
        if (isSheet) {
            RecordList recalculated;
            fillSheets(recalculated, sheets, nos);
            TotalsTable last;
            // The return value is the number of the last sheet computed, which is at least j when
            // row j is a sheet.
            QVERIFY(recalculateAllTotals(recalculated, last) >= j);
            const QString stored = tableDifference(storedTable(recalculated, j), want);
            QVERIFY2(stored.isEmpty(), qPrintable(stored));
        }
    }

    void blankNoGivesEmptyTable_data()
    {
        QTest::addColumn<QString>("no");
        QTest::newRow("empty") << QString();
        QTest::newRow("one space") << QStringLiteral(" ");
    }
    void blankNoGivesEmptyTable()
    {
        QFETCH(QString, no);
        RecordList list;
        fillSheets(list, {"A電気;3"});
        oracle::TotalsGrid grid;
        // A stale cell to be cleared: with a blank No. the oracle empties the whole grid, even the
        // total line's name that j = 0 still writes.
        grid.at(0, 0) = QStringLiteral("stale");
        oracle::computeTotals(list, no, grid);
        QVERIFY(tableDifference(tableOf(grid), TotalsTable{}).isEmpty());
    }

    void recalculateNumbers_data()
    {
        // Columns: the No. cells of three fixed sheets, the No. cells expected after
        // recalculating, the last sheet computed, and that sheet's table.
        QTest::addColumn<QStringList>("nos");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("last");
        QTest::addColumn<QStringList>("lastTable");

        QTest::newRow("all sheets") << QStringList{"1", "2", "3"} << QStringList{"1", "2", "3"} << 3
                                    << QStringList{"1|A電気|||1", "2|B設備|||2", "3|C塗装|3||3", "18|合 計|3||6"};
        // A one-space No. before a later sheet is rewritten as empty, and that sheet's figures
        // stay out of later tables: the total cumulative at sheet 3 is 2 + 3 = 5.
        QTest::newRow("one-space before a sheet is emptied")
            << QStringList{" ", "2", "3"} << QStringList{"", "2", "3"} << 3
            << QStringList{"1|B設備|||2", "2|C塗装|3||3", "18|合 計|3||5"};
        // After the last sheet a one-space No. is kept, and the last sheet computed is 2.
        QTest::newRow("one-space after the last sheet stays")
            << QStringList{"1", "2", " "} << QStringList{"1", "2", " "} << 2
            << QStringList{"1|A電気|||1", "2|B設備|2||2", "18|合 計|2||3"};
        // No. 0 keeps its text and gets no stored table, yet B設備's 2 still reaches sheet 3's total
        // cumulative of 1 + 2 + 3 = 6.
        QTest::newRow("No. 0 not computed but counted")
            << QStringList{"1", "0", "3"} << QStringList{"1", "0", "3"} << 3
            << QStringList{"1|A電気|||1", "2|B設備|||2", "3|C塗装|3||3", "18|合 計|3||6"};
        QTest::newRow("last sheet numbered 0") << QStringList{"1", "2", "0"} << QStringList{"1", "2", "0"} << 2
                                               << QStringList{"1|A電気|||1", "2|B設備|2||2", "18|合 計|2||3"};
        // With no sheet numbered, the recalculation returns 0 and the table stays empty.
        QTest::newRow("no sheet") << QStringList{"", " ", "0"} << QStringList{"", " ", "0"} << 0 << QStringList{};
    }
    void recalculateNumbers()
    {
        QFETCH(QStringList, nos);
        QFETCH(QStringList, after);
        QFETCH(int, last);
        QFETCH(QStringList, lastTable);
        const QStringList sheets = {"A電気;1", "B設備;2", "C塗装;3"};

        RecordList list;
        fillSheets(list, sheets, nos);
        TotalsTable table;
        QCOMPARE(recalculateAllTotals(list, table), last);
        QCOMPARE(noCells(list, 3), after);
        const QString diff = tableDifference(table, tableOf(lastTable));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        for (int r = 1; r <= 3; ++r) {
            // The total line's cumulative cell (7, 8) is filled only for sheets with a No. neither
            // blank nor 0; every sheet here has personnel, so no computed total is zero and left
            // empty.
            const bool computed = !isBlank(nos[r - 1]) && nos[r - 1] != QLatin1String("0");
            QCOMPARE(list.cell(r, totalsColumn(7, 8)).isEmpty(), !computed);
        }

        RecordList plainList;
        fillSheets(plainList, sheets, nos);
        // The oracle leaves currentNo untouched when it computes no sheet, which matches a return
        // of 0.
        QString currentNo = QStringLiteral("untouched");
        oracle::TotalsGrid grid;
        oracle::recalculateTotals(plainList, currentNo, grid);
        QCOMPARE(currentNo, last == 0 ? QStringLiteral("untouched") : QString::number(last));
        // Both recalculations must leave every cell of the list the same, No. cells and stored
        // tables included.
        const QString same = listDifference(list, plainList);
        QVERIFY2(same.isEmpty(), qPrintable(same));
    }

    void cumulativeDisplay_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1234.5") << QStringLiteral("1234.5") << QStringLiteral("1234.5") << QStringLiteral("1,234.5");
        QTest::newRow("12") << QStringLiteral("12") << QStringLiteral("12") << QStringLiteral("12");
        QTest::newRow("1234567") << QStringLiteral("1234567") << QStringLiteral("1234567")
                                 << QStringLiteral("1,234,567");
        QTest::newRow("0") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0");
    }
    void cumulativeDisplay()
    {
        QFETCH(QString, actual);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        RecordList list;
        fillSheets(list, {QStringLiteral("A電気;") + actual});
        TotalsTable table;
        QCOMPARE(recalculateAllTotals(list, table), 1);
        // The stored cumulative keeps the number as entered, without grouping.
        QCOMPARE(list.cell(1, totalsColumn(3, 0)), stored);
        // Column 3, the cumulative, is shown with thousands separators: 1234567 becomes 1,234,567,
        // while 12 and 0 stay as they are.
        QCOMPARE(totalsDisplayText(3, list.cell(1, totalsColumn(3, 0))), shown);
        // Column 0 holds a name and is shown unchanged.
        QCOMPARE(totalsDisplayText(0, list.cell(1, totalsColumn(0, 0))), QStringLiteral("A電気"));
    }

    void conversionError_data()
    {
        // Columns: a one-sheet text, the text expected to fail conversion, the table expected
        // after the failure, and the place the message names.
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QStringList>("partial");
        QTest::addColumn<QString>("place");
        QTest::newRow("unit after personnel")
            << QStringLiteral("A電気;2/B設備;3人") << QStringLiteral("3人") << QStringList{"1|A電気|2||2", "2|B設備|||"}
            << QStringLiteral("No.1 の 2 行目 実施人員");
        // A full-width digit is not read as a number, so only the name is written.
        QTest::newRow("full-width personnel") << QStringLiteral("A電気;３") << QStringLiteral("３")
                                              << QStringList{"1|A電気|||"} << QStringLiteral("No.1 の 1 行目 実施人員");
        // Personnel 2 is written before the overtime 半日 fails, so the cumulative stays empty.
        QTest::newRow("bad overtime") << QStringLiteral("A電気;2;半日") << QStringLiteral("半日")
                                      << QStringList{"1|A電気|2||"} << QStringLiteral("No.1 の 1 行目 内残業分");
    }
    void conversionError()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, bad);
        QFETCH(QStringList, partial);
        QFETCH(QString, place);
        RecordList list;
        fillSheets(list, {sheet});
        TotalsTable table;
        try {
            computeCrewTotals(list, 1, table);
            // Reached only if the call returns without throwing.
            QFAIL("no conversion error");
        } catch (const ConversionError &error) {
            QCOMPARE(error.text(), bad);
            // The message names the sheet, the line and the text.
            QCOMPARE(error.message(), place + QStringLiteral(": '%1' は浮動小数点数ではありません").arg(bad));
        }
        // The table keeps what was written before the failure, without a total line.
        const QString diff = tableDifference(table, tableOf(partial));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));

        RecordList plainList;
        fillSheets(plainList, {sheet});
        oracle::TotalsGrid grid;
        // The oracle must throw the same error type and leave the same partial grid.
        QVERIFY_THROWS_EXCEPTION(ConversionError, oracle::computeTotals(plainList, QStringLiteral("1"), grid));
        QVERIFY(tableDifference(tableOf(grid), tableOf(partial)).isEmpty());
    }

    void saveChainWithPersonnel_data()
    {
        // Columns: the personnel text saved, the dialog texts expected, and the today figure and
        // trade name expected in totals cells (1, 0) and (0, 0).
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("storedName");
        QTest::newRow("number") << QStringLiteral("3") << QStringList{} << QStringLiteral("3")
                                << QStringLiteral("A電気");
        QTest::newRow("unit") << QStringLiteral(
            "3人") << QStringList{QStringLiteral("警告:No.1 の 1 行目 実施人員: '3人' は浮動小数点数ではありません")}
                              << QString() << QString();
        QTest::newRow("full-width") << QStringLiteral(
            "３") << QStringList{QStringLiteral("警告:No.1 の 1 行目 実施人員: '３' は浮動小数点数ではありません")}
                                    << QString() << QString();
    }
    void saveChainWithPersonnel()
    {
        QFETCH(QString, actual);
        QFETCH(QStringList, shown);
        QFETCH(QString, today);
        QFETCH(QString, storedName);

        Site site;
        test::FakeDialogs dialogs;
        SheetCommands commands(site, dialogs);
        SheetEditor &editor = commands.editor();
        // Fills the editor's fields for sheet No. 1; saveChain then writes them to site.records.
        editor.setCurrentNo(QStringLiteral("1"));
        editor.setField(kInstructionDateColumn, QStringLiteral("2021/08/26"));
        editor.setField(kWorkDateColumn, QStringLiteral("2021/08/27"));
        editor.setField(workRowColumn(1, WorkField::Trade), QStringLiteral("A電気"));
        editor.setField(workRowColumn(1, WorkField::Actual), actual);
        // A conversion error in the chain reaches the user as the warning text through dialogs
        // instead of leaving this call as an exception.
        commands.fields().saveChain();

        QCOMPARE(dialogs.shown, shown);
        // The sheet is written whether or not the totals could be computed.
        QCOMPARE(site.records.cell(1, kNoColumn), QStringLiteral("1"));
        QCOMPARE(site.records.cell(1, kInstructionDateColumn), QStringLiteral("2021/08/26"));
        QCOMPARE(site.records.cell(1, workRowColumn(1, WorkField::Actual)), actual);
        // The table on screen is the one the list holds.
        QCOMPARE(editor.field(totalsColumn(0, 0)), storedName);
        QCOMPARE(editor.field(totalsColumn(1, 0)), today);
        // With a bad figure the stored name is empty as well, unlike the partial table
        // computeCrewTotals leaves in its own table.
        QCOMPARE(site.records.cell(1, totalsColumn(0, 0)), storedName);
    }

    // The table on screen names every trade, and its 合 計 is the sum of
    // every line; with at most 17 trades it shows the stored table as it is.
    void screenShowsEveryTrade_data()
    {
        QTest::addColumn<int>("count");
        // 17 keeps the stored layout; 19, 20 and 30 go past the 17 slots.
        for (int count : {17, 19, 20, 30})
            QTest::addRow("%d trades", count) << count;
    }
    void screenShowsEveryTrade()
    {
        QFETCH(int, count);
        Site site;
        QStringList sheets;
        // Splits the trades into sheets of at most kWorkRowCount lines, each trade with personnel
        // 0.1 and no overtime.
        for (int first = 1; first <= count; first += kWorkRowCount)
            sheets << trades(first, std::min(count, first + kWorkRowCount - 1), QStringLiteral("0.1"));
        // A last sheet touches the first and the last trade, so the shown sheet has today and
        // overtime figures.
        sheets << QStringLiteral("T01;2.5;0.5/T%1;1.5").arg(count, 2, 10, QLatin1Char('0'));
        RecordList list;
        fillSheets(list, sheets);
        TotalsTable table;
        recalculateAllTotals(list, table);
        // The site takes the recalculated rows and the sheet count, and the navigator loads the
        // last sheet for the model to show.
        site.replaceRecords(list.allRows(), int(sheets.size()));
        test::FakeDialogs dialogs;
        SheetCommands commands(site, dialogs);
        SheetEditor &editor = commands.editor();
        TotalsModel model(commands);
        editor.setCurrentNo(QString::number(sheets.size()));
        commands.navigator().loadSheet();

        const int lines = model.rowCount();
        // Past 17 trades the screen lays every trade plus the total line over two blocks: 19
        // trades give (19 + 2) / 2 = 10 lines and 30 give 16.
        QCOMPARE(lines, count <= 17 ? kTotalsLines : (count + 2) / 2);
        QStringList names;
        double sums[3] = {0, 0, 0};
        QString totals[3];
        for (int r = 0; r < lines; ++r) {
            for (int block = 0; block < 2; ++block) {
                // Column 4 * block holds the name of block 0 or 1, and the next three columns its
                // figures.
                const QString name = model.index(r, 4 * block).data().toString();
                const bool totalLine = name == totalLineName();
                if (!name.isEmpty() && !totalLine)
                    names << name;
                for (int f = 0; f < 3; ++f) {
                    QString shown = model.index(r, 4 * block + 1 + f).data().toString();
                    if (totalLine)
                        totals[f] = shown;
                    else
                        sums[f] = addAsText(sums[f], readNumber(shown.remove(QLatin1Char(','))));
                }
            }
        }
        // The total line is the right block of the last line.
        QCOMPARE(model.index(lines - 1, 4).data().toString(), totalLineName());
        QCOMPARE(names.size(), count);
        for (int t = 1; t <= count; ++t)
            QVERIFY(names.contains(QStringLiteral("T%1").arg(t, 2, 10, QLatin1Char('0'))));
        for (int f = 0; f < 3; ++f)
            QCOMPARE(totals[f], sums[f] == 0 ? QString() : groupedNumberText(sums[f]));
        // With at most 17 trades every cell matches the stored table through totalsDisplayText.
        if (count <= 17) {
            for (int c = 0; c < kTotalsColumns; ++c) {
                for (int r = 0; r < kTotalsLines; ++r)
                    QCOMPARE(model.index(r, c).data().toString(), totalsDisplayText(c, table[totalsIndex(c, r)]));
            }
        }
    }

    // Generated lists: the one-pass recalculation and the plain one leave
    // every cell of the list, the last sheet and its table the same.
    void recalculationMatchesPlain_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<int>("tradePool");
        QTest::addColumn<bool>("spoiled");
        for (quint32 seed = 1; seed <= 12; ++seed) {
            // 5 + seed * 37 % 56 spreads the sheet count over 5..60: seed 1 gives 42 and seed 2
            // gives 74 % 56 + 5 = 23.
            const int sheets = 5 + int(seed * 37 % 56);
            // Pools of 6, 24 and 40 trades by seed % 3 let some lists stay within 17 trades and
            // others exceed it.
            const int pool = seed % 3 == 0 ? 6 : seed % 3 == 1 ? 24 : 40;
            QTest::addRow("seed %u, %d sheets, %d trades", seed, sheets, pool) << seed << sheets << pool << false;
        }
        // Few trades, so that the spoiled line always has its own slot.
        for (quint32 seed = 101; seed <= 106; ++seed)
            QTest::addRow("seed %u with a bad cell", seed) << seed << 40 << 8 << true;
        // A single sheet, and a long list with a pool of 30, as edge and size cases.
        QTest::newRow("one sheet") << quint32(7) << 1 << 24 << false;
        QTest::newRow("60 sheets, 30 trades") << quint32(60) << 60 << 30 << false;
    }
    void recalculationMatchesPlain()
    {
        QFETCH(quint32, seed);
        QFETCH(int, sheets);
        QFETCH(int, tradePool);
        QFETCH(bool, spoiled);
        QList<Row> rows = generatedRows(seed, sheets, tradePool);
        if (spoiled)
            spoil(rows, seed);

        RecordList fastList;
        fillRows(fastList, rows);
        TotalsTable table;
        // -1 stays if the fast pass throws; it is compared only when no error is expected.
        int last = -1;
        QString fastError;
        try {
            last = recalculateAllTotals(fastList, table);
        } catch (const ConversionError &error) {
            fastError = error.text();
        }

        RecordList plainList;
        fillRows(plainList, rows);
        oracle::TotalsGrid grid;
        QString currentNo = QStringLiteral("none");
        QString plainError;
        try {
            oracle::recalculateTotals(plainList, currentNo, grid);
        } catch (const ConversionError &error) {
            plainError = error.text();
        }

        // Both paths must fail on the same text, or both succeed.
        QCOMPARE(fastError, plainError);
        // A spoiled list must fail and an unspoiled one must not.
        QCOMPARE(plainError.isEmpty(), !spoiled);
        // Even after a failure both lists must hold the same cells, so the fast pass must stop
        // where the plain one stops.
        const QString diff = listDifference(fastList, plainList);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        if (spoiled)
            return;
        // A return of 0 matches the oracle leaving currentNo at "none".
        QCOMPARE(last == 0 ? QStringLiteral("none") : QString::number(last), currentNo);
        const QString tableDiff = tableDifference(table, tableOf(grid));
        QVERIFY2(tableDiff.isEmpty(), qPrintable(tableDiff));
        // Column 8 of the grid is hidden and must stay empty.
        for (int r = 0; r < 9; ++r)
            QVERIFY(grid.at(8, r).isEmpty());
    }

    void computeMatchesPlain_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("tradePool");
        QTest::addColumn<bool>("spoiled");
        // Odd seeds use 24 trades and even ones 8; seeds 205 and 210 are spoiled.
        for (quint32 seed = 201; seed <= 210; ++seed)
            QTest::addRow("seed %u", seed) << seed << (seed % 2 ? 24 : 8) << (seed % 5 == 0);
    }
    void computeMatchesPlain()
    {
        QFETCH(quint32, seed);
        QFETCH(int, tradePool);
        QFETCH(bool, spoiled);
        QList<Row> rows = generatedRows(seed, 45, tradePool);
        if (spoiled)
            spoil(rows, seed);
        QRandomGenerator random(seed);
        for (int n = 0; n < 8; ++n) {
            // j runs over -1 .. rows.size() + 2, so negative, zero and past-the-end sheet numbers
            // are tried along with real ones.
            const int j = random.bounded(-1, int(rows.size()) + 3);
            // Fresh lists for each j, so nothing written in an earlier round carries over.
            RecordList fastList;
            fillRows(fastList, rows);
            TotalsTable table;
            QString fastError;
            try {
                computeCrewTotals(fastList, j, table);
            } catch (const ConversionError &error) {
                fastError = error.text();
            }

            RecordList plainList;
            fillRows(plainList, rows);
            oracle::TotalsGrid grid;
            QString plainError;
            try {
                oracle::computeTotals(plainList, QString::number(j), grid);
            } catch (const ConversionError &error) {
                plainError = error.text();
            }

            QCOMPARE(fastError, plainError);
            // The tables must match even when both threw, which checks the partial table too.
            const QString tableDiff = tableDifference(table, tableOf(grid));
            QVERIFY2(tableDiff.isEmpty(), qPrintable(QStringLiteral("j = %1: ").arg(j) + tableDiff));
            // The computation only reads the list.
            RecordList untouched;
            fillRows(untouched, rows);
            // Compared with a third list filled from the same rows, since fastList may not differ
            // from its input at all.
            const QString diff = listDifference(fastList, untouched);
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("j = %1: ").arg(j) + diff));
        }
    }

    // A recalculation that starts at its last checkpoint before the first
    // changed row writes what the whole pass writes: random changes of every
    // kind, each followed by both, on sites longer than many checkpoints.
    void resumedRecalculationMatchesTheWholePass_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 301; seed <= 316; ++seed)
            QTest::addRow("seed %u", seed) << seed;
    }
    void resumedRecalculationMatchesTheWholePass()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        RecordList list;
        // 300 sheets with pools of 12..31 trades.
        fillRows(list, generatedRows(seed, 300, 12 + int(seed % 20)));
        TotalsCheckpoints checkpoints;
        TotalsTable table;
        const QStringList figures = {"", "1", "2.5", "0.1", "7", "0"};
        // 25 random changes, each followed by a resumed and a whole recalculation.
        for (int change = 0; change < 25; ++change) {
            const int rows = list.rows();
            // A row 1..rows-1, never the header.
            const int row = 1 + int(random.bounded(quint32(rows - 1)));
            const int k = 1 + int(random.bounded(kWorkRowCount));
            ListJournal journal;
            // One change in four is recorded in a journal to be undone.
            const bool takenBack = random.bounded(4) == 0;
            if (takenBack)
                list.setJournal(&journal);
            switch (random.bounded(7)) {
            case 0:
                list.setCell(row, workRowColumn(k, WorkField::Actual), figures[random.bounded(figures.size())]);
                break;
            case 1:
                list.setCell(row, workRowColumn(k, WorkField::Trade), QStringLiteral("業者%1").arg(random.bounded(40)));
                break;
            case 2: list.setCell(row, overtimeColumn(k), figures[random.bounded(figures.size())]); break;
            case 3:
                // The No. becomes 0 one time in three, otherwise the row's own index.
                list.setCell(row, kNoColumn, random.bounded(3) == 0 ? QStringLiteral("0") : QString::number(row));
                break;
            case 4: list.clearRow(row); break;
            case 5: {
                // order lists rows 1..rows-1, and reversing from position from - 1 reverses the
                // tail: with 6 rows and from = 3 it reads 1, 2, 5, 4, 3.
                QList<int> order(rows - 1);
                std::iota(order.begin(), order.end(), 1);
                const int from = 1 + int(random.bounded(quint32(rows - 1)));
                std::reverse(order.begin() + from - 1, order.end());
                list.permuteSheetRows(order);
                break;
            }
            // The new size is rows - 3 to rows + 2, so the list may lose rows or gain empty ones.
            case 6: list.resizeRows(rows - 1 - int(random.bounded(3)) + int(random.bounded(4))); break;
            }
            // A change counted, then taken back by the history.
            if (takenBack) {
                // Detaching the journal before recalculating leaves it holding only the change
                // when undo replays it.
                list.setJournal(nullptr);
                // The checkpoints are updated on the changed list, then undo restores it; the
                // resumed pass below must still match a whole pass over the restored list.
                recalculateAllTotals(list, table, checkpoints);
                list.undo(journal);
            }
            RecordList whole;
            // A copy of the list with the same sheet count, recalculated from row 1 without
            // checkpoints.
            whole.assign(list.allRows(), list.sheetCount());
            TotalsTable wholeTable;
            const int wholeLast = recalculateAllTotals(whole, wholeTable);
            // The resumed pass, using the checkpoints kept across every change so far.
            const int last = recalculateAllTotals(list, table, checkpoints);
            QCOMPARE(last, wholeLast);
            QCOMPARE(table, wholeTable);
            const QString diff = listDifference(list, whole);
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("change %1: ").arg(change) + diff));
            // After the first change, a list of 64 rows or more must have left checkpoints behind.
            QVERIFY(change == 0 || !checkpoints.isEmpty() || list.rows() < 64);
        }
    }
};

NIPPO_TEST(CrewTotalsTest)

#include "test_crewtotals.moc"
