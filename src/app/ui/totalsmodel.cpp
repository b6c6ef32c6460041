/*
 * Shows the current sheet's crew totals as a table model that is rebuilt whenever the command core
 * reports a change to the current sheet or its totals. refresh copies the stored cells out of the
 * editor. currentLayout then decides whether they are shown as stored or replaced by every trade
 * read from the site's records for the current No. rowCount and data read only m_layout.
 */
#include "totalsmodel.h"

#include "common/text.h"
#include "document/recordlayout.h"
#include "editing/commandcore.h"
#include "editing/sheeteditor.h"
#include "document/site.h"

namespace nippo {

TotalsModel::TotalsModel(CommandCore &commands, QObject *parent)
    : QAbstractTableModel(parent), m_site(commands.site()), m_editor(commands.editor())
{
    // Built from the still-empty m_stored so that rowCount has a layout before the first refresh,
    // and an early return in that refresh leaves the two consistent.
    m_layout = TotalsLayout::fromStored(m_stored);
    connect(&commands, &CommandCore::changed, this, [this](const SiteChange &change) {
        if (change.has(SiteChange::CurrentSheet) || change.has(SiteChange::Totals))
            refresh();
    });
    refresh();
}

// The stored table folds trades into its others line: list every trade of
// the sheet instead, read from the list as the table was.
TotalsLayout TotalsModel::currentLayout(const TotalsTable &stored) const
{
    // The name in column 4 of the second-to-last line decides whether the stored table folds
    // trades into an others line.
    const QString &othersName = stored[totalsIndex(4, kTotalsLines - 2)];
    if (!isOthersLineName(othersName))
        return TotalsLayout::fromStored(stored);
    try {
        // readInteger throws ConversionError when the current No. is not a number, for example an
        // empty field; the stored table is then shown as it is.
        return TotalsLayout::fromLines(crewLines(m_site.records, readInteger(m_editor.currentNo())));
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
    // An others line is rebuilt even when nothing stored has changed, since its trades come from
    // the records rather than from the sheet's cells.
    if (stored == m_stored && no == m_storedNo && !isOthersLineName(stored[totalsIndex(4, kTotalsLines - 2)])) {
        return;
    }
    m_stored = stored;
    m_storedNo = no;
    TotalsLayout layout = currentLayout(stored);
    // A different line count changes rowCount, so views need a reset; the same count only needs
    // the cells repainted.
    if (layout.lines != m_layout.lines) {
        beginResetModel();
        m_layout = std::move(layout);
        endResetModel();
        return;
    }
    m_layout = std::move(layout);
    // The range reaches column kTotalsColumns, the hidden extra column.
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
    // The extra last column is never filled.
    if (!index.isValid() || index.column() >= kTotalsColumns)
        return {};
    if (role == Qt::DisplayRole)
        return totalsDisplayText(index.column(), m_layout.cell(index.column(), index.row()));
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment horizontal = isTotalsFigureColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    return {};
}

}  // namespace nippo
