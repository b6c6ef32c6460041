#pragma once

#include "output/tradesummary.h"

#include <QWidget>

class QChartView;
class QLabel;
class QLineEdit;
class QPrinter;
class QTableView;

namespace nippo {

class Dialogs;
class Site;
class TradeMatrixModel;
class TradeTableModel;

// The 出面集計 window: month chooser and range fields, the table, the
// day-by-day matrix and the stacked bar chart; エクセル出力, 印刷, プレビュー
// and PDF出力 of the same figures.
class TradeReportWindow : public QWidget
{
    Q_OBJECT
public:
    TradeReportWindow(Site &site, Dialogs &dialogs, QWidget *parent = nullptr);
    ~TradeReportWindow() override;

    TradeSummary &summary() { return m_summary; }
    QTableView *tableView() const { return m_table; }
    QTableView *matrixView() const { return m_matrix; }
    QChartView *chartView() const { return m_chart; }

    // Opened from the list view with its No. range.
    void openRange(const QString &first, const QString &last);
    // Opened from the menu with the month of a sheet's 作業日.
    void openMonth(const QString &workDate);

private:
    void buildControls(QWidget *bar);
    void redraw();
    void redrawChart();
    void exportWorkbook();  // エクセル出力
    void print();  // 印刷
    void preview();  // 印刷プレビュー
    void savePdf();  // PDF出力
    QPrinter &printer();

    TradeSummary m_summary;
    TradeTableModel *m_tableModel = nullptr;
    TradeMatrixModel *m_matrixModel = nullptr;
    QLabel *m_month = nullptr;
    QLabel *m_period = nullptr;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_last = nullptr;
    QTableView *m_table = nullptr;
    QTableView *m_matrix = nullptr;
    QChartView *m_chart = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    Dialogs &m_dialogs;
};

}  // namespace nippo
