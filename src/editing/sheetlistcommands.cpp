/*
 * Commands that change the list of sheets as a whole. Most of them first store what is being
 * typed, then make their change through m_core.run with a step name and a function that edits the
 * rows. Deleting a sheet hands the work to the sheet store, and deleting a range goes through the
 * list operations. After printing, the seal is kept either in the seal settings or in the printed
 * rows.
 */
#include "sheetlistcommands.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "document/site.h"
#include "editing/carryforward.h"
#include "editing/changereport.h"
#include "editing/fileoperations.h"
#include "editing/listoperations.h"
#include "editing/sheeteditor.h"
#include "editing/sheetstore.h"
#include "editing/viewstate.h"
#include "document/recordlayout.h"
#include "editing/navigator.h"
#include "editing/settingscommands.h"
#include "rules/crewtotals.h"
#include "rules/figures.h"
#include "rules/sealmaker.h"

#include <numeric>

namespace nippo {

void SheetListCommands::deleteSheet()
{
    m_core.storeTyping();
    const QString no = m_editor->currentNo();
    // Nothing is deleted when the user declines or the sheet has no No.
    if (!m_dialogs.ask(QStringLiteral("No.") + no + QStringLiteral("を削除しますか？")) || isBlank(no))
        return;
    // The new sheet after the last one is in no row: its fields are emptied.
    if (!m_editor->isStoredSheet()) {
        m_navigator.loadSheet();
        return;
    }
    // When the command does not go through, neither the carry-forward focus request nor the
    // message follows.
    if (!m_core.run(QStringLiteral("削除"), [this](RecordList &rows) { m_store->deleteCurrentSheet(rows); }))
        return;
    emit m_viewState->focusCarryForwardRequested();
    m_dialogs.inform(QStringLiteral("削除して並び替えしました。"));
}

void SheetListCommands::deleteRange()
{
    m_core.storeTyping();
    ListOperations &list = *m_list;
    if (!list.hasDeletionRange())
        return;
    const int first = list.deletionFirst();
    const int last = list.deletionLast();
    // The count is inclusive: deleting No.3 to No.5 asks about 3 sheets.
    const QString question =
        QStringLiteral("No.%1～No.%2 の %3 枚を削除しますか？").arg(first).arg(last).arg(last - first + 1);
    if (!m_dialogs.ask(question))
        return;
    m_core.run(QStringLiteral("範囲削除"), [this, &list, first, last](RecordList &rows) {
        list.removeSheets(rows, first, last);
        m_store->recomputeAllTotals(rows);
        // The sheet on screen becomes the last one.
        m_editor->show(QString::number(std::max(1, rows.sheetCount())));
    });
    // This and the message follow whether or not the command went through.
    m_navigator.showNextSheet();
    m_dialogs.inform(QStringLiteral("削除して並び替えしました。"));
}

void SheetListCommands::sheetsPrinted(const QList<int> &printedRows)
{
    if (printedRows.isEmpty())
        return;
    // The image seal takes precedence; with neither option set, the print leaves nothing behind.
    if (m_site.printSealAsImage)
        m_settings.setSeal(QStringLiteral("印刷した印鑑"), printedSealSettings(m_site, printedRows.last()));
    else if (m_site.basic.useSealImage)
        keepPrintedSeals(printedRows);
}

void SheetListCommands::keepPrintedSeals(const QList<int> &printedRows)
{
    m_core.run(QStringLiteral("印鑑の記録"), [this, &printedRows](RecordList &rows) {
        for (int row : printedRows) {
            // Row numbers below 1 or past the end of the list are skipped.
            if (row < 1 || row >= rows.rows())
                continue;
            for (int i = 0; i < kSealValueCount; ++i) {
                // Only blank seal cells are filled; a seal already in the row stays as it was.
                if (isBlank(rows.cell(row, sealColumn(i))))
                    rows.setCell(row, sealColumn(i), m_site.seal.value(i));
            }
        }
    });
}

bool SheetListCommands::recalculateAllTotals()
{
    const bool counted = m_core.run(QStringLiteral("集計の再計算"), [](RecordList &rows) {
        // The table is only scratch for the count and is dropped afterwards.
        TotalsTable table;
        nippo::recalculateAllTotals(rows, table);
    });
    // Figures read rounded are told once, after the count.
    const RecordList &rows = m_site.records;
    // Every sheet No. from 1 to sheetCount is checked, so three sheets give {1, 2, 3}; the notice
    // is shown only when the count went through.
    QList<int> sheets(rows.sheetCount());
    std::iota(sheets.begin(), sheets.end(), 1);
    const QString rounded = roundedFiguresNotice(roundedFigurePlaces(rows, sheets, kCountedFigures));
    if (counted && !rounded.isEmpty())
        m_dialogs.inform(rounded);
    return counted;
}

}  // namespace nippo
