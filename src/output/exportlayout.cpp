/*
 * Lays out the exported sheet. buildTemplateBlock formats the first 42-row block of a worksheet in
 * eleven stages: sheet font and row heights, page setup, column widths, block row heights,
 * captions, empty merged fields and borders. fillBlock then writes one record's values into the
 * block that starts at a given row. Block turns references and row numbers given in block rows
 * into worksheet cells by adding the block's offset, so the same layout code serves every block.
 * fillBlock writes values and only a few formats for each record, and relies on the merges and
 * formats already in the block. SealPictures keeps one PNG seal picture for each distinct set of
 * seal values across all the blocks it is given.
 */
#include "exportlayout.h"

#include "common/text.h"
#include "rules/crewtotals.h"
#include "rules/figures.h"
#include "rules/totalslayout.h"
#include "output/workbook.h"
#include "rules/sealmaker.h"
#include "document/dates.h"
#include "document/fieldschema.h"
#include "document/site.h"

#include <QBuffer>
#include <QStringList>

namespace nippo {

namespace {

// Font face that sheetSettings sets on every cell of A1:V1000.
const QString kSheetFace = QStringLiteral("ＭＳ Ｐ明朝");
// Passed to setFontColor for the column L work lines in workLines.
constexpr int kRed = 3;

// Part `part` of a field's caption in the workbook.
QString workbookCaption(SheetField field, int part = 0)
{
    // A part index past the end of the caption parts gives an empty string from value().
    return captionParts(field, CaptionPlace::Workbook).value(part);
}

// This caption goes before the site name both in the template (I6) and in each filled block, so
// the two read alike.
QString siteNamePrefix()
{
    return workbookCaption(SheetField::SiteName);
}

// Alignment codes of the layout: horizontal 3 centre, 4 right, 6 justify;
// vertical 1 top, 3 bottom; 0 leaves it.
HAlign horizontal(int code)
{
    // Any code not listed, 0 included, falls back to General.
    switch (code) {
    case 3: return HAlign::Center;
    case 4: return HAlign::Right;
    case 6: return HAlign::Justify;
    default: return HAlign::General;
    }
}

VAlign vertical(int code)
{
    switch (code) {
    case 1: return VAlign::Top;
    case 3: return VAlign::Bottom;
    default: return VAlign::Default;
    }
}

// Filled positionally, so {14, 6, 3, true} means size 14, justify, bottom and bold. Each member
// left at zero or false leaves that property of the cells as it was, so a format only adds
// settings.
struct Format {
    double size = 0;  // 0 keeps the size
    int h = 0;
    int v = 0;
    bool bold = false;
    bool wrap = false;
    bool shrink = false;
};

// Places within one block, in the block's own row numbers.
class Block
{
public:
    // The offset is base − 1, so block row 1 lands on the 0-based worksheet row base − 1. With
    // base 43 (the second block), block row 1 is row 42, which is worksheet row 43.
    Block(Worksheet &sheet, int base) : m_sheet(sheet), m_offset(base - 1) {}

    // Parsing receives the block offset for the reference's rows, so "A1:H1" names the block's
    // first row wherever the block sits.
    CellRange at(QStringView reference) const { return CellRange::parse(reference, m_offset); }
    // Columns are 0-based (A = 0) and are not shifted; only the 1-based block row is moved by the
    // offset.
    CellRange at(int column, int row) const { return CellRange::cell(row - 1 + m_offset, column); }

    // Each member of f that is set becomes its own worksheet call, so the cells keep any setting
    // that f does not name.
    void format(const CellRange &range, const Format &f)
    {
        if (f.size > 0)
            m_sheet.setFontSize(range, f.size);
        if (f.bold)
            m_sheet.setBold(range, true);
        if (f.h)
            m_sheet.setHorizontal(range, horizontal(f.h));
        if (f.v)
            m_sheet.setVertical(range, vertical(f.v));
        if (f.wrap)
            m_sheet.setWrap(range, true);
        if (f.shrink)
            m_sheet.setShrink(range, true);
    }

    // One merged range (or single cell) with its caption and format.
    void area(const CellRange &range, const QString &text, const Format &f)
    {
        // A single cell is not merged. Text goes to the top-left cell of the range, and empty text
        // leaves the cell's value as it is, so template areas can be formatted without clearing
        // anything.
        if (!range.isSingleCell())
            m_sheet.merge(range);
        if (!text.isEmpty())
            m_sheet.setValue(range.firstRow, range.firstColumn, text);
        format(range, f);
    }
    void area(QStringView reference, const QString &text, const Format &f) { area(at(reference), text, f); }

