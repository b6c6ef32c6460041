/*
 * Writes the 出面集計 workbook with libxlsxwriter. TradeSheetWriter fills one worksheet with the
 * heading, the trade table and the day-by-day matrix at rows taken from TradeSheetLayout, then
 * adds a chart sheet whose series point back at the matrix rows by sheet name. writeTradeWorkbook
 * builds the package in a temporary folder and closes it so that libxlsxwriter writes the file. It
 * then reads the file back and replaces the target through writeFileAtomically. Figures too long
 * for an exact number cell go in as text, and their cells are collected so the caller can name
 * them.
 */
#include "tradeworkbook.h"

#include "common/errortext.h"
#include "common/textfile.h"
#include "rules/tradereport.h"
#include "output/tradechart.h"
#include "output/tradepages.h"
#include "output/workbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace nippo {

namespace {

// This is also the sheet name the chart series refer to, so the worksheet and the chart ranges
// must use the same constant.
const char kSheetName[] = "出面集計";
const char kChartSheetName[] = "グラフ";
const char kFace[] = "ＭＳ Ｐ明朝";

// The cell formats of the sheet, in the exported sheet's face with thin rules.
struct Formats {
    lxw_format *title;
    lxw_format *plain;
    lxw_format *heading;
    lxw_format *sundayHeading;
    lxw_format *name;
    lxw_format *figure;
    lxw_format *totalName;
    lxw_format *totalFigure;

    // Each format is added to the workbook, which owns it and frees it on workbook_close.
    explicit Formats(lxw_workbook *book)
    {
        title = make(book, 14);
        format_set_bold(title);
        plain = make(book, 11);
        heading = ruled(book);
        format_set_align(heading, LXW_ALIGN_CENTER);
        format_set_bg_color(heading, 0xF2F2F2);
        sundayHeading = ruled(book);
        format_set_align(sundayHeading, LXW_ALIGN_CENTER);
        format_set_bg_color(sundayHeading, 0xF2F2F2);
        format_set_font_color(sundayHeading, LXW_COLOR_RED);
        name = ruled(book);
        figure = ruled(book);
        // Grouped by thousands with up to two decimals; 0 as an empty cell.
        format_set_num_format(figure, "#,##0.##;-#,##0.##;;@");
        totalName = ruled(book);
        format_set_bold(totalName);
        // A double rule above the 合計 row sets it off from the trade rows.
        format_set_top(totalName, LXW_BORDER_DOUBLE);
        totalFigure = ruled(book);
        format_set_num_format(totalFigure, "#,##0.##;-#,##0.##;;@");
        format_set_bold(totalFigure);
        format_set_top(totalFigure, LXW_BORDER_DOUBLE);
    }

    static lxw_format *make(lxw_workbook *book, double size)
    {
        lxw_format *format = workbook_add_format(book);
        format_set_font_name(format, kFace);
        format_set_font_size(format, size);
        return format;
    }

    static lxw_format *ruled(lxw_workbook *book)
    {
        lxw_format *format = make(book, 11);
        format_set_border(format, LXW_BORDER_THIN);
        return format;
    }
};

// libxlsxwriter takes UTF-8 C strings, so the returned array must stay alive while the call that
// receives its data runs.
QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

class TradeSheetWriter
{
public:
    TradeSheetWriter(lxw_workbook *book, const TradeReport &report)
        : m_book(book), m_report(report), m_layout(report), m_formats(book)
    {}

    // The cells of the figures written as text.
    const QStringList &textCells() const { return m_textCells; }

    void write(const QString &siteName)
    {
        // Without a worksheet nothing is written, because every cell call needs m_sheet.
        m_sheet = workbook_add_worksheet(m_book, kSheetName);
        if (!m_sheet)
            return;
        worksheet_set_landscape(m_sheet);
        worksheet_set_paper(m_sheet, 9);  // A4
        // One page wide, and as many pages tall as the rows need.
        worksheet_fit_to_pages(m_sheet, 1, 0);
        worksheet_set_column(m_sheet, 0, 0, 18, nullptr);
        // Covers columns 1 up to the matrix's 計 column at days + 1, and at least columns 1 to 5
        // for the table; for example, 3 days gives columns 1 to 5.
        worksheet_set_column(m_sheet, 1, lxw_col_t(std::max<qsizetype>(5, m_report.days().size() + 1)), 8.5, nullptr);
        text(0, 0, QStringLiteral("出面集計"), m_formats.title);
        text(1, 0, siteName, m_formats.plain);
        text(2, 0, QStringLiteral("期間　") + tradePeriodText(m_report), m_formats.plain);
        writeTable();
        writeMatrix();
    }

