// エクセル変換 of a year of sheets: building the workbook and writing the
// .xlsx file, and the peak memory of a process that only exports.

#include "common/fonts.h"
#include "crew/crewtotals.h"
#include "output/exportrun.h"
#include "sheet/recordlayout.h"
#include "sheet/site.h"

#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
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

// Ten years of full sheets with their totals, the seal image in use.
const Site &generatedSite()
{
    static const std::unique_ptr<Site> site = [] {
        auto s = std::make_unique<Site>();
        QRandomGenerator random(365);
        const QStringList trades = {"山田電気(株)", "鈴木設備工業", "佐藤建設", "高橋塗装店", "田中鉄筋",
                                    "伊藤型枠工業", "渡辺左官", "中村内装", "小林防水", "加藤サッシ"};
        const QStringList contents = {"%1階 幹線ケーブル敷設", "%1階 天井内配管", "%1階 型枠建込み", "%1階 鉄筋組立"};
        const QStringList safety = {"足元注意", "高所作業 安全帯使用", "開口部養生確認", "重機旋回範囲立入禁止"};
        RecordList &list = s->records;
        list.resizeRows(kExportSheets + 1 + kInitialListRows);
        list.setStartupHeader();
        for (int i = 1; i <= kExportSheets; ++i) {
            Row row = bench::datedSheet(i);
            row[kWeatherColumn] = QStringLiteral("晴れ");
            row[kFocusLine1Column] = QStringLiteral("整理整頓の徹底");
            row[kFocusLine2Column] = QStringLiteral("熱中症予防 こまめな水分補給");
            row[kSiteNameColumn] = QStringLiteral("〇〇市立〇〇小学校 校舎改築工事");
            for (int k = 1; k <= kWorkRowCount; ++k) {
                row[workRowColumn(k, WorkField::Trade)] = trades[random.bounded(trades.size())];
                row[workRowColumn(k, WorkField::Responsible)] = QStringLiteral("佐藤");
                row[workRowColumn(k, WorkField::Confirmation)] = QStringLiteral("山田");
                row[workRowColumn(k, WorkField::Content1)] =
                    contents[random.bounded(contents.size())].arg(random.bounded(1, 6));
                row[workRowColumn(k, WorkField::Content2)] = QStringLiteral("資材搬入");
                row[workRowColumn(k, WorkField::Safety1)] = safety[random.bounded(safety.size())];
                row[workRowColumn(k, WorkField::Safety2)] = QStringLiteral("KY活動実施");
                row[workRowColumn(k, WorkField::Inspection)] = QStringLiteral("良");
                bench::drawPersonnel(row, k, random);
            }
            for (int line = 1; line <= kPatrolLineCount; ++line)
                row[patrolColumn(line)] = QStringLiteral("10:00 所長巡視 指摘事項なし");
            for (int line = 1; line <= kNotesLineCount; ++line)
                row[notesColumn(line)] = QStringLiteral("明日 コンクリート打設予定（雨天順延）");
            row[kSiteAgentColumn] = QStringLiteral("山田太郎");
            row[kChiefEngineerColumn] = QStringLiteral("鈴木一郎");
            for (int i = 1; i <= kSiteStaffCount; ++i)
                row[siteStaffColumn(i)] = QStringLiteral("高橋");
            for (int v = 0; v < kSealValueCount; ++v)
                row[sealColumn(v)] = s->seal.value(v);
            list.setRow(i, row);
        }
        s->nipoCount = kExportSheets;
        s->basic.useSealImage = true;
        TotalsTable table;
        recalculateAllTotals(list, table);
        return s;
    }();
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

} // namespace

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
