// The row codec: reading any decoded line, and writing then reading a row of
// cells built from the input.
#include "common/csvrow.h"
#include "common/textfile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace nippo;

namespace {

// What reading a written row gives back: an empty cell comes back as one
// space, except in a row of one cell, whose empty line stores nothing.
QList<QString> expectedAfterRoundTrip(const QList<QString> &cells)
{
    if (cells.size() == 1)
        return cells;
    QList<QString> expected = cells;
    for (QString &cell : expected) {
        if (cell.isEmpty())
            cell = QStringLiteral(" ");
    }
    return expected;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    // Any line as the readers meet it, into a short and a full-width row.
    const QString text = decodeText(bytes);
    for (qsizetype columns : {qsizetype(5), qsizetype(280)}) {
        QList<QString> cells(columns);
        readCsvRow(text, cells);
        check(cells.size() == columns);
        // What was read writes and reads back to itself (blank cells as " ").
        QList<QString> again(columns);
        readCsvRow(writeCsvRow(cells), again);
        check(again == expectedAfterRoundTrip(cells));
    }

    // Cells of any UTF-16 units but NUL, which separates them.
    if (size >= 2) {
        const QString units = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
        const QList<QString> cells = units.split(QChar(0));
        QList<QString> read(cells.size());
        readCsvRow(writeCsvRow(cells), read);
        check(read == expectedAfterRoundTrip(cells));
    }
    return 0;
}
