#include "tradepages.h"

#include "rules/tradereport.h"
#include "output/pagecanvas.h"
#include "output/printrun.h"
#include "output/tradechart.h"
#include "output/textfit.h"
#include "document/dates.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace nippo {

namespace {

// Sizes in pixels of a 600 dpi page.
constexpr int kMargin = 120;
constexpr int kHeaderHeight = 470;
constexpr int kGap = 150;
constexpr int kRowHeight = 105;
constexpr int kPadding = 15;
constexpr int kTableWidths[] = {1300, 420, 560, 560, 560};
constexpr int kMatrixNameWidth = 800;
constexpr int kMatrixDayWidth = 158;
constexpr int kMatrixTotalWidth = 330;
constexpr int kDaysPerPage = 31;
constexpr int kChartMinHeight = 1900;

const QString kFace = QStringLiteral("ＭＳ 明朝");  // monospaced: widths follow the characters

CanvasFont pageFont(int size, bool bold = false, const QColor &color = Qt::black)
{
    return CanvasFont{kFace, size, color, bold};
}

// Width of a text as the page measures it, rounded up.
int textWidth(const PageCanvas &canvas, const QString &text, const CanvasFont &font)
{
    return int(std::ceil(canvas.textSize(text, font).width()));
}

// The widest line of a cell text plus the padding on both sides.
int cellWidthFor(const PageCanvas &canvas, const QString &text, const CanvasFont &font)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, textWidth(canvas, line, font));
    return widest + 2 * kPadding;
}

// A table of text cells with ruled borders; the first row is its heading.
struct Grid {
    QList<int> widths;
    QList<QStringList> rows;
    int headingHeight = kRowHeight;
    QList<bool> redHeadings;  // per column
    CanvasFont font = pageFont(8);

    int width() const { return std::accumulate(widths.begin(), widths.end(), 0); }
    int height() const { return headingHeight + int(rows.size() - 1) * kRowHeight; }
};

// A text from `left` in at most `room`, by the fitting rule (textfit.h):
// drawn smaller, then shortened to end in 「…」.
void drawFittedText(PageCanvas &canvas, int left, int y, int room, const QString &text, const CanvasFont &font)
{
    const QSizeF size = canvas.textSize(text, font);
    const QRect box(left, y, room, qCeil(size.height()));
    const TextFit fit = fitText(left, y, size, box, box, smallestScaleFor(font.size));
    CanvasFont fitted = font;
    fitted.scale = fit.scale;
    const QString shown = fit.tooWide
        ? shortenedText(text, room - 1, [&canvas, &fitted](const QString &t) { return canvas.textWidth(t, fitted); })
        : text;
    canvas.drawText(fit.x, fit.y, shown, fitted);
}

// A cell's text inside its borders; a text wider than the cell (a long
// trade name) is fitted from its left.
void drawCellText(PageCanvas &canvas, int left, int top, int width, int height, const QString &text,
                  const CanvasFont &font, Qt::Alignment alignment)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int lineHeight = font.size * 600 / 72 * 6 / 5;
    int y = top + (height - lineHeight * int(lines.size())) / 2 + font.size * 600 / 72 / 10;
    const int room = width - 2 * kPadding;
    for (const QString &line : lines) {
        const int lineWidth = textWidth(canvas, line, font);
        int x = left + kPadding;
        if (lineWidth > room) {
            drawFittedText(canvas, x, y, room, line, font);
            y += lineHeight;
            continue;
        }
        if (alignment & Qt::AlignRight)
            x = left + width - kPadding - lineWidth;
        else if (alignment & Qt::AlignHCenter)
            x = left + (width - lineWidth) / 2;
        canvas.drawText(x, y, line, font);
        y += lineHeight;
    }
}

void drawGrid(PageCanvas &canvas, int left, int top, const Grid &grid)
{
    const int right = left + grid.width();
    const int bottom = top + grid.height();
    int y = top;
    for (int r = 0; r < grid.rows.size(); ++r) {
        const int height = r == 0 ? grid.headingHeight : kRowHeight;
        canvas.drawLine(left, y, right, y, r <= 1 || r == grid.rows.size() - 1 ? 6 : 3, Qt::black);
        int x = left;
        for (int c = 0; c < grid.widths.size(); ++c) {
            CanvasFont font = grid.font;
            if (r == 0 && grid.redHeadings.value(c))
                font.color = Qt::red;
            const Qt::Alignment alignment = r == 0 ? Qt::AlignHCenter : c == 0 ? Qt::AlignLeft : Qt::AlignRight;
            drawCellText(canvas, x, y, grid.widths[c], height, grid.rows[r].value(c), font, alignment);
            x += grid.widths[c];
        }
        y += height;
    }
    canvas.drawLine(left, bottom, right, bottom, 6, Qt::black);
    int x = left;
    for (int c = 0; c <= grid.widths.size(); ++c) {
        canvas.drawLine(x, top, x, bottom, c == 0 || c == grid.widths.size() ? 6 : 3, Qt::black);
        x += grid.widths.value(c);
    }
}

