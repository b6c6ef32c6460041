#pragma once

#include <QAbstractTableModel>

namespace nippo {

class SheetCommands;

// The work preview of the list view: the work contents (column
// 0) and safety instructions (column 1) of one sheet, two rows per work line.
class WorkPreviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit WorkPreviewModel(SheetCommands &commands, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    SheetCommands &m_commands;
};

}  // namespace nippo
