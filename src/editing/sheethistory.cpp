#include "sheethistory.h"

namespace nippo {

ChangeSheets::ChangeSheets(const QString &name, RecordList &list, ListJournal journal, QString noBefore,
                           QString noAfter, Restore restore)
    : QUndoCommand(name), m_list(list), m_journal(std::move(journal)), m_noBefore(std::move(noBefore)),
      m_noAfter(std::move(noAfter)), m_restore(std::move(restore))
{
}

void ChangeSheets::undo()
{
    m_restore([this] { m_list.undo(m_journal); }, m_noBefore);
    m_done = false;
}

void ChangeSheets::redo()
{
    // QUndoStack::push() redoes at once; the change itself is already made.
    if (m_done)
        return;
    m_restore([this] { m_list.redo(m_journal); }, m_noAfter);
    m_done = true;
}

} // namespace nippo
