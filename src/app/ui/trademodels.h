#pragma once

#include <QAbstractTableModel>

namespace nippo {

class TradeSummary;

// The 出面集計 table: 職種, 日数, 人工, 残業, 計 per trade, then 合計.
class TradeTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Name, Days, Personnel, Overtime, Sum, ColumnCount };

    explicit TradeTableModel(const TradeSummary &summary, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TradeSummary &m_summary;
};

// The day-by-day matrix: one row per trade and a 合計 row, one column per
// 作業日 and a 計 column; cells hold the day's actual personnel.
class TradeMatrixModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TradeMatrixModel(const TradeSummary &summary, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TradeSummary &m_summary;
};

}  // namespace nippo
