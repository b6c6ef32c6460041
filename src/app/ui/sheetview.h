#pragma once

#include <QHash>
#include <QWidget>

class QComboBox;
class QPushButton;
class QTableView;
class QProgressBar;

namespace nippo {

class ClickLabel;
class SheetLineEdit;

// The buttons and labels of the sheet view the window wires and fills, by
// what they do (their objectName keeps the control's name).
struct SheetControls {
    QPushButton *deleteSheet = nullptr;  // 削除
    QPushButton *listView = nullptr;  // 一覧・連続印刷
    QPushButton *print = nullptr;  // 印刷
    QPushButton *previous = nullptr;  // ◀
    QPushButton *next = nullptr;  // ▶
    QPushButton *tradesOnly = nullptr;  // 職種のみ複製
    QPushButton *sameAsYesterday = nullptr;  // 昨日と同じ
    QPushButton *staffFromYesterday = nullptr;  // 昨日と同じ beside the staff
    QPushButton *sealEditor = nullptr;  // 印鑑, beside the seal image
    QPushButton *sealEditorStrip = nullptr;  // the strip under the site agent's name
    QPushButton *copyPatrol = nullptr;  // Copy and Paste of the patrol record
    QPushButton *pastePatrol = nullptr;
    QPushButton *copyNotes = nullptr;  // Copy and Paste of the notes
    QPushButton *pasteNotes = nullptr;
    ClickLabel *title = nullptr;  // the two display names of the settings
    ClickLabel *subtitle = nullptr;
    ClickLabel *instructionCaption = nullptr;  // 指示日：
    ClickLabel *instructionEra = nullptr;  // the instruction date in the era calendar
    ClickLabel *instructionWeekday = nullptr;
    ClickLabel *workCaption = nullptr;  // 作業日：
    ClickLabel *workEra = nullptr;  // the work date in the era calendar
    ClickLabel *workWeekday = nullptr;
    ClickLabel *siteAgentCaption = nullptr;  // 現場代理人
    ClickLabel *chiefEngineerCaption = nullptr;  // 主任技術者
    ClickLabel *staffCaption = nullptr;  // 現場担当者
    ClickLabel *focusCaption = nullptr;  // 安全衛生管理
    ClickLabel *focusSubCaption = nullptr;  // 重点対策
    ClickLabel *siteNameCaption = nullptr;  // 現場名
    ClickLabel *sealImage = nullptr;  // the site agent's seal, in place of the name
};

// The sheet view: the work instruction sheet with its fields at
// fixed positions, built from a layout table. It holds no data.
class SheetView : public QWidget
{
    Q_OBJECT
public:
    explicit SheetView(QWidget *parent = nullptr);

    const SheetControls &controls() const { return m_controls; }

    // The field bound to a record column (nullptr for columns without one).
    SheetLineEdit *fieldForColumn(int column) const { return m_fields.value(column); }
    const QHash<int, SheetLineEdit *> &fields() const { return m_fields; }
    // The field that Enter moves to from `field`.
    QWidget *nextInEnterChain(QWidget *field) const;

    SheetLineEdit *numberField() const { return m_numberField; }  // the No. of the sheet
    QComboBox *weatherBox() const { return m_weather; }
    QTableView *totalsTable() const { return m_totals; }  // the crew totals
    QProgressBar *progressBar() const { return m_progress; }  // reading a data file
    QWidget *rowNumberStrip() const { return m_rowStrip; }  // the numbers 1..14 of the work lines
    // The work line of a field (1..14), 0 for fields outside the work lines.
    static int workLineOfColumn(int column);

    // The number in the objectName ("Edit<n>") of a record column's field.
    static int editNumberForColumn(int column);

private:
    SheetLineEdit *addField(int column, const QRect &geometry);
    void buildHeader();
    void buildWorkLines();
    void buildTotals();
    void buildPatrolAndNotes();
    QPushButton *addButton(const QString &name, const QString &text, const QRect &geometry);
    ClickLabel *addText(const QString &name, const QString &text, const QRect &geometry, int pixelSize = 13);

    SheetControls m_controls;
    QHash<int, SheetLineEdit *> m_fields;
    SheetLineEdit *m_numberField = nullptr;
    QComboBox *m_weather = nullptr;
    QTableView *m_totals = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_rowStrip = nullptr;
};


}  // namespace nippo
