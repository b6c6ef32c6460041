/*
 * Wraps one recorded change of the sheets as an undo command: undo replays the journal backwards
 * on the record list and redo forwards, each through the restore callback with the matching
 * position.
 */
#include "sheethistory.h"

namespace nippo {

ChangeSheets::ChangeSheets(const QString &name, RecordList &list, ListJournal journal, SheetPosition before,
                           SheetPosition after, Restore restore)
    : QUndoCommand(name), m_list(list), m_journal(std::move(journal)), m_before(std::move(before)),
      m_after(std::move(after)), m_restore(std::move(restore))
{
}

void ChangeSheets::undo()
{
    m_restore([this] { m_list.undo(m_journal); }, m_before);
    // Clearing the flag lets the next redo replay the journal forwards.
    m_done = false;
}

void ChangeSheets::redo()
{
    // QUndoStack::push() redoes at once; the change itself is already made.
    if (m_done)
        return;
    m_restore([this] { m_list.redo(m_journal); }, m_after);
    m_done = true;
}

} // namespace nippo
