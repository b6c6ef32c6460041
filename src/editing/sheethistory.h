#pragma once

#include "document/recordlist.h"
#include "document/site.h"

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

// A change of the settings or master lists by one user action (a basic
// setting, a print option, the seal, rows of a master list). Undo and redo
// put the settings and lists back as they were before and after it. Steps
// of typing into one field, one key after the other, are one step until
// the field is left (`typing` names that run of keys; empty for others).
class ChangeSettings : public QUndoCommand
{
public:
    using Apply = std::function<void(const SettingsState &state)>;

    ChangeSettings(const QString &name, SettingsState before, SettingsState after, QString typing, Apply apply);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    SettingsState m_before;
    SettingsState m_after;
    QString m_typing;
    Apply m_apply;
    bool m_done = true;  // pushed after the change was made
};

}  // namespace nippo
