/*
 * Tests runPrint by driving it with fake page devices and fake dialogs, then checking the outcome,
 * the job title, the sequence of device calls and any warning shown. RecordingDevice logs
 * "begin:<title>", then each page's drawn "No." text, a "page" marker for each newPage() call, and
 * a final "end" or "discard". sixSheets() builds the six-sheet site that most cases use. The cases
 * cover page order and titles, errors caught before or during the job, device refusals, the
 * proposed PDF file name, and real PDF output.
 */
#include "output/pagecanvas.h"
#include "output/printrun.h"
#include "document/recordlayout.h"
#include "document/site.h"
#include "support/fakedialogs.h"
#include "support/pdfpages.h"
#include "support/testregistry.h"
#include "support/siterows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace nippo;
using namespace nippo::test;

namespace {

// The bare warning shown when printing cannot go ahead; failures found while drawing a sheet
// append a parenthesised detail to it.
const QString kWarning = QStringLiteral("警告:情報不足で印刷出来ませんでした。");

// Logs the job: "begin:<title>", "page", "end", and the "No." of every page drawn.
class RecordingDevice : public PageDevice
{
public:
    explicit RecordingDevice(const test::FakeDialogs &dialogs) : m_dialogs(dialogs) {}

    QStringList log;
    // Number of dialog messages already shown when end() or discard() ran; -1 means neither ran. A
    // 0 after a failure shows that the warning came after the discard.
    int messagesAtEnd = -1;
    int failingPage = 0;  // newPage() fails when it would start this page

    PageCanvas *begin(const QString &title) override
    {
        log << QStringLiteral("begin:") + title;
        // Drops drawing left over from an earlier job so that it cannot reach the first page's
        // log.
        m_canvas.calls.clear();
        return &m_canvas;
    }
    bool newPage() override
    {
        // Flushing before logging "page" places each page's No. ahead of its marker, which gives
        // logs such as "No.5", "page", "No.4".
        flushPage();
        log << QStringLiteral("page");
        // The count includes the marker just added, so the first call is starting page 2 (1 + 1).
        // With failingPage 3 the second call fails, and 0 never matches, so it never fails.
        return log.count(QStringLiteral("page")) + 1 != failingPage;
    }
    bool end() override
    {
        // Flushes the last page, which no newPage() call follows.
        flushPage();
        log << QStringLiteral("end");
        messagesAtEnd = int(m_dialogs.shown.size());
        return true;
    }
    void discard() override
    {
        // Clears without flushing, so the No. of a discarded page never reaches the log.
        m_canvas.calls.clear();
        log << QStringLiteral("discard");
        messagesAtEnd = int(m_dialogs.shown.size());
    }

private:
    void flushPage()
    {
        // Only drawn texts that begin with "No." are logged; all other text on the page is
        // ignored.
        for (const DrawCall &call : m_canvas.texts()) {
            if (call.text.startsWith(QStringLiteral("No.")))
                log << call.text;
        }
        m_canvas.calls.clear();
    }

    const test::FakeDialogs &m_dialogs;
    RecordingCanvas m_canvas;
};

// Six sheets, work dates 2021/08/01 to 2021/08/06.
std::unique_ptr<Site> sixSheets()
{
    // Row N gets No. N, instruction and work date 2021/08/0N, weather, trade "電気" and actual
    // personnel N on work row 1.
    auto site = std::make_unique<Site>();
    for (int row = 1; row <= 6; ++row) {
        setSiteCell(*site, row, kNoColumn, QString::number(row));
        // The number is padded to two digits with '0', so row 3 gives "2021/08/03".
        setSiteCell(*site, row, kInstructionDateColumn, QStringLiteral("2021/08/%1").arg(row, 2, 10, QLatin1Char('0')));
        setSiteCell(*site, row, kWorkDateColumn, QStringLiteral("2021/08/%1").arg(row, 2, 10, QLatin1Char('0')));
        setSiteCell(*site, row, kWeatherColumn, QStringLiteral("晴"));
        setSiteCell(*site, row, workRowColumn(1, WorkField::Trade), QStringLiteral("電気"));
        setSiteCell(*site, row, workRowColumn(1, WorkField::Actual), QString::number(row));
    }
    // The sheet count is set on its own; the cells written above do not set it.
    setSiteSheetCount(*site, 6);
    return site;
}

}  // namespace

