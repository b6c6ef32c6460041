#pragma once

#include <QAbstractTableModel>

namespace nippo {

class SheetEditor;

// The work preview of the list view (StringGrid3): the work contents (column
// 0) and safety instructions (column 1) of one sheet, two rows per work line.
class WorkPreviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit WorkPreviewModel(SheetEditor &editor, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    SheetEditor &m_editor;
};

} // namespace nippo
