// Printing through a real print queue. scripts/print-check sets up CUPS with a
// PDF queue and runs this; elsewhere it is skipped.
#include "ui/printing.h"
#include "document/recordlayout.h"
#include "support/forms.h"
#include "support/overlongsheet.h"
#include "support/sheetfixture.h"
#include "support/testregistry.h"
#include "support/siterows.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTransform>

#include <algorithm>

using namespace nippo;
using namespace nippo::test;

namespace {

constexpr int kCheckDpi = 100;

// Three saved sheets; the second has a text too long for its box in every field.
void threeSheets(SheetFixture &f)
{
    for (int row = 1; row <= 3; ++row) {
        setSiteCell(f.site, row, kNoColumn, QString::number(row));
        setSiteCell(f.site, row, kInstructionDateColumn, QStringLiteral("2021/08/0%1").arg(row));
        setSiteCell(f.site, row, kWorkDateColumn, QStringLiteral("2021/08/0%1").arg(row));
        setSiteCell(f.site, row, kWeatherColumn, QStringLiteral("晴れ"));
    }
    fillOverlongSheet(f.site, 2);
    setSiteSheetCount(f.site, 3);
    f.site.writable().printOptions.oldestAtBottom = false;
}

// Chooses the queue in the next print dialog and prints.
void printOnQueue(const QString &queue)
{
    whenReady([]() -> QWidget * { return qobject_cast<QPrintDialog *>(QApplication::activeModalWidget()); },
              [queue](QWidget *widget) {
                  auto *dialog = static_cast<QPrintDialog *>(widget);
                  auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
                  printers->setCurrentIndex(printers->findText(queue));
                  dialog->accept();
              });
}

// The PDF files of a folder with the time each was last written.
QHash<QString, QDateTime> pdfsIn(const QString &folder)
{
    QHash<QString, QDateTime> files;
    for (const QFileInfo &info : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
        files.insert(info.fileName(), info.lastModified());
    return files;
}

// Waits for the queue to deliver a file (a new one, or one written again:
// the queue names files after the job's title).
QString nextDelivery(const QString &folder, const QHash<QString, QDateTime> &before)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 90000) {
        const QHash<QString, QDateTime> now = pdfsIn(folder);
        for (auto it = now.begin(); it != now.end(); ++it) {
            const bool delivered = !before.contains(it.key()) || before.value(it.key()) != it.value();
            // The file is written in place: wait until it stops growing.
            if (delivered && it.value().msecsTo(QDateTime::currentDateTime()) > 2000)
                return QDir(folder).filePath(it.key());
        }
        QThread::msleep(500);
    }
    return {};
}

// Renders the pages of a PDF file as the reader sees them (rotation applied).
QList<QImage> renderedPages(const QString &pdf, const QString &prefix)
{
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(kCheckDpi), pdf, prefix});
    QList<QImage> pages;
    const QFileInfo base(prefix);
    for (const QString &name :
         QDir(base.absolutePath()).entryList({base.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name))
        pages.append(QImage(QDir(base.absolutePath()).filePath(name)));
    return pages;
}

bool isA4LandscapeImage(const QImage &page)
{
    const double mmPerPixel = 25.4 / kCheckDpi;
    return qAbs(page.width() * mmPerPixel - 297) < 3 && qAbs(page.height() * mmPerPixel - 210) < 3;
}

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 128 || (qRed(pixel) > 150 && qGreen(pixel) < 110);
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

// The frame: the outermost columns and the lowest row dark over most of the page.
QRect frameOf(const QImage &page)
{
    const auto darkInColumn = [&](int x) {
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            dark += qGray(page.pixel(x, y)) < 128;
        return dark;
    };
    const auto darkInRow = [&](int y) {
        int dark = 0;
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
        return dark;
    };
    int left = 0, right = page.width() - 1, bottom = page.height() - 1;
    while (left < page.width() && darkInColumn(left) < page.height() / 2)
        ++left;
    while (right > 0 && darkInColumn(right) < page.height() / 2)
        --right;
    while (bottom > 0 && darkInRow(bottom) < page.width() / 2)
        --bottom;
    return QRect(QPoint(left, 0), QPoint(right, bottom));
}

