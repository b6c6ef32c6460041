#pragma once

#include <QString>

namespace nippo {

class PageCanvas;
class PageDevice;
class TradeReport;

// 出面集計 on A4 landscape pages: the title, the site name and the period on
// every page; the table beside the chart, then the day-by-day matrix in as
// many pages as its trades and days need. False when the device failed.
bool printTradeReport(const TradeReport &report, const QString &siteName, PageDevice &device);

// The document title of the pages: 出面集計【2021/08/01～2021/08/31】.
QString tradeDocumentTitle(const TradeReport &report);

}  // namespace nippo
