/*
 * Plans, checks and runs the printing of work sheets, either to a Qt paged device or to a PDF
 * file. planPrint turns a request into the list of sheet rows to print and a job title. checkPrint
 * and runPrint then draw every page on a RecordingCanvas first, so a cell that cannot be converted
 * stops the run before any device starts. runPrint then takes a device from a chooser, begins it,
 * draws one page per sheet, ends it, and shows the rounding and fitting notices. The failures it
 * catches become dialog warnings plus an outcome.
 */
#include "printrun.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "common/textfile.h"
#include "output/pagecanvas.h"
#include "output/printedsheet.h"
#include "document/recordlayout.h"
#include "document/site.h"
#include "rules/figures.h"
#include "rules/sheetrange.h"
#include "output/textfit.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace nippo {

namespace {

// The text of every failed run; unreadableSheetText appends the error's message when the error
// names a place.
const char *const kPrintFailed = "情報不足で印刷出来ませんでした。";

// A row that the run needs but the list does not have.
class MissingRow : public std::runtime_error
{
public:
    // Not a ConversionError, so the runs catch it as std::exception and show only kPrintFailed.
    MissingRow() : std::runtime_error("row out of range") {}
};

// Valid rows are 0 to rows() - 1; anything else throws MissingRow.
void checkRow(const Site &site, int row)
{
    if (row < 0 || row >= site.records.rows())
        throw MissingRow();
}

// Removes every '/', so a work date can sit in a title that also becomes a file name, where a
// slash would split the path.
QString withoutSlashes(QString text)
{
    return text.remove(QLatin1Char('/'));
}

}  // namespace

// Holds the device by reference, so the device must outlive this object; setTitle and the report's
// callbacks may be empty.
PagedDevice::PagedDevice(QPagedPaintDevice &device, std::function<void(const QString &)> setTitle, Report report)
    : m_device(device), m_setTitle(std::move(setTitle)), m_report(std::move(report))
{}

// A refusal recorded by begin comes first; otherwise the report's failure callback, if set,
// decides, and empty means no error is known.
QString PagedDevice::errorString() const
{
    if (!m_refusal.isEmpty())
        return m_refusal;
    return m_report.failure ? m_report.failure() : QString();
}

// Ends a painter still active, so destroying the object mid-run still closes the page stream.
PagedDevice::~PagedDevice()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

// The title is handed over before painting starts. The refusal is asked again on each begin, so an
// earlier one does not stick; when there is one, no painter is made and null is returned.
PageCanvas *PagedDevice::begin(const QString &title)
{
    if (m_setTitle)
        m_setTitle(title);
    m_refusal = m_report.refusal ? m_report.refusal() : QString();
    if (!m_refusal.isEmpty())
        return nullptr;
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_device))
        return nullptr;
    // The canvas is sized in the device's own units, as width() and height() report them.
    m_canvas = std::make_unique<PainterCanvas>(*m_painter, m_device.width(), m_device.height());
    return m_canvas.get();
}

bool PagedDevice::newPage()
{
    // A page counts as sent only when the device took it and errorString still reports nothing.
    return m_device.newPage() && errorString().isEmpty();
}

bool PagedDevice::end()
{
    // A painter that never began or was already dropped gives false; painter and canvas are
    // released either way.
    const bool ok = m_painter && m_painter->end();
    m_canvas.reset();
    m_painter.reset();
    return ok && errorString().isEmpty();
}

PdfDevice::PdfDevice(const QString &fileName) : m_fileName(fileName)
{}

PdfDevice::~PdfDevice() = default;

