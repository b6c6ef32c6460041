/*
 * Builds the generated site data that the benchmark programs measure, and turns benchmark results
 * and memory use into printed figure lines. generatedSite fills a RecordList sheet by sheet from
 * one seeded random generator, so the same seed and fill give the same site, then recalculates the
 * totals and hands the rows to the Site. tenYearSite builds one such site on first use and keeps
 * it until the process ends. MedianRun runs the registered benchmarks through MedianReporter,
 * which keeps one millisecond figure per benchmark name. The RSS helpers read /proc/self/status,
 * and childPeakRssMb starts this same program again so that a measurement does not include the
 * parent's memory.
 */
#include "benchsupport.h"

#include "common/textfile.h"
#include "rules/crewtotals.h"
#include "document/recordlayout.h"
#include "document/reportfile.h"
#include "document/site.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <iostream>

namespace nippo::bench {

namespace {

// Shows the usual table and keeps the medians.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    // The map is held by reference and belongs to the caller (MedianRun), so it must outlive the
    // reporter. Tabular output puts the counters in columns.
    explicit MedianReporter(std::map<std::string, double> &milliseconds)
        : ConsoleReporter(OO_Tabular), m_milliseconds(milliseconds)
    {}
    // Set when any run reports an error and never cleared, so one failed benchmark makes the whole
    // run report failure.
    bool failed = false;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        // The console table is printed first, error rows included, and only then are the figures
        // picked out.
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred) {
                failed = true;
                continue;
            }
            // With repetitions, only the median aggregate becomes the figure, and mean or
            // deviation aggregates are skipped. Without repetitions, the single iteration run is
            // the figure.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            // The adjusted real time is in the run's own time unit. Multiplying by 1e3 and
            // dividing by the unit's multiplier gives milliseconds: 2500 in microseconds gives
            // 2500 × 1000 / 1e6 = 2.5 ms. A later run with the same function name overwrites an
            // earlier one.
            if (median || single)
                m_milliseconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

private:
    std::map<std::string, double> &m_milliseconds;
};

}  // namespace

Row datedSheet(int no)
{
    // Sheet numbers start at 1. Sheet 1 takes the start day as its instruction date and the next
    // day as its work date, and sheet 3 takes start plus two days and start plus three days.
    const QDate first(2012, 4, 1);
    Row row = RecordList::emptyRow();
    row[kNoColumn] = QString::number(no);
    row[kInstructionDateColumn] = first.addDays(no - 1).toString(QStringLiteral("yyyy/MM/dd"));
    row[kWorkDateColumn] = first.addDays(no).toString(QStringLiteral("yyyy/MM/dd"));
    return row;
}

void drawPersonnel(Row &row, int k, QRandomGenerator &random)
{
    // Repeated entries weight the draw. Of the eleven actuals, "2" comes up two times in eleven
    // and "4" once in eleven. Overtime is empty four times in seven.
    static const QStringList actuals = {"1", "2", "2", "3", "4", "5", "6", "8", "0.5", "1.5", "2.5"};
    static const QStringList overtimes = {"", "", "", "", "0.5", "1", "1.5"};
    row[workRowColumn(k, WorkField::Planned)] = QStringLiteral("4");
    row[workRowColumn(k, WorkField::Actual)] = actuals[random.bounded(actuals.size())];
    row[overtimeColumn(k)] = overtimes[random.bounded(overtimes.size())];
}