// Widens the columns of a grid from `firstColumn` on to their widest texts.
void widenToContents(const PageCanvas &canvas, Grid &grid, int firstColumn)
{
    for (const QStringList &row : std::as_const(grid.rows)) {
        for (int c = firstColumn; c < grid.widths.size(); ++c)
            grid.widths[c] = std::max(grid.widths[c], cellWidthFor(canvas, row.value(c), grid.font));
    }
}

// Pages filled from the top: each starts with the heading lines.
class PageFlow
{
public:
    PageFlow(PageDevice &device, const TradeReport &report, const QString &siteName)
        : m_device(device), m_report(report), m_siteName(siteName)
    {}

    bool begin()
    {
        m_canvas = m_device.begin(tradeDocumentTitle(m_report));
        if (!m_canvas)
            return false;
        drawHeading();
        return true;
    }

    // Moves to a new page unless `height` fits below what is drawn.
    bool makeRoom(int height)
    {
        if (m_y + height <= bottom())
            return true;
        if (!m_device.newPage())
            return false;
        drawHeading();
        return true;
    }

    PageCanvas &canvas() { return *m_canvas; }
    int y() const { return m_y; }
    void advance(int height) { m_y += height + kGap; }
    int bottom() const { return m_canvas->height() - kMargin; }
    int right() const { return m_canvas->width() - kMargin; }

private:
    void drawHeading()
    {
        m_canvas->drawText(kMargin, kMargin, QStringLiteral("出面集計"), pageFont(16, true));
        const QString period = QStringLiteral("期間　") + tradePeriodText(m_report);
        const int periodLeft = right() - textWidth(*m_canvas, period, pageFont(10));
        // The site name ends a gap before the period.
        drawFittedText(*m_canvas, kMargin, kMargin + 240, periodLeft - kGap - kMargin, m_siteName, pageFont(10));
        m_canvas->drawText(periodLeft, kMargin + 240, period, pageFont(10));
        m_y = kMargin + kHeaderHeight;
    }

    PageDevice &m_device;
    const TradeReport &m_report;
    QString m_siteName;
    PageCanvas *m_canvas = nullptr;
    int m_y = 0;
};

QList<QStringList> tableRows(const TradeReport &report)
{
    QList<QStringList> rows{tradeTableHeadings()};
    for (const TradeLine &line : report.lines())
        rows << groupedTradeTableRow(line);
    rows << groupedTradeTableRow(report.total());
    return rows;
}

// Rows that fit in `height` below a heading row (at least one).
int rowsFitting(int height, int headingHeight)
{
    return std::max(1, (height - headingHeight) / kRowHeight);
}

// The table, split over pages where it is too long, with the chart beside
// its first part.
bool drawTableAndChart(PageFlow &flow, const TradeReport &report)
{
    const QList<QStringList> rows = tableRows(report);
    Grid grid;
    grid.widths = {std::begin(kTableWidths), std::end(kTableWidths)};
    // The figures' columns as wide as their widest figure; names are cut.
    grid.rows = rows;
    widenToContents(flow.canvas(), grid, 1);
    int next = 1;
    bool first = true;
    while (next < rows.size()) {
        if (!flow.makeRoom(kRowHeight * 3))
            return false;
        const int count = std::min(int(rows.size()) - next, rowsFitting(flow.bottom() - flow.y(), kRowHeight));
        grid.rows = QList<QStringList>{rows.first()} + rows.mid(next, count);
        drawGrid(flow.canvas(), kMargin, flow.y(), grid);
        int height = grid.height();
        if (first) {
            const int chartLeft = kMargin + grid.width() + kGap;
            const int chartHeight = std::min(flow.bottom() - flow.y(), std::max(height, kChartMinHeight));
            const QSize size(flow.right() - chartLeft, chartHeight);
            flow.canvas().drawImage(chartLeft, flow.y(), flow.right(), flow.y() + chartHeight,
                                    tradeChartImage(report, size / 2));
            height = std::max(height, chartHeight);
            first = false;
        }
        flow.advance(height);
        next += count;
    }
    return true;
}

// The day and its weekday; the month too at the start of a part and where
// the month differs from the day before, and the year with the month when
// the days span years.
QString pageDayHeading(const TradeReport &report, int day, bool partStart)
{
    const ReportDay &shown = report.days()[day];
    const bool withYear = spansYears(report);
    if (!shown.date.isValid())
        return dayHeading(shown, withYear);
    const QDate before = day > 0 ? report.days()[day - 1].date : QDate();
    const bool newMonth =
        partStart || !before.isValid() || before.month() != shown.date.month() || before.year() != shown.date.year();
    const QString date = newMonth ? monthDayText(shown.date, withYear) : QString::number(shown.date.day());
    return date + QLatin1Char('\n') + weekdayName(shown.date);
}

