/*
 * Draws one record row of a site as the printed daily sheet on a PageCanvas. SheetPainter holds
 * the layout in device pixels, partly fixed and partly derived from the canvas size. It also holds
 * a current font and pen colour that each step changes for the steps after it, so draw() must run
 * its steps in its order. Field texts go through fieldText(), which fits them into the ruled box
 * around them, and figures go through figure(). Both note what had to be shortened or hidden in a
 * SheetFitting, which drawPrintedSheet() returns.
 */
#include "printedsheet.h"

#include "common/text.h"
#include "rules/figures.h"
#include "rules/totalslayout.h"
#include "output/pagecanvas.h"
#include "output/textfit.h"
#include "rules/sealmaker.h"
#include "document/dates.h"
#include "document/fieldschema.h"
#include "document/site.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace nippo {

namespace {

// Navy for the header texts, red for inspection remarks and the drawn seal, black for rules and
// body text.
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlack(0x00, 0x00, 0x00);

// Room kept between a fitted text and a rule: half the heavy pen and a gap.
constexpr double kRuleClearance = 12;

// Halves go to the even neighbour.
int px(double value)
{
    // With the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(value));
}

// Encodes in one pass when every character can be encoded. Otherwise it encodes one code point at
// a time, keeping a surrogate pair together, and puts a single "?" for each one that fails or
// yields nothing. The byte count feeds codePageLength(), which the layout uses as a width.
QByteArray codePageBytes(const QString &text)
{
    QStringEncoder whole("windows-31j", QStringConverter::Flag::Stateless);
    QByteArray bytes = whole.encode(text);
    if (!whole.hasError())
        return bytes;
    bytes.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            one += text[++i];
        QStringEncoder single("windows-31j", QStringConverter::Flag::Stateless);
        const QByteArray encoded = single.encode(one);
        bytes += single.hasError() || encoded.isEmpty() ? QByteArray("?") : encoded;
    }
    return bytes;
}

// Part `part` of a field's caption on the printed sheet.
QString printedCaption(SheetField field, int part = 0)
{
    // value() gives an empty string when the caption has fewer parts.
    return captionParts(field, CaptionPlace::Printed).value(part);
}

// The page being drawn: the canvas, the record and the font that carries
// over from one text to the next.
class SheetPainter
{
public:
    // Derived layout, here for a 6820 by 4800 canvas: x2 is 6800 and bottom is 4600. A names
    // column px6 is (6800 - 4628) / 6 = 362, a work row j is (4600 - 1090) / 15 = 234, and j2 is
    // 117.
    SheetPainter(PageCanvas &canvas, const Site &site, int row) : m_canvas(canvas), m_site(site), m_row(row)
    {
        m_font.face = QStringLiteral("ＭＳ Ｐ明朝");
        m_font.color = kNavy;
        m_font.size = 10;
        x2 = canvas.width() - 20;
        bottom = canvas.height() - y2;
        px6 = (x2 - px3) / 6.0;
        j = (canvas.height() - y2 - py1) / 15.0;
        j2 = j / 2;
    }

    const SheetFitting &fitting() const { return m_fitting; }

    void draw();

private:
    // This sheet's row of the site's records.
    const QString &cell(int column) const { return m_site.records.cell(m_row, column); }
    // A seal value of the sheet; a sheet without its own takes the settings' value.
    QString sealValue(int i) const
    {
        const QString &own = cell(sealColumn(i));
        return isBlank(own) ? m_site.seal.value(i) : own;
    }
    void text(double x, double y, const QString &s)
    {
        // Drawn as is in the carried font, with no fitting; blank texts are skipped.
        if (!isBlank(s))
            m_canvas.drawText(px(x), px(y), s, m_font);
    }
    void line(double xa, double ya, double xb, double yb, int pen)
    {
        m_canvas.drawLine(px(xa), px(ya), px(xb), px(yb), pen, m_penColor);
    }

