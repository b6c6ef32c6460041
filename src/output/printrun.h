#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QBuffer;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;

namespace nippo {

class Dialogs;
class PageCanvas;
class PainterCanvas;
class Site;

// Where the pages of one print job go: a printer, a PDF file, a recorder.
class PageDevice
{
public:
    virtual ~PageDevice() = default;

    // Starts the document with its title; returns the canvas of the first
    // page, or nullptr when the document could not be started.
    virtual PageCanvas *begin(const QString &title) = 0;
    // Starts the next page; false when the device failed.
    virtual bool newPage() = 0;
    // Ends the document; false when the device failed.
    virtual bool end() = 0;
    // Gives up a started document: what can be withdrawn (a file) is.
    virtual void discard() { end(); }
    // The printer or the file, for messages.
    virtual QString name() const { return {}; }
    // Why the last begin, newPage or end failed; empty when not known.
    virtual QString errorString() const { return {}; }
};

// Pages painted with a QPainter on a paged device that is already set up
// (a QPrinter chosen in the print dialog, A4 landscape). `setTitle` hands the
// document title to the device, e.g. QPrinter::setDocName.
class PagedDevice : public PageDevice
{
public:
    // What the device reports of itself: its name, and why it failed (empty
    // while it has not), e.g. a printer whose queue refused the job.
    struct Report {
        QString name;
        std::function<QString()> failure;  // after each page and at the end
        std::function<QString()> refusal;  // before the job starts
    };
    explicit PagedDevice(QPagedPaintDevice &device, std::function<void(const QString &)> setTitle = {},
                         Report report = {});
    ~PagedDevice() override;

    PageCanvas *begin(const QString &title) override;
    bool newPage() override;
    bool end() override;
    QString name() const override { return m_report.name; }
    QString errorString() const override;

private:
    QPagedPaintDevice &m_device;
    std::function<void(const QString &)> m_setTitle;
    Report m_report;
    QString m_refusal;  // why the queue refused the job at its start
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PainterCanvas> m_canvas;
};

// A PDF file of A4 landscape pages at 600 dpi, with margins like a printer's
// unprintable border (printable area about 6817 × 4792 pixels). The file is
// written only when the document ends well; until then it is left untouched.
class PdfDevice : public PageDevice
{
public:
    explicit PdfDevice(const QString &fileName);
    ~PdfDevice() override;

    static constexpr int kResolution = 600;

    PageCanvas *begin(const QString &title) override;
    bool newPage() override;
    bool end() override;
    void discard() override;

    QString name() const override { return m_fileName; }
    // Why the file could not be written, after end() failed.
    QString errorString() const override { return m_error; }

private:
    QString m_fileName;
    QString m_error;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<PagedDevice> m_pages;
};

// What the print buttons read from the window.
struct PrintRequest {
    enum class View { Sheet, List };
    View view = View::List;
    QString first;  // list view: the range's first No.; sheet view: the No. on screen
    QString last;  // list view: the range's last No.; sheet view: the No. on screen
    QString sheetWorkDate;  // sheet view: the work date of the sheet on screen
    bool preview = false;  // drawn into the print preview: cut texts are seen, not told

    // 印刷 on the sheet view: the current sheet only.
    static PrintRequest sheet(const QString &no, const QString &workDate)
    {
        return {View::Sheet, no, no, workDate, false};
    }
    // 連続印刷 on the list view: the range typed into the two range edits.
    static PrintRequest list(const QString &first, const QString &last)
    {
        return {View::List, first, last, QString(), false};
    }
};

enum class PrintOutcome {
    Printed,  // the document was ended with at least one page
    NoSheets,  // the list is empty: nothing happened
    Cancelled,  // the device choice was cancelled: nothing happened
    Failed,  // no document was sent or kept, and the warning was shown
};

// Checks what runPrint would print without a device: the range, every
// sheet drawn on a recorder. Printed when the run would go through, and the
// request then names the range as printed (clamped to the sheets there are);
// the warning is shown otherwise, so that no preview opens on a failed run.
PrintOutcome checkPrint(const Site &site, PrintRequest &request, Dialogs &dialogs);

// Asked once the pages are known: shows the print dialog (or names a file)
// and returns the device, or nullptr for cancel. `title` is the job's title.
using DeviceChooser = std::function<PageDevice *(const QString &title)>;

// The warning for a device that failed at `step`: the step, the device's
// name and the cause it gives.
QString deviceFailureText(const PageDevice &device, const QString &step);

// 印刷 / 連続印刷: prints the sheets of the requested range, one page each,
// newest first when the site's oldestAtBottom option is on. A range without
// pages warns before any device is chosen; after the choice every page is
// drawn once on a recorder before the document starts, so a sheet that
// cannot be drawn starts no document either. Any failure discards what was
// started and warns "情報不足で印刷出来ませんでした。".
// `printedSheets` receives the sheet numbers of the pages printed.
PrintOutcome runPrint(const Site &site, const PrintRequest &request, Dialogs &dialogs,
                      const DeviceChooser &chooseDevice, QList<int> *printedSheets = nullptr);

// The sheet numbers of the range in page order (the No. that each list row
// holds), newest first when `newestFirst`. Empty when last is before first.
// Throws when a row or its No. is missing.
QList<int> pageSheets(const Site &site, int first, int last, bool newestFirst);

// The same with a device that is already chosen.
PrintOutcome runPrint(const Site &site, const PrintRequest &request, Dialogs &dialogs, PageDevice &device,
                      QList<int> *printedSheets = nullptr);

// Where printing to a file proposes to write: the job's title as the file
// name, in the data file's folder (the working folder, or the home folder,
// while no data file is open).
QString proposedPrintFile(const Site &site, const QString &title);

// The job's document title for a range (list view) or for the current sheet.
// Throws when a row or number is missing.
QString printTitle(const Site &site, const PrintRequest &request, int first, int last);

}  // namespace nippo
