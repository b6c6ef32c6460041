/*
 * ◀, ▶ and the list view first store what was typed through the core. Each move or reload is then
 * asked of the sheet editor inside the report's guard, and the view state is switched or focused
 * only afterwards. So a move that does not happen changes no view. Going forward can also show the
 * carried trades, and a list row opens its sheet with its era dates.
 */
#include "navigator.h"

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
#include "editing/carryforwardcommands.h"

namespace nippo {

void Navigator::previousSheet()
{
    m_core.storeTyping();
    bool moved = false;
    // `moved` stays false unless the editor reports a move, so the carry-forward focus is
    // requested only after a real step back.
    m_report->guarded([this, &moved] { moved = m_editor->showPreviousSheet(); });
    if (moved)
        emit m_viewState->focusCarryForwardRequested();
}

void Navigator::nextSheet()
{
    m_core.storeTyping();
    showNextSheet();
}

void Navigator::showNextSheet()
{
    // Unlike ◀, the focus is requested before the move and whatever its outcome.
    emit m_viewState->focusCarryForwardRequested();
    bool carryTrades = false;
    m_report->guarded([this, &carryTrades] { carryTrades = m_editor->showNextSheet(); });
    // Only the editor's answer decides whether the carried trades are shown; it stays false when
    // the guarded call does not finish.
    if (carryTrades)
        m_carry.showCarriedTrades();
}

void Navigator::loadSheet()
{
    m_report->guarded([this] { m_editor->reload(); });
}

void Navigator::showListView()
{
    m_core.storeTyping();
    // The list shows its own captions; they are no change of the sheets.
    m_core.run(QString(), [](RecordList &rows) { rows.setListViewHeader(); });
    m_viewState->setView(ViewState::View::List);
}

void Navigator::showSheetView()
{
    m_viewState->setView(ViewState::View::Sheet);
}

void Navigator::openListRow()
{
    const int row = m_list->rowToOpen();
    // A row of 0 from the list means there is nothing to open.
    if (row == 0)
        return;
    m_report->guarded([this, row] {
        // The sheet is found by the value in the row's No column. All three steps run in the
        // guard, so the view switches only after the sheet and its era dates were shown.
        m_editor->show(m_site.records.cell(row, kNoColumn));
        m_editor->showEraDates();
        m_viewState->setView(ViewState::View::Sheet);
    });
}

}  // namespace nippo
