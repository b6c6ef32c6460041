/*
 * Undo commands for the sheets and for the settings, each pushed after its change is already made,
 * so m_done starts true and the first redo, which QUndoStack::push() runs at once, does nothing.
 * ChangeSheets replays its list journal backward or forward inside the Restore callback, which
 * also shows the No. that fits that state. ChangeSettings applies its stored before or after state
 * through its Apply callback. Settings steps that share a typing name merge into one step.
 */
#include "sheethistory.h"

namespace nippo {

ChangeSheets::ChangeSheets(const QString &name, RecordList &list, ListJournal journal, QString noBefore,
                           QString noAfter, Restore restore)
    : QUndoCommand(name), m_list(list), m_journal(std::move(journal)), m_noBefore(std::move(noBefore)),
      m_noAfter(std::move(noAfter)), m_restore(std::move(restore))
{}

void ChangeSheets::undo()
{
    // Undo always replays; clearing m_done lets the next redo replay the journal forward.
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

namespace {

// One id for every typing run; mergeWith tells the runs apart by their typing name.
constexpr int kSettingsTypingId = 0x5e77;

}  // namespace

ChangeSettings::ChangeSettings(const QString &name, SettingsState before, SettingsState after, QString typing,
                               Apply apply)
    : QUndoCommand(name), m_before(std::move(before)), m_after(std::move(after)), m_typing(std::move(typing)),
      m_apply(std::move(apply))
{}

void ChangeSettings::undo()
{
    m_apply(m_before);
    m_done = false;
}

void ChangeSettings::redo()
{
    if (m_done)
        return;
    m_apply(m_after);
    m_done = true;
}

int ChangeSettings::id() const
{
    // An empty typing name returns -1, which QUndoStack takes as "never merge", so those steps
    // stay separate.
    return m_typing.isEmpty() ? -1 : kSettingsTypingId;
}

bool ChangeSettings::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const ChangeSettings *>(other);
    if (!next || next->m_typing != m_typing)
        return false;
    // Only the after state is taken over; m_before stays, so one undo goes back to before the
    // whole run of keys.
    m_after = next->m_after;
    // Typed back to what it was: no step is left.
    setObsolete(m_after == m_before);
    return true;
}

}  // namespace nippo
