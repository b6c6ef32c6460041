#include "xlsxfile.h"

#include "common/errortext.h"
#include "packageedit.h"
#include "workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

// libxlsxwriter counts merges in 16 bits: a worksheet with more is written
// with this count, which the saved package then gets replaced by the true one.
constexpr uint16_t kPlaceholderMergeCount = 65535;

QByteArray mergeCountTag(qint64 count)
{
    return "<mergeCells count=\"" + QByteArray::number(count) + "\">";
}

// Builds one worksheet's cells; one format per distinct style and edges.
class SheetWriter
{
public:
    SheetWriter(lxw_workbook *book, lxw_worksheet *sheet, const Worksheet &source, QList<CutCell> &cutCells, int index)
        : m_book(book), m_sheet(sheet), m_source(source), m_cutCells(cutCells), m_index(index)
    {
    }

    // Called after each row; answering false stops the writing.
    std::function<bool()> rowWritten;
    bool stopped() const { return m_stopped; }

    lxw_error write()
    {
        writeLayout();
        // Merges first: they fill their cells with the top left cell's
        // format; every cell then gets its own.
        for (const CellRange &m : m_source.merges()) {
            check(worksheet_merge_range(m_sheet, m.firstRow, m.firstColumn, m.lastRow, m.lastColumn, "",
                                        format(m.firstRow, m.firstColumn, true)));
            for (int r = m.firstRow; r <= m.lastRow; ++r) {
                for (int c = m.firstColumn; c <= m.lastColumn; ++c)
                    writeCell(r, c, true);
            }
        }
        for (int r = 0; r < m_source.rowCount(); ++r) {
            for (int c = 0; c < m_source.columnCount(r); ++c) {
                if (!onlyRepeatsNeighbourEdges(r, c))
                    writeCell(r, c, false);
            }
            if (rowWritten && !rowWritten()) {
                m_stopped = true;
                return m_error;
            }
        }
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

private:
    void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR && m_error == LXW_NO_ERROR)
            m_error = error;
    }

    void writeLayout()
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
    }

    bool plain(int r, int c) const
    {
        return !m_source.hasValue(r, c) && m_source.styleIndex(r, c) == 0;
    }

    // A plain cell whose lines all belong to styled neighbours (the cells
    // right of the last column, for example) stays out of the used range.
    bool onlyRepeatsNeighbourEdges(int r, int c) const
    {
        if (!plain(r, c))
            return false;
        const struct {
            Edge edge;
            int row, column;
        } neighbours[] = {{Edge::Left, r, c - 1}, {Edge::Right, r, c + 1}, {Edge::Top, r - 1, c}, {Edge::Bottom, r + 1, c}};
        for (const auto &n : neighbours) {
            if (m_source.border(r, c, n.edge) == Line::None)
                continue;
            if (n.row < 0 || n.column < 0 || plain(n.row, n.column))
                return false;
        }
        return true;
    }

    void writeCell(int r, int c, bool inMerge)
    {
        lxw_format *f = format(r, c, inMerge);
        if (m_source.isNumber(r, c)) {
            check(worksheet_write_number(m_sheet, r, c, m_source.number(r, c), f));
        } else if (m_source.hasValue(r, c)) {
            check(worksheet_write_string(m_sheet, r, c, cellText(r, c).constData(), f));
        } else if (f) {
            check(worksheet_write_blank(m_sheet, r, c, f));
        }
    }

    QByteArray cellText(int r, int c)
    {
        QString text = m_source.text(r, c);
        if (text.size() > kMaxCellText) {
            text.truncate(text[kMaxCellText - 1].isHighSurrogate() ? kMaxCellText - 1 : kMaxCellText);
            const CutCell cut{m_index, r, c};
            // Cells of a merge are written twice; each is listed once.
            if (m_cutCells.isEmpty() || !(m_cutCells.last() == cut))
                m_cutCells.append(cut);
        }
        return escapedCellText(text).toUtf8();
    }

    // The cell's format; null for a plain cell unless it lies in a merge,
    // where it must replace the merge's format.
    lxw_format *format(int r, int c, bool inMerge)
    {
        const int style = m_source.styleIndex(r, c);
        const Line top = m_source.border(r, c, Edge::Top);
        const Line bottom = m_source.border(r, c, Edge::Bottom);
        const Line left = m_source.border(r, c, Edge::Left);
        const Line right = m_source.border(r, c, Edge::Right);
        const quint64 key = quint64(style) << 16 | quint64(top) << 12 | quint64(bottom) << 8
            | quint64(left) << 4 | quint64(right);
        if (key == 0 && !inMerge)
            return nullptr;
        if (lxw_format *known = m_formats.value(key))
            return known;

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
        m_formats.insert(key, f);
        return f;
    }

    lxw_workbook *m_book;
    lxw_worksheet *m_sheet;
    const Worksheet &m_source;
    QList<CutCell> &m_cutCells;
    int m_index;
    bool m_stopped = false;
    QHash<quint64, lxw_format *> m_formats;
    lxw_error m_error = LXW_NO_ERROR;
};