// Pages go to a memory buffer, so a failed or discarded run leaves any existing file untouched.
PageCanvas *PdfDevice::begin(const QString &title)
{
    // The pages collect in memory; the file is written in one go at the end.
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
    m_writer->setResolution(kResolution);
    m_writer->setCreator(QStringLiteral("newすいすい工事日報"));
    // About 4 mm left and right, 3.4 mm top and bottom, as a printer leaves.
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(4.2, 3.4, 4.2, 3.4),
                                        QPageLayout::Millimeter));
    // end and discard always reset m_pages before m_writer, so the page device never outlives the
    // writer this pointer and lambda refer to.
    QPdfWriter *writer = m_writer.get();
    m_pages = std::make_unique<PagedDevice>(*writer, [writer](const QString &t) { writer->setTitle(t); });
    return m_pages->begin(title);
}

bool PdfDevice::newPage()
{
    // Before begin, or after end or discard, there is no page device and this is false.
    return m_pages && m_pages->newPage();
}

bool PdfDevice::end()
{
    // When begin was never called, m_pages is null, ok is false and the buffer is not read.
    bool ok = m_pages && m_pages->end();
    m_pages.reset();
    m_writer.reset();
    if (ok)
        ok = writeFileAtomically(m_fileName, m_buffer->data(), &m_error);
    m_buffer.reset();
    return ok;
}

// Throws the pages away without writing anything; the result of ending is ignored.
void PdfDevice::discard()
{
    if (m_pages)
        m_pages->end();
    m_pages.reset();
    m_writer.reset();
    m_buffer.reset();
}

QString proposedPrintFile(const Site &site, const QString &title)
{
    // The PDF is named after the title in the site's proposed folder, with ".pdf" appended.
    return QDir(site.proposedFolder()).filePath(title + QStringLiteral(".pdf"));
}

QString printTitle(const Site &site, const PrintRequest &request, int first, int last)
{
    if (request.view == PrintRequest::View::Sheet) {
        // Sheet view: the No. padded to three digits, so first 7 gives "007_作業指示書【" followed by
        // the request's work date without slashes and "】".
        return QStringLiteral("%1").arg(first, 3, 10, QLatin1Char('0')) + QStringLiteral("_作業指示書【")
            + withoutSlashes(request.sheetWorkDate) + QStringLiteral("】");
    }
    // List view: both rows must exist, because their work dates become the two ends of the title,
    // joined by "～".
    checkRow(site, first);
    checkRow(site, last);
    return QStringLiteral("作業指示書【") + withoutSlashes(site.records.cell(first, kWorkDateColumn))
        + QStringLiteral("～") + withoutSlashes(site.records.cell(last, kWorkDateColumn)) + QStringLiteral("】");
}

// Builds one entry per p in first..last, empty when first > last. With newestFirst, first 2 and
// last 5 read rows 5, 4, 3, 2; the No. in each row is itself used as the sheet's row, and it must
// exist too.
QList<int> pageSheets(const Site &site, int first, int last, bool newestFirst)
{
    QList<int> sheets;
    for (int p = first; p <= last; ++p) {
        // The page shows the sheet whose No. the list row holds.
        const int row = newestFirst ? last - (p - first) : p;
        checkRow(site, row);
        const int no = readInteger(site.records.cell(row, kNoColumn));
        checkRow(site, no);
        sheets.append(no);
    }
    return sheets;
}

// Example: step "印刷を始められませんでした" on a device named "PDF" gives "印刷を始められませんでした（PDF）。" followed by
// the device's error text, if any.
QString deviceFailureText(const PageDevice &device, const QString &step)
{
    QString text = step;
    if (!device.name().isEmpty())
        text += QStringLiteral("（%1）").arg(device.name());
    text += QStringLiteral("。");
    if (!device.errorString().isEmpty())
        text += device.errorString();
    return text;
}

