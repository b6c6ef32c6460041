// Crew totals on a ten-year site: the save chain of the last sheet, and the
// one-pass recalculation against the plain one that recomputes every sheet
// from the first.

#include "creworacle.h"

#include "common/dialogs.h"
#include "rules/crewtotals.h"
#include "document/recordlayout.h"
#include "document/recordlist.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "document/site.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "silentdialogs.h"

using namespace nippo;
using nippo::bench::kSheets;

namespace {

constexpr int kTrades = 30;

// Sheets on consecutive days, fourteen work lines each, drawn from 30 trades;
// the totals blocks are left empty.
const QList<Row> &generatedRows()
{
    static const QList<Row> rows = [] {
        QRandomGenerator random(2021);
        QList<Row> list;
        Row header = RecordList::emptyRow();
        header[kNoColumn] = QStringLiteral("No.");
        list << header;
        for (int i = 1; i <= kSheets; ++i) {
            Row row = bench::datedSheet(i);
            row[kWeatherColumn] = QStringLiteral("晴れ");
            row[kSiteNameColumn] = QStringLiteral("〇〇〇〇新築工事");
            for (int k = 1; k <= kWorkRowCount; ++k) {
                const int trade = random.bounded(kTrades);
                row[workRowColumn(k, WorkField::Trade)] =
                    QStringLiteral("業者%1").arg(trade + 1, 2, 10, QLatin1Char('0'));
                row[workRowColumn(k, WorkField::Responsible)] = QStringLiteral("職長%1").arg(trade + 1);
                row[workRowColumn(k, WorkField::Content1)] = QStringLiteral("%1階 配線工事").arg(k);
                row[workRowColumn(k, WorkField::Safety1)] = QStringLiteral("足元注意");
                bench::drawPersonnel(row, k, random);
            }
            list << row;
        }
        for (int spare = 0; spare < kInitialListRows; ++spare)
            list << RecordList::emptyRow();
        return list;
    }();
    return rows;
}

void fillList(RecordList &list, const QList<Row> &rows)
{
    list.resizeRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        list.setRow(r, rows[r]);
}

// 保存 on the last sheet of a site whose totals are up to date, changing one
// personnel figure each time so that the chain has something to store.
void BM_SaveChain(benchmark::State &state)
{
    Site site;
    RecordList list;
    fillList(list, generatedRows());
    TotalsTable table;
    recalculateAllTotals(list, table);
    site.replaceRecords(list.allRows(), kSheets);
    bench::SilentDialogs dialogs;
    SheetCommands commands(site, dialogs);
    SheetEditor &editor = commands.editor();
    editor.setCurrentNo(QString::number(kSheets));
    commands.navigator().loadSheet();
    const int actualColumn = workRowColumn(1, WorkField::Actual);
    bool flip = false;
    for (auto _ : state) {
        editor.setField(actualColumn, flip ? QStringLiteral("5") : QStringLiteral("6"));
        flip = !flip;
        commands.fields().saveChain();
    }
    if (dialogs.messages != 0 || editor.currentNo() != QString::number(kSheets))
        state.SkipWithError("the save chain did not end on the last sheet");
}
BENCHMARK(BM_SaveChain)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

RecordList *g_fastResult = nullptr;

// The one-pass recalculation of every sheet, from empty totals blocks.
void BM_RecalcFast(benchmark::State &state)
{
    static RecordList list;
    TotalsTable table;
    for (auto _ : state) {
        state.PauseTiming();
        fillList(list, generatedRows());
        state.ResumeTiming();
        benchmark::DoNotOptimize(recalculateAllTotals(list, table));
    }
    g_fastResult = &list;
}
BENCHMARK(BM_RecalcFast)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The plain recalculation: every sheet computed again from the first one.
void BM_RecalcPlain(benchmark::State &state)
{
    RecordList list;
    oracle::TotalsGrid grid;
    QString currentNo;
    for (auto _ : state) {
        state.PauseTiming();
        fillList(list, generatedRows());
        state.ResumeTiming();
        oracle::recalculateTotals(list, currentNo, grid);
    }
    if (!g_fastResult)
        return;
    for (int r = 0; r < list.rows(); ++r) {
        for (int c = 0; c < kColumnCount; ++c) {
            if (list.cell(r, c) != g_fastResult->cell(r, c)) {
                state.SkipWithError("the two recalculations differ");
                return;
            }
        }
    }
}
BENCHMARK(BM_RecalcPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::MedianRun medians;
    if (!medians.run(argc, argv))
        return 1;

    const double save = medians.milliseconds("BM_SaveChain");
    const double fast = medians.milliseconds("BM_RecalcFast");
    const double plain = medians.milliseconds("BM_RecalcPlain");
    if (save >= 0)
        bench::printFigure(bench::figureName("save-chain"), save, 2, " ms");
    if (fast > 0 && plain >= 0)
        bench::printFigure(bench::figureName("recalc-speedup"), plain / fast, 0, "x");
    return 0;
}
