/*
 * Tests for a trade report and its summary. TradeReport::compute turns a list of sheet rows into
 * one line per trade, with days, personnel, overtime and their sum, plus a 合計 line and a personnel
 * matrix by work date. TradeSummary picks those rows from a month or a typed range, reports figure
 * problems through a dialog sink, and feeds the table and matrix models. The helpers flatten a
 * report into string rows, so each expectation is plain text traced by hand from the sheet strings
 * ("trade;personnel;overtime" per line, "/" between lines).
 */
#include "common/text.h"
#include "rules/periodtotals.h"
#include "ui/trademodels.h"
#include "rules/tradereport.h"
#include "output/tradesummary.h"
#include "document/recordlayout.h"
#include "document/site.h"
#include "support/fakedialogs.h"
#include "support/testregistry.h"
#include "support/tradesite.h"

#include <QColor>
#include <QTest>

using namespace nippo;
using nippo::test::TradeSheet;

namespace {

// A trade on two lines of one sheet, a trade with zero people, an untraded
// line with people, "A電気" beside "A電気 ", halves and tenths; the first
// sheet falls on a Sunday, the third has overtime on an untraded line only.
const QList<TradeSheet> kSheets = {
    {"2021/08/01", "A電気;2;0.5/B設備;0/A電気;1.5/;1/A電気 ;0.1"},
    {"2021/08/02", "B設備;0;0/C塗装;0.2;0.1/A電気;0.5"},
    {"2021/08/03", " ;0;0.5/D左官;0.1/; ;"},
};

// The trade lines come first in report order, and the 合計 row is added last. Each row goes through
// tradeTableRow, which gives the same five cells that the table model is checked against later.
QList<QStringList> tableOf(const TradeReport &report)
{
    QList<QStringList> rows;
    for (const TradeLine &line : report.lines())
        rows << tradeTableRow(line);
    rows << tradeTableRow(report.total());
    return rows;
}

QList<QStringList> matrixOf(const TradeReport &report)
{
    QList<QStringList> rows;
    // The bounds are inclusive on purpose. Row index lines().size() is the total row, and column
    // index days().size() is the 計 column. For kSheets over 1..3 this gives 7 rows of 4 cells.
    for (int r = 0; r <= report.lines().size(); ++r) {
        QStringList cells;
        for (int c = 0; c <= report.days().size(); ++c)
            cells << matrixCell(report, r, c).text();
        rows << cells;
    }
    return rows;
}

// Each call builds a fresh Site, so no data rows share records. rangeRows turns the two sheet
// numbers into the row list that compute takes.
TradeReport reportOf(const QList<TradeSheet> &sheets, int first, int last)
{
    Site site;
    test::fillTradeSite(site, sheets);
    return TradeReport::compute(site.records, rangeRows(site.records, first, last));
}

}  // namespace

