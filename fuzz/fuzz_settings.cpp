// The settings file readers: the same lines read as setutei.inn and as
// setutei2.inn into a fresh site, then the pick lists rebuilt as loading does.
#include "common/textfile.h"
#include "document/settingsfiles.h"
#include "document/site.h"

#include <QByteArray>

#include <cstdint>

using namespace nippo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = splitLines(decodeText(bytes));
    Site site;
    SettingsFiles files;
    const bool content = files.readContentLines(lines, site);
    const bool workers = files.readWorkerLines(lines, site);
    if (content || workers)
        refreshPickLists(site);
    return 0;
}
