// The file commands of the sheet editor: the data file and the settings files.
#include "fileoperations.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "common/textfile.h"
#include "crew/crewtotals.h"
#include "crew/numbercheck.h"
#include "listoperations.h"
#include "reportfile.h"
#include "settings/settingsfiles.h"
#include "settings/workerimport.h"
#include "sheeteditor.h"
#include "sheetorder.h"
#include "site.h"

#include <QFileInfo>

namespace nippo {

namespace {

QString folderOf(const QString &path)
{
    // An empty path gives empty text. Any other path gives its absolute folder with a trailing
    // slash, so "a/b.txt" with /home/u as the current folder gives "/home/u/a/".
    if (path.isEmpty())
        return {};
    QString folder = QFileInfo(path).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool isSameFile(const QString &a, const QString &b)
{
    // Two empty names never count as the same file; the absolute paths are compared as text.
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

FileOperations::FileOperations(SheetEditor &editor) : m_editor(editor)
{
}

void FileOperations::applySiteAgentDefault(bool fill)
{
    QString &siteAgent = m_editor.buffer()[kSiteAgentColumn];
    // The default goes in only when asked and the cell is empty, so a typed agent is never
    // replaced.
    if (fill && siteAgent.isEmpty())
        siteAgent = m_editor.site().basic.defaultSiteAgent;
}

bool FileOperations::prepareSheetForSaving()
{
    // The sheet goes into the records and is read back, and crew totals are computed up to the
    // current No. (0 when No. is blank). The totals go into their columns, and a second write and
    // reload put them into the records.
    return m_editor.guarded([this] {
        m_editor.writeSheetUnguarded();
        m_editor.loadSheetUnguarded();
        Site &site = m_editor.site();
        const QString &no = m_editor.currentNo();
        TotalsTable table;
        try {
            computeCrewTotals(site.records, isBlank(no) ? 0 : m_editor.currentNumber(), table);
        } catch (const ConversionError &error) {
            // A text the totals cannot read does not keep the file from being written.
            const QString named = unreadableNumberMessage(site.records, site.records.rows() - 1);
            // The warning names the unreadable number found in the last record row, or else gives
            // the conversion's message, and it is deferred, not shown inside the guard.
            m_editor.deferWarning(named.isEmpty() ? error.message() : named);
        }
        for (int i = 0; i < int(table.size()); ++i)
            m_editor.buffer()[kFirstTotalsColumn + i] = table[i];
        m_editor.writeSheetUnguarded();
        m_editor.loadSheetUnguarded();
    });
}

// The open file's own name; a new site's name from the title and the site name.
QString FileOperations::proposedSaveName() const
{
    // For a new site, title "T" and site name "S" give "T【S】"; fileName() keeps only the text
    // after any slash.
    const Site &site = m_editor.site();
    if (!site.fileName.isEmpty())
        return QFileInfo(site.fileName).fileName();
    return QFileInfo(site.basic.title + QStringLiteral("【") + m_editor.field(kSiteNameColumn) + QStringLiteral("】"))
        .fileName();
}

bool FileOperations::mayReplace(const QString &chosen)
{
    const QString dataFile = saveNamesFor(chosen).dataFile;
    const QString &open = m_editor.site().fileName;
    // Asks only when the chosen data file already exists and is not the open site's data file.
    if ((!open.isEmpty() && isSameFile(dataFile, saveNamesFor(open).dataFile)) || !QFileInfo::exists(dataFile))
        return true;
    return m_editor.dialogs().ask(
        QStringLiteral("%1 は既にあります。上書きしますか？").arg(QFileInfo(dataFile).fileName()));
}

// ファイル → 保存
bool FileOperations::saveFile()
{
    Site &site = m_editor.site();
    {
        // The braces end the Change before the file dialog opens.
        SheetEditor::Change change(m_editor, QStringLiteral("保存"));
        if (!prepareSheetForSaving())
            return false;
    }
    const QString chosen = m_editor.dialogs().chooseSaveFile(proposedSaveName(), folderOf(site.fileName));
    if (chosen.isEmpty() || !mayReplace(chosen))
        return false;
    // The default site agent goes in once the name is chosen, and with the
    // sheet into the list, so that the file holds the sheet as the window
    // shows it after the save.
    if (!site.basic.noAutoSiteAgent && m_editor.field(kSiteAgentColumn).isEmpty()) {
        applySiteAgentDefault(true);
        if (!m_editor.guarded([this] {
                m_editor.writeSheetUnguarded();
                m_editor.loadSheetUnguarded();
            }))
            return false;
    }
    const SaveNames names = saveNamesFor(chosen);
    // The guard checks the disk copy before fileName is taken over, so refusing here leaves the
    // open name unchanged.
    if (!site.fileGuard.mayReplace(names.dataFile, m_editor.dialogs()))
        return false;
    site.fileName = names.fileName;

    ReportFile::SheetEffects effects;
    const QStringList lines = ReportFile::buildLines(site, m_editor.field(kSiteAgentColumn).isEmpty(), &effects);
    applySiteAgentDefault(effects.fillSiteAgent);
    m_editor.refreshView();
    const QByteArray bytes = encodeLines(lines);
    QString error;
    // The backup is written only after the data file succeeded. On either failure the error is
    // shown and modified stays as it was, while fileName already names the chosen file.
    if (!writeFileAtomically(names.dataFile, bytes, &error) || !writeFileAtomically(names.backupFile, bytes, &error)) {
        m_editor.dialogs().warn(error);
        return false;
    }
    // The guard now treats the bytes just written as the open file, so the next save is compared
    // against them.
    site.fileGuard.written(names.dataFile, bytes);
    m_editor.saveChain();
    site.modified = false;
    return true;
}

// ファイル読込
bool FileOperations::readDataFile()
{
    QString error;
    const bool ok = readDataFileQuietly(error);
    if (!ok)
        m_editor.dialogs().warn(error);
    else
        reportUndatedSheets();
    return ok;
}

bool FileOperations::readDataFileQuietly(QString &error)
{
    Site &site = m_editor.site();
    // Kept so that a read that did not replace the list can restore the flag at the end.
    const bool wasModified = site.modified;
    bool listReplaced = false;
    auto change = site.records.change();
    // Progress runs in four steps; the final call with false ends the display.
    emit m_editor.progressChanged(0, 4, true);
    site.filePath = folderOf(site.fileName);
    QStringList lines;
    bool ok = site.fileGuard.read(site.fileName, lines, error, m_editor.dialogs());
    emit m_editor.progressChanged(1, 4, true);
    if (ok) {
        ReportFile file;
        ok = file.readLines(lines, site, m_editor.field(kSiteAgentColumn).isEmpty(), site.fileName);
        applySiteAgentDefault(file.effects().fillSiteAgent);
        error = file.errorString();
        listReplaced = file.listReplaced();
    }
    // A count that does not fit the rows read is recounted from the rows.
    if (site.nipoCount < 0 || site.nipoCount >= site.records.rows()) {
        // With 5 record rows and a count of 9, the count is bounded to 4 and then passed to
        // countSheets with that bound.
        site.nipoCount = qBound(0, site.nipoCount, site.records.rows() - 1);
        site.nipoCount = countSheets(site.records, site.nipoCount);
    }
    // The file's first line names the sheet shown after opening: the last one,
    // or a first new sheet when the file holds none.
    if (listReplaced) {
        m_editor.setCurrentNoQuietly(QString::number(qMax(1, site.nipoCount)));
        m_editor.forgetHistory();
    }
    emit m_editor.progressChanged(2, 4, true);
    if (ok) {
        m_caption = QStringLiteral("newすいすい工事日報 【 ") + site.records.cell(1, kSiteNameColumn)
            + QStringLiteral(" 】");
        m_editor.list().showFirstSheet();
        emit m_editor.progressChanged(3, 4, true);
        sortSheets(site.records);
    }
    emit m_editor.progressChanged(0, 4, false);
    // Sheets that no file was read over keep their unsaved changes.
    site.modified = listReplaced ? false : wasModified;
    m_editor.setView(SheetEditor::View::Sheet);
    m_editor.refreshView();
    return ok;
}

// Sheets a file holds without an instruction date stay, after the dated ones.
void FileOperations::reportUndatedSheets()
{
    const RecordList &list = m_editor.site().records;
    QStringList numbers;
    // Collects "No." plus the number of each undated sheet into one message joined by ideographic
    // commas; nothing is shown when every sheet is dated.
    for (int r = 1; r < list.rows(); ++r) {
        if (isUndatedSheet(list, r))
            numbers << QStringLiteral("No.") + list.cell(r, kNoColumn);
    }
    if (numbers.isEmpty())
        return;
    m_editor.dialogs().inform(QStringLiteral("指示日のないシートがあります（%1）。一覧の最後に並べました。指示日を選んでください。")
                                  .arg(numbers.join(QStringLiteral("、"))));
}

// The settings form takes over the workers of the data that was read.
void FileOperations::handOverMasterData()
{
    Site &site = m_editor.site();
    // The loaded worker list is rebuilt from the records just read before listeners hear that a
    // data file was opened.
    importWorkers(site.records, site.loadedWorkers);
    emit m_editor.dataFileOpened();
}

// ファイル → 開く
void FileOperations::openFile()
{
    // Cancelling the save question, or a save that fails, keeps the current file open.
    if (!confirmUnsavedChanges())
        return;
    Site &site = m_editor.site();
    const QString &siteName = m_editor.field(kSiteNameColumn);
    const QString proposed = isBlank(siteName) ? QString() : siteName;
    const QString chosen = m_editor.dialogs().chooseOpenFile(proposed, folderOf(site.fileName));
    if (chosen.isEmpty())
        return;
    site.fileName = chosen;
    readDataFile();
    // The flag left by the read is restored after loading the sheet, the hand-over and the
    // pick-list refresh, so those steps do not decide it.
    const bool modified = site.modified;
    m_editor.loadSheet();
    handOverMasterData();
    refreshPickLists(site, !site.basic.keepOwnContents);
    site.modified = modified;
    m_editor.refreshView();
}

// Opening from the command line asks nothing about unsaved changes and ends with the site
// unmodified, whatever the read reported.
void FileOperations::openFileFromCommandLine(const QString &path)
{
    Site &site = m_editor.site();
    site.fileName = path;
    readDataFile();
    m_editor.loadSheet();
    m_editor.guarded([this] { m_editor.refreshEraLabels(); });
    m_editor.setView(SheetEditor::View::Sheet);
    handOverMasterData();
    site.modified = false;
}

// 基本データー読込
void FileOperations::loadSettings()
{
    SettingsFiles files;
    const bool siteAgentEmpty = m_editor.field(kSiteAgentColumn).isEmpty();
    files.load(m_editor.site(), siteAgentEmpty);
    applySiteAgentDefault(files.fillSiteAgent());
    m_editor.refreshView();
}

// 基本データー保存
bool FileOperations::saveSettings()
{
    Site &site = m_editor.site();
    SettingsFiles files;
    const bool saved = files.save(site, m_editor.field(kSiteAgentColumn).isEmpty());
    // The settings folder becomes the file path after every save attempt, successful or not.
    site.filePath = site.settingsFolder;
    applySiteAgentDefault(files.fillSiteAgent());
    // settingsSaved follows a written content file even when another settings file failed; the
    // warning comes after the view refresh.
    if (files.contentFileWritten())
        emit m_editor.settingsSaved();
    m_editor.refreshView();
    if (!saved)
        m_editor.dialogs().warn(files.errorString());
    return saved;
}

bool FileOperations::confirmUnsavedChanges()
{
    // True when nothing is unsaved, when the user discards, or when the save succeeds; cancelling
    // or a failed save gives false.
    if (!m_editor.site().modified)
        return true;
    switch (m_editor.dialogs().askSaveChanges()) {
    case Dialogs::SaveAnswer::Save:
        return saveFile();
    case Dialogs::SaveAnswer::Discard:
        return true;
    case Dialogs::SaveAnswer::Cancel:
        break;
    }
    return false;
}

} // namespace nippo