    void addChart()
    {
        const int lines = int(m_report.lines().size());
        const int days = int(m_report.days().size());
        // With no trades or no days, a plain empty グラフ sheet is added instead of a chart.
        if (lines == 0 || days == 0) {
            workbook_add_worksheet(m_book, kChartSheetName);
            return;
        }
        lxw_chartsheet *sheet = workbook_add_chartsheet(m_book, kChartSheetName);
        lxw_chart *chart = workbook_add_chart(m_book, LXW_CHART_COLUMN_STACKED);
        if (!sheet || !chart)
            return;
        const int heading = m_layout.matrixHeadingRow;
        // Series t reads matrix row heading + 1 + t over columns 1 to days, which are the day
        // columns. It takes its name from column 0 and its categories from the day headings; for
        // example, with the heading at row 11, the second trade's values are on row 13.
        for (int t = 0; t < lines; ++t) {
            lxw_chart_series *series = chart_add_series(chart, nullptr, nullptr);
            chart_series_set_categories(series, kSheetName, lxw_row_t(heading), 1, lxw_row_t(heading), lxw_col_t(days));
            chart_series_set_values(series, kSheetName, lxw_row_t(heading + 1 + t), 1, lxw_row_t(heading + 1 + t),
                                    lxw_col_t(days));
            chart_series_set_name_range(series, kSheetName, lxw_row_t(heading + 1 + t), 0);
            lxw_chart_fill fill{};
            // QColor::rgb carries alpha in its top byte, and the mask keeps the 24-bit RGB that
            // the chart fill takes.
            fill.color = tradeColor(t).rgb() & 0xFFFFFF;
            chart_series_set_fill(series, &fill);
        }
        // Added after the trade series, so its series index equals lines, the index addDayTotals
        // removes from the legend.
        addDayTotals(chart, heading, lines, days);
        const QByteArray title = utf8(tradeDocumentTitle(m_report));
        chart_title_set_name(chart, title.constData());
        chart_axis_set_name(chart->y_axis, "人工");
        chart_legend_set_position(chart, LXW_CHART_LEGEND_RIGHT);
        chartsheet_set_chart(sheet, chart);
        chartsheet_set_landscape(sheet);
        chartsheet_set_paper(sheet, 9);
    }

private:
    // Each day's total above its bar: a last, invisible series of the 合計
    // row whose labels stand at its base, that is on top of the bar; the
    // value axis ends above the highest bar, so the invisible part is cut
    // off, and the legend leaves the series out.
    void addDayTotals(lxw_chart *chart, int heading, int lines, int days)
    {
        // The 合計 row follows the last trade row of the matrix.
        const lxw_row_t totalRow = lxw_row_t(heading + 1 + lines);
        lxw_chart_series *totals = chart_add_series(chart, nullptr, nullptr);
        chart_series_set_categories(totals, kSheetName, lxw_row_t(heading), 1, lxw_row_t(heading), lxw_col_t(days));
        chart_series_set_values(totals, kSheetName, totalRow, 1, totalRow, lxw_col_t(days));
        chart_series_set_name_range(totals, kSheetName, totalRow, 0);
        lxw_chart_fill none{};
        none.none = LXW_TRUE;
        chart_series_set_fill(totals, &none);
        lxw_chart_line noLine{};
        noLine.none = LXW_TRUE;
        chart_series_set_line(totals, &noLine);
        chart_series_set_labels(totals);
        chart_series_set_labels_position(totals, LXW_CHART_LABEL_POSITION_INSIDE_BASE);
        chart_series_set_labels_num_format(totals, "#,##0.##");
        double highest = 0;
        for (int d = 0; d < days; ++d)
            highest = std::max(highest, m_report.dayTotal(d).toDouble());
        chart_axis_set_min(chart->y_axis, 0);
        // For example, a highest day total of 20 gives a maximum of 23. That leaves room above the
        // tallest bar for its label, while the invisible series stacked on it, which reaches 40,
        // is cut off. A chart of all zeros gets 1.
        chart_axis_set_max(chart->y_axis, highest > 0 ? highest * 1.15 : 1);
        // The list of series left out of the legend ends with -1.
        int16_t leftOut[] = {int16_t(lines), -1};
        chart_legend_delete_series(chart, leftOut);
    }

    void text(int row, int column, const QString &value, lxw_format *format)
    {
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8(value).constData(), format);
    }

