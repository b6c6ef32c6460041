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

// The sheet view (Panel2): the work instruction sheet with its fields at
// fixed positions, built from a layout table. It holds no data.
class SheetView : public QWidget
{
    Q_OBJECT
public:
    explicit SheetView(QWidget *parent = nullptr);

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
    ClickLabel *label(const QString &name) const;
    QPushButton *button(const QString &name) const;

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

    QHash<int, SheetLineEdit *> m_fields;
    QHash<QString, QWidget *> m_byEditName;
    SheetLineEdit *m_numberField = nullptr;
    QComboBox *m_weather = nullptr;
    QTableView *m_totals = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_rowStrip = nullptr;
};


} // namespace nippo
