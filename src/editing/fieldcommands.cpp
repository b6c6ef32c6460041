#include "fieldcommands.h"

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
#include "document/dates.h"

namespace nippo {

void FieldCommands::saveChain(const QString &name)
{
    m_core.run(name.isEmpty() ? m_editor->typedFieldCaption() : name,
               [this](RecordList &rows) { m_store->saveChain(rows); });
}

void FieldCommands::writeSheet(const QString &name)
{
    m_core.run(name.isEmpty() ? m_editor->typedFieldCaption() : name,
               [this](RecordList &rows) { m_store->storeSheet(rows); });
}

// A sheet in the list is stored also while it waits for its dates, so that
// nothing typed into it is lost; a new sheet waits for its dates.
void FieldCommands::fieldLeft(int column)
{
    if (!m_editor->hasUnwrittenEdits() || (!m_editor->dateLabels().bothErasSet() && !m_editor->isStoredSheet()))
        return;
    if (column == kChiefEngineerColumn)
        saveChain();
    else
        writeSheet();
}

void FieldCommands::weatherChosen(const QString &text)
{
    // The box also reports its own text as chosen when it is left; the same
    // weather again is no change.
    m_editor->setField(kWeatherColumn, text);
    if (m_editor->hasUnwrittenEdits())
        writeSheet();
    if (m_editor->dateLabels().instructionEra.isEmpty())
        pickInstructionDate();
}

void FieldCommands::weatherEdited(const QString &text)
{
    m_editor->setField(kWeatherColumn, text);
    if (m_editor->dateLabels().instructionEra.isEmpty())
        pickInstructionDate();
}

// Leaving the weather box stores what was typed in it.
void FieldCommands::weatherLeft()
{
    if (m_editor->dateLabels().instructionEra.isEmpty())
        pickInstructionDate();
    m_report->guarded([this] { m_editor->showEraDates(); });
    m_core.storeTyping();
}

void FieldCommands::pickDate(bool instruction)
{
    const DatePick pick = m_dialogs.pickDate(m_editor->dateToPickFrom(instruction));
    QString discarded;
    m_core.run(instruction ? QStringLiteral("指示日の変更") : QStringLiteral("作業日の変更"), [&](RecordList &rows) {
        discarded = m_editor->takeDatePick(instruction, pick);
        const bool taken = pick.picked && !pick.dateText.isEmpty() && discarded.isEmpty();
        if (taken && !m_inputDialogShowing)
            m_store->saveChain(rows);
    });
    if (!discarded.isEmpty())
        m_dialogs.warn(discarded);
}

void FieldCommands::pickInstructionDate()
{
    pickDate(true);
}

void FieldCommands::pickWorkDate()
{
    pickDate(false);
}

}  // namespace nippo