    // A figure as a number, or as the text of its digits where a number cell
    // would change it.
    void number(int row, int column, ManDays value, lxw_format *format)
    {
        // A figure with more significant digits than Worksheet::kExactNumberDigits is written as
        // the text of its digits. Its A1-style cell name, such as C7 for row 6 and column 2, is
        // kept for the notice.
        if (value.significantDigits() <= Worksheet::kExactNumberDigits) {
            worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value.toDouble(), format);
            return;
        }
        text(row, column, value.text(), format);
        char name[LXW_MAX_CELL_NAME_LENGTH];
        lxw_rowcol_to_cell(name, lxw_row_t(row), lxw_col_t(column));
        m_textCells << QString::fromLatin1(name);
    }

    void writeTableLine(int row, const TradeLine &line, bool total)
    {
        text(row, 0, line.name, total ? m_formats.totalName : m_formats.name);
        lxw_format *figure = total ? m_formats.totalFigure : m_formats.figure;
        // The 日数 column is written directly as a number, without the text fallback used for the
        // other figures.
        worksheet_write_number(m_sheet, lxw_row_t(row), 1, line.days, figure);
        number(row, 2, line.personnel, figure);
        number(row, 3, line.overtime, figure);
        number(row, 4, line.sum(), figure);
    }

    void writeTable()
    {
        const QStringList headings = tradeTableHeadings();
        for (int c = 0; c < headings.size(); ++c)
            text(m_layout.tableHeadingRow, c, headings[c], m_formats.heading);
        // Rows run from tableHeadingRow + 1 with one row per trade, then 合計 in the row after the
        // last trade.
        int row = m_layout.tableHeadingRow + 1;
        for (const TradeLine &line : m_report.lines())
            writeTableLine(row++, line, false);
        writeTableLine(row, m_report.total(), true);
    }

    void writeMatrix()
    {
        const int heading = m_layout.matrixHeadingRow;
        const int days = int(m_report.days().size());
        const int lines = int(m_report.lines().size());
        text(heading, 0, QStringLiteral("職種"), m_formats.heading);
        for (int d = 0; d < days; ++d) {
            const ReportDay &day = m_report.days()[d];
            // Every day heading is told whether the report spans more than one year, and Sundays
            // get the red heading format.
            text(heading, d + 1, dayHeading(day, spansYears(m_report)),
                 day.isSunday() ? m_formats.sundayHeading : m_formats.heading);
        }
        text(heading, days + 1, matrixTotalHeading(), m_formats.heading);
        // r equal to lines is the 合計 row and c equal to days is the 計 column, so both loops run
        // one past the trades and the days.
        for (int r = 0; r <= lines; ++r) {
            const bool total = r == lines;
            text(heading + 1 + r, 0, total ? m_report.total().name : m_report.lines()[r].name,
                 total ? m_formats.totalName : m_formats.name);
            for (int c = 0; c <= days; ++c) {
                lxw_format *format = total ? m_formats.totalFigure : m_formats.figure;
                const ManDays value = matrixCell(m_report, r, c);
                // A day without work stays empty, as in the window and on the page.
                if (value.isZero() && c < days)
                    worksheet_write_blank(m_sheet, lxw_row_t(heading + 1 + r), lxw_col_t(c + 1), format);
                else
                    number(heading + 1 + r, c + 1, value, format);
            }
        }
    }

    lxw_workbook *m_book;
    const TradeReport &m_report;
    TradeSheetLayout m_layout;
    Formats m_formats;
    lxw_worksheet *m_sheet = nullptr;
    QStringList m_textCells;
};

QString failure(const QString &path, const QString &cause)
{
    // The path is shown with native separators, and the cause is passed through japaneseErrorText.
    return QStringLiteral("ファイル %1 を保存できませんでした。（%2）")
        .arg(QDir::toNativeSeparators(path), japaneseErrorText(cause));
}

}  // namespace

// The table heading is at row 4, then L trade rows, 合計 at row 5 + L, two empty rows, and the
// matrix heading at row 8 + L; for example, three trades put the matrix heading at row 11.
TradeSheetLayout::TradeSheetLayout(const TradeReport &report)
    : matrixHeadingRow(tableHeadingRow + int(report.lines().size()) + 4)
{}

bool writeTradeWorkbook(const TradeReport &report, const QString &siteName, const QString &path, QString *error,
                        QStringList *textCells)
{
    // libxlsxwriter writes to a file name: build the package aside, then
    // replace the target in one step.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        if (error)
            *error = failure(path, folder.errorString());
        return false;
    }
    const QString built = folder.filePath(QStringLiteral("trades.xlsx"));
    // QFile::encodeName gives the path in the local 8-bit encoding that the file system expects.
    lxw_workbook *book = workbook_new(QFile::encodeName(built).constData());
    if (!book) {
        // A null workbook is reported as a memory shortage.
        if (error)
            *error = failure(path, QStringLiteral("メモリ不足"));
        return false;
    }
    TradeSheetWriter writer(book, report);
    writer.write(siteName);
    // The worksheet is added before the chart sheet, so it comes first in the workbook.
    writer.addChart();
    if (textCells)
        *textCells = writer.textCells();
    // workbook_close writes the package to the built file and frees the workbook, so errors from
    // writing show up here.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        if (error)
            *error = failure(path, QString::fromUtf8(lxw_strerror(closed)));
        return false;
    }
    QFile file(built);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = failure(path, file.errorString());
        return false;
    }
    // The temporary folder and the built file are removed when folder goes out of scope, after
    // their bytes have been read.
    return writeFileAtomically(path, file.readAll(), error);
}

}  // namespace nippo
