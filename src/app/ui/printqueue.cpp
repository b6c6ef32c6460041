/*
 * Turns a finished print job and the print system's queue state into notes for the user.
 * printedToText names the PDF file or the printer. printQueueRefusal looks the queue up in the
 * CUPS destination list and explains when that queue is not accepting jobs.
 */
#include "printqueue.h"

#include "common/dialogs.h"

#include <QPrinter>

#include <cups/cups.h>

#include <cstring>

namespace nippo {

QString printedToText(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return savedToText(printer.outputFileName());
    return QStringLiteral("プリンタ「%1」に印刷しました。").arg(printer.printerName());
}

QString printQueueRefusal(const QString &printerName)
{
    if (printerName.isEmpty())
        return {};
    cups_dest_t *destinations = nullptr;
    const int count = cupsGetDests(&destinations);
    const QByteArray name = printerName.toLocal8Bit();
    const cups_dest_t *destination = cupsGetDest(name.constData(), nullptr, count, destinations);
    QString refusal;
    if (destination) {
        const char *accepting =
            cupsGetOption("printer-is-accepting-jobs", destination->num_options, destination->options);
        // The refusal is built only when the option is literally "false"; a missing option counts
        // as accepting.
        if (accepting && std::strcmp(accepting, "false") == 0) {
            refusal = QStringLiteral("プリンタのキューがジョブを受け付けていません。");
            const char *message =
                cupsGetOption("printer-state-message", destination->num_options, destination->options);
            if (message && *message)
                refusal += QStringLiteral("（%1）").arg(QString::fromLocal8Bit(message));
            refusal += QStringLiteral("プリンタの設定を確かめてください。");
        }
    }
    // The list is freed on both paths, after the option strings that point into it were copied
    // into refusal.
    cupsFreeDests(count, destinations);
    return refusal;
}

}  // namespace nippo
