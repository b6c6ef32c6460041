/*
 * Runs the command-line tool as a separate process through runTool and checks its exit code,
 * stdout and stderr for the list, totals, period, recalc, print, export and trades commands. Some
 * cases read fixture files from the NIPPO_TEST_DATA folder. Others build a Site in memory, write
 * it as a data file into a QTemporaryDir with ReportFile::buildLines and writeTextLines, and run
 * the tool on that. The cases expect exit 0 on success, 2 on misuse with a message on stderr, and
 * 1 when a file, figure or range cannot be used, usually with stdout empty.
 */
#include "common/textfile.h"
#include "document/recordlayout.h"
#include "document/reportfile.h"
#include "document/site.h"
#include "support/clitool.h"
#include "support/damagedfiles.h"
#include "support/testregistry.h"
#include "support/tradesite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using nippo::test::Result;
using nippo::test::runTool;

namespace {

// Joins a fixture name onto the test data folder that the build passes in as NIPPO_TEST_DATA.
QString fixture(const char *name)
{
    return QStringLiteral(NIPPO_TEST_DATA "/") + QString::fromLatin1(name);
}

}  // namespace

class CommandLine : public QObject
{
    Q_OBJECT
private slots:
    // Each sheet is one line of four tab-separated fields. The first field counts 1, 2, … in line
    // order, and the second holds a '/', as a date does.
    void listsTheSheets()
    {
        const Result result = runTool({QStringLiteral("list"), fixture("report_written.poo")});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList fields = lines[i].split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 4);
            QCOMPARE(fields[0], QString::number(i + 1));
            QVERIFY(fields[1].contains(QLatin1Char('/')));
        }
    }

    // The split keeps the empty piece after the final newline, so nine output lines give ten
    // pieces. The last real line, index 8, has 合 計 as its fifth field.
    void totalsOfASheet()
    {
        const Result result = runTool(
            {QStringLiteral("totals"), fixture("report_written.poo"), QStringLiteral("--sheet"), QStringLiteral("1")});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.out.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 10);  // nine lines and the final line end
        for (int r = 0; r < 9; ++r)
            QCOMPARE(lines[r].split(QLatin1Char('\t')).size(), 8);
        QCOMPARE(lines[8].split(QLatin1Char('\t')).at(4), QStringLiteral("合 計"));
    }

    // Sheets 1 and 2 give three lines, each ending in " 工数".
    void periodOfARange()
    {
        const Result result =
            runTool({QStringLiteral("period"), fixture("report_written.poo"), QStringLiteral("--from"),
                     QStringLiteral("1"), QStringLiteral("--to"), QStringLiteral("2")});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        for (const QString &line : lines)
            QVERIFY(line.endsWith(QStringLiteral(" 工数")));
    }

    // Sixteen sheets of tenths: the sums read as exact decimals.
    void periodSumsAreExact()
    {
        // The expected sums fix the number of work lines at 14: 16 sheets × 14 lines × 0.3 = 67.2,
        // 16 × 14 × 0.2 = 44.8, and 67.2 + 44.8 = 112. Added up as binary doubles, 0.3 and 0.2
        // could print with stray digits, so these exact texts show that the sums are kept as
        // decimals.
        nippo::Site site;
        nippo::RecordList list;
        list.resizeRows(16 + nippo::kInitialListRows);
        list.setStartupHeader();
        for (int row = 1; row <= 16; ++row) {
            list.setCell(row, nippo::kNoColumn, QString::number(row));
            // Zero-padded days keep the dates in yyyy/MM/dd form, for example 2021/06/01 through
            // 2021/06/16.
            list.setCell(row, nippo::kInstructionDateColumn,
                         QStringLiteral("2021/06/%1").arg(row, 2, 10, QLatin1Char('0')));
            for (int k = 1; k <= nippo::kWorkRowCount; ++k) {
                list.setCell(row, nippo::workRowColumn(k, nippo::WorkField::Actual), QStringLiteral("0.3"));
                list.setCell(row, nippo::overtimeColumn(k), QStringLiteral("0.2"));
            }
        }
        site.replaceRecords(list.allRows(), 16);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("tenths.poo"));
        QVERIFY(nippo::writeTextLines(path, nippo::ReportFile::buildLines(site)));
        const Result result = runTool({QStringLiteral("period"), path, QStringLiteral("--from"), QStringLiteral("1"),
                                       QStringLiteral("--to"), QStringLiteral("16")});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 QStringList({QStringLiteral("67.2 工数"), QStringLiteral("44.8 工数"), QStringLiteral("112 工数")}));
    }

    // -o takes a name without an extension. The tool writes both NAME.poo and NAME.bak with the
    // same bytes, and listing the new file gives exactly what listing the fixture gives.
    void recalcWritesTheFileAndItsBackup()
    {
        QTemporaryDir folder;
        const QString out = folder.filePath(QStringLiteral("再計算"));
        const Result result =
            runTool({QStringLiteral("recalc"), fixture("report_written.poo"), QStringLiteral("-o"), out});
        QCOMPARE(result.exitCode, 0);
        QFile data(out + QStringLiteral(".poo"));
        QFile backup(out + QStringLiteral(".bak"));
        QVERIFY(data.open(QIODevice::ReadOnly));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(data.readAll(), backup.readAll());
        const Result relisted = runTool({QStringLiteral("list"), out + QStringLiteral(".poo")});
        QCOMPARE(relisted.exitCode, 0);
        QCOMPARE(relisted.out, runTool({QStringLiteral("list"), fixture("report_written.poo")}).out);
    }

    // Misuse of options exits with 2, and a file that is missing or reads only in part exits with
    // 1. In each case stderr names the offending part and stdout stays empty.
    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList{} << 2 << "command";
        QTest::newRow("unknown command") << QStringList{"draw", "x.poo"} << 2 << "draw";
        QTest::newRow("totals without sheet") << QStringList{"totals", "x.poo"} << 2 << "--sheet";
        QTest::newRow("print without output") << QStringList{"print", "x.poo", "--from", "1", "--to", "2"} << 2 << "-o";
        QTest::newRow("unknown hidden field")
            << QStringList{"print",  QStringLiteral(NIPPO_TEST_DATA "/report_written.poo"),
                           "--from", "1",
                           "--to",   "1",
                           "--hide", "seal",
                           "-o",     "/tmp/x.pdf"}
            << 2 << "seal";
        QTest::newRow("missing file") << QStringList{"list", "/nonexistent/site.poo"} << 1 << "/nonexistent/site.poo";
        QTest::newRow("file that reads only partly")
            << QStringList{"list", QStringLiteral(NIPPO_TEST_DATA "/report_truncated.poo")} << 1
            << "report_truncated.poo";
    }
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Result result = runTool(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(result.out.isEmpty());
    }

    // --hide takes a comma-separated list. The page count counts "/Type /Page" followed by a
    // newline, carriage return or space, so "/Type /Pages" entries are not counted; two sheets
    // give two pages.
    void printWritesOnePagePerSheet()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("pages.pdf"));
        const Result result =
            runTool({QStringLiteral("print"), fixture("report_written.poo"), QStringLiteral("--from"),
                     QStringLiteral("1"), QStringLiteral("--to"), QStringLiteral("2"), QStringLiteral("--oldest-first"),
                     QStringLiteral("--hide"), QStringLiteral("confirm,staff"), QStringLiteral("-o"), pdf});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);
    }

    void printWithoutPagesWritesNoFile_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("wholly beyond the list") << "900"
                                                << "999";
        QTest::newRow("no sheet before the first") << "-5"
                                                   << "0";
    }

    // A range holding no sheet fails before any output is made: the PDF does not exist and the
    // temporary folder is still empty.
    void printWithoutPagesWritesNoFile()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("out.pdf"));
        const Result result = runTool({QStringLiteral("print"), fixture("report_written.poo"), QStringLiteral("--from"),
                                       from, QStringLiteral("--to"), to, QStringLiteral("-o"), pdf});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("に作業指示書はありません（作業指示書は No.1～")),
                 qPrintable(result.err));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(QDir(folder.path()).isEmpty());
    }

    // Sheet 2 holds "3人", which is not a number, as its actual personnel. print then fails naming
    // the file, the sheet and the text, writes no PDF, and totals for that sheet fails in the same
    // way.
    void printNamesTheSheetThatCannotBeDrawn()
    {
        QTemporaryDir folder;
        nippo::Site site;
        nippo::RecordList list;
        for (int row = 1; row <= 2; ++row) {
            list.setCell(row, nippo::kNoColumn, QString::number(row));
            list.setCell(row, nippo::kInstructionDateColumn, QStringLiteral("2021/06/0%1").arg(row));
            list.setCell(row, nippo::kWorkDateColumn, QStringLiteral("2021/06/0%1").arg(row));
        }
        list.setCell(2, nippo::workRowColumn(1, nippo::WorkField::Trade), QStringLiteral("A電気"));
        list.setCell(2, nippo::workRowColumn(1, nippo::WorkField::Actual), QStringLiteral("3人"));
        site.replaceRecords(list.allRows(), 2);
        const QString poo = folder.filePath(QStringLiteral("bad.poo"));
        QVERIFY(nippo::writeTextLines(poo, nippo::ReportFile::buildLines(site)));
        const Result result = runTool({QStringLiteral("print"), poo, QStringLiteral("--from"), QStringLiteral("1"),
                                       QStringLiteral("--to"), QStringLiteral("2"), QStringLiteral("-o"),
                                       folder.filePath(QStringLiteral("out.pdf"))});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("bad.poo")) && result.err.contains(QStringLiteral("No.2"))
                     && result.err.contains(QStringLiteral("3人")),
                 qPrintable(result.err));
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("out.pdf"))));
        const Result totals = runTool({QStringLiteral("totals"), poo, QStringLiteral("--sheet"), QStringLiteral("2")});
        QCOMPARE(totals.exitCode, 1);
        QVERIFY(totals.err.contains(QStringLiteral("3人")));
    }

    // "PK" is the zip signature that every xlsx file starts with; the size check only rules out a
    // near-empty package.
    void exportWritesAWorkbook()
    {
        QTemporaryDir folder;
        const QString xlsx = folder.filePath(QStringLiteral("range.xlsx"));
        const Result result =
            runTool({QStringLiteral("export"), fixture("report_written.poo"), QStringLiteral("--from"),
                     QStringLiteral("1"), QStringLiteral("--to"), QStringLiteral("2"), QStringLiteral("--newest-first"),
                     QStringLiteral("-o"), xlsx});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
        QFile file(xlsx);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(2) == "PK");  // a zip package
        QVERIFY(file.size() > 2000);
    }

    // The general help lists each command on its own line as "  NAME FILE.poo". A command's own
    // help starts with its usage line and mentions FILE.poo only once, so it holds no other
    // command.
    void helpForEveryCommand()
    {
        const Result result = runTool({QStringLiteral("--help")});
        QCOMPARE(result.exitCode, 0);
        for (const char *name : {"list", "totals", "period", "recalc", "print", "export", "trades"}) {
            const QString command = QString::fromLatin1(name);
            QVERIFY(result.out.contains(QStringLiteral("\n  %1 FILE.poo").arg(command)));
            // One command's help shows that command only.
            const Result own = runTool({command, QStringLiteral("--help")});
            QCOMPARE(own.exitCode, 0);
            QVERIFY2(own.out.startsWith(QStringLiteral("Usage: nippo-cli %1 FILE.poo").arg(command)),
                     qPrintable(own.out));
            QCOMPARE(own.out.count(QStringLiteral("FILE.poo")), 1);
        }
        const Result print = runTool({QStringLiteral("print"), QStringLiteral("--help")});
        QVERIFY(print.out.contains(QStringLiteral("--newest-first")) && print.out.contains(QStringLiteral("--hide")));
    }

    // What the window would tell goes to stderr as a warning line; the
    // command still succeeds.
    void noticesGoToStderr_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("list") << QStringList{QStringLiteral("list")};
        QTest::newRow("recalc") << QStringList{QStringLiteral("recalc"), QStringLiteral("-o")};
    }

    void noticesGoToStderr()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir folder;
        // recalc also needs -o and an output path, which are added only when the data row carries
        // more than the command name.
        QStringList call{arguments.first(), fixture("report_badbytes.poo")};
        if (arguments.size() > 1)
            call << arguments.mid(1) << folder.filePath(QStringLiteral("out"));
        const Result result = runTool(call);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err,
                 QStringLiteral(
                     "nippo-cli: 警告: %1 の 4 行目に読み取れない文字があり、〓 に置き換えました。（ほかに 1 行）\n")
                     .arg(fixture("report_badbytes.poo")));
    }
    // Damaged data files: the CLI tells what the window tells, on stderr,
    // fails where the window reads only in part, and never hangs.
    void damagedFiles()
    {
        // Every damaged file must give its own message and no NUL character on stderr. One read in
        // full exits 0 with a warning and lists kWholeSheets sheets; one read only in part fails
        // with nothing on stdout.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const nippo::test::DamagedFile &damaged : nippo::test::writeDamagedFiles(dir.path())) {
            const Result result =
                runTool({QStringLiteral("list"), dir.filePath(damaged.name + QStringLiteral(".poo"))});
            const QString context = damaged.name + QStringLiteral(": ") + result.err.left(300);
            QVERIFY2(result.err.contains(damaged.message), qPrintable(context));
            QVERIFY2(!result.err.contains(QChar(0)), qPrintable(context));
            if (damaged.read == nippo::test::DamagedRead::Whole) {
                QVERIFY2(result.exitCode == 0, qPrintable(context));
                QVERIFY2(result.err.contains(QStringLiteral("nippo-cli: 警告: ")), qPrintable(context));
                QCOMPARE(result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), nippo::test::kWholeSheets);
            } else {
                QVERIFY2(result.exitCode != 0, qPrintable(context));
                QVERIFY2(result.out.isEmpty(), qPrintable(context));
            }
        }
    }
};

