/*
 * Holds worksheets in memory for writing to a file. Cells live in a vector per row that only at()
 * grows; every read goes through find(), which never grows anything and lets callers fall back to
 * defaults. Styles are interned into a table per sheet whose index 0 is the default style, and
 * editStyles reuses one new style for each distinct old style within a range. Borders are kept
 * only as each cell's top and left line, so a right or bottom edge is read from, and written to,
 * the neighbouring cell. Merged ranges are kept as a list in which no two ranges overlap.
 */
#include "workbook.h"

#include "common/text.h"

#include <QBuffer>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace nippo {

namespace {

// "A1" → row 0, column 0; false when it is not a cell reference.
bool parseCell(QStringView text, int &row, int &column)
{
    int i = 0;
    column = 0;
    // Only ASCII letters count, and they form a base-26 number with no zero digit: "AB" gives
    // 1*26+2 = 28, which later becomes index 27.
    while (i < text.size() && text[i].isLetter() && text[i].unicode() < 128) {
        column = column * 26 + (text[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    // A reference is rejected when it has no letters, no digits after the letters, or a column
    // past 16384.
    if (i == 0 || i == text.size() || column > 16384)
        return false;
    bool ok = false;
    row = text.mid(i).toInt(&ok);
    // Requiring a digit right after the letters rejects a sign or blank that toInt would otherwise
    // accept there.
    if (!ok || row < 1 || !text[i].isDigit())
        return false;
    // Converts the 1-based row and column to 0-based indexes.
    --row;
    --column;
    return true;
}

}  // namespace

CellRange CellRange::parse(QStringView reference, int rowOffset)
{
    CellRange range;
    // Without a colon, both corners come from the same text, so "B2" becomes a range of one cell.
    const qsizetype colon = reference.indexOf(QLatin1Char(':'));
    const QStringView first = colon < 0 ? reference : reference.left(colon);
    const QStringView last = colon < 0 ? reference : reference.mid(colon + 1);
    if (!parseCell(first, range.firstRow, range.firstColumn) || !parseCell(last, range.lastRow, range.lastColumn))
        throw std::invalid_argument("not a cell reference: " + reference.toString().toStdString());
    // Corners given in reverse order are put in order, so "C3:A1" becomes A1:C3; the row offset is
    // added only after this.
    if (range.lastRow < range.firstRow)
        std::swap(range.firstRow, range.lastRow);
    if (range.lastColumn < range.firstColumn)
        std::swap(range.firstColumn, range.lastColumn);
    range.firstRow += rowOffset;
    range.lastRow += rowOffset;
    return range;
}

QString CellRange::toString() const
{
    // Converts back to 1-based, so firstRow 0 and firstColumn 0 give "A1".
    const QString first = columnName(firstColumn) + QString::number(firstRow + 1);
    if (isSingleCell())
        return first;
    return first + QLatin1Char(':') + columnName(lastColumn) + QString::number(lastRow + 1);
}

QString columnName(int column)
{
    QString name;
    // Undoes the base-26 numbering that has no zero digit: column 27 gives n 28, then 'B' from (27
    // % 26), then n 1 gives 'A', which is prepended, so "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

size_t qHash(const CellStyle &style, size_t seed)
{
    // Hashes the same fields that the defaulted operator== compares, so styles that compare equal
    // also hash equally.
    return qHashMulti(seed, style.fontFace, style.fontSize, style.bold, style.colorIndex, int(style.horizontal),
                      int(style.vertical), style.wrap, style.shrink);
}

// --- values -------------------------------------------------------------------

bool Worksheet::readsAsNumber(const QString &text, double *value)
{
    // Typed input: an optional sign, digits with an optional decimal part or
    // thousands groups, an optional exponent; blanks around are ignored.
    static const QRegularExpression pattern(
        QStringLiteral("^ *[+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+|\\d{1,3}(?:,\\d{3})+(?:\\.\\d*)?)(?:[eE][+-]?\\d+)? *$"));
    // An empty text never reads as a number, so setValue passes it to setText, which marks the
    // cell Empty.
    if (text.isEmpty() || text.size() > 64 || !pattern.match(text).hasMatch())
        return false;
    QString plain = text.trimmed();
    // The pattern already limits commas to groups of three digits, so removing them turns
    // "1,234.5" into 1234.5.
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double number = plain.toDouble(&ok);
    if (!ok)
        return false;
    if (value)
        *value = number;
    return true;
}

const Worksheet::Cell *Worksheet::find(int row, int column) const
{
    // Out-of-range reads never create cells; callers treat nullptr as an empty cell with style 0.
    if (row < 0 || row >= rowCount() || column < 0 || column >= int(m_rows[row].size()))
        return nullptr;
    return &m_rows[row][column];
}

Worksheet::Cell &Worksheet::at(int row, int column)
{
    // Any row or column past the current end is created on demand, padded with default cells.
    if (row < 0 || column < 0)
        throw std::out_of_range("cell outside the worksheet");
    if (row >= rowCount())
        m_rows.resize(row + 1);
    std::vector<Cell> &cells = m_rows[row];
    if (column >= int(cells.size()))
        cells.resize(column + 1);
    return cells[column];
}

void Worksheet::setValue(int row, int column, const QString &text)
{
    double value = 0;
    if (readsAsNumber(text, &value))
        setNumber(row, column, value);
    else
        setText(row, column, text);
}

void Worksheet::setText(int row, int column, const QString &text)
{
    Cell &cell = at(row, column);
    cell.text = text;
    cell.number = 0;
    // Only the value fields are reset, so clearing a cell keeps its style and borders.
    cell.kind = text.isEmpty() ? Kind::Empty : Kind::Text;
}

void Worksheet::setNumber(int row, int column, double value)
{
    Cell &cell = at(row, column);
    cell.text.clear();
    cell.number = value;
    cell.kind = Kind::Number;
}

bool Worksheet::setFigure(int row, int column, const Decimal &value)
{
    // Up to 15 significant digits go into a number cell. Longer figures are kept as exact text,
    // and the false result lets the caller name the cell in textFiguresNotice.
    if (value.significantDigits() <= kExactNumberDigits) {
        setNumber(row, column, value.text().toDouble());
        return true;
    }
    setText(row, column, value.text());
    return false;
}

QString textFiguresNotice(const QStringList &places)
{
    return QStringLiteral(
               "%1 の数値は %2 桁を超えて数値のセルでは正しく持てないため、すべての桁を文字列のセルに書きました。")
        .arg(places.join(QStringLiteral("、")))
        .arg(Worksheet::kExactNumberDigits);
}

bool Worksheet::hasValue(int row, int column) const
{
    const Cell *cell = find(row, column);
    return cell && cell->kind != Kind::Empty;
}

bool Worksheet::isNumber(int row, int column) const
{
    const Cell *cell = find(row, column);
    return cell && cell->kind == Kind::Number;
}

double Worksheet::number(int row, int column) const
{
    const Cell *cell = find(row, column);
    return cell ? cell->number : 0;
}

QString Worksheet::text(int row, int column) const
{
    const Cell *cell = find(row, column);
    if (!cell)
        return {};
    // A number cell has no stored text; its text is produced from the number when asked for.
    return cell->kind == Kind::Number ? numberText(cell->number) : cell->text;
}

// --- styles -------------------------------------------------------------------

int Worksheet::intern(const CellStyle &style)
{
    // Equal styles share one index. The table only grows, so indexes already held by cells stay
    // valid.
    const auto it = m_styleIndex.constFind(style);
    if (it != m_styleIndex.constEnd())
        return it.value();
    const int index = int(m_styles.size());
    m_styles.push_back(style);
    m_styleIndex.insert(style, index);
    return index;
}

int Worksheet::styleIndex(int row, int column) const
{
    const Cell *cell = find(row, column);
    return cell ? cell->style : 0;
}

const CellStyle &Worksheet::style(int row, int column) const
{
    // A cell that was never created gets index 0, the default style.
    return m_styles[styleIndex(row, column)];
}

template<typename Change> void Worksheet::editStyles(const CellRange &range, Change change)
{
    // With this map, each distinct old style in the range is changed and interned once: 100 cells
    // that all have style 0 cause one call to change.
    QHash<int, int> changed;  // old style → new style, within this edit
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
        for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
            // at() creates every cell of the range, so styling empty cells raises rowCount and
            // columnCount.
            Cell &cell = at(r, c);
            auto it = changed.constFind(cell.style);
            if (it == changed.constEnd()) {
                CellStyle style = m_styles[cell.style];
                change(style);
                it = changed.insert(cell.style, intern(style));
            }
            cell.style = it.value();
        }
    }
}

void Worksheet::setFontFace(const CellRange &range, const QString &face)
{
    editStyles(range, [&](CellStyle &s) { s.fontFace = face; });
}

void Worksheet::setFontSize(const CellRange &range, double size)
{
    editStyles(range, [&](CellStyle &s) { s.fontSize = size; });
}

void Worksheet::setBold(const CellRange &range, bool bold)
{
    editStyles(range, [&](CellStyle &s) { s.bold = bold; });
}

void Worksheet::setFontColor(const CellRange &range, int paletteIndex)
{
    editStyles(range, [&](CellStyle &s) { s.colorIndex = paletteIndex; });
}

void Worksheet::setHorizontal(const CellRange &range, HAlign align)
{
    editStyles(range, [&](CellStyle &s) { s.horizontal = align; });
}

void Worksheet::setVertical(const CellRange &range, VAlign align)
{
    editStyles(range, [&](CellStyle &s) { s.vertical = align; });
}

void Worksheet::setWrap(const CellRange &range, bool wrap)
{
    editStyles(range, [&](CellStyle &s) { s.wrap = wrap; });
}

void Worksheet::setShrink(const CellRange &range, bool shrink)
{
    editStyles(range, [&](CellStyle &s) { s.shrink = shrink; });
}

// --- borders ------------------------------------------------------------------

Line Worksheet::border(int row, int column, Edge edge) const
{
    switch (edge) {
    case Edge::Left:
        if (const Cell *cell = find(row, column))
            return cell->left;
        return Line::None;
    // A right edge is stored as the left line of the next cell, and a bottom edge as the top line
    // of the cell below.
    case Edge::Right: return border(row, column + 1, Edge::Left);
    case Edge::Top:
        if (const Cell *cell = find(row, column))
            return cell->top;
        return Line::None;
    case Edge::Bottom: return border(row + 1, column, Edge::Top);
    }
    return Line::None;
}

template<typename Change> void Worksheet::editEdges(const CellRange &range, Edge edge, Change change)
{
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
        for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
            switch (edge) {
            case Edge::Left: change(at(r, c).left); break;
            // Right and Bottom write into the neighbour, which can create a cell one column or row
            // outside the range.
            case Edge::Right: change(at(r, c + 1).left); break;
            case Edge::Top: change(at(r, c).top); break;
            case Edge::Bottom: change(at(r + 1, c).top); break;
            }
        }
    }
}

