// The file operations of the sheet editor: the data file and the settings files.
#include "sheeteditor.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "common/textfile.h"
#include "crew/crewtotals.h"
#include "reportfile.h"
#include "settings/settingsfiles.h"
#include "settings/workerimport.h"
#include "site.h"

#include <QFileInfo>

namespace nippo {

namespace {

// Gives the absolute folder of a path with one trailing slash, or an empty string for an empty
// path; a relative path resolves against the current directory.
QString folderOf(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString folder = QFileInfo(path).absolutePath();
    // absolutePath() ends in a slash only for a root such as "/", so this check adds exactly one.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

// Takes the default site agent from the basic settings only when asked and the field is still
// empty; typed text is never replaced.
void SheetEditor::applySiteAgentDefault(bool fill)
{
    if (fill && m_sheet[kSiteAgentColumn].isEmpty())
        m_sheet[kSiteAgentColumn] = m_site.basic.defaultSiteAgent;
}

// ファイル → 保存
bool SheetEditor::saveFile()
{
    // Writes and reloads the sheet, puts the crew totals up to the current sheet (0 when the No.
    // is blank) into the totals block, then writes and reloads again so the list holds them; a
    // conversion failure ends the save before any dialog opens.
    const bool prepared = guarded([this] {
        writeSheetUnguarded();
        loadSheetUnguarded();
        TotalsTable table;
        computeCrewTotals(m_site.records, isBlank(m_currentNo) ? 0 : currentNumber(), table);
        for (int i = 0; i < int(table.size()); ++i)
            m_sheet[kFirstTotalsColumn + i] = table[i];
        writeSheetUnguarded();
        loadSheetUnguarded();
    });
    if (!prepared)
        return false;

    // fileName() keeps only what follows the last slash, so a slash in the title or site name
    // cannot make the proposal a path; e.g. title "A/B" with site "X" proposes "B【X】".
    const QString proposed = QFileInfo(m_site.basic.title + QStringLiteral("【") + m_sheet[kSiteNameColumn]
                                       + QStringLiteral("】")).fileName();
    const QString chosen = m_dialogs.chooseSaveFile(proposed, folderOf(m_site.fileName));
    if (chosen.isEmpty())
        return false;
    // The default site agent goes in once the name is chosen, and with the
    // sheet into the list, so that the file holds the sheet as the window
    // shows it after the save.
    if (!m_site.basic.noAutoSiteAgent && m_sheet[kSiteAgentColumn].isEmpty()) {
        applySiteAgentDefault(true);
        // The filled agent is written into the list and reloaded so that the lines built below
        // include it.
        if (!guarded([this] {
                writeSheetUnguarded();
                loadSheetUnguarded();
            }))
            return false;
    }
    const SaveNames names = saveNamesFor(chosen);
    // A refusal by the file guard ends the save with the site's file name unchanged.
    if (!m_site.fileGuard.mayReplace(names.dataFile, m_dialogs))
        return false;
    m_site.fileName = names.fileName;

    ReportFile::SheetEffects effects;
    // The effects tell whether building the lines calls for the default agent; the buffer gets it
    // and the sheet is redrawn before anything is written.
    const QStringList lines = ReportFile::buildLines(m_site, m_sheet[kSiteAgentColumn].isEmpty(), &effects);
    applySiteAgentDefault(effects.fillSiteAgent);
    emit sheetChanged();
    const QByteArray bytes = encodeLines(lines);
    QString error;
    // Data file and backup get the same bytes; with || a failed data file skips the backup, its
    // message is shown and the site stays modified.
    if (!writeFileAtomically(names.dataFile, bytes, &error) || !writeFileAtomically(names.backupFile, bytes, &error)) {
        m_dialogs.warn(error);
        return false;
    }
    // The site counts as saved only after the guard has recorded the bytes and the save chain has
    // run.
    m_site.fileGuard.written(names.dataFile, bytes);
    saveChain();
    m_site.modified = false;
    return true;
}

// ファイル読込
bool SheetEditor::readDataFile()
{
    QString error;
    const bool ok = readDataFileQuietly(error);
    if (!ok)
        m_dialogs.warn(error);
    return ok;
}

bool SheetEditor::readDataFileQuietly(QString &error)
{
    // Kept so that a read which did not replace the list leaves the unsaved state as it was.
    const bool wasModified = m_site.modified;
    bool listReplaced = false;
    auto change = m_site.records.change();
    // Progress goes 0 to 3 of 4 through read, parse, caption and sort, and is hidden with visible
    // false at the end.
    emit progressChanged(0, 4, true);
    m_site.filePath = folderOf(m_site.fileName);
    QStringList lines;
    bool ok = m_site.fileGuard.read(m_site.fileName, lines, error, m_dialogs);
    emit progressChanged(1, 4, true);
    if (ok) {
        ReportFile file;
        ok = file.readLines(lines, m_site, m_sheet[kSiteAgentColumn].isEmpty(), m_site.fileName);
        applySiteAgentDefault(file.effects().fillSiteAgent);
        error = file.errorString();
        listReplaced = file.listReplaced();
    }
    // A count that does not fit the rows read is recounted from the rows.
    if (m_site.nipoCount < 0 || m_site.nipoCount >= m_site.records.rows()) {
        // e.g. 10 rows and a count of 12 give 9; a negative count gives 0.
        m_site.nipoCount = qBound(0, m_site.nipoCount, m_site.records.rows() - 1);
        recountPass();
    }
    // The file's first line names the sheet shown after opening: the last one,
    // or a first new sheet when the file holds none.
    if (listReplaced)
        m_currentNo = QString::number(qMax(1, m_site.nipoCount));
    emit progressChanged(2, 4, true);
    if (ok) {
        m_caption = QStringLiteral("newすいすい工事日報 【 ") + m_site.records.cell(1, kSiteNameColumn)
            + QStringLiteral(" 】");
        m_previewRow = 1;
        emit progressChanged(3, 4, true);
        sortList();
    }
    emit progressChanged(0, 4, false);
    // Sheets that no file was read over keep their unsaved changes.
    m_site.modified = listReplaced ? false : wasModified;
    setView(View::Sheet);
    emit sheetChanged();
    return ok;
}

// The settings form takes over the workers of the data that was read.
void SheetEditor::handOverMasterData()
{
    importWorkers(m_site.records, m_site.loadedWorkers);
    emit dataFileOpened();
}

// ファイル → 開く
void SheetEditor::openFile()
{
    if (!confirmUnsavedChanges())
        return;
    const QString proposed = isBlank(m_sheet[kSiteNameColumn]) ? QString() : m_sheet[kSiteNameColumn];
    const QString chosen = m_dialogs.chooseOpenFile(proposed, folderOf(m_site.fileName));
    if (chosen.isEmpty())
        return;
    m_site.fileName = chosen;
    // readDataFile warns by itself; the open goes on to load the sheet either way.
    readDataFile();
    // Whatever loading the sheet and refreshing the pick lists set, the flag ends as the read left
    // it.
    const bool modified = m_site.modified;
    loadSheet();
    handOverMasterData();
    refreshPickLists(m_site, !m_site.basic.keepOwnContents);
    m_site.modified = modified;
    emit sheetChanged();
}

void SheetEditor::openFileFromCommandLine(const QString &path)
{
    // No unsaved-changes question here; a conversion failure of the era labels shows a message box
    // and opening continues, ending unmodified.
    m_site.fileName = path;
    readDataFile();
    loadSheet();
    guarded([this] { refreshEraLabels(); });
    setView(View::Sheet);
    handOverMasterData();
    m_site.modified = false;
}

// 基本データー読込
void SheetEditor::loadSettings()
{
    SettingsFiles files;
    // Taken before loading so the settings files can decide whether the default agent fills the
    // field.
    const bool siteAgentEmpty = m_sheet[kSiteAgentColumn].isEmpty();
    files.load(m_site, siteAgentEmpty);
    applySiteAgentDefault(files.fillSiteAgent());
    emit sheetChanged();
}

// 基本データー保存
bool SheetEditor::saveSettings()
{
    SettingsFiles files;
    const bool saved = files.save(m_site, m_sheet[kSiteAgentColumn].isEmpty());
    // Set whether or not the save succeeded.
    m_site.filePath = m_site.settingsFolder;
    applySiteAgentDefault(files.fillSiteAgent());
    // Emitted whenever the content file was written, even when another file failed.
    if (files.contentFileWritten())
        emit settingsSaved();
    emit sheetChanged();
    if (!saved)
        m_dialogs.warn(files.errorString());
    return saved;
}

// True when nothing is unsaved, the user discards, or a chosen save succeeds; Cancel or a failed
// save gives false.
bool SheetEditor::confirmUnsavedChanges()
{
    if (!m_site.modified)
        return true;
    switch (m_dialogs.askSaveChanges()) {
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
