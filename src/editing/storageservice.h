#pragma once

#include "editing/commandcore.h"

#include <QString>

namespace nippo {

class Navigator;

// Opening and saving the site: the data file and its .bak (written by
// FileOperations on a thread of its own), new sites, recent files, the
// question about unsaved changes, the recovery copies offered at start and
// the dated backups. Calls run one way down, to FileOperations and the
// document layer's readers and writers; outcomes come back as signals.
class StorageService : public CommandGroup
{
public:
    StorageService(CommandCore &core, Navigator &navigator) : CommandGroup(core), m_navigator(navigator) {}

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
    void openFile();  // ファイル → 開く
    void openFileFromCommandLine(const QString &path);
    // Asks about unsaved changes before the window closes or another file is
    // opened; false keeps what is open.
    bool confirmUnsavedChanges();
    // At start: the recovery copies no running window writes any more are
    // offered (復元 / 破棄 / 後で); 復元 opens one as it was, unsaved. A
    // restored copy stays until the recovery writer that follows the
    // commands has written its own (recoveryCopyTaken), or goes at once
    // when none follows.
    void offerRecoveryCopies(const QString &folder);
    // ファイル → バックアップから復元: the dated backups beside the open data
    // file; the one chosen opens as a new site without a file.
    void openDatedBackup();

private:
    bool saveTo(const QString &chosen);
    bool readAndOpen(const QString &path);
    // After a file was read into the site: its first sheet in the list's
    // preview, its sheet on screen, its workers and lists handed to the forms.
    void openReadFile();

    Navigator &m_navigator;
};

}  // namespace nippo