void Worksheet::setBorderLine(const CellRange &range, Edge edge, bool continuous)
{
    editEdges(range, edge, [continuous](Line &line) {
        // Turning a line off clears it; turning it on keeps an existing weight and draws a new
        // line as Thin.
        if (!continuous)
            line = Line::None;
        else if (line == Line::None)
            line = Line::Thin;
    });
}

void Worksheet::setBorderWeight(const CellRange &range, Edge edge, Line weight)
{
    editEdges(range, edge, [weight](Line &line) { line = weight; });
}

// --- merged ranges ------------------------------------------------------------

void Worksheet::merge(const CellRange &range)
{
    // Every merge that overlaps the range is removed; a range of one cell only dissolves merges
    // and adds nothing.
    std::erase_if(m_merges, [&](const CellRange &m) { return m.intersects(range); });
    if (!range.isSingleCell())
        m_merges.push_back(range);
}

const CellRange *Worksheet::mergeAt(int row, int column) const
{
    // No two merges overlap, so the first match is the only one.
    for (const CellRange &m : m_merges) {
        if (m.contains(row, column))
            return &m;
    }
    return nullptr;
}

// --- rows and columns ---------------------------------------------------------

void Worksheet::setRowHeight(int row, double points)
{
    // Rows that were never set are padded with 0, which means the default height.
    if (row >= int(m_rowHeights.size()))
        m_rowHeights.resize(row + 1, 0.0);
    m_rowHeights[row] = points;
}

