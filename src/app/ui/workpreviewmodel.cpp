/*
 * Shows a fixed 29-row, 3-column table of the work contents and safety instructions of the sheet
 * the list marks for preview, reading each cell from the site's records on every data() call; any
 * ListView or Sheets change marks the whole table changed.
 */
#include "workpreviewmodel.h"

#include "editing/listoperations.h"

#include "document/recordlayout.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "document/site.h"

namespace nippo {

namespace {
constexpr int kPreviewRows = 29;
constexpr int kPreviewColumns = 3;
}  // namespace

WorkPreviewModel::WorkPreviewModel(SheetCommands &commands, QObject *parent)
    : QAbstractTableModel(parent), m_commands(commands)
{
    connect(&m_commands, &CommandCore::changed, this, [this](const SiteChange &change) {
        if (change.has(SiteChange::ListView) || change.has(SiteChange::Sheets))
            emit dataChanged(index(0, 0), index(kPreviewRows - 1, kPreviewColumns - 1));
    });
}

int WorkPreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kPreviewRows;
}

int WorkPreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kPreviewColumns;
}

QVariant WorkPreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.column() > 1)
        return {};
    // Two table rows per work line: rows 0 and 1 give k = 1, rows 26 and 27 give k = 14, row 28
    // gives k = 15, which is blank once k passes kWorkRowCount.
    const int k = index.row() / 2 + 1;
    const int row = m_commands.list().previewRow();
    const RecordList &list = m_commands.site().records;
    if (k > kWorkRowCount || row <= 0 || row >= list.rows())
        return {};
    const bool second = index.row() % 2 == 1;
    const WorkField field = index.column() == 0 ? (second ? WorkField::Content2 : WorkField::Content1)
                                                : (second ? WorkField::Safety2 : WorkField::Safety1);
    return list.cell(row, workRowColumn(k, field));
}

}  // namespace nippo
