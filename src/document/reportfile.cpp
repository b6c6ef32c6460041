/*
 * Writes a site to the lines of its data file and reads those lines back into a site. forEachLine
 * fixes the order of the lines and readLines consumes them in that same order, so a field added to
 * one needs the same place in the other. Reading builds the sheet list in a scratch RecordList and
 * hands it to the site even when the file stops early. It then fills the pick lists, print
 * options, content list and basic settings through the site's writable view.
 */
#include "reportfile.h"

#include "common/csvrow.h"
#include "common/linereader.h"
#include "common/textfile.h"
#include "common/text.h"
#include "document/dates.h"
#include "document/fieldschema.h"
#include "document/site.h"

#include <QFileInfo>

#include <limits>

namespace nippo {

namespace {

// Index 0 to 4 picks one of the five basic texts in the order the file holds them; writing and
// reading both walk this table, so reordering it moves texts between lines of the file.
QString *settingsTexts(BasicSettings &basic, int i)
{
    QString *texts[] = {&basic.inspector, &basic.company, &basic.title, &basic.subtitle, &basic.defaultSiteAgent};
    return texts[i];
}

// A date written by hand without leading zeros (2021/6/9) is kept in the
// stored form, so that the sheets sort by date; anything else stays as it is.
void padDate(QString &cell)
{
    // Cells shorter than 8 characters, or already as long as the stored form, are left alone; a
    // text the date reader rejects is kept unchanged too.
    if (cell.size() >= kStoredDateLength || cell.size() < 8)
        return;
    try {
        cell = dateText(readDate(cell));
    } catch (const ConversionError &) {
    }
}

}  // namespace

SaveNames saveNamesFor(const QString &chosen)
{
    // Only a real ".poo" extension of the file's own name counts, in any
    // letter case; "shampoo" or a file "poo" in a folder keep their names
    // whole, so the backup always lands beside the data file.
    static const QString extension = QStringLiteral(".poo");
    // Traced: "dir/Site.POO" gives fileName "dir/Site", dataFile "dir/Site.POO" and backup
    // "dir/Site.bak"; the names "poo" and ".poo" are no longer than the extension, so they count
    // as having none and gain ".poo".
    const QString name = QFileInfo(chosen).fileName();
    const bool hasExtension = name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive);
    SaveNames names;
    names.fileName = hasExtension ? chosen.chopped(extension.size()) : chosen;
    names.dataFile = hasExtension ? chosen : chosen + extension;
    names.backupFile = names.fileName + QStringLiteral(".bak");
    return names;
}

bool writeDataFile(const SiteContent &content, const SaveNames &names, QByteArray *bytes, QString *error,
                   bool keepBackup)
{
    QByteArray encoded = encodeLines(ReportFile::buildLines(content));
    // The backup is tried only after the data file was written, so a failed data write leaves the
    // backup untouched and `error` describes that first failure; `bytes` is filled either way.
    const bool written = writeFileAtomically(names.dataFile, encoded, error)
        && (keepBackup || writeFileAtomically(names.backupFile, encoded, error));
    if (bytes)
        *bytes = std::move(encoded);
    return written;
}

QStringList ReportFile::buildLines(const SiteContent &content)
{
    QStringList lines;
    // The extra room is for the lines after the rows (pick lists, options, settings); it only
    // spares the list from growing.
    lines.reserve(content.rows.size() + 1000);
    forEachLine(content, [&lines](const QString &line) { lines << line; });
    return lines;
}

void ReportFile::forEachLine(const SiteContent &content, const std::function<void(const QString &)> &take)
{
    take(QString::number(content.sheetCount));
    take(QString::number(content.rows.size()));
    for (const Row &row : content.rows)
        take(writeCsvRow(row));
    for (const QStringList &pickList : content.pickLists.lists) {
        take(QString::number(pickList.size()));
        for (const QString &entry : pickList)
            take(entry);
    }
    for (bool on : content.printOptions.values())
        take(flagText(on));
    take(QString::number(content.contentList.size()));
    for (const QList<QString> &row : content.contentList)
        take(writeCsvRow(row));
    // A copy, because settingsTexts hands out pointers into a non-const BasicSettings.
    BasicSettings basic = content.basic;
    for (int i = 0; i < 5; ++i)
        take(*settingsTexts(basic, i));
    for (bool on : {basic.carryTradesForward, basic.noAutoSiteAgent, basic.noAutoInspector, basic.useSealImage,
                    basic.keepOwnContents})
        take(flagText(on));
}

