#pragma once

#include <QAbstractTableModel>

namespace nippo {

class SheetEditor;

// The text a totals cell shows: names as they are, figures right-aligned
// in the "#,##0.##" form ("0" stays "0", unreadable text shows "0").
QString totalsDisplayText(int column, const QString &text);

// The crew totals table of the current sheet (StringGrid1): 9 lines by 9
// columns, the last column hidden and never stored.
class TotalsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TotalsModel(SheetEditor &editor, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    SheetEditor &m_editor;
};

} // namespace nippo
