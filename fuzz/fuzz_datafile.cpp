// The data file reader: file bytes decoded and split as on opening, read into
// a fresh site and, when read whole, sorted as opening does.
#include "common/textfile.h"
#include "document/reportfile.h"
#include "document/sheetorder.h"
#include "document/site.h"


#include <QByteArray>

#include <cstdint>

using namespace nippo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = splitLines(decodeText(bytes));
    Site site;
    ReportFile file;
    if (file.readLines(lines, site, QStringLiteral("fuzz.poo"))) {
        RecordList list;
        list.assign(site.records.allRows(), site.records.sheetCount());
        sortSheets(list);
    } else if (file.errorString().isEmpty()) {
        __builtin_trap();
    }
    return 0;
}
