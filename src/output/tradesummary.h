#pragma once

#include "rules/tradereport.h"

#include <QDate>
#include <QObject>
#include <QString>

namespace nippo {

class Dialogs;
class PageDevice;
class Site;

// 出面集計: the man-days per trade of a month or of a No. range of the open
// site, and what the window does with them.
class TradeSummary : public QObject
{
    Q_OBJECT
public:
    TradeSummary(Site &site, Dialogs &dialogs, QObject *parent = nullptr);

    const TradeReport &report() const { return m_report; }
    QString rangeFirst() const { return m_first; }
    QString rangeLast() const { return m_last; }
    QDate month() const { return m_month; }
    // 2021年8月
    QString monthText() const;
    // 2021/08/02～2021/08/31, empty without dated sheets; with the range
    // 「No.1～5（指定 1～99）」 after it when the range was clamped.
    QString periodText() const;
    QString siteName() const;

    // The sheets No. A to B, clamped to the sheets that exist (the range
    // fields then show the clamped numbers); a range without a sheet is
    // refused with a warning; blank or not a number gives no sheets.
    void showRange(const QString &first, const QString &last);
    // The sheets whose 作業日 falls in the month of `month`; the range
    // fields then show the first and the last of them.
    void showMonth(const QDate &month);
    // The month of a sheet's 作業日 text; this month when it is not a date.
    void showMonthOfSheet(const QString &workDate);
    void previousMonth();  // 前月
    void nextMonth();  // 翌月
    // Computes again from the site, as the range or the month was chosen.
    void refresh();

    // 出面集計【yyyymmdd～yyyymmdd】.xlsx in the data file's folder.
    QString proposedWorkbookPath() const;
    // エクセル出力 to `path`; warns and returns false on failure.
    bool exportWorkbook(const QString &path);
    // 印刷: the pages on a device; warns and returns false on failure.
    bool printPages(PageDevice &device);

signals:
    void changed();

private:
    void compute(const QList<int> &rows);

    Site &m_site;
    Dialogs &m_dialogs;
    TradeReport m_report;
    QString m_first;
    QString m_last;
    QDate m_month;
    bool m_byMonth = false;
    QString m_roundedNotice;  // the rounding last told, so that a redraw does not tell it again
    QString m_rangeNote;  // the clamped range, when the range named missing sheets
};

}  // namespace nippo
