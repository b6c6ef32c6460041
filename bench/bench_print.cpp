// 連続印刷 of a year of sheets into a PDF file: the time of the whole run and
// the size of the file.

#include "common/fonts.h"
#include "output/printrun.h"
#include "document/site.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "benchsupport.h"
#include "silentdialogs.h"

using namespace nippo;

namespace {

constexpr int kPages = 365;

QString g_pdfFile;

// A year of sheets with every line written, the seal printed directly.
Site &generatedSite()
{
    static const std::unique_ptr<Site> site = bench::generatedSite(kPages, bench::Fill::EveryLine, 365, [](Site &s) {
        s.writable().basic.useSealImage = true;
        s.writable().printOptions.hideSiteAgent = true;
        s.writable().seal.circleSize = QStringLiteral("25");
    });
    return *site;
}

bool printYear()
{
    bench::SilentDialogs dialogs;
    PdfDevice device(g_pdfFile);
    const PrintOutcome outcome =
        runPrint(generatedSite(), PrintRequest::list(QStringLiteral("1"), QString::number(kPages)), dialogs, device);
    // The year's 合計 累計 (18,553.5) is wider than its box at 6 pt: it prints
    // 「###」 and the run warns once; nothing else is told.
    return outcome == PrintOutcome::Printed && dialogs.messages <= 1;
}

void BM_PrintPdf(benchmark::State &state)
{
    generatedSite();
    for (auto _ : state) {
        if (!printYear()) {
            state.SkipWithError("the sheets could not be printed");
            return;
        }
    }
}
BENCHMARK(BM_PrintPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    installFontSubstitutions();
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    g_pdfFile = folder.filePath(QStringLiteral("作業指示書.pdf"));
    if (const char *keep = std::getenv("NIPPO_BENCH_PDF"))
        g_pdfFile = QString::fromLocal8Bit(keep);
    bench::MedianRun medians;
    if (!medians.run(argc, argv))
        return 1;
    const double print = medians.milliseconds("BM_PrintPdf");
    if (print < 0)
        return 1;
    bench::printFigure("print-pdf-365", print, 0, " ms");
    bench::printFigure("print-pdf-365-size", QFileInfo(g_pdfFile).size() / 1024.0, 0, " KB");
    return 0;
}
