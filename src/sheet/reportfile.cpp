/*
 * Writes and reads a site's data file as a flat list of lines in one fixed order: the current
 * sheet count, then the row count followed by each row as a CSV line, then each pick list as a
 * count followed by its items. After those come the print-option flags, the work-content table,
 * five settings texts and five setting flags. buildLines and readLines walk this order in the same
 * sequence, so a change to one must be made in the other too. readLines stops at the first bad
 * line through LineReader::Stop, keeps whatever it already stored in the site, and records the
 * message and line number. saveNamesFor derives the data, backup and kept names from the name a
 * user chose.
 */
#include "reportfile.h"

#include "common/csvrow.h"
#include "common/linereader.h"
#include "common/text.h"
#include "dates.h"
#include "recordlayout.h"
#include "site.h"

#include <QFileInfo>

namespace nippo {

namespace {

// Index 0..4 gives inspector, company, title, subtitle and default site agent in file order;
// building and reading both loop i < 5 through it, so they share that order.
QString *settingsTexts(BasicSettings &basic, int i)
{
    QString *texts[] = {&basic.inspector, &basic.company, &basic.title, &basic.subtitle, &basic.defaultSiteAgent};
    return texts[i];
}

// A date written by hand without leading zeros (2021/6/9) is kept in the
// stored form, so that the sheets sort by date; anything else stays as it is.
void padDate(QString &cell)
{
    constexpr qsizetype kStoredLength = 10;  // YYYY/MM/DD
    // Only lengths 8 and 9 are padded: "2021/6/9" (8) becomes "2021/06/09". Text that readDate
    // rejects stays unchanged because the error is swallowed.
    if (cell.size() >= kStoredLength || cell.size() < 8)
        return;
    try {
        cell = dateText(readDate(cell));
    } catch (const ConversionError &) {
    }
}

} // namespace

SaveNames saveNamesFor(const QString &chosen)
{
    // Only a real ".poo" extension of the file's own name counts, in any
    // letter case; "shampoo" or a file "poo" in a folder keep their names
    // whole, so the backup always lands beside the data file.
    static const QString extension = QStringLiteral(".poo");
    // "a/b.POO" gives dataFile "a/b.POO" and fileName "a/b"; "a/b" gives dataFile "a/b.poo"; a
    // name that is only ".poo" is not longer than the extension, so it becomes ".poo.poo". The
    // backup is fileName plus ".bak".
    const QString name = QFileInfo(chosen).fileName();
    const bool hasExtension = name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive);
    SaveNames names;
    names.fileName = hasExtension ? chosen.chopped(extension.size()) : chosen;
    names.dataFile = hasExtension ? chosen : chosen + extension;
    names.backupFile = names.fileName + QStringLiteral(".bak");
    return names;
}

QStringList ReportFile::buildLines(const Site &site, bool siteAgentEmpty, SheetEffects *effects)
{
    QStringList lines;
    const RecordList &list = site.records;
    lines.reserve(list.rows() + 1000);
    // The count comes first, then the number of rows, then every row including header row 0.
    lines << QString::number(site.nipoCount) << QString::number(list.rows());
    for (int r = 0; r < list.rows(); ++r)
        lines << writeCsvRow(list.row(r));
    for (const QStringList &pickList : site.pickLists.lists) {
        lines << QString::number(pickList.size());
        lines << pickList;
    }
    for (bool on : site.printOptions.values())
        lines << flagText(on);
    lines << csvTableLines(site.contentList);
    // The settings are copied because settingsTexts needs a non-const object.
    BasicSettings basic = site.basic;
    for (int i = 0; i < 5; ++i)
        lines << *settingsTexts(basic, i);
    SheetEffects seen;
    // fillSiteAgent is true only when the automatic site agent is on and the field is empty;
    // sealOptionSeen is always true because a build writes every line.
    seen.fillSiteAgent = !basic.noAutoSiteAgent && siteAgentEmpty;
    seen.sealOptionSeen = true;
    lines << flagText(basic.carryTradesForward) << flagText(basic.noAutoSiteAgent) << flagText(basic.noAutoInspector)
          << flagText(basic.useSealImage) << flagText(basic.keepOwnContents);
    if (effects)
        *effects = seen;
    return lines;
}

