/*
 * Reads and writes the two settings files and the options file beside them, and moves master data
 * between a Site and plain rows. load chooses the read folder and reads setutei.inn, then
 * setutei2.inn, through LineReader. It collects what went wrong in m_damage and m_notices and
 * records the file hashes and master data that a later save compares against. save first keeps
 * .bak copies, then writes the content file, the worker file and the options, in that order.
 * chooseSettingsLocation picks the folders from facts that defaultLocation gathers. The pick-list
 * helpers rebuild or extend the input dialog's lists from column 1 of the master tables.
 */
#include "settingsfiles.h"

#include "common/csvrow.h"
#include "common/linereader.h"
#include "common/text.h"
#include "common/textfile.h"
#include "document/site.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace nippo {

namespace {

QString withSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void assignRows(TextTable &table, const QList<QList<QString>> &rows)
{
    // A differing row count resets the table. Each row is then resized to the table's columns, so
    // short rows get empty cells and long rows lose their extra cells. A row is set only when it
    // differs from what is there.
    if (table.rows() != rows.size())
        table.reset(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        QList<QString> cells = rows[r];
        cells.resize(table.columns());
        if (table.row(r) != cells)
            table.setRow(r, std::move(cells));
    }
}

bool isEmptyRow(const QList<QString> &row)
{
    return std::all_of(row.cbegin(), row.cend(), [](const QString &cell) { return isBlank(cell); });
}

// The rows up to the last one that holds something.
qsizetype usedRowCount(const QList<QList<QString>> &rows)
{
    qsizetype count = rows.size();
    // Trailing all-blank rows are dropped. For example, three rows whose last two hold only empty
    // cells give 1, and a list of only empty rows gives 0.
    while (count > 0 && isEmptyRow(rows[count - 1]))
        --count;
    return count;
}

// Keeps the file as it is now as `path`.bak; a missing file keeps nothing.
// With `onlyWhenMissing` a .bak already there stays as it is.
bool keepBackup(const QString &path, QString *error, bool onlyWhenMissing)
{
    // Anything that is not a regular file, such as a missing path or a folder, has nothing to
    // keep, and that counts as success.
    if (!QFileInfo(path).isFile())
        return true;
    if (onlyWhenMissing && QFileInfo::exists(path + SettingsFiles::backupSuffix()))
        return true;
    QByteArray bytes;
    // The whole file is copied by reading it and writing the copy atomically. A failure sets
    // `error`, and save then writes nothing.
    return readFileBytes(path, bytes, error) && writeFileAtomically(path + SettingsFiles::backupSuffix(), bytes, error);
}

}  // namespace

MasterData masterDataOf(const Site &site)
{
    // The order follows MasterData's fields: contents, workers, basic, seal.
    return {site.contentList.allRows(), site.basicWorkers.allRows(), site.basic, site.seal};
}

void applyMasterData(const MasterData &data, Site &site)
{
    // Writes go straight through Writable, so the changes are not recorded as steps of the
    // history.
    Site::Writable settings = site.writable();
    assignRows(settings.contentList, data.contents);
    assignRows(settings.basicWorkers, data.workers);
    settings.basic = data.basic;
    settings.seal = data.seal;
}

bool sameRows(const QList<QList<QString>> &a, const QList<QList<QString>> &b)
{
    // Missing cells read as empty through value(c). So a row {"x"} equals {"x", ""}, and a list
    // with one trailing empty row equals the same list without it.
    const qsizetype count = usedRowCount(a);
    if (count != usedRowCount(b))
        return false;
    for (qsizetype r = 0; r < count; ++r) {
        const qsizetype columns = std::max(a[r].size(), b[r].size());
        for (qsizetype c = 0; c < columns; ++c) {
            if (!sameCellText(a[r].value(c), b[r].value(c)))
                return false;
        }
    }
    return true;
}

int contentEntryCount(const QList<QList<QString>> &rows)
{
    int count = 0;
    // Starts at 1 to skip the caption row. mid(1) leaves out the No. column, so a row such as
    // {"3", "", ""} is not an entry.
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QList<QString> &row = rows[r];
        if (!isEmptyRow(row.mid(1)))
            ++count;
    }
    return count;
}

namespace {

// Appends every non-blank value of column 1 that differs from the row above.
void appendColumnOne(const TextTable &table, QStringList &list)
{
    // Only neighbouring duplicates collapse: x, x, y, x gives x, y, x. Row 1 is compared with the
    // caption row, so a value equal to the caption is skipped.
    for (int r = 1; r < table.rows(); ++r) {
        const QString &value = table.cell(r, 1);
        if (!isBlank(value) && value != table.cell(r - 1, 1))
            list.append(value);
    }
}

// Appends the values of column 1 that `list` does not hold yet.
void appendMissing(const TextTable &table, QStringList &list)
{
    QStringList values;
    appendColumnOne(table, values);
    // Unlike appendColumnOne, this checks against the whole list, so no value is added twice.
    for (const QString &value : std::as_const(values)) {
        if (!list.contains(value))
            list.append(value);
    }
}

}  // namespace