class TradeReportTests : public QObject
{
    Q_OBJECT
private slots:
    // Each row sums its texts into a default ManDays and compares the printed text. "ten tenths"
    // would come to 0.9999999999999999 in binary doubles, so a result of "1" shows exact decimals.
    // Trailing zeros are dropped and "-0" prints "0".
    void figuresAreExactDecimals_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("sum");
        QTest::newRow("tenths") << QStringList{"0.1", "0.2"} << "0.3";
        QTest::newRow("ten tenths") << QStringList(10, QStringLiteral("0.1")) << "1";
        QTest::newRow("halves") << QStringList{"0.5", "1.5", "2"} << "4";
        // Blank and all-space figures count as zero; they do not raise a conversion error.
        QTest::newRow("blank and space") << QStringList{"", " ", "3"} << "3";
        QTest::newRow("negative") << QStringList{"-0.5", "0.2"} << "-0.3";
        QTest::newRow("exponent") << QStringList{"1e-1", "2E1"} << "20.1";
        QTest::newRow("spaces around") << QStringList{" 2.5 ", "+1"} << "3.5";
        QTest::newRow("many decimals") << QStringList{"0.000000001", "0.999999999"} << "1";
        QTest::newRow("zero") << QStringList{"0.0", "-0"} << "0";
    }
    void figuresAreExactDecimals()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, sum);
        ManDays total;
        for (const QString &text : texts)
            total += ManDays::fromText(text);
        QCOMPARE(total.text(), sum);
    }

    void aFigureThatIsNoNumberIsNamed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("unit") << "3人";
        QTest::newRow("comma") << "1,5";
        QTest::newRow("two points") << "1.2.3";
    }
    // The error carries the offending text exactly as written. The same text then sits in the
    // overtime field of sheet 2, and compute must throw for range 1..2 instead of skipping the
    // figure.
    void aFigureThatIsNoNumberIsNamed()
    {
        QFETCH(QString, text);
        try {
            ManDays::fromText(text);
            QFAIL("no error");
        } catch (const ConversionError &error) {
            QCOMPARE(error.text(), text);
        }
        Site site;
        test::fillTradeSite(site, {{"2021/08/01", "A電気;1"}, {"2021/08/02", "A電気;1;" + text}});
        QVERIFY_THROWS_EXCEPTION(ConversionError, TradeReport::compute(site.records, rangeRows(site.records, 1, 2)));
    }

    // Tracing A電気 over sheets 1..3: personnel is 2+1.5 (sheet 1) +0.5 (sheet 2) = 4, overtime is
    // 0.5 and the sum is 4.5. It appears on 2 sheets, so days is 2. "A電気 " stays a line of its
    // own, while a trade of one space counts as none. B設備 has only zero figures, so it keeps a
    // line with 0 days. （職種なし） always comes after the named trades.
    void theTableFollowsTheDefinition_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<QStringList>>("table");
        const QList<QStringList> whole = {
            {"A電気", "2", "4", "0.5", "4.5"},  {"B設備", "0", "0", "0", "0"},
            {"A電気 ", "1", "0.1", "0", "0.1"}, {"C塗装", "1", "0.2", "0.1", "0.3"},
            {"D左官", "1", "0.1", "0", "0.1"},  {"（職種なし）", "2", "1", "0.5", "1.5"},
            {"合計", "3", "5.4", "1.1", "6.5"},
        };
        QTest::newRow("1-3") << 1 << 3 << whole;
        // Swapping the bounds gives the same report as 1..3.
        QTest::newRow("reversed 3-1") << 3 << 1 << whole;
        // Line order follows first appearance within the range, so B設備 from sheet 2 leads here.
        // Untraded: sheet 3 has overtime 0.5 and no personnel, yet still counts 1 day.
        QTest::newRow("2-3") << 2 << 3 << QList<QStringList>{{"B設備", "0", "0", "0", "0"},
                                                             {"C塗装", "1", "0.2", "0.1", "0.3"},
                                                             {"A電気", "1", "0.5", "0", "0.5"},
                                                             {"D左官", "1", "0.1", "0", "0.1"},
                                                             {"（職種なし）", "1", "0", "0.5", "0.5"},
                                                             {"合計", "2", "0.8", "0.6", "1.4"}};
        // A first bound of 0 gives the same result as sheet 1 alone. A電気 is 2+1.5 = 3.5, and the
        // untraded line is the single 1.
        QTest::newRow("row 0 counts from 1") << 0 << 1
                                             << QList<QStringList>{{"A電気", "1", "3.5", "0.5", "4"},
                                                                   {"B設備", "0", "0", "0", "0"},
                                                                   {"A電気 ", "1", "0.1", "0", "0.1"},
                                                                   {"（職種なし）", "1", "1", "0", "1"},
                                                                   {"合計", "1", "4.6", "0.5", "5.1"}};
        // A range with no sheets still yields the 合計 row, all zeros.
        QTest::newRow("outside the list") << 1 << 5000 << QList<QStringList>{{"合計", "0", "0", "0", "0"}};
    }
    void theTableFollowsTheDefinition()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QList<QStringList>, table);
        QCOMPARE(tableOf(reportOf(kSheets, first, last)), table);
    }

    // The matrix holds personnel only. Its corner is 5.4, equal to the table's personnel total,
    // not the 6.5 sum. Column 1 is 2+1.5+0.1+1 = 4.6. The first day, 8/1, is a Sunday.
    void theMatrixHasADayPerWorkDate()
    {
        const TradeReport report = reportOf(kSheets, 1, 3);
        QCOMPARE(report.days().size(), 3);
        QCOMPARE(dayHeading(report.days()[0], spansYears(report)), QStringLiteral("8/1(日)"));
        QVERIFY(report.days()[0].isSunday());
        QVERIFY(!report.days()[1].isSunday());
        const QList<QStringList> matrix = {
            {"3.5", "0.5", "0", "4"}, {"0", "0", "0", "0"}, {"0.1", "0", "0", "0.1"},     {"0", "0.2", "0", "0.2"},
            {"0", "0", "0.1", "0.1"}, {"1", "0", "0", "1"}, {"4.6", "0.7", "0.1", "5.4"},
        };
        QCOMPARE(matrixOf(report), matrix);
    }

    // Two sheets dated 08/02 share one column (1+2 = 3), and their overtime of 1 stays out of the
    // matrix. days still counts sheets, not dates, so A電気 has 2.
    void sheetsOfOneDayShareAColumn()
    {
        const TradeReport report =
            reportOf({{"2021/08/02", "A電気;1"}, {"2021/08/02", "A電気;2;1"}, {"2021/08/03", "B設備;1"}}, 1, 3);
        QCOMPARE(report.days().size(), 2);
        QCOMPARE(matrixOf(report), (QList<QStringList>{{"3", "0", "3"}, {"0", "1", "1"}, {"3", "1", "4"}}));
        QCOMPARE(report.lines()[0].days, 2);  // two sheets, one day
    }

    // monthRows keeps the sheets whose own date lies in the month. 1988/12/31 and 1989/02/01 fall
    // outside, and "not a date" never matches. Within one year, headings show month/day only.
    void aMonthIsTheSheetsDatedInIt_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("昭和 to 平成") << QDate(1989, 1, 1) << QList<int>{2, 3, 4, 5}
                                      << QStringList{"1/6(金)", "1/7(土)", "1/8(日)", "1/31(火)"};
        QTest::newRow("平成 to 令和, April") << QDate(2019, 4, 15) << QList<int>{7} << QStringList{"4/30(火)"};
        QTest::newRow("平成 to 令和, May") << QDate(2019, 5, 1) << QList<int>{8} << QStringList{"5/1(水)"};
        QTest::newRow("no sheets") << QDate(2020, 1, 1) << QList<int>{} << QStringList{};
    }
    void aMonthIsTheSheetsDatedInIt()
    {
        QFETCH(QDate, month);
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, headings);
        Site site;
        test::fillTradeSite(site,
                            {{"1988/12/31", "A電気;1"},
                             {"1989/01/06", "A電気;1"},
                             {"1989/01/07", "A電気;1"},
                             {"1989/01/08", "A電気;1"},
                             {"1989/01/31", "A電気;1"},
                             {"1989/02/01", "A電気;1"},
                             {"2019/04/30", "A電気;1"},
                             {"2019/05/01", "A電気;1"},
                             {"not a date", "A電気;1"}});
        QCOMPARE(monthRows(site.records, month), rows);
        const TradeReport report = TradeReport::compute(site.records, rows);
        QStringList shown;
        for (const ReportDay &day : report.days())
            shown << dayHeading(day, spansYears(report));
        QCOMPARE(shown, headings);
        // Every sheet carries one A電気 figure of 1, so the total days equals the number of sheets
        // picked, and 0 for an empty month.
        QCOMPARE(report.total().days, int(rows.size()));
    }

    // On generated sites: 合計 equals the period totals of the range, the
    // matrix's totals equal the table, and the lines add up to 合計.
    void totalsAgreeOnGeneratedSites_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        for (quint32 seed : {1u, 7u, 42u, 2021u}) {
            QTest::addRow("seed %u all", seed) << seed << 1 << 60;
            QTest::addRow("seed %u reversed", seed) << seed << 45 << 12;
        }
    }
    // Sixty generated sheets are checked against computePeriodTotals, a separate computation over
    // the same range. Rows are summed across days and columns across lines, and ManDays is
    // compared exactly.
    void totalsAgreeOnGeneratedSites()
    {
        QFETCH(quint32, seed);
        QFETCH(int, first);
        QFETCH(int, last);
        Site site;
        test::fillTradeSite(site, test::generatedTradeSheets(seed, 60, QDate(2021, 7, 20)));
        const TradeReport report = TradeReport::compute(site.records, rangeRows(site.records, first, last));
        const PeriodTotals period = computePeriodTotals(site.records, first, last);
        // Both sum exactly in decimal: equal to the last digit.
        QCOMPARE(report.total().personnel, period.total);
        QCOMPARE(report.total().overtime, period.overtime);
        QCOMPARE(report.total().sum(), period.total + period.overtime);

        ManDays personnel, overtime;
        int busiest = 0;
        for (int t = 0; t < report.lines().size(); ++t) {
            const TradeLine &line = report.lines()[t];
            ManDays rowTotal;
            for (int d = 0; d < report.days().size(); ++d)
                rowTotal += report.personnel(t, d);
            QCOMPARE(rowTotal, line.personnel);
            QCOMPARE(matrixCell(report, t, int(report.days().size())), line.personnel);
            personnel += line.personnel;
            overtime += line.overtime;
            busiest = std::max(busiest, line.days);
        }
        QCOMPARE(personnel, report.total().personnel);
        QCOMPARE(overtime, report.total().overtime);
        // No line can appear on more sheets than the report counts in total.
        QVERIFY(busiest <= report.total().days);
        ManDays columns;
        for (int d = 0; d < report.days().size(); ++d) {
            ManDays dayTotal;
            for (int t = 0; t < report.lines().size(); ++t)
                dayTotal += report.personnel(t, d);
            QCOMPARE(report.dayTotal(d), dayTotal);
            columns += dayTotal;
        }
        QCOMPARE(columns, report.total().personnel);
        // Each sheet in the range must give its own day column: 1..60 gives 60, and 45..12 gives
        // 34.
        QCOMPARE(report.days().size(), std::abs(last - first) + 1);
    }

    // The matrix runs in calendar order of 作業日, though the list runs by 指示日.
    void matrixInCalendarOrderOfWorkDates()
    {
        Site site;
        test::fillTradeSite(site,
                            {{"2021/12/08", "A電気;1"},
                             {"2021/12/09", "A電気;2/B設備;5"},
                             {"2021/12/10", "A電気;3"},
                             {"2021/12/11", "B設備;4"}});
        // 作業日 in another order than the sheets; one is no date.
        const QStringList workDates{"2021/12/11", "2021/12/10", "未定", "2021/12/09"};
        for (int row = 1; row <= 4; ++row)
            test::setSiteCell(site, row, kWorkDateColumn, workDates[row - 1]);
        // The row list is passed straight to compute, without rangeRows.
        const TradeReport report = TradeReport::compute(site.records, {1, 2, 3, 4});
        QStringList headings;
        for (const ReportDay &day : report.days())
            headings << dayHeading(day, spansYears(report));
        // Dated columns sort ascending. The unparsable 未定 from row 3 goes last, whatever its sheet
        // position.
        QCOMPARE(headings, (QStringList{"12/9(木)", "12/10(金)", "12/11(土)", "未定"}));
        // Each cell moved with its day: A電気 1, 2, 3 on 12/11, 12/10 and 未定; B設備 5 and 4 on 12/10 and 12/9.
        QStringList cells;
        for (int line = 0; line <= int(report.lines().size()); ++line) {
            QStringList row;
            for (int day = 0; day <= int(report.days().size()); ++day)
                row << matrixCell(report, line, day).text();
            cells << row.join(u' ');
        }
        QCOMPARE(cells, (QStringList{"0 2 1 3 6", "4 5 0 0 9", "4 7 1 3 15"}));
        // First and last dates skip the 未定 column.
        QCOMPARE(report.firstDate(), QDate(2021, 12, 9));
        QCOMPARE(report.lastDate(), QDate(2021, 12, 11));
    }
};