    // A field's text kept inside its box (see fitText).
    void fieldText(double x, double y, const QString &s, const QRect &box);
    // The box between the ruled lines at these positions.
    QRect between(double left, double top, double right, double bottom) const;
    // The box without the halves of the lines around it.
    QRect inside(const QRect &box) const;
    // The strip above the frame, whose top is at 400.
    QRect headerMargin() const { return between(x1, 0, x2, 400); }
    // Box m of the names row: 0 site agent, 1 chief engineer, 2 to 5 site staff.
    QRect nameBox(int m) const { return between(px3 + m * px6, 500, px3 + (m + 1) * px6, 780); }
    // The work table's cell around a point of a work line.
    QRect workCellAt(double x, double y) const;
    QRect totalsCell(int t, int r) const;

    void header();
    void captions();
    void seal();
    void ruling();
    void dateLine(int column, int y);
    void staff();
    void workLine(int k);
    void number(int line, Figure kind, double left, double right, int y);
    void figure(double left, double right, double limit, double y, const QString &s, const QString &place);
    void totals();
    void notes();
    void directSeal();
    void imageSeal();

    PageCanvas &m_canvas;
    const Site &m_site;
    int m_row;
    CanvasFont m_font;
    SheetFitting m_fitting;
    QColor m_penColor = kBlack;

    // Fixed positions in device pixels: x1 and y1 are the page margin, y2 the bottom margin, and
    // py1 the top of the work table. px1 to px7 are column rules; px3 starts the right-hand block
    // of names, totals and notes.
    static constexpr int x1 = 20;
    static constexpr int y1 = 20;
    static constexpr int y2 = 200;
    static constexpr int py1 = 1090;
    static constexpr int px1 = 4200;
    static constexpr int px2 = 2020;
    static constexpr int px3 = 4628;
    static constexpr int px4 = 4414;
    static constexpr int px5 = 3986;
    static constexpr int px7 = 2356;
    int x2;
    int bottom;
    double px6;
    double j;
    double j2;
};

// The font carries over, so order matters. After the names it is reset to the sheet's default face
// at 8 points in black, and the pen to black, undoing the red the drawn seal leaves.
void SheetPainter::draw()
{
    header();
    m_font.size = 8;
    captions();
    ruling();
    dateLine(kInstructionDateColumn, 459);
    dateLine(kWorkDateColumn, 648);

    const PrintOptions &options = m_site.printOptions;
    const bool sealUse = m_site.basic.useSealImage;
    // With the seal image in use, the site agent's name is not written; the seal takes its box.
    if (!sealUse && !options.hideSiteAgent) {
        const QString &agent = cell(kSiteAgentColumn);
        // Starts 30 px further left per character, so names of any length sit roughly around 4790.
        fieldText(4790 - 30 * agent.size(), 600, agent, nameBox(0));
    }
    if (sealUse)
        seal();
    m_font = CanvasFont{QStringLiteral("ＭＳ Ｐ明朝"), 8, kBlack, false};
    m_penColor = kBlack;
    staff();
    for (int k = 1; k <= kWorkRowCount; ++k)
        workLine(k);
    totals();
    notes();
}