    // Writes the value without merging or formatting; filled blocks rely on the merges and formats
    // already in the block.
    void value(int column, int row, const QString &text) { m_sheet.setValue(row - 1 + m_offset, column, text); }

    // Passing continuous as false asks the worksheet for a non-continuous line on each listed
    // edge.
    void line(QStringView reference, std::initializer_list<Edge> edges, bool continuous = true)
    {
        for (Edge edge : edges)
            m_sheet.setBorderLine(at(reference), edge, continuous);
    }
    // The weight is sent before the line style.
    void weighted(const CellRange &range, std::initializer_list<Edge> edges, Line weight)
    {
        for (Edge edge : edges) {
            m_sheet.setBorderWeight(range, edge, weight);
            m_sheet.setBorderLine(range, edge, true);
        }
    }
    void weighted(QStringView reference, std::initializer_list<Edge> edges, Line weight)
    {
        weighted(at(reference), edges, weight);
    }

    Worksheet &sheet() { return m_sheet; }
    int offset() const { return m_offset; }

private:
    Worksheet &m_sheet;
    int m_offset;
};

// 0-based column numbers for the letters this layout uses.
constexpr int A = 0, B = 1, C = 2, D = 3, H = 7, I = 8, J = 9, K = 10, L = 11, M = 12, N = 13, O = 14, P = 15, Q = 16,
              R = 17, S = 18, T = 19, U = 20, V = 21;

// Runs from the top-left of the first cell to the bottom-right of the last, so span(b, O, 12, P,
// 12) is O12:P12 in block rows.
CellRange span(const Block &block, int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    const CellRange first = block.at(firstColumn, firstRow);
    const CellRange last = block.at(lastColumn, lastRow);
    return CellRange{first.firstRow, first.firstColumn, last.lastRow, last.lastColumn};
}

void sheetSettings(Worksheet &sheet)
{
    // Every one of these 1000 rows gets height 21 here. buildTemplateBlock calls
    // setBlockRowHeights after this, which overrides the first 45 rows.
    const CellRange whole = CellRange::parse(u"A1:V1000");
    sheet.setFontFace(whole, kSheetFace);
    for (int r = whole.firstRow; r <= whole.lastRow; ++r)
        sheet.setRowHeight(r, 21);
}

void pageSettings(Worksheet &sheet)
{
    PageSetup &page = sheet.pageSetup();
    page.zoom = 75;
    page.fitPagesWide = 1;
    page.centerHorizontally = true;
    page.paperSize = 9;
    page.landscape = true;
    page.topMargin = 1.5;
    page.bottomMargin = 0;
    page.rightMargin = 0;
    page.leftMargin = 0;
}

void columnWidths(Worksheet &sheet)
{
    // One width per column from A (index 0). The 23 entries set columns A to W, and column I, the
    // single safety column, gets the widest value, 39.
    static const double widths[] = {10, 6, 6, 4, 5, 9, 8, 11, 39, 4.5, 4.5, 5, 9, 5, 3, 3, 5, 9, 5, 3, 3, 5, 15};
    for (int c = 0; c < int(std::size(widths)); ++c)
        sheet.setColumnWidth(c, widths[c]);
}

void headerRows(Block &b, const TemplateTexts &texts)
{
    // fillBlock replaces this caption text in A1 with the same caption followed by the record's
    // No.
    b.area(u"A1:H1", workbookCaption(SheetField::No) + texts.number, {14, 6, 3, true});
    b.area(u"I1:V1", texts.company, {14, 4, 3, true});
    b.area(u"A2:G5", QStringLiteral("作 業 指 示 書　（安全衛生日誌）"), {20, 3});
    b.area(u"H2:H3", workbookCaption(SheetField::InstructionDate), {12, 3});
    // Left empty here; fillBlock writes the instruction date at I2.
    b.area(u"I2:J3", {}, {0, 6});
    b.area(u"H4:H5", workbookCaption(SheetField::WorkDate), {12, 3});
    b.area(u"I4:J5", {}, {0, 6});
    b.area(u"K2:L2", workbookCaption(SheetField::Weather), {10, 3});
    b.area(u"M2", workbookCaption(SheetField::SiteAgent), {10, 3});
    b.area(u"N2:O2", workbookCaption(SheetField::ChiefEngineer), {10, 3});
    b.area(u"P2:V2", workbookCaption(SheetField::SiteStaff), {10, 3});
    b.area(u"K3:L5", {}, {0, 3});
    // These are the six staff boxes. fillBlock writes the site agent at M3, the chief engineer at
    // N3 and the site staff at P3, R3, S3 and U3, the first cells of these merges; shrink keeps
    // long names inside their box.
    for (const char16_t *staff : {u"M3:M5", u"N3:O5", u"P3:Q5", u"R3:R5", u"S3:T5", u"U3:V5"})
        b.area(staff, {}, {.size = 10, .h = 3, .shrink = true});
}

void focusAndCrewCaptions(Block &b, const TemplateTexts &texts)
{
    b.area(u"A6:C8", workbookCaption(SheetField::FocusLines, 0), {11, 3, 3});
    b.area(u"A9:C11", workbookCaption(SheetField::FocusLines, 1), {11, 3, 1});
    b.area(u"D6:H8", {}, {0, 6, 3});
    b.area(u"D9:H11", {}, {0, 6, 1});
    // Carries the site name given to the template; fillBlock overwrites I6 with the record's own
    // site name.
    b.area(u"I6:L11", siteNamePrefix() + texts.siteName, {11, 6});
    b.area(u"M6:V8", workbookCaption(SheetField::Totals, 0), {10, 3});
    const QString trade = workbookCaption(SheetField::Totals, 1);
    const QString today = workbookCaption(SheetField::Totals, 2);
    const QString overtime = workbookCaption(SheetField::Totals, 3);
    const QString cumulative = workbookCaption(SheetField::Totals, 4);
    // The same four captions head both halves of the totals table. Their columns M, N, O, Q, R, S,
    // T and V are the ones fillBlock writes figures into, with O:P and T:U merged.
    const std::pair<const char16_t *, QString> captions[] = {
        {u"M9:M11", trade}, {u"N9:N11", today}, {u"O9:P11", overtime}, {u"Q9:Q11", cumulative},
        {u"R9:R11", trade}, {u"S9:S11", today}, {u"T9:U11", overtime}, {u"V9:V11", cumulative},
    };
    for (const auto &[range, text] : captions)
        b.area(range, text, {10, 3});
}

void workCaptions(Block &b)
{
    const std::pair<const char16_t *, SheetField> captions[] = {
        {u"A12:A13", SheetField::Trade},        {u"B12:B13", SheetField::Responsible},
        {u"C12:C13", SheetField::Confirmation}, {u"D12:H13", SheetField::Content1},
        {u"I12:I13", SheetField::Safety1},      {u"J12:J13", SheetField::Planned},
        {u"K12:K13", SheetField::Actual},       {u"L12:L13", SheetField::Inspection},
    };
    for (const auto &[range, field] : captions)
        b.area(range, workbookCaption(field), {.size = 10, .h = 3, .wrap = QStringView(range) != u"I12:I13"});
}

void totalsTable(Block &b)
{
    // Formats the totals cells row by row for block rows 12–20, where fillBlock writes one totals
    // line per row.
    for (int row = 12; row <= 20; ++row) {
        for (int column : {M, R})
            b.area(b.at(column, row), {}, {9, 6});
        for (int column : {N, Q, S, V})
            b.area(b.at(column, row), {}, {10});
        b.area(span(b, O, row, P, row), {}, {10, 4});
        b.area(span(b, T, row, U, row), {}, {10, 4});
    }
    // Row 20's R, S and V cells are formatted again after the loop, which changes their horizontal
    // alignment: R is centred, and S and V are right-aligned. These calls must stay after the
    // loop.
    b.area(b.at(R, 20), {}, {10, 3});
    b.area(b.at(S, 20), {}, {10, 4});
    b.area(b.at(V, 20), {}, {10, 4});
}

void patrolAndNotes(Block &b)
{
    b.area(u"M21:P24", workbookCaption(SheetField::Patrol), {.size = 10, .h = 3, .wrap = true});
    // One merged Q:V line for each patrol row 21–24; fillBlock writes patrol line n at Q(20 + n).
    for (int row = 21; row <= 24; ++row)
        b.area(span(b, Q, row, V, row), {}, {0, 6});
    b.area(u"M25:M26", workbookCaption(SheetField::Notes, 0), {10, 4});
    b.area(u"N25:Q26", workbookCaption(SheetField::Notes, 1), {.size = 10, .h = 3, .wrap = true});
    b.area(u"R25:V26", workbookCaption(SheetField::Notes, 2), {10, 6});
    // Notes lines fill rows 27–41; fillBlock writes notes line n at M(26 + n).
    for (int row = 27; row <= 41; ++row)
        b.area(span(b, M, row, V, row), {}, {0, 6});
    // Row 42, the last of the block's 42 rows, is one merged empty row that closes the block.
    b.area(u"A42:V42", {}, {});
}

void workLines(Block &b)
{
    for (int row = 14; row <= 41; row += 2) {
        for (int column : {A, B, C})
            b.area(span(b, column, row, column, row + 1), {}, {.h = 3, .shrink = true});
    }
    for (int row = 14; row <= 41; ++row) {
        b.area(span(b, D, row, H, row), {}, {0, 6});
        b.area(b.at(I, row), {}, {0, 6});
    }
    for (int row = 14; row <= 41; row += 2) {
        for (int column : {J, K, L})
            b.area(span(b, column, row, column, row + 1), {}, {0, 3});
    }
    // The colour covers every work row of column L, where fillBlock writes the inspection value.
    b.sheet().setFontColor(span(b, L, 14, L, 41), kRed);
}

void borders(Block &b)
{
    const auto all = {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom};
    const auto sides = {Edge::Left, Edge::Right};
    b.line(u"A2:V5", all);
    b.line(u"D6:D12", {Edge::Left});
    b.line(u"I6:V12", all);
    b.line(u"M21:P26", all);
    b.line(u"M11:V20", sides);
    b.line(u"A12:L41", sides);
    b.line(u"A12:L13", {Edge::Top, Edge::Bottom});
    b.line(u"M25:V25", {Edge::Top});
    b.line(u"Q21:V21", {Edge::Top});
    b.line(u"M25:R26", sides, false);
    b.line(u"M26:V26", {Edge::Bottom});
    // Hairlines are set after the thin lines on the same edges, and the heavy frame is set last.
    b.weighted(u"M12:V19", {Edge::Top, Edge::Bottom}, Line::Hairline);
    b.weighted(u"M20:Q20", {Edge::Top}, Line::Hairline);
    // A hairline goes under each odd row from 15 to 41, closing each work-item pair. Row 41's
    // bottom is set heavy again below, so the frame calls must stay after this loop.
    for (int row = 15; row <= 41; row += 2)
        b.weighted(span(b, A, row, L, row), {Edge::Bottom}, Line::Hairline);
    b.weighted(u"A2:V2", {Edge::Top}, Line::Heavy);
    b.weighted(u"A2:A41", {Edge::Left}, Line::Heavy);
    b.weighted(u"V2:V41", {Edge::Right}, Line::Heavy);
    b.weighted(u"A41:V41", {Edge::Bottom}, Line::Heavy);
}

}  // namespace

// Takes the year as the text between the era name and 年 in eraDateText. With a two-letter era and
// 年 at index 3, mid(2, 1) takes the one character between them, and a first year keeps its own
// word. Month and day come from the QDate as plain numbers.
QString exportDateText(const QDate &date)
{
    const QString era = eraName(date);
    const QString full = eraDateText(date);  // 令和3年6月4日, 令和元年…
    const QString year = full.mid(era.size(), full.indexOf(QStringLiteral("年")) - era.size());
    return QStringLiteral("   ") + era + QStringLiteral(" ") + year + QStringLiteral(" 年  ")
        + QString::number(date.month()) + QStringLiteral(" 月  ") + QString::number(date.day())
        + QStringLiteral(" 日      (  ") + weekdayName(date) + QStringLiteral("曜日  ) ");
}

// Works on UCS-4 code points, so a letter outside the BMP stays whole. Whitespace is dropped
// rather than kept, and empty or all-space text gives an empty string.
QString spacedLetters(const QString &text)
{
    QStringList letters;
    for (char32_t c : text.toUcs4()) {
        if (!QChar::isSpace(c))
            letters << QString::fromUcs4(&c, 1);
    }
    return letters.join(QLatin1Char(' '));
}

// Heights by block row: 66 for row 1, 16 for rows 2–5, 8 for rows 6–11, 15.75 for rows 12–13 and
// 19 for rows 14–45. Rows 43–45 are the next block's first three and its own call resets them, so
// blocks must be handled in order; only the last block leaves 19 on the rows after it.
void setBlockRowHeights(Worksheet &sheet, int base)
{
    for (int n = 1; n <= kBlockHeightRows; ++n) {
        double height = 19;
        if (n == 1)
            height = 66;
        else if (n <= 5)
            height = 16;
        else if (n <= 11)
            height = 8;
        else if (n <= 13)
            height = 15.75;
        sheet.setRowHeight(base - 1 + n - 1, height);
    }
}

void buildTemplateBlock(Worksheet &sheet, const TemplateTexts &texts, const std::function<void()> &stageDone)
{
    // stageDone may be empty. When it is given it may throw, since ExportRun's advance throws on
    // cancel, which leaves the block partly built.
    const auto done = [&] {
        if (stageDone)
            stageDone();
    };
    // The template is always the block at row 1. The whole-sheet settings run first, so the
    // block's own heights and formats are applied after them.
    Block b(sheet, 1);
    sheetSettings(sheet);
    done();
    pageSettings(sheet);
    done();
    columnWidths(sheet);
    done();
    setBlockRowHeights(sheet, 1);
    done();
    headerRows(b, texts);
    done();
    focusAndCrewCaptions(b, texts);
    done();
    workCaptions(b);
    done();
    totalsTable(b);
    done();
    patrolAndNotes(b);
    done();
    workLines(b);
    done();
    borders(b);
    done();
}

// Keeps a reference, so the settings must outlive this object.
SealPictures::SealPictures(const SealSettings &settings) : m_settings(settings)
{}

QByteArray SealPictures::picture(const Row &record)
{
    // Works on a copy, so the record's values never change the shared settings.
    SealSettings seal = m_settings;
    QStringList key;
    // The face stays the settings form's own: only the record's first seven
    // seal values are taken, as for the printed image seal.
    for (int i = 0; i < kSealValueCount; ++i) {
        const QString &value = record.value(sealColumn(i));
        // The last value stays the one from the settings.
        if (i < kSealValueCount - 1)
            seal.setValue(i, value);
        key << seal.value(i);
    }
    // Joined with U+001F so that values such as "ab","c" and "a","bc" give different keys.
    const QString joined = key.join(QChar(0x1f));
    auto it = m_pictures.constFind(joined);
    if (it == m_pictures.constEnd()) {
        // Drawn and encoded once per key: the preview is halved by averaging and saved as PNG into
        // png through a QBuffer. Later records with the same values get the cached bytes.
        const QImage half = SealMaker::halveByAveraging(SealMaker::drawPreview(seal));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        half.save(&buffer, "PNG");
        it = m_pictures.insert(joined, png);
    }
    return it.value();
}

QStringList fillBlock(Worksheet &sheet, int base, const RecordList &list, int row, const FillOptions &options)
{
    const Row &record = list.row(row);
    Block b(sheet, base);
    // Figures a number cell cannot hold exactly, written as text, with their places.
    QStringList textFigures;
    // Writes a number into a block cell. When setFigure returns false, the place and the value's
    // text in 「」 are added to the list that ExportRun shows in a notice after saving.
    const auto figure = [&](int column, int r, const Decimal &value, const QString &place) {
        if (!sheet.setFigure(b.at(column, r).firstRow, column, value))
            textFigures << place + QStringLiteral("「%1」").arg(value.text());
    };
    // A work figure is written only when its source field is not blank, and its value comes from
    // figureAt rather than from the raw text.
    const auto workFigure = [&](int column, int r, int line, WorkField field, Figure kind) {
        if (!isBlank(record.value(workRowColumn(line, field))))
            figure(column, r, figureAt(list, row, line, kind), figurePlace(list, row, line, kind));
    };
    const auto field = [&record](int column) { return record.value(column); };

    b.value(A, 1, workbookCaption(SheetField::No) + field(kNoColumn));
    // A date that cannot be read names its sheet and field.
    const auto dateAt = [&field](int column) {
        try {
            return exportDateText(readDate(field(column)));
        } catch (ConversionError &error) {
            // The place reads "No.<n> の <caption>" with the record's No. trimmed. The bare throw
            // rethrows the same error, so ExportRun::run reports it and the export stops.
            error.setPlace(
                QStringLiteral("No.%1 の %2").arg(field(kNoColumn).trimmed(), captionOf(fieldAt(column).field())));
            throw;
        }
    };
    // A blank date leaves I2 or I4 empty instead of failing the read.
    if (!isBlank(field(kInstructionDateColumn)))
        b.value(I, 2, dateAt(kInstructionDateColumn));
    if (!isBlank(field(kWorkDateColumn)))
        b.value(I, 4, dateAt(kWorkDateColumn));
    b.value(K, 3, field(kWeatherColumn));
    b.value(D, 6, field(kFocusLine1Column));
    b.value(D, 9, field(kFocusLine2Column));
    b.value(I, 6, siteNamePrefix() + field(kSiteNameColumn));

    for (int k = 1; k <= kWorkRowCount; ++k) {
        // Item k starts at block row 12 + 2k: k = 1 is row 14 and k = 14 is row 40, matching the
        // pairs that workLines formats.
        const int r = 12 + 2 * k;
        b.value(A, r, field(workRowColumn(k, WorkField::Trade)));
        b.value(B, r, field(workRowColumn(k, WorkField::Responsible)));
        // A hidden column leaves its cell empty, while the template's caption stays.
        if (!options.hideConfirmation)
            b.value(C, r, field(workRowColumn(k, WorkField::Confirmation)));
        b.value(D, r, field(workRowColumn(k, WorkField::Content1)));
        b.value(D, r + 1, field(workRowColumn(k, WorkField::Content2)));
        b.value(I, r, field(workRowColumn(k, WorkField::Safety1)));
        b.value(I, r + 1, field(workRowColumn(k, WorkField::Safety2)));
        workFigure(J, r, k, WorkField::Planned, Figure::Planned);
        workFigure(K, r, k, WorkField::Actual, Figure::Actual);
        if (!options.hideInspection)
            b.value(L, r, field(workRowColumn(k, WorkField::Inspection)));
    }

    for (int line = 1; line <= kPatrolLineCount; ++line) {
        b.value(Q, 20 + line, field(patrolColumn(line)));
        sheet.setFontSize(b.at(Q, 20 + line), 10);
    }
    for (int line = 1; line <= kNotesLineCount; ++line)
        b.value(M, 26 + line, field(notesColumn(line)));

    // With seals, the site agent's box M3:M5 holds the picture at M4 instead, so the name is left
    // out.
    if (!options.seals && !options.hideSiteAgent)
        b.value(M, 3, field(kSiteAgentColumn));
    if (!options.hideChiefEngineer)
        b.value(N, 3, field(kChiefEngineerColumn));
    if (!options.hideSiteStaff) {
        // Columns of the four staff boxes; kSiteStaffCount must not exceed four.
        const int staffColumns[] = {P, R, S, U};
        for (int i = 1; i <= kSiteStaffCount; ++i)
            b.value(staffColumns[i - 1], 3, field(siteStaffColumn(i)));
    }

    const int totalsColumns[] = {M, N, O, Q, R, S, T, V};
    // Totals column c goes to totalsColumns[c] and line n to block row 12 + n, so kTotalsColumns
    // must not exceed eight.
    for (int c = 0; c < kTotalsColumns; ++c) {
        for (int line = 0; line < kTotalsLines; ++line) {
            const QString &text = field(totalsColumn(c, line));
            // Only non-blank cells in columns that isTotalsFigureColumn accepts are read as
            // numbers; a parse failure falls back to writing the text.
            bool readable = !isBlank(text) && isTotalsFigureColumn(c);
            Decimal value;
            try {
                value = readable ? Decimal::fromText(text) : Decimal();
            } catch (const ConversionError &) {
                readable = false;
            }
            // The stored sums are the program's own; one that is no number is written as it stands.
            if (readable)
                figure(totalsColumns[c], 12 + line, value, totalsFigurePlace(field(kNoColumn), c, line));
            else
                b.value(totalsColumns[c], 12 + line, text);
        }
    }
    // The line of the other trades is longer than a name: it shrinks to its cell.
    const int othersLine = 12 + kTotalsLines - 2;
    // Totals column 4 is R. With kTotalsLines at 9, matching rows 12–20 of totalsTable, the line
    // checked here is block row 19.
    if (isOthersLineName(field(totalsColumn(4, kTotalsLines - 2)))) {
        sheet.setHorizontal(b.at(R, othersLine), HAlign::Left);
        sheet.setShrink(b.at(R, othersLine), true);
    }

    if (options.seals) {
        // The picture goes at M4 of the block, and kSize is passed as both its width and its
        // height.
        const CellRange at = b.at(kSealPictureColumn, kSealPictureRow);
        sheet.addPicture(at.firstRow, at.firstColumn, options.seals->picture(record), SealPictures::kSize,
                         SealPictures::kSize);
    }
    return textFigures;
}

}  // namespace nippo
