/*
 * Checks the trade report's outputs: the .xlsx workbook, the printed pages, the chart columns and
 * the messages that TradeSummary shows when an output fails. Most tests build a TradeReport from
 * TradeSheet lists through reportOf, then either write it with writeTradeWorkbook into a
 * QTemporaryDir and read cells or package XML back, or print it into a PageRecorder and inspect
 * the recorded DrawCalls. The tests that drive TradeSummary pass it FakeDialogs, whose shown list
 * holds every message the summary raised. cellName turns zero-based coordinates into A1 names so
 * layout rows from TradeSheetLayout can be looked up in the written cells.
 */
#include "rules/tradereport.h"
#include "output/tradesummary.h"
#include "output/pagecanvas.h"
#include "output/printrun.h"
#include "output/tradechart.h"
#include "output/tradepages.h"
#include "output/tradeworkbook.h"
#include "document/site.h"
#include "support/fakedialogs.h"
#include "support/pagerecorder.h"
#include "packagereader.h"
#include "support/testregistry.h"
#include "support/tradesite.h"

#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QTest>
#include <QXmlStreamReader>

using namespace nippo;
using nippo::test::PageRecorder;
using nippo::test::TradeSheet;
using nippo::test::worksheetCells;

namespace {

// Entries are separated by '/' and fields by ';'. Several are irregular on purpose: a name with no
// figures, an empty name, a blank name and "A電気 " with a trailing blank. The page test relies on
// 2021/08/01 being a Sunday.
const QList<TradeSheet> kSheets = {
    {"2021/08/01", "A電気;2;0.5/B設備;0/A電気;1.5/;1/A電気 ;0.1"},
    {"2021/08/02", "B設備;0;0/C塗装;0.2;0.1/A電気;0.5"},
    {"2021/08/03", " ;0;0.5/D左官;0.1"},
};

// Fills a fresh Site and computes the report over every sheet, from sheet 1 to the last, the same
// range numbering that showRange takes as text.
TradeReport reportOf(const QList<TradeSheet> &sheets)
{
    Site site;
    test::fillTradeSite(site, sheets);
    return TradeReport::compute(site.records, rangeRows(site.records, 1, int(sheets.size())));
}

// A file of an .xlsx package.
QByteArray packageFile(const QString &xlsx, const QString &member)
{
    return test::packageMember(xlsx, member);
}

// Zero-based row and column to an A1 reference, for looking up worksheetCells results by
// TradeSheetLayout rows.
QString cellName(int row, int column)
{
    QString letters;
    // Bijective base 26, so there is no zero digit: column 27 starts at c = 28, gives 'B' and c =
    // 1, then 'A' and c = 0, making "AB"; column 0 gives "A".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

// Weekday marks are drawn as separate one-character texts under each day heading; this picks them
// out so they can be skipped.
bool isWeekday(const QString &text)
{
    return text.size() == 1 && QStringLiteral("日月火水木金土").contains(text);
}

// Keeps drawing order, which the page tests compare against the expected reading order.
QStringList textsOf(const QList<DrawCall> &calls)
{
    QStringList texts;
    for (const DrawCall &call : calls) {
        if (call.kind == DrawCall::Text)
            texts << call.text;
    }
    return texts;
}

// Many trades over two months: the matrix needs more than one page each way.
QList<TradeSheet> longSheets()
{
    // 45 days from 2021/07/20 with 14 entries each; the names cycle through 業者1 to 業者40 as (day *
    // 14 + k) % 40 + 1, so all 40 trades appear, each with 1 to 3 personnel.
    QList<TradeSheet> sheets;
    for (int day = 0; day < 45; ++day) {
        QStringList lines;
        for (int k = 0; k < 14; ++k)
            lines << QStringLiteral("業者%1;%2;0.5").arg((day * 14 + k) % 40 + 1).arg(k % 3 + 1);
        sheets.append({QDate(2021, 7, 20).addDays(day).toString(QStringLiteral("yyyy/MM/dd")), lines.join('/')});
    }
    return sheets;
}

}  // namespace

// 出面集計 of sheets 1 to 3, as the window shows it before printing.
struct FirstThreeSheets {
    Site site;
    test::FakeDialogs dialogs;
    // Declared after site and dialogs, since members are built in declaration order and the
    // summary is constructed from both.
    TradeSummary summary{site, dialogs};
    FirstThreeSheets()
    {
        test::fillTradeSite(site, kSheets);
        summary.showRange(QStringLiteral("1"), QStringLiteral("3"));
    }
};

class TradeOutputTests : public QObject
{
    Q_OBJECT
private slots:
    // Matrix headings: 日付なし for sheets without a 作業日, and the year
    // wherever the days span more than one year, on the page, in the window's
    // headings (dayHeading) and in the workbook.
    void matrixHeadingsTellYearsAndUndatedSheets_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("headings");  // dayHeading, as the window and the workbook show them
        QTest::addColumn<QStringList>("pageTexts");  // the first lines of the page's headings
        // A blank date makes an undated sheet. On the page a day heading drops the month when it
        // repeats the previous one ("12/30", then "31"), while the window and workbook always show
        // month, day and weekday.
        QTest::newRow("one year") << QStringList{"2021/12/30", "2021/12/31", " "}
                                  << QStringList{"12/30(木)", "12/31(金)", "日付なし"}
                                  << QStringList{"12/30", "31", "日付なし"};
        // Once the days span two years, every heading carries the year, though on the page a day
        // in the same month as its neighbour still shrinks to "3".
        QTest::newRow("over new year") << QStringList{"2021/12/31", "2022/01/01", "2022/01/03"}
                                       << QStringList{"2021/12/31(金)", "2022/1/1(土)", "2022/1/3(月)"}
                                       << QStringList{"2021/12/31", "2022/1/1", "3"};
        // Same month and day a year apart still counts as spanning years; the undated column sorts
        // last even though its sheet lies between the two dates.
        QTest::newRow("a year apart, undated")
            << QStringList{"2021/06/04", " ", "2022/06/04"} << QStringList{"2021/6/4(金)", "2022/6/4(土)", "日付なし"}
            << QStringList{"2021/6/4", "2022/6/4", "日付なし"};
    }
    void matrixHeadingsTellYearsAndUndatedSheets()
    {
        QFETCH(QStringList, dates);
        QFETCH(QStringList, headings);
        QFETCH(QStringList, pageTexts);
        QList<TradeSheet> sheets;
        for (const QString &date : dates)
            sheets.append({date, QStringLiteral("電気;1;")});
        const TradeReport report = reportOf(sheets);
        QStringList shown;
        for (const ReportDay &day : report.days())
            shown << dayHeading(day, spansYears(report));
        QCOMPARE(shown, headings);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("headings.xlsx"));
        QVERIFY(writeTradeWorkbook(report, QString(), path));
        const QHash<QString, QString> cells = worksheetCells(path);
        // Day headings start at column B, since column A holds the trade names.
        const int headingRow = TradeSheetLayout(report).matrixHeadingRow;
        QStringList written;
        for (int d = 0; d < report.days().size(); ++d)
            written << cells.value(cellName(headingRow, d + 1));
        QCOMPARE(written, headings);