// The first column from the left (or right) with ink.
int firstInkColumn(const QImage &page, bool fromLeft)
{
    for (int i = 0; i < page.width(); ++i) {
        const int x = fromLeft ? i : page.width() - 1 - i;
        for (int y = 0; y < page.height(); ++y) {
            if (isInk(page.pixel(x, y)))
                return i;
        }
    }
    return page.width();
}

// A landscape sheet that the queue turned onto portrait paper, turned back:
// its top is the side with the wider margin (the header texts stand above
// the frame, 300 device pixels from the top; the frame ends 200 from the bottom).
QImage asLandscape(const QImage &page)
{
    if (page.width() >= page.height())
        return page;
    const bool topAtLeft = firstInkColumn(page, true) > firstInkColumn(page, false);
    return page.transformed(QTransform().rotate(topAtLeft ? 90 : -90));
}

// Ink outside the frame, or red wider than the inspection column, as text.
QStringList inkOutOfPlace(const QImage &page)
{
    const QRect frame = frameOf(page);
    // The inspection column is 214 device pixels wide at 600 dpi.
    const double inspectionWidth = 214.0 * kCheckDpi / 600 + 2;
    QStringList wrong;
    for (int py = 0; py < page.height() && wrong.size() < 10; ++py) {
        int redLeft = page.width();
        int redRight = -1;
        for (int px = 0; px < page.width(); ++px) {
            const QRgb pixel = page.pixel(px, py);
            if (!isInk(pixel))
                continue;
            if (px < frame.left() - 1 || px > frame.right() + 1 || py > frame.bottom() + 1)
                wrong << QStringLiteral("ink at %1,%2 outside the frame").arg(px).arg(py);
            if (isRed(pixel)) {
                redLeft = std::min(redLeft, px);
                redRight = std::max(redRight, px);
            }
        }
        if (redRight - redLeft + 1 > inspectionWidth)
            wrong << QStringLiteral("red from %1 to %2 on row %3").arg(redLeft).arg(redRight).arg(py);
    }
    return wrong;
}

struct Job {
    const char *name;
    int pages;
};

}  // namespace