QString temporaryPathBeside(const QString &path)
{
    const QFileInfo info(path);
    for (;;) {
        const QString candidate = info.absoluteDir().filePath(
            QStringLiteral(".%1.%2.tmp").arg(info.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                  QLatin1Char('0')));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString failure(const QString &path, const QString &cause)
{
    return QStringLiteral("ファイル %1 を保存できませんでした。（%2）").arg(QDir::toNativeSeparators(path), cause);
}

} // namespace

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
    // Steps: every row of every worksheet, closing the file, mending it.
    constexpr int kReportEvery = 256;
    int total = 2;
    for (int i = 0; i < workbook.count(); ++i)
        total += workbook.sheet(i).rowCount();
    int done = 0;
    const auto report = [&] { return !progress || progress(done, total); };
    const auto rowWritten = [&] { return ++done % kReportEvery != 0 || report(); };

    const QString temporary = temporaryPathBeside(path);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    lxw_workbook_options options{};
    lxw_workbook *book = workbook_new_opt(temporaryName.constData(), &options);
    if (!book) {
        if (error)
            *error = failure(path, QStringLiteral("メモリ不足"));
        return false;
    }

    lxw_error built = LXW_NO_ERROR;
    bool stopped = false;
    QList<CutCell> cut;
    QList<PackageEdit> mergeCounts;
    for (int i = 0; i < workbook.count(); ++i) {
        const Worksheet &source = workbook.sheet(i);
        lxw_worksheet *sheet = workbook_add_worksheet(book, source.name().toUtf8().constData());
        if (!sheet) {
            built = LXW_ERROR_PARAMETER_VALIDATION;
            break;
        }
        SheetWriter writer(book, sheet, source, cut, i);
        writer.rowWritten = rowWritten;
        const lxw_error sheetError = writer.write();
        if (built == LXW_NO_ERROR)
            built = sheetError;
        if (writer.stopped()) {
            stopped = true;
            break;
        }
        const qint64 merges = qint64(source.merges().size());
        if (merges > kPlaceholderMergeCount) {
            sheet->merged_range_count = kPlaceholderMergeCount;
            mergeCounts.append({"xl/worksheets/sheet" + QByteArray::number(i + 1) + ".xml",
                                mergeCountTag(kPlaceholderMergeCount), mergeCountTag(merges)});
        }
    }
    if (cutCells)
        *cutCells = cut;
    // Closing writes the file and frees the workbook in every case.
    const lxw_error closed = workbook_close(book);
    const lxw_error result = built != LXW_NO_ERROR ? built : closed;
    ++done;
    if (stopped || result != LXW_NO_ERROR || !report()) {
        QFile::remove(temporary);
        if (error && result != LXW_NO_ERROR)
            *error = failure(path, japaneseErrorText(QString::fromUtf8(lxw_strerror(result))));
        return false;
    }
    QString finished = temporary;
    if (!mergeCounts.isEmpty()) {
        finished = temporaryPathBeside(path);
        QString cause;
        const bool mended = editPackage(temporary, finished, mergeCounts, &cause);
        QFile::remove(temporary);
        if (!mended) {
            QFile::remove(finished);
            if (error)
                *error = failure(path, cause);
            return false;
        }
    }
    ++done;
    if (!report()) {
        QFile::remove(finished);
        return false;
    }
    if (std::rename(QFile::encodeName(finished).constData(), QFile::encodeName(path).constData()) != 0) {
        const int code = errno;
        QFile::remove(finished);
        if (error)
            *error = failure(path, japaneseErrorText(QString::fromLocal8Bit(std::strerror(code))));
        return false;
    }
    return true;
}

} // namespace nippo
