// 出面集計 of a whole ten-year site: the table, the matrix and the totals of
// every sheet, as the window computes them when it opens.

#include "rules/tradereport.h"
#include "document/recordlayout.h"
#include "document/recordlist.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include "benchsupport.h"

using namespace nippo;
using nippo::bench::kSheets;

namespace {

constexpr int kTrades = 30;

// Sheets on consecutive days, fourteen work lines each, drawn from 30 trades.
void fillSite(RecordList &site)
{
    QRandomGenerator random(2021);
    site.resizeRows(kSheets + 1);
    for (int i = 1; i <= kSheets; ++i) {
        Row row = bench::datedSheet(i);
        for (int k = 1; k <= kWorkRowCount; ++k) {
            const int trade = random.bounded(kTrades);
            row[workRowColumn(k, WorkField::Trade)] = QStringLiteral("業者%1").arg(trade + 1, 2, 10, QLatin1Char('0'));
            bench::drawPersonnel(row, k, random);
        }
        site.setRow(i, row);
    }
}

void BM_TradeReport(benchmark::State &state)
{
    RecordList list;
    fillSite(list);
    const QList<int> rows = rangeRows(list, 1, kSheets);
    for (auto _ : state) {
        const TradeReport report = TradeReport::compute(list, rows);
        benchmark::DoNotOptimize(report.total());
        if (report.days().size() != kSheets) {
            state.SkipWithError("a day of the site is missing from the matrix");
            return;
        }
    }
}
BENCHMARK(BM_TradeReport)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::MedianRun medians;
    if (!medians.run(argc, argv))
        return 1;
    const double report = medians.milliseconds("BM_TradeReport");
    if (report >= 0)
        bench::printFigure(bench::figureName("trades"), report, 2, " ms");
    return 0;
}
