#include "printing.h"

#include "common/dialogs.h"
#include "document/recordlayout.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "editing/viewstate.h"
#include "document/site.h"
#include "ui/printqueue.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace nippo {

namespace {

void setUpLandscapeA4(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
}

// A tool button of the preview, found by the text Qt gives it (translated
// the same way as Qt translates it).
QAction *previewAction(QPrintPreviewDialog &dialog, const char *sourceText)
{
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", sourceText);
    const QList<QAction *> actions = dialog.findChildren<QAction *>();
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The print dialog's "print to file" name field.
void proposeFile(QPrintDialog &dialog, const QString &path)
{
    if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
        name->setText(path);
}

// The printer chosen in the dialog, or a PDF file written in one go when
// the dialog chose to print to a file.
std::unique_ptr<PageDevice> deviceFor(QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return std::make_unique<PdfDevice>(printer.outputFileName());
    // A queue that refuses the job leaves the printer in its error state.
    const auto failure = [&printer]() -> QString {
        switch (printer.printerState()) {
        case QPrinter::Error:
            return QStringLiteral("プリンタがジョブを受け付けませんでした。プリンタの状態と接続を確かめてください。");
        case QPrinter::Aborted: return QStringLiteral("印刷が取り消されました。");
        default: return {};
        }
    };
    const auto refusal = [&printer] { return printQueueRefusal(printer.printerName()); };
    return std::make_unique<PagedDevice>(
        printer, [&printer](const QString &title) { printer.setDocName(title); },
        PagedDevice::Report{QStringLiteral("プリンタ「%1」").arg(printer.printerName()), failure, refusal});
}

}  // namespace

Printing::Printing(Site &site, SheetCommands &commands, Dialogs &dialogs, QWidget *window)
    : QObject(window), m_site(site), m_commands(commands), m_editor(commands.editor()), m_dialogs(dialogs),
      m_window(window)
{}

Printing::~Printing() = default;

QPrinter &Printing::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setResolution(600);
    }
    setUpLandscapeA4(*m_printer);
    return *m_printer;
}

PrintRequest Printing::request() const
{
    const ViewState &viewState = m_commands.viewState();
    if (viewState.view() == ViewState::View::Sheet)
        return PrintRequest::sheet(m_editor.currentNo(), m_editor.field(kWorkDateColumn));
    return PrintRequest::list(viewState.rangeFirst(), viewState.rangeLast());
}

void Printing::print()
{
    QPrinter &printer = this->printer();
    std::unique_ptr<PageDevice> device;
    const DeviceChooser choose = [&](const QString &title) -> PageDevice * {
        printer.setDocName(title);
        QPrintDialog dialog(&printer, m_window);
        dialog.setObjectName(QStringLiteral("PrintDialog1"));
        proposeFile(dialog, proposedPrintFile(m_site, title));
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        setUpLandscapeA4(printer);
        device = deviceFor(printer);
        return device.get();
    };
    QList<int> printedSheets;
    if (runPrint(m_site, request(), m_dialogs, choose, &printedSheets) == PrintOutcome::Printed) {
        m_commands.sheetList().sheetsPrinted(printedSheets);
        m_dialogs.tell(printedToText(printer));
    }
    emit printed();
}

void Printing::preview()
{
    // A run that would fail says why and opens no preview; the preview
    // then shows the range as it is printed, without telling it again.
    PrintRequest pages = request();
    if (checkPrint(m_site, pages, m_dialogs) != PrintOutcome::Printed)
        return;
    pages.preview = true;
    QPrintPreviewDialog dialog(&printer(), m_window);
    dialog.setWindowTitle(QStringLiteral("印刷プレビュー"));
    // Sheets are A4 landscape only: the page cannot be turned or set up.
    for (const char *turn : {"Portrait", "Landscape", "Page setup"}) {
        if (QAction *action = previewAction(dialog, turn))
            action->setVisible(false);
    }
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, pages](QPrinter *target) {
        setUpLandscapeA4(*target);
        PagedDevice device(*target, [target](const QString &title) { target->setDocName(title); });
        runPrint(m_site, pages, m_dialogs, device);
    });
    // The preview's print button prints as 印刷 does, then closes the preview.
    if (QAction *printAction = previewAction(dialog, "Print")) {
        QObject::disconnect(printAction, nullptr, &dialog, nullptr);
        connect(printAction, &QAction::triggered, &dialog, [this, &dialog] {
            print();
            dialog.accept();
        });
    }
    dialog.resize(1100, 800);
    dialog.exec();
    emit printed();
}

}  // namespace nippo
