/*
 * Builds sites with more trades than the seventeen slots of the totals table holds, then checks
 * three renderings of the same last sheet. The checked renderings are the stored totals cells, the
 * drawn page and the filled workbook block. Each test rebuilds its site with siteWithTrades and
 * sums the per-slot figures into a Column. expectTotalsAddUp then requires those sums to equal the
 * figure on the total line. With more than seventeen trades, slot 17 also has to carry the lumped
 * others line.
 */
#include "common/text.h"
#include "rules/crewtotals.h"
#include "output/exportlayout.h"
#include "output/pagecanvas.h"
#include "output/printedsheet.h"
#include "output/workbook.h"
#include "document/recordlayout.h"
#include "document/site.h"
#include "support/testregistry.h"
#include "support/siterows.h"

#include <QTest>

#include <cmath>
#include <memory>

using namespace nippo;
using namespace nippo::test;

namespace {

constexpr int kWidth = 6817;
constexpr int kHeight = 4800;

// A site of `trades` trades over as many sheets as fourteen work lines
// need, with halves and tenths, its totals recalculated.
std::unique_ptr<Site> siteWithTrades(int trades)
{
    auto site = std::make_unique<Site>();
    SiteRows listRows(*site);
    RecordList &list = *listRows;
    // Rounds the trade count up to whole sheets of work lines, then adds one more sheet. That last
    // sheet repeats trades so the cumulative totals mix both kinds of sheet.
    const int sheets = (trades + kWorkRowCount - 1) / kWorkRowCount + 1;
    list.resizeRows(sheets + kInitialListRows);
    const QStringList people = {"1", "2.5", "0.1", "3", "0.5"};
    for (int t = 0; t < trades; ++t) {
        const int row = 1 + t / kWorkRowCount;
        const int k = 1 + t % kWorkRowCount;
        list.setCell(row, workRowColumn(k, WorkField::Trade), QStringLiteral("業者%1").arg(t + 1));
        list.setCell(row, workRowColumn(k, WorkField::Actual), people[t % people.size()]);
        // Every third trade gets 0.5 of overtime, so the overtime column also sums fractional
        // values.
        list.setCell(row, overtimeColumn(k), t % 3 == 0 ? QStringLiteral("0.5") : QString());
    }
    // The last sheet brings every trade again.
    for (int t = 0; t < std::min(trades, kWorkRowCount); ++t) {
        const int k = 1 + t;
        // Numbers these trades downward from the highest, so the last sheet names trades from the
        // far end of the list.
        list.setCell(sheets, workRowColumn(k, WorkField::Trade), QStringLiteral("業者%1").arg(trades - t));
        list.setCell(sheets, workRowColumn(k, WorkField::Actual), people[t % people.size()]);
        list.setCell(sheets, overtimeColumn(k), QStringLiteral("0.3"));
    }
    for (int row = 1; row <= sheets; ++row) {
        list.setCell(row, kNoColumn, QString::number(row));
        list.setCell(row, kInstructionDateColumn, QStringLiteral("2021/06/%1").arg(row, 2, 10, QLatin1Char('0')));
    }
    list.setSheetCount(sheets);
    TotalsTable table;
    recalculateAllTotals(list, table);
    return site;
}

// Sums slots 1..17 of a figure and returns it with the total line's figure.
struct Column {
    double lines = 0;
    double total = 0;
};

double figureOf(const QString &text)
{
    QString plain = text;
    // Drops the grouping commas before parsing, so a drawn "1,234.5" reads as 1234.5.
    return readNumber(plain.remove(QLatin1Char(',')));
}

void expectTotalsAddUp(const std::array<Column, 3> &columns)
{
    // Compares both values as display text, so the check holds at shown precision rather than on
    // raw double equality.
    for (const Column &c : columns)
        QCOMPARE(numberText(c.lines), numberText(c.total));
}

}  // namespace

// Sites of more trades than the fixed table has slots: every printed and
// exported table adds up to its 合 計.
class ManyTrades : public QObject
{
    Q_OBJECT
private slots:
    void tradeCounts_data()
    {
        QTest::addColumn<int>("trades");
        // 17 trades fill every slot exactly; 18 and above force slot 17 to become the others line.
        for (int trades : {17, 18, 19, 20, 30})
            QTest::addRow("%d trades", trades) << trades;
    }

