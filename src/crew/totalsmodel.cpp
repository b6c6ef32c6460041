/*
 * Shows the current sheet's crew totals as a two-block table model. On each sheetChanged, refresh
 * reads the stored totals from the editor's fields and builds a TotalsLayout. The layout is either
 * the stored table as it is or, when that table holds an others line, one line per trade rebuilt
 * from the records. Figures are formatted only as they are read.
 */
#include "totalsmodel.h"

#include "common/text.h"
#include "sheet/recordlayout.h"
#include "sheet/sheeteditor.h"
#include "sheet/site.h"

namespace nippo {

namespace {
bool isFigureColumn(int column)
{
    // Columns 0 and 4 hold names; all other columns hold figures.
    return column % 4 != 0;
}

constexpr int kStoredSlots = 2 * kTotalsLines;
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

TotalsLayout TotalsLayout::fromStored(const TotalsTable &table)
{
    TotalsLayout layout;
    layout.cells.resize(kTotalsLines * kTotalsColumns);
    for (int c = 0; c < kTotalsColumns; ++c) {
        for (int r = 0; r < kTotalsLines; ++r)
            layout.cells[r * kTotalsColumns + c] = table[totalsIndex(c, r)];
    }
    return layout;
}

TotalsLayout TotalsLayout::fromLines(const QList<CrewLine> &lines)
{
    TotalsLayout layout;
    // An odd count rounds up to even so both blocks get the same number of lines. For example, 21
    // lines give 22 slots of 11 lines each, and slot 20 stays empty.
    const int slotCount = std::max<int>(kStoredSlots, int(lines.size()) + int(lines.size()) % 2);
    layout.lines = slotCount / 2;
    layout.cells.resize(layout.lines * kTotalsColumns);
    for (int i = 0; i < lines.size(); ++i) {
        // The total line (the last) takes the last slot of the second block.
        const int slot = i == lines.size() - 1 ? slotCount - 1 : i;
        const int block = slot / layout.lines;
        const int line = slot % layout.lines;
        const QString cells[] = {lines[i].name, lines[i].today, lines[i].overtime, lines[i].cumulative};
        for (int field = 0; field < 4; ++field)
            layout.cells[line * kTotalsColumns + 4 * block + field] = cells[field];
    }
    return layout;
}

TotalsModel::TotalsModel(SheetEditor &editor, QObject *parent) : QAbstractTableModel(parent), m_editor(editor)
{
    // Laying out the empty table first gives the model complete cells even when refresh returns
    // early.
    m_layout = TotalsLayout::fromStored(m_stored);
    connect(&m_editor, &SheetEditor::sheetChanged, this, &TotalsModel::refresh);
    refresh();
}

// The stored table folds trades into its others line: list every trade of
// the sheet instead, read from the list as the table was.
TotalsLayout TotalsModel::currentLayout(const TotalsTable &stored) const
{
    // The others line sits in the second block's name column, one line above the total line.
    const QString &othersName = stored[totalsIndex(4, kTotalsLines - 2)];
    if (!isOthersLineName(othersName))
        return TotalsLayout::fromStored(stored);
    try {
        // If crewLines or the No. raises ConversionError, the stored table is shown as it is.
        return TotalsLayout::fromLines(crewLines(m_editor.site().records, readInteger(m_editor.currentNo())));
    } catch (const ConversionError &) {
        return TotalsLayout::fromStored(stored);
    }
}

void TotalsModel::refresh()
{
    TotalsTable stored;
    for (int c = 0; c < kTotalsColumns; ++c) {
        for (int r = 0; r < kTotalsLines; ++r)
            stored[totalsIndex(c, r)] = m_editor.field(totalsColumn(c, r));
    }
    const QString no = m_editor.currentNo();
    // With an others line, the trades come from the records, which can change while the stored
    // table stays the same, so that case always rebuilds.
    if (stored == m_stored && no == m_storedNo && !isOthersLineName(stored[totalsIndex(4, kTotalsLines - 2)])) {
        return;
    }
    m_stored = stored;
    m_storedNo = no;
    TotalsLayout layout = currentLayout(stored);
    // A changed line count needs a reset; otherwise every cell, including the hidden column, is
    // reported as changed.
    if (layout.lines != m_layout.lines) {
        beginResetModel();
        m_layout = std::move(layout);
        endResetModel();
        return;
    }
    m_layout = std::move(layout);
    emit dataChanged(index(0, 0), index(m_layout.lines - 1, kTotalsColumns));
}

int TotalsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_layout.lines;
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
        return totalsDisplayText(index.column(), m_layout.cell(index.column(), index.row()));
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment horizontal = isFigureColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    return {};
}

} // namespace nippo
