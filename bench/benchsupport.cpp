#include "benchsupport.h"

#include "sheet/recordlayout.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>

namespace nippo::bench {

namespace {

// Shows the usual table and keeps the medians.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    explicit MedianReporter(std::map<std::string, double> &milliseconds)
        : ConsoleReporter(OO_Tabular), m_milliseconds(milliseconds)
    {
    }
    bool failed = false;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred) {
                failed = true;
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single)
                m_milliseconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

private:
    std::map<std::string, double> &m_milliseconds;
};

} // namespace

Row datedSheet(int no)
{
    const QDate first(2012, 4, 1);
    Row row = RecordList::emptyRow();
    row[kNoColumn] = QString::number(no);
    row[kInstructionDateColumn] = first.addDays(no - 1).toString(QStringLiteral("yyyy/MM/dd"));
    row[kWorkDateColumn] = first.addDays(no).toString(QStringLiteral("yyyy/MM/dd"));
    return row;
}

void drawPersonnel(Row &row, int k, QRandomGenerator &random)
{
    static const QStringList actuals = {"1", "2", "2", "3", "4", "5", "6", "8", "0.5", "1.5", "2.5"};
    static const QStringList overtimes = {"", "", "", "", "0.5", "1", "1.5"};
    row[workRowColumn(k, WorkField::Planned)] = QStringLiteral("4");
    row[workRowColumn(k, WorkField::Actual)] = actuals[random.bounded(actuals.size())];
    row[overtimeColumn(k)] = overtimes[random.bounded(overtimes.size())];
}

bool MedianRun::run(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter(m_milliseconds);
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return !reporter.failed;
}

double MedianRun::milliseconds(const char *benchmark) const
{
    const auto it = m_milliseconds.find(benchmark);
    return it == m_milliseconds.end() ? -1.0 : it->second;
}

std::string figureName(const char *what, const char *after)
{
    return std::string(what) + '-' + std::to_string(kSheets) + after;
}

void printFigure(const std::string &name, double value, int decimals, const char *unit)
{
    std::printf("%s: %.*f%s\n", name.c_str(), decimals, value, unit);
}

namespace {

// The peak RSS of this program's own memory in KiB. The kernel's VmHWM
// belongs to the program started; ru_maxrss would also hold the RSS of the
// parent process it was forked from, which holds the benchmark's whole site.
long peakRssKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int reportPeakRss(bool ok)
{
    if (!ok)
        return 1;
    std::printf("%ld\n", peakRssKib());
    return 0;
}

double childPeakRssMb(const char *flag, const QString &path, int timeoutMs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(flag), path});
    if (!child.waitForFinished(timeoutMs) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const long kib = child.readAllStandardOutput().trimmed().toLong(&ok);
    return ok ? kib / 1024.0 : -1;
}

} // namespace nippo::bench
