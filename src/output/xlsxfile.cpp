#include "xlsxfile.h"

#include "common/durablefile.h"

#include "common/errortext.h"
#include "output/packageedit.h"
#include "output/workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace nippo {

namespace {

// Excel's first palette entries.
lxw_color_t paletteColor(int index)
{
    switch (index) {
    case 1: return 0x000000;
    case 2: return 0xFFFFFF;
    case 3: return 0xFF0000;
    case 4: return 0x00FF00;
    case 5: return 0x0000FF;
    case 6: return 0xFFFF00;
    case 7: return 0xFF00FF;
    case 8: return 0x00FFFF;
    default: return LXW_COLOR_BLACK;
    }
}

uint8_t borderStyle(Line line)
{
    switch (line) {
    case Line::None: return LXW_BORDER_NONE;
    case Line::Hairline: return LXW_BORDER_HAIR;
    case Line::Thin: return LXW_BORDER_THIN;
    case Line::Heavy: return LXW_BORDER_MEDIUM;
    }
    return LXW_BORDER_NONE;
}

// The merged ranges over one row at a time, the rows taken in order.
class MergeSweep
{
public:
    explicit MergeSweep(const std::vector<CellRange> &merges) : m_merges(merges)
    {
        m_order.resize(merges.size());
        for (size_t i = 0; i < m_order.size(); ++i)
            m_order[i] = i;
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](size_t a, size_t b) { return merges[a].firstRow < merges[b].firstRow; });
    }

    // Moves to `row`, which is never before the last one.
    void moveTo(int row)
    {
        std::erase_if(m_active, [&](size_t i) { return m_merges[i].lastRow < row; });
        while (m_next < m_order.size() && m_merges[m_order[m_next]].firstRow <= row) {
            if (m_merges[m_order[m_next]].lastRow >= row)
                m_active.push_back(m_order[m_next]);
            ++m_next;
        }
    }
    bool covers(int column) const
    {
        return std::any_of(m_active.begin(), m_active.end(), [&](size_t i) {
            return column >= m_merges[i].firstColumn && column <= m_merges[i].lastColumn;
        });
    }
    // One past the last column a merge covers in this row, 0 when none.
    int columnEnd() const
    {
        int end = 0;
        for (size_t i : m_active)
            end = std::max(end, m_merges[i].lastColumn + 1);
        return end;
    }

private:
    const std::vector<CellRange> &m_merges;
    std::vector<size_t> m_order;
    size_t m_next = 0;
    std::vector<size_t> m_active;
};

// A cell as the package holds it: its format's number (0: none) and
// whether it carries the worksheet's value or stays blank.
struct PackageCell {
    int column = 0;
    int32_t style = 0;
    bool value = false;
};

// One worksheet in the package. libxlsxwriter writes the layout, pictures,
// formats and shared strings; the cells and merged ranges are written here,
// row by row, as the package is finished, so that they are never held twice.
// The cells are those that writing every merged range, and then every cell,
// one by one would leave: each cell its own format, a merged range's blank
// cells the format they would get there.
class SheetCells
{
public:
    static constexpr int32_t kNoFormat = -1;

    SheetCells(lxw_workbook *book, lxw_worksheet *sheet, const Worksheet &source, int index)
        : m_book(book), m_sheet(sheet), m_source(source), m_index(index), m_rowEnd(rowSteps(source))
    {}

    // The rows the cells are written in, which the writing goes through
    // twice; 0 when the worksheet holds nothing and stays as libxlsxwriter
    // writes it.
    static int rowSteps(const Worksheet &source)
    {
        int end = source.rowCount();
        for (const CellRange &m : source.merges())
            end = std::max(end, m.lastRow + 1);
        return std::max(end, lastRowWithHeight(source) + 1);
    }

