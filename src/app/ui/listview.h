#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTableView;

namespace nippo {

class SheetCommands;
class ViewState;
class WorkPreviewModel;

// The list view (作業指示書一覧表): the list of sheets, the work
// preview, the range fields, the period totals and the print options.
class ListView : public QWidget
{
    Q_OBJECT
public:
    ListView(SheetCommands &commands, QWidget *parent = nullptr);

    QTableView *listGrid() const { return m_list; }  // the sheets, one per row
    QProgressBar *exportProgress() const { return m_exportProgress; }  // writing a workbook
    // List row at a point of the list grid's viewport (-1 outside the cells).
    int listRowAt(const QPoint &viewportPos) const;
    // Shows the range, its period totals, the search and the options; while
    // the list is hidden behind the sheet it waits until it is shown again,
    // as the totals read every sheet of the range.
    void redraw();

signals:
    // 出面集計 beside 全て: the No. range of the two range fields.
    void tradeReportRequested(const QString &first, const QString &last);
    void printRequested();  // 連続印刷
    void previewRequested();  // 印刷プレビュー
    void exportRequested();  // エクセル変換

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildList();
    void buildPreview();
    void buildOptions();
    void showPrintOptions();
    void showRow(int row);
    void highlightRange();
    void highlightDeletionRange();
    void followCursor(bool extend);  // the keyboard's cursor in the list

    SheetCommands &m_commands;
    ViewState &m_viewState;
    QTableView *m_list = nullptr;
    QTableView *m_preview = nullptr;
    WorkPreviewModel *m_previewModel = nullptr;
    QMenu *m_popup = nullptr;
    QProgressBar *m_exportProgress = nullptr;
    QLineEdit *m_rangeFirst = nullptr;
    QLineEdit *m_rangeLast = nullptr;
    QLabel *m_searched = nullptr;
    QLabel *m_periodTotal = nullptr;
    QLabel *m_periodOvertime = nullptr;
    QLabel *m_periodSum = nullptr;
    QList<QCheckBox *> m_options;
    bool m_redrawWhenShown = false;
};

}  // namespace nippo
