/*
 * Carries the previous sheet forward, in whole or in part. Each command first stores any pending
 * typing as its own step, finds the previous row through CarryForward, and asks before replacing
 * work lines that already have content. The copy and saveChain then run inside CommandCore::run,
 * so that together they form one named, undoable step. After a successful copy,
 * checkCarriedContent prompts for missing work content or weather. showCarriedTrades instead goes
 * through ChangeReport::guarded and pushes no step. Copying the patrol or notes lines only fills
 * CarryForward's buffers; a paste stores the sheet only when its buffer held text.
 */
#include "carryforwardcommands.h"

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

namespace nippo {

// The new sheet shows the trades of the sheet before; they are stored only
// once the user writes something on it.
void CarryForwardCommands::showCarriedTrades()
{
    const int previousRow = m_carryForward->previousSheetRow();
    // With no previous sheet this returns without a message, unlike carryPreviousDay.
    if (previousRow == 0 || !m_carryForward->mayReplaceWorkLines())
        return;
    if (m_report->guarded([this, previousRow] { m_carryForward->showTradesOf(previousRow); }))
        m_carryForward->checkCarriedContent();
}

void CarryForwardCommands::copyPreviousSheet()
{
    // The sheet and the staff are copied in the same run, so a single undo takes both back.
    carryPreviousDay(QStringLiteral("昨日と同じ"), [this](int previousRow) {
        m_carryForward->copyPreviousSheet(previousRow);
        m_carryForward->copyStaff(previousRow);
    });
}

void CarryForwardCommands::copyTradesOnly()
{
    carryPreviousDay(QStringLiteral("職種のみ複製"),
                     [this](int previousRow) { m_carryForward->copyTradesOnly(previousRow); });
}

// A new day from the sheet before: its lines replace the work lines on
// screen when they are empty or the user agrees, and the sheet is stored.
void CarryForwardCommands::carryPreviousDay(const QString &name, const std::function<void(int previousRow)> &copy)
{
    // Typing is stored before the sheet number is read, so it becomes a step of its own; undoing
    // the carry then leaves that typing in place.
    m_core.storeTyping();
    const int previousRow = m_carryForward->previousSheetRow();
    if (previousRow == 0) {
        m_dialogs.tell(QStringLiteral("前の作業指示書がないため、何も複写しませんでした。"));
        return;
    }
    if (!m_carryForward->mayReplaceWorkLines())
        return;
    // saveChain runs inside the same run as the copy, so the journal records the rows it stores
    // and the step holds them.
    const bool copied = m_core.run(name, [this, &copy, previousRow](RecordList &rows) {
        copy(previousRow);
        m_store->saveChain(rows);
    });
    // A ConversionError makes run return false; the check for missing content is skipped then.
    if (copied)
        m_carryForward->checkCarriedContent();
}

void CarryForwardCommands::copyStaff()
{
    m_core.storeTyping();
    const int previousRow = m_carryForward->previousSheetRow();
    // Unlike carryPreviousDay, this returns without telling the user.
    if (previousRow == 0)
        return;
    m_core.run(QStringLiteral("担当者の複写"), [this, previousRow](RecordList &rows) {
        m_carryForward->copyStaff(previousRow);
        m_store->saveChain(rows);
    });
}

void CarryForwardCommands::pastePatrolLines()
{
    m_core.storeTyping();
    m_core.run(QStringLiteral("巡視記録の貼り付け"), [this](RecordList &rows) {
        // When the buffer is blank, saveChain is skipped, the journal stays empty and no step is
        // pushed.
        if (m_carryForward->pastePatrolLines())
            m_store->saveChain(rows);
    });
}

void CarryForwardCommands::pasteNotesLines()
{
    m_core.storeTyping();
    m_core.run(QStringLiteral("記事の貼り付け"), [this](RecordList &rows) {
        if (m_carryForward->pasteNotesLines())
            m_store->saveChain(rows);
    });
}


void CarryForwardCommands::copyPatrolLines()
{
    // Copying changes no rows, so it runs outside run and leaves no step.
    m_carryForward->copyPatrolLines();
}

void CarryForwardCommands::copyNotesLines()
{
    m_carryForward->copyNotesLines();
}

int CarryForwardCommands::previousSheetRow() const
{
    return m_carryForward->previousSheetRow();
}

}  // namespace nippo
