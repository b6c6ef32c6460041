#include "ui/exporting.h"
#include "document/recordlayout.h"
#include "editing/sheeteditor.h"
#include "editing/viewstate.h"
#include "document/site.h"
#include "support/fakedialogs.h"
#include "support/siterows.h"
#include "support/testregistry.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace nippo;
using namespace nippo::test;

namespace {

// A site of `sheets` dated sheets in a window with the list view's progress bar.
struct ExportWindow {
    Site site;
    test::FakeDialogs dialogs;
    SheetEditor editor{site};
    ViewState viewState;
    QWidget window;
    QProgressBar *bar = new QProgressBar(&window);
    Exporting exporting{site, editor, viewState, dialogs, bar, &window};

    explicit ExportWindow(int sheets)
    {
        SiteRows rows(site);
        rows->resizeRows(sheets + 1 + kInitialListRows);
        for (int no = 1; no <= sheets; ++no) {
            Row row = RecordList::emptyRow();
            const QDate date = QDate(2021, 6, 1).addDays(no);
            row[kNoColumn] = QString::number(no);
            row[kInstructionDateColumn] = row[kWorkDateColumn] = date.toString(QStringLiteral("yyyy/MM/dd"));
            row[kSiteNameColumn] = QStringLiteral("〇〇新築工事");
            row[workRowColumn(1, WorkField::Trade)] = QStringLiteral("山田電気");
            rows->setRow(no, row);
        }
        rows->setSheetCount(sheets);
        // Exported from the list view, which shows the sheet again when the workbook is filled.
        viewState.setView(ViewState::View::List);
        viewState.setRangeFirst(QStringLiteral("1"));
        viewState.setRangeLast(QString::number(sheets));
        window.show();
    }
};

// Watches the window while an export runs: whether its event loop went on,
// whether the progress dialog showed, and answers the save dialog.
struct Watcher {
    int ticks = 0;
    bool progressShown = false;
    QString answer;  // "" presses キャンセル in the save dialog
    bool cancelProgress = false;
    QTimer timer;

    Watcher()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] { look(); });
        timer.start();
    }

    void look()
    {
        ++ticks;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *progress = qobject_cast<QProgressDialog *>(widget);
                progress && progress->objectName() == QLatin1String("ExportProgress") && progress->isVisible()) {
                progressShown = true;
                if (cancelProgress) {
                    if (auto *cancel = progress->findChild<QPushButton *>())
                        cancel->click();
                }
            }
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog || dialog->objectName() != QLatin1String("SaveDialog1") || !dialog->isVisible())
                continue;
            if (answer.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(answer);
                static_cast<QDialog *>(dialog)->accept();
            }
        }
    }
};

}  // namespace

class ExportingForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The Qt file dialog, so that the test can answer it.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    // The workbook is built in another thread: the window's own loop goes
    // on, the progress dialog shows, and the file is saved as chosen.
    void exportKeepsTheWindowAlive()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        ExportWindow w(60);
        Watcher watcher;
        watcher.answer = folder.filePath(QStringLiteral("thread.xlsx"));
        w.exporting.exportRange();
        QVERIFY(QFileInfo::exists(watcher.answer));
        QVERIFY(watcher.progressShown);
        QVERIFY(watcher.ticks > 0);
        // No warning; at most the note of where the file went when no program opens it.
        for (const QString &shown : std::as_const(w.dialogs.shown))
            QVERIFY2(shown.startsWith(QStringLiteral("情報:")) && shown.contains(QStringLiteral("保存しました")),
                     qPrintable(shown));
        QVERIFY(!w.bar->isVisible());
        QCOMPARE(w.viewState.view(), ViewState::View::Sheet);
        // The status bar says where the workbook went.
        QCOMPARE(w.dialogs.told, QStringList{savedToText(watcher.answer)});
    }

    // キャンセル in the progress dialog stops the run; no file is left.
    void cancelLeavesNoFile()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        ExportWindow w(400);
        Watcher watcher;
        watcher.cancelProgress = true;
        watcher.answer = folder.filePath(QStringLiteral("cancelled.xlsx"));
        w.exporting.exportRange();
        QVERIFY(watcher.progressShown);
        QVERIFY(w.dialogs.shown.isEmpty());
        QVERIFY(w.dialogs.told.isEmpty());
        QVERIFY(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
};

NIPPO_TEST(ExportingForm)
#include "test_exporting_form.moc"