// Each slot is a Qt Test case; a slot ending in _data supplies the rows for the slot of the same
// name without the suffix.
class TestPrintRun : public QObject
{
    Q_OBJECT

private slots:
    // A list title spans the first and last work dates as yyyymmdd. With oldestAtBottom the
    // highest No. prints first. A sheet title pads the No. to three digits.
    void pageOrderAndTitle_data()
    {
        QTest::addColumn<bool>("listView");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("oldestAtBottom");
        QTest::addColumn<QStringList>("log");

        // Range 3 to 5 prints three pages in the order 5, 4, 3, with two newPage() calls between
        // them.
        QTest::newRow("list 3-5, oldest at bottom")
            << true << "3"
            << "5" << true
            << QStringList{"begin:作業指示書【20210803～20210805】", "No.5", "page", "No.4", "page", "No.3", "end"};
        QTest::newRow("list 3-5, oldest on top")
            << true << "3"
            << "5" << false
            << QStringList{"begin:作業指示書【20210803～20210805】", "No.3", "page", "No.4", "page", "No.5", "end"};
        // A single sheet needs no newPage() call, and the title repeats its date on both sides.
        QTest::newRow("list, one sheet") << true << "6"
                                         << "6" << true
                                         << QStringList{"begin:作業指示書【20210806～20210806】", "No.6", "end"};
        QTest::newRow("sheet view, No. 5")
            << false << "5"
            << "5" << true << QStringList{"begin:005_作業指示書【20210805】", "No.5", "end"};
    }

    void pageOrderAndTitle()
    {
        QFETCH(bool, listView);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, oldestAtBottom);
        QFETCH(QStringList, log);

