#pragma once

#include "document/recordlayout.h"
#include "document/site.h"
#include "support/siterows.h"

#include <QDate>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace nippo::test {

// A sheet of a 出面集計 fixture: its 作業日 and its work lines written
// "trade;actual;overtime", separated by "/"; an empty entry leaves a line empty.
struct TradeSheet {
    QString workDate;
    QString lines;
};

// Writes the sheets as list rows 1.. numbered from 1, with the site name.
inline void fillTradeSite(Site &site, const QList<TradeSheet> &sheets)
{
    SiteRows listRows(site);
    RecordList &list = *listRows;
    for (int i = 0; i < sheets.size(); ++i) {
        const int row = i + 1;
        list.ensureRow(row + 1);
        list.setCell(row, kNoColumn, QString::number(row));
        list.setCell(row, kInstructionDateColumn, sheets[i].workDate);
        list.setCell(row, kWorkDateColumn, sheets[i].workDate);
        list.setCell(row, kSiteNameColumn, QStringLiteral("〇〇〇〇新築工事"));
        const QStringList lines = sheets[i].lines.split(QLatin1Char('/'));
        for (int k = 1; k <= lines.size() && k <= kWorkRowCount; ++k) {
            const QStringList fields = lines[k - 1].split(QLatin1Char(';'));
            list.setCell(row, workRowColumn(k, WorkField::Trade), fields.value(0));
            list.setCell(row, workRowColumn(k, WorkField::Actual), fields.value(1));
            list.setCell(row, overtimeColumn(k), fields.value(2));
        }
    }
    list.setSheetCount(int(sheets.size()));
}

// Sheets on consecutive days from `first`, each with up to fourteen lines of
// six trades (one with a trailing space, some lines untraded), figures in
// halves and tenths, some empty.
inline QList<TradeSheet> generatedTradeSheets(quint32 seed, int count, const QDate &first)
{
    static const QStringList trades = {QStringLiteral("A電気"), QStringLiteral("A電気 "), QStringLiteral("B設備"),
                                       QStringLiteral("C内装"), QStringLiteral(" "),      QString()};
    static const QStringList figures = {QString(),           QStringLiteral("0"),   QStringLiteral("0.5"),
                                        QStringLiteral("1"), QStringLiteral("0.1"), QStringLiteral("2.3"),
                                        QStringLiteral("4")};
    QRandomGenerator random(seed);
    QList<TradeSheet> sheets;
    for (int i = 0; i < count; ++i) {
        QStringList lines;
        const int lineCount = random.bounded(kWorkRowCount + 1);
        for (int k = 0; k < lineCount; ++k)
            lines << trades[random.bounded(int(trades.size()))] + QLatin1Char(';')
                    + figures[random.bounded(int(figures.size()))] + QLatin1Char(';')
                    + figures[random.bounded(int(figures.size()))];
        sheets.append({first.addDays(i).toString(QStringLiteral("yyyy/MM/dd")), lines.join(QLatin1Char('/'))});
    }
    return sheets;
}

}  // namespace nippo::test