NIPPO_TEST(TradeReportTests)

class TradeSummaryTests : public QObject
{
    Q_OBJECT
private slots:
    void monthsStepAndSetTheRange()
    {
        Site site;
        test::fillTradeSite(site,
                            {{"2021/07/30", "A電気;1"},
                             {"2021/07/31", "A電気;1"},
                             {"2021/08/01", "B設備;2"},
                             {"2021/08/31", "B設備;2"},
                             {"2021/09/01", "C塗装;3"}});
        test::FakeDialogs dialogs;
        TradeSummary summary(site, dialogs);
        // The sheet date 2021/08/15 selects August, which covers rows 3 and 4. The period text
        // runs from the month's first sheet date to its last.
        summary.showMonthOfSheet(QStringLiteral("2021/08/15"));
        QCOMPARE(summary.monthText(), QStringLiteral("2021年8月"));
        QCOMPARE((QStringList{summary.rangeFirst(), summary.rangeLast()}), (QStringList{"3", "4"}));
        QCOMPARE(summary.periodText(), QStringLiteral("2021/08/01～2021/08/31"));
        // Stepping back to July covers rows 1..2: A電気 on 2 sheets with personnel 1+1 = 2.
        summary.previousMonth();
        QCOMPARE(summary.monthText(), QStringLiteral("2021年7月"));
        QCOMPARE(tableOf(summary.report()).first(), (QStringList{"A電気", "2", "2", "0", "2"}));
        summary.nextMonth();
        // Two steps forward reach September, which has only row 5. One more reaches October, which
        // has no sheets, so there are no lines and no period text.
        summary.nextMonth();
        QCOMPARE((QStringList{summary.rangeFirst(), summary.rangeLast()}), (QStringList{"5", "5"}));
        summary.nextMonth();
        QCOMPARE(summary.report().lines().size(), 0);
        QCOMPARE(summary.periodText(), QString());
        // The typed range "4".."2" covers rows 2..4, dated 07/31, 08/01 and 08/31. The month text
        // follows the first date (July), and personnel is 1+2+2 = 5.
        summary.showRange(QStringLiteral("4"), QStringLiteral("2"));
        QCOMPARE(summary.monthText(), QStringLiteral("2021年7月"));
        QCOMPARE(summary.report().total().personnel.text(), QStringLiteral("5"));
        site.filePath = QStringLiteral("/data/site/");
        // The proposed name is filePath followed by the range dates with the slashes removed.
        QCOMPARE(summary.proposedWorkbookPath(), QStringLiteral("/data/site/出面集計【20210731～20210831】.xlsx"));
        // An empty bound leaves an empty report. Nothing in this test ever reaches the dialogs.
        summary.showRange(QString(), QStringLiteral("2"));
        QVERIFY(summary.report().isEmpty());
        QVERIFY(dialogs.shown.isEmpty());
    }