    lxw_error writeLayout()
    {
        for (int c = 0; c < m_source.columnWidthCount(); ++c) {
            if (m_source.columnWidth(c) > 0)
                check(worksheet_set_column(m_sheet, c, c, m_source.columnWidth(c), nullptr));
        }
        for (int r = 0; r < m_source.rowHeightCount(); ++r) {
            if (m_source.rowHeight(r) > 0)
                check(worksheet_set_row(m_sheet, r, m_source.rowHeight(r), nullptr));
        }
        const PageSetup &page = m_source.pageSetup();
        if (page.landscape)
            worksheet_set_landscape(m_sheet);
        if (page.paperSize > 0)
            worksheet_set_paper(m_sheet, uint8_t(page.paperSize));
        if (page.centerHorizontally)
            worksheet_center_horizontally(m_sheet);
        // Margins in inches; a negative one keeps the default.
        const auto inches = [](double points) { return points < 0 ? -1.0 : points / 72.0; };
        worksheet_set_margins(m_sheet, inches(page.leftMargin), inches(page.rightMargin), inches(page.topMargin),
                              inches(page.bottomMargin));
        // The page width is recorded, but a zoom other than 100 governs, as
        // it does in the spreadsheet application.
        if (page.fitPagesWide > 0)
            worksheet_fit_to_pages(m_sheet, uint16_t(page.fitPagesWide), 1);
        if (page.zoom != 100 || page.fitPagesWide > 0)
            worksheet_set_print_scale(m_sheet, uint16_t(page.zoom));
        for (const Picture &picture : m_source.pictures()) {
            lxw_image_options options{};
            options.x_scale = 1;
            options.y_scale = 1;
            check(worksheet_insert_image_buffer_opt(m_sheet, picture.row, picture.column,
                                                    reinterpret_cast<const unsigned char *>(picture.png.constData()),
                                                    size_t(picture.png.size()), &options));
        }
        return m_error;
    }

    // Before the workbook is closed: the texts take their shared-string
    // numbers and the formats their numbers in the order writing the cells
    // one by one gives them, and the used range takes in the cells. Texts
    // cut to kMaxCellText are listed in `cutCells`. `rowDone` is called
    // after each row; answering false stops.
    bool prepare(QList<CutCell> &cutCells, const std::function<bool()> &rowDone)
    {
        for (const CellRange &m : m_source.merges()) {
            for (int r = m.firstRow; r <= m.lastRow; ++r) {
                for (int c = m.firstColumn; c <= m.lastColumn; ++c)
                    shareText(r, c, nullptr);
            }
        }
        for (int r = 0; r < m_source.rowCount(); ++r) {
            for (int c = 0; c < m_source.columnCount(r); ++c)
                shareText(r, c, &cutCells);
        }

        MergeSweep merges(m_source.merges());
        std::vector<PackageCell> cells;
        for (int r = 0; r < m_rowEnd; ++r) {
            rowCells(r, merges, cells);
            if (!cells.empty())
                widenDimension(r, cells.front().column, cells.back().column);
            if (rowDone && !rowDone())
                return false;
        }
        return true;
    }

    bool empty() const { return m_rowEnd == 0; }

    // libxlsxwriter's own rows, holding only their heights, that the
    // written rows replace.
    PackageEdit edit(const std::function<bool()> &rowWritten)
    {
        PackageEdit edit;
        edit.member = "xl/worksheets/sheet" + QByteArray::number(m_index + 1) + ".xml";
        if (lastRowWithHeight(m_source) >= 0) {
            edit.from = "<sheetData>";
            edit.until = "</sheetData>";
        } else {
            edit.from = "<sheetData/>";
        }
        edit.produce = [this, rowWritten](const PackageWriter &write) { return writeXml(write, rowWritten); };
        return edit;
    }

