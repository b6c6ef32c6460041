#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace nippo {

class TextTable;

// The master lists as CSV files for spreadsheet programs and other machines:
// the basic worker list (No., 職種(社名), 作業責任者, 確認者) and the
// work-content list (No., 作業内容, 指示事項1 … 指示事項25).
enum class CsvList { Workers, Contents };

// Written as UTF-8 with a byte-order mark and CR LF, a caption row first,
// then every row that holds an entry. A cell a spreadsheet program would
// run as a formula (= + - @, tab or CR first) is written after a ', which
// an import takes off again.
QByteArray exportListCsv(CsvList list, const TextTable &table);

// What an import would do to a list: the rows it adds or changes, and the
// lines of the file it refuses, each with its reason.
struct CsvImportPlan {
    struct Entry {
        int row = 0;  // the list row written
        QList<QString> cells;  // its cells from column 1 on
        bool added = false;  // the row was empty
        QStringList before;  // what the row showed, for the preview
    };
    QList<Entry> entries;
    int unchanged = 0;  // rows of the file the list already holds
    QStringList refusals;  // "5 行目: …"
    QString fileError;  // the whole file is refused; empty otherwise

    bool isEmpty() const { return entries.isEmpty(); }
    int addedCount() const;
    int changedCount() const { return int(entries.size()) - addedCount(); }
};

// Reads a CSV file (UTF-8 with or without a mark, UTF-16 with a mark, or
// Shift_JIS) against the list as it is. A row with a No. writes that row; a
// row without one takes the next empty row (for contents, after the last
// entry). Rows are refused for a bad or repeated No., a line break inside a
// cell, too many columns, a cell over 1,000 characters, or no room left.
CsvImportPlan planCsvImport(CsvList list, const QByteArray &bytes, const TextTable &table);

// Writes the plan's rows into the list; the content list grows and is numbered.
void applyCsvImport(CsvList list, const CsvImportPlan &plan, TextTable &table);

// The question that shows what an import adds and changes, and what it refuses.
QString csvImportQuestion(CsvList list, const CsvImportPlan &plan);
// The message when nothing can be imported.
QString csvNothingToImportText(CsvList list, const CsvImportPlan &plan);

// Files above this size are not read.
constexpr qint64 kMaxCsvBytes = 8 * 1024 * 1024;
constexpr int kMaxCsvCellLength = 1000;
// The content list takes at most this many entries from a file.
constexpr int kMaxContentEntries = 999;

}  // namespace nippo
