#pragma once

#include "common/decimal.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace nippo {

// A rectangle of cells, rows and columns counted from 0.
struct CellRange {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;

    static CellRange cell(int row, int column) { return {row, column, row, column}; }
    // "A1" or "A1:V42", moved down by `rowOffset` rows. Throws std::invalid_argument.
    static CellRange parse(QStringView reference, int rowOffset = 0);
    // "A1" or "A1:V42".
    QString toString() const;

    bool isSingleCell() const { return firstRow == lastRow && firstColumn == lastColumn; }
    bool contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    bool intersects(const CellRange &other) const
    {
        return firstRow <= other.lastRow && other.firstRow <= lastRow && firstColumn <= other.lastColumn
            && other.firstColumn <= lastColumn;
    }
    friend bool operator==(const CellRange &, const CellRange &) = default;
};

// Column letters: 0 → "A", 22 → "W", 26 → "AA".
QString columnName(int column);

enum class HAlign : quint8 { General, Left, Center, Right, Justify };
enum class VAlign : quint8 { Default, Top, Center, Bottom };
enum class Edge : quint8 { Left, Right, Top, Bottom };
// A cell edge: no line, or a continuous line of a weight.
enum class Line : quint8 { None, Hairline, Thin, Heavy };

// Font and layout of a cell; borders are kept apart, per edge.
struct CellStyle {
    QString fontFace;  // empty: the workbook's default face
    double fontSize = 11;
    bool bold = false;
    int colorIndex = 0;  // palette index, 0 automatic, 3 red
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Default;
    bool wrap = false;
    bool shrink = false;

    friend bool operator==(const CellStyle &, const CellStyle &) = default;
};
size_t qHash(const CellStyle &style, size_t seed = 0);

// Print set-up of a worksheet. Margins in points; negative keeps the default.
struct PageSetup {
    int zoom = 100;
    int fitPagesWide = 0;  // 0: not sent
    bool centerHorizontally = false;
    int paperSize = 0;  // 0 default, 9 A4
    bool landscape = false;
    double topMargin = -1;
    double bottomMargin = -1;
    double leftMargin = -1;
    double rightMargin = -1;
};

// A picture floating over the sheet, its top left corner at a cell.
struct Picture {
    int row = 0;
    int column = 0;
    QByteArray png;
    int width = 0;  // pixels
    int height = 0;
};

// One worksheet in memory: cells with values and styles, borders, merged
// ranges, row heights, column widths, page set-up and pictures.
class Worksheet
{
public:
    explicit Worksheet(const QString &name) : m_name(name) {}

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    // --- values ------------------------------------------------------------
    // Stores the text as typed input would be: a text that reads as a number
    // becomes that number; an empty text clears the value.
    void setValue(int row, int column, const QString &text);
    void setText(int row, int column, const QString &text);
    void setNumber(int row, int column, double value);
    // A figure as a number cell when one holds it exactly (at most
    // kExactNumberDigits significant digits); otherwise as a text cell of its
    // exact digits, and false.
    bool setFigure(int row, int column, const Decimal &value);
    static constexpr int kExactNumberDigits = 15;
    bool hasValue(int row, int column) const;
    bool isNumber(int row, int column) const;
    double number(int row, int column) const;
    // The text, or the number in its short form; empty for an empty cell.
    QString text(int row, int column) const;

    // --- styles (every cell of the range) -----------------------------------
    const CellStyle &style(int row, int column) const;
    void setFontFace(const CellRange &range, const QString &face);
    void setFontSize(const CellRange &range, double size);
    void setBold(const CellRange &range, bool bold);
    void setFontColor(const CellRange &range, int paletteIndex);
    void setHorizontal(const CellRange &range, HAlign align);
    void setVertical(const CellRange &range, VAlign align);
    void setWrap(const CellRange &range, bool wrap);
    void setShrink(const CellRange &range, bool shrink);