void SheetPainter::header()
{
    // The number, company and title keep the constructor's navy; the font turns black after the
    // title.
    fieldText(x1 + 20, y1 + 280, printedCaption(SheetField::No) + cell(kNoColumn), headerMargin());
    const QString &company = m_site.basic.company;
    // Right-aligned by byte count, 40 px per byte and 100 px in from x2: a 10-byte name on a frame
    // ending at 6800 starts at 6300.
    fieldText(x2 - 40 * codePageLength(company) - 100, 300, company, headerMargin());

    m_font.size = 15;
    fieldText(x1 + 140, y1 + 510, m_site.basic.title + QStringLiteral("  ") + m_site.basic.subtitle,
              between(x1, 400, px2, 780));

    m_font.color = kBlack;
    m_font.size = 9;
    text(px2 + 50, 459, printedCaption(SheetField::InstructionDate));
    text(px2 + 50, 648, printedCaption(SheetField::WorkDate));

    m_font.size = 8;
    text(px1 + 120, 416, printedCaption(SheetField::Weather));
    const QString &weather = cell(kWeatherColumn);
    fieldText(px1 + 220 - 33 * weather.size(), 600, weather, between(px1, 500, px3, 780));
    text(px1 + px6 + 81, 416, printedCaption(SheetField::SiteAgent));
    text(px1 + 2 * px6 + 81, 416, printedCaption(SheetField::ChiefEngineer));
    text(px1 + 4 * px6 + 175, 416, printedCaption(SheetField::SiteStaff));
    text(278, 845, printedCaption(SheetField::FocusLines, 0));
    text(278, 952, printedCaption(SheetField::FocusLines, 1));

    m_font.size = 9;
    fieldText(970, 845, cell(kFocusLine1Column), between(930, 780, px7, py1));
    fieldText(970, 952, cell(kFocusLine2Column), between(930, 780, px7, py1));
    // The site name shares its line with its caption and is fitted between px7 and px3.
    fieldText(2410, 900, printedCaption(SheetField::SiteName) + cell(kSiteNameColumn), between(px7, 780, px3, py1));
}

void SheetPainter::captions()
{
    // Part `part` of the field's printed caption at (x, y).
    struct Caption {
        SheetField field;
        int part;
        int x;
        int y;
    };
    // Totals parts 1 to 4 appear twice, the second set 1075 px to the right for the right-hand
    // block.
    static const Caption table[] = {
        {SheetField::Totals, 0, 5440, 825},       {SheetField::Totals, 1, 4650, 982},
        {SheetField::Totals, 2, 5029, 982},       {SheetField::Totals, 3, 5210, 982},
        {SheetField::Totals, 4, 5529, 982},       {SheetField::Totals, 1, 5725, 982},
        {SheetField::Totals, 2, 6104, 982},       {SheetField::Totals, 3, 6285, 982},
        {SheetField::Totals, 4, 6604, 982},       {SheetField::Trade, 0, 70, 1175},
        {SheetField::Responsible, 0, 460, 1130},  {SheetField::Responsible, 1, 452, 1210},
        {SheetField::Confirmation, 0, 720, 1130}, {SheetField::Confirmation, 1, 701, 1210},
        {SheetField::Content1, 0, 1310, 1175},    {SheetField::Safety1, 0, 2796, 1175},
        {SheetField::Planned, 0, 3800, 1130},     {SheetField::Planned, 1, 3800, 1210},
        {SheetField::Actual, 0, 4020, 1130},      {SheetField::Actual, 1, 4020, 1210},
        {SheetField::Overtime, 0, 4240, 1130},    {SheetField::Overtime, 1, 4240, 1210},
        {SheetField::Inspection, 0, 4450, 1130},  {SheetField::Inspection, 1, 4433, 1210},
        {SheetField::Patrol, 0, 4780, 2276},      {SheetField::Patrol, 1, 4783, 2356},
        {SheetField::Notes, 0, 4780, 2668},       {SheetField::Notes, 1, 5010, 2635},
        {SheetField::Notes, 2, 5090, 2705},
    };
    for (const Caption &c : table)
        text(c.x, c.y, printedCaption(c.field, c.part));
}