NIPPO_TEST(CommandLine)

// nippo-cli trades: 出面集計 on stdout, as a workbook or as pages.
class TradesCommand : public QObject
{
    Q_OBJECT
    QTemporaryDir m_folder;
    // Written once in initTestCase() and shared by every case of this class, so no case may change
    // that file.
    QString m_poo;

    // Puts the command name and the shared data file in front of the given options.
    Result trades(const QStringList &options)
    {
        return runTool(QStringList{QStringLiteral("trades"), m_poo} + options);
    }

private slots:
    void initTestCase()
    {
        // Going by the expected table, each work line is "trade;actual;overtime" and lines are
        // joined by '/'. "A電気 " with a trailing space stays a trade of its own, and an empty or
        // blank trade is gathered under （職種なし）.
        nippo::Site site;
        nippo::test::fillTradeSite(site,
                                   {{"2021/07/31", "A電気;9"},
                                    {"2021/08/01", "A電気;2;0.5/B設備;0/A電気;1.5/;1/A電気 ;0.1"},
                                    {"2021/08/02", "B設備;0;0/C塗装;0.2;0.1/A電気;0.5"},
                                    {"2021/08/03", " ;0;0.5/D左官;0.1"}});
        m_poo = m_folder.filePath(QStringLiteral("site.poo"));
        QVERIFY(nippo::writeTextLines(m_poo, nippo::ReportFile::buildLines(site)));
    }

