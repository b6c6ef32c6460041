/*
 * Tests the preview and print paths of Printing through Qt's own dialogs, which handlers queued
 * with whenReady drive once each dialog becomes the active modal widget. The first test opens the
 * preview and presses its orientation and page-setup actions. It then turns the printer behind the
 * preview's back and logs both orientations and the page count after each step. Next it prints
 * through the print dialog and checks the proposed PDF file, its page and the status message. The
 * second test, run once for print and once for preview, makes the run fail and checks that no
 * dialog opens and that only the warning is recorded.
 */
#include "ui/printing.h"
#include "document/recordlayout.h"
#include "support/forms.h"
#include "support/pdfpages.h"
#include "support/sheetfixture.h"
#include "support/testregistry.h"
#include "support/siterows.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace nippo;
using namespace nippo::test;

namespace {

// Matches the label as translated in the QPrintPreviewDialog context, so the lookup holds under
// any installed translation; returns null when no action has that text.
QAction *previewAction(QWidget *preview, const char *sourceText)
{
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", sourceText);
    for (QAction *action : preview->findChildren<QAction *>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The finder accepts the active modal widget only when it casts to Dialog, so the action always
// receives a dialog of that type.
template<typename Dialog> void whenDialogShows(std::function<void(Dialog *)> action)
{
    whenReady([]() -> QWidget * { return qobject_cast<Dialog *>(QApplication::activeModalWidget()); },
              [action](QWidget *widget) { action(static_cast<Dialog *>(widget)); });
}

// What the preview showed after each request, as "request:orientation".
struct PreviewLog {
    // Each entry is request, widget orientation, printer orientation and page count, e.g.
    // "open:landscape:landscape:1".
    QStringList turns;
    // Names of the listed actions that exist but are not visible.
    QStringList hiddenActions;
    QString proposedFile;
    QString printDialogName;
};

QString orientationName(QPageLayout::Orientation orientation)
{
    return orientation == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
}

}  // namespace

class PrintingForm : public QObject
{
    Q_OBJECT
private slots:
    void previewStaysLandscapeAndPrintsWhatItShows()
    {
        SheetFixture f;
        threeSavedSheets(f);
        QTemporaryDir dir;
        f.site.fileName = dir.filePath(QStringLiteral("site.poo"));
        Printing printing(f.site, f.commands, f.dialogs, nullptr);

        PreviewLog log;
        whenDialogShows<QPrintPreviewDialog>([&log](QPrintPreviewDialog *preview) {
            auto *widget = preview->findChild<QPrintPreviewWidget *>();
            for (const char *name : {"Portrait", "Landscape", "Page setup"}) {
                QAction *action = previewAction(preview, name);
                if (action && !action->isVisible())
                    log.hiddenActions << QString::fromLatin1(name);
            }
            // Logs the widget's and the printer's orientation separately, so a page shown one way
            // but printed the other shows up as a mismatch.
            const auto record = [&](const QString &request) {
                log.turns << request + QLatin1Char(':') + orientationName(widget->orientation()) + QLatin1Char(':')
                        + orientationName(preview->printer()->pageLayout().orientation()) + QLatin1Char(':')
                        + QString::number(widget->pageCount());
            };
            record(QStringLiteral("open"));
            // Triggered though hidden, to show that a portrait request still leaves the page
            // landscape.
            previewAction(preview, "Portrait")->trigger();
            record(QStringLiteral("portrait"));
            // Page set-up asking for a portrait page (where a print system
            // lets it show), and a printer turned to portrait behind its back.
            QTimer::singleShot(0, [] {
                // If no page set-up dialog is modal when the timer fires, the handler does
                // nothing.
                if (auto *setup = qobject_cast<QPageSetupDialog *>(QApplication::activeModalWidget())) {
                    setup->printer()->setPageOrientation(QPageLayout::Portrait);
                    setup->accept();
                }
            });
            previewAction(preview, "Page setup")->trigger();
            record(QStringLiteral("page setup"));
            // Changing the printer directly and then refreshing checks that the preview puts
            // landscape back rather than following the printer.
            preview->printer()->setPageOrientation(QPageLayout::Portrait);
            widget->updatePreview();
            record(QStringLiteral("printer turned"));
            // The preview's print: the print dialog of 印刷, printing to the proposed file.
            whenDialogShows<QPrintDialog>([&log](QPrintDialog *dialog) {
                log.printDialogName = dialog->objectName();
                // Both widgets are looked up by object name and skipped if absent; the last
                // printer entry is chosen before the filename field is read.
                if (auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers")))
                    printers->setCurrentIndex(printers->count() - 1);
                if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
                    log.proposedFile = name->text();
                dialog->accept();
            });
            previewAction(preview, "Print")->trigger();
        });
        // The checks below rely on the queued handlers having run by the time preview returns.
        printing.preview();

        QCOMPARE(log.hiddenActions, (QStringList{"Portrait", "Landscape", "Page setup"}));
        QCOMPARE(log.turns,
                 (QStringList{"open:landscape:landscape:1", "portrait:landscape:landscape:1",
                              "page setup:landscape:landscape:1", "printer turned:landscape:landscape:1"}));
        QCOMPARE(log.printDialogName, QStringLiteral("PrintDialog1"));
        // The proposed file sits in the site file's folder, named after the sheet's number and
        // date.
        const QString proposed = dir.filePath(QStringLiteral("002_作業指示書【20210802】.pdf"));
        QCOMPARE(log.proposedFile, proposed);
        const QList<QSizeF> pages = pdfPageSizes(proposed);
        QCOMPARE(pages.size(), 1);
        QVERIFY(isA4Landscape(pages.first()));
        // No warning was shown for this run.
        QVERIFY(f.dialogs.shown.isEmpty());
        // The status bar names the file the pages went to.
        QCOMPARE(f.dialogs.told.size(), 1);
        QVERIFY2(f.dialogs.told.first().contains(QStringLiteral("002_作業指示書【20210802】.pdf")),
                 qPrintable(f.dialogs.told.first()));
        // Every dialog the test opened has closed.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A run that would fail opens neither the print dialog nor the preview:
    // the warning says why instead.
    void failedRunOpensNoDialog_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::newRow("印刷") << false;
        QTest::newRow("印刷プレビュー") << true;
    }

    void failedRunOpensNoDialog()
    {
        QFETCH(bool, preview);
        SheetFixture f;
        threeSavedSheets(f);
        // No. 9 is not among the three saved sheets, so the run cannot find its data.
        f.editor.setCurrentNo(QStringLiteral("9"));
        Printing printing(f.site, f.commands, f.dialogs, nullptr);
        // Once: a dialog that shows is turned away and noted.
        bool dialogShown = false;
        QTimer::singleShot(0, [&dialogShown] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                dialogShown = true;
                dialog->reject();
            }
        });
        if (preview)
            printing.preview();
        else
            printing.print();
        // Lets the single-shot timer fire before the check; with no modal widget it leaves
        // dialogShown false.
        QCoreApplication::processEvents();
        QVERIFY(!dialogShown);
        QCOMPARE(f.dialogs.shown, QStringList{QStringLiteral("警告:情報不足で印刷出来ませんでした。")});
    }
};

NIPPO_TEST(PrintingForm)
#include "test_printing_form.moc"