void SheetPainter::ruling()
{
    // Pens: 11 for the outer frame, 6 for main rules, 2 for the thin row lines.
    m_canvas.drawRect(x1, 400, x2, bottom, 11, m_penColor);
    line(px1, 500, x2, 500, 6);
    line(px2, 590, px1, 590, 6);
    line(x1, 780, x2, 780, 6);
    line(px3, 945, x2, 945, 6);
    line(x1, py1, x2, py1, 6);
    // Right-hand block below py1, in half rows: thin lines at each of the first 8, heavy ones at
    // 9, 13 and 15, which bound the totals, patrol and notes areas.
    for (int k = 1; k <= 8; ++k)
        line(px3, py1 + k * j2, x2, py1 + k * j2, 2);
    for (int k : {9, 13, 15})
        line(px3, py1 + k * j2, x2, py1 + k * j2, 6);
    // Work table: 14 thin lines one row j apart, leaving 15 rows between py1 and bottom.
    for (int k = 1; k <= 14; ++k)
        line(x1, py1 + k * j, px3, py1 + k * j, 2);
    for (int x : {px2, px1})
        line(x, 400, x, 780, 6);
    for (int x : {px7, px3})
        line(x, 400, x, bottom, 6);
    // The first of these is the planned-figure rule, as far left of px5 as px1 is right of it:
    // 3986 - 214 = 3772.
    for (int x : {px5 - (px1 - px5), px5, px1, px4})
        line(x, py1, x, bottom, 6);
    for (int m : {1, 2})
        line(px3 + m * px6, 400, px3 + m * px6, 780, 6);
    for (int m : {3, 4, 5})
        line(px3 + m * px6, 500, px3 + m * px6, 780, 6);
    // Totals column rules in units of px6, running from the header line at 945 to the end of the
    // totals; the rule at 2.4 also runs through the patrol lines.
    for (double m : {1.0, 1.6, 3.0, 4.0, 4.6, 5.4})
        line(px3 + m * px6, 945, px3 + m * px6, py1 + 9 * j2, 6);
    line(px3 + 2.4 * px6, 945, px3 + 2.4 * px6, py1 + 13 * j2, 6);
    for (int x : {430, 680})
        line(x, py1, x, bottom, 6);
    line(930, 780, 930, bottom, 6);
}

void SheetPainter::dateLine(int column, int y)
{
    const QString &stored = cell(column);
    if (isBlank(stored))
        return;
    const QDate date = readDate(stored);
    const QString era = eraName(date);
    // The era year as the era date text writes it ("元" for the first year).
    const QString eraText = eraDateText(date);
    // The year is whatever lies between the era name and 年, so the first year's special form and
    // digits are both taken.
    const QString year = eraText.mid(era.size(), eraText.indexOf(QStringLiteral("年")) - era.size());
    // A fixed layout of spaced parts: era, year, month, day, then the weekday in brackets.
    text(2530, y,
         era + QStringLiteral(" ") + year + QStringLiteral(" 年  ") + QString::number(date.month())
             + QStringLiteral(" 月  ") + QString::number(date.day()) + QStringLiteral(" 日      (  ")
             + weekdayName(date) + QStringLiteral("曜日  ) "));
}

void SheetPainter::staff()
{
    const PrintOptions &options = m_site.printOptions;
    if (!options.hideChiefEngineer) {
        const QString &name = cell(kChiefEngineerColumn);
        // Each name box lies px6 right of the one before, so the start shifts by px6 per box;
        // staff member i uses box i + 1.
        fieldText(4790 - 30 * name.size() + px6, 600, name, nameBox(1));
    }
    if (!options.hideSiteStaff) {
        for (int i = 1; i <= kSiteStaffCount; ++i) {
            const QString &name = cell(siteStaffColumn(i));
            fieldText(4790 - 30 * name.size() + (i + 1) * px6, 600, name, nameBox(i + 1));
        }
    }
}

