// 連続印刷 of a year of sheets into a PDF file: the time of the whole run and
// the size of the file.

#include "common/fonts.h"
#include "crew/crewtotals.h"
#include "output/printrun.h"
#include "sheet/recordlayout.h"
#include "sheet/site.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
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

// A year of full sheets with the seal printed directly.
Site &generatedSite()
{
    static const std::unique_ptr<Site> site = [] {
        auto s = std::make_unique<Site>();
        QRandomGenerator random(365);
        const QStringList trades = {
            "山田電気(株)", "鈴木設備工業", "佐藤建設", "高橋塗装店", "田中鉄筋", "伊藤型枠工業", "渡辺左官",
            "中村内装", "小林防水", "加藤サッシ", "吉田クレーン", "山本解体", "松本土木", "井上足場",
        };
        const QStringList responsibles = {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村"};
        const QStringList contents = {
            "%1階 幹線ケーブル敷設", "%1階 天井内配管", "%1階 型枠建込み", "%1階 鉄筋組立",
            "%1階 内装ボード張り", "%1階 外部足場組立", "%1階 防水下地処理", "%1階 サッシ取付け",
        };
        const QStringList safety = {"足元注意", "高所作業 安全帯使用", "開口部養生確認", "重機旋回範囲立入禁止"};
        RecordList &list = s->records;
        list.resizeRows(kPages + 2);
        for (int i = 1; i <= kPages; ++i) {
            Row row = bench::datedSheet(i);
            row[kWeatherColumn] = QStringLiteral("晴");
            row[kFocusLine1Column] = QStringLiteral("整理整頓の徹底");
            row[kFocusLine2Column] = QStringLiteral("熱中症予防 こまめな水分補給");
            row[kSiteNameColumn] = QStringLiteral("〇〇市立〇〇小学校 校舎改築工事");
            row[kSiteAgentColumn] = QStringLiteral("山田太郎");
            row[kChiefEngineerColumn] = QStringLiteral("鈴木一郎");
            row[siteStaffColumn(1)] = QStringLiteral("高橋");
            row[siteStaffColumn(2)] = QStringLiteral("田中");
            for (int k = 1; k <= kWorkRowCount; ++k) {
                row[workRowColumn(k, WorkField::Trade)] = trades[(k + i) % trades.size()];
                row[workRowColumn(k, WorkField::Responsible)] = responsibles[random.bounded(responsibles.size())];
                row[workRowColumn(k, WorkField::Confirmation)] = QStringLiteral("山田");
                row[workRowColumn(k, WorkField::Content1)] =
                    contents[random.bounded(contents.size())].arg(random.bounded(1, 6));
                row[workRowColumn(k, WorkField::Content2)] = QStringLiteral("墨出し確認");
                row[workRowColumn(k, WorkField::Safety1)] = safety[random.bounded(safety.size())];
                row[workRowColumn(k, WorkField::Safety2)] = QStringLiteral("KY活動実施");
                row[workRowColumn(k, WorkField::Inspection)] = QStringLiteral("良");
                bench::drawPersonnel(row, k, random);
            }
            for (int p = 1; p <= kPatrolLineCount; ++p)
                row[patrolColumn(p)] = QStringLiteral("10:00 所長巡視 指摘事項なし");
            for (int n = 1; n <= kNotesLineCount; ++n)
                row[notesColumn(n)] = QStringLiteral("明日 コンクリート打設予定（雨天順延）");
            list.setRow(i, row);
        }
        s->nipoCount = kPages;
        TotalsTable table;
        recalculateAllTotals(list, table);
        s->basic.useSealImage = true;
        s->printOptions.hideSiteAgent = true;
        s->seal.circleSize = QStringLiteral("25");
        return s;
    }();
    return *site;
}

bool printYear()
{
    bench::SilentDialogs dialogs;
    PdfDevice device(g_pdfFile);
    const PrintOutcome outcome = runPrint(generatedSite(), PrintRequest::list(QStringLiteral("1"), QString::number(kPages)),
                                          dialogs, device);
    return outcome == PrintOutcome::Printed && dialogs.messages == 0;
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

} // namespace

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