QStringList ReportFile::buildLines(const Site &site)
{
    return buildLines(site.content());
}

bool ReportFile::readLines(const QStringList &lines, Site &site, const QString &fileName)
{
    m_error.clear();
    m_correction.clear();
    m_errorLine = 0;
    m_listReplaced = false;
    LineReader reader(lines);
    try {
        m_firstLine = reader.next();
        bool ok = false;
        const int count = m_firstLine.trimmed().toInt(&ok);
        if (!ok)
            throw LineReader::Stop{QStringLiteral("'%1' は整数ではありません").arg(lineExcerpt(m_firstLine)), 1};
        int rowCount = reader.nextCount();
        // A count beyond the lines left cannot be right: no more rows than
        // lines are read, and the user is told.
        const int linesLeft = int(qMin<qsizetype>(lines.size() - 2, std::numeric_limits<int>::max()));
        if (rowCount > linesLeft) {
            m_correction =
                QStringLiteral(
                    "%1 の 2 行目のシート行数 %2 はファイルの残りの行数 %3 より多いため、%3 行として読みました。")
                    .arg(fileName.isEmpty() ? QStringLiteral("ファイル") : fileName)
                    .arg(rowCount)
                    .arg(linesLeft);
            rowCount = linesLeft;
        }
        {
            RecordList list;
            // Starts from no rows, so that file row r becomes list row r as each line is appended.
            list.resizeRows(0);
            // Set before any row is read: from here on the handover below replaces the site's
            // sheets whatever happens.
            m_listReplaced = true;
            // Also when the file ends inside the rows, the site keeps the rows a
            // new site starts with (header and spare rows).
            struct HandOver {
                RecordList &list;
                Site &site;
                int count;
                ~HandOver()
                {
                    if (list.rows() < kInitialListRows)
                        list.resizeRows(kInitialListRows);
                    site.replaceRecords(list.allRows(), count);
                }
            } handOver{list, site, count};
            Row cells(kColumnCount);
            // Empty lines share one empty row: memory follows the file's
            // content, not a count line that promises many rows.
            const Row emptyRow(kColumnCount);
            SharedTexts shared;
            QList<int> dateColumns;
            for (const FieldSpec &spec : fieldSchema()) {
                for (int i = 0; spec.kind == FieldKind::Date && i < spec.count; ++i)
                    dateColumns << spec.column(i);
            }
            for (int r = 0; r < rowCount; ++r) {
                const QString &line = reader.next();
                if (line.trimmed().isEmpty()) {
                    list.appendEmptyRow();
                    // The appended row is replaced by the one shared empty row, so many empty
                    // lines cost one buffer.
                    list.setRow(r, emptyRow);
                    continue;
                }
                readCsvRow(line, cells, &shared);
                // Row 0 holds the captions, so only sheet rows have their date columns padded.
                if (r > 0) {
                    for (int column : dateColumns)
                        padDate(cells[column]);
                }
                list.appendEmptyRow();
                list.setRow(r, cells);
            }
        }
        // Settings are read only after the sheets were handed over; a Stop here leaves the new
        // sheets and whichever settings were already read.
        Site::Writable settings = site.writable();
        for (QStringList &pickList : settings.pickLists.lists) {
            pickList.clear();
            const int count = reader.nextCount();
            for (int i = 0; i < count; ++i)
                pickList.append(reader.next());
        }
        for (bool *option : settings.printOptions.flags())
            reader.nextFlag(*option);
        readCsvTable(reader, settings.contentList);
        for (int i = 0; i < 5; ++i)
            *settingsTexts(settings.basic, i) = reader.next();
        reader.nextFlag(settings.basic.carryTradesForward);
        reader.nextFlag(settings.basic.noAutoSiteAgent);
        reader.nextFlag(settings.basic.noAutoInspector);
        bool sealUse = settings.basic.useSealImage;
        reader.nextFlag(sealUse);
        settings.setSealUse(sealUse);
        reader.nextFlag(settings.basic.keepOwnContents);
    } catch (const LineReader::Stop &stop) {
        m_errorLine = stop.line;
        m_error = stop.message(fileName.isEmpty() ? QStringLiteral("ファイル") : fileName);
        return false;
    }
    return true;
}

}  // namespace nippo