void SheetPainter::workLine(int k)
{
    const PrintOptions &options = m_site.printOptions;
    const int y = 1400 + (k - 1) * px(j);

    const QString &trade = cell(workRowColumn(k, WorkField::Trade));
    const qsizetype n = trade.size();
    m_font.size = 8;
    const QRect tradeBox = workCellAt(x1, y);
    // Longer trades start further left, and from six characters on they drop a point or two.
    if (n <= 4) {
        fieldText(90, y, trade, tradeBox);
    } else if (n == 5) {
        fieldText(54, y, trade, tradeBox);
    } else if (n == 6) {
        m_font.size = 7;
        fieldText(48, y, trade, tradeBox);
    } else {
        m_font.size = 6;
        fieldText(25, y, trade, tradeBox);
    }
    m_font.size = 8;

    const QString &responsible = cell(workRowColumn(k, WorkField::Responsible));
    // One- and two-character names start further right so they sit nearer the middle of the
    // column.
    const int responsibleX = responsible.size() == 1 ? 518 : responsible.size() == 2 ? 485 : 452;
    fieldText(responsibleX, y, responsible, workCellAt(responsibleX, y));

    if (!options.hideConfirmation) {
        const QString &sign = cell(workRowColumn(k, WorkField::Confirmation));
        const int signX = sign.size() == 1 ? 770 : sign.size() == 2 ? 737 : 704;
        fieldText(signX, y, sign, workCellAt(signX, y));
    }

    struct TextLine {
        WorkField field;
        int x;
        int dy;
    };
    static const TextLine lines[] = {
        {WorkField::Content1, 970, -40},
        {WorkField::Content2, 970, 40},
        {WorkField::Safety1, 2410, -40},
        {WorkField::Safety2, 2410, 40},
    };
    for (const TextLine &l : lines) {
        const QString &s = cell(workRowColumn(k, l.field));
        // Width is judged in encoded bytes: over 46 gives 6 points, over 42 gives 7, otherwise 8.
        const int b = isBlank(s) ? int(s.size()) : codePageLength(s);
        m_font.size = b > 46 ? 6 : b > 42 ? 7 : 8;
        fieldText(l.x, y + l.dy, s, workCellAt(l.x, y));
    }

    // Each figure ends just inside the right rule of its column.
    m_font.size = 10;
    // The planned rule. Each figure lies between one rule plus the clearance and the next rule
    // minus it.
    const double plannedRule = px5 - (px1 - px5);
    number(k, Figure::Planned, plannedRule + kRuleClearance, px5 - kRuleClearance, y);
    number(k, Figure::Actual, px5 + kRuleClearance, px1 - kRuleClearance, y);
    number(k, Figure::Overtime, px1 + kRuleClearance, px4 - kRuleClearance, y);

    if (!options.hideInspection) {
        const QString &remark = cell(workRowColumn(k, WorkField::Inspection));
        if (!isBlank(remark)) {
            // With px6 at 362 the anchor is 3920 + 651.6 = 4571.6. Longer remarks start further
            // left, and three or more characters drop to 7 points.
            const double anchor = 3920 + 1.8 * px6;
            m_font.color = kRed;
            m_font.size = 8;
            const QRect box = workCellAt(anchor, y);
            if (remark.size() == 1) {
                fieldText(anchor - 85, y, remark, box);
            } else if (remark.size() == 2) {
                fieldText(anchor - 112, y, remark, box);
            } else {
                m_font.size = 7;
                fieldText(anchor - 135, y, remark, box);
            }
            // Size and colour return to the defaults for the next line.
            m_font.size = 8;
            m_font.color = kBlack;
        }
    }
}

// A figure of work line `line` in the form the screen shows ("#,##0.##"),
// right-aligned on `right`; nothing when it is 0.
void SheetPainter::number(int line, Figure kind, double left, double right, int y)
{
    const RecordList &list = m_site.records;
    // printedNumberText() gives nothing for 0, so zero figures leave the cell empty.
    const QString s = printedNumberText(figureAt(list, m_row, line, kind));
    // limit equals right here, so a figure always ends at its column's right bound.
    if (!s.isEmpty())
        figure(left, right, right, y, s, figurePlace(list, m_row, line, kind));
}

