#pragma once

#include "document/recordlist.h"
#include "document/site.h"
#include "editing/sitechange.h"
#include "editing/unstoredtyping.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace nippo {

class CarryForward;
class ChangeReport;
class Dialogs;
class FileOperations;
class ListOperations;
class SheetEditor;
class SheetStore;
class ViewState;

// The heart of the command layer: the history every command pushes its one
// named step on (元に戻す / やり直し), the scope in which a command changes
// the rows, typing not yet stored, and the notifier that tells the views
// what changed. The commands themselves are grouped by subject in classes
// over it; SheetCommands owns them all.
class CommandCore : public QObject
{
    Q_OBJECT
public:
    CommandCore(Site &site, Dialogs &dialogs, QObject *parent = nullptr);
    ~CommandCore() override;

    Site &site() { return m_site; }
    Dialogs &dialogs() { return m_dialogs; }
    SheetEditor &editor() { return *m_editor; }
    const SheetEditor &editor() const { return *m_editor; }
    ListOperations &list() { return *m_list; }
    FileOperations &files() { return *m_files; }
    ViewState &viewState() { return *m_viewState; }
    const ViewState &viewState() const { return *m_viewState; }
    const QUndoStack &history() const { return m_history; }

    // Runs `work` on the rows as the command `name` and pushes its one step
    // (none when no sheet changed); a conversion error ends it with
    // `failureMessage` (or the error's own). Returns false then.
    bool run(const QString &name, const std::function<void(RecordList &rows)> &work,
             const QString &failureMessage = {});
    // Runs `change` on the settings and lists as the step `name` (none when
    // nothing changed); steps with the same `typing` in a row are one step.
    void runSettings(const QString &name, const std::function<void(Site::Writable &settings)> &change,
                     const QString &typing = {});

    // Stores what was typed on the sheet on screen and not yet stored, as a
    // step of its own; every command that leaves the sheet or takes a step
    // back does this first. Returns whether there was typing.
    bool storeTyping();

    // The input dialog's line as typed so far (line 0 when it edits none):
    // kept in the recovery copy until 登録 stores it or the dialog closes.
    void setLineDraft(const LineDraft &draft);
    // The site as the recovery copy keeps it: what the data file would hold
    // with every text typed and not yet stored taken in (see contentWithTyping).
    SiteContent contentWithTyping(bool *recount) const;
    // A recovery writer follows these commands: it takes over restored copies.
    void setRecoveryFollowed(bool followed) { m_recoveryFollowed = followed; }
    bool recoveryFollowed() const { return m_recoveryFollowed; }

    // The site as it is now is what its file holds: the history's clean state.
    void markClean() { m_history.setClean(); }

    // Tells the views what changed: at once, or when the command, undo or
    // redo under way ends, as one change.
    void notify(const SiteChange &change);
    // While one lives, changes are gathered and told once when the last ends.
    class Batch
    {
    public:
        explicit Batch(CommandCore &core) : m_core(core) { ++m_core.m_batches; }
        ~Batch()
        {
            if (--m_core.m_batches == 0)
                m_core.flushChanges();
        }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        CommandCore &m_core;
    };

    // --- history -----------------------------------------------------------
    void undo();  // 元に戻す
    void redo();  // やり直し
    bool canUndo() const;
    bool canRedo() const;
    QString undoText() const;
    QString redoText() const;

    // The parts the command groups drive.
    SheetStore &store() { return *m_store; }
    ChangeReport &report() { return *m_report; }
    CarryForward &carryForwardRules() { return *m_carryForward; }

signals:
    // What undo and redo would do changed.
    void historyChanged();
    // Text was typed that no step holds yet (a key on the sheet or in the
    // input dialog): the recovery copy is due.
    void typed();
    // A recovery copy was restored; it may go once the site has a copy of
    // its own or is saved.
    void recoveryCopyTaken(const QString &path);
    // A step, its undo or its redo changed these parts of the settings and lists.
    void changed(const nippo::SiteChange &change);

private:
    class Scope;
    void push(const QString &name, ListJournal journal, const QString &noBefore);
    void restore(const std::function<void()> &replay, const QString &no);
    void applySettings(const SettingsState &state);
    void flushChanges();

    Site &m_site;
    Dialogs &m_dialogs;
    std::unique_ptr<SheetEditor> m_editor;
    std::unique_ptr<ViewState> m_viewState;
    std::unique_ptr<ChangeReport> m_report;
    std::unique_ptr<SheetStore> m_store;
    std::unique_ptr<ListOperations> m_list;
    std::unique_ptr<FileOperations> m_files;
    std::unique_ptr<CarryForward> m_carryForward;
    QUndoStack m_history;
    int m_depth = 0;
    int m_batches = 0;
    SiteChange m_pending;
    bool m_recoveryFollowed = false;
    LineDraft m_lineDraft;
};

// What every group of commands works with: the core and the parts it drives.
class CommandGroup
{
protected:
    explicit CommandGroup(CommandCore &core);

    CommandCore &m_core;
    Site &m_site;
    Dialogs &m_dialogs;
    SheetEditor *m_editor;
    ViewState *m_viewState;
    ChangeReport *m_report;
    SheetStore *m_store;
    ListOperations *m_list;
    FileOperations *m_files;
    CarryForward *m_carryForward;
};

}  // namespace nippo
