#pragma once

#include "document/reportfile.h"
#include "document/site.h"

#include <QObject>
#include <QString>

#include <memory>

namespace nippo {

class Dialogs;
struct RecoveryCopy;
class SheetEditor;
class ViewState;

// The data file and the settings files of the site: reading a data file in,
// writing one out on a thread of its own, the names the dialogs propose, and
// the settings files. The commands that open and save are SheetCommands'.
class FileOperations : public QObject
{
    Q_OBJECT
public:
    FileOperations(Site &site, SheetEditor &editor, ViewState &viewState, Dialogs &dialogs, QObject *parent = nullptr);
    ~FileOperations() override;

    // ファイル読込: reads site().fileName into the site, replacing its sheets,
    // sorted; the sheet on screen becomes the last one. A failure is shown.
    bool readDataFile();
    // Reads `path` as above. When nothing of it could be taken in, the site
    // keeps its sheets, its file name and the open file's lock.
    bool readDataFile(const QString &path);
    // Reads a recovery copy into the site, under the data file's name it
    // names when `ofItsDataFile`, else as a new site without a file; the
    // site is left as unsaved. False, after the warning, when nothing of it
    // could be read.
    bool readRecoveryCopy(const RecoveryCopy &copy, bool ofItsDataFile);
    // Reads a dated backup as a new site that has no file yet.
    bool readBackupAsNewSite(const QString &backup);
    // 新規: the sheets of a new site, no file, and the lists and settings
    // the settings files hold.
    void startNewSite();
    // Whether the last read got as far as replacing the site's sheets.
    bool readReplacedSheets() const { return m_listReplaced; }
    // After 開く: the settings form and the input dialog's lists take over
    // what the file brought.
    void handOverMasterData(bool rebuildPickLists);

    // The name the save dialog proposes and the folder dialogs start in.
    QString proposedSaveName() const;
    QString proposedOpenName() const;
    QString dataFileFolder() const;
    // Whether `chosen` may be written: it is the open file, new, or the user
    // agrees to replace it.
    bool mayReplace(const QString &chosen);
    // Whether `chosen` may be written when it is a file read only in part:
    // asked once (いいえ by default); its .bak is never written.
    bool mayOverwritePartialRead(const QString &chosen);

    // Starts writing `content` to the data file `chosen` and its backup on a
    // thread of its own; the outcome arrives as saveFinished() in the event
    // loop, or at finishSaving(). When the open file changed on disk since
    // it was read, nothing is written until the user agrees.
    void startSaving(const QString &chosen, SiteContent content);
    // Waits for a save under way and takes its outcome; returns whether the
    // last save succeeded.
    bool finishSaving();
    bool isSaving() const { return m_saving != nullptr; }

    QString windowCaption() const { return m_caption; }

    void loadSettings();  // 基本データー読込, at start-up
    // 基本データー保存: under the folder's lock, after the question about
    // master data a data file brought and after taking in what another
    // window saved meanwhile; the files as they were stay as .bak.
    bool saveSettings();
    // When the open data file brought a work-content list or basic settings
    // other than the settings files', asks whether the settings files take
    // them; いいえ puts the settings files' back. True when it did that.
    bool settleDataFileMasterData();

signals:
    // A save ended: the site was marked saved (ok), or the failure was shown.
    void saveFinished(bool ok);
    // Reading a data file: progress from 0 to `maximum`; hidden when done.
    void progressChanged(int value, int maximum, bool visible);
    // A data file was opened: the loaded workers are ready to be shown.
    void dataFileOpened();
    // The settings files were written.
    void settingsSaved();
    // The site's master lists were replaced by the settings files' or merged
    // with another window's: the settings form shows them again.
    void masterDataReplaced();

private:
    struct Saving;
    void startSaving(std::unique_ptr<Saving> saving);
    void takeSavingOutcome();
    void reportUndatedSheets();
    bool takeInLines(QStringList &lines, const QString &name, QString &error);
    void finishReading(bool ok, const QString &error, bool fillSiteAgent);
    void updateCaption();
    bool isPartlyReadFile(const QString &dataFile) const;
    void noteDataFileMasterData();
    bool takeOtherWindowsRows(const QString &folder, QString &notice);
    bool mayOverwriteDamagedSettings();

    Site &m_site;
    SheetEditor &m_editor;
    ViewState &m_viewState;
    Dialogs &m_dialogs;
    QString m_caption;
    std::unique_ptr<Saving> m_saving;
    bool m_lastSaveOk = true;
    quint64 m_savingSerial = 0;
    bool m_listReplaced = false;
    bool m_backupFailureTold = false;
    QString m_correction;
};

}  // namespace nippo
