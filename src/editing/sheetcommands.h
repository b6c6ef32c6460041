#pragma once

#include "document/recordlist.h"
#include "editing/unstoredtyping.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace nippo {

class CarryForward;
class ChangeReport;
class Dialogs;
class FileOperations;
class ListOperations;
class SettingsCommands;
class SheetEditor;
class SheetStore;
class Site;
class ViewState;

// The texts of one work line as the input dialog accepted them.
struct WorkLineEntry {
    // Trade .. Inspection, then the overtime (record order of a work row).
    QStringList fields;
    QString instructionEra;
    QString workEra;
    QString weather;
    // 登録 with the line's own fields empty: the line is cleared.
    bool clearsLine = false;
};

// The one way the sheets of the open site change. Every user action that
// changes them is one function here; it lets the editing classes do the
// work on the rows it hands them and pushes exactly one named step on the
// history (元に戻す / やり直し), or none when the sheets stayed as they were.
// Typing not yet stored is stored as a step of its own before any other
// command, so that undo takes back exactly what the user did last.
class SheetCommands : public QObject
{
    Q_OBJECT
public:
    SheetCommands(Site &site, Dialogs &dialogs, QObject *parent = nullptr);
    ~SheetCommands() override;

    Site &site() { return m_site; }
    Dialogs &dialogs() { return m_dialogs; }
    SheetEditor &editor() { return *m_editor; }
    const SheetEditor &editor() const { return *m_editor; }
    ListOperations &list() { return *m_list; }
    FileOperations &files() { return *m_files; }
    CarryForward &carryForward() { return *m_carryForward; }
    // The settings and master lists: their changes are steps of the same history.
    SettingsCommands &settings() { return *m_settings; }
    ViewState &viewState() { return *m_viewState; }
    const ViewState &viewState() const { return *m_viewState; }
    const QUndoStack &history() const { return m_history; }

    // --- the sheet on screen -----------------------------------------------
    // A field was left (or Enter pressed): what was typed is stored; leaving
    // the chief engineer runs the save chain.
    void fieldLeft(int column);
    // 保存(書込み): stores the sheet on screen in its row (the save chain when
    // its work lines changed); `name` names the step as for saveChain().
    void writeSheet(const QString &name = {});
    // 保存 (the save chain): stores the sheet on screen, sorts the list and
    // counts every sheet's totals again; `name` names the step (by default
    // the caption of the field typed into).
    void saveChain(const QString &name = {});
    void weatherChosen(const QString &text);  // an entry of the weather list
    void weatherEdited(const QString &text);  // typed; without a date the calendar opens
    void weatherLeft();
    void pickInstructionDate();  // 指示日
    void pickWorkDate();         // 作業日
    void previousSheet();        // ◀
    void nextSheet();            // ▶
    void deleteSheet();          // 削除
    // 登録 of the input dialog for work line `line`.
    void registerLine(int line, const WorkLineEntry &entry);
    void copyPreviousSheet();    // 昨日と同じ
    void copyTradesOnly();       // 職種のみ複製
    void copyStaff();            // 昨日と同じ (現場担当者)
    void pastePatrolLines();     // Paste (巡査記録)
    void pasteNotesLines();      // Paste (記事)
    // Loads the sheet on screen again from its row, dropping what was typed;
    // a date that cannot be read is shown.
    void loadSheet();
    // While the input dialog shows, a date picked in it waits for its 登録.
    void setInputDialogShowing(bool showing) { m_inputDialogShowing = showing; }
    // The input dialog's line as typed so far (line 0 when it edits none):
    // kept in the recovery copy until 登録 stores it or the dialog closes.
    void setLineDraft(const LineDraft &draft);
    // The site as the recovery copy keeps it: what the data file would hold
    // with every text typed and not yet stored taken in (see contentWithTyping).
    SiteContent contentWithTyping(bool *recount) const;

