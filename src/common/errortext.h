#pragma once

#include <QString>

class QFileDevice;

namespace nippo {

// The Japanese text of an error message that the system or a library gives
// in English (the C library's and Qt's file errors, the workbook writer's);
// the English original where no Japanese text is known.
QString japaneseErrorText(const QString &message);

// Why an operation on `file` failed, in Japanese. A write of `bytesNeeded`
// bytes that failed without a reason is reported as a full disk when its
// folder has less room than that.
QString fileErrorText(const QFileDevice &file, qint64 bytesNeeded = 0);

}  // namespace nippo
