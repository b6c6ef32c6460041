/*
 * Writes the worker and work-content master lists as CSV, and plans and applies imports of such
 * files into a TextTable. Export writes a caption row, then each row holding an entry, putting a '
 * before any cell that would read as a formula. Import runs decodeCsv and parseCsv, drops a
 * leading caption row, and takes the ' off again. planCsvImport then checks each record and
 * assigns rows in two passes, yielding a CsvImportPlan. The plan holds row numbers and the cells
 * those rows showed when it was made; csvImportQuestion previews it and applyCsvImport writes it.
 */
#include "masterlistcsv.h"

#include "common/text.h"
#include "common/textfile.h"
#include "common/texttable.h"
#include "document/fieldschema.h"
#include "document/site.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace nippo {

namespace {

constexpr int kWorkerCsvColumns = 4;  // No. and three entries
constexpr int kContentCsvColumns = 2 + kInstructionSlots;  // No., content, 25 instructions
// Caps on how many refusals and entries the messages list before summing the rest up as ほか N.
constexpr int kShownRefusals = 20;
constexpr int kShownEntries = 8;

QString listName(CsvList list)
{
    return list == CsvList::Workers ? QStringLiteral("作業員一覧") : QStringLiteral("作業内容一覧");
}

// The list column of each CSV column after No.
int listColumn(CsvList list, int csvColumn)
{
    // For workers, CSV column c is list column c. For contents, column 1 is the content name and
    // CSV columns 2 and on map to instruction slots 1 and on; for example, CSV column 3 is
    // instructionSlotColumn(2).
    if (list == CsvList::Workers || csvColumn == 1)
        return csvColumn;
    return instructionSlotColumn(csvColumn - 1);
}

int csvColumns(CsvList list)
{
    return list == CsvList::Workers ? kWorkerCsvColumns : kContentCsvColumns;
}

QStringList captions(CsvList list)
{
    // The captions follow the order of listColumn, so the header lines up with the cells from
    // entryCells.
    if (list == CsvList::Workers)
        return {QStringLiteral("No."), captionOf(SheetField::Trade), captionOf(SheetField::Responsible),
                QStringLiteral("確認者")};
    QStringList names{QStringLiteral("No."), captionOf(SheetField::Content1)};
    for (int slot = 1; slot <= kInstructionSlots; ++slot)
        names << QStringLiteral("指示事項%1").arg(slot);
    return names;
}

// A spreadsheet program reads a cell that starts with = + - @, a tab or a
// CR as a formula and runs it. Such a cell is written after a ' (which
// spreadsheet programs show as text), as is one that would read as such a
// guarded cell, so that reading the file back takes off exactly one '.
bool needsFormulaGuard(QStringView text)
{
    // Empty text needs no guard, so a cell holding only ' is written as it is.
    if (text.isEmpty())
        return false;
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (formulaStarts.contains(text.front()))
        return true;
    // Example: "=1" is written "'=1", and "'=1" is written "''=1", so that stripping one ' gives
    // it back; "'abc" is not guarded.
    return text.front() == QLatin1Char('\'') && needsFormulaGuard(text.sliced(1));
}

QString withoutFormulaGuard(const QString &cell)
{
    // The inverse of the prepend in csvField: "'=1" becomes "=1" and "''=1" becomes "'=1", while
    // "'abc" stays as it is.
    return cell.startsWith(QLatin1Char('\'')) && needsFormulaGuard(QStringView(cell).sliced(1)) ? cell.mid(1) : cell;
}

QString csvField(const QString &cell)
{
    // A blank cell is written as an empty field.
    QString text = isBlank(cell) ? QString() : cell;
    if (needsFormulaGuard(text))
        text.prepend(QLatin1Char('\''));
    // A field is quoted when it holds a quote, a comma or a line break, or when it starts or ends
    // with whitespace.
    const bool quote = text.contains(QLatin1Char('"')) || text.contains(QLatin1Char(','))
        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
        || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString quoted = text;
    // Embedded quotes are doubled, so a"b is written "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The entry cells of a row as the user sees them: CSV columns 1.. of the list row.
QStringList entryCells(CsvList list, const QList<QString> &row)
{
    QStringList cells;
    for (int c = 1; c < csvColumns(list); ++c) {
        const int column = listColumn(list, c);
        // A missing or blank list cell yields an empty string, so rows of different lengths
        // compare by what they show.
        cells << (column < row.size() && !isBlank(row[column]) ? row[column] : QString());
    }
    return cells;
}

bool holdsEntry(const QStringList &cells)
{
    // False for an empty list.
    return std::any_of(cells.cbegin(), cells.cend(), [](const QString &cell) { return !isBlank(cell); });
}

// One record of the file with the line it starts on.
struct Record {
    // The 1-based file line the record starts on, used in refusals.
    int line = 0;
    QStringList cells;
    // Set when a quoted field contained CR or LF.
    bool lineBreakInCell = false;
    // Set only on the last record, when the file ends inside quotes.
    bool unclosedQuote = false;
};

// Splits fields on commas and records on CR, LF or CRLF outside quotes. A quote opens a quoted
// field only as a field's first character; elsewhere it is kept as text. Inside quotes, "" stands
// for one quote.
QList<Record> parseCsv(const QString &text)
{
    QList<Record> records;
    Record record;
    QString field;
    int line = 1;
    record.line = 1;
    bool quoted = false;
    bool fieldStarted = false;
    // The pending field is always pushed, even when empty, so "a," ends as two cells.
    const auto endRecord = [&] {
        record.cells << field;
        records << record;
        record = Record();
        field.clear();
        fieldStarted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
                    record.lineBreakInCell = true;
                    // A quoted CRLF counts as one line: the CR advances the line only when no LF
                    // follows it, and the LF then advances it.
                    if (ch == QLatin1Char('\n') || !(i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')))
                        ++line;
                }
                field += ch;
            }
            continue;
        }
        if (ch == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (ch == QLatin1Char(',')) {
            record.cells << field;
            field.clear();
            fieldStarted = false;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            // CRLF is taken as one break by skipping the LF.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            ++line;
            endRecord();
            // The next record starts on the line after the break.
            record.line = line;
        } else {
            field += ch;
            fieldStarted = true;
        }
    }
    if (quoted)
        record.unclosedQuote = true;
    // A trailing line break has already ended the last record, so no empty record is added after
    // it. A last line without a break is still kept.
    if (quoted || fieldStarted || !field.isEmpty() || !record.cells.isEmpty())
        endRecord();
    return records;
}

// The text of the file, or an error that refuses it whole.
QString decodeCsv(const QByteArray &bytes, QString &error)
{
    const bool utf8Mark = bytes.startsWith("\xEF\xBB\xBF");
    const bool utf16Mark = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    // A NUL byte without a UTF-16 mark refuses the whole file; UTF-16 text holds NULs as a matter
    // of course.
    if (!utf16Mark && bytes.contains('\0')) {
        error = QStringLiteral("CSV ファイルではありません（文字でない内容があります）。");
        return {};
    }
    // With a UTF-8 mark, the three mark bytes are dropped and any decoding error refuses the file;
    // every other file goes to decodeText, which reports unreadable lines through TextNotes.
    if (utf8Mark) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(bytes.mid(3));
        if (decoder.hasError()) {
            error = QStringLiteral(
                "UTF-8 として読めない文字があります。CSV を UTF-8 か Shift_JIS で保存し直してください。");
            return {};
        }
        return text;
    }
    TextNotes notes;
    const QString text = decodeText(bytes, &notes);
    if (notes.unreadableLines > 0) {
        error = QStringLiteral(
                    "%1 行目ほか %2 行に読めない文字があります。CSV を UTF-8 か Shift_JIS で保存し直してください。")
                    .arg(notes.firstUnreadableLine)
                    .arg(notes.unreadableLines);
        return {};
    }
    return text;
}

QString refusal(int line, const QString &reason)
{
    return QStringLiteral("%1 行目: %2").arg(line).arg(reason);
}

// Why a record cannot be imported whatever its No.; empty when it can.
QString recordProblem(CsvList list, const Record &record)
{
    // The order of these checks decides the one reason shown: unclosed quote, line break, extra
    // columns, then cell length.
    if (record.unclosedQuote)
        return QStringLiteral("引用符 \" が閉じていません。");
    if (record.lineBreakInCell)
        return QStringLiteral("セルの中に改行があります。一覧のセルは 1 行です。");
    // Extra columns count only when non-blank, so trailing empty fields such as "1,a,b,c,," pass.
    for (qsizetype c = csvColumns(list); c < record.cells.size(); ++c) {
        if (!isBlank(record.cells[c])) {
            return list == CsvList::Workers
                ? QStringLiteral("列が多すぎます（No.、職種(社名)、作業責任者、確認者の 4 列です）。")
                : QStringLiteral("列が多すぎます（指示事項は 25 件までです）。");
        }
    }
    for (const QString &cell : record.cells) {
        if (cell.size() > kMaxCsvCellLength)
            return QStringLiteral("%1 文字を超えるセルがあります。").arg(kMaxCsvCellLength);
    }
    return {};
}

// The row of the list a record names by its No.: 0 for none, -1 for an invalid one.
int namedRow(const QString &no, QString &problem)
{
    const QString text = no.trimmed();
    // A blank No. gives 0, meaning the record takes the next free row; "abc" or "0" gives -1 with
    // `problem` set.
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 1) {
        problem = QStringLiteral("No.「%1」は 1 以上の数字ではありません。").arg(text);
        return -1;
    }
    return number;
}

