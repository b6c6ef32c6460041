/*
 * Checks the period totals over a range of sheets and the list actions built on them.
 * computePeriodTotals is called directly on records that fillSite builds from compact sheet
 * strings. It is also reached through SheetCommands, whose list presses and releases set the range
 * texts, the preview row and the three total labels. Sums are compared with exact decimals counted
 * in thousandths. Very large figures must either sum without an exponent or be refused with a
 * ConversionError naming the sheet and line, in the trade report and crew totals as well. Deleting
 * a range, with renumbering and recomputed totals, and searching by date through fake dialogs are
 * covered too.
 */
#include "common/text.h"
#include "rules/crewtotals.h"
#include "rules/periodtotals.h"
#include "rules/tradereport.h"
#include "document/recordlayout.h"
#include "document/recordlist.h"
#include "editing/listoperations.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "editing/viewstate.h"
#include "document/site.h"
#include "support/fakedialogs.h"
#include "support/testregistry.h"
#include "support/siterows.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace nippo;
using namespace nippo::test;

namespace {

// Work lines "trade;actual;overtime/…" of the fixture's sheets 1..7.
const QStringList kSheets = {
    QStringLiteral("A電気;1"),
    QStringLiteral("A電気;2;1"),
    QStringLiteral("A電気;4;0.5/B設備;2"),
    QStringLiteral("A電気;4;0.5/B設備;2"),
    QStringLiteral("A電気;4;0.5/B設備;2"),
    QStringLiteral(";5/ ;1;0.5"),
    QStringLiteral("C塗装;0.1/D左官;0.2"),
};

// Writes sheets dated from 2021/08/01 on, numbered 1.., into the site.
void fillSite(Site &site, const QStringList &sheets, const QStringList &dates = {})
{
    // The record list is written through the SiteRows wrapper. Sheets start at row 1, because row
    // 0 is the header row that the tests press and expect to count nothing.
    SiteRows listRows(site);
    RecordList &list = *listRows;
    for (int i = 0; i < sheets.size(); ++i) {
        const int row = i + 1;
        list.ensureRow(row);
        list.setCell(row, kNoColumn, QString::number(row));
        // Without a given date, sheet i+1 gets a zero-padded day, so row 3 gives 2021/08/03.
        // Instruction and work dates are set alike.
        const QString date =
            i < dates.size() ? dates[i] : QStringLiteral("2021/08/%1").arg(row, 2, 10, QLatin1Char('0'));
        list.setCell(row, kInstructionDateColumn, date);
        list.setCell(row, kWorkDateColumn, date);
        const QStringList lines = sheets[i].split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (int k = 1; k <= lines.size(); ++k) {
            const QStringList fields = lines[k - 1].split(QLatin1Char(';'));
            list.setCell(row, workRowColumn(k, WorkField::Trade), fields.value(0));
            list.setCell(row, workRowColumn(k, WorkField::Actual), fields.value(1));
            list.setCell(row, overtimeColumn(k), fields.value(2));
        }
    }
    // The sheet count is set last, to the number of strings given, so rows beyond it count as
    // empty rows.
    list.setSheetCount(int(sheets.size()));
}

// Gives the three label texts of a computed PeriodTotals, in the order total, overtime, sum,
// matching manDays.
QStringList periodTexts(const PeriodTotals &totals)
{
    return {totals.totalText(), totals.overtimeText(), totals.sumText()};
}

// Gives the same three texts as the list commands currently show them, which lets tests see labels
// that were kept after a failure.
QStringList periodTexts(SheetCommands &commands)
{
    return {commands.list().periodTotalText(), commands.list().periodOvertimeText(), commands.list().periodSumText()};
}

// Appends the man-day unit to each text, in the same order as both periodTexts overloads.
QStringList manDays(const QString &total, const QString &overtime, const QString &sum)
{
    const QString unit = QStringLiteral(" 工数");
    return {total + unit, overtime + unit, sum + unit};
}

// Lists the No. and instruction-date cells of rows first to last, to check renumbering and which
// sheets remain after a deletion.
QStringList noCells(const RecordList &list, int first, int last)
{
    QStringList cells;
    for (int r = first; r <= last; ++r)
        cells << list.cell(r, kNoColumn);
    return cells;
}

QStringList dateCells(const RecordList &list, int first, int last)
{
    QStringList cells;
    for (int r = first; r <= last; ++r)
        cells << list.cell(r, kInstructionDateColumn);
    return cells;
}

// A decimal text of a count of thousandths: 60200 → "60.2".
QString thousandthsText(qint64 thousandths)
{
    // For 60200 this gives "60" with fraction "200", trimmed to "2", hence "60.2". For 12000 the
    // fraction trims to nothing and the result is "12".
    QString text = QString::number(thousandths / 1000);
    QString fraction = QStringLiteral("%1").arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return fraction.isEmpty() ? text : text + QLatin1Char('.') + fraction;
}

// Thousandths of a personnel text with at most three decimals.
qint64 thousandthsOf(const QString &text)
{
    // A blank text counts as zero. "2.675" splits into 2 and "675", giving 2675. "0.5" pads "5" to
    // "500", giving 500. "12" has no fraction and gives 12000.
    if (isBlank(text))
        return 0;
    const QStringList parts = text.split(QLatin1Char('.'));
    const QString fraction = parts.value(1).leftJustified(3, QLatin1Char('0'));
    return parts[0].toLongLong() * 1000 + fraction.toLongLong();
}

}  // namespace