    void printsTheTable_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("lines");
        // A電気 counts 2 days (sheets 2 and 3), 2 + 1.5 + 0.5 = 4 人工 and 0.5 overtime. B設備 appears
        // only with zeros and counts 0 days. The 合計 row has 3 days (sheets 2 to 4), 5.4 人工 and 1.1
        // overtime, 6.5 in all. Trades keep the order in which they first appear.
        const QStringList august = {"職種\t日数\t人工\t残業\t計",   "A電気\t2\t4\t0.5\t4.5",   "B設備\t0\t0\t0\t0",
                                    "A電気 \t1\t0.1\t0\t0.1",       "C塗装\t1\t0.2\t0.1\t0.3", "D左官\t1\t0.1\t0\t0.1",
                                    "（職種なし）\t2\t1\t0.5\t1.5", "合計\t3\t5.4\t1.1\t6.5"};
        QTest::newRow("range") << QStringList{"--from", "2", "--to", "4"} << august;
        QTest::newRow("reversed range") << QStringList{"--from", "4", "--to", "2"} << august;
        QTest::newRow("month") << QStringList{"--month", "2021-08"} << august;
        QTest::newRow("july") << QStringList{"--month", "2021-07"}
                              << QStringList{"職種\t日数\t人工\t残業\t計", "A電気\t1\t9\t0\t9", "合計\t1\t9\t0\t9"};
        // A month without sheets still prints the header and a zero 合計 line and exits 0.
        QTest::newRow("no sheets") << QStringList{"--month", "2022-01"}
                                   << QStringList{"職種\t日数\t人工\t残業\t計", "合計\t0\t0\t0\t0"};
    }
    void printsTheTable()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, lines);
        const Result result = trades(options);
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
        QCOMPARE(result.out, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    // The -o extension picks between a workbook and PDF pages, and with either one nothing is
    // printed on stdout.
    void writesTheWorkbookAndThePages()
    {
        const QString xlsx = m_folder.filePath(QStringLiteral("trades.xlsx"));
        const QString pdf = m_folder.filePath(QStringLiteral("trades.pdf"));
        for (const QString &output : {xlsx, pdf}) {
            const Result result =
                trades({QStringLiteral("--month"), QStringLiteral("2021-08"), QStringLiteral("-o"), output});
            QCOMPARE(result.exitCode, 0);
            QVERIFY(result.out.isEmpty());
        }
        QFile book(xlsx);
        QVERIFY(book.open(QIODevice::ReadOnly));
        QCOMPARE(book.read(2), QByteArray("PK"));
        QFile pages(pdf);
        QVERIFY(pages.open(QIODevice::ReadOnly));
        QCOMPARE(pages.read(4), QByteArray("%PDF"));
    }

    void failsAndMisuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Either --month or a full --from/--to range is needed, never both and never half of one;
        // a bad month or an output without .xlsx or .pdf is misuse with exit 2. An output folder
        // that does not exist fails with 1 and names the file.
        QTest::newRow("no range") << QStringList{} << 2 << "either --month";
        QTest::newRow("range and month") << QStringList{"--month", "2021-08", "--from", "1", "--to", "2"} << 2
                                         << "either --month";
        QTest::newRow("half a range") << QStringList{"--from", "1"} << 2 << "--from A and --to B";
        QTest::newRow("bad month") << QStringList{"--month", "2021-13"} << 2 << "'2021-13'";
        QTest::newRow("other output") << QStringList{"--month", "2021-08", "-o", "out.txt"} << 2
                                      << "OUT.xlsx or OUT.pdf";
        QTest::newRow("missing folder") << QStringList{"--month", "2021-08", "-o", "/nonexistent-folder/t.xlsx"} << 1
                                        << "t.xlsx";
    }
    void failsAndMisuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Result result = trades(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
    }

    // Both a missing data file and a figure such as "3人" fail with 1, and stderr names the file
    // and, for the figure, its text.
    void aMissingFileOrABadFigureFails()
    {
        const Result missing = runTool({QStringLiteral("trades"), m_folder.filePath(QStringLiteral("none.poo")),
                                        QStringLiteral("--month"), QStringLiteral("2021-08")});
        QCOMPARE(missing.exitCode, 1);
        QVERIFY(missing.err.contains(QStringLiteral("none.poo")));

        nippo::Site site;
        nippo::test::fillTradeSite(site, {{"2021/08/01", "A電気;3人"}});
        const QString bad = m_folder.filePath(QStringLiteral("bad.poo"));
        QVERIFY(nippo::writeTextLines(bad, nippo::ReportFile::buildLines(site)));
        const Result result = runTool({QStringLiteral("trades"), bad, QStringLiteral("--from"), QStringLiteral("1"),
                                       QStringLiteral("--to"), QStringLiteral("1")});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("bad.poo")) && result.err.contains(QStringLiteral("3人")),
                 qPrintable(result.err));
    }
};

