/*
 * Presents a TradeSummary's report as two table models: a per-trade table of figures and a
 * day-by-day matrix, each ending in a total row taken from report.total(). Both hold only a
 * reference to the summary and read its current report on every call. Row and column counts follow
 * the report, so each model resets itself completely whenever the summary emits changed.
 */
#include "trademodels.h"

#include "output/tradesummary.h"
#include "rules/tradereport.h"

#include <QColor>

namespace nippo {

namespace {

QString zeroAsEmpty(ManDays value)
{
    // Zero figures show as blank cells rather than as 0.
    return value.isZero() ? QString() : value.groupedText();
}

QVariant alignment(int column, int firstFigureColumn)
{
    // Columns from firstFigureColumn on hold figures and align right; the name columns before them
    // align left.
    return column >= firstFigureColumn ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                       : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
}

}  // namespace

TradeTableModel::TradeTableModel(const TradeSummary &summary, QObject *parent)
    : QAbstractTableModel(parent), m_summary(summary)
{
    // Row counts follow the report, so a full reset is used rather than a dataChanged range.
    connect(&summary, &TradeSummary::changed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int TradeTableModel::rowCount(const QModelIndex &parent) const
{
    // One row per trade plus the total row.
    return parent.isValid() ? 0 : int(m_summary.report().lines().size()) + 1;
}

int TradeTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TradeTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return alignment(index.column(), Days);
    if (role != Qt::DisplayRole)
        return {};
    const TradeReport &report = m_summary.report();
    // The row after the last trade is the total row.
    const TradeLine &line = index.row() < report.lines().size() ? report.lines()[index.row()] : report.total();
    // QList::value returns an empty value for a column the row does not have.
    return groupedTradeTableRow(line).value(index.column());
}

QVariant TradeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return tradeTableHeadings().value(section);
}

TradeMatrixModel::TradeMatrixModel(const TradeSummary &summary, QObject *parent)
    : QAbstractTableModel(parent), m_summary(summary)
{
    connect(&summary, &TradeSummary::changed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int TradeMatrixModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_summary.report().lines().size()) + 1;
}

int TradeMatrixModel::columnCount(const QModelIndex &parent) const
{
    // One column per day plus the 計 column.
    return parent.isValid() ? 0 : int(m_summary.report().days().size()) + 1;
}

QVariant TradeMatrixModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const TradeReport &report = m_summary.report();
    return zeroAsEmpty(matrixCell(report, index.row(), index.column()));
}

QVariant TradeMatrixModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const TradeReport &report = m_summary.report();
    if (orientation == Qt::Vertical) {
        if (role != Qt::DisplayRole)
            return {};
        // Past the last trade, the total line's name heads the extra row.
        return section < report.lines().size() ? report.lines()[section].name : report.total().name;
    }
    if (section >= report.days().size())
        return role == Qt::DisplayRole ? QVariant(matrixTotalHeading()) : QVariant();
    const ReportDay &day = report.days()[section];
    // Sundays are headed in red.
    if (role == Qt::ForegroundRole && day.isSunday())
        return QColor(Qt::red);
    if (role == Qt::DisplayRole)
        return dayHeading(day, spansYears(report));
    return {};
}

}  // namespace nippo
