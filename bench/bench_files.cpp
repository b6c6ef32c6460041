// The data file of a ten-year site: writing it as 保存 does, reading it as
// opening does, and the peak memory of a process that only reads it.

#include "common/textfile.h"
#include "rules/crewtotals.h"
#include "document/recordlayout.h"
#include "document/recordlist.h"
#include "document/reportfile.h"
#include "editing/fileoperations.h"
#include "editing/sheetcommands.h"
#include "document/site.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


#include <cstdio>
#include <cstring>
#include <memory>

#include "benchsupport.h"
#include "silentdialogs.h"

using namespace nippo;
using nippo::bench::kSheets;

namespace {

const char *const kReadOnceFlag = "--read-once";
const char *const kLongLineFlag = "--read-long-line";
const char *const kHugeCountFlag = "--read-huge-count";
// A count line that promises a million sheet rows, followed by a million
// empty lines and nothing else: 2 MB.
constexpr int kHugeCount = 1000000;
// A first line of 50 MB, as a file that is no data file at all might have.
constexpr qsizetype kLongLineBytes = qsizetype(50) << 20;

QString g_dataFile;

// Opens the file into a fresh site as ファイル読込 does.
bool readSite(Site &site, const QString &path)
{
    bench::SilentDialogs dialogs;
    SheetCommands commands(site, dialogs);
    site.fileName = path;
    return commands.files().readDataFile() && dialogs.messages == 0;
}

// The sheets as read must be the sheets written (empty cells read as " ").
bool sameSheets(const Site &read, const Site &written)
{
    if (read.records.sheetCount() != written.records.sheetCount() || read.records.rows() < kSheets + 1)
        return false;
    for (int r = 1; r <= kSheets; ++r) {
        for (int c = 0; c < kColumnCount; ++c) {
            const QString &a = read.records.cell(r, c);
            const QString &b = written.records.cell(r, c);
            if (a != b && !(b.isEmpty() && a == QLatin1String(" ")))
                return false;
        }
    }
    return true;
}

// 保存's file part: build the lines, encode them, write through a temporary file.
void BM_FileWrite(benchmark::State &state)
{
    const Site &site = bench::tenYearSite();
    for (auto _ : state) {
        if (!bench::writeSite(site, g_dataFile)) {
            state.SkipWithError("the data file could not be written");
            return;
        }
    }
}
BENCHMARK(BM_FileWrite)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// ファイル読込 into a fresh site: read, decode, split, parse every row and sort.
void BM_FileRead(benchmark::State &state)
{
    if (!bench::writeSite(bench::tenYearSite(), g_dataFile)) {
        state.SkipWithError("the data file could not be written");
        return;
    }
    std::unique_ptr<Site> site;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        site = std::make_unique<Site>();
        state.ResumeTiming();
        ok = readSite(*site, g_dataFile) && ok;
    }
    if (!ok || !sameSheets(*site, bench::tenYearSite()))
        state.SkipWithError("the data file did not read back as written");
}
BENCHMARK(BM_FileRead)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// In the child process: read the file once and print the peak RSS in KiB.
int readOnce(const QString &path)
{
    Site site;
    return bench::reportPeakRss(readSite(site, path) && site.records.sheetCount() == kSheets);
}

// Peak RSS in MB of a fresh process of this program that only reads the file.
double readPeakRssMb(const QString &path)
{
    return bench::childPeakRssMb(kReadOnceFlag, path, 120000);
}

// A data file whose first line is kLongLineBytes long.
bool writeLongLineFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray chunk(1 << 20, '7');
    for (qsizetype written = 0; written < kLongLineBytes; written += chunk.size()) {
        if (file.write(chunk) != chunk.size())
            return false;
    }
    const QByteArray rest("\r\n28\r\n");
    return file.write(rest) == rest.size();
}