class PeriodTotalsTest : public QObject
{
    Q_OBJECT
private slots:
    void compute_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("texts");
        // In kSheets, sheets 3 to 5 each hold 4 + 2 actual and 0.5 overtime, which gives 18, 1.5
        // and 19.5. Dragging upwards must give the same result.
        QTest::newRow("sheets 3 to 5") << 3 << 5 << manDays("18", "1.5", "19.5");
        QTest::newRow("dragged upwards") << 5 << 3 << manDays("18", "1.5", "19.5");
        QTest::newRow("single row") << 4 << 4 << manDays("6", "0.5", "6.5");
        // Row 0 is the header and adds nothing. The range 0 to 2 therefore covers sheets 1 and 2:
        // 1 + 2 actual and 1 overtime.
        QTest::newRow("header row alone") << 0 << 0 << manDays("0", "0", "0");
        QTest::newRow("header down to sheet 2") << 0 << 2 << manDays("3", "1", "4");
        // Sheet 6 has one line with no trade and one with a blank trade, and both count: 5 + 1
        // actual and 0.5 overtime.
        QTest::newRow("untraded lines count") << 6 << 6 << manDays("6", "0.5", "6.5");
        QTest::newRow("decimal sum in short form") << 7 << 7 << manDays("0.3", "0", "0.3");
        // Rows after the seventh sheet add nothing. Sheet 5 gives 6 and 0.5, and sheets 6 and 7
        // give 6.3 and 0.5, so the totals are 12.3 and 1.
        QTest::newRow("into the empty rows") << 5 << 20 << manDays("12.3", "1", "13.3");
        QTest::newRow("whole list") << 1 << 27 << manDays("27.3", "3", "30.3");
        // A missing range end on either side, given as -1, yields zeros rather than an error.
        QTest::newRow("no start row") << -1 << 3 << manDays("0", "0", "0");
        QTest::newRow("no end row") << 3 << -1 << manDays("0", "0", "0");
    }
    void compute()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QStringList, texts);
        Site site;
        fillSite(site, kSheets);
        // Each data row gets a fresh site, and the totals are taken straight from the records
        // without any commands.
        QCOMPARE(periodTexts(computePeriodTotals(site.records, start, end)), texts);
    }

    // Generated sites with tenths, halves and thousandths: every range of
    // sheets sums to the exact decimal, counted in whole thousandths.
    void exactDecimalSums_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<QStringList>("values");
        // Tenths and 2.675 cannot be held exactly as doubles, so plain summing can drift from the
        // decimal result.
        const QStringList mixed = {"", "0.1", "0.2", "0.3", "0.5", "2.675", "1", "12"};
        QTest::newRow("tenths, 16 sheets") << quint32(1) << 16 << QStringList{"0.1", "0.2", "0.3", "4.1"};
        QTest::newRow("mixed, 60 sheets") << quint32(2) << 60 << mixed;
        QTest::newRow("mixed, 60 sheets, another seed") << quint32(3) << 60 << mixed;
        QTest::newRow("halves and 2.675") << quint32(4) << 40 << QStringList{"0.5", "2.675", "30.5"};
    }
    void exactDecimalSums()
    {
        QFETCH(quint32, seed);
        QFETCH(int, sheets);
        QFETCH(QStringList, values);
        // The fixed seed makes every generated site repeat from run to run.
        QRandomGenerator random(seed);
        Site site;
        QStringList rows;
        for (int i = 0; i < sheets; ++i) {
            QStringList lines;
            for (int k = 0; k < 14; ++k) {
                // Each line gets a trade T0 to T13 and random actual and overtime values. An empty
                // value from the mixed list leaves that cell blank.
                lines << QStringLiteral("T%1;%2;%3")
                             .arg(k)
                             .arg(values[random.bounded(values.size())], values[random.bounded(values.size())]);
            }
            rows << lines.join(QLatin1Char('/'));
        }
        fillSite(site, rows);
        const RecordList &list = site.records;
        int noisy = 0;
        // For each start, the exact thousandths sums grow as last moves on. Each range first to
        // last is therefore checked against its running total without summing it again.
        for (int first = 1; first <= sheets; ++first) {
            qint64 actual = 0;
            qint64 overtime = 0;
            double naive = 0;
            for (int last = first; last <= sheets; ++last) {
                for (int k = 1; k <= kWorkRowCount; ++k) {
                    actual += thousandthsOf(list.cell(last, workRowColumn(k, WorkField::Actual)));
                    overtime += thousandthsOf(list.cell(last, overtimeColumn(k)));
                    // naive adds the overtime as doubles. noisy counts the ranges where its
                    // formatted text differs from the exact one; it is only reported, never
                    // checked.
                    naive += readNumber(list.cell(last, overtimeColumn(k)));
                }
                if (numberText(naive) != thousandthsText(overtime))
                    ++noisy;
                const QStringList want =
                    manDays(thousandthsText(actual), thousandthsText(overtime), thousandthsText(actual + overtime));
                const QStringList got = periodTexts(computePeriodTotals(list, first, last));
                // The failure message names the first range whose texts differ, with both the
                // computed and the expected texts.
                if (got != want)
                    QFAIL(qPrintable(QStringLiteral("sheets %1 to %2: %3, expected %4")
                                         .arg(first)
                                         .arg(last)
                                         .arg(got.join(u'|'), want.join(u'|'))));
            }
        }
        qInfo("%d of the ranges would show noise when summed plainly", noisy);
    }

    // Sums far beyond a double's exact range stay exact, without exponent, in
    // the period totals and the 出面集計 alike; a figure beyond the largest
    // is refused naming its sheet and line.
    void hugeSums_data()
    {
        QTest::addColumn<QString>("value");  // every actual and overtime figure of three sheets of 14 lines
        QTest::addColumn<QString>("sum");  // 42 of them
        QTest::addColumn<QString>("refusal");  // the message when the figure is refused
        QTest::addColumn<QString>("today");  // the crew totals' 本日 total of sheet 3: 14 of them
        QTest::addColumn<QString>("cumulative");  // and its 累計: 84 of them
        // The value fills every actual and overtime figure. Sums stay exact even past 10^20: in
        // the largest row, 42 times 99999999999999999999.999999999 gives
        // 4199999999999999999999.999999958. So only single figures are bounded, not their sums.
        QTest::newRow("10^9") << "1000000000"
                              << "42000000000" << QString() << "14000000000"
                              << "84000000000";
        QTest::newRow("10^15") << "1000000000000000"
                               << "42000000000000000" << QString() << "14000000000000000"
                               << "84000000000000000";
        QTest::newRow("10^18") << "1000000000000000000"
                               << "42000000000000000000" << QString() << "14000000000000000000"
                               << "84000000000000000000";
        QTest::newRow("the largest") << "99999999999999999999.999999999"
                                     << "4199999999999999999999.999999958" << QString()
                                     << "1399999999999999999999.999999986"
                                     << "8399999999999999999999.999999916";
        QTest::newRow("one beyond")
            << "100000000000000000000" << QString()
            << QStringLiteral(
                   "No.1 の 1 行目 実施人員: '100000000000000000000' は大きすぎます（扱える数は 10の20乗 未満です）")
            << QString() << QString();
        QTest::newRow("as an exponent")
            << "1e20" << QString()
            << QStringLiteral("No.1 の 1 行目 実施人員: '1e20' は大きすぎます（扱える数は 10の20乗 未満です）")
            << QString() << QString();
    }

    void hugeSums()
    {
        QFETCH(QString, value);
        QFETCH(QString, sum);
        QFETCH(QString, refusal);
        QFETCH(QString, today);
        QFETCH(QString, cumulative);
        QStringList lines;
        for (int k = 0; k < kWorkRowCount; ++k)
            lines << QStringLiteral("T%1;%2;%2").arg(k).arg(value);
        Site site;
        fillSite(site, {lines.join(u'/'), lines.join(u'/'), lines.join(u'/')});
        try {
            // When a refusal is expected, reaching the next line means the figure was summed, and
            // the check fails. A thrown error is compared with the expected message instead.
            const PeriodTotals period = computePeriodTotals(site.records, 1, 3);
            QVERIFY2(refusal.isEmpty(), "a figure beyond the largest was summed");
            QCOMPARE(period.totalText(), sum + QStringLiteral(" 工数"));
            QCOMPARE(period.overtimeText(), sum + QStringLiteral(" 工数"));
            // The sum label must be the exact text of total plus overtime, with no exponent form.
            QCOMPARE(period.sumText(), (period.total + period.overtime).text() + QStringLiteral(" 工数"));
            QVERIFY(!period.sumText().contains(QLatin1Char('e')));
            // The trade report over the same three sheets must reach the same personnel total and
            // the same sum.
            const TradeReport report = TradeReport::compute(site.records, {1, 2, 3});
            QCOMPARE(report.total().personnel.text(), sum);
            QCOMPARE(report.total().sum(), period.total + period.overtime);
        } catch (const ConversionError &error) {
            QCOMPARE(error.message(), refusal);
        }
        // A refusal must also come from the trade report, because in the refused case the first
        // try stopped at computePeriodTotals.
        if (!refusal.isEmpty()) {
            try {
                TradeReport::compute(site.records, {1, 2, 3});
                QFAIL("the 出面集計 summed a figure beyond the largest");
            } catch (const ConversionError &error) {
                QCOMPARE(error.message(), refusal);
            }
        }
        // The crew totals of sheet 3: its own lines today, all three sheets in 累計.
        TotalsTable table;
        // The crew totals follow the same pattern: either the expected refusal, or the today and
        // 累計 cells from the data row.
        try {
            computeCrewTotals(site.records, 3, table);
            QVERIFY2(refusal.isEmpty(), "the crew totals summed a figure beyond the largest");
            QCOMPARE(table[totalsIndex(5, 8)], today);
            QCOMPARE(table[totalsIndex(7, 8)], cumulative);
        } catch (const ConversionError &error) {
            QCOMPARE(error.message(), refusal);
        }
    }

    void unreadablePersonnel()
    {
        Site site;
        // "4人" on sheet 2 is not a number, so any range that includes it throws, while sheet 1
        // alone still sums.
        fillSite(site, {QStringLiteral("A電気;4"), QStringLiteral("A電気;4人")});
        QVERIFY_THROWS_EXCEPTION(ConversionError, computePeriodTotals(site.records, 1, 2));
        QCOMPARE(periodTexts(computePeriodTotals(site.records, 1, 1)), manDays("4", "0", "4"));

        // Through the list view: a warning, and the labels keep their texts.
        test::FakeDialogs dialogs;
        SheetCommands commands(site, dialogs);
        // The first press and release select sheet 1 alone and set the labels to 4, 0, 4. The
        // second range, sheets 1 to 2, fails with one warning naming No.2 and leaves those labels
        // unchanged.
        commands.list().listPressed(1, 0, true);
        commands.list().listReleased(1, 0, false);
        commands.list().listPressed(1, 0, true);
        commands.list().listReleased(2, 0, false);
        QCOMPARE(periodTexts(commands), manDays("4", "0", "4"));
        QCOMPARE(dialogs.shown,
                 QStringList{QStringLiteral("警告:No.2 の 1 行目 実施人員: '4人' は浮動小数点数ではありません")});
    }

    void initialTexts()
    {
        Site site;
        test::FakeDialogs dialogs;
        SheetCommands commands(site, dialogs);
        // A fresh SheetCommands shows initialPeriodText in all three labels before any range is
        // chosen.
        QCOMPARE(initialPeriodText(), QStringLiteral("0  工数"));
        QCOMPARE(periodTexts(commands), (QStringList{"0  工数", "0  工数", "0  工数"}));
    }

    // Mouse events on the list: "press 3 left", "release 5 right", …
    void listMouse_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("rangeFirst");
        QTest::addColumn<QString>("rangeLast");
        QTest::addColumn<int>("preview");
        QTest::addColumn<QStringList>("texts");
        // Each row gives the range texts the view state must hold, the preview row, and the totals
        // the labels must show afterwards.
        QTest::newRow("drag from sheet 3 to 5") << QStringList{"press 3 left", "release 5 left"} << "3"
                                                << "5" << 5 << manDays("18", "1.5", "19.5");
        QTest::newRow("click on one sheet") << QStringList{"press 4 left", "release 4 left"} << "4"
                                            << "4" << 4 << manDays("6", "0.5", "6.5");
        QTest::newRow("dragged upwards") << QStringList{"press 5 left", "release 3 left"} << "5"
                                         << "3" << 3 << manDays("18", "1.5", "19.5");
        QTest::newRow("header row alone") << QStringList{"press 0 left", "release 0 left"} << "0"
                                          << "0" << 0 << manDays("0", "0", "0");
        // The fields show No. 5 ～ (nothing): no range, so no totals either.
        QTest::newRow("released on an empty row") << QStringList{"press 5 left", "release 12 left"} << "5"
                                                  << "" << 0 << manDays("0", "0", "0");
        QTest::newRow("released outside the cells") << QStringList{"press 3 left", "release -1 left"} << "3"
                                                    << "" << 0 << manDays("0", "0", "0");
        // A right press and release on sheet 6 after a drag from 3 extends the range end to 6: 18
        // + 6 actual and 1.5 + 0.5 overtime.
        QTest::newRow("right click after a drag")
            << QStringList{"press 3 left", "release 5 left", "press 6 right", "release 6 right"} << "3"
            << "6" << 6 << manDays("24", "2", "26");
        // After the range start text is changed to 4, a right press shows 3 again and leaves the
        // range at 3 to 5.
        QTest::newRow("right press shows the range start again")
            << QStringList{"press 3 left", "release 5 left", "set first 4", "press 6 right"} << "3"
            << "5" << 5 << manDays("18", "1.5", "19.5");
        QTest::newRow("untraded sheet") << QStringList{"press 6 left", "release 6 left"} << "6"
                                        << "6" << 6 << manDays("6", "0.5", "6.5");
    }
    void listMouse()
    {
        QFETCH(QStringList, events);
        QFETCH(QString, rangeFirst);
        QFETCH(QString, rangeLast);
        QFETCH(int, preview);
        QFETCH(QStringList, texts);

        Site site;
        fillSite(site, kSheets);
        test::FakeDialogs dialogs;
        SheetCommands commands(site, dialogs);
        for (const QString &event : events) {
            const QStringList parts = event.split(QLatin1Char(' '));
            const int row = parts[1].toInt();
            // "set" writes the range start text directly. For a press, the bool is true on a left
            // button; for a release, it is true on a right one.
            if (parts[0] == QLatin1String("set"))
                commands.viewState().setRangeFirst(parts[2]);
            else if (parts[0] == QLatin1String("press"))
                commands.list().listPressed(row, 1, parts[2] == QLatin1String("left"));
            else
                commands.list().listReleased(row, 1, parts[2] == QLatin1String("right"));
        }
        QCOMPARE(commands.viewState().rangeFirst(), rangeFirst);
        QCOMPARE(commands.viewState().rangeLast(), rangeLast);
        QCOMPARE(commands.list().previewRow(), preview);
        QCOMPARE(periodTexts(commands), texts);
        // None of these mouse ranges may raise a dialog, not even the empty or outside ones.
        QVERIFY(dialogs.shown.isEmpty());
    }

    void deleteRange_data()
    {
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("released");
        QTest::addColumn<bool>("workContent");
        QTest::addColumn<QString>("currentNo");
        // Either drag direction deletes sheets 3 and 4. The current No. is expected to be 8
        // afterwards, or 9 when every sheet has work content.
        QTest::newRow("rows 3 to 4") << 3 << 4 << false << "8";
        QTest::newRow("rows 4 up to 3") << 4 << 3 << false << "8";
        QTest::newRow("last sheet has work content") << 3 << 4 << true << "9";
    }
    void deleteRange()
    {
        QFETCH(int, pressed);
        QFETCH(int, released);
        QFETCH(bool, workContent);
        QFETCH(QString, currentNo);

        Site site;
        QStringList sheets;
        for (int i = 1; i <= 10; ++i)
            sheets << QStringLiteral("A電気;%1").arg(i);
        fillSite(site, sheets);
        if (workContent) {
            for (int r = 1; r <= 10; ++r)
                setSiteCell(site, r, workRowColumn(1, WorkField::Content1), QStringLiteral("配線"));
        }
        // The row count taken before lets the check below prove the list shrank by exactly the two
        // deleted rows.
        const int rowsBefore = site.records.rows();
        test::FakeDialogs dialogs;
        SheetCommands commands(site, dialogs);
        SheetEditor &editor = commands.editor();

        commands.list().listPressed(pressed, 0, true);
        commands.list().listReleased(released, 0, true);
        // The queued true answers the deletion question, so the delete goes ahead.
        dialogs.answers << true;
        commands.sheetList().deleteRange();

        const RecordList &list = site.records;
        // Sheets are renumbered 1 to 8, and row 9 loses its No. The dates 2021/08/03 and
        // 2021/08/04 are gone.
        QCOMPARE(noCells(list, 1, 9), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", ""}));
        QCOMPARE(dateCells(list, 1, 8),
                 (QStringList{"2021/08/01", "2021/08/02", "2021/08/05", "2021/08/06", "2021/08/07", "2021/08/08",
                              "2021/08/09", "2021/08/10"}));
        // Rows after the sheets are empty; moving on to the new sheet 9 stores nothing.
        for (int r = 9; r < list.rows(); ++r) {
            for (int c = 0; c < kColumnCount; ++c)
                QVERIFY2(list.cell(r, c).isEmpty(), qPrintable(QStringLiteral("row %1 column %2").arg(r).arg(c)));
        }
        QCOMPARE(list.rows(), rowsBefore - 2);
        QCOMPARE(site.records.sheetCount(), 8);
        QCOMPARE(editor.currentNo(), currentNo);
        QCOMPARE(dialogs.shown,
                 (QStringList{QStringLiteral("質問:No.3～No.4 の 2 枚を削除しますか？"),
                              QStringLiteral("情報:削除して並び替えしました。")}));
        // The totals of every remaining sheet were computed again.
        QCOMPARE(list.cell(3, totalsColumn(1, 0)), QStringLiteral("5"));
        QCOMPARE(list.cell(3, totalsColumn(3, 0)), QStringLiteral("8"));
        QCOMPARE(list.cell(8, totalsColumn(3, 0)), QStringLiteral("48"));
        QCOMPARE(list.cell(8, totalsColumn(7, 8)), QStringLiteral("48"));
    }

    void deleteRangeNamesABadCellAndKeepsTheScreenOnItsSheet()
    {
        Site site;
        QStringList sheets;
        for (int i = 1; i <= 10; ++i)
            sheets << (i == 7 ? QStringLiteral("A電気;3人") : QStringLiteral("A電気;%1").arg(i));
        fillSite(site, sheets);
        test::FakeDialogs dialogs;
        SheetCommands commands(site, dialogs);
        SheetEditor &editor = commands.editor();
        // The screen is on sheet 3, which lies inside the range to be deleted.
        editor.setCurrentNo(QStringLiteral("3"));
        commands.navigator().loadSheet();

        commands.list().listPressed(3, 0, true);
        commands.list().listReleased(4, 0, true);
        dialogs.answers << true;
        commands.sheetList().deleteRange();

        // The press shows No. 3 ～ 10 (the whole range the loaded sheet left
        // in the fields), whose totals cannot count No.7; the deletion is
        // made; the totals name the text they cannot count.
        QCOMPARE(dialogs.shown,
                 (QStringList{QStringLiteral("警告:No.7 の 1 行目 実施人員: '3人' は浮動小数点数ではありません"),
                              QStringLiteral("質問:No.3～No.4 の 2 枚を削除しますか？"),
                              QStringLiteral("警告:No.5 の 1 行目 実施人員: '3人' は浮動小数点数ではありません"),
                              QStringLiteral("情報:削除して並び替えしました。")}));
        // Row 3 now holds the former sheet 5.
        QCOMPARE(site.records.cell(3, kInstructionDateColumn), QStringLiteral("2021/08/05"));
        // What the screen shows is the sheet its No. names, so writing it
        // changes nothing.
        const int no = editor.currentNo().toInt();
        // Whatever No. the editor lands on must lie within the eight remaining sheets.
        QVERIFY(no >= 1 && no <= 8);
        QCOMPARE(editor.field(kInstructionDateColumn), site.records.cell(no, kInstructionDateColumn));
        const QString trade = site.records.cell(no, workRowColumn(1, WorkField::Actual));
        commands.fields().writeSheet();
        QCOMPARE(site.records.cell(no, workRowColumn(1, WorkField::Actual)), trade);
        // The last row still holds the former sheet 10, so the write landed on the editor's own
        // sheet.
        QCOMPARE(site.records.cell(8, kInstructionDateColumn), QStringLiteral("2021/08/10"));
    }

    void deleteRangeNeedsPressAndRelease_data()
    {
        QTest::addColumn<QStringList>("events");
        // Without a press and a release on sheet rows, deleteRange does nothing: no renumbering
        // and no question shown. A header row at either end counts as none.
        QTest::newRow("nothing pressed") << QStringList{};
        QTest::newRow("header row pressed") << QStringList{"press 0", "release 4"};
        QTest::newRow("header row released") << QStringList{"press 3", "release 0"};
    }
    void deleteRangeNeedsPressAndRelease()
    {
        QFETCH(QStringList, events);
        Site site;
        fillSite(site, {"A電気;1", "A電気;2", "A電気;3", "A電気;4"});
        test::FakeDialogs dialogs;
        SheetCommands commands(site, dialogs);
        for (const QString &event : events) {
            // section(' ', 1) takes the text after the first space as the row number.
            const int row = event.section(QLatin1Char(' '), 1).toInt();
            if (event.startsWith(QLatin1String("press")))
                commands.list().listPressed(row, 0, true);
            else
                commands.list().listReleased(row, 0, true);
        }
        commands.sheetList().deleteRange();
        QCOMPARE(noCells(site.records, 1, 4), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(site.records.sheetCount(), 4);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void searchDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("closed");
        // Sheets 2 and 3 both carry 2021/08/26, and the preview goes to row 3.
        QTest::newRow("two sheets share the date") << "2021/08/26" << 3 << false << QStringList{"カレンダー"} << false;
        QTest::newRow("one sheet") << "2021/08/25" << 1 << false << QStringList{"カレンダー"} << false;
        QTest::newRow("last sheet") << "2021/08/30" << 5 << false << QStringList{"カレンダー"} << false;
        // A date with no sheet leaves the preview on row 1, marks the search failed, and shows an
        // information message after the calendar.
        QTest::newRow("no sheet") << "2021/09/30" << 1 << true
                                  << QStringList{"カレンダー", "情報:検索した日付のデーターはありませんでした。"}
                                  << false;
        // 閉じる leaves the date the calendar showed, which is searched.
        QTest::newRow("closed on a shown date") << "2021/08/27" << 4 << false << QStringList{"カレンダー"} << true;
    }
    void searchDate()
    {
        QFETCH(QString, date);
        QFETCH(int, row);
        QFETCH(bool, failed);
        QFETCH(QStringList, shown);
        QFETCH(bool, closed);

        Site site;
        fillSite(site, {"A電気;1", "A電気;2", "A電気;3", "A電気;4", "A電気;5"},
                 {"2021/08/25", "2021/08/26", "2021/08/26", "2021/08/27", "2021/08/30"});
        test::FakeDialogs dialogs;
        // The fake calendar returns this date. Setting picked to false stands for closing it with
        // 閉じる, and the shown date is still searched.
        dialogs.dates << test::FakeDialogs::picked(date);
        dialogs.dates.last().picked = !closed;
        SheetCommands commands(site, dialogs);
        // The spy checks that listRowShown is emitted exactly once, carrying the preview row.
        QSignalSpy rowShown(&commands.viewState(), &ViewState::listRowShown);

        commands.list().searchDate();

        QCOMPARE(commands.list().searchedDate(), date);
        QCOMPARE(commands.list().previewRow(), row);
        QCOMPARE(commands.list().searchFailed(), failed);
        QCOMPARE(rowShown.count(), 1);
        QCOMPARE(rowShown.first().first().toInt(), row);
        QCOMPARE(dialogs.shown, shown);
    }
};

// Registers the test class. The moc include is needed for the Q_OBJECT class declared in this
// file.
NIPPO_TEST(PeriodTotalsTest)

#include "test_periodtotals.moc"