        auto site = sixSheets();
        // The option is set through writable() before the run, so runPrint sees it.
        site->writable().printOptions.oldestAtBottom = oldestAtBottom;
        test::FakeDialogs dialogs;
        RecordingDevice device(dialogs);
        // A sheet request takes the work date from the row numbered by first, so "5" gives
        // "2021/08/05".
        const PrintRequest request = listView
            ? PrintRequest::list(first, last)
            : PrintRequest::sheet(first, site->records.cell(first.toInt(), kWorkDateColumn));
        QCOMPARE(runPrint(*site, request, dialogs, device), PrintOutcome::Printed);
        QCOMPARE(device.log, log);
        // A successful run shows no dialog at all.
        QVERIFY(dialogs.shown.isEmpty());
    }

    void sheetTitle_data()
    {
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("title");
        QTest::newRow("7") << "7"
                           << "007_作業指示書【20210806】";
        QTest::newRow("42") << "42"
                            << "042_作業指示書【20210806】";
        QTest::newRow("123") << "123"
                             << "123_作業指示書【20210806】";
    }

    // The title comes from the request's number and date: 7 becomes "007" and 123 stays "123". An
    // empty Site is enough for this.
    void sheetTitle()
    {
        QFETCH(QString, no);
        QFETCH(QString, title);
        Site site;
        QCOMPARE(printTitle(site, PrintRequest::sheet(no, QStringLiteral("2021/08/06")), no.toInt(), no.toInt()),
                 title);
    }

    void pageShowsTheSheetOfItsNumber()
    {
        // Row 4 claims No. 2: the page is drawn from row 2.
        auto site = sixSheets();
        setSiteCell(*site, 4, kNoColumn, QStringLiteral("2"));
        site->writable().printOptions.oldestAtBottom = false;
        test::FakeDialogs dialogs;
        RecordingDevice device(dialogs);
        // The title still takes its dates from rows 3 and 4, while the second page shows the No.
        // it was drawn with, 2.
        QCOMPARE(runPrint(*site, PrintRequest::list("3", "4"), dialogs, device), PrintOutcome::Printed);
        QCOMPARE(device.log, (QStringList{"begin:作業指示書【20210803～20210804】", "No.3", "page", "No.2", "end"}));
    }

    // Row 0 leaves every cell untouched. devicesAsked is 0 when the error is caught while the
    // pages are listed, and 1 when it is caught after a device was chosen.
    void noPagesOrABadSheetSendNoJob_data()
    {
        QTest::addColumn<bool>("listView");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("devicesAsked");
        QTest::addColumn<QString>("message");

        // Caught while listing the pages: no device is asked for.
        QTest::newRow("unsaved sheet") << false << "7"
                                       << "7" << 0 << 0 << "" << 0 << kWarning;
        // Blanking the No. cell of row 3 stops the run before any device is chosen.
        QTest::newRow("No. cell empty") << true << "3"
                                        << "5" << 3 << int(kNoColumn) << "" << 0 << kWarning;
        QTest::newRow("No. beyond the list") << true << "3"
                                             << "5" << 5 << int(kNoColumn) << "999" << 0 << kWarning;
        // Caught while drawing the pages before the document starts: the sheet, the line and the text are named.
        QTest::newRow("personnel not a number")
            << true << "3"
            << "5" << 4 << workRowColumn(2, WorkField::Planned) << "二人" << 1
            << kWarning + QStringLiteral("（No.4 の 2 行目 予定人員: '二人' は浮動小数点数ではありません）");
        QTest::newRow("seal size not a number") << true << "3"
                                                << "5" << 3 << sealColumn(1) << "大" << 1
                                                << kWarning + QStringLiteral("（No.3: '大' は整数ではありません）");
    }

    void noPagesOrABadSheetSendNoJob()
    {
        QFETCH(bool, listView);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, devicesAsked);
        QFETCH(QString, message);

        auto site = sixSheets();
        site->writable().basic.useSealImage = true;
        // Only the "unsaved sheet" row uses row 0. It names No.7, which is beyond the six sheets.
        if (row > 0)
            setSiteCell(*site, row, column, text);
        test::FakeDialogs dialogs;
        RecordingDevice device(dialogs);
        int asked = 0;
        // Counts how often a device is requested. Handing back the recorder lets its empty log
        // prove that no job was begun, even after a device was chosen.
        const DeviceChooser choose = [&](const QString &) -> PageDevice * {
            ++asked;
            return &device;
        };
        const PrintRequest request =
            listView ? PrintRequest::list(first, last) : PrintRequest::sheet(first, QStringLiteral("2021/08/07"));
        QCOMPARE(runPrint(*site, request, dialogs, choose), PrintOutcome::Failed);
        QCOMPARE(asked, devicesAsked);
        QVERIFY2(device.log.isEmpty(), qPrintable(device.log.join(',')));
        QCOMPARE(dialogs.shown, QStringList{message});
    }

    // With failingPage 3, pages 5 and 4 are drawn, the second newPage() fails, and the job is
    // discarded instead of ended. messagesAtEnd being 0 shows that the warning followed the
    // discard.
    void deviceFailureDiscardsTheJobThenWarns()
    {
        auto site = sixSheets();
        test::FakeDialogs dialogs;
        RecordingDevice device(dialogs);
        device.failingPage = 3;
        QCOMPARE(runPrint(*site, PrintRequest::list("3", "5"), dialogs, device), PrintOutcome::Failed);
        QCOMPARE(device.log,
                 (QStringList{"begin:作業指示書【20210803～20210805】", "No.5", "page", "No.4", "page", "discard"}));
        QCOMPARE(device.messagesAtEnd, 0);
        // The step that failed is named; nothing is reported as printed.
        QCOMPARE(dialogs.shown, QStringList{QStringLiteral("警告:次のページを送れませんでした。")});
    }

    // A device that fails names itself and the reason, at each step.
    void refusedJobNamesThePrinterAndTheReason_data()
    {
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<QString>("message");
        // A failed begin() is signalled by a null canvas. The message then joins the device name()
        // and errorString().
        QTest::newRow("begin") << "begin"
                               << QStringLiteral(
                                      "警告:印刷を始められませんでした（事務所プリンタ）。プリンタが応答しません");
        // A failed end() returns false after the pages were drawn.
        QTest::newRow("end")
            << "end"
            << QStringLiteral(
                   "警告:印刷を終えられませんでした（事務所プリンタ）。キューがジョブを受け付けませんでした");
    }

    void refusedJobNamesThePrinterAndTheReason()
    {
        QFETCH(QString, failAt);
        QFETCH(QString, message);
        // A printer whose queue refuses the job.
        class RefusingPrinter : public PageDevice
        {
        public:
            explicit RefusingPrinter(const QString &failAt) : m_failAt(failAt) {}
            QStringList log;
            PageCanvas *begin(const QString &) override
            {
                log << QStringLiteral("begin");
                // A null canvas is the only way begin() reports failure here.
                return m_failAt == QLatin1String("begin") ? nullptr : &m_canvas;
            }
            // newPage() always succeeds, so only begin() or end() can fail.
            bool newPage() override { return true; }
            bool end() override
            {
                log << QStringLiteral("end");
                return m_failAt != QLatin1String("end");
            }
            void discard() override { log << QStringLiteral("discard"); }
            QString name() const override { return QStringLiteral("事務所プリンタ"); }
            QString errorString() const override
            {
                return m_failAt == QLatin1String("begin") ? QStringLiteral("プリンタが応答しません")
                                                          : QStringLiteral("キューがジョブを受け付けませんでした");
            }

        private:
            QString m_failAt;
            RecordingCanvas m_canvas;
        };
        auto site = sixSheets();
        test::FakeDialogs dialogs;
        RefusingPrinter printer(failAt);
        // 99 is a sentinel: if the list is unchanged afterwards, runPrint never wrote to it.
        QList<int> printed{99};
        QCOMPARE(runPrint(*site, PrintRequest::list("1", "2"), dialogs, printer, &printed), PrintOutcome::Failed);
        QCOMPARE(dialogs.shown, QStringList{message});
        QCOMPARE(printed, QList<int>{99});  // nothing reported as printed
    }

    // The chooser receives the job title before any device exists. Returning null gives Cancelled
    // with no dialog.
    void chooserGetsTheTitle()
    {
        auto site = sixSheets();
        test::FakeDialogs dialogs;
        QString offered;
        const DeviceChooser cancel = [&](const QString &title) -> PageDevice * {
            offered = title;
            return nullptr;
        };
        QCOMPARE(runPrint(*site, PrintRequest::sheet("5", "2021/08/05"), dialogs, cancel), PrintOutcome::Cancelled);
        QCOMPARE(offered, QStringLiteral("005_作業指示書【20210805】"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The file proposed is the title plus ".pdf", placed in the data file's folder, else in
    // filePath, else in the user's documents folder.
    void printToFileProposesTheTitle_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("filePath");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("data file open") << "/data/site/a.poo"
                                        << "/work/"
                                        << "/data/site/T.pdf";
        QTest::newRow("no data file: the working folder") << ""
                                                          << "/work/"
                                                          << "/work/T.pdf";
        QTest::newRow("neither: the user's documents") << ""
                                                       << "" << Site::userDocumentsFolder() + "/T.pdf";
        // A filePath equal to settingsFolder is not used and falls through to the documents
        // folder.
        QTest::newRow("the settings folder: the user's documents")
            << ""
            << "/settings/" << Site::userDocumentsFolder() + "/T.pdf";
    }

    void printToFileProposesTheTitle()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, filePath);
        QFETCH(QString, proposed);
        Site site;
        site.fileName = fileName;
        site.filePath = filePath;
        site.settingsFolder = QStringLiteral("/settings/");
        QCOMPARE(proposedPrintFile(site, QStringLiteral("T")), proposed);
    }

    // A last of "3" takes in row 3, which cannot be drawn. A last of "2" draws cleanly, but its
    // target folder does not exist, so end() fails.
    void failedPdfLeavesNoFile_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("folderMissing");
        QTest::addColumn<bool>("earlierFile");
        QTest::newRow("sheet cannot be drawn") << "3" << false << false;
        QTest::newRow("sheet cannot be drawn, earlier file kept") << "3" << false << true;
        QTest::newRow("file cannot be written") << "2" << true << false;
        // A file that cannot be written is named, with the reason.
    }

    void failedPdfLeavesNoFile()
    {
        QFETCH(QString, last);
        QFETCH(bool, folderMissing);
        QFETCH(bool, earlierFile);
        QTemporaryDir dir;
        // The "gone" subfolder is never created inside the temporary folder, so writing the file
        // fails.
        const QString file = dir.filePath(folderMissing ? QStringLiteral("gone/out.pdf") : QStringLiteral("out.pdf"));
        if (earlierFile) {
            QFile earlier(file);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        auto site = sixSheets();
        // Non-numeric actual personnel on row 3 makes that sheet fail to draw.
        setSiteCell(*site, 3, workRowColumn(1, WorkField::Actual), QStringLiteral("三"));
        test::FakeDialogs dialogs;
        PdfDevice device(file);
        QCOMPARE(runPrint(*site, PrintRequest::list("2", last), dialogs, device), PrintOutcome::Failed);
        if (folderMissing) {
            QCOMPARE(dialogs.shown.size(), 1);
            // The path appears twice: as the device name in the brackets, and again at the start
            // of the reason.
            QVERIFY2(dialogs.shown.first().startsWith(
                         QStringLiteral("警告:印刷を終えられませんでした（%1）。%1 ").arg(file)),
                     qPrintable(dialogs.shown.first()));
        } else {
            QCOMPARE(dialogs.shown,
                     QStringList{kWarning
                                 + QStringLiteral("（No.3 の 1 行目 実施人員: '三' は浮動小数点数ではありません）")});
        }
        // A file that already exists keeps its content "earlier"; otherwise no file is created at
        // all.
        if (earlierFile) {
            QFile kept(file);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("earlier"));
        } else {
            QVERIFY(!QFileInfo::exists(file));
        }
        // The folder must hold no other files, such as partial or temporary output.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), earlierFile ? QStringList{"out.pdf"} : QStringList{});
    }

    // An empty bound or a non-whole number is refused with the bare warning before any device is
    // touched.
    void badRangeWarnsBeforeAnyDevice_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("empty from") << ""
                                    << "5";
        QTest::newRow("empty to") << "3"
                                  << "";
        QTest::newRow("not whole") << "3.5"
                                   << "5";
    }

    void badRangeWarnsBeforeAnyDevice()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        auto site = sixSheets();
        test::FakeDialogs dialogs;
        RecordingDevice device(dialogs);
        QCOMPARE(runPrint(*site, PrintRequest::list(first, last), dialogs, device), PrintOutcome::Failed);
        QVERIFY(device.log.isEmpty());
        QCOMPARE(dialogs.shown, QStringList{kWarning});
    }

    // Cancelling at the chooser gives Cancelled. A site without sheets gives NoSheets before the
    // chooser is called, so asked stays at 1, and neither case shows a dialog.
    void silentStops()
    {
        test::FakeDialogs dialogs;
        RecordingDevice device(dialogs);
        int asked = 0;
        const DeviceChooser cancel = [&](const QString &) -> PageDevice * {
            ++asked;
            return nullptr;
        };

        auto site = sixSheets();
        QCOMPARE(runPrint(*site, PrintRequest::list("3", "5"), dialogs, cancel), PrintOutcome::Cancelled);
        QCOMPARE(asked, 1);

        Site empty;
        const DeviceChooser choose = [&](const QString &) -> PageDevice * {
            ++asked;
            return &device;
        };
        QCOMPARE(runPrint(empty, PrintRequest::list("1", "1"), dialogs, choose), PrintOutcome::NoSheets);
        QCOMPARE(asked, 1);
        QVERIFY(device.log.isEmpty());
        QVERIFY(dialogs.shown.isEmpty());
    }

    void pdfPrintableArea()
    {
        QTemporaryDir dir;
        PdfDevice device(dir.filePath(QStringLiteral("area.pdf")));
        PageCanvas *canvas = device.begin(QStringLiteral("t"));
        QVERIFY(canvas);
        // About the printable area of a printer at 600 dpi.
        QVERIFY2(qAbs(canvas->width() - 6817) <= 10, qPrintable(QString::number(canvas->width())));
        QVERIFY2(qAbs(canvas->height() - 4800) <= 10, qPrintable(QString::number(canvas->height())));
        // end() is called so that the PDF device finishes its file inside the temporary folder.
        QVERIFY(device.end());
    }

    // Writes a real PDF of two sheets, then checks the "%PDF-" header and that there are two A4
    // landscape pages. If pdfinfo is installed, it also checks the page count, the paper size and
    // the title.
    void pdfOfTwoSheets()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("sheets.pdf"));
        auto site = sixSheets();
        setSiteCell(*site, 2, kSiteAgentColumn, QStringLiteral("山田太郎"));
        setSiteCell(*site, 2, workRowColumn(1, WorkField::Content1), QStringLiteral("2階 幹線ケーブル敷設"));
        setSiteCell(*site, 2, workRowColumn(1, WorkField::Inspection), QStringLiteral("良"));
        test::FakeDialogs dialogs;
        PdfDevice device(file);
        QCOMPARE(runPrint(*site, PrintRequest::list("1", "2"), dialogs, device), PrintOutcome::Printed);
        QVERIFY(dialogs.shown.isEmpty());

        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF-"));
        const QList<QSizeF> pages = test::pdfPageSizes(file);
        QCOMPARE(pages.size(), 2);
        for (const QSizeF &page : pages)
            QVERIFY(test::isA4Landscape(page));

        // The pdfinfo checks are skipped when the tool is not found on the path.
        if (const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo")); !pdfinfo.isEmpty()) {
            QProcess info;
            info.start(pdfinfo, {file});
            QVERIFY(info.waitForFinished());
            const QString out = QString::fromUtf8(info.readAllStandardOutput());
            QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(out));
            QVERIFY2(out.contains(QStringLiteral("(A4)")), qPrintable(out));
            QVERIFY2(out.contains(QStringLiteral("作業指示書【20210801～20210802】")), qPrintable(out));
        }
        // When NIPPO_KEEP_PDF is set, the output is copied to that path so that it outlives the
        // temporary folder.
        if (const QString keep = qEnvironmentVariable("NIPPO_KEEP_PDF"); !keep.isEmpty())
            QFile::copy(file, keep);
    }
};

NIPPO_TEST(TestPrintRun)
#include "test_printrun.moc"
