#include "printrun.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "output/pagecanvas.h"
#include "output/printedsheet.h"
#include "sheet/recordlayout.h"
#include "sheet/site.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace nippo {

namespace {

const char *const kPrintFailed = "情報不足で印刷出来ませんでした。";

// A row that the run needs but the list does not have.
class MissingRow : public std::runtime_error
{
public:
    MissingRow() : std::runtime_error("row out of range") {}
};

void checkRow(const Site &site, int row)
{
    if (row < 0 || row >= site.records.rows())
        throw MissingRow();
}

QString withoutSlashes(QString text)
{
    return text.remove(QLatin1Char('/'));
}

} // namespace

PagedDevice::PagedDevice(QPagedPaintDevice &device, std::function<void(const QString &)> setTitle)
    : m_device(device), m_setTitle(std::move(setTitle))
{
}

PagedDevice::~PagedDevice()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

PageCanvas *PagedDevice::begin(const QString &title)
{
    if (m_setTitle)
        m_setTitle(title);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_device))
        return nullptr;
    m_canvas = std::make_unique<PainterCanvas>(*m_painter, m_device.width(), m_device.height());
    return m_canvas.get();
}

bool PagedDevice::newPage()
{
    return m_device.newPage();
}

bool PagedDevice::end()
{
    const bool ok = m_painter && m_painter->end();
    m_canvas.reset();
    m_painter.reset();
    return ok;
}

PdfDevice::PdfDevice(const QString &fileName) : m_fileName(fileName)
{
}

PdfDevice::~PdfDevice() = default;

PageCanvas *PdfDevice::begin(const QString &title)
{
    m_writer = std::make_unique<QPdfWriter>(m_fileName);
    m_writer->setResolution(kResolution);
    m_writer->setCreator(QStringLiteral("newすいすい工事日報"));
    // About 4 mm left and right, 3.4 mm top and bottom, as a printer leaves.
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                        QMarginsF(4.2, 3.4, 4.2, 3.4), QPageLayout::Millimeter));
    QPdfWriter *writer = m_writer.get();
    m_pages = std::make_unique<PagedDevice>(*writer, [writer](const QString &t) { writer->setTitle(t); });
    return m_pages->begin(title);
}

bool PdfDevice::newPage()
{
    return m_pages && m_pages->newPage();
}

bool PdfDevice::end()
{
    const bool ok = m_pages && m_pages->end();
    m_pages.reset();
    m_writer.reset();
    return ok;
}

QString printTitle(const Site &site, const PrintRequest &request, int first, int last)
{
    if (request.view == PrintRequest::View::Sheet) {
        return QStringLiteral("%1").arg(first, 3, 10, QLatin1Char('0')) + QStringLiteral("_作業指示書【")
            + withoutSlashes(request.sheetWorkDate) + QStringLiteral("】");
    }
    checkRow(site, first);
    checkRow(site, last);
    return QStringLiteral("作業指示書【") + withoutSlashes(site.records.cell(first, kWorkDateColumn))
        + QStringLiteral("～") + withoutSlashes(site.records.cell(last, kWorkDateColumn)) + QStringLiteral("】");
}

PrintOutcome runPrint(Site &site, const PrintRequest &request, Dialogs &dialogs, const DeviceChooser &chooseDevice)
{
    PageDevice *device = nullptr;
    bool started = false;
    try {
        const int first = readInteger(request.first);
        const int last = readInteger(request.last);
        if (site.records.rows() < 2 || isBlank(site.records.cell(1, kNoColumn)))
            return PrintOutcome::NoSheets;
        device = chooseDevice ? chooseDevice() : nullptr;
        if (!device)
            return PrintOutcome::Cancelled;

        const QString title = printTitle(site, request, first, last);
        PageCanvas *canvas = device->begin(title);
        if (!canvas)
            throw std::runtime_error("the document could not be started");
        started = true;

        if (last >= first) {
            const bool newestFirst = site.printOptions.oldestAtBottom;
            int row = newestFirst ? last : first;
            for (int p = first;; ++p) {
                // The page shows the sheet whose No. the list row holds.
                checkRow(site, row);
                const int no = readInteger(site.records.cell(row, kNoColumn));
                checkRow(site, no);
                drawPrintedSheet(*canvas, site, no);
                row += newestFirst ? -1 : 1;
                if (p == last)
                    break;
                if (!device->newPage())
                    throw std::runtime_error("no new page");
            }
        }
        started = false;
        if (!device->end())
            throw std::runtime_error("the document could not be ended");
        return PrintOutcome::Printed;
    } catch (const std::exception &) {
        if (started)
            device->end();
        dialogs.warn(QString::fromUtf8(kPrintFailed));
        return PrintOutcome::Failed;
    }
}

PrintOutcome runPrint(Site &site, const PrintRequest &request, Dialogs &dialogs, PageDevice &device)
{
    return runPrint(site, request, dialogs, [&device]() { return &device; });
}

} // namespace nippo
