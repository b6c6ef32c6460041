#include "totalsmodel.h"

#include "common/text.h"
#include "sheet/recordlayout.h"
#include "sheet/sheeteditor.h"

namespace nippo {

namespace {
bool isFigureColumn(int column)
{
    return column % 4 != 0;
}
} // namespace

QString totalsDisplayText(int column, const QString &text)
{
    if (isBlank(text))
        return {};
    if (!isFigureColumn(column) || text == QLatin1String("0"))
        return text;
    try {
        return groupedNumberText(readNumber(text));
    } catch (const ConversionError &) {
        return QStringLiteral("0");
    }
}

TotalsModel::TotalsModel(SheetEditor &editor, QObject *parent) : QAbstractTableModel(parent), m_editor(editor)
{
    connect(&m_editor, &SheetEditor::sheetChanged, this, [this] {
        emit dataChanged(index(0, 0), index(kTotalsLines - 1, kTotalsColumns));
    });
}

int TotalsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kTotalsLines;
}

int TotalsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kTotalsColumns + 1;
}

QVariant TotalsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= kTotalsColumns)
        return {};
    if (role == Qt::DisplayRole)
        return totalsDisplayText(index.column(), m_editor.field(totalsColumn(index.column(), index.row())));
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment horizontal = isFigureColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    return {};
}

} // namespace nippo
