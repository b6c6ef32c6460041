#pragma once

#include <QString>

namespace nippo {

class Workbook;

// Writes the workbook as an .xlsx file. The file is written under a
// temporary name in the same folder and renamed over `path` only when it is
// complete, so a failure leaves no half-written file. On failure returns
// false and sets `error` to a sentence naming the file and the cause.
bool writeXlsxFile(const Workbook &workbook, const QString &path, QString *error = nullptr);

} // namespace nippo