    // --- borders ------------------------------------------------------------
    // The edge of every cell of the range. Neighbouring cells share an edge,
    // so the later setting wins on both sides.
    Line border(int row, int column, Edge edge) const;
    // Line style: continuous keeps a line's weight (thin for a new line); off removes it.
    void setBorderLine(const CellRange &range, Edge edge, bool continuous);
    // Weight: draws the edge with that weight.
    void setBorderWeight(const CellRange &range, Edge edge, Line weight);

    // --- merged ranges ------------------------------------------------------
    // Merges the range; merges it overlaps are dissolved first.
    void merge(const CellRange &range);
    const std::vector<CellRange> &merges() const { return m_merges; }
    // The merged range holding the cell, or nullptr.
    const CellRange *mergeAt(int row, int column) const;

    // --- rows and columns ---------------------------------------------------
    void setRowHeight(int row, double points);
    double rowHeight(int row) const;  // 0: default height
    int rowHeightCount() const { return int(m_rowHeights.size()); }
    void setColumnWidth(int column, double characters);
    double columnWidth(int column) const;  // 0: default width
    int columnWidthCount() const { return int(m_columnWidths.size()); }

    // Rows that hold cells (values, styles or borders); cells of a row.
    int rowCount() const { return int(m_rows.size()); }
    int columnCount(int row) const { return row < rowCount() ? int(m_rows[row].size()) : 0; }

    PageSetup &pageSetup() { return m_pageSetup; }
    const PageSetup &pageSetup() const { return m_pageSetup; }

    // --- pictures -----------------------------------------------------------
    void addPicture(int row, int column, const QByteArray &png, int width, int height);
    void addPicture(int row, int column, const QImage &image);
    const std::vector<Picture> &pictures() const { return m_pictures; }

    // Copies `count` rows from `sourceRow` to `destinationRow`: values, styles,
    // borders and merged ranges; not row heights or pictures.
    void copyRows(int sourceRow, int count, int destinationRow);

    // Index of a cell's style in styles(), and the table; index 0 is the default.
    int styleIndex(int row, int column) const;
    const std::vector<CellStyle> &styles() const { return m_styles; }

    // A text that typed input would store as a number, and that number.
    static bool readsAsNumber(const QString &text, double *value = nullptr);

private:
    enum class Kind : quint8 { Empty, Text, Number };
    struct Cell {
        QString text;
        double number = 0;
        int style = 0;
        Kind kind = Kind::Empty;
        Line top = Line::None;  // shared with the bottom of the cell above
        Line left = Line::None;  // shared with the right of the cell to the left
    };

    const Cell *find(int row, int column) const;
    Cell &at(int row, int column);
    int intern(const CellStyle &style);
    template<typename Change> void editStyles(const CellRange &range, Change change);
    template<typename Change> void editEdges(const CellRange &range, Edge edge, Change change);

    QString m_name;
    std::vector<std::vector<Cell>> m_rows;
    std::vector<CellStyle> m_styles{CellStyle{}};
    QHash<CellStyle, int> m_styleIndex{{CellStyle{}, 0}};
    std::vector<CellRange> m_merges;
    std::vector<double> m_rowHeights;
    std::vector<double> m_columnWidths;
    PageSetup m_pageSetup;
    std::vector<Picture> m_pictures;
};

// The note that figures were written as text (Worksheet::setFigure), naming them.
QString textFiguresNotice(const QStringList &places);

// Worksheets in tab order; a new workbook has one, "Sheet1".
class Workbook
{
public:
    Workbook();

    int count() const { return int(m_sheets.size()); }
    Worksheet &sheet(int index) { return *m_sheets[index]; }
    const Worksheet &sheet(int index) const { return *m_sheets[index]; }
    // Adds an empty worksheet named "Sheet" + its number at the end.
    Worksheet &addWorksheet();

private:
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
};

}  // namespace nippo
