#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace nippo {

class LineReader;
class TextTable;

// One list row as a comma-separated line, as the data file and the settings
// files store it. A cell is quoted when it holds a double quote, a comma or a
// character with a code from 1 to 32 (characters above U+00FF never quote);
// inside quotes a double quote is doubled; an empty cell writes nothing.
QString writeCsvRow(const QList<QString> &cells);

// Texts read from many rows that share one storage when they repeat (names,
// trades, numbers, dates), so that a large file costs little memory.
class SharedTexts
{
public:
    // The stored text equal to `text`, which is stored when new.
    QString share(const QString &text);

private:
    QSet<QString> m_texts;
};

// Reads a line into `cells`, whose size is the row's column count: every cell
// is emptied first, each field read is stored in turn (an empty field as one
// space), fields beyond the row are dropped. An unquoted field ends at a
// comma or at a character with a code from 0 to 32. With `shared`, repeated
// fields share their storage.
void readCsvRow(QStringView line, QList<QString> &cells, SharedTexts *shared = nullptr);

// A table as its row count on one line followed by one line per row.
QStringList csvTableLines(const TextTable &table);

// Replaces the table by the rows that follow a row-count line. Even when the
// lines run out (the reader throws), the table keeps a header row and one
// entry row, which the forms rely on.
void readCsvTable(LineReader &reader, TextTable &table);

}  // namespace nippo
