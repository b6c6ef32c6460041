// The data file of a ten-year site: writing it as 保存 does, reading it as
// opening does, and the peak memory of a process that only reads it.

#include "common/textfile.h"
#include "crew/crewtotals.h"
#include "sheet/recordlayout.h"
#include "sheet/recordlist.h"
#include "sheet/reportfile.h"
#include "sheet/fileoperations.h"
#include "sheet/sheeteditor.h"
#include "sheet/site.h"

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
// A first line of 50 MB, as a file that is no data file at all might have.
constexpr qsizetype kLongLineBytes = qsizetype(50) << 20;

QString g_dataFile;

// Sheets on consecutive days, fourteen work lines each, with the texts a
// site office types, and the totals blocks filled in.
const Site &generatedSite()
{
    static const std::unique_ptr<Site> site = [] {
        auto s = std::make_unique<Site>();
        QRandomGenerator random(2012);
        const QStringList trades = {
            "山田電気(株)", "鈴木設備工業", "佐藤建設", "高橋塗装店", "田中鉄筋", "伊藤型枠工業", "渡辺左官",
            "中村内装", "小林防水", "加藤サッシ", "吉田クレーン", "山本解体", "松本土木", "井上足場", "木村ガラス",
        };
        const QStringList responsibles = {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村"};
        const QStringList contents1 = {
            "%1階 幹線ケーブル敷設", "%1階 天井内配管", "%1階 型枠建込み", "%1階 鉄筋組立", "%1階 内装ボード張り",
            "%1階 外部足場組立", "%1階 防水下地処理", "%1階 サッシ取付け",
        };
        const QStringList contents2 = {"", "", "墨出し確認", "資材搬入", "後片付け", "検査立会い"};
        const QStringList safety1 = {"足元注意", "高所作業 安全帯使用", "開口部養生確認", "重機旋回範囲立入禁止"};
        const QStringList safety2 = {"", "", "火気使用時消火器設置", "KY活動実施"};
        const QStringList weathers = {"晴れ", "曇り", "雨", "晴れ時々曇り"};

        RecordList &list = s->records;
        list.resizeRows(kSheets + 1 + kInitialListRows);
        list.setStartupHeader();
        for (int i = 1; i <= kSheets; ++i) {
            Row row = bench::datedSheet(i);
            row[kWeatherColumn] = weathers[random.bounded(weathers.size())];
            row[kFocusLine1Column] = QStringLiteral("整理整頓の徹底");
            row[kFocusLine2Column] = QStringLiteral("熱中症予防 こまめな水分補給");
            row[kSiteNameColumn] = QStringLiteral("〇〇市立〇〇小学校 校舎改築工事");
            for (int k = 1; k <= kWorkRowCount; ++k) {
                row[workRowColumn(k, WorkField::Trade)] = trades[random.bounded(trades.size())];
                row[workRowColumn(k, WorkField::Responsible)] = responsibles[random.bounded(responsibles.size())];
                row[workRowColumn(k, WorkField::Confirmation)] = QStringLiteral("山田");
                row[workRowColumn(k, WorkField::Content1)] =
                    contents1[random.bounded(contents1.size())].arg(random.bounded(1, 6));
                row[workRowColumn(k, WorkField::Content2)] = contents2[random.bounded(contents2.size())];
                row[workRowColumn(k, WorkField::Safety1)] = safety1[random.bounded(safety1.size())];
                row[workRowColumn(k, WorkField::Safety2)] = safety2[random.bounded(safety2.size())];
                row[workRowColumn(k, WorkField::Inspection)] = QStringLiteral("良");
                bench::drawPersonnel(row, k, random);
            }
            row[patrolColumn(1)] = QStringLiteral("10:00 所長巡視 指摘事項なし");
            row[notesColumn(1)] = QStringLiteral("明日 コンクリート打設予定（雨天順延）");
            row[notesColumn(2)] = QStringLiteral("搬入車両 8:30, 13:00 \"ゲート2\" 使用");
            row[kSiteAgentColumn] = QStringLiteral("山田太郎");
            row[kChiefEngineerColumn] = QStringLiteral("鈴木一郎");
            row[siteStaffColumn(1)] = QStringLiteral("高橋");
            for (int v = 0; v < kSealValueCount; ++v)
                row[sealColumn(v)] = s->seal.value(v);
            list.setRow(i, row);
        }
        s->nipoCount = kSheets;
        TotalsTable table;
        recalculateAllTotals(list, table);
        for (int t = 0; t < trades.size(); ++t)
            s->pickLists.lists[PickLists::Trade].append(trades[t]);
        return s;
    }();
    return *site;
}

bool writeSite(const Site &site, const QString &path)
{
    const QStringList lines = ReportFile::buildLines(site, false);
    return writeFileAtomically(path, encodeLines(lines));
}

// Opens the file into a fresh site as ファイル読込 does.
bool readSite(Site &site, const QString &path)
{
    bench::SilentDialogs dialogs;
    SheetEditor editor(site, dialogs);
    site.fileName = path;
    return editor.files().readDataFile() && dialogs.messages == 0;
}

// The sheets as read must be the sheets written (empty cells read as " ").
bool sameSheets(const Site &read, const Site &written)
{
    if (read.nipoCount != written.nipoCount || read.records.rows() < kSheets + 1)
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
    const Site &site = generatedSite();
    for (auto _ : state) {
        if (!writeSite(site, g_dataFile)) {
            state.SkipWithError("the data file could not be written");
            return;
        }
    }
}
BENCHMARK(BM_FileWrite)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// ファイル読込 into a fresh site: read, decode, split, parse every row and sort.
void BM_FileRead(benchmark::State &state)
{
    if (!writeSite(generatedSite(), g_dataFile)) {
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
    if (!ok || !sameSheets(*site, generatedSite()))
        state.SkipWithError("the data file did not read back as written");
}
BENCHMARK(BM_FileRead)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// In the child process: read the file once and print the peak RSS in KiB.
int readOnce(const QString &path)
{
    Site site;
    return bench::reportPeakRss(readSite(site, path) && site.nipoCount == kSheets);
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
    SheetEditor editor(site, dialogs);
    site.fileName = path;
    const bool refused = !editor.files().readDataFile() && dialogs.messages == 1;
    return bench::reportPeakRss(refused);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], kReadOnceFlag) == 0)
        return readOnce(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], kLongLineFlag) == 0)
        return readLongLineOnce(QString::fromLocal8Bit(argv[2]));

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
    if (!writeSite(generatedSite(), g_dataFile)) {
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
    return 0;
}