    // --- the list ----------------------------------------------------------
    void showListView();         // 一覧・連続印刷
    void showSheetView();
    void openListRow();          // double click on the list: its sheet on screen
    void deleteRange();          // popup 削除

    // --- files -------------------------------------------------------------
    // ファイル → 保存: the save dialog, then the data file and its backup
    // written on a thread of their own. Returns false when nothing is written.
    bool saveFile();
    // 上書き保存: writes the open data file and its backup without a dialog;
    // a site that has no file yet asks for a name as 保存 does.
    bool overwriteFile();
    // 新規: after the question about unsaved changes, a new site without a
    // file, with the lists and settings of the settings files.
    void newSite();
    // 最近使ったファイル: opens `path` after the question about unsaved changes.
    bool openNamedFile(const QString &path);
    // Waits for a save under way; returns whether the last save succeeded.
    bool finishSaving();
    void openFile();                               // ファイル → 開く
    void openFileFromCommandLine(const QString &path);
    // Asks about unsaved changes before the window closes or another file is
    // opened; false keeps what is open.
    bool confirmUnsavedChanges();
    // At start: the recovery copies no running window writes any more are
    // offered (復元 / 破棄 / 後で); 復元 opens one as it was, unsaved. A
    // restored copy stays until the recovery writer that follows these
    // commands has written its own (recoveryCopyTaken), or at once when
    // none follows.
    void offerRecoveryCopies(const QString &folder);
    // A recovery writer follows these commands: it takes over restored copies.
    void setRecoveryFollowed(bool followed) { m_recoveryFollowed = followed; }
    // ファイル → バックアップから復元: the dated backups beside the open data
    // file; the one chosen opens as a new site without a file.
    void openDatedBackup();

    // --- other commands ----------------------------------------------------
    // After sheets were printed: with the image seal the seal settings keep
    // the seal of the last sheet printed, as the settings form then shows
    // it; with the seal drawn directly, blank seal cells of the printed rows
    // keep the seal they were printed with.
    void sheetsPrinted(const QList<int> &rows);
    // Blank seal cells of the printed rows take the seal settings in use.
    void keepPrintedSeals(const QList<int> &rows);
    // 集計の再計算 of every sheet (nippo-cli recalc).
    bool recalculateAllTotals();

    // Stores what was typed on the sheet on screen and not yet stored, as a
    // step of its own; every command that leaves the sheet or takes a step
    // back does this first. Returns whether there was typing.
    bool storeTyping();

    // --- history -----------------------------------------------------------
    void undo();  // 元に戻す
    void redo();  // やり直し
    bool canUndo() const;
    bool canRedo() const;
    QString undoText() const;
    QString redoText() const;

signals:
    // What undo and redo would do changed.
    void historyChanged();
    // Text was typed that no step holds yet (a key on the sheet or in the
    // input dialog): the recovery copy is due.
    void typed();
    // A recovery copy was restored; it may go once the site has a copy of
    // its own or is saved.
    void recoveryCopyTaken(const QString &path);

private:
    friend class SettingsCommands;
    class Scope;
    // Runs `work` on the rows as the command `name`; a conversion error ends
    // it with `failureMessage` (or the error's own). Returns false then.
    bool run(const QString &name, const std::function<void(RecordList &rows)> &work,
             const QString &failureMessage = {});
    void push(const QString &name, ListJournal journal, const QString &noBefore);
    void restore(const std::function<void()> &replay, const QString &no);
    void pickDate(bool instruction);
    // ▶ (and after a range deletion): the next sheet, the trades carried when the settings say so.
    void showNextSheet();
    void carryPreviousDay(const QString &name, const std::function<void(int previousRow)> &copy);
    void showCarriedTrades();
    void openReadFile();
    bool saveTo(const QString &chosen);
    bool readAndOpen(const QString &path);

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
    std::unique_ptr<SettingsCommands> m_settings;
    int m_depth = 0;
    bool m_inputDialogShowing = false;
    bool m_recoveryFollowed = false;
    LineDraft m_lineDraft;
};

} // namespace nippo