double Worksheet::rowHeight(int row) const
{
    return row >= 0 && row < int(m_rowHeights.size()) ? m_rowHeights[row] : 0.0;
}

void Worksheet::setColumnWidth(int column, double characters)
{
    if (column >= int(m_columnWidths.size()))
        m_columnWidths.resize(column + 1, 0.0);
    m_columnWidths[column] = characters;
}

double Worksheet::columnWidth(int column) const
{
    return column >= 0 && column < int(m_columnWidths.size()) ? m_columnWidths[column] : 0.0;
}

// --- pictures -----------------------------------------------------------------

void Worksheet::addPicture(int row, int column, const QByteArray &png, int width, int height)
{
    m_pictures.push_back(Picture{row, column, png, width, height});
}

void Worksheet::addPicture(int row, int column, const QImage &image)
{
    QByteArray png;
    // The image is encoded to PNG in memory, and its pixel size is recorded next to the bytes.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    addPicture(row, column, png, image.width(), image.height());
}

// --- copying ------------------------------------------------------------------

void Worksheet::copyRows(int sourceRow, int count, int destinationRow)
{
    if (count <= 0 || sourceRow == destinationRow)
        return;
    // Both blocks span every column, up to index 16383, so intersects tests only whether their
    // rows overlap.
    const CellRange source{sourceRow, 0, sourceRow + count - 1, 16383};
    const CellRange destination{destinationRow, 0, destinationRow + count - 1, 16383};
    if (source.intersects(destination))
        throw std::invalid_argument("overlapping row copy");

    if (destinationRow + count > rowCount())
        m_rows.resize(destinationRow + count);
    for (int i = 0; i < count; ++i) {
        const int from = sourceRow + i;
        // Source rows past the end copy as empty rows, which clears the matching destination rows.
        m_rows[destinationRow + i] = from < rowCount() ? m_rows[from] : std::vector<Cell>{};
    }

    // Merges in the destination are dropped first, so the copied merges cannot overlap them.
    std::erase_if(m_merges, [&](const CellRange &m) { return m.intersects(destination); });
    const int shift = destinationRow - sourceRow;
    // Only merges present before the copy are scanned, so appended copies are not scanned again.
    // Only merges lying wholly inside the source rows are copied: with source rows 2..3 and
    // destination 10, a merge over rows 2..3 becomes rows 10..11.
    const size_t existing = m_merges.size();
    for (size_t i = 0; i < existing; ++i) {
        const CellRange m = m_merges[i];
        if (m.firstRow >= source.firstRow && m.lastRow <= source.lastRow)
            m_merges.push_back(CellRange{m.firstRow + shift, m.firstColumn, m.lastRow + shift, m.lastColumn});
    }
}

// --- workbook -----------------------------------------------------------------

Workbook::Workbook()
{
    addWorksheet();
}

Worksheet &Workbook::addWorksheet()
{
    // The name comes from the sheet count, so the second sheet added is named "Sheet2".
    m_sheets.push_back(std::make_unique<Worksheet>(QStringLiteral("Sheet%1").arg(m_sheets.size() + 1)));
    return *m_sheets.back();
}

}  // namespace nippo
