/*
 * Prints or previews what the editor shows: one sheet in the sheet view, and otherwise the No.
 * range, on a shared A4 landscape printer. runPrint gets the request and a device. print passes a
 * chooser that opens the print dialog, and preview draws into the printer the preview dialog hands
 * over.
 */
#include "printing.h"

#include "sheet/recordlayout.h"
#include "sheet/sheeteditor.h"
#include "sheet/site.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <optional>

namespace nippo {

namespace {

void setUpLandscapeA4(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
}

} // namespace

Printing::Printing(Site &site, SheetEditor &editor, Dialogs &dialogs, QWidget *window)
    : QObject(window), m_site(site), m_editor(editor), m_dialogs(dialogs), m_window(window)
{
}

Printing::~Printing() = default;

QPrinter &Printing::printer()
{
    // Made once at 600 dpi and kept, so choices made in the print dialog carry over between runs.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setResolution(600);
    }
    // Set again on every call, and again after the print dialog, so the pages are A4 landscape
    // whatever was chosen there.
    setUpLandscapeA4(*m_printer);
    return *m_printer;
}

PrintRequest Printing::request() const
{
    if (m_editor.view() == SheetEditor::View::Sheet)
        return PrintRequest::sheet(m_editor.currentNo(), m_editor.field(kWorkDateColumn));
    return PrintRequest::list(m_editor.rangeFirst(), m_editor.rangeLast());
}

void Printing::print()
{
    QPrinter &printer = this->printer();
    // Lives in print's scope, so the pointer the chooser returns stays valid while runPrint uses
    // it.
    std::optional<PagedDevice> device;
    const DeviceChooser choose = [&]() -> PageDevice * {
        QPrintDialog dialog(&printer, m_window);
        dialog.setObjectName(QStringLiteral("PrintDialog1"));
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        setUpLandscapeA4(printer);
        device.emplace(printer, [&printer](const QString &title) { printer.setDocName(title); });
        return &*device;
    };
    runPrint(m_site, request(), m_dialogs, choose);
    emit printed();
}

void Printing::preview()
{
    QPrintPreviewDialog dialog(&printer(), m_window);
    dialog.setWindowTitle(QStringLiteral("印刷プレビュー"));
    // Taken once, so every repaint of the preview draws the same pages even if the editor changes
    // meanwhile.
    const PrintRequest pages = request();
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, pages](QPrinter *target) {
        PagedDevice device(*target, [target](const QString &title) { target->setDocName(title); });
        runPrint(m_site, pages, m_dialogs, device);
    });
    dialog.resize(1100, 800);
    dialog.exec();
    emit printed();
}

} // namespace nippo