bool isCaptionRow(const Record &record)
{
    // A first record whose first cell is "No." is taken as the caption row that exportListCsv
    // writes.
    return !record.cells.isEmpty() && record.cells.first().trimmed() == QStringLiteral("No.");
}

}  // namespace

QByteArray exportListCsv(CsvList list, const TextTable &table)
{
    QString text = captions(list).join(QLatin1Char(',')) + QLatin1String("\r\n");
    // Row 0 is skipped, and the No. written is the row index r rather than the stored column-0
    // cell.
    for (int r = 1; r < table.rows(); ++r) {
        const QStringList cells = entryCells(list, table.row(r));
        if (!holdsEntry(cells))
            continue;
        QStringList fields{QString::number(r)};
        for (const QString &cell : cells)
            fields << csvField(cell);
        text += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    // The UTF-8 byte-order mark comes first.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

int CsvImportPlan::addedCount() const
{
    return int(std::count_if(entries.cbegin(), entries.cend(), [](const Entry &entry) { return entry.added; }));
}

CsvImportPlan planCsvImport(CsvList list, const QByteArray &bytes, const TextTable &table)
{
    CsvImportPlan plan;
    // The size is checked before any decoding, so an oversized file is never read into text.
    if (bytes.size() > kMaxCsvBytes) {
        plan.fileError = QStringLiteral("ファイルが大きすぎます（%1 MB まで）。").arg(kMaxCsvBytes / (1024 * 1024));
        return plan;
    }
    const QString text = decodeCsv(bytes, plan.fileError);
    if (!plan.fileError.isEmpty())
        return plan;
    QList<Record> records = parseCsv(text);
    // The caption row is dropped before the guards are stripped, so a guarded "No." cell is not
    // taken for a caption.
    if (!records.isEmpty() && isCaptionRow(records.first()))
        records.removeFirst();
    for (Record &record : records) {
        for (QString &cell : record.cells)
            cell = withoutFormulaGuard(cell);
    }

    // Pass 1: reasons to refuse, and the rows named by No.
    QList<std::pair<int, QString>> refusals;
    struct Accepted {
        const Record *record;
        int row;
    };
    QList<Accepted> accepted;
    QHash<int, int> lineOfRow;  // a named row -> the line that named it
    const int lastRow = table.rows() - 1;
    for (const Record &record : std::as_const(records)) {
        const QStringList cells = record.cells.mid(1);
        // A record whose cells are all blank, such as an empty line, is skipped without a refusal.
        if (!holdsEntry(record.cells))
            continue;
        QString problem = recordProblem(list, record);
        // The No. is read only when the record has no other problem; otherwise row becomes -1 and
        // the record is refused for that problem.
        int row = problem.isEmpty() ? namedRow(record.cells.value(0), problem) : -1;
        // The worker list has a fixed number of rows, so with lastRow 30 a No. of 35 is refused. A
        // content row beyond the list becomes 0 on the next line and takes a free row.
        if (row > lastRow && list == CsvList::Workers) {
            problem = QStringLiteral("No.「%1」は一覧にありません（1～%2）。").arg(row).arg(lastRow);
            row = -1;
        }
        if (row > lastRow)
            row = 0;  // a content beyond the list is added at its end
        // When two records name the same row, the first wins and the later one is refused, citing
        // the first one's line.
        if (row > 0 && lineOfRow.contains(row)) {
            problem = QStringLiteral("No.「%1」は %2 行目と同じです。").arg(row).arg(lineOfRow.value(row));
            row = -1;
        }
        if (row < 0) {
            refusals.append({record.line, problem});
            continue;
        }
        if (row > 0)
            lineOfRow.insert(row, record.line);
        // The pointer refers into `records`, which is not modified after this point.
        accepted.append({&record, row});
    }

    // Pass 2: rows without a No. take the next free row.
    const auto isFree = [&](int row) {
        // Rows past the list are always free. A row inside it is free when no record claimed it
        // and it holds no entry.
        return row > lastRow || (!lineOfRow.contains(row) && !holdsEntry(entryCells(list, table.row(row))));
    };
    int nextFree = 1;
    // Workers fill gaps from row 1. Contents start after the last row holding an entry: with
    // entries in rows 1 to 3 and the rest empty, nextFree is 4; with no entries at all, it is 1.
    if (list == CsvList::Contents) {
        nextFree = lastRow + 1;
        while (nextFree > 1 && !holdsEntry(entryCells(list, table.row(nextFree - 1))))
            --nextFree;
    }
    int contentEntries = 0;
    // Entries already in the list count toward kMaxContentEntries.
    for (int r = 1; r <= lastRow; ++r)
        contentEntries += holdsEntry(entryCells(list, table.row(r))) ? 1 : 0;
    for (const Accepted &item : std::as_const(accepted)) {
        int row = item.row;
        if (row == 0) {
            // The scan stops past lastRow, where every row is free.
            while (!isFree(nextFree) && nextFree <= lastRow)
                ++nextFree;
            if (list == CsvList::Workers && nextFree > lastRow) {
                refusals.append({item.record->line,
                                 QStringLiteral("空いている行がありません（作業員は %1 人までです）。").arg(lastRow)});
                continue;
            }
            row = nextFree++;
            lineOfRow.insert(row, item.record->line);
        }
        // A row past the list starts out as table.columns() empty cells.
        const QList<QString> current = row <= lastRow ? table.row(row) : QList<QString>(table.columns());
        const QStringList before = entryCells(list, current);
        const bool added = !holdsEntry(before);
        // Only added rows raise the count, so changing an existing content never hits the limit.
        if (list == CsvList::Contents && added && ++contentEntries > kMaxContentEntries) {
            refusals.append({item.record->line, QStringLiteral("作業内容は %1 件までです。").arg(kMaxContentEntries)});
            continue;
        }
        QList<QString> cells = current;
        for (int c = 1; c < csvColumns(list); ++c)
            cells[listColumn(list, c)] = item.record->cells.value(c);
        // A record that matches what the row already shows counts as unchanged and is left out of
        // the plan.
        if (entryCells(list, cells) == before) {
            ++plan.unchanged;
            continue;
        }
        plan.entries.append({row, cells, added, before});
    }
    // Sorting by line merges the refusals of both passes into file order.
    std::sort(refusals.begin(), refusals.end());
    for (const auto &[line, reason] : std::as_const(refusals))
        plan.refusals << refusal(line, reason);
    return plan;
}

void applyCsvImport(CsvList list, const CsvImportPlan &plan, TextTable &table)
{
    for (const CsvImportPlan::Entry &entry : plan.entries) {
        // Only a content row beyond the list grows the table.
        if (entry.row >= table.rows())
            table.resizeRows(entry.row + 1);
        QList<QString> cells = entry.cells;
        // Cells are padded to the table's width, and column 0 keeps the table's own No.
        cells.resize(table.columns());
        cells[0] = table.cell(entry.row, 0);
        table.setRow(entry.row, cells);
    }
    if (list == CsvList::Contents) {
        // Every content row, including those added by growing, gets its index as its No.
        for (int r = 1; r < table.rows(); ++r) {
            if (table.cell(r, 0) != QString::number(r))
                table.setCell(r, 0, QString::number(r));
        }
    }
}

namespace {

QString refusalLines(const CsvImportPlan &plan)
{
    if (plan.refusals.isEmpty())
        return {};
    QString text = QStringLiteral("\n取り込めない行（%1 行）:").arg(plan.refusals.size());
    // At most kShownRefusals lines are listed; the rest are summed up as ほか N 行.
    for (qsizetype i = 0; i < plan.refusals.size() && i < kShownRefusals; ++i)
        text += QStringLiteral("\n　") + plan.refusals[i];
    if (plan.refusals.size() > kShownRefusals)
        text += QStringLiteral("\n　ほか %1 行").arg(plan.refusals.size() - kShownRefusals);
    return text;
}

}  // namespace

QString csvImportQuestion(CsvList list, const CsvImportPlan &plan)
{
    QString text = QStringLiteral("%1に取り込みます: 追加 %2 件、変更 %3 件（変更なし %4 件）。")
                       .arg(listName(list))
                       .arg(plan.addedCount())
                       .arg(plan.changedCount())
                       .arg(plan.unchanged);
    // Workers by all three entries, contents by their name.
    const qsizetype shownCells = list == CsvList::Workers ? 3 : 1;
    // Trailing empty cells are dropped, so a worker with only a trade shows no dangling ／.
    const auto shown = [shownCells](const QStringList &cells) {
        QStringList named = cells.mid(0, shownCells);
        while (!named.isEmpty() && named.last().isEmpty())
            named.removeLast();
        return named.join(QStringLiteral(" ／ "));
    };
    for (qsizetype i = 0; i < plan.entries.size() && i < kShownEntries; ++i) {
        const CsvImportPlan::Entry &entry = plan.entries[i];
        const QString after = shown(entryCells(list, entry.cells));
        // An added row shows only its new cells; a changed row shows before → after.
        text += entry.added ? QStringLiteral("\n　追加 No.%1 %2").arg(entry.row).arg(after)
                            : QStringLiteral("\n　変更 No.%1 %2 → %3").arg(entry.row).arg(shown(entry.before), after);
    }
    if (plan.entries.size() > kShownEntries)
        text += QStringLiteral("\n　ほか %1 件").arg(plan.entries.size() - kShownEntries);
    text += refusalLines(plan);
    return text + QStringLiteral("\n\n取り込んで設定ファイルに保存しますか？");
}

QString csvNothingToImportText(CsvList list, const CsvImportPlan &plan)
{
    // A file error takes the place of the count and the refusals.
    if (!plan.fileError.isEmpty())
        return QStringLiteral("取り込めませんでした。") + plan.fileError;
    return QStringLiteral("%1に取り込む行はありません（変更なし %2 件）。").arg(listName(list)).arg(plan.unchanged)
        + refusalLines(plan);
}

}  // namespace nippo