class PrintQueue : public QObject
{
    Q_OBJECT
private slots:
    void printsThroughTheQueue()
    {
        const QString queue = qEnvironmentVariable("NIPPO_PRINT_QUEUE");
        const QString delivered = qEnvironmentVariable("NIPPO_PRINT_OUT");
        const QString keep = qEnvironmentVariable("NIPPO_PRINT_KEEP");
        if (queue.isEmpty() || delivered.isEmpty())
            QSKIP("scripts/print-check runs this with a print queue");

        SheetFixture f;
        threeSheets(f);
        QTemporaryDir dir;
        f.site.fileName = dir.filePath(QStringLiteral("site.poo"));
        Printing printing(f.site, f.commands, f.dialogs, nullptr);

        const Job jobs[] = {{"印刷", 1}, {"連続印刷", 3}, {"preview", 1}};
        for (const Job &job : jobs) {
            const QString name = QString::fromUtf8(job.name);
            const QHash<QString, QDateTime> before = pdfsIn(delivered);
            f.editor.setCurrentNo(QStringLiteral("2"));
            f.editor.setField(kWorkDateColumn, QStringLiteral("2021/08/02"));
            f.commands.viewState().setRangeFirst(QStringLiteral("1"));
            f.commands.viewState().setRangeLast(QStringLiteral("3"));
            f.commands.viewState().setView(name == QStringLiteral("連続印刷") ? ViewState::View::List
                                                                              : ViewState::View::Sheet);
            printOnQueue(queue);
            if (name == QStringLiteral("preview")) {
                whenReady(
                    []() -> QWidget * {
                        return qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
                    },
                    [](QWidget *preview) {
                        const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
                        for (QAction *action : preview->findChildren<QAction *>()) {
                            if (action->text() == print) {
                                action->trigger();
                                return;
                            }
                        }
                    });
                printing.preview();
            } else {
                printing.print();
            }
            // The overlong texts print cut to their boxes at 6 pt, and the run
            // says so, naming the overlong sheet; nothing else is told.
            QCOMPARE(f.dialogs.shown.size(), 1);
            QVERIFY2(f.dialogs.shown.first().startsWith(QStringLiteral("警告:No."))
                         && f.dialogs.shown.first().contains(QStringLiteral("No.2"))
                         && f.dialogs.shown.first().endsWith(QStringLiteral(
                             " の文字が 6 ポイントでも欄に入りきらないため、入らない分を「…」で省いて印刷しました。")),
                     qPrintable(f.dialogs.shown.first()));
            f.dialogs.shown.clear();

            const QString pdf = nextDelivery(delivered, before);
            QVERIFY2(!pdf.isEmpty(), qPrintable(name + QStringLiteral(": nothing arrived in ") + delivered));
            QList<QImage> pages = renderedPages(pdf, dir.filePath(QStringLiteral("job")));
            QCOMPARE(pages.size(), job.pages);
            for (QImage &page : pages) {
                page = asLandscape(page);
                QVERIFY2(isA4LandscapeImage(page),
                         qPrintable(QStringLiteral("%1: %2×%3").arg(name).arg(page.width()).arg(page.height())));
                QVERIFY(frameOf(page).width() > frameOf(page).height());
            }
            // The sheet of overlong texts: the first page of 印刷 and of the preview, the second of 連続印刷.
            const QImage &overlong = pages[job.pages == 3 ? 1 : 0];
            const QStringList wrong = inkOutOfPlace(overlong);
            QVERIFY2(wrong.isEmpty(), qPrintable(name + QStringLiteral(": ") + wrong.join(QStringLiteral("; "))));
            if (!keep.isEmpty()) {
                QDir().mkpath(keep);
                QFile::copy(pdf, QDir(keep).filePath(name + QStringLiteral(".pdf")));
                overlong.save(QDir(keep).filePath(name + QStringLiteral(".png")));
            }
            for (const QString &png : QDir(dir.path()).entryList({QStringLiteral("job-*.png")}))
                QFile::remove(dir.filePath(png));
        }
    }
    // A queue set to refuse jobs: 印刷 says so, naming the printer, and
    // nothing arrives or is reported as printed.
    void refusingQueueIsTold()
    {
        const QString queue = qEnvironmentVariable("NIPPO_REFUSING_QUEUE");
        const QString delivered = qEnvironmentVariable("NIPPO_PRINT_OUT");
        if (queue.isEmpty() || delivered.isEmpty())
            QSKIP("scripts/print-check runs this with a queue that refuses jobs");
        SheetFixture f;
        threeSheets(f);
        Printing printing(f.site, f.commands, f.dialogs, nullptr);
        const QHash<QString, QDateTime> before = pdfsIn(delivered);
        f.editor.setCurrentNo(QStringLiteral("1"));
        f.editor.setField(kWorkDateColumn, QStringLiteral("2021/08/01"));
        printOnQueue(queue);
        printing.print();
        QCOMPARE(f.dialogs.shown.size(), 1);
        QVERIFY2(
            f.dialogs.shown.first().startsWith(
                QStringLiteral(
                    "警告:印刷を始められませんでした（プリンタ「%1」）。プリンタのキューがジョブを受け付けていません。")
                    .arg(queue)),
            qPrintable(f.dialogs.shown.first()));
        QThread::sleep(3);
        QCOMPARE(pdfsIn(delivered), before);
    }
};

NIPPO_TEST(PrintQueue)
#include "test_printqueue.moc"