std::unique_ptr<Site> generatedSite(int sheets, Fill fill, quint32 seed, const std::function<void(Site &)> &setUp)
{
    // setUp runs on the empty site before any sheet is drawn, because the seal values copied into
    // every sheet are read from the site afterwards.
    auto site = std::make_unique<Site>();
    if (setUp)
        setUp(*site);
    // Every draw comes from this one generator in a fixed order, so the seed fixes the whole site.
    // Adding or moving a draw changes every sheet after it.
    QRandomGenerator random(seed);
    const QStringList &trades = siteTrades();
    const QStringList responsibles = {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村"};
    const QStringList contents1 = {
        "%1階 幹線ケーブル敷設", "%1階 天井内配管",   "%1階 型枠建込み",   "%1階 鉄筋組立",
        "%1階 内装ボード張り",   "%1階 外部足場組立", "%1階 防水下地処理", "%1階 サッシ取付け",
    };
    const QStringList contents2 = {"墨出し確認", "資材搬入", "後片付け", "検査立会い"};
    const QStringList safety1 = {"足元注意", "高所作業 安全帯使用", "開口部養生確認", "重機旋回範囲立入禁止"};
    const QStringList safety2 = {"火気使用時消火器設置", "KY活動実施"};
    const QStringList weathers = {"晴れ", "曇り", "雨", "晴れ時々曇り"};
    const QStringList notes = {"明日 コンクリート打設予定（雨天順延）", "搬入車両 8:30, 13:00 \"ゲート2\" 使用"};
    const bool full = fill == Fill::EveryLine;
    // A second line that a site office leaves empty one time in three.
    const auto secondLine = [&](const QStringList &texts) {
        // When full is true, the && short-circuits and no bounded(3) draw is made. An AsTyped site
        // and an EveryLine site with the same seed therefore draw different sequences from this
        // point on.
        return !full && random.bounded(3) == 0 ? QString() : texts[random.bounded(texts.size())];
    };

    RecordList list;
    // Row 0 holds the header set next, rows 1 to sheets hold the sheets, and kInitialListRows
    // spare rows follow, so sheet i goes into row i.
    list.resizeRows(sheets + 1 + kInitialListRows);
    list.setStartupHeader();
    for (int i = 1; i <= sheets; ++i) {
        Row row = datedSheet(i);
        row[kWeatherColumn] = weathers[random.bounded(weathers.size())];
        row[kFocusLine1Column] = QStringLiteral("整理整頓の徹底");
        row[kFocusLine2Column] = QStringLiteral("熱中症予防 こまめな水分補給");
        row[kSiteNameColumn] = QStringLiteral("〇〇市立〇〇小学校 校舎改築工事");
        for (int k = 1; k <= kWorkRowCount; ++k) {
            row[workRowColumn(k, WorkField::Trade)] = trades[random.bounded(trades.size())];
            row[workRowColumn(k, WorkField::Responsible)] = responsibles[random.bounded(responsibles.size())];
            row[workRowColumn(k, WorkField::Confirmation)] = QStringLiteral("山田");
            // The floor number fills the %1 and is drawn from [1, 6), that is 1 to 5.
            row[workRowColumn(k, WorkField::Content1)] =
                contents1[random.bounded(contents1.size())].arg(random.bounded(1, 6));
            row[workRowColumn(k, WorkField::Content2)] = secondLine(contents2);
            row[workRowColumn(k, WorkField::Safety1)] = safety1[random.bounded(safety1.size())];
            row[workRowColumn(k, WorkField::Safety2)] = secondLine(safety2);
            row[workRowColumn(k, WorkField::Inspection)] = QStringLiteral("良");
            drawPersonnel(row, k, random);
        }
        for (int line = 1; line <= (full ? kPatrolLineCount : 1); ++line)
            row[patrolColumn(line)] = QStringLiteral("10:00 所長巡視 指摘事項なし");
        for (int line = 1; line <= (full ? kNotesLineCount : 2); ++line)
            row[notesColumn(line)] = notes[(line - 1) % notes.size()];
        row[kSiteAgentColumn] = QStringLiteral("山田太郎");
        row[kChiefEngineerColumn] = QStringLiteral("鈴木一郎");
        for (int staff = 1; staff <= (full ? kSiteStaffCount : 1); ++staff)
            row[siteStaffColumn(staff)] = QStringLiteral("高橋");
        // The seal values come from the site as setUp left it, so every sheet carries the same
        // values.
        for (int v = 0; v < kSealValueCount; ++v)
            row[sealColumn(v)] = site->seal.value(v);
        list.setRow(i, row);
    }
    // The sheet count and totals are settled before the rows are handed over, so the site receives
    // rows whose totals blocks are already filled.
    list.setSheetCount(sheets);
    TotalsTable table;
    recalculateAllTotals(list, table);
    site->replaceRecords(list.allRows(), sheets);
    return site;
}

const QStringList &siteTrades()
{
    static const QStringList trades = {
        "山田電気(株)", "鈴木設備工業", "佐藤建設", "高橋塗装店", "田中鉄筋",
        "伊藤型枠工業", "渡辺左官",     "中村内装", "小林防水",   "加藤サッシ",
        "吉田クレーン", "山本解体",     "松本土木", "井上足場",   "木村ガラス",
    };
    return trades;
}

const Site &tenYearSite()
{
    // Built on the first call by a static initializer, with kSheets sheets and a fixed seed, and
    // kept until exit. Every benchmark in the program sees the same site.
    static const std::unique_ptr<Site> site = [] {
        std::unique_ptr<Site> s = generatedSite(kSheets, Fill::AsTyped, 2012);
        // The generated trades are appended to the trade pick list after the sheets are built.
        s->writable().pickLists.lists[PickLists::Trade].append(siteTrades());
        return s;
    }();
    return *site;
}

bool writeSite(const Site &site, const QString &path)
{
    const QStringList lines = ReportFile::buildLines(site);
    // The lines come from the same builder the data file save uses, are encoded, and are written
    // atomically. The result is false when the write fails.
    return writeFileAtomically(path, encodeLines(lines));
}

bool MedianRun::run(int &argc, char **argv)
{
    // Initialize removes the flags it recognizes from argc and argv, so any argument handling
    // after it sees only what is left.
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter(m_milliseconds);
    // Both streams go to stderr, which keeps stdout for the figure lines that printFigure writes.
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return !reporter.failed;
}

double MedianRun::milliseconds(const char *benchmark) const
{
    const auto it = m_milliseconds.find(benchmark);
    // A benchmark that was filtered out or that failed never enters the map, because error runs
    // are skipped, so its figure is -1.
    return it == m_milliseconds.end() ? -1.0 : it->second;
}

std::string figureName(const char *what, const char *after)
{
    // With kSheets at 3650, figureName("open", "-ms") gives "open-3650-ms".
    return std::string(what) + '-' + std::to_string(kSheets) + after;
}

void printFigure(const std::string &name, double value, int decimals, const char *unit)
{
    // %.*f takes its precision from decimals. A value of 12.345 with 1 decimal and the unit " ms"
    // prints "name: 12.3 ms".
    std::printf("%s: %.*f%s\n", name.c_str(), decimals, value, unit);
}

namespace {

// A memory figure of /proc/self/status in KiB ("VmHWM:", "VmRSS:"); 0 when missing.
long statusKib(const QByteArray &key)
{
    // The first line starting with key gives the first number after it: "VmHWM:    51234 kB" gives
    // 51234. If the file cannot be opened, or the number does not parse, the result is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(key))
                return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

}  // namespace

// The kernel's VmHWM belongs to the program started; ru_maxrss would also
// hold the RSS of the parent process it was forked from.
long peakRssKib()
{
    // A zero, from a missing line or an unreadable file, falls back to getrusage, whose ru_maxrss
    // is in KiB on Linux.
    if (const long peak = statusKib("VmHWM:"))
        return peak;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long currentRssKib()
{
    return statusKib("VmRSS:");
}

int reportPeakRss(bool ok)
{
    // A failed run prints nothing and exits with 1, which childPeakRssMb turns into -1.
    if (!ok)
        return 1;
    std::printf("%ld\n", peakRssKib());
    return 0;
}

double childPeakRssMb(const char *flag, const QString &path, int timeoutMs)
{
    QProcess child;
    // The child's stderr goes straight through to this process's stderr, while its stdout is
    // captured for the number.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts this same executable with the flag and the path as its only two arguments. The
    // program must handle that flag by doing the work and answering through reportPeakRss.
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(flag), path});
    // A timeout, a crash or a non-zero exit code all give -1.
    if (!child.waitForFinished(timeoutMs) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const long kib = child.readAllStandardOutput().trimmed().toLong(&ok);
    // Converts KiB to MB by dividing by 1024, so 524288 KiB gives 512.0. Output that is not one
    // integer gives -1.
    return ok ? kib / 1024.0 : -1;
}

}  // namespace nippo::bench
