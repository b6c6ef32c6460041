// Writes seed files for the fuzz targets with the program's own writers:
//   fuzz_seeds DIR  ->  DIR/csvrow/*, DIR/datafile/*.poo, DIR/settings/*.inn
#include "common/csvrow.h"
#include "common/textfile.h"
#include "rules/crewtotals.h"
#include "document/recordlayout.h"
#include "document/reportfile.h"
#include "document/settingsfiles.h"
#include "document/site.h"

#include <QDate>
#include <QDir>
#include <QStringDecoder>

#include <cstdio>

using namespace nippo;

namespace {

// Writes through writeFileAtomically and prints its error text to stderr on failure. The caller
// folds the result into the exit code.
bool write(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (writeFileAtomically(path, bytes, &error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

// A site of `sheets` sheets on consecutive days with a few work lines each.
void fillSite(Site &site, int sheets, const QString &siteName)
{
    RecordList list;
    // Row 0 is the header, rows 1 to sheets are the sheets, and kInitialListRows empty rows
    // follow.
    list.resizeRows(sheets + 1 + kInitialListRows);
    // Only the No. cell of the header row is set.
    list.setCell(0, kNoColumn, QStringLiteral("No."));
    const QDate first(2023, 4, 1);
    for (int i = 1; i <= sheets; ++i) {
        list.setCell(i, kNoColumn, QString::number(i));
        // Sheet i's instruction date is the start day plus i - 1, and its work date is one day
        // later.
        list.setCell(i, kInstructionDateColumn, first.addDays(i - 1).toString(QStringLiteral("yyyy/MM/dd")));
        list.setCell(i, kWorkDateColumn, first.addDays(i).toString(QStringLiteral("yyyy/MM/dd")));
        list.setCell(i, kWeatherColumn, QStringLiteral("晴れ"));
        list.setCell(i, kSiteNameColumn, siteName);
        for (int k = 1; k <= 3; ++k) {
            list.setCell(i, workRowColumn(k, WorkField::Trade), QStringLiteral("山田電気(株)"));
            list.setCell(i, workRowColumn(k, WorkField::Responsible), QStringLiteral("佐藤"));
            // The content holds a comma and double quotes, so the written rows need quoting and
            // escaping.
            list.setCell(i, workRowColumn(k, WorkField::Content1), QStringLiteral("%1階 配線, \"幹線\" 工事").arg(k));
            list.setCell(i, workRowColumn(k, WorkField::Planned), QStringLiteral("4"));
            list.setCell(i, workRowColumn(k, WorkField::Actual), k == 2 ? QStringLiteral("2.5") : QStringLiteral("3"));
            list.setCell(i, overtimeColumn(k), QStringLiteral("1"));
        }
        // The leading and trailing spaces test whether writing and reading keep them.
        list.setCell(i, notesColumn(1), QStringLiteral(" 前後に空白 "));
    }
    TotalsTable table;
    // Totals are recalculated before the rows reach the site, so the seed files carry filled
    // totals blocks.
    recalculateAllTotals(list, table);
    site.replaceRecords(list.allRows(), sheets);
    // The pick list, one content list cell and two worker rows give the settings writers something
    // to write.
    site.pickLists.lists[PickLists::Trade] = QStringList{QStringLiteral("山田電気(株)"), QStringLiteral("鈴木設備")};
    site.contentList.setCell(2, 1, QStringLiteral("ケーブル敷設"));
    site.basicWorkers.setCell(1, 0, QStringLiteral("1"));
    site.basicWorkers.setCell(1, 1, QStringLiteral("山田電気(株)"));
    site.basicWorkers.setCell(1, 2, QStringLiteral("佐藤"));
    site.basicWorkers.setCell(2, 1, QStringLiteral("鈴木設備"));
}

}  // namespace

int main(int argc, char **argv)
{
    // Takes exactly one argument, the output directory. A usage error exits with 2, and any failed
    // write exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // mkpath creates the directory and its subdirectories as needed. Its result is not checked, so
    // a missing folder shows up as a write error.
    for (const char *sub : {"csvrow", "datafile", "settings"})
        QDir(dir).mkpath(QString::fromLatin1(sub));
    bool ok = true;

    Site plain;
    fillSite(plain, 3, QStringLiteral("〇〇ビル新築工事"));
    // Each file is produced by the program's own line builders and encoded as the program encodes
    // lines.
    ok &= write(dir + "/datafile/three-sheets.poo", encodeLines(ReportFile::buildLines(plain)));
    ok &= write(dir + "/settings/setutei.inn", encodeLines(SettingsFiles::buildContentLines(plain)));
    ok &= write(dir + "/settings/setutei2.inn", encodeLines(SettingsFiles::buildWorkerLines(plain)));
    // The row of sheet 1 written as one CSV line.
    ok &= write(dir + "/csvrow/sheet-row.txt", encodeLines({writeCsvRow(plain.records.row(1))}));

    // A character outside code page 932 makes the writers choose UTF-8.
    Site wide;
    fillSite(wide, 1, QStringLiteral("𠮷野家改修工事"));
    ok &= write(dir + "/datafile/utf8.poo", encodeLines(ReportFile::buildLines(wide)));

    // UTF-16 with a mark and lone CR line ends, as other editors may leave it.
    QString text = SettingsFiles::buildContentLines(plain).join(QLatin1Char('\r'));
    // FF FE is the little-endian UTF-16 byte order mark. The code units after it are copied in the
    // host's byte order, which matches the mark on little-endian machines.
    QByteArray utf16("\xFF\xFE", 2);
    utf16 += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    ok &= write(dir + "/settings/utf16.inn", utf16);

    // One row holding a comma, an empty cell, surrounding spaces, quotes and a full-width space:
    // the cases a CSV row writer must quote or keep.
    ok &= write(dir + "/csvrow/quoted.txt",
                encodeLines({writeCsvRow({QStringLiteral("a,b"), QString(), QStringLiteral(" x "),
                                          QStringLiteral("\"q\""), QStringLiteral("全角　空白")})}));
    return ok ? 0 : 1;
}
