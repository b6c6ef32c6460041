/*
 * Writes and reads rows of comma-separated cells, and tables stored as a row count followed by
 * that many rows. Writing quotes only cells holding a quote, a comma or a character from 1 to 32,
 * doubling inner quotes; reading undoes that, skips controls and spaces around fields, and can
 * share repeated short texts through SharedTexts. readCsvTable fills a TextTable from a LineReader
 * and leaves it with at least two rows, also when the reader stops partway.
 */
#include "csvrow.h"

#include "common/linereader.h"
#include "common/text.h"
#include "common/texttable.h"

namespace nippo {

namespace {

bool isControlOrSpace(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

bool needsQuotes(const QString &cell)
{
    for (QChar c : cell) {
        if (c == QLatin1Char('"') || c == QLatin1Char(',') || isControlOrSpace(c))
            return true;
    }
    return false;
}

}  // namespace

QString writeCsvRow(const QList<QString> &cells)
{
    QString line;
    line.reserve(cells.size() * 4);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        const QString &cell = cells[i];
        if (!needsQuotes(cell)) {
            line += cell;
            continue;
        }
        line += QLatin1Char('"');
        for (QChar c : cell) {
            if (c == QLatin1Char('"'))
                line += QLatin1Char('"');
            line += c;
        }
        line += QLatin1Char('"');
    }
    return line;
}

QString SharedTexts::share(const QString &text)
{
    // Long texts seldom repeat; they are kept out of the table.
    constexpr qsizetype kLongest = 256;
    if (text.size() > kLongest)
        return text;
    // Equal short texts come back as the stored copy, so repeats share one string.
    const auto known = m_texts.constFind(text);
    if (known != m_texts.constEnd())
        return *known;
    m_texts.insert(text);
    return text;
}

void readCsvRow(QStringView line, QList<QString> &cells, SharedTexts *shared)
{
    // Cells past the line's last field stay empty; fields past cells.size() are read and dropped.
    for (QString &cell : cells)
        cell = QString();
    // A NUL ends the line, as it ends a C string.
    const qsizetype nul = line.indexOf(QChar(0));
    if (nul >= 0)
        line = line.first(nul);
    const qsizetype n = line.size();
    qsizetype pos = 0;
    qsizetype column = 0;
    const auto store = [&](const QString &field) {
        if (column < cells.size())
            cells[column] = field.isEmpty() ? blankCell() : shared ? shared->share(field) : field;
        ++column;
    };
    const auto skipControls = [&] {
        while (pos < n && isControlOrSpace(line[pos]))
            ++pos;
    };
    skipControls();
    while (pos < n) {
        QString field;
        if (line[pos] == QLatin1Char('"')) {
            ++pos;
            while (pos < n) {
                if (line[pos] == QLatin1Char('"')) {
                    if (pos + 1 < n && line[pos + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                field += line[pos++];
            }
        } else {
            const qsizetype start = pos;
            // An unquoted field ends at a comma or any character from 0 to 32.
            while (pos < n && line[pos] != QLatin1Char(',') && line[pos].unicode() > 32)
                ++pos;
            field = line.sliced(start, pos - start).toString();
        }
        store(field);
        skipControls();
        if (pos < n && line[pos] == QLatin1Char(',')) {
            // A comma that ends the line adds one more empty field: "a," gives a and a blank;
            // "a,,b" gives a, a blank and b through the empty unquoted field.
            if (pos == n - 1)
                store(QString());
            ++pos;
            skipControls();
        }
    }
}

QStringList csvTableLines(const TextTable &table)
{
    QStringList lines;
    lines << QString::number(table.rows());
    for (int r = 0; r < table.rows(); ++r)
        lines << writeCsvRow(table.row(r));
    return lines;
}

void readCsvTable(LineReader &reader, TextTable &table)
{
    constexpr int kFewestRows = 2;
    // The first line gives the row count; each row is read into cells sized to the table's
    // columns.
    const int rows = reader.nextCount();
    QList<QString> cells(table.columns());
    table.reset(0);
    try {
        for (int r = 0; r < rows; ++r) {
            readCsvRow(reader.next(), cells);
            table.resizeRows(r + 1);
            table.setRow(r, cells);
        }
    } catch (const LineReader::Stop &) {
        // A stop mid-table keeps the rows read so far, padded to two, and passes the stop on.
        table.resizeRows(qMax(table.rows(), kFewestRows));
        throw;
    }
    if (table.rows() < kFewestRows)
        table.resizeRows(kFewestRows);
}

}  // namespace nippo