SettingsLocation chooseSettingsLocation(const SettingsPlace &place)
{
    const QString program = withSeparator(place.programFolder);
    const QString config = withSeparator(place.configFolder);
    // The portable case reads and writes beside the program. In every other case the writes go to
    // the config folder, and reads stay beside the program only while the config folder holds no
    // setutei.inn yet.
    if (!place.installed && place.copyBesideProgram && place.programFolderWritable)
        return {program, program};
    const bool readBesideProgram = place.copyBesideProgram && !place.copyInConfigFolder;
    return {readBesideProgram ? program : config, config};
}

SettingsLocation SettingsFiles::defaultLocation()
{
    SettingsPlace place;
    place.programFolder = QCoreApplication::applicationDirPath();
    place.configFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString canonical = QFileInfo(place.programFolder).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, and such a path then does not
    // count as installed.
    place.installed =
        canonical == QStringLiteral(NIPPO_INSTALLED_BINDIR) || canonical.startsWith(QStringLiteral("/usr/"));
    place.copyBesideProgram = QFileInfo::exists(withSeparator(place.programFolder) + contentFileName());
    place.programFolderWritable = QFileInfo(place.programFolder).isWritable();
    place.copyInConfigFolder = QFileInfo::exists(withSeparator(place.configFolder) + contentFileName());
    const SettingsLocation location = chooseSettingsLocation(place);
    // The write folder is created on every call, so each defaultFolder() call creates it too.
    QDir().mkpath(location.writeFolder);
    return location;
}

QStringList SettingsFiles::buildContentLines(const Site &site)
{
    const BasicSettings &basic = site.basic;
    QStringList lines = csvTableLines(site.contentList);
    // The order of these lines must match readContentLines field for field. The empty line after
    // spareText is skipped there.
    lines << basic.inspector << basic.company << flagText(basic.carryTradesForward) << basic.title << basic.subtitle
          << basic.defaultSiteAgent;
    lines << flagText(basic.noAutoSiteAgent) << flagText(basic.noAutoInspector) << flagText(basic.useSealImage)
          << flagText(basic.keepOwnContents) << basic.spareText << QString();
    // Only seal values 0 to 6 go into the file, the same seven that are read back.
    for (int i = 0; i < 7; ++i)
        lines << site.seal.value(i);
    return lines;
}

QStringList SettingsFiles::buildWorkerLines(const Site &site)
{
    return csvTableLines(site.basicWorkers);
}

bool SettingsFiles::readContentLines(const QStringList &lines, Site &site)
{
    LineReader reader(lines);
    Site::Writable settings = site.writable();
    BasicSettings &basic = settings.basic;
    // Reset first, so the flag tells whether this read reached the default site agent. A Stop
    // thrown later keeps every field applied so far.
    m_defaultSiteAgentRead = false;
    try {
        readCsvTable(reader, settings.contentList);
        basic.inspector = reader.next();
        basic.company = reader.next();
        reader.nextFlag(basic.carryTradesForward);
        basic.title = reader.next();
        basic.subtitle = reader.next();
        basic.defaultSiteAgent = reader.next();
        m_defaultSiteAgentRead = true;
        reader.nextFlag(basic.noAutoSiteAgent);
        reader.nextFlag(basic.noAutoInspector);
        // Seeded with the current value and passed through setSealUse, so only a switch from off
        // to on also hides the site agent.
        bool sealUse = basic.useSealImage;
        reader.nextFlag(sealUse);
        settings.setSealUse(sealUse);
        reader.nextFlag(basic.keepOwnContents);
        basic.spareText = reader.next();
        // Skips the empty line that buildContentLines writes after spareText.
        reader.next();
        for (int i = 0; i < 7; ++i)
            settings.seal.setValue(i, reader.next());
    } catch (const LineReader::Stop &stop) {
        m_error = stop.message(contentFileName());
        return false;
    }
    return true;
}

bool SettingsFiles::readWorkerLines(const QStringList &lines, Site &site)
{
    LineReader reader(lines);
    try {
        readCsvTable(reader, site.writable().basicWorkers);
    } catch (const LineReader::Stop &stop) {
        m_error = stop.message(workerFileName());
        return false;
    }
    return true;
}

QString SettingsFiles::folderOf(const Site &site)
{
    // An empty settingsFolder falls back to defaultFolder, which works out the location and
    // creates its write folder.
    return withSeparator(site.settingsFolder.isEmpty() ? SettingsFiles::defaultFolder() : site.settingsFolder);
}

SettingsFileHashes SettingsFiles::hashesOf(const QString &folder)
{
    return {DataFileGuard::hashOfFile(folder + contentFileName()),
            DataFileGuard::hashOfFile(folder + workerFileName())};
}