        PageRecorder device;
        QVERIFY(printTradeReport(report, QString(), device));
        const QStringList texts = textsOf(device.pages.last());
        // The last 職種 on the last page opens the matrix headings; the table's own headings come
        // earlier. Day headings follow it, each followed by its weekday, which is skipped, and
        // collection stops once pageTexts.size() texts are gathered.
        const qsizetype first = texts.lastIndexOf(QStringLiteral("職種"));
        QVERIFY(first >= 0);
        QStringList onPage;
        for (qsizetype i = first + 1; i < texts.size() && onPage.size() < pageTexts.size(); ++i) {
            if (!isWeekday(texts[i]))
                onPage << texts[i];
        }
        QCOMPARE(onPage, pageTexts);
    }

    void theWorkbookHoldsTheTableAndTheMatrix()
    {
        const TradeReport report = reportOf(kSheets);
        QTemporaryDir folder;
        // The file name carries the range, as an exported name would; the test only needs it to be
        // writable.
        const QString path = folder.filePath(QStringLiteral("出面集計【20210801～20210803】.xlsx"));
        QString error;
        QVERIFY2(writeTradeWorkbook(report, QStringLiteral("〇〇〇〇新築工事"), path, &error), qPrintable(error));
        const QHash<QString, QString> cells = worksheetCells(path);
        QCOMPARE(cells.value("A1"), QStringLiteral("出面集計"));
        QCOMPARE(cells.value("A2"), QStringLiteral("〇〇〇〇新築工事"));
        QCOMPARE(cells.value("A3"), QStringLiteral("期間　2021/08/01～2021/08/03"));

        const TradeSheetLayout layout(report);
        const QStringList headings = tradeTableHeadings();
        QList<TradeLine> lines = report.lines();
        // The total row follows the trade lines in both the table and the matrix.
        lines << report.total();
        for (int c = 0; c < headings.size(); ++c)
            QCOMPARE(cells.value(cellName(layout.tableHeadingRow, c)), headings[c]);
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList row = tradeTableRow(lines[r]);
            for (int c = 0; c < row.size(); ++c)
                QCOMPARE(cells.value(cellName(layout.tableHeadingRow + 1 + r, c)), row[c]);
        }

        const int days = int(report.days().size());
        // kSheets covers three days, so the 計 column is the fifth, at days + 1.
        QCOMPARE(cells.value(cellName(layout.matrixHeadingRow, 1)), QStringLiteral("8/1(日)"));
        QCOMPARE(cells.value(cellName(layout.matrixHeadingRow, days + 1)), QStringLiteral("計"));
        // A day without work is an empty cell, as in the window and on the
        // page; the 計 column keeps its 0.
        int emptyDays = 0;
        for (int r = 0; r < lines.size(); ++r) {
            QCOMPARE(cells.value(cellName(layout.matrixHeadingRow + 1 + r, 0)), lines[r].name);
            // c runs to days inclusive: matrixCell with c == days gives the row's 計 value.
            for (int c = 0; c <= days; ++c) {
                const ManDays value = matrixCell(report, r, c);
                // Zero day cells are written empty, while a zero in the 計 column is written as its
                // text.
                const bool emptyDay = value.isZero() && c < days;
                emptyDays += emptyDay;
                QCOMPARE(cells.value(cellName(layout.matrixHeadingRow + 1 + r, c + 1)),
                         emptyDay ? QString() : value.text());
            }
        }
        // Guards that kSheets really contains a day without work, so the empty-cell rule was
        // exercised.
        QVERIFY(emptyDays > 0);
    }

    void theChartSheetPointsAtTheMatrix()
    {
        const TradeReport report = reportOf(kSheets);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("trades.xlsx"));
        QVERIFY(writeTradeWorkbook(report, QString(), path));
        const QString book = QString::fromUtf8(packageFile(path, QStringLiteral("xl/workbook.xml")));
        // The table sheet must come before the chart sheet in workbook.xml.
        QVERIFY2(book.indexOf(QStringLiteral("name=\"出面集計\"")) < book.indexOf(QStringLiteral("name=\"グラフ\"")),
                 qPrintable(book));
        QVERIFY(!packageFile(path, QStringLiteral("xl/chartsheets/sheet1.xml")).isEmpty());
        const QString chart = QString::fromUtf8(packageFile(path, QStringLiteral("xl/charts/chart1.xml")));
        QVERIFY(chart.contains(QStringLiteral("<c:barDir val=\"col\"/><c:grouping val=\"stacked\"/>")));

        const TradeSheetLayout layout(report);
        const int days = int(report.days().size());
        // Categories are the matrix heading row from B to the last day's column; cellName(0, days)
        // gives e.g. "D1" for three days and chopped(1) drops the row digit, leaving the column
        // letters.
        const QString heading = QStringLiteral("'出面集計'!$B$%1:$%2$%1")
                                    .arg(layout.matrixHeadingRow + 1)
                                    .arg(cellName(0, days).chopped(1));
        QStringList values;
        QStringList categories;
        static const QRegularExpression valueRef(QStringLiteral("<c:val><c:numRef><c:f>([^<]*)</c:f>"));
        static const QRegularExpression categoryRef(QStringLiteral("<c:cat><c:strRef><c:f>([^<]*)</c:f>"));
        for (auto match = valueRef.globalMatch(chart); match.hasNext();)
            values << match.next().captured(1);
        for (auto match = categoryRef.globalMatch(chart); match.hasNext();)
            categories << match.next().captured(1);
        QStringList expected;
        // One series per trade, then the 合計 row whose labels show each day's total.
        for (int t = 0; t <= report.lines().size(); ++t)
            expected << QStringLiteral("'出面集計'!$B$%1:$D$%1").arg(layout.matrixHeadingRow + 2 + t);
        QCOMPARE(values, expected);
        QCOMPARE(categories, QStringList(report.lines().size() + 1, heading));
        // The 合計 series is the last one; it is drawn with neither fill nor line so only its data
        // labels show, placed at the bar base.
        const qsizetype totals = chart.lastIndexOf(QStringLiteral("<c:ser>"));
        const QString totalSeries = chart.mid(totals, chart.indexOf(QStringLiteral("</c:ser>"), totals) - totals);
        QVERIFY2(totalSeries.contains(QStringLiteral("<c:spPr><a:noFill/><a:ln><a:noFill/></a:ln></c:spPr>")),
                 qPrintable(totalSeries));
        QVERIFY2(
            totalSeries.contains(QStringLiteral("<c:dLbls><c:numFmt formatCode=\"#,##0.##\" sourceLinked=\"0\"/>")),
            qPrintable(totalSeries));
        QVERIFY(totalSeries.contains(QStringLiteral("<c:dLblPos val=\"inBase\"/>")));
        QVERIFY(totalSeries.contains(QStringLiteral("<c:showVal val=\"1\"/>")));
        // The legend names the trades only.
        QVERIFY2(
            chart.contains(QStringLiteral("<c:legendEntry><c:idx val=\"%1\"/><c:delete val=\"1\"/></c:legendEntry>")
                               .arg(report.lines().size())),
            qPrintable(chart.mid(chart.indexOf(QStringLiteral("<c:legend>")), 300)));
    }

    // Figures and totals are grouped by thousands, as the window and the pages show them.
    void theWorkbookGroupsItsFigures()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("trades.xlsx"));
        QVERIFY(writeTradeWorkbook(reportOf(kSheets), QString(), path));
        const QString styles = QString::fromUtf8(packageFile(path, QStringLiteral("xl/styles.xml")));
        static const QRegularExpression grouped(
            QStringLiteral("<numFmt numFmtId=\"(\\d+)\" formatCode=\"#,##0.##;-#,##0.##;;@\"/>"));
        const QRegularExpressionMatch match = grouped.match(styles);
        QVERIFY2(match.hasMatch(), qPrintable(styles.left(600)));
        // Both the figures and the bold totals use it.
        QCOMPARE(styles.count(QStringLiteral("numFmtId=\"%1\"").arg(match.captured(1))), 1 + 2);
    }

    void anEmptyRangeStillGivesBothSheets()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("empty.xlsx"));
        // A default TradeReport has no days and no lines, yet both sheets are written and the
        // total row still appears at A6.
        QVERIFY(writeTradeWorkbook(TradeReport(), QString(), path));
        const QString book = QString::fromUtf8(packageFile(path, QStringLiteral("xl/workbook.xml")));
        QVERIFY(book.contains(QStringLiteral("name=\"出面集計\"")) && book.contains(QStringLiteral("name=\"グラフ\"")));
        QCOMPARE(worksheetCells(path).value("A6"), QStringLiteral("合計"));
    }

    void aFailedWriteNamesTheFileAndKeepsTheOldOne()
    {
        QTemporaryDir folder;
        // The folder does not exist, so the write fails before any file is made.
        const QString missing = folder.filePath(QStringLiteral("no such folder/trades.xlsx"));
        QString error;
        QVERIFY(!writeTradeWorkbook(reportOf(kSheets), QString(), missing, &error));
        QVERIFY2(error.contains(QStringLiteral("trades.xlsx")), qPrintable(error));

        Site site;
        test::fillTradeSite(site, kSheets);
        test::FakeDialogs dialogs;
        TradeSummary summary(site, dialogs);
        summary.showRange(QStringLiteral("1"), QStringLiteral("3"));
        // Through the summary the same failure shows exactly one message, a warning.
        QVERIFY(!summary.exportWorkbook(missing));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown.first().startsWith(QStringLiteral("警告:")));
    }

    void thePageShowsHeadingTableMatrixAndChart()
    {
        const TradeReport report = reportOf(kSheets);
        PageRecorder device;
        QVERIFY(printTradeReport(report, QStringLiteral("〇〇〇〇新築工事"), device));
        // The device title names the range with the report's dates.
        QCOMPARE(device.title, QStringLiteral("出面集計【2021/08/01～2021/08/03】"));
        QCOMPARE(device.pages.size(), 1);
        const QList<DrawCall> &page = device.pages.first();
        const QStringList texts = textsOf(page);
        // The first three texts are the heading: title, site name and period.
        QCOMPARE(texts.mid(0, 3), (QStringList{"出面集計", "〇〇〇〇新築工事", "期間　2021/08/01～2021/08/03"}));

        // The table, line after line, then the matrix with a day per column.
        QStringList expected = tradeTableHeadings();
        for (const TradeLine &line : report.lines())
            expected << tradeTableRow(line);
        expected << tradeTableRow(report.total());
        QCOMPARE(texts.mid(3, expected.size()), expected);
        // Page day headings are short ("8/1", then "2" and "3"), each followed by its weekday, and
        // the matrix ends with 計.
        QStringList matrix{"職種", "8/1", "日", "2", "月", "3", "火", "計"};
        for (int r = 0; r <= report.lines().size(); ++r) {
            matrix << (r < report.lines().size() ? report.lines()[r].name : report.total().name);
            for (int c = 0; c <= report.days().size(); ++c) {
                const ManDays value = matrixCell(report, r, c);
                // Zero day cells are left out of the expected texts, while the 計 column is always
                // kept.
                if (!value.isZero() || c == report.days().size())
                    matrix << value.text();
            }
        }
        QStringList drawnMatrix = texts.mid(3 + expected.size());
        // Empty texts drawn on the page are dropped before comparing.
        drawnMatrix.removeAll(QString());
        QCOMPARE(drawnMatrix, matrix);

        const auto sunday = std::find_if(page.begin(), page.end(),
                                         [](const DrawCall &call) { return call.text == QStringLiteral("日"); });
        // The first 日 drawn is the Sunday weekday mark and must be red; weekdays such as 月 are
        // black.
        QCOMPARE(sunday->color, QColor(Qt::red));
        const auto monday = std::find_if(page.begin(), page.end(),
                                         [](const DrawCall &call) { return call.text == QStringLiteral("月"); });
        QCOMPARE(monday->color, QColor(Qt::black));
        // Exactly one image is drawn on the page.
        QCOMPARE(
            std::count_if(page.begin(), page.end(), [](const DrawCall &call) { return call.kind == DrawCall::Image; }),
            1);
    }

    void aLongMatrixTakesMorePagesWithinThePaper()
    {
        const TradeReport report = reportOf(longSheets());
        QCOMPARE(report.lines().size(), 40);
        PageRecorder device;
        QVERIFY(printTradeReport(report, QStringLiteral("〇〇〇〇新築工事"), device));
        // 40 trades over 45 days need more than one page both down and across, hence at least
        // four.
        QVERIFY(device.pages.size() >= 4);
        QStringList names;
        int dayHeadings = 0;
        for (const QList<DrawCall> &page : std::as_const(device.pages)) {
            QCOMPARE(textsOf(page).first(), QStringLiteral("出面集計"));
            for (const DrawCall &call : page) {
                // A text is checked at its anchor point only; other calls must fit within their
                // whole normalized rectangle.
                const QRect area = call.kind == DrawCall::Text ? QRect(call.x, call.y, 1, 1) : call.rect().normalized();
                QVERIFY2(QRect(0, 0, device.canvas().width(), device.canvas().height()).contains(area),
                         qPrintable(call.text));
                // 7 pt texts containing '/' count the day headings that show a month.
                if (call.kind == DrawCall::Text && call.text.contains(QLatin1Char('/')) && call.size == 7)
                    ++dayHeadings;
            }
            names << textsOf(page);
        }
        for (const TradeLine &line : report.lines())
            QCOMPARE(names.count(line.name), 1 + 2 * 1);  // the table once, each half of the days once
        QVERIFY(dayHeadings >= 2);  // each part of the days names its first month
    }

    // Every text of the table and the matrix lies between the rules of its
    // cell, for a realistic month and for heavy figures and long names.
    void everyTextStaysInItsCell_data()
    {
        QTest::addColumn<QList<TradeSheet>>("sheets");
        QTest::addColumn<int>("fontSize");  // of the matrix
        // A fixed seed keeps the random figures the same on every run.
        QRandomGenerator random(7);
        QList<TradeSheet> month;
        QList<TradeSheet> heavy;
        QList<TradeSheet> huge;
        for (int day = 0; day < 31; ++day) {
            const QString date = QDate(2021, 8, 1).addDays(day).toString(QStringLiteral("yyyy/MM/dd"));
            QStringList usual;
            QStringList large;
            QStringList largest;
            for (int k = 1; k <= 14; ++k) {
                // Personnel from 2 to 16, half of them with .5, and a third field from 0 to 2.
                usual << QStringLiteral("業者%1;%2%3;%4")
                             .arg(k)
                             .arg(2 + random.bounded(15))
                             .arg(random.bounded(2) ? ".5" : "")
                             .arg(random.bounded(3));
                // Long company names with six-figure personnel and a .25 fraction stress both the
                // name and the figure columns.
                large << QStringLiteral("株式会社たいへん長い名前の専門工事業者%1;%2.25;1.5")
                             .arg(k)
                             .arg(100000 + random.bounded(900000));
                largest << QStringLiteral("業者%1;999999999.99;0").arg(k);
            }
            month << TradeSheet{date, usual.join(u'/')};
            heavy << TradeSheet{date, large.join(u'/')};
            huge << TradeSheet{date, largest.join(u'/')};
        }
        QTest::newRow("a realistic month") << month << 7;
        QTest::newRow("six-figure days, long names") << heavy << 6;
        // The expected size of every matrix text: 7 pt for the realistic month, 6 pt for the heavy
        // ones.
        QTest::newRow("ten-figure days") << huge << 6;
    }

    void everyTextStaysInItsCell()
    {
        QFETCH(QList<TradeSheet>, sheets);
        QFETCH(int, fontSize);
        const TradeReport report = reportOf(sheets);
        PageRecorder device;
        QVERIFY(printTradeReport(report, QStringLiteral("〇〇〇〇新築工事"), device));
        int checked = 0;
        QList<int> matrixSizes;
        for (const QList<DrawCall> &page : std::as_const(device.pages)) {
            QList<DrawCall> rules;
            for (const DrawCall &call : page) {
                // Vertical rules only; they bound the cells from left and right.
                if (call.kind == DrawCall::Line && call.x == call.x2)
                    rules << call;
            }
            for (const DrawCall &call : page) {
                if (call.kind != DrawCall::Text)
                    continue;
                // textBox gives the extent actually drawn, scaling included, not just the anchor.
                const QRect box = device.canvas().textBox(call);
                int left = INT_MIN;
                int right = INT_MAX;
                // Of the rules spanning the text's height, the nearest at or left of its anchor is
                // its left edge and the nearest to its right is its right edge.
                for (const DrawCall &rule : std::as_const(rules)) {
                    if (call.y < std::min(rule.y, rule.y2) || call.y > std::max(rule.y, rule.y2))
                        continue;
                    if (rule.x <= call.x)
                        left = std::max(left, rule.x);
                    else
                        right = std::min(right, rule.x);
                }
                if (left == INT_MIN || right == INT_MAX)
                    continue;  // the heading lines stand outside the grids
                ++checked;
                // Strictly inside: a text touching a rule counts as overflowing.
                QVERIFY2(box.left() > left && box.right() < right,
                         qPrintable(QStringLiteral("'%1' at %2..%3 in the cell %4..%5")
                                        .arg(call.text)
                                        .arg(box.left())
                                        .arg(box.right())
                                        .arg(left)
                                        .arg(right)));
                // Texts under 8 pt are taken to be the matrix's.
                if (call.size < 8)
                    matrixSizes << call.size;
            }
        }
        // More texts than 14 trades times 31 days were checked, so the grids were reached.
        QVERIFY(checked > 14 * 31);
        // The matrix at 7 pt while a month fits, else at 6 pt, never less.
        QVERIFY(!matrixSizes.isEmpty());
        QCOMPARE(*std::min_element(matrixSizes.begin(), matrixSizes.end()), fontSize);
        QCOMPARE(*std::max_element(matrixSizes.begin(), matrixSizes.end()), fontSize);
        // Figures are grouped by thousands.
        QVERIFY(report.total().personnel.groupedText().contains(QLatin1Char(',')));
    }

    void theChartHasABarPerDayOrPerMonth_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("labels");  // the first ones
        QTest::addColumn<int>("bars");
        // Up to 62 days the chart has a bar per day, labelled by day number; from 63 it switches
        // to months, and from 36 * 31 + 1 days to years.
        QTest::newRow("two months of days") << 62 << QStringList{"20", "21"} << 62;
        QTest::newRow("longer: months") << 63 << QStringList{"2021/07", "2021/08", "2021/09"} << 3;
        QTest::newRow("three years: months") << 36 * 31 << QStringList{"2021/07", "2021/08"} << 38;  // to 2024/08/08
        QTest::newRow("longer: years") << 36 * 31 + 1 << QStringList{"2021年", "2022年", "2023年", "2024年"} << 4;
    }
    void theChartHasABarPerDayOrPerMonth()
    {
        QFETCH(int, days);
        QFETCH(QStringList, labels);
        QFETCH(int, bars);
        QList<TradeSheet> sheets;
        for (int d = 0; d < days; ++d)
            sheets.append({QDate(2021, 7, 20).addDays(d).toString(QStringLiteral("yyyy/MM/dd")),
                           QStringLiteral("A電気;0.1/B設備;%1").arg(d % 3)});
        const TradeReport report = reportOf(sheets);
        const QList<ChartColumn> columns = chartColumns(report);
        QStringList shown;
        double a = 0, b = 0, total = 0;
        for (const ChartColumn &column : columns) {
            shown << column.label;
            a += column.personnel.value(0);
            b += column.personnel.value(1);
            total += column.totalValue;
        }
        QCOMPARE(shown.mid(0, labels.size()), labels);
        QCOMPARE(columns.size(), bars);
        QCOMPARE(a, report.lines()[0].personnel.toDouble());
        QCOMPARE(b, report.lines()[1].personnel.toDouble());
        // The summed doubles are rounded to six places before parsing, so float noise does not
        // break the comparison with the exact total.
        QCOMPARE(ManDays::fromText(QString::number(total, 'f', 6)), report.total().personnel);
        QCOMPARE(columns.first().sunday, false);
        // From 2021/07/20 the sixth bar is a Sunday; it is flagged only when bars are per day,
        // i.e. when days is at most kMostChartDays.
        QCOMPARE(columns.size() > 5 && columns[5].sunday, days <= kMostChartDays);  // 2021/07/25
    }

    void aDeviceThatFailsIsReported()
    {
        FirstThreeSheets f;
        PageRecorder device;
        // Makes the recorder's begin fail, so printing stops before any page.
        device.failBegin = true;
        QVERIFY(!f.summary.printPages(device));
        QCOMPARE(f.dialogs.shown, QStringList{QStringLiteral("警告:情報不足で印刷出来ませんでした。")});
    }

    // A PDF that cannot be written says why and where, not that data is missing.
    void aPdfThatCannotBeWrittenNamesTheCause()
    {
        FirstThreeSheets f;
        test::FakeDialogs &dialogs = f.dialogs;
        QTemporaryDir dir;
        // A directory with the PDF's name makes the file impossible to write.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("集計.pdf")));
        PdfDevice device(dir.filePath(QStringLiteral("集計.pdf")));
        QVERIFY(!f.summary.printPages(device));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.shown.first().startsWith(QStringLiteral("警告:印刷を終えられませんでした（%1）。")
                                                      .arg(dir.filePath(QStringLiteral("集計.pdf")))),
                 qPrintable(dialogs.shown.first()));
        // The cause in Japanese (Qt's catalogue or the program's own).
        const QString cause = dialogs.shown.first().section(QStringLiteral("に書き込めませんでした。"), 1);
        QVERIFY2(!cause.isEmpty() && !cause.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                 qPrintable(cause));
    }
};
NIPPO_TEST(TradeOutputTests)

#include "test_tradeoutput.moc"