// A range through every command of the tool: the sheets that exist, a note
// on stderr when it named others, exit 1 with one message when it holds none.
class RangeCommands : public QObject
{
    Q_OBJECT
    QTemporaryDir m_folder;
    QString m_poo;

private slots:
    void initTestCase()
    {
        // Six sheets dated 2021/08/01 to 06, where sheet n has n actual personnel, so the sum over
        // a range is the sum of its numbers.
        nippo::Site site;
        QList<nippo::test::TradeSheet> sheets;
        for (int no = 1; no <= 6; ++no)
            sheets << nippo::test::TradeSheet{QStringLiteral("2021/08/%1").arg(no, 2, 10, QLatin1Char('0')),
                                              QStringLiteral("電気;%1;").arg(no)};
        nippo::test::fillTradeSite(site, sheets);
        m_poo = m_folder.filePath(QStringLiteral("six.poo"));
        QVERIFY(nippo::writeTextLines(m_poo, nippo::ReportFile::buildLines(site)));
    }

    void everyCommand_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("sum");  // actual personnel of the sheets taken; -1: refused
        QTest::addColumn<QString>("message");  // on stderr; empty for none
        // 2..4 gives 2 + 3 + 4 = 9 whichever way round the range is given. 3..99 is cut to 3..6,
        // giving 18, and 0..2 is cut to 1..2, giving 3, each with a note on stderr. Ranges with no
        // sheet at all are refused with exit 1.
        QTest::newRow("inside") << "2"
                                << "4" << 9 << QString();
        QTest::newRow("reversed") << "4"
                                  << "2" << 9 << QString();
        QTest::newRow("past the end")
            << "3"
            << "99" << 18
            << QStringLiteral("No.3～6（指定 3～99） の作業指示書を対象にします（ない番号は除きました）。");
        QTest::newRow("from 0") << "0"
                                << "2" << 3
                                << QStringLiteral(
                                       "No.1～2（指定 0～2） の作業指示書を対象にします（ない番号は除きました）。");
        QTest::newRow("wholly past") << "40"
                                     << "50" << -1
                                     << QStringLiteral(
                                            "No.40～50 に作業指示書はありません（作業指示書は No.1～6 です）。");
        QTest::newRow("zero") << "0"
                              << "0" << -1
                              << QStringLiteral("No.0～0 に作業指示書はありません（作業指示書は No.1～6 です）。");
        QTest::newRow("negative") << "-3"
                                  << "-1" << -1
                                  << QStringLiteral(
                                         "No.-3～-1 に作業指示書はありません（作業指示書は No.1～6 です）。");
    }

    void everyCommand()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, sum);
        QFETCH(QString, message);
        const QStringList range{QStringLiteral("--from"), from, QStringLiteral("--to"), to};
        // A refused range (sum < 0) must exit with 1 and any other with 0. With no expected
        // message stderr must be empty; otherwise it must contain the message.
        const auto check = [&](const Result &result, const char *command) {
            QVERIFY2(result.exitCode == (sum < 0 ? 1 : 0), command);
            if (message.isEmpty())
                QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
            else
                QVERIFY2(result.err.contains(message),
                         qPrintable(QLatin1String(command) + QLatin1Char(' ') + result.err));
        };
        const Result period = runTool(QStringList{QStringLiteral("period"), m_poo} + range);
        check(period, "period");
        if (sum >= 0)
            QCOMPARE(period.out.split(QLatin1Char('\n')).first(), QStringLiteral("%1 工数").arg(sum));
        const Result trades = runTool(QStringList{QStringLiteral("trades"), m_poo} + range);
        check(trades, "trades");
        if (sum >= 0)
            QVERIFY2(trades.out.contains(QStringLiteral("合計\t")), qPrintable(trades.out));
        // The third trades line is the 合計 row, and its third field is the 人工 total, which must
        // equal the expected sum.
        if (sum >= 0)
            QCOMPARE(trades.out.split(QLatin1Char('\n')).value(2).split(QLatin1Char('\t')).value(2),
                     QString::number(sum));
        for (const char *command : {"export", "print"}) {
            const QString output =
                m_folder.filePath(QStringLiteral("out.") + (qstrcmp(command, "print") == 0 ? "pdf" : "xlsx"));
            // The output is removed first, so its existence afterwards shows what this run did: it
            // is written only when the range held sheets.
            QFile::remove(output);
            const Result written = runTool(QStringList{QString::fromLatin1(command), m_poo} + range
                                           + QStringList{QStringLiteral("-o"), output});
            check(written, command);
            QCOMPARE(QFileInfo::exists(output), sum >= 0);
        }
    }

    // A sheet number that does not exist is refused.
    void totalsOfAMissingSheet_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("the first") << "1" << 0;
        QTest::newRow("the last") << "6" << 0;
        QTest::newRow("one past the last") << "7" << 1;
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("negative") << "-1" << 1;
    }

    // An existing sheet prints nine lines. Sheet 0, a negative number or one past the last is
    // refused with empty stdout and a message naming the number and the valid No.1～6.
    void totalsOfAMissingSheet()
    {
        QFETCH(QString, sheet);
        QFETCH(int, exitCode);
        const Result result = runTool({QStringLiteral("totals"), m_poo, QStringLiteral("--sheet"), sheet});
        QCOMPARE(result.exitCode, exitCode);
        if (exitCode == 0) {
            QCOMPARE(result.out.count(QLatin1Char('\n')), 9);
        } else {
            QVERIFY(result.out.isEmpty());
            QVERIFY2(result.err.contains(
                         QStringLiteral("No.%1 の作業指示書はありません（作業指示書は No.1～6 です）。").arg(sheet)),
                     qPrintable(result.err));
        }
    }
};