// Right-aligned by its measured width: the right edge on `right`, or, for a
// figure wider than the room down to `left`, on `limit` (the column's rule
// less the clearance); fitted between `left` and `limit` by the figure rule
// (fitFigure). A figure shown as 「###」 is told with its place. The font
// size then returns to what it was.
void SheetPainter::figure(double left, double right, double limit, double y, const QString &s, const QString &place)
{
    const int size = m_font.size;
    CanvasFont font = m_font;
    // The measuring callback varies only the point size of a copy, leaving m_font untouched while
    // fitFigure tries sizes.
    const FigureFit fit = fitFigure(s, size, limit - left, [this, &font](const QString &text, int points) {
        font.size = points;
        return m_canvas.textWidth(text, font);
    });
    if (!fit.whole)
        m_fitting.hiddenFigures << QStringLiteral("%1「%2」").arg(place, s);
    // An ideographic space is one em wide: half the em given up keeps a
    // smaller figure on the line's middle.
    const QString em(QChar(0x3000));
    const double fullEm = m_canvas.textWidth(em, m_font);
    m_font.size = fit.points;
    // A 10-point em at 600 dpi is about 83 px and an 8-point one about 67, so an 8-point figure is
    // drawn about 8 px lower.
    const double lower = (fullEm - m_canvas.textWidth(em, m_font)) / 2;
    m_font.widthScale = fit.widthScale;
    const double width = m_canvas.textWidth(fit.text, m_font);
    // A figure that fits between left and right ends on right; a wider one ends on limit.
    text((width <= right - left ? right : limit) - width, y + lower, fit.text);
    m_font.widthScale = 1.0;
    m_font.size = size;
}

void SheetPainter::totals()
{
    // Right edges of the left block's figures (today, overtime, cumulative)
    // where the estimate ended them, the right block's 1080 further; the
    // rules on their left in units of px6.
    const double rights[] = {5175, 5475, 5689};
    const double rules[] = {1, 1.6, 2.4, 3};
    constexpr double kRightBlockOffset = 1080;
    // Each totals line is half a row high, with its text 30 px below the line's top.
    for (int r = 0; r < kTotalsLines; ++r) {
        const double y = py1 + 30 + r * j2;
        // Columns 0 and 4 hold the trades of the two blocks; columns 1 to 3 and 5 to 7 hold their
        // figures.
        auto at = [&](int t) -> const QString & { return cell(totalsColumn(t, r)); };

        const QString &trade = at(0);
        const qsizetype n = trade.size();
        m_font.size = 6;
        if (n <= 4) {
            // The base moves right as the trade lengthens, so longer trades shift left by less
            // than 33 px a character; seven or more also sit 1 or 3 px lower.
            fieldText(4835 - 33 * n, y, trade, totalsCell(0, r));
        } else if (n == 5) {
            fieldText(4845 - 33 * n, y, trade, totalsCell(0, r));
        } else if (n == 6) {
            fieldText(4853 - 33 * n, y, trade, totalsCell(0, r));
        } else if (n == 7) {
            fieldText(4860 - 33 * n, y + 1, trade, totalsCell(0, r));
        } else {
            fieldText(4900 - 33 * n, y + 3, trade, totalsCell(0, r));
        }

        // A right-block trade of seven or more characters (such as the line
        // of the other trades) is fitted into its column.
        const QString &right = at(4);
        if (right.size() <= 5) {
            m_font.size = 8;
            fieldText(5880 - 33 * right.size(), y, right, totalsCell(4, r));
        } else if (right.size() == 6) {
            m_font.size = 7;
            fieldText(5905 - 33 * right.size(), y, right, totalsCell(4, r));
        } else {
            m_font.size = 6;
            fieldText(px3 + 3 * px6 + kRuleClearance, y + 1, right, totalsCell(4, r));
        }

        m_font.size = 8;
        for (int block = 0; block < 2; ++block) {
            for (int f = 0; f < 3; ++f) {
                const int column = 4 * block + 1 + f;
                const QString shown = totalsDisplayText(column, at(column));
                if (!shown.isEmpty()) {
                    // Block 1 adds three px6 to the rules and 1080 to the right edge. For f 0,
                    // left is 4628 + 4 × 362 + 12 = 6088, limit is 4628 + 4.6 × 362 - 12 ≈ 6281,
                    // and the right edge is 6255.
                    const double left = px3 + (rules[f] + 3 * block) * px6 + kRuleClearance;
                    const double limit = px3 + (rules[f + 1] + 3 * block) * px6 - kRuleClearance;
                    figure(left, rights[f] + kRightBlockOffset * block, limit, y, shown,
                           totalsFigurePlace(cell(kNoColumn), column, r));
                }
            }
        }
    }
}

