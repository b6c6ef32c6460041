#pragma once

// What the benchmark programs share: the ten-year site's sheets and the run
// that turns the benchmark tables into figure lines.

#include "sheet/recordlist.h"

#include <QRandomGenerator>

#include <map>
#include <string>

namespace nippo {
class Site;
}

namespace nippo::bench {

// Ten years of daily sheets.
constexpr int kSheets = 3650;

// Sheet `no` of a site begun on 2012/04/01: its number and its two dates,
// the work date a day after the instruction date.
Row datedSheet(int no);

// Work line `k`: four people planned, the actual and the overtime drawn.
void drawPersonnel(Row &row, int k, QRandomGenerator &random);

// The ten-year site: sheets on consecutive days, fourteen work lines each,
// with the texts a site office types, and the totals blocks filled in.
const Site &tenYearSite();

// Writes a site's data file as 保存 does.
bool writeSite(const Site &site, const QString &path);

// Runs the benchmarks of this program with their tables on stderr and keeps
// each one's median (or its single run) in milliseconds.
class MedianRun
{
public:
    // False when a benchmark failed.
    bool run(int &argc, char **argv);
    // The figure of a benchmark, -1 when it did not run.
    double milliseconds(const char *benchmark) const;

private:
    std::map<std::string, double> m_milliseconds;
};

// The peak RSS of this process's own memory in KiB.
long peakRssKib();

// In a child process: prints this process's peak RSS in KiB when `ok`; the exit code.
int reportPeakRss(bool ok);

// Peak RSS in MB of a fresh process of this program started with `flag path`
// (it answers with reportPeakRss); -1 when it failed.
double childPeakRssMb(const char *flag, const QString &path, int timeoutMs);

// The name of a figure of the ten-year site: "<what>-3650<after>".
std::string figureName(const char *what, const char *after = "");

// One figure line on stdout, "<name>: <value><unit>".
void printFigure(const std::string &name, double value, int decimals, const char *unit);

} // namespace nippo::bench