// In the child process: open the file with the long line; it must end in
// one warning that quotes the line short. Prints the peak RSS in KiB.
int readLongLineOnce(const QString &path)
{
    Site site;
    bench::SilentDialogs dialogs;
    SheetCommands commands(site, dialogs);
    site.fileName = path;
    const bool refused = !commands.files().readDataFile() && dialogs.messages == 1;
    return bench::reportPeakRss(refused);
}

// The file with the huge count line.
bool writeHugeCountFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QByteArray("0\r\n") + QByteArray::number(kHugeCount) + QByteArray("\r\n")
        + QByteArray("\r\n").repeated(kHugeCount);
    return file.write(bytes) == bytes.size();
}

// In the child process: open the file with the huge count; it must end in
// the one warning of a file read in part. Prints the peak RSS in KiB.
int readHugeCountOnce(const QString &path)
{
    Site site;
    bench::SilentDialogs dialogs;
    SheetCommands commands(site, dialogs);
    const bool stopped =
        !commands.files().readDataFile(path) && dialogs.messages == 1 && !site.partialRead.dataFile.isEmpty();
    return bench::reportPeakRss(stopped);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], kReadOnceFlag) == 0)
        return readOnce(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], kLongLineFlag) == 0)
        return readLongLineOnce(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], kHugeCountFlag) == 0)
        return readHugeCountOnce(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    g_dataFile = folder.filePath(QStringLiteral("作業指示書【ベンチ】.poo"));

    bench::MedianRun medians;
    if (!medians.run(argc, argv))
        return 1;

    const double read = medians.milliseconds("BM_FileRead");
    const double write = medians.milliseconds("BM_FileWrite");
    if (read >= 0)
        bench::printFigure(bench::figureName("file-read"), read, 1, " ms");
    if (write >= 0)
        bench::printFigure(bench::figureName("file-write"), write, 1, " ms");
    if (!bench::writeSite(bench::tenYearSite(), g_dataFile)) {
        std::fprintf(stderr, "the data file could not be written\n");
        return 1;
    }
    const double peak = readPeakRssMb(g_dataFile);
    if (peak < 0) {
        std::fprintf(stderr, "the reading process failed\n");
        return 1;
    }
    bench::printFigure(bench::figureName("file-read", "-peak-rss"), peak, 1, " MB");

    // Opening a file with a 50 MB line: the time to the warning, start-up
    // of the process included, and its peak memory.
    const QString longLineFile = folder.filePath(QStringLiteral("long-line.poo"));
    if (!writeLongLineFile(longLineFile)) {
        std::fprintf(stderr, "the long-line file could not be written\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    const double longLinePeak = bench::childPeakRssMb(kLongLineFlag, longLineFile, 120000);
    const double longLineMs = double(clock.elapsed());
    if (longLinePeak < 0) {
        std::fprintf(stderr, "the long-line file was not refused with one warning\n");
        return 1;
    }
    bench::printFigure("file-read-50mb-line", longLineMs, 0, " ms");
    bench::printFigure("file-read-50mb-line-peak-rss", longLinePeak, 1, " MB");

    // A 2 MB file whose count line says a million rows: the time to the
    // warning, start-up of the process included, and its peak memory.
    const QString hugeCountFile = folder.filePath(QStringLiteral("huge-count.poo"));
    if (!writeHugeCountFile(hugeCountFile)) {
        std::fprintf(stderr, "the huge-count file could not be written\n");
        return 1;
    }
    clock.restart();
    const double hugeCountPeak = bench::childPeakRssMb(kHugeCountFlag, hugeCountFile, 120000);
    const double hugeCountMs = double(clock.elapsed());
    if (hugeCountPeak < 0) {
        std::fprintf(stderr, "the huge-count file was not read in part with one warning\n");
        return 1;
    }
    bench::printFigure("file-read-count-1e6", hugeCountMs, 0, " ms");
    bench::printFigure("file-read-count-1e6-peak-rss", hugeCountPeak, 1, " MB");
    return 0;
}