// How the matrix is laid out: its font, the widths of a day and of the
// total column, and how many days one part takes.
struct MatrixLayout {
    CanvasFont font;
    int dayWidth = kMatrixDayWidth;
    int totalWidth = kMatrixTotalWidth;
    int daysPerPart = kDaysPerPage;
};

QString matrixText(const TradeReport &report, int row, int column)
{
    const ManDays value = matrixCell(report, row, column);
    return value.isZero() && column < report.days().size() ? QString() : value.groupedText();
}

// Every figure and heading fits its cell: a month of days at 7 pt when the
// page is wide enough, else at 6 pt, and at 6 pt as many days as fit,
// the rest continuing in further parts.
MatrixLayout layoutMatrix(const PageCanvas &canvas, const TradeReport &report, int available)
{
    const int days = int(report.days().size());
    const int lines = int(report.lines().size()) + 1;
    MatrixLayout layout;
    for (const int size : {7, 6}) {
        layout.font = pageFont(size);
        layout.dayWidth = kMatrixDayWidth;
        layout.totalWidth = kMatrixTotalWidth;
        for (int d = 0; d < days; ++d) {
            layout.dayWidth =
                std::max(layout.dayWidth, cellWidthFor(canvas, pageDayHeading(report, d, true), layout.font));
            for (int r = 0; r < lines; ++r)
                layout.dayWidth =
                    std::max(layout.dayWidth, cellWidthFor(canvas, matrixText(report, r, d), layout.font));
        }
        for (int r = 0; r < lines; ++r)
            layout.totalWidth =
                std::max(layout.totalWidth, cellWidthFor(canvas, matrixText(report, r, days), layout.font));
        const int room = available - kMatrixNameWidth - layout.totalWidth;
        layout.daysPerPart = std::clamp(room / layout.dayWidth, 1, kDaysPerPage);
        if (layout.daysPerPart >= std::min(std::max(days, 1), kDaysPerPage))
            break;
    }
    return layout;
}

// The matrix in parts of at most a month of days and as many trades as fit.
bool drawMatrix(PageFlow &flow, const TradeReport &report)
{
    const int days = int(report.days().size());
    const int lines = int(report.lines().size()) + 1;
    const int headingHeight = kRowHeight * 2;
    const MatrixLayout layout = layoutMatrix(flow.canvas(), report, flow.right() - kMargin);
    for (int firstDay = 0; firstDay == 0 || firstDay < days; firstDay += layout.daysPerPart) {
        const int dayCount = std::min(layout.daysPerPart, days - firstDay);
        const bool lastPart = firstDay + dayCount >= days;
        Grid grid;
        grid.font = layout.font;
        grid.headingHeight = headingHeight;
        grid.widths << kMatrixNameWidth;
        QStringList heading{QStringLiteral("職種")};
        grid.redHeadings << false;
        for (int d = firstDay; d < firstDay + dayCount; ++d) {
            grid.widths << layout.dayWidth;
            heading << pageDayHeading(report, d, d == firstDay);
            grid.redHeadings << report.days()[d].isSunday();
        }
        if (lastPart) {
            grid.widths << layout.totalWidth;
            heading << matrixTotalHeading();
        }
        for (int next = 0; next < lines;) {
            if (!flow.makeRoom(headingHeight + kRowHeight * 3))
                return false;
            const int count = std::min(lines - next, rowsFitting(flow.bottom() - flow.y(), headingHeight));
            grid.rows = {heading};
            for (int r = next; r < next + count; ++r) {
                QStringList cells{r < lines - 1 ? report.lines()[r].name : report.total().name};
                for (int d = firstDay; d < firstDay + dayCount; ++d)
                    cells << matrixText(report, r, d);
                if (lastPart)
                    cells << matrixText(report, r, days);
                grid.rows << cells;
            }
            drawGrid(flow.canvas(), kMargin, flow.y(), grid);
            flow.advance(grid.height());
            next += count;
        }
    }
    return true;
}

}  // namespace

QString tradeDocumentTitle(const TradeReport &report)
{
    return QStringLiteral("出面集計【%1】").arg(tradePeriodText(report));
}

bool printTradeReport(const TradeReport &report, const QString &siteName, PageDevice &device)
{
    PageFlow flow(device, report, siteName);
    if (!flow.begin())
        return false;
    const bool drawn = drawTableAndChart(flow, report) && drawMatrix(flow, report);
    return device.end() && drawn;
}

}  // namespace nippo