bool SettingsFiles::readFolder(const QString &folder, MasterData &data)
{
    // The scratch site starts from `data`, so values that the files never reach keep what `data`
    // held. `data` is replaced even on failure, with what was applied up to the error.
    Site scratch;
    applyMasterData(data, scratch);
    QStringList lines;
    const bool ok = readTextLines(folder + contentFileName(), lines, &m_error) && readContentLines(lines, scratch)
        && readTextLines(folder + workerFileName(), lines, &m_error) && readWorkerLines(lines, scratch);
    data = masterDataOf(scratch);
    return ok;
}

// Reads one settings file; what was damaged in it is noted. A file that is
// not there yet (a first start) is no damage.
bool SettingsFiles::readSettingsFile(const QString &path, QStringList &lines)
{
    TextNotes notes;
    const bool read = readTextLines(path, lines, &m_error, &notes);
    if (!read) {
        // A missing file is no damage, but a path that exists, or a dangling symlink, is.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            m_damage << m_error;
        return false;
    }
    const QString notice = textNotice(notes, path);
    // Unreadable lines are damage; any other notice, such as an encoding, only informs.
    if (notes.firstUnreadableLine > 0)
        m_damage << notice;
    else if (!notice.isEmpty())
        m_notices << notice;
    return true;
}

bool SettingsFiles::load(Site &site)
{
    // settingsReadFolder wins for reading, while filePath always names the folder that is written.
    const QString folder = site.settingsReadFolder.isEmpty() ? folderOf(site) : withSeparator(site.settingsReadFolder);
    site.filePath = folderOf(site);
    m_damage.clear();
    m_notices.clear();
    QStringList lines;
    // Kept aside because reading the workers overwrites m_error. The content file's error is the
    // one reported.
    const bool contentsRead =
        readSettingsFile(folder + contentFileName(), lines) && noteDamage(readContentLines(lines, site));
    const QString contentError = m_error;
    // The workers are read also when setutei.inn could not be: the next save
    // writes both files and would otherwise empty the worker file.
    const bool workersRead =
        readSettingsFile(folder + workerFileName(), lines) && noteDamage(readWorkerLines(lines, site));
    site.settingsReadDamage = m_damage.join(QLatin1Char('\n'));
    const QSettings options(folder + optionsFileName(), QSettings::IniFormat);
    // A missing file or key gives 30. Any value is clamped to 0..999.
    site.backupsKept = qBound(0, options.value(QStringLiteral("backup/kept"), 30).toInt(), 999);
    // What a later save checks the written folder against, also after
    // damage: the question about it is asked by the save.
    site.settingsOnDisk = {hashesOf(folderOf(site)), masterDataOf(site)};
    if (!contentsRead) {
        m_error = contentError;
        return false;
    }
    if (!workersRead)
        return false;
    // Pick lists are rebuilt only after both files were read whole.
    refreshPickLists(site);
    return true;
}

// A file read up to an error is damage too.
bool SettingsFiles::noteDamage(bool read)
{
    if (!read)
        m_damage << m_error;
    return read;
}

bool SettingsFiles::save(const Site &site, bool keepBackups)
{
    const QString folder = folderOf(site);
    // Reset here, so a caller can tell after a failure whether setutei.inn was already replaced.
    m_contentFileWritten = false;
    // Both backups are made before anything is written, so a failed backup leaves both files
    // untouched. With keepBackups, an existing .bak is kept as it is.
    if (!keepBackup(folder + contentFileName(), &m_error, keepBackups)
        || !keepBackup(folder + workerFileName(), &m_error, keepBackups))
        return false;
    const QStringList contentLines = buildContentLines(site);
    if (!writeTextLines(folder + contentFileName(), contentLines, &m_error))
        return false;
    m_contentFileWritten = true;
    if (!writeTextLines(folder + workerFileName(), buildWorkerLines(site), &m_error))
        return false;
    QSettings options(folder + optionsFileName(), QSettings::IniFormat);
    options.setValue(QStringLiteral("backup/kept"), site.backupsKept);
    options.sync();
    return true;
}

void refreshPickLists(Site &site, bool contents)
{
    // The trades come first from the loaded workers, then from the basic workers, in that order.
    QStringList &trades = site.writable().pickLists.lists[PickLists::Trade];
    trades.clear();
    appendColumnOne(site.loadedWorkers, trades);
    appendColumnOne(site.basicWorkers, trades);
    if (!contents)
        return;
    QStringList &upper = site.writable().pickLists.lists[PickLists::Content1];
    QStringList &lower = site.writable().pickLists.lists[PickLists::Content2];
    upper.clear();
    lower.clear();
    appendColumnOne(site.contentList, upper);
    // The lower list becomes a copy of the upper one, which replaces the single empty entry
    // PickLists starts Content2 with.
    lower = upper;
}

void offerMasterEntries(Site &site)
{
    PickLists &pickLists = site.writable().pickLists;
    QStringList &trades = pickLists.lists[PickLists::Trade];
    appendMissing(site.loadedWorkers, trades);
    appendMissing(site.basicWorkers, trades);
    // Both content lists are extended from the same work-content list.
    for (PickLists::List contents : {PickLists::Content1, PickLists::Content2})
        appendMissing(site.contentList, pickLists.lists[contents]);
}

}  // namespace nippo