namespace {

// What the fitting did on the pages of a run, for its warning.
struct RunFitting {
    // One entry per page whose sheet had a shortened text, so a sheet listed twice is named twice.
    QStringList shortenedSheets;  // 「No.3」 for each sheet with a shortened text
    QStringList hiddenFigures;
};

// Draws every page on a recorder: throws where the real run would fail.
RunFitting drawOnRecorder(const Site &site, const QList<int> &sheets)
{
    RunFitting fitting;
    for (const int no : sheets) {
        RecordingCanvas recorder;
        try {
            const SheetFitting page = drawPrintedSheet(recorder, site, no);
            if (page.shortened > 0)
                fitting.shortenedSheets << QStringLiteral("No.") + site.records.cell(no, kNoColumn).trimmed();
            fitting.hiddenFigures << page.hiddenFigures;
        } catch (ConversionError &error) {
            // Every message names the sheet, the line where it knows it.
            if (error.place().isEmpty())
                error.setPlace(QStringLiteral("No.") + site.records.cell(no, kNoColumn).trimmed());
            throw;
        }
    }
    return fitting;
}

// The run's warning about what did not fit at 6 pt; empty when all did.
QString fittingWarning(const RunFitting &fitting)
{
    QStringList sentences;
    if (!fitting.shortenedSheets.isEmpty())
        sentences << QStringLiteral(
                         "%1 の文字が %2 ポイントでも欄に入りきらないため、入らない分を「…」で省いて印刷しました。")
                         .arg(fitting.shortenedSheets.join(QStringLiteral("、")))
                         .arg(kSmallestTextPoints);
    if (!fitting.hiddenFigures.isEmpty())
        sentences << QStringLiteral("%1 は %2 ポイントでも欄に入りきらないため、「%3」と印刷しました。")
                         .arg(fitting.hiddenFigures.join(QStringLiteral("、")))
                         .arg(kSmallestTextPoints)
                         .arg(hiddenFigureText());
    return sentences.join(QLatin1Char('\n'));
}

// The warning for a sheet that cannot be drawn: where, and the text.
QString unreadableSheetText(const ConversionError &error)
{
    // Without a place the text was a No. of the range: the sheet is missing.
    if (error.place().isEmpty())
        return QString::fromUtf8(kPrintFailed);
    return QString::fromUtf8(kPrintFailed) + QStringLiteral("（%1）").arg(error.message());
}

// A step of the device that failed.
struct DeviceFailure {
    QString step;
};


// Draws the pages on a started document; false when the device failed.
bool drawPages(PageDevice &device, PageCanvas &canvas, const Site &site, const QList<int> &sheets)
{
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        drawPrintedSheet(canvas, site, sheets[i]);
    }
    return true;
}

// The pages of a request and the job's title.
struct PrintPlan {
    QList<int> sheets;
    QString title;
    int first = 0;  // the range as printed
    int last = 0;
};

// Reads the request into a plan: Printed when there is one; NoSheets, or
// Failed after its warning, when not. Throws where a sheet cannot be read.
PrintOutcome planPrint(const Site &site, const PrintRequest &request, Dialogs &dialogs, PrintPlan &plan)
{
    int first = readInteger(request.first);
    int last = readInteger(request.last);
    if (site.records.rows() < 2 || isBlank(site.records.cell(1, kNoColumn)))
        return PrintOutcome::NoSheets;
    if (request.view == PrintRequest::View::List) {
        // 連続印刷 takes the sheets of the range that exist, and says so.
        const int sheetCount = site.records.sheetCount();
        const SheetRange range = clampSheetRange(sheetCount, first, last);
        if (range.isEmpty()) {
            dialogs.warn(emptySheetRangeText(range, sheetCount));
            return PrintOutcome::Failed;
        }
        if (range.isClamped())
            dialogs.inform(clampedSheetRangeText(range));
        first = range.first;
        last = range.last;
    }
    const QList<int> sheets = pageSheets(site, first, last, site.printOptions.oldestAtBottom);
    if (sheets.isEmpty())
        throw std::runtime_error("no pages");
    plan.sheets = sheets;
    plan.title = printTitle(site, request, first, last);
    plan.first = first;
    plan.last = last;
    return PrintOutcome::Printed;
}

}  // namespace