    void storedBlock_data() { tradeCounts_data(); }
    void storedBlock()
    {
        QFETCH(int, trades);
        auto site = siteWithTrades(trades);
        const int row = site->records.sheetCount();
        const RecordList &list = site->records;
        std::array<Column, 3> columns;
        for (int f = 0; f < 3; ++f) {
            for (int slot = 0; slot < 17; ++slot)
                columns[f].lines = addAsText(
                    columns[f].lines, readNumber(list.cell(row, totalsColumn(4 * (slot / 9) + 1 + f, slot % 9))));
            columns[f].total = readNumber(list.cell(row, totalsColumn(5 + f, 8)));
        }
        expectTotalsAddUp(columns);
        const QString slot17 = list.cell(row, totalsColumn(4, 7));
        QCOMPARE(slot17, trades > 17 ? othersLineName(trades - 16) : QStringLiteral("業者17"));
        // Every trade is counted: the cumulative total is the sum of the whole list.
        double everything = 0;
        // Sums actual and overtime figures across every sheet row. A trade dropped from the lumped
        // line would leave the cumulative total short of this sum.
        for (int r = 1; r <= row; ++r) {
            for (int k = 1; k <= kWorkRowCount; ++k) {
                everything = addAsText(everything, readNumber(list.cell(r, workRowColumn(k, WorkField::Actual))));
                everything = addAsText(everything, readNumber(list.cell(r, overtimeColumn(k))));
            }
        }
        QCOMPARE(list.cell(row, totalsColumn(7, 8)), numberText(everything));
    }

    void printedPage_data() { tradeCounts_data(); }
    void printedPage()
    {
        QFETCH(int, trades);
        auto site = siteWithTrades(trades);
        RecordingCanvas canvas(kWidth, kHeight);
        drawPrintedSheet(canvas, *site, site->records.sheetCount());
        // Figures of the totals table by the column their right edge ends in.
        const double px3 = 4628;
        const double px6 = (kWidth - 20 - px3) / 6.0;
        const double rights[] = {1.6, 2.4, 3.0};
        std::array<Column, 3> columns;
        bool othersLineDrawn = false;
        for (const DrawCall &call : canvas.texts()) {
            // Keeps only the texts in the totals table: right of px3, and from y 1100 down to just
            // past the total line. The total line starts at 1120 + 8 × 117 = 2056.
            if (call.x < px3 || call.y < 1100 || call.y > 1120 + 8 * 117 + 10)
                continue;
            othersLineDrawn = othersLineDrawn || call.text == othersLineName(trades - 16);
            const double right = call.x + canvas.textWidth(call.text, CanvasFont{call.face, call.size});
            const bool totalLine = call.y >= 1120 + 8 * 117;
            for (int block = 0; block < 2; ++block) {
                for (int f = 0; f < 3; ++f) {
                    const double columnRight = px3 + (rights[f] + 3 * block) * px6;
                    // Gives each figure column a band in px6 units. For f = 1 in the right block,
                    // the band runs from 4.6 to 5.4 px6 past px3. Texts are assigned to a band by
                    // their right edge.
                    const double columnLeft = px3 + (rights[f] - (f == 0 ? 0.6 : f == 1 ? 0.8 : 0.6) + 3 * block) * px6;
                    if (right > columnLeft && right <= columnRight) {
                        // On the total line, only the right block holds totals. The left block's
                        // ninth line is slot 9, so its figures still count as lines.
                        if (totalLine && block == 1)
                            columns[f].total = figureOf(call.text);
                        else
                            columns[f].lines = addAsText(columns[f].lines, figureOf(call.text));
                    }
                }
            }
        }
        expectTotalsAddUp(columns);
        QCOMPARE(othersLineDrawn, trades > 17);
    }

    void workbook_data() { tradeCounts_data(); }
    void workbook()
    {
        QFETCH(int, trades);
        auto site = siteWithTrades(trades);
        Worksheet sheet(QStringLiteral("表紙"));
        fillBlock(sheet, 1, site->records, site->records.sheetCount(), FillOptions{});
        // Columns N, O, Q (left block) and S, T, V (right block), rows 12..20.
        const int figureColumns[2][3] = {{13, 14, 16}, {18, 19, 21}};
        std::array<Column, 3> columns;
        for (int block = 0; block < 2; ++block) {
            for (int f = 0; f < 3; ++f) {
                for (int r = 11; r <= 19; ++r) {
                    const double value = readNumber(sheet.text(r, figureColumns[block][f]));
                    if (block == 1 && r == 19)
                        columns[f].total = value;
                    else
                        columns[f].lines = addAsText(columns[f].lines, value);
                }
            }
        }
        expectTotalsAddUp(columns);
        const QString others = sheet.text(18, 17);
        QCOMPARE(others, trades > 17 ? othersLineName(trades - 16) : QStringLiteral("業者17"));
        // The lumped name must be set to shrink so that it fits its cell.
        if (trades > 17)
            QVERIFY(sheet.style(18, 17).shrink);
    }
};

NIPPO_TEST(ManyTrades)
#include "test_manytrades.moc"
