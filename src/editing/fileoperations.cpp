// The data file and the settings files of the open site.
#include "fileoperations.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "common/textfile.h"
#include "editing/listoperations.h"
#include "editing/recoverycopies.h"
#include "document/settingsfiles.h"
#include "rules/mastermerge.h"
#include "rules/workerimport.h"
#include "editing/sheeteditor.h"
#include "editing/viewstate.h"
#include "document/sheetorder.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

namespace nippo {

namespace {

QString folderOf(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString folder = QFileInfo(path).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// How long a save waits for another window that writes the settings files.
constexpr int kSettingsLockWaitMs = 3000;

bool isSameFile(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

QString partialReadAdvice(int sheetsRead)
{
    return QStringLiteral("\n読めたのは %1 シートです。このファイルに保存するときは先に確認します"
                          "（.bak ファイルはそのまま残します）。")
        .arg(sheetsRead);
}

}  // namespace

// A save under way: what is written, by which thread, and how it ended.
struct FileOperations::Saving {
    quint64 serial = 0;  // tells this save from a later one at the same address
    SaveNames names;
    SiteContent content;
    DataFileGuard::DiskState expected;  // what the open file holds, when it is the one written
    bool changedOnDisk = false;  // another program wrote it: nothing was written
    SavedState saved;  // what the file holds once written
    bool keepBackup = false;  // the .bak holds a whole copy of a file read only in part
    int backupsKept = 0;  // dated backups kept beside the file
    QString backupError;
    QByteArray bytes;
    QString error;
    bool ok = false;
    std::unique_ptr<QThread> thread;
};

FileOperations::FileOperations(Site &site, SheetEditor &editor, ViewState &viewState, Dialogs &dialogs, QObject *parent)
    : QObject(parent), m_site(site), m_editor(editor), m_viewState(viewState), m_dialogs(dialogs)
{}

FileOperations::~FileOperations()
{
    if (m_saving)
        m_saving->thread->wait();
}

// The open file's own name; a new site's name from the title and the site name.
QString FileOperations::proposedSaveName() const
{
    const Site &site = m_site;
    if (!site.fileName.isEmpty())
        return QFileInfo(site.fileName).fileName();
    return QFileInfo(site.basic.title + QStringLiteral("【") + m_editor.field(kSiteNameColumn) + QStringLiteral("】"))
        .fileName();
}

QString FileOperations::proposedOpenName() const
{
    const QString &siteName = m_editor.field(kSiteNameColumn);
    return isBlank(siteName) ? QString() : siteName;
}

// The open file's folder; for a site without a file the user's documents,
// never the program's folder or the settings folder.
QString FileOperations::dataFileFolder() const
{
    return m_site.fileName.isEmpty() ? Site::userDocumentsFolder() + QLatin1Char('/') : m_site.proposedFolder();
}

bool FileOperations::mayReplace(const QString &chosen)
{
    const QString dataFile = saveNamesFor(chosen).dataFile;
    Site &site = m_site;
    const QString &open = site.fileName;
    const bool openFile =
        (!open.isEmpty() && isSameFile(dataFile, saveNamesFor(open).dataFile)) || site.fileGuard.isOpenFile(dataFile);
    return openFile || !QFileInfo::exists(dataFile)
        || m_dialogs.ask(QStringLiteral("%1 は既にあります。上書きしますか？").arg(QFileInfo(dataFile).fileName()));
}

bool FileOperations::isPartlyReadFile(const QString &dataFile) const
{
    return isSameFile(dataFile, m_site.partialRead.dataFile);
}

bool FileOperations::mayOverwritePartialRead(const QString &chosen)
{
    Site::PartialRead &partial = m_site.partialRead;
    const QString dataFile = saveNamesFor(chosen).dataFile;
    if (!isPartlyReadFile(dataFile) || partial.savedOver)
        return true;
    const QString question = QStringLiteral("%1 は途中までしか読めませんでした（%2 シート）。\n"
                                            "このまま保存すると、読めなかった部分はこのファイルから失われます"
                                            "（%3 はそのまま残します）。\n保存しますか？\n"
                                            "（いいえ を選んで、別の名前で保存することもできます）")
                                 .arg(QFileInfo(dataFile).fileName())
                                 .arg(partial.sheetsRead)
                                 .arg(QFileInfo(saveNamesFor(chosen).backupFile).fileName());
    if (!m_dialogs.ask(question))
        return false;
    partial.savedOver = true;
    return true;
}

void FileOperations::updateCaption()
{
    const Site &site = m_site;
    m_caption =
        QStringLiteral("newすいすい工事日報 【 ") + site.records.cell(1, kSiteNameColumn) + QStringLiteral(" 】");
    if (!site.partialRead.dataFile.isEmpty() && !site.partialRead.savedOver)
        m_caption += QStringLiteral("（途中までしか読めていません：%1 シート）").arg(site.partialRead.sheetsRead);
}

void FileOperations::startSaving(const QString &chosen, SiteContent content)
{
    finishSaving();
    auto saving = std::make_unique<Saving>();
    saving->names = saveNamesFor(chosen);
    saving->content = std::move(content);
    const DataFileGuard &guard = m_site.fileGuard;
    if (guard.isOpenFile(saving->names.dataFile))
        saving->expected = guard.diskState();
    saving->keepBackup = isPartlyReadFile(saving->names.dataFile);
    saving->backupsKept = m_site.backupsKept;
    startSaving(std::move(saving));
}

void FileOperations::startSaving(std::unique_ptr<Saving> saving)
{
    Saving *job = saving.get();
    job->serial = ++m_savingSerial;
    job->thread.reset(QThread::create([job] {
        // Whether another program wrote the file is asked before it is written over.
        if (DataFileGuard::changedOnDisk(job->expected)) {
            job->changedOnDisk = true;
            return;
        }
        DatedBackupRequest backup;
        backup.keep = job->backupsKept;
        // The state the save replaces may become the backup of the hour.
        if (backup.keep > 0 && QFileInfo(job->names.dataFile).isFile()) {
            backup.previousSaved = QFileInfo(job->names.dataFile).lastModified();
            readFileBytes(job->names.dataFile, backup.previousBytes);
        }
        job->ok = writeDataFile(job->content, job->names, &job->bytes, &job->error, job->keepBackup);
        if (job->ok) {
            job->saved = SavedState::of(job->content);
            backup.dataFile = job->names.dataFile;
            backup.siteName = job->content.rows.size() > 1 ? job->content.rows[1].value(kSiteNameColumn) : QString();
            backup.bytes = job->bytes;
            backup.now = QDateTime::currentDateTime();
            keepDatedBackup(backup, &job->backupError);
        }
        job->content = SiteContent();
    }));
    // A save already taken by finishSaving() still ends here later: only
    // the save under way is taken.
    connect(job->thread.get(), &QThread::finished, this, [this, serial = job->serial] {
        if (m_saving && m_saving->serial == serial)
            takeSavingOutcome();
    });
    m_saving = std::move(saving);
    job->thread->start();
}

bool FileOperations::finishSaving()
{
    while (m_saving)
        takeSavingOutcome();
    return m_lastSaveOk;
}

void FileOperations::takeSavingOutcome()
{
    std::unique_ptr<Saving> saving = std::move(m_saving);
    saving->thread->wait();
    if (saving->changedOnDisk) {
        if (m_dialogs.ask(DataFileGuard::changedOnDiskQuestion(saving->names.dataFile))) {
            saving->changedOnDisk = false;
            saving->expected = {};
            startSaving(std::move(saving));
            return;
        }
        m_lastSaveOk = false;
        emit saveFinished(false);
        return;
    }
    m_lastSaveOk = saving->ok;
    Site &site = m_site;
    if (saving->ok) {
        site.fileName = saving->names.fileName;
        site.fileGuard.written(saving->names.dataFile, saving->bytes);
        site.markSaved(std::move(saving->saved));
        // A dated backup that failed is told once a run; the save itself stands.
        if (!saving->backupError.isEmpty() && !m_backupFailureTold) {
            m_backupFailureTold = true;
            m_dialogs.warn(QStringLiteral("保存しましたが、日付付きのバックアップを作れませんでした。\n%1")
                               .arg(saving->backupError));
        }
        updateCaption();
        m_dialogs.tell(savedToText(QFileInfo(saving->names.dataFile).absoluteFilePath()));
    } else {
        m_dialogs.warn(saving->error);
    }
    emit saveFinished(saving->ok);
}

bool FileOperations::readDataFile()
{
    return readDataFile(m_site.fileName);
}
// ファイル読込
bool FileOperations::readDataFile(const QString &path)
{
    Site &site = m_site;
    const QString previousFileName = site.fileName;
    // The option as it stood before the file set it.
    const bool fillSiteAgent = !site.basic.noAutoSiteAgent;
    // Absolute from here on: a later save or recovery copy means this file,
    // whatever folder the program runs in then.
    site.fileName = path.isEmpty() ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    emit progressChanged(0, 4, true);
    site.filePath = folderOf(site.fileName);
    QStringList lines;
    QString error;
    // Another file is read beside the open one: until its sheets replace the
    // site's, the open file keeps its name and lock, so that a save after a
    // failed open never writes these sheets over the file that failed.
    const bool sameFile =
        site.fileGuard.isOpenFile(saveNamesFor(site.fileName).dataFile) || site.fileGuard.isOpenFile(site.fileName);
    DataFileGuard otherFile;
    otherFile.setLocking(site.fileGuard.isLocking());
    DataFileGuard &guard = sameFile ? site.fileGuard : otherFile;
    m_listReplaced = false;
    bool ok = guard.read(site.fileName, lines, error, m_dialogs);
    emit progressChanged(1, 4, true);
    if (ok)
        ok = takeInLines(lines, site.fileName, error);
    if (!sameFile && (ok || m_listReplaced))
        site.fileGuard = std::move(otherFile);
    else if (!ok && !m_listReplaced)
        site.fileName = previousFileName;
    finishReading(ok, error, fillSiteAgent);
    return ok;
}

// The lines of a data file into the site, stopping at the first error.
bool FileOperations::takeInLines(QStringList &lines, const QString &name, QString &error)
{
    ReportFile file;
    const bool ok = file.readLines(lines, m_site, name);
    error = file.errorString();
    m_correction = file.correction();
    m_listReplaced = file.listReplaced();
    lines.clear();
    return ok;
}

// After the lines were taken in: the sheets sorted and counted, the sheet on
// screen, the caption, and what the user is told.
void FileOperations::finishReading(bool ok, const QString &error, bool fillSiteAgent)
{
    Site &site = m_site;
    emit progressChanged(2, 4, true);
    if (m_listReplaced)
        noteDataFileMasterData();
    if (m_listReplaced) {
        // A count that does not fit the rows read is recounted from the rows;
        // a file read whole is sorted.
        RecordList list;
        list.assign(site.records.allRows(), site.records.sheetCount());
        // So is the count of a file read only in part: the sheets it names
        // beyond the cut are not there.
        if (!ok || list.sheetCount() < 0 || list.sheetCount() >= list.rows())
            list.setSheetCount(countSheets(list, qBound(0, list.sheetCount(), list.rows() - 1)));
        if (ok)
            sortSheets(list);
        site.replaceRecords(list.allRows(), list.sheetCount());
        // The file's first line names the sheet shown after opening: the last
        // one, or a first new sheet when the file holds none.
        m_editor.setCurrentNo(QString::number(qMax(1, site.records.sheetCount())));
    }
    // Sheets read up to an error replace the site, but the file keeps what
    // could not be read: saving over it asks, and its .bak is kept.
    if (ok || m_listReplaced)
        site.partialRead = {};
    if (!ok && m_listReplaced && !site.fileName.isEmpty())
        site.partialRead = {saveNamesFor(site.fileName).dataFile, site.records.sheetCount(), false};
    if (ok || m_listReplaced)
        updateCaption();
    if (ok) {
        if (fillSiteAgent)
            m_editor.fillEmptySiteAgent();
        emit progressChanged(3, 4, true);
    }
    emit progressChanged(0, 4, false);
    m_viewState.setView(ViewState::View::Sheet);
    m_editor.refreshView();
    if (!m_correction.isEmpty())
        m_dialogs.inform(m_correction);
    if (!ok)
        m_dialogs.warn(m_listReplaced ? error + partialReadAdvice(site.records.sheetCount()) : error);
    else
        reportUndatedSheets();
}

bool FileOperations::readRecoveryCopy(const RecoveryCopy &copy, bool ofItsDataFile)
{
    Site &site = m_site;
    const bool fillSiteAgent = !site.basic.noAutoSiteAgent;
    const QString previousFileName = site.fileName;
    const QString dataFile = ofItsDataFile ? copy.dataFile : QString();
    site.fileName = dataFile.isEmpty() ? QString() : saveNamesFor(dataFile).fileName;
    site.filePath = dataFile.isEmpty() ? Site::userDocumentsFolder() + QLatin1Char('/') : folderOf(dataFile);
    m_listReplaced = false;
    QStringList lines = copy.lines;
    QString error;
    const bool ok = !lines.isEmpty() && takeInLines(lines, copy.path, error);
    if (!ok && !m_listReplaced) {
        site.fileName = previousFileName;
        m_dialogs.warn(error.isEmpty() ? copy.problem : error);
        return false;
    }
    // The data file is the open one again: locked, and what it holds now is
    // what a save checks before writing over it.
    // (The file may be open in this window already: its own lock is taken again.)
    DataFileGuard original;
    const bool alreadyOpen = !dataFile.isEmpty() && site.fileGuard.isOpenFile(dataFile);
    DataFileGuard &guard = alreadyOpen ? site.fileGuard : original;
    QStringList originalLines;
    QString originalError;
    if (!dataFile.isEmpty() && QFileInfo(dataFile).isFile()
        && guard.read(dataFile, originalLines, originalError, m_dialogs)) {
        if (!alreadyOpen)
            site.fileGuard = std::move(original);
    } else {
        site.fileGuard.release();
    }
    finishReading(ok, error, fillSiteAgent);
    return true;
}

void FileOperations::startNewSite()
{
    Site &site = m_site;
    RecordList list;
    site.replaceRecords(list.allRows(), list.sheetCount());
    applyMasterData(site.settingsOnDisk.data, site);
    site.masterDataFromDataFile = false;
    site.fileName.clear();
    site.filePath = site.settingsFolder;
    site.fileGuard.release();
    site.partialRead = {};
    m_caption.clear();
    m_editor.setCurrentNo(QStringLiteral("1"));
    site.markSaved();
    m_viewState.setView(ViewState::View::Sheet);
}

bool FileOperations::readBackupAsNewSite(const QString &backup)
{
    const bool read = readDataFile(backup);
    if (!read && !m_listReplaced)
        return false;
    // A new site that holds the backup's sheets: saved only under a name the user gives.
    Site &site = m_site;
    site.fileName.clear();
    site.fileGuard.release();
    site.partialRead = {};
    m_caption.clear();
    return true;
}

// Sheets a file holds without an instruction date stay, after the dated ones.
void FileOperations::reportUndatedSheets()
{
    const RecordList &list = m_site.records;
    QStringList numbers;
    for (int r = 1; r < list.rows(); ++r) {
        if (isUndatedSheet(list, r))
            numbers << QStringLiteral("No.") + list.cell(r, kNoColumn);
    }
    if (numbers.isEmpty())
        return;
    m_dialogs.inform(
        QStringLiteral("指示日のないシートがあります（%1）。一覧の最後に並べました。指示日を選んでください。")
            .arg(numbers.join(QStringLiteral("、"))));
}

// The settings form takes over the workers of the data that was read.
void FileOperations::handOverMasterData(bool rebuildPickLists)
{
    Site &site = m_site;
    importWorkers(site.records, site.writable().loadedWorkers);
    emit dataFileOpened();
    if (rebuildPickLists)
        refreshPickLists(site, !site.basic.keepOwnContents);
}

// 基本データー読込
void FileOperations::loadSettings()
{
    SettingsFiles files;
    files.load(m_site);
    for (const QString &notice : files.notices())
        m_dialogs.inform(notice);
    if (!m_site.settingsReadDamage.isEmpty())
        m_dialogs.warn(m_site.settingsReadDamage
                       + QStringLiteral(
                           "\n読めた内容で始めます。設定を保存するときは先に確認します（.bak ファイルは残します）。"));
    // Read at start-up, before a data file: the lists and settings read are
    // where a new site starts, no change to save.
    if (m_site.fileName.isEmpty())
        m_site.markSaved();
    // An empty site agent takes the default the files named, whatever the
    // option (it is read after the name).
    if (files.defaultSiteAgentRead())
        m_editor.fillEmptySiteAgent();
    m_editor.refreshView();
}

// A data file may carry a work-content list and basic settings of another
// machine; the settings files keep theirs until a save asks.
void FileOperations::noteDataFileMasterData()
{
    Site &site = m_site;
    site.masterDataFromDataFile = !masterReplacementQuestion(site.settingsOnDisk.data, masterDataOf(site)).isEmpty();
}

bool FileOperations::settleDataFileMasterData()
{
    Site &site = m_site;
    if (!site.masterDataFromDataFile)
        return false;
    site.masterDataFromDataFile = false;
    const MasterData &files = site.settingsOnDisk.data;
    const QString question = masterReplacementQuestion(files, masterDataOf(site));
    if (question.isEmpty() || m_dialogs.ask(question))
        return false;
    applyMasterData(keepSettingsFilesData(files, masterDataOf(site)), site);
    refreshPickLists(site);
    emit masterDataReplaced();
    return true;
}

namespace {

// What the save took in from another window's save, and what it kept of its own.
QString mergeNotice(const MasterData &ours, const MasterMerge &merge)
{
    const bool tookRows =
        !sameRows(merge.merged.workers, ours.workers) || !sameRows(merge.merged.contents, ours.contents);
    QString notice = tookRows || !merge.settingsTaken.isEmpty()
        ? QStringLiteral("別のウィンドウが設定ファイルに保存した内容を取り込んでから保存しました。")
        : QStringLiteral("別のウィンドウも設定ファイルに保存していました。このウィンドウの内容で保存しました。");
    if (!merge.settingsTaken.isEmpty())
        notice += QStringLiteral("\n取り込んだ設定: ") + merge.settingsTaken.join(QStringLiteral("、"));
    if (!merge.settingsChangedInBoth.isEmpty())
        notice += QStringLiteral("\n両方のウィンドウで変更された設定は、このウィンドウの内容で保存しました: ")
            + merge.settingsChangedInBoth.join(QStringLiteral("、"));
    return notice;
}

}  // namespace

// Rows another window wrote to the settings files since this one read them
// are merged in before they are written over; false when the files cannot
// be read and the user does not want them written over.
bool FileOperations::takeOtherWindowsRows(const QString &folder, QString &notice)
{
    Site &site = m_site;
    if (SettingsFiles::hashesOf(folder) == site.settingsOnDisk.hashes)
        return true;
    SettingsFiles files;
    MasterData theirs = site.settingsOnDisk.data;
    if (!files.readFolder(folder, theirs)) {
        return m_dialogs.ask(
            QStringLiteral("設定ファイルが別のウィンドウかプログラムに変更されていて、読めません（%1）。"
                           "このウィンドウの内容で上書きしますか？（前の内容は .bak に残ります）")
                .arg(files.errorString()));
    }
    const MasterData ours = masterDataOf(site);
    const MasterMerge merge = mergeMasterData(site.settingsOnDisk.data, ours, theirs);
    applyMasterData(merge.merged, site);
    refreshPickLists(site);
    emit masterDataReplaced();
    notice = mergeNotice(ours, merge);
    if (merge.workerRowsMoved + merge.contentRowsMoved > 0)
        notice +=
            QStringLiteral("\n同じ行に別の内容があったため、作業員 %1 行、作業内容 %2 行を空いている行に移しました。")
                .arg(merge.workerRowsMoved)
                .arg(merge.contentRowsMoved);
    if (merge.workerRowsLeftOut > 0)
        notice +=
            QStringLiteral(
                "\n作業員一覧に空きがないため %1 行を取り込めませんでした（設定ファイルの .bak に残っています）。")
                .arg(merge.workerRowsLeftOut);
    return true;
}

// Settings files read with damage are written over only when the user
// agrees; their .bak copies then stay as they are for the rest of the run.
bool FileOperations::mayOverwriteDamagedSettings()
{
    Site &site = m_site;
    if (site.settingsReadDamage.isEmpty())
        return true;
    const QString question = QStringLiteral("設定ファイルは読込に問題がありました。\n%1\n"
                                            "保存すると、読めなかった内容は設定ファイルから失われます"
                                            "（.bak ファイルはそのまま残します）。保存しますか？")
                                 .arg(site.settingsReadDamage);
    if (!m_dialogs.ask(question))
        return false;
    site.settingsReadDamage.clear();
    site.settingsBackupsKept = true;
    return true;
}

// 基本データー保存
bool FileOperations::saveSettings()
{
    Site &site = m_site;
    const QString folder = SettingsFiles::folderOf(site);
    // One window at a time reads, merges and writes the folder's files.
    QLockFile lock(SettingsFiles::lockPath(folder));
    if (!lock.tryLock(kSettingsLockWaitMs) && lock.error() == QLockFile::LockFailedError) {
        m_dialogs.warn(QStringLiteral(
            "別のウィンドウが設定ファイルに書込み中のため、保存できませんでした。もう一度保存してください。"));
        return false;
    }
    if (!mayOverwriteDamagedSettings())
        return false;
    settleDataFileMasterData();
    QString notice;
    if (!takeOtherWindowsRows(folder, notice))
        return false;
    SettingsFiles files;
    const bool saved = files.save(site, site.settingsBackupsKept);
    if (saved)
        site.settingsOnDisk = {SettingsFiles::hashesOf(folder), masterDataOf(site)};
    lock.unlock();
    site.filePath = site.settingsFolder;
    if (!site.basic.noAutoSiteAgent)
        m_editor.fillEmptySiteAgent();
    if (files.contentFileWritten())
        emit settingsSaved();
    m_editor.refreshView();
    if (!saved)
        m_dialogs.warn(files.errorString());
    else if (!notice.isEmpty())
        m_dialogs.inform(notice);
    else
        m_dialogs.tell(
            QStringLiteral("設定を %1 に保存しました。").arg(QDir::toNativeSeparators(QDir::cleanPath(folder))));
    return saved;
}

}  // namespace nippo