    lxw_error error() const { return m_error; }

private:
    void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR && m_error == LXW_NO_ERROR)
            m_error = error;
    }

    static int lastRowWithHeight(const Worksheet &source)
    {
        for (int r = source.rowHeightCount() - 1; r >= 0; --r) {
            if (source.rowHeight(r) > 0)
                return r;
        }
        return -1;
    }

    void widenDimension(int row, int firstColumn, int lastColumn)
    {
        m_sheet->dim_rowmin = std::min<lxw_row_t>(m_sheet->dim_rowmin, lxw_row_t(row));
        m_sheet->dim_rowmax = std::max<lxw_row_t>(m_sheet->dim_rowmax, lxw_row_t(row));
        m_sheet->dim_colmin = std::min<lxw_col_t>(m_sheet->dim_colmin, lxw_col_t(firstColumn));
        m_sheet->dim_colmax = std::max<lxw_col_t>(m_sheet->dim_colmax, lxw_col_t(lastColumn));
    }

    bool plain(int r, int c) const { return !m_source.hasValue(r, c) && m_source.styleIndex(r, c) == 0; }

    // A plain cell whose lines all belong to styled neighbours (the cells
    // right of the last column, for example) stays out of the used range.
    bool onlyRepeatsNeighbourEdges(int r, int c) const
    {
        if (!plain(r, c))
            return false;
        const struct {
            Edge edge;
            int row, column;
        } neighbours[] = {
            {Edge::Left, r, c - 1}, {Edge::Right, r, c + 1}, {Edge::Top, r - 1, c}, {Edge::Bottom, r + 1, c}};
        for (const auto &n : neighbours) {
            if (m_source.border(r, c, n.edge) == Line::None)
                continue;
            if (n.row < 0 || n.column < 0 || plain(n.row, n.column))
                return false;
        }
        return true;
    }

    // The cells of a row, left to right.
    void rowCells(int r, MergeSweep &merges, std::vector<PackageCell> &cells)
    {
        cells.clear();
        merges.moveTo(r);
        const int ownEnd = m_source.columnCount(r);
        const int end = std::max(ownEnd, merges.columnEnd());
        for (int c = 0; c < end; ++c) {
            if (c < ownEnd && m_source.hasValue(r, c)) {
                cells.push_back({c, std::max(style(r, c, false), 0), true});
                continue;
            }
            const int32_t own = c < ownEnd && !onlyRepeatsNeighbourEdges(r, c) ? style(r, c, false) : kNoFormat;
            if (own != kNoFormat)
                cells.push_back({c, own, false});
            else if (merges.covers(c))
                cells.push_back({c, style(r, c, true), false});
        }
    }

    // The text of a cell as stored, cut to what a cell holds.
    QByteArray storedText(int r, int c, bool *cut) const
    {
        QString text = m_source.text(r, c);
        *cut = text.size() > kMaxCellText;
        if (*cut)
            text.truncate(text[kMaxCellText - 1].isHighSurrogate() ? kMaxCellText - 1 : kMaxCellText);
        return escapedCellText(text).toUtf8();
    }

    void shareText(int r, int c, QList<CutCell> *cutCells)
    {
        if (!m_source.hasValue(r, c) || m_source.isNumber(r, c))
            return;
        bool cut = false;
        const QByteArray text = storedText(r, c, &cut);
        if (cut && cutCells)
            cutCells->append(CutCell{m_index, r, c});
        const sst_element *element = lxw_get_sst_index(m_book->sst, text.constData(), LXW_FALSE);
        if (!element) {
            check(LXW_ERROR_MEMORY_MALLOC_FAILED);
            return;
        }
        m_stringIndex.insert(text, element->index);
    }

    const QByteArray &cellName(int column)
    {
        while (int(m_columnNames.size()) <= column)
            m_columnNames.push_back(columnName(int(m_columnNames.size())).toLatin1());
        return m_columnNames[column];
    }

    void appendCell(QByteArray &xml, int r, const PackageCell &cell)
    {
        xml += "<c r=\"";
        xml += cellName(cell.column);
        xml += QByteArray::number(r + 1);
        xml += '"';
        if (cell.style > 0) {
            xml += " s=\"";
            xml += QByteArray::number(cell.style);
            xml += '"';
        }
        if (!cell.value) {
            xml += "/>";
            return;
        }
        if (m_source.isNumber(r, cell.column)) {
            char number[32];
            std::snprintf(number, sizeof number, "%.16G", m_source.number(r, cell.column));
            xml += "><v>";
            xml += number;
        } else {
            bool cut = false;
            xml += " t=\"s\"><v>";
            xml += QByteArray::number(m_stringIndex.value(storedText(r, cell.column, &cut)));
        }
        xml += "</v></c>";
    }

    void appendRow(QByteArray &xml, int r, const std::vector<PackageCell> &cells, const QByteArray &spans)
    {
        const double height = m_source.rowHeight(r);
        xml += "<row r=\"";
        xml += QByteArray::number(r + 1);
        xml += '"';
        if (!cells.empty()) {
            xml += " spans=\"";
            xml += spans;
            xml += '"';
        }
        if (height > 0 && height != LXW_DEF_ROW_HEIGHT) {
            char points[32];
            std::snprintf(points, sizeof points, "%.16G", height);
            xml += " ht=\"";
            xml += points;
            xml += "\" customHeight=\"1\"";
        }
        if (cells.empty()) {
            xml += "/>";
            return;
        }
        xml += '>';
        for (const PackageCell &cell : cells)
            appendCell(xml, r, cell);
        xml += "</row>";
    }

    // <sheetData> with the rows, in groups of 16 rows, which share the
    // span of their columns; then the merged ranges with their true count.
    bool writeXml(const PackageWriter &write, const std::function<bool()> &rowWritten)
    {
        constexpr int kSpanRows = 16;
        write("<sheetData>");
        MergeSweep merges(m_source.merges());
        std::vector<std::vector<PackageCell>> group(kSpanRows);
        QByteArray xml;
        for (int first = 0; first < m_rowEnd; first += kSpanRows) {
            const int count = std::min(kSpanRows, m_rowEnd - first);
            int spanFirst = INT_MAX;
            int spanLast = -1;
            for (int i = 0; i < count; ++i) {
                rowCells(first + i, merges, group[i]);
                if (!group[i].empty()) {
                    spanFirst = std::min(spanFirst, group[i].front().column);
                    spanLast = std::max(spanLast, group[i].back().column);
                }
            }
            // A group without cells has no span; its rows carry heights only.
            const QByteArray spans = spanLast < 0
                ? QByteArray()
                : QByteArray::number(spanFirst + 1) + ':' + QByteArray::number(spanLast + 1);
            xml.clear();
            for (int i = 0; i < count; ++i) {
                if (!group[i].empty() || m_source.rowHeight(first + i) > 0)
                    appendRow(xml, first + i, group[i], spans);
            }
            write(xml);
            for (int i = 0; i < count; ++i) {
                if (rowWritten && !rowWritten())
                    return false;
            }
        }
        write("</sheetData>");
        writeMerges(write);
        return true;
    }

    void writeMerges(const PackageWriter &write)
    {
        const std::vector<CellRange> &merges = m_source.merges();
        if (merges.empty())
            return;
        constexpr size_t kPerPiece = 4096;
        QByteArray xml = "<mergeCells count=\"" + QByteArray::number(qint64(merges.size())) + "\">";
        for (size_t i = 0; i < merges.size(); ++i) {
            xml += "<mergeCell ref=\"";
            xml += merges[i].toString().toLatin1();
            xml += "\"/>";
            if ((i + 1) % kPerPiece == 0) {
                write(xml);
                xml.clear();
            }
        }
        xml += "</mergeCells>";
        write(xml);
    }

    // The number of the cell's format, kNoFormat for a plain cell unless it
    // lies in a merge, where it must replace the merge's format. A format
    // is made and numbered when first met, which happens before the
    // workbook is closed; the numbers are kept for writing the cells after.
    int32_t style(int r, int c, bool inMerge)
    {
        const int style = m_source.styleIndex(r, c);
        const Line top = m_source.border(r, c, Edge::Top);
        const Line bottom = m_source.border(r, c, Edge::Bottom);
        const Line left = m_source.border(r, c, Edge::Left);
        const Line right = m_source.border(r, c, Edge::Right);
        const quint64 key =
            quint64(style) << 16 | quint64(top) << 12 | quint64(bottom) << 8 | quint64(left) << 4 | quint64(right);
        if (key == 0 && !inMerge)
            return kNoFormat;
        const auto known = m_styles.constFind(key);
        if (known != m_styles.constEnd())
            return known.value();

        lxw_format *f = workbook_add_format(m_book);
        const CellStyle &s = m_source.styles()[style];
        if (!s.fontFace.isEmpty())
            format_set_font_name(f, s.fontFace.toUtf8().constData());
        if (s.fontSize != 11)
            format_set_font_size(f, s.fontSize);
        if (s.bold)
            format_set_bold(f);
        if (s.colorIndex > 0)
            format_set_font_color(f, paletteColor(s.colorIndex));
        switch (s.horizontal) {
        case HAlign::General: break;
        case HAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
        case HAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
        case HAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
        case HAlign::Justify: format_set_align(f, LXW_ALIGN_JUSTIFY); break;
        }
        switch (s.vertical) {
        case VAlign::Default: break;
        case VAlign::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
        case VAlign::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
        case VAlign::Bottom: format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM); break;
        }
        if (s.wrap)
            format_set_text_wrap(f);
        if (s.shrink)
            format_set_shrink(f);
        if (top != Line::None)
            format_set_top(f, borderStyle(top));
        if (bottom != Line::None)
            format_set_bottom(f, borderStyle(bottom));
        if (left != Line::None)
            format_set_left(f, borderStyle(left));
        if (right != Line::None)
            format_set_right(f, borderStyle(right));
        const int32_t number = lxw_format_get_xf_index(f);
        m_styles.insert(key, number);
        return number;
    }

    lxw_workbook *m_book;
    lxw_worksheet *m_sheet;
    const Worksheet &m_source;
    int m_index;
    int m_rowEnd = 0;
    QHash<quint64, int32_t> m_styles;
    QHash<QByteArray, quint32> m_stringIndex;
    std::vector<QByteArray> m_columnNames;
    lxw_error m_error = LXW_NO_ERROR;
};


