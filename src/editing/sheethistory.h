#pragma once

#include "document/recordlist.h"

#include <QString>
#include <QUndoCommand>

#include <functional>

namespace nippo {

// A change of the sheets by one user command (a field written, 登録, 削除, …).
// Undo and redo put the sheets, their totals and the No. on screen back as
// they were before and after it. The list's rows are put back from the
// journal of the cells and rows the command changed.
class ChangeSheets : public QUndoCommand
{
public:
    // Runs `replay` (which changes the list's rows) and shows sheet `no`.
    using Restore = std::function<void(const std::function<void()> &replay, const QString &no)>;

    ChangeSheets(const QString &name, RecordList &list, ListJournal journal, QString noBefore, QString noAfter,
                 Restore restore);

    void undo() override;
    void redo() override;

private:
    RecordList &m_list;
    ListJournal m_journal;
    QString m_noBefore;
    QString m_noAfter;
    Restore m_restore;
    bool m_done = true;  // pushed after the change was made
};

} // namespace nippo
