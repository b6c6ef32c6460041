#pragma once

#include <QString>

namespace nippo {

// Why the print system's queue `printerName` refuses jobs now (stopped, or
// set to reject them), in the user's words; empty when it takes them or is
// not known to the print system.
QString printQueueRefusal(const QString &printerName);

}  // namespace nippo
