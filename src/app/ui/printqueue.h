#pragma once

#include <QString>

class QPrinter;

namespace nippo {

// The status note after pages went to `printer`: the queue's name, or the
// file when it printed to one.
QString printedToText(const QPrinter &printer);

// Why the print system's queue `printerName` refuses jobs now (stopped, or
// set to reject them), in the user's words; empty when it takes them or is
// not known to the print system.
QString printQueueRefusal(const QString &printerName);

}  // namespace nippo
