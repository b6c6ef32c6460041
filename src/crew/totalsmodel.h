#pragma once

#include "crew/crewtotals.h"

#include <QAbstractTableModel>
#include <QList>

namespace nippo {

class SheetEditor;

// The text a totals cell shows: names as they are, figures right-aligned
// in the "#,##0.##" form ("0" stays "0", unreadable text shows "0").
QString totalsDisplayText(int column, const QString &text);

// The crew totals as the screen lays them out: two blocks of four columns,
// lines filling the first block and then the second, the total line last in
// the second block. Up to 17 trades take the 9 lines of the stored table;
// with more, every trade gets a line and both blocks grow alike.
struct TotalsLayout {
    int lines = kTotalsLines;
    // Cell (c, r), c = 0..7, at index r * kTotalsColumns + c.
    QList<QString> cells;

    const QString &cell(int column, int line) const { return cells[line * kTotalsColumns + column]; }
    static TotalsLayout fromStored(const TotalsTable &table);
    static TotalsLayout fromLines(const QList<CrewLine> &lines);
};

// The crew totals table of the current sheet (StringGrid1): the stored
// table of the sheet, or every trade by name when the stored table folds
// trades into its 「その他 N 職種」 line. One column more, hidden and never stored.
class TotalsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TotalsModel(SheetEditor &editor, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void refresh();
    TotalsLayout currentLayout(const TotalsTable &stored) const;

    SheetEditor &m_editor;
    TotalsTable m_stored;
    QString m_storedNo;
    TotalsLayout m_layout;
};

} // namespace nippo