    void aBadFigureIsWarnedAbout()
    {
        Site site;
        test::fillTradeSite(site, {{"2021/08/01", "A電気;3人"}});
        test::FakeDialogs dialogs;
        TradeSummary summary(site, dialogs);
        summary.showRange(QStringLiteral("1"), QStringLiteral("1"));
        // The single warning names the sheet No., the line within it, the field and the text. The
        // report is left empty instead of partial.
        QCOMPARE(dialogs.shown,
                 QStringList{QStringLiteral("警告:No.1 の 1 行目 実施人員: '3人' は浮動小数点数ではありません")});
        QVERIFY(summary.report().isEmpty());
    }

    // A figure of ten decimals is counted rounded to nine and told once, not
    // again when the same range is shown again; a range without it tells nothing.
    void aRoundedFigureIsToldOnce()
    {
        Site site;
        test::fillTradeSite(site, {{"2021/08/01", "A電気;0.1234567891"}, {"2021/08/02", "A電気;1"}});
        test::FakeDialogs dialogs;
        TradeSummary summary(site, dialogs);
        // Sheet 2 alone holds no rounded figure, so nothing is told.
        summary.showRange(QStringLiteral("2"), QStringLiteral("2"));
        QCOMPARE(dialogs.shown, QStringList());
        summary.showRange(QStringLiteral("1"), QStringLiteral("2"));
        // 0.1234567891 is counted as 0.123456789, plus 1.
        QCOMPARE(summary.report().total().personnel.text(), QStringLiteral("1.123456789"));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.shown[0].startsWith(QStringLiteral("情報:"))
                     && dialogs.shown[0].contains(QStringLiteral("No.1")),
                 qPrintable(dialogs.shown[0]));
        // Recomputing the same range shows no second notice.
        summary.refresh();
        QCOMPARE(dialogs.shown.size(), 1);
    }

    void theModelsShowTheReport()
    {
        Site site;
        test::fillTradeSite(site, kSheets);
        test::FakeDialogs dialogs;
        TradeSummary summary(site, dialogs);
        // Both models are built before any range is shown and must follow later showRange calls on
        // the summary.
        TradeTableModel table(summary);
        TradeMatrixModel matrix(summary);
        summary.showRange(QStringLiteral("1"), QStringLiteral("3"));
        // 6 lines plus 合計 give 7 rows. The matrix has 3 days plus 計, giving 4 columns.
        QCOMPARE(table.rowCount(), 7);
        QCOMPARE(table.columnCount(), 5);
        const QList<QStringList> expected = tableOf(summary.report());
        for (int r = 0; r < table.rowCount(); ++r) {
            for (int c = 0; c < table.columnCount(); ++c)
                QCOMPARE(table.index(r, c).data().toString(), expected[r][c]);
        }
        QCOMPARE(table.headerData(0, Qt::Horizontal).toString(), QStringLiteral("職種"));
        QCOMPARE(matrix.rowCount(), 7);
        QCOMPARE(matrix.columnCount(), 4);
        QCOMPARE(matrix.headerData(0, Qt::Horizontal).toString(), QStringLiteral("8/1(日)"));
        // The Sunday column header is drawn red. Other days give no foreground value.
        QCOMPARE(matrix.headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!matrix.headerData(1, Qt::Horizontal, Qt::ForegroundRole).isValid());
        QCOMPARE(matrix.headerData(3, Qt::Horizontal).toString(), QStringLiteral("計"));
        QCOMPARE(matrix.headerData(6, Qt::Vertical).toString(), QStringLiteral("合計"));
        QCOMPARE(matrix.index(0, 0).data().toString(), QStringLiteral("3.5"));
        QCOMPARE(matrix.index(1, 0).data().toString(), QString());  // no people: an empty cell
        QCOMPARE(matrix.index(6, 3).data().toString(), QStringLiteral("5.4"));
        // Sheet 2 has B設備, C塗装 and A電気, giving 3 lines plus 合計 = 4 rows, and one day plus 計 = 2
        // columns.
        summary.showRange(QStringLiteral("2"), QStringLiteral("2"));
        QCOMPARE(matrix.columnCount(), 2);
        QCOMPARE(table.rowCount(), 4);
    }
};
NIPPO_TEST(TradeSummaryTests)

#include "test_tradereport.moc"
