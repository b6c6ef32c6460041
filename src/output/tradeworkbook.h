#pragma once

#include <QString>
#include <QStringList>

namespace nippo {

class TradeReport;

// Where the parts of the 出面集計 sheet stand (0-based rows and columns).
struct TradeSheetLayout {
    int tableHeadingRow = 4;  // 職種 日数 人工 残業 計, then one row per line and 合計
    int matrixHeadingRow = 0;  // 職種, one column per 作業日 from column 1, 計

    explicit TradeSheetLayout(const TradeReport &report);
};

// エクセル出力 of 出面集計: a sheet 「出面集計」 with the heading, the table and
// the matrix, and a sheet 「グラフ」 with a stacked column chart of the
// matrix. Written whole or not at all; on failure sets `error` to a sentence
// naming the file and returns false. A figure a number cell cannot hold
// exactly is written as text of its digits, its cell named in `textCells`.
bool writeTradeWorkbook(const TradeReport &report, const QString &siteName, const QString &path,
                        QString *error = nullptr, QStringList *textCells = nullptr);

}  // namespace nippo