void SheetPainter::notes()
{
    m_font.size = 8;
    const QRect patrolBox = between(px3 + 2.4 * px6, py1 + 9 * j2, x2, py1 + 13 * j2);
    // Patrol lines start at half row 9 and notes at half row 15, each line one half row further
    // down.
    for (int i = 0; i < kPatrolLineCount; ++i)
        fieldText(5500, py1 + 30 + (9 + i) * j2, cell(patrolColumn(i + 1)), patrolBox);
    const QRect notesBox = between(px3, py1 + 15 * j2, x2, bottom);
    for (int i = 0; i < kNotesLineCount; ++i)
        fieldText(4680, py1 + 20 + (15 + i) * j2, cell(notesColumn(i + 1)), notesBox);
}

void SheetPainter::fieldText(double x, double y, const QString &s, const QRect &box)
{
    if (isBlank(s))
        return;
    const QRect inner = inside(box);
    // fitText gets the text's measured cell, the ruled box, its inner part and the smallest scale
    // allowed for the size. It returns the position, the scale to draw at and whether the text
    // still does not fit.
    const TextFit fit = fitText(px(x), px(y), m_canvas.textSize(s, m_font), box, inner, smallestScaleFor(m_font.size));
    CanvasFont font = m_font;
    font.scale = fit.scale;
    if (!fit.tooWide) {
        m_canvas.drawText(fit.x, fit.y, s, font);
        return;
    }
    // Whole pixels: the drawn text's cell is rounded up.
    const double room = inner.width() - 1;
    // Each shortened text is counted in the fitting.
    ++m_fitting.shortened;
    m_canvas.drawText(fit.x, fit.y,
                      shortenedText(s, room, [this, &font](const QString &t) { return m_canvas.textWidth(t, font); }),
                      font);
}

QRect SheetPainter::between(double left, double top, double right, double bottom) const
{
    // Right and bottom are pulled in by one because a QRect built from corner points includes
    // both: between(20, 0, 6800, 400) spans x 20 to 6799.
    return QRect(QPoint(px(left), px(top)), QPoint(px(right) - 1, px(bottom) - 1));
}

QRect SheetPainter::inside(const QRect &box) const
{
    // Half the pen of the frame (11) or of an inner line (6).
    const auto half = [](bool frame) { return frame ? 6 : 3; };
    // Only edges lying on the outer frame (x1, 400, x2 or bottom) lose 6 px; every other edge
    // loses 3.
    const int right = box.x() + box.width();
    const int lower = box.y() + box.height();
    return QRect(QPoint(box.x() + half(box.x() == x1), box.y() + half(box.y() == 400)),
                 QPoint(right - half(right == x2) - 1, lower - half(lower == bottom) - 1));
}

QRect SheetPainter::workCellAt(double x, double y) const
{
    const double edges[] = {x1, 430, 680, 930, px7, px5 - (px1 - px5), px5, px1, px4, px3};
    // The first edge right of x closes the cell, and clamping keeps a left edge and stops at px3.
    // With x at 970, y at 1400 and j at 234, the cell runs from 930 to px7 in row 1, from y 1324
    // to 1558.
    const double *right = std::upper_bound(std::begin(edges), std::end(edges), x);
    right = std::clamp(right, std::begin(edges) + 1, std::end(edges) - 1);
    // Row 0 is the caption row; points above or below the table fall into the first or last work
    // row.
    const int k = std::clamp(int(std::floor((y - py1) / j)), 1, kWorkRowCount);
    return between(*(right - 1), py1 + k * j, *right, py1 + (k + 1) * j);
}