QString failure(const QString &path, const QString &cause)
{
    return QStringLiteral("ファイル %1 を保存できませんでした。（%2）").arg(QDir::toNativeSeparators(path), cause);
}

}  // namespace

QString escapedCellText(const QString &text)
{
    if (!text.contains(QLatin1String("_x"), Qt::CaseInsensitive))
        return text;
    static const QRegularExpression escape(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString escaped = text;
    escaped.replace(escape, QStringLiteral("_x005F_\\1"));
    return escaped;
}

bool writeXlsxFile(const Workbook &workbook, const QString &path, QString *error, QList<CutCell> *cutCells,
                   const WriteProgress &progress)
{
    const QString temporary = DurableFile::temporaryNameBeside(path);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    lxw_workbook_options options{};
    lxw_workbook *book = workbook_new_opt(temporaryName.constData(), &options);
    if (!book) {
        if (error)
            *error = failure(path, QStringLiteral("メモリ不足"));
        return false;
    }

    // Steps: every row of every worksheet twice (numbering, writing),
    // closing the file, renaming it.
    constexpr int kReportEvery = 256;
    int total = 2;
    for (int i = 0; i < workbook.count(); ++i)
        total += 2 * SheetCells::rowSteps(workbook.sheet(i));
    int done = 0;
    const auto report = [&] { return !progress || progress(done, total); };
    const std::function<bool()> rowWritten = [&] { return ++done % kReportEvery != 0 || report(); };

    lxw_error built = LXW_NO_ERROR;
    bool stopped = false;
    QList<CutCell> cut;
    std::vector<std::unique_ptr<SheetCells>> sheets;
    QList<PackageEdit> edits;
    for (int i = 0; i < workbook.count() && built == LXW_NO_ERROR && !stopped; ++i) {
        const Worksheet &source = workbook.sheet(i);
        lxw_worksheet *sheet = workbook_add_worksheet(book, source.name().toUtf8().constData());
        if (!sheet) {
            built = LXW_ERROR_PARAMETER_VALIDATION;
            break;
        }
        auto cells = std::make_unique<SheetCells>(book, sheet, source, i);
        built = cells->writeLayout();
        stopped = !cells->prepare(cut, rowWritten);
        if (built == LXW_NO_ERROR)
            built = cells->error();
        if (!cells->empty())
            edits.append(cells->edit(rowWritten));
        sheets.push_back(std::move(cells));
    }
    if (cutCells)
        *cutCells = cut;
    // Closing writes the file and frees the workbook in every case.
    const lxw_error closed = workbook_close(book);
    const lxw_error result = built != LXW_NO_ERROR ? built : closed;
    if (stopped || result != LXW_NO_ERROR || !report()) {
        QFile::remove(temporary);
        if (error && result != LXW_NO_ERROR)
            *error = failure(path, japaneseErrorText(QString::fromUtf8(lxw_strerror(result))));
        return false;
    }
    QString finished = temporary;
    if (!edits.isEmpty()) {
        finished = DurableFile::temporaryNameBeside(path);
        QString cause;
        const bool written = editPackage(temporary, finished, edits, &cause);
        QFile::remove(temporary);
        if (!written) {
            QFile::remove(finished);
            if (error && !cause.isEmpty())
                *error = failure(path, cause);
            return false;
        }
    }
    ++done;
    if (!report()) {
        QFile::remove(finished);
        return false;
    }
    QString cause;
    if (!DurableFile::replace(finished, path, &cause)) {
        QFile::remove(finished);
        if (error)
            *error = failure(path, cause);
        return false;
    }
    ++done;
    report();
    return true;
}

}  // namespace nippo
