#pragma once

// What the benchmark programs share: the ten-year site's sheets and the run
// that turns the benchmark tables into figure lines.

#include "document/recordlist.h"

#include <QRandomGenerator>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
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

// How much of each sheet is written: as a site office types it day by day
// (second lines now and then, one patrol line, two notes), or every line of
// the sheet, the heaviest page to print or export.
enum class Fill { AsTyped, EveryLine };

// A site of `sheets` sheets on consecutive days with fourteen work lines each
// and the totals blocks filled in, drawn from `seed`. `setUp` adjusts the
// empty site first (its seal values go into every sheet).
std::unique_ptr<Site> generatedSite(int sheets, Fill fill, quint32 seed, const std::function<void(Site &)> &setUp = {});

// The trades the generated sites draw from.
const QStringList &siteTrades();

// The ten-year site, as typed, with its trades in the pick list.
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

// The RSS of this process now in KiB.
long currentRssKib();

// In a child process: prints this process's peak RSS in KiB when `ok`; the exit code.
int reportPeakRss(bool ok);

// Peak RSS in MB of a fresh process of this program started with `flag path`
// (it answers with reportPeakRss); -1 when it failed.
double childPeakRssMb(const char *flag, const QString &path, int timeoutMs);

// The name of a figure of the ten-year site: "<what>-3650<after>".
std::string figureName(const char *what, const char *after = "");

// One figure line on stdout, "<name>: <value><unit>".
void printFigure(const std::string &name, double value, int decimals, const char *unit);

}  // namespace nippo::bench
