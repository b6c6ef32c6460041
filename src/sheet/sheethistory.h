#pragma once

#include "recordlist.h"

#include <QList>
#include <QString>
#include <QUndoCommand>

#include <functional>

namespace nippo {

class Site;

// What one step of the history restores: every list row, the sheet count and
// the No. on screen. Rows are shared with the list until either side changes.
struct SheetState {
    QList<Row> rows;
    int nipoCount = 0;
    QString currentNo;

    static SheetState of(const Site &site, const QString &currentNo);
    // Whether the sheets differ from `other` (the No. on screen aside).
    bool sheetsDiffer(const SheetState &other) const;
};

// A change of the sheets by one user command (a field written, 登録, 削除, …).
// Undo and redo put the sheets, their totals and the No. on screen back as
// they were before and after it.
class ChangeSheets : public QUndoCommand
{
public:
    using Restore = std::function<void(const SheetState &)>;

    ChangeSheets(const QString &name, SheetState before, SheetState after, Restore restore);

    void undo() override;
    void redo() override;

private:
    SheetState m_before;
    SheetState m_after;
    Restore m_restore;
    bool m_done = true;  // pushed after the change was made
};

} // namespace nippo
