/*
 * Implements the site's value types and its change tracking. SavedState::of reduces a SiteContent
 * to one hash per sheet row plus the settings it compares, and isModified compares a fresh state
 * with the one markSaved stored. The constructor fills in captions and a sample content before
 * markSaved, so a new site starts unmodified. Writable hands references to the private members to
 * file readers and the command layer.
 */
#include "site.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/text.h"
#include "document/fieldschema.h"

#include <algorithm>

namespace nippo {

QString SealSettings::value(int index) const
{
    // The index order is name, size, x, y, spacing, circleSize, circleWidth, fontName. An index
    // outside 0..7 gives an empty string.
    const QString *fields[] = {&name, &size, &x, &y, &spacing, &circleSize, &circleWidth, &fontName};
    return index >= 0 && index < 8 ? *fields[index] : QString();
}

void SealSettings::setValue(int index, const QString &text)
{
    QString *fields[] = {&name, &size, &x, &y, &spacing, &circleSize, &circleWidth, &fontName};
    // An index outside 0..7 is ignored.
    if (index >= 0 && index < 8)
        *fields[index] = text;
}

}  // namespace nippo

namespace nippo {

PickLists::PickLists()
{
    // Content2 starts with one empty entry. Planned and Actual hold 1 to 200.
    lists[Content2] = QStringList{QString()};
    for (int i = 1; i <= 200; ++i) {
        lists[Planned].append(QString::number(i));
        lists[Actual].append(QString::number(i));
    }
    // Half hours: half 1 gives "0.5", half 2 gives "1", and so on up to 24, which gives "12".
    for (int half = 1; half <= 24; ++half)
        lists[Overtime].append(half % 2 == 0 ? QString::number(half / 2) : QStringLiteral("%1.5").arg(half / 2));
}

Site::Site()
{
    m_records.guardAsDocument();
    const QString workerHeader[] = {QStringLiteral("No."), captionOf(SheetField::Trade),
                                    captionOf(SheetField::Responsible), QStringLiteral("確認者"), QString()};
    for (int c = 0; c < kWorkerListColumns; ++c) {
        m_basicWorkers.setCell(0, c, workerHeader[c]);
        m_loadedWorkers.setCell(0, c, workerHeader[c]);
    }
    m_contentList.setCell(0, 0, QStringLiteral("No."));
    m_contentList.setCell(0, 1, captionOf(SheetField::Content1, CaptionPlace::Dialog));
    m_contentList.setCell(1, 1, QStringLiteral("掘削範囲の墨出し作業"));
    // Called last, so the captions and the sample content count as saved.
    markSaved();
}

namespace {

// A sheet row as the user sees it, folded into a 64-bit FNV-1a hash: a blank
// cell as an empty one, the totals block left out.
quint64 sheetHash(const Row &row)
{
    // FNV-1a offset basis; the multiplier below is the 64-bit FNV prime.
    quint64 hash = 14695981039346656037ull;
    for (int column = 0; column < kColumnCount; ++column) {
        if (isTotalsColumn(column))
            continue;
        const QString &cell = row[column];
        if (!isBlank(cell)) {
            for (const QChar c : cell) {
                hash ^= c.unicode();
                hash *= 1099511628211ull;
            }
        }
        // A separator after every column, so cells "ab" and "" hash apart from "a" and "b".
        hash ^= 0x1f;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

void Site::replaceRecords(QList<Row> rows, int sheetCount)
{
    m_records.assign(std::move(rows), sheetCount);
}

SavedState SavedState::of(const SiteContent &content)
{
    SavedState state{{}, content.sheetCount, content.printOptions, content.contentList, content.basic};
    state.rowHashes.reserve(content.rows.size());
    // Starts at 1, skipping the caption row.
    for (qsizetype r = 1; r < content.rows.size(); ++r)
        state.rowHashes.append(sheetHash(content.rows[r]));
    return state;
}

bool SavedState::operator==(const SavedState &other) const
{
    // A site without sheets counts 0 or 1 alike; rows past the end count as empty.
    if (std::max(1, sheetCount) != std::max(1, other.sheetCount) || !(printOptions == other.printOptions)
        || !(basic == other.basic) || contentList != other.contentList)
        return false;
    // Computed once. Rows past either list's end compare as this empty row, so trailing empty rows
    // never count as a change.
    static const quint64 emptyRow = sheetHash(RecordList::emptyRow());
    const qsizetype rows = std::max(rowHashes.size(), other.rowHashes.size());
    for (qsizetype r = 0; r < rows; ++r) {
        const quint64 a = r < rowHashes.size() ? rowHashes[r] : emptyRow;
        const quint64 b = r < other.rowHashes.size() ? other.rowHashes[r] : emptyRow;
        if (a != b)
            return false;
    }
    return true;
}

bool Site::isModified() const
{
    return !(SavedState::of(content()) == m_saved);
}

QString Site::userDocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString Site::proposedFolder() const
{
    const auto withSeparator = [](const QString &folder) {
        return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    };
    // The data file's folder comes first, then the working folder, then the documents folder.
    if (!fileName.isEmpty())
        return withSeparator(QFileInfo(fileName).absolutePath());
    // The working folder, unless it is where the settings files live.
    const bool settingsFolderOnly = !settingsFolder.isEmpty()
        && QFileInfo(filePath).absoluteFilePath() == QFileInfo(settingsFolder).absoluteFilePath();
    if (!filePath.isEmpty() && !settingsFolderOnly)
        return withSeparator(filePath);
    return withSeparator(userDocumentsFolder());
}

SiteContent Site::content() const
{
    return SiteContent{m_records.allRows(), m_records.sheetCount(), pickLists,
                       printOptions,        contentList.allRows(),  basic};
}

Site::Writable Site::writable()
{
    return Writable{m_pickLists, m_printOptions, m_contentList, m_basicWorkers, m_loadedWorkers, m_basic, m_seal};
}

SettingsState Site::settingsState() const
{
    return SettingsState{
        m_basic, m_seal, m_printOptions, m_contentList.allRows(), m_basicWorkers.allRows(), m_loadedWorkers.allRows()};
}

void Site::Writable::setSealUse(bool on)
{
    // Only a switch from off to on hides the site agent. Turning the seal off leaves hideSiteAgent
    // as it is.
    if (on && !basic.useSealImage)
        printOptions.hideSiteAgent = true;
    basic.useSealImage = on;
}

void Site::Writable::restore(const SettingsState &state)
{
    basic = state.basic;
    seal = state.seal;
    printOptions = state.printOptions;
    contentList.assignRows(state.contentList);
    basicWorkers.assignRows(state.basicWorkers);
    loadedWorkers.assignRows(state.loadedWorkers);
}

}  // namespace nippo
