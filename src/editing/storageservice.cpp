#include "storageservice.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "document/site.h"
#include "editing/carryforward.h"
#include "editing/changereport.h"
#include "editing/fileoperations.h"
#include "editing/listoperations.h"
#include "editing/sheeteditor.h"
#include "editing/sheetstore.h"
#include "editing/viewstate.h"
#include "document/recordlayout.h"
#include "document/reportfile.h"
#include "editing/navigator.h"
#include "editing/recoverycopies.h"

#include <QDir>
#include <QFileInfo>

namespace nippo {

bool StorageService::saveFile()
{
    m_core.storeTyping();
    const QString chosen = m_dialogs.chooseSaveFile(m_files->proposedSaveName(), m_files->dataFileFolder());
    if (chosen.isEmpty() || !m_files->mayReplace(chosen))
        return false;
    return saveTo(chosen);
}

bool StorageService::overwriteFile()
{
    if (m_site.fileName.isEmpty())
        return saveFile();
    m_core.storeTyping();
    return saveTo(saveNamesFor(m_site.fileName).dataFile);
}

void StorageService::newSite()
{
    const CommandCore::Batch batch(m_core);
    if (!confirmUnsavedChanges())
        return;
    m_files->startNewSite();
    m_navigator.loadSheet();
    m_files->handOverMasterData(true);
    m_editor->refreshView();
}

bool StorageService::openNamedFile(const QString &path)
{
    return confirmUnsavedChanges() && readAndOpen(path);
}

// Writes the site to `chosen` (a name the user chose or the open file).
bool StorageService::saveTo(const QString &chosen)
{
    if (!m_files->mayOverwritePartialRead(chosen))
        return false;
    // An empty site agent of a stored sheet takes the default name as if
    // typed, and is stored, so that the file holds the sheet as the window
    // shows it; the new sheet only shows it, as it is not stored either.
    if (!m_site.basic.noAutoSiteAgent && m_editor->field(kSiteAgentColumn).isEmpty()) {
        if (m_editor->isStoredSheet()) {
            m_editor->setField(kSiteAgentColumn, m_site.basic.defaultSiteAgent);
            m_core.storeTyping();
        } else {
            m_editor->fillEmptySiteAgent();
            m_editor->refreshView();
        }
    }
    m_core.markClean();
    m_files->startSaving(chosen, m_site.content());
    return true;
}

bool StorageService::finishSaving()
{
    return m_files->finishSaving();
}

void StorageService::openFile()
{
    if (!confirmUnsavedChanges())
        return;
    const QString chosen = m_dialogs.chooseOpenFile(m_files->proposedOpenName(), m_files->dataFileFolder());
    if (!chosen.isEmpty())
        readAndOpen(chosen);
}

// Reads `path` as the open site; what was read is the saved state.
bool StorageService::readAndOpen(const QString &path)
{
    const bool read = m_files->readDataFile(path);
    openReadFile();
    const bool taken = read || m_files->readReplacedSheets();
    if (taken) {
        m_site.markSaved();
        m_core.markClean();
        // Marked saved after the views heard of the file: the title's mark follows.
        m_core.notify(SiteChange::of(SiteChange::FileState));
    }
    return taken;
}

// After a file was read into the site: its sheet on screen, its workers
// and lists handed to the forms.
void StorageService::openReadFile()
{
    const CommandCore::Batch batch(m_core);
    m_core.notify(SiteChange::all());
    m_list->showFirstSheet();
    m_navigator.loadSheet();
    m_files->handOverMasterData(true);
    m_editor->refreshView();
}

void StorageService::openFileFromCommandLine(const QString &path)
{
    const CommandCore::Batch batch(m_core);
    m_core.notify(SiteChange::all());
    m_site.fileName = path;
    m_files->readDataFile();
    m_list->showFirstSheet();
    m_navigator.loadSheet();
    m_report->guarded([this] { m_editor->showEraDates(); });
    m_viewState->setView(ViewState::View::Sheet);
    m_files->handOverMasterData(false);
    m_site.markSaved();
    m_core.markClean();
}

bool StorageService::confirmUnsavedChanges()
{
    m_core.storeTyping();
    m_files->finishSaving();
    if (!m_site.isModified())
        return true;
    switch (m_dialogs.askSaveChanges()) {
    case Dialogs::SaveAnswer::Save: return saveFile() && finishSaving();
    case Dialogs::SaveAnswer::Discard: return true;
    case Dialogs::SaveAnswer::Cancel: break;
    }
    return false;
}

void StorageService::offerRecoveryCopies(const QString &folder)
{
    QList<RecoveryCopy> copies = orphanedRecoveryCopies(folder);
    while (!copies.isEmpty()) {
        QStringList rows;
        for (const RecoveryCopy &copy : std::as_const(copies))
            rows << copy.description();
        const QString text = copies.size() == 1
            ? QStringLiteral("前回保存されなかった変更があります（%1）。復元しますか？").arg(rows.first())
            : QStringLiteral("前回保存されなかった変更があります（%1 件）。復元するものを選んでください。")
                  .arg(copies.size());
        enum { Restore, Discard, Later };
        const Dialogs::ListChoice choice =
            m_dialogs.chooseFromList(QStringLiteral("復元"), text, rows,
                                     {QStringLiteral("復元"), QStringLiteral("破棄"), QStringLiteral("後で")});
        if (choice.button != Restore && choice.button != Discard)
            return;  // 後で: the copies stay for the next start
        const RecoveryCopy copy = copies.takeAt(qBound(0, choice.row, int(copies.size()) - 1));
        if (choice.button == Discard) {
            removeRecoveryCopy(copy.path);
            continue;
        }
        if (copy.lines.isEmpty()) {
            m_dialogs.warn(copy.description());
            continue;
        }
        // A copy whose file is gone or holds another site now is never
        // saved over that file unasked: it opens as a new site.
        const QString originProblem = recoveryOriginProblem(copy);
        if (!m_files->readRecoveryCopy(copy, originProblem.isEmpty()))
            continue;
        openReadFile();
        // Unsaved as it was: 上書き保存 writes it to its file. The copy goes
        // once this window has written its own, so that a second crash
        // right after 復元 loses nothing.
        m_site.markSaved(SavedState{});
        m_core.notify(SiteChange::of(SiteChange::FileState));
        if (m_core.recoveryFollowed())
            emit m_core.recoveryCopyTaken(copy.path);
        else
            removeRecoveryCopy(copy.path);
        if (!originProblem.isEmpty()
            && m_dialogs.ask(
                originProblem
                + QStringLiteral("\n復元した内容は新しい現場として開きました。名前を付けて保存しますか？")))
            saveFile();
        return;
    }
}

void StorageService::openDatedBackup()
{
    const QString dataFile = m_site.fileName.isEmpty() ? QString() : saveNamesFor(m_site.fileName).dataFile;
    const QList<DatedBackup> backups = dataFile.isEmpty() ? QList<DatedBackup>() : datedBackups(dataFile);
    if (backups.isEmpty()) {
        m_dialogs.inform(dataFile.isEmpty() ? QStringLiteral(
                             "バックアップは保存した現場のデータファイルの横に作られます。まだ保存されていません。")
                                            : QStringLiteral("この現場のバックアップはまだありません（%1）。")
                                                  .arg(QDir::toNativeSeparators(datedBackupFolder(dataFile))));
        return;
    }
    QStringList rows;
    for (const DatedBackup &backup : backups)
        rows << QStringLiteral("%1　%2 シート　最後の作業日 %3　%4")
                    .arg(backup.time.toString(QStringLiteral("yyyy/MM/dd H:mm")))
                    .arg(backup.sheetCount)
                    .arg(backup.lastWorkDate.isEmpty() ? QStringLiteral("なし") : backup.lastWorkDate,
                         QFileInfo(backup.path).fileName());
    const Dialogs::ListChoice choice = m_dialogs.chooseFromList(
        QStringLiteral("バックアップから復元"),
        QStringLiteral("開くバックアップを選んでください。新しい現場として開くので、今のファイルはそのまま残ります。"),
        rows, {QStringLiteral("開く"), QStringLiteral("キャンセル")});
    if (choice.button != 0 || choice.row < 0 || choice.row >= backups.size())
        return;
    if (!confirmUnsavedChanges())
        return;
    if (!m_files->readBackupAsNewSite(backups[choice.row].path))
        return;
    openReadFile();
    m_site.markSaved(SavedState{});
    m_core.notify(SiteChange::of(SiteChange::FileState));
}

}  // namespace nippo
