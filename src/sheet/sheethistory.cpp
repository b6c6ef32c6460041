#include "sheethistory.h"

#include "site.h"

namespace nippo {

namespace {

bool sameText(const QString &a, const QString &b)
{
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

bool sameRow(const Row &a, const Row &b)
{
    if (a.isSharedWith(b))
        return true;
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameText(a[i], b[i]))
            return false;
    }
    return true;
}

} // namespace

SheetState SheetState::of(const Site &site, const QString &currentNo)
{
    return SheetState{site.records.allRows(), site.nipoCount, currentNo};
}

bool SheetState::sheetsDiffer(const SheetState &other) const
{
    if (nipoCount != other.nipoCount || rows.size() != other.rows.size())
        return true;
    // Row 0 holds the list's captions, which are no sheet.
    for (qsizetype r = 1; r < rows.size(); ++r) {
        if (!sameRow(rows[r], other.rows[r]))
            return true;
    }
    return false;
}

ChangeSheets::ChangeSheets(const QString &name, SheetState before, SheetState after, Restore restore)
    : QUndoCommand(name), m_before(std::move(before)), m_after(std::move(after)), m_restore(std::move(restore))
{
}

void ChangeSheets::undo()
{
    m_restore(m_before);
    m_done = false;
}

void ChangeSheets::redo()
{
    // QUndoStack::push() redoes at once; the change itself is already made.
    if (m_done)
        return;
    m_restore(m_after);
    m_done = true;
}

} // namespace nippo
