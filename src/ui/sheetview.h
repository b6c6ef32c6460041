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
    QPushButton *deleteSheet = nullptr;       // Button9 削除
    QPushButton *listView = nullptr;          // Button14 一覧・連続印刷
    QPushButton *print = nullptr;             // Button21 印刷
    QPushButton *previous = nullptr;          // Button3 ◀
    QPushButton *next = nullptr;              // Button4 ▶
    QPushButton *tradesOnly = nullptr;        // Button25 職種のみ複製
    QPushButton *sameAsYesterday = nullptr;   // Button26 昨日と同じ
    QPushButton *staffFromYesterday = nullptr;  // Button43 昨日と同じ (現場担当者)
    QPushButton *sealEditor = nullptr;        // Button44 印鑑
    QPushButton *sealEditorStrip = nullptr;   // Button49, under the site agent's name
    QPushButton *copyPatrol = nullptr;        // Button45
    QPushButton *pastePatrol = nullptr;       // Button46
    QPushButton *copyNotes = nullptr;         // Button47
    QPushButton *pasteNotes = nullptr;        // Button48
    ClickLabel *title = nullptr;              // Label2
    ClickLabel *subtitle = nullptr;           // Label9
    ClickLabel *instructionCaption = nullptr; // Label3 指示日：
    ClickLabel *instructionEra = nullptr;     // Label5
    ClickLabel *instructionWeekday = nullptr; // Label45
    ClickLabel *workCaption = nullptr;        // Label4 作業日：
    ClickLabel *workEra = nullptr;            // Label6
    ClickLabel *workWeekday = nullptr;        // Label46
    ClickLabel *siteAgentCaption = nullptr;   // Label19 現場代理人
    ClickLabel *chiefEngineerCaption = nullptr;  // Label20 主任技術者
    ClickLabel *staffCaption = nullptr;       // Label24 現場担当者
    ClickLabel *focusCaption = nullptr;       // Label21 安全衛生管理
    ClickLabel *focusSubCaption = nullptr;    // Label22 重点対策
    ClickLabel *siteNameCaption = nullptr;    // Label23 現場名
    ClickLabel *sealImage = nullptr;          // Image3
};

// The sheet view (Panel2): the work instruction sheet with its fields at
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

    SheetLineEdit *numberField() const { return m_numberField; }   // Edit169
    QComboBox *weatherBox() const { return m_weather; }            // ComboBox1
    QTableView *totalsTable() const { return m_totals; }           // StringGrid1
    QProgressBar *progressBar() const { return m_progress; }       // ProgressBar2
    QWidget *rowNumberStrip() const { return m_rowStrip; }          // Panel12
    // The work line of a field (1..14), 0 for fields outside the work lines.
    static int workLineOfColumn(int column);

    // Edit number of the field of a record column (Edit1 = site name, …).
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
    QHash<QString, QWidget *> m_byEditName;
    SheetLineEdit *m_numberField = nullptr;
    QComboBox *m_weather = nullptr;
    QTableView *m_totals = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_rowStrip = nullptr;
};


} // namespace nippo