bool ReportFile::readLines(const QStringList &lines, Site &site, bool siteAgentEmpty, const QString &fileName)
{
    // State from an earlier read is cleared, so the accessors describe only this read.
    m_effects = {};
    m_error.clear();
    m_errorLine = 0;
    m_listReplaced = false;
    LineReader reader(lines);
    try {
        m_firstLine = reader.next();
        bool ok = false;
        const int count = m_firstLine.trimmed().toInt(&ok);
        if (!ok)
            throw LineReader::Stop{QStringLiteral("'%1' は整数ではありません").arg(lineExcerpt(m_firstLine)), 1};
        site.nipoCount = count;
        const int rowCount = reader.nextCount();
        RecordList &list = site.records;
        {
            auto change = list.change();
            // The list is emptied inside a change group, so views reset once when the block ends,
            // even if a Stop is thrown. From here on the site's old sheets are gone, which
            // listReplaced reports.
            list.resizeRows(0);
            m_listReplaced = true;
            // Also when the file ends inside the rows, the list keeps the
            // rows a new site starts with (header and spare rows).
            struct KeepInitialRows {
                // This is declared after the change group, so its destructor runs first and the
                // top-up to the initial rows happens inside the same reset, whether the block ends
                // normally or by a Stop.
                RecordList &list;
                ~KeepInitialRows()
                {
                    if (list.rows() < kInitialListRows)
                        list.resizeRows(kInitialListRows);
                }
            } keepInitialRows{list};
            // One buffer of kColumnCount cells is filled for each row in turn.
            Row cells(kColumnCount);
            SharedTexts shared;
            for (int r = 0; r < rowCount; ++r) {
                readCsvRow(reader.next(), cells, &shared);
                // Row 0 is the header, so its dates are not padded.
                if (r > 0) {
                    padDate(cells[kInstructionDateColumn]);
                    padDate(cells[kWorkDateColumn]);
                }
                // The list was emptied, so the row just appended is row r.
                list.appendEmptyRow();
                list.setRow(r, cells);
            }
        }
        // Each pick list is cleared and refilled; how many lists there are comes from the site,
        // not the file.
        for (QStringList &pickList : site.pickLists.lists) {
            pickList.clear();
            const int count = reader.nextCount();
            for (int i = 0; i < count; ++i)
                pickList.append(reader.next());
        }
        for (bool *option : site.printOptions.flags())
            reader.nextFlag(*option);
        readCsvTable(reader, site.contentList);
        for (int i = 0; i < 5; ++i)
            *settingsTexts(site.basic, i) = reader.next();
        // This uses the noAutoSiteAgent value held before its flag line, which is read below.
        m_effects.fillSiteAgent = !site.basic.noAutoSiteAgent && siteAgentEmpty;
        reader.nextFlag(site.basic.carryTradesForward);
        reader.nextFlag(site.basic.noAutoSiteAgent);
        reader.nextFlag(site.basic.noAutoInspector);
        // The seal flag goes through setSealUse rather than straight into the field.
        bool sealUse = site.basic.useSealImage;
        reader.nextFlag(sealUse);
        site.setSealUse(sealUse);
        // This is reached only when every line up to the seal flag was read.
        m_effects.sealOptionSeen = true;
        reader.nextFlag(site.basic.keepOwnContents);
    } catch (const LineReader::Stop &stop) {
        m_errorLine = stop.line;
        // The message names the file, or "ファイル" when no name was given.
        m_error = stop.message(fileName.isEmpty() ? QStringLiteral("ファイル") : fileName);
        return false;
    }
    return true;
}

} // namespace nippo