QRect SheetPainter::totalsCell(int t, int r) const
{
    // Totals column t runs between edges t and t + 1, in units of px6 from px3; row r is half a
    // work row high.
    static const double edges[] = {0, 1, 1.6, 2.4, 3, 4, 4.6, 5.4, 6};
    return between(px3 + edges[t] * px6, py1 + r * j2, px3 + edges[t + 1] * px6, py1 + (r + 1) * j2);
}

void SheetPainter::seal()
{
    // Whatever its values, the seal stays inside the site agent's box.
    m_canvas.setClip(inside(nameBox(0)));
    // printSealAsImage picks the generated picture; otherwise the seal is built from text and an
    // ellipse.
    if (m_site.printSealAsImage)
        imageSeal();
    else
        directSeal();
    m_canvas.clearClip();
}

void SheetPainter::directSeal()
{
    const QString sizeText = sealValue(1);
    // Seal value 1 gives the size, 16 when empty. The encoded name's byte count of 2, 4 or 6 means
    // one to three two-byte pieces; it sets the font size and a lower bound for v.
    int v = sizeText.isEmpty() ? 16 : readInteger(sizeText);
    const QByteArray name = codePageBytes(sealValue(0));
    const qsizetype b = name.size();
    if (b == 2) {
        m_font.size = v - 6;
    } else if (b == 4) {
        m_font.size = v - 6;
        if (v <= 14)
            v = 14;
    } else if (b == 6) {
        m_font.size = v - 4;
        if (v <= 12)
            v = 12;
    }
    m_font.face = sealValue(7);
    m_font.color = kRed;
    m_font.bold = true;
    m_penColor = kRed;

    readInteger(sealValue(2));
    readInteger(sealValue(3));
    const int w = readInteger(sealValue(4));
    const int a = 4 * readInteger(sealValue(5));
    const int f = 4 * readInteger(sealValue(6));
    // The offset shared by the text positions: with v at 16, px(8.0) × 6.75 = 54, less 30 - 16,
    // gives 40.
    const int r = px(px(v / 2.0) * 6.75) - (30 - v);

    // One two-byte piece per character.
    QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
    // Piece i is bytes 2i and 2i + 1 of the encoded name.
    auto piece = [&](int i) -> QString { return decoder.decode(name.mid(2 * i, 2)); };
    if (b == 2) {
        text(4794 - (r - 16), 625 - (r - 16), piece(0));
    } else if (b == 4) {
        // The pieces stack vertically, w1 above and below the seal's middle.
        const int w1 = 5 * w - 18;
        text(4810 - r, 645 - r - w1, piece(0));
        text(4810 - r, 645 - r + w1, piece(1));
    } else if (b == 6) {
        const int w1 = 5 * w - 10;
        text(4797 - r, 634 - r - w1, piece(0));
        text(4797 - r, 634 - r, piece(1));
        text(4797 - r, 634 - r + w1, piece(2));
    }
    // The ring is centred on (4810, 645), a high and a - f wide each way, drawn in red at pen 10.
    // It is drawn even when the name length matches none of the cases.
    m_canvas.drawEllipse(4810 - a + f, 645 - a, 4810 + a - f, 645 + a, 10, m_penColor);
}

void SheetPainter::imageSeal()
{
    // A 200 px square from (4710, 540); the picture is stretched to fill it.
    m_canvas.drawImage(4710, 540, 4910, 740, SealMaker::drawPreview(printedSealSettings(m_site, m_row)));
}

}  // namespace

int codePageLength(const QString &text)
{
    // A count of encoded bytes, not characters; a character that cannot be encoded counts as one
    // byte.
    return int(codePageBytes(text).size());
}

QString printedNumberText(const Decimal &value)
{
    const QString text = value.groupedText();
    // Only the exact text "0" is dropped.
    return text == QLatin1String("0") ? QString() : text;
}

SheetFitting drawPrintedSheet(PageCanvas &canvas, const Site &site, int row)
{
    // One painter per page; its fitting record is returned after drawing.
    SheetPainter painter(canvas, site, row);
    painter.draw();
    return painter.fitting();
}

}  // namespace nippo