// A site of one sheet whose first work line has the trade 電気 and `actual`
// as 実施人員, written as a data file in `folder`.
QString oneFigureFile(const QTemporaryDir &folder, const QString &actual)
{
    nippo::Site site;
    nippo::test::fillTradeSite(site,
                               {{QStringLiteral("2021/06/04"), QStringLiteral("電気;") + actual + QLatin1Char(';')}});
    const QString path = folder.filePath(QStringLiteral("figure.poo"));
    nippo::writeTextLines(path, nippo::ReportFile::buildLines(site));
    return path;
}

class FigureReading : public QObject
{
    Q_OBJECT
private slots:
    // One reader for every command: a figure text is the same number in
    // totals, period, trades, recalc, print and export, or every one of them
    // refuses it with the same message naming the sheet, the line and the text.
    void everyCommandReadsAFigureAlike_data()
    {
        // "1e5" is read as 100000 and surrounding spaces are dropped. Full-width digits, grouping
        // commas, ideographic spaces, tabs, inf, nan and hexadecimal are refused. Values must stay
        // below 10^20, and more than nine decimals are rounded to nine with a note.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");  // empty: refused
        QTest::addColumn<QString>("reason");  // the refusal, or 丸めて for a rounded read
        const QString notANumber = QStringLiteral("は浮動小数点数ではありません");
        const QString tooLarge = QStringLiteral("は大きすぎます（扱える数は 10の20乗 未満です）");
        const QString rounded = QStringLiteral("小数第9位に丸めて読みました");
        QTest::newRow("1e5") << "1e5"
                             << "100000" << QString();
        QTest::newRow("1e 5") << "1e 5" << QString() << notANumber;
        QTest::newRow("full-width digits") << "１２" << QString() << notANumber;
        QTest::newRow("grouping comma") << "1,000" << QString() << notANumber;
        QTest::newRow("spaces around") << " 3 "
                                       << "3" << QString();
        QTest::newRow("ideographic space") << "\u3000" << QString() << notANumber;
        QTest::newRow("tab") << "\t" << QString() << notANumber;
        QTest::newRow("inf") << "inf" << QString() << notANumber;
        QTest::newRow("nan") << "nan" << QString() << notANumber;
        QTest::newRow("hexadecimal") << "0x10" << QString() << notANumber;
        QTest::newRow("10^20 - 10^-9") << "99999999999999999999.999999999"
                                       << "99999999999999999999.999999999" << QString();
        QTest::newRow("10^20") << "100000000000000000000" << QString() << tooLarge;
        QTest::newRow("ten decimals") << "0.1234567891"
                                      << "0.123456789" << rounded;
        QTest::newRow("the most digits") << "12345678901234567890.123456789"
                                         << "12345678901234567890.123456789" << QString();
        QTest::newRow("one digit more") << "12345678901234567890.1234567891"
                                        << "12345678901234567890.123456789" << rounded;
    }
    void everyCommandReadsAFigureAlike()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString path = oneFigureFile(folder, text);
        const QString one = QStringLiteral("1");
        const QList<QStringList> commands = {
            {QStringLiteral("totals"), path, QStringLiteral("--sheet"), one},
            {QStringLiteral("period"), path, QStringLiteral("--from"), one, QStringLiteral("--to"), one},
            {QStringLiteral("trades"), path, QStringLiteral("--from"), one, QStringLiteral("--to"), one},
            {QStringLiteral("recalc"), path, QStringLiteral("-o"), folder.filePath(QStringLiteral("out.poo"))},
            {QStringLiteral("print"), path, QStringLiteral("--from"), one, QStringLiteral("--to"), one,
             QStringLiteral("-o"), folder.filePath(QStringLiteral("out.pdf"))},
            {QStringLiteral("export"), path, QStringLiteral("--from"), one, QStringLiteral("--to"), one,
             QStringLiteral("-o"), folder.filePath(QStringLiteral("out.xlsx"))},
        };
        const QString refusal = QStringLiteral("No.1 の 1 行目 実施人員: '%1' %2").arg(text, reason);
        for (const QStringList &command : commands) {
            const Result result = runTool(command);
            const QByteArray name = command.first().toUtf8();
            if (value.isEmpty()) {
                QVERIFY2(result.exitCode == 1, name.constData());
                QVERIFY2(result.err.contains(refusal), qPrintable(command.first() + QLatin1Char(' ') + result.err));
                continue;
            }
            QVERIFY2(result.exitCode == 0, qPrintable(command.first() + QLatin1Char(' ') + result.err));
            // A rounded read is told once, by every command.
            QCOMPARE(result.err.count(QStringLiteral("丸めて")), reason.isEmpty() ? 0 : 1);
            const QStringList lines = result.out.split(QLatin1Char('\n'));
            if (command.first() == QLatin1String("totals"))
                QCOMPARE(lines.value(0).split(QLatin1Char('\t')).value(1), value);
            else if (command.first() == QLatin1String("period"))
                QCOMPARE(lines.value(0), value + QStringLiteral(" 工数"));
            else if (command.first() == QLatin1String("trades"))
                QCOMPARE(lines.value(1).split(QLatin1Char('\t')).value(2), value);
        }
    }

    // --month takes yyyy-mm with a year the era calendar knows, nothing else.
    void monthIsAYearAndAMonth_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("exitCode");
        // --month accepts years 1868 to 9999 written with four digits and months 01 to 12.
        // Anything else is a usage error with exit 2 and a Usage: text on stderr.
        QTest::newRow("a month") << "2021-06" << 0;
        QTest::newRow("the first year") << "1868-01" << 0;
        QTest::newRow("the last year") << "9999-12" << 0;
        QTest::newRow("before the first year") << "1867-12" << 2;
        QTest::newRow("a sign before") << "-2019-04" << 2;
        QTest::newRow("five-digit year") << "10000-01" << 2;
        QTest::newRow("month 13") << "2021-13" << 2;
        QTest::newRow("month 0") << "2021-00" << 2;
        QTest::newRow("one-digit month") << "2021-6" << 2;
        QTest::newRow("a day after") << "2021-06-01" << 2;
    }
    void monthIsAYearAndAMonth()
    {
        QFETCH(QString, month);
        QFETCH(int, exitCode);
        QTemporaryDir folder;
        const Result result = runTool(
            {QStringLiteral("trades"), oneFigureFile(folder, QStringLiteral("1")), QStringLiteral("--month"), month});
        QCOMPARE(result.exitCode, exitCode);
        if (exitCode == 2)
            QVERIFY2(result.err.contains(QStringLiteral("Usage:")), qPrintable(result.err));
    }

    // The range note says the range asked for, up to the largest number taken.
    void rangeNoteSaysTheRangeAskedFor()
    {
        // The largest int is accepted as --to. The note shows both the sheets taken, No.1～1, and
        // the range as asked for.
        QTemporaryDir folder;
        const Result result =
            runTool({QStringLiteral("period"), oneFigureFile(folder, QStringLiteral("1")), QStringLiteral("--from"),
                     QStringLiteral("1"), QStringLiteral("--to"), QStringLiteral("2147483647")});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.err.contains(QStringLiteral("No.1～1（指定 1～2147483647）")), qPrintable(result.err));
    }
};

NIPPO_TEST(TradesCommand)
NIPPO_TEST(RangeCommands)
NIPPO_TEST(FigureReading)
#include "test_cli.moc"
