// エクセル変換 of a year of sheets: building the workbook and writing the
// .xlsx file, and the peak memory of a process that only exports.

#include "common/fonts.h"
#include "output/exportrun.h"
#include "document/site.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


#include <cstdio>
#include <cstring>
#include <memory>

#include "benchsupport.h"
#include "silentdialogs.h"

using namespace nippo;

namespace {

constexpr int kExportSheets = bench::kSheets;
const char *const kExportOnceFlag = "--export-once";

QString g_file;

// Ten years of sheets with every line written, the seal image in use.
const Site &generatedSite()
{
    static const std::unique_ptr<Site> site = bench::generatedSite(
        kExportSheets, bench::Fill::EveryLine, 365, [](Site &s) { s.writable().basic.useSealImage = true; });
    return *site;
}

// The whole run as エクセル変換 does it, saving to `path`.
bool exportYear(const QString &path)
{
    bench::SilentDialogs dialogs;
    ExportRun::Callbacks callbacks;
    callbacks.chooseFile = [&path](const QString &, const QString &) { return path; };
    ExportRun run(generatedSite(), dialogs, callbacks);
    const ExportRun::Result result =
        run.run(QStringLiteral("1"), QString::number(kExportSheets), QStringLiteral("〇〇市立〇〇小学校 校舎改築工事"));
    return result.outcome == ExportRun::Outcome::Saved && dialogs.messages == 0;
}

void BM_Export(benchmark::State &state)
{
    generatedSite();
    for (auto _ : state) {
        if (!exportYear(g_file)) {
            state.SkipWithError("the workbook could not be written");
            return;
        }
    }
    if (QFile(g_file).size() < 100000)
        state.SkipWithError("the workbook is too small");
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// In the child process: export once and print the peak RSS in KiB.
int exportOnce(const QString &path)
{
    return bench::reportPeakRss(exportYear(path));
}

// Peak RSS in MB of a fresh process of this program that only exports.
double exportPeakRssMb(const QString &path)
{
    return bench::childPeakRssMb(kExportOnceFlag, path, 300000);
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installFontSubstitutions();
    if (argc == 3 && std::strcmp(argv[1], kExportOnceFlag) == 0)
        return exportOnce(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    g_file = folder.filePath(QStringLiteral("作業指示書【ベンチ】.xlsx"));

    bench::MedianRun run;
    if (!run.run(argc, argv))
        return 1;
    const double ms = run.milliseconds("BM_Export");
    if (ms >= 0)
        bench::printFigure("export-xlsx-" + std::to_string(kExportSheets), ms, 1, " ms");
    const double peak = exportPeakRssMb(folder.filePath(QStringLiteral("peak.xlsx")));
    if (peak < 0) {
        std::fprintf(stderr, "the exporting process failed\n");
        return 1;
    }
    bench::printFigure("export-xlsx-" + std::to_string(kExportSheets) + "-peak-rss", peak, 1, " MB");
    return 0;
}