// Runs the same plan and recorder pass as runPrint without any device. In list view, on success,
// it writes the clamped range back into the request.
PrintOutcome checkPrint(const Site &site, PrintRequest &request, Dialogs &dialogs)
{
    try {
        PrintPlan plan;
        const PrintOutcome outcome = planPrint(site, request, dialogs, plan);
        if (outcome != PrintOutcome::Printed)
            return outcome;
        drawOnRecorder(site, plan.sheets);
        if (request.view == PrintRequest::View::List) {
            request.first = QString::number(plan.first);
            request.last = QString::number(plan.last);
        }
        return PrintOutcome::Printed;
    } catch (const ConversionError &error) {
        dialogs.warn(unreadableSheetText(error));
        return PrintOutcome::Failed;
    } catch (const std::exception &) {
        dialogs.warn(QString::fromUtf8(kPrintFailed));
        return PrintOutcome::Failed;
    }
}

// The chooser gets the title only after the plan succeeds; no chooser, or a null device, gives
// Cancelled with no warning.
PrintOutcome runPrint(const Site &site, const PrintRequest &request, Dialogs &dialogs,
                      const DeviceChooser &chooseDevice, QList<int> *printedSheets)
{
    PageDevice *device = nullptr;
    bool started = false;
    try {
        PrintPlan plan;
        const PrintOutcome planned = planPrint(site, request, dialogs, plan);
        if (planned != PrintOutcome::Printed)
            return planned;
        const QList<int> &sheets = plan.sheets;
        const QString &title = plan.title;
        device = chooseDevice ? chooseDevice(title) : nullptr;
        if (!device)
            return PrintOutcome::Cancelled;

        // The recorder pass comes before begin, so conversion errors stop the run before the
        // device starts; its fitting result feeds the final warning.
        const RunFitting fitting = drawOnRecorder(site, sheets);
        PageCanvas *canvas = device->begin(title);
        if (!canvas)
            throw DeviceFailure{QStringLiteral("印刷を始められませんでした")};
        started = true;
        if (!drawPages(*device, *canvas, site, sheets))
            throw DeviceFailure{QStringLiteral("次のページを送れませんでした")};
        // Cleared before end, so a failed end is reported without a discard after it.
        started = false;
        if (!device->end())
            throw DeviceFailure{QStringLiteral("印刷を終えられませんでした")};
        if (printedSheets)
            *printedSheets = sheets;
        // A preview returns without the rounding and fitting notices.
        if (request.preview)
            return PrintOutcome::Printed;
        // Names the figures on the printed sheets that print rounded; this notice comes before the
        // fitting warning.
        const QString rounded = roundedFiguresNotice(roundedFigurePlaces(site.records, sheets, kAllFigures));
        if (!rounded.isEmpty())
            dialogs.inform(rounded);
        const QString warning = fittingWarning(fitting);
        if (!warning.isEmpty())
            dialogs.warn(warning);
        return PrintOutcome::Printed;
    } catch (const DeviceFailure &failure) {
        if (started)
            device->discard();
        dialogs.warn(deviceFailureText(*device, failure.step));
        return PrintOutcome::Failed;
    } catch (const ConversionError &error) {
        if (started)
            device->discard();
        dialogs.warn(unreadableSheetText(error));
        return PrintOutcome::Failed;
    } catch (const std::exception &) {
        if (started)
            device->discard();
        dialogs.warn(QString::fromUtf8(kPrintFailed));
        return PrintOutcome::Failed;
    }
}

// Wraps the fixed device in a chooser that always returns it, so this overload never gives
// Cancelled.
PrintOutcome runPrint(const Site &site, const PrintRequest &request, Dialogs &dialogs, PageDevice &device,
                      QList<int> *printedSheets)
{
    return runPrint(
        site, request, dialogs, [&device](const QString &) { return &device; }, printedSheets);
}

}  // namespace nippo
