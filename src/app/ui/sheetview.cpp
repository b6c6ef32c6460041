/*
 * Builds the fixed-position sheet widget: the constructor runs four build steps in turn, and each
 * places child widgets at hard-coded pixel rectangles on a 1240×708 panel. Every input bound to a
 * record column goes through addField, which names it "Edit<n>" from editNumberForColumn and
 * stores it in m_fields keyed by column. That map is the state shared by the accessors and by
 * nextInEnterChain, which maps a widget back to its column and walks the column order of
 * nextColumnInEnterChain. The crew totals table is a QTableView subclass that re-fits its column
 * widths whenever its model resets. The view creates widgets only and fills none with record
 * values.
 */
#include "sheetview.h"

#include "document/fieldschema.h"
#include "editing/sheeteditor.h"
#include "ui/fitting.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace nippo {

namespace {

// Work lines are 41 px tall but start 40 px apart, so neighbouring lines overlap by one pixel and
// share a border line.
constexpr int kWorkLineHeight = 41;
// Two stacked halves of 21 px, the lower one placed at top + 20, overlap by one pixel and together
// span exactly kWorkLineHeight (20 + 21 = 41).
constexpr int kHalfLineHeight = 21;

// Top of work line k: the first at 129, then 170, 210, … 650.
int workLineTop(int k)
{
    return k == 1 ? 129 : 130 + 40 * (k - 1);
}

// Left edge and width of the fields of a work line, by field.
struct WorkFieldPlace {
    WorkField field;
    int x;
    int width;
    bool lowerHalf;  // second of two stacked lines
};

// buildWorkLines places one field per entry on every work line; the content and safety columns
// have two entries at the same x that differ only in lowerHalf. Overtime is not in this table
// because its column comes from overtimeColumn(k) rather than workRowColumn.
const WorkFieldPlace kWorkFieldPlaces[] = {
    {WorkField::Trade, 2, 74, false},          {WorkField::Responsible, 81, 42, false},
    {WorkField::Confirmation, 128, 42, false}, {WorkField::Content1, 177, 240, false},
    {WorkField::Content2, 177, 240, true},     {WorkField::Safety1, 425, 240, false},
    {WorkField::Safety2, 425, 240, true},      {WorkField::Planned, 670, 35, false},
    {WorkField::Actual, 709, 35, false},       {WorkField::Inspection, 787, 39, false},
};
// Overtime fills the gap between 実績 (709 + 35 = 744) and 点検 (787), spanning 748 to 783.
constexpr int kOvertimeX = 748;
constexpr int kOvertimeWidth = 35;

// The crew totals table: its two blocks share the width of the box; a
// table of more lines than the box shows scrolls, and its name columns give
// up the scroll bar's width. Figures that would not fit are drawn smaller.
class TotalsTableView : public QTableView
{
public:
    using QTableView::QTableView;

    // Widths of the four columns of a block: name, 本日, 内残業分, 累計.
    static constexpr int kWidths[] = {66, 40, 46, 52};
    // 66 + 40 + 46 + 52 = 204 px per block; two blocks plus a 2 px frame give the 410 px width
    // used in buildTotals.
    static constexpr int kBlockWidth = kWidths[0] + kWidths[1] + kWidths[2] + kWidths[3];

    // Widths are fitted now and again on each model reset, since a reset can change the row count
    // and with it whether the scroll bar appears.
    void setModel(QAbstractItemModel *model) override
    {
        QTableView::setModel(model);
        connect(model, &QAbstractItemModel::modelReset, this, &TotalsTableView::fitColumns);
        fitColumns();
    }

private:
    void fitColumns()
    {
        // The vertical scroll bar only shows when the rows exceed kTotalsLines, so only then is
        // its width taken from the style.
        const bool scrolls = model()->rowCount() > kTotalsLines;
        const int scrollBar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
        for (int block = 0; block < 2; ++block) {
            for (int i = 0; i < 4; ++i)
                setColumnWidth(4 * block + i, kWidths[i] - (i == 0 ? (scrollBar + 1) / 2 : 0));
        }
        // The model column at index kTotalsColumns lies beyond the two visible blocks and is
        // hidden again on every fit.
        setColumnHidden(kTotalsColumns, true);
    }
};

// Part `part` of a field's caption on the sheet.
QString screenCaption(SheetField field, int part = 0)
{
    // QList::value yields an empty string when the caption has fewer parts than `part`.
    return captionParts(field, CaptionPlace::Screen).value(part);
}

QPixmap programIcon()
{
    QPixmap pixmap(30, 30);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 204, 0));
    painter.setPen(QPen(QColor(120, 80, 0), 1.5));
    // Qt angles are in sixteenths of a degree, so 180 * 16 draws the upper half of the disc.
    painter.drawPie(QRectF(2, 4, 26, 26), 0, 180 * 16);
    painter.drawRect(QRectF(0, 16, 30, 4));
    painter.setPen(QPen(Qt::darkBlue));
    QFont font = formFont(10);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 20, 30, 10), Qt::AlignCenter, QStringLiteral("日報"));
    return pixmap;
}

}  // namespace

// The legacy control numbers: the header fields have their own, the staff
// and the overtime of the work lines are numbered by line; every other field
// is numbered by its column.
int SheetView::editNumberForColumn(int column)
{
    const ColumnField at = fieldAt(column);
    if (!at.spec)
        return column;
    switch (at.field()) {
    case SheetField::SiteName: return 1;
    case SheetField::SiteAgent: return 2;
    case SheetField::ChiefEngineer: return 3;
    case SheetField::SiteStaff: return 3 + at.line();
    case SheetField::FocusLines: return 7 + at.line();
    case SheetField::Overtime: return 169 + at.line();
    default: return column;
    }
}

SheetView::SheetView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel2"));
    setFixedSize(1240, 708);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(236, 233, 216));
    setPalette(palette);
    setFont(formFont(13));

    // Later siblings stack above earlier ones, so this order decides what covers what where
    // rectangles overlap.
    buildHeader();
    buildWorkLines();
    buildTotals();
    buildPatrolAndNotes();
}

SheetLineEdit *SheetView::addField(int column, const QRect &geometry)
{
    // QHash::insert replaces any earlier field for the same column, so a column maps to at most
    // one widget.
    auto *field = new SheetLineEdit(this);
    const QString name = QStringLiteral("Edit%1").arg(editNumberForColumn(column));
    field->setObjectName(name);
    field->setGeometry(geometry);
    m_fields.insert(column, field);
    return field;
}

QPushButton *SheetView::addButton(const QString &name, const QString &text, const QRect &geometry)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

ClickLabel *SheetView::addText(const QString &name, const QString &text, const QRect &geometry, int pixelSize)
{
    auto *label = new ClickLabel(text, this);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(formFont(pixelSize));
    return label;
}

void SheetView::buildHeader()
{
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(programIcon());
    icon->setGeometry(8, 12, 30, 30);
    SheetControls &c = m_controls;
    c.title = addText(QStringLiteral("Label2"), QStringLiteral("作 業 指 示 書"), QRect(42, 5, 188, 32), 27);
    QFont titleFont = c.title->font();
    titleFont.setBold(true);
    c.title->setFont(titleFont);
    c.subtitle = addText(QStringLiteral("Label9"), QStringLiteral("（安全衛生日誌）"), QRect(80, 36, 150, 15), 12);

    // Toolbar.
    c.deleteSheet = addButton(QStringLiteral("Button9"), QStringLiteral("削除"), QRect(236, 4, 52, 42));
    c.listView = addButton(QStringLiteral("Button14"), QStringLiteral("一覧・連続印刷"), QRect(290, 4, 110, 42));
    c.print = addButton(QStringLiteral("Button21"), QStringLiteral("印刷"), QRect(402, 4, 52, 42));
    c.previous = addButton(QStringLiteral("Button3"), QStringLiteral("◀"), QRect(456, 4, 46, 42));
    c.next = addButton(QStringLiteral("Button4"), QStringLiteral("▶"), QRect(503, 4, 46, 42));
    // The bar starts hidden; the owner reaches it through progressBar() to show it while a data
    // file is read.
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar2"));
    m_progress->setGeometry(236, 48, 313, 5);
    m_progress->setTextVisible(false);
    m_progress->hide();

    // Dates: the era date in a size that holds 令和58年12月28日 before the bracket.
    struct DateRow {
        SheetField field;
        const char *captionName, *eraName, *openName, *weekdayName, *closeName;
        int y;
        ClickLabel **captionLabel, **eraLabel, **weekdayLabel;
    };
    // Instruction and work dates sit 24 px apart (y 5 and 29). Per row the caption takes 552–604,
    // the era date 604–710, then the brackets around the weekday from 710 to 741; only caption,
    // era and weekday are stored in SheetControls, through these pointers to members.
    const DateRow dateRows[] = {
        {SheetField::InstructionDate, "Label3", "Label5", "Label47", "Label45", "Label48", 5, &c.instructionCaption,
         &c.instructionEra, &c.instructionWeekday},
        {SheetField::WorkDate, "Label4", "Label6", "Label49", "Label46", "Label50", 29, &c.workCaption, &c.workEra,
         &c.workWeekday},
    };
    for (const DateRow &row : dateRows) {
        *row.captionLabel =
            addText(QString::fromLatin1(row.captionName), screenCaption(row.field), QRect(552, row.y, 52, 20));
        *row.eraLabel = addText(QString::fromLatin1(row.eraName), {}, QRect(604, row.y, 106, 20), 12);
        addText(QString::fromLatin1(row.openName), QStringLiteral("（"), QRect(710, row.y, 8, 20));
        *row.weekdayLabel = addText(QString::fromLatin1(row.weekdayName), {}, QRect(718, row.y, 14, 20));
        addText(QString::fromLatin1(row.closeName), QStringLiteral("）"), QRect(732, row.y, 9, 20));
    }

    // Weather, site agent, chief engineer, site staff.
    makeCaption(this, QStringLiteral("Label18"), screenCaption(SheetField::Weather), QRect(742, 1, 87, 20));
    m_weather = new QComboBox(this);
    m_weather->setObjectName(QStringLiteral("ComboBox1"));
    // NoInsert keeps typed weather text out of the choices; index -1 with an empty edit text makes
    // the box start blank instead of on the first choice.
    m_weather->setEditable(true);
    m_weather->setInsertPolicy(QComboBox::NoInsert);
    m_weather->addItems(weatherChoices());
    m_weather->setCurrentIndex(-1);
    m_weather->setEditText(QString());
    m_weather->setGeometry(744, 23, 83, 28);
    fitPopupToEntries(m_weather);

    c.siteAgentCaption =
        makeCaption(this, QStringLiteral("Label19"), screenCaption(SheetField::SiteAgent), QRect(828, 1, 72, 20));
    addField(kSiteAgentColumn, QRect(830, 23, 68, 28))->setAlignment(Qt::AlignCenter);
    // The seal image with its button takes the name field's place when seal use is on.
    c.sealImage = addText(QStringLiteral("Image3"), {}, QRect(833, 23, 30, 30));
    c.sealImage->setAlignment(Qt::AlignCenter);
    c.sealImage->hide();
    c.sealEditor = addButton(QStringLiteral("Button44"), QStringLiteral("印鑑"), QRect(865, 23, 33, 28));
    c.sealEditor->hide();
    c.sealEditorStrip = addButton(QStringLiteral("Button49"), QString(), QRect(830, 53, 68, 6));
    c.chiefEngineerCaption =
        makeCaption(this, QStringLiteral("Label20"), screenCaption(SheetField::ChiefEngineer), QRect(899, 1, 71, 20));
    addField(kChiefEngineerColumn, QRect(901, 23, 67, 28))->setAlignment(Qt::AlignCenter);
    c.staffCaption =
        makeCaption(this, QStringLiteral("Label24"), screenCaption(SheetField::SiteStaff), QRect(969, 1, 196, 20));
    c.staffFromYesterday = addButton(QStringLiteral("Button43"), QStringLiteral("昨日と同じ"), QRect(1166, 1, 72, 20));
    // Staff field i starts at 971 + 67 * (i - 1) and is 65 wide, leaving 2 px between fields;
    // field 2 starts at 1038.
    for (int i = 1; i <= kSiteStaffCount; ++i)
        addField(siteStaffColumn(i), QRect(971 + 67 * (i - 1), 23, 65, 28))->setAlignment(Qt::AlignCenter);

    // No., focus items, site name, copy buttons.
    // The No. field holds five digits.
    makeCaption(this, QStringLiteral("Label17"), screenCaption(SheetField::No), QRect(1, 53, 26, 43));
    // Built without addField, so the No. field is absent from m_fields and from the Enter chain;
    // it is disabled and starts at "0".
    m_numberField = new SheetLineEdit(this);
    m_numberField->setObjectName(QStringLiteral("Edit169"));
    m_numberField->setGeometry(28, 58, 47, 32);
    m_numberField->setFont(formFont(12));
    m_numberField->setAlignment(Qt::AlignCenter);
    m_numberField->setEnabled(false);
    m_numberField->setText(QStringLiteral("0"));
    c.focusCaption =
        makeCaption(this, QStringLiteral("Label21"), screenCaption(SheetField::FocusLines, 0), QRect(77, 53, 88, 21));
    c.focusSubCaption =
        makeCaption(this, QStringLiteral("Label22"), screenCaption(SheetField::FocusLines, 1), QRect(77, 75, 88, 21));
    addField(kFocusLine1Column, QRect(167, 53, 252, 21));
    addField(kFocusLine2Column, QRect(167, 75, 252, 21));
    c.siteNameCaption =
        makeCaption(this, QStringLiteral("Label23"), screenCaption(SheetField::SiteName), QRect(421, 53, 56, 43));
    QFont siteFont = formFont(16);
    addField(kSiteNameColumn, QRect(479, 56, 263, 37))->setFont(siteFont);
    c.tradesOnly = addButton(QStringLiteral("Button25"), QStringLiteral("職種のみ複製"), QRect(745, 53, 82, 20));
    c.sameAsYesterday = addButton(QStringLiteral("Button26"), QStringLiteral("昨日と同じ"), QRect(745, 74, 82, 20));
}

void SheetView::buildWorkLines()
{
    // Column headers over the work lines.
    struct HeaderCaption {
        const char *name;
        SheetField field;
        QRect geometry;
    };
    const HeaderCaption headers[] = {
        {"Label25", SheetField::Trade, QRect(1, 97, 77, 31)},
        {"Label26", SheetField::Responsible, QRect(79, 97, 46, 31)},
        {"Label27", SheetField::Confirmation, QRect(126, 97, 46, 31)},
        {"Label28", SheetField::Content1, QRect(174, 97, 246, 31)},
        {"Label29", SheetField::Safety1, QRect(422, 97, 246, 31)},
        {"Label30", SheetField::Planned, QRect(669, 97, 38, 31)},
        {"Label31", SheetField::Actual, QRect(708, 97, 38, 31)},
        {"Label32", SheetField::Overtime, QRect(747, 97, 38, 31)},
        {"Label33", SheetField::Inspection, QRect(786, 97, 42, 31)},
    };
    for (const HeaderCaption &h : headers)
        makeCaption(this, QString::fromLatin1(h.name), screenCaption(h.field), h.geometry, 11);

    QPalette inspectionPalette = palette();
    inspectionPalette.setColor(QPalette::Text, Qt::red);
    QPalette overtimePalette = palette();
    overtimePalette.setColor(QPalette::Text, QColor(0, 102, 204));
    overtimePalette.setColor(QPalette::Base, Qt::white);

    for (int k = 1; k <= kWorkRowCount; ++k) {
        const int top = workLineTop(k);
        for (const WorkFieldPlace &place : kWorkFieldPlaces) {
            const bool stacked = place.field == WorkField::Content1 || place.field == WorkField::Content2
                || place.field == WorkField::Safety1 || place.field == WorkField::Safety2;
            const QRect geometry = stacked
                ? QRect(place.x, top + (place.lowerHalf ? kHalfLineHeight - 1 : 0), place.width, kHalfLineHeight)
                : QRect(place.x, top, place.width, kWorkLineHeight);
            const int column = workRowColumn(k, place.field);
            SheetLineEdit *field = addField(column, geometry);
            // Whether a field accepts digits only comes from the column's field spec, not from
            // this layout table.
            if (fieldAt(column).spec->limits.digitsOnly)
                field->makeDigitsOnly();
            switch (place.field) {
            case WorkField::Inspection:
                field->setPalette(inspectionPalette);
                field->setAlignment(Qt::AlignCenter);
                break;
            case WorkField::Trade:
            case WorkField::Responsible:
            case WorkField::Confirmation: field->setAlignment(Qt::AlignCenter); break;
            default: break;
            }
        }
        // The overtime field gets its own palette, blue text on a white base, set apart from the
        // other fields of the line.
        SheetLineEdit *overtime = addField(overtimeColumn(k), QRect(kOvertimeX, top, kOvertimeWidth, kWorkLineHeight));
        if (fieldSpec(SheetField::Overtime).limits.digitsOnly)
            overtime->makeDigitsOnly();
        overtime->setPalette(overtimePalette);
    }
    // Row numbers beside the work lines while the input dialog is open.
    m_rowStrip = new QWidget(this);
    m_rowStrip->setObjectName(QStringLiteral("Panel12"));
    m_rowStrip->setGeometry(0, workLineTop(1), 14, workLineTop(kWorkRowCount) + kWorkLineHeight - workLineTop(1));
    m_rowStrip->setAutoFillBackground(true);
    QPalette stripPalette = m_rowStrip->palette();
    stripPalette.setColor(QPalette::Window, QColor(255, 255, 180));
    m_rowStrip->setPalette(stripPalette);
    for (int k = 1; k <= kWorkRowCount; ++k) {
        auto *number = new QLabel(QString::number(k), m_rowStrip);
        // Labels are children of the strip, so their y is the line's top minus the strip's own
        // top, workLineTop(1).
        number->setGeometry(0, workLineTop(k) - workLineTop(1), 14, kWorkLineHeight);
        number->setAlignment(Qt::AlignCenter);
        number->setFont(formFont(10));
    }
    m_rowStrip->hide();
}

int SheetView::workLineOfColumn(int column)
{
    const ColumnField at = fieldAt(column);
    // Returns 0 both for columns without a spec and for fields outside the work lines, so callers
    // can test the result as a flag.
    return at.spec && isWorkLineField(at.field()) ? at.line() : 0;
}

void SheetView::buildTotals()
{
    makeCaption(this, QStringLiteral("Label34"), screenCaption(SheetField::Totals), QRect(829, 53, 410, 21));
    const auto &widths = TotalsTableView::kWidths;
    // Captions advance by the same widths as the table columns below; the last is one pixel
    // narrower, ending at 830 + 408 − 1 = 1237, inside the caption above it.
    int x = 830;
    for (int block = 0; block < 2; ++block) {
        for (int i = 0; i < 4; ++i) {
            const bool last = block == 1 && i == 3;
            makeCaption(this, QStringLiteral("Label%1").arg(35 + 4 * block + i),
                        screenCaption(SheetField::Totals, 1 + i), QRect(x, 75, widths[i] - (last ? 1 : 0), 18), 11);
            x += widths[i];
        }
    }
    m_totals = new TotalsTableView(this);
    m_totals->setObjectName(QStringLiteral("StringGrid1"));
    m_totals->setTabKeyNavigation(false);  // Tab leaves the grid; the arrows move in it
    // Width 2 * 204 + 2 = 410; height nine 19 px rows plus a 2 px frame, 173. More rows than the
    // box shows bring the vertical scroll bar.
    m_totals->setGeometry(829, 94, 2 * TotalsTableView::kBlockWidth + 2, 9 * 19 + 2);
    m_totals->setItemDelegate(new FittingDelegate(m_totals));
    m_totals->horizontalHeader()->hide();
    m_totals->verticalHeader()->hide();
    // The default section size is 19, which the minimum of 10 leaves room for.
    m_totals->verticalHeader()->setMinimumSectionSize(10);
    m_totals->verticalHeader()->setDefaultSectionSize(19);
    m_totals->setSelectionMode(QAbstractItemView::NoSelection);
    m_totals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Horizontal scrolling stays off because fitColumns narrows the name columns to make room for
    // the vertical bar instead.
    m_totals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totals->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_totals->setWordWrap(false);
    m_totals->setTextElideMode(Qt::ElideNone);
    m_totals->setFont(formFont(11));
}

void SheetView::buildPatrolAndNotes()
{
    // Patrol record: caption box on the left, four lines on the right.
    makeCaption(this, QStringLiteral("Label51"), screenCaption(SheetField::Patrol, 0), QRect(829, 270, 118, 20), 11);
    makeCaption(this, QStringLiteral("Label52"), screenCaption(SheetField::Patrol, 1), QRect(829, 290, 118, 20), 11);
    auto *patrolBox = makeCaption(this, QStringLiteral("Label53"), {}, QRect(829, 310, 118, 35));
    // The box is sent beneath every sibling so the Copy and Paste buttons inside its rectangle
    // stay on top and clickable.
    patrolBox->lower();
    m_controls.copyPatrol = addButton(QStringLiteral("Button45"), QStringLiteral("Copy"), QRect(833, 314, 54, 26));
    m_controls.pastePatrol = addButton(QStringLiteral("Button46"), QStringLiteral("Paste"), QRect(889, 314, 54, 26));
    // Patrol lines are 19 px apart from y 270 and run from x 948 to the panel's right edge at
    // 1239.
    for (int line = 1; line <= kPatrolLineCount; ++line)
        addField(patrolColumn(line), QRect(948, 270 + 19 * (line - 1), 291, 19));

    // Notes: caption row, then fifteen lines 21 px apart.
    auto *notesBox = makeCaption(this, QStringLiteral("Label54"), {}, QRect(829, 347, 410, 36));
    notesBox->lower();
    auto *open =
        makeCaption(this, QStringLiteral("Label55"), screenCaption(SheetField::Notes, 0), QRect(833, 349, 48, 32), 12);
    open->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    makeCaption(this, QStringLiteral("Label56"), screenCaption(SheetField::Notes, 1), QRect(881, 349, 112, 16), 11);
    makeCaption(this, QStringLiteral("Label57"), screenCaption(SheetField::Notes, 2), QRect(881, 365, 112, 16), 11);
    auto *close =
        makeCaption(this, QStringLiteral("Label58"), screenCaption(SheetField::Notes, 3), QRect(993, 349, 136, 32), 12);
    close->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_controls.copyNotes = addButton(QStringLiteral("Button47"), QStringLiteral("Copy"), QRect(1131, 352, 52, 26));
    m_controls.pasteNotes = addButton(QStringLiteral("Button48"), QStringLiteral("Paste"), QRect(1185, 352, 52, 26));
    for (int line = 1; line <= kNotesLineCount; ++line)
        addField(notesColumn(line), QRect(829, 385 + 21 * (line - 1), 410, 21));

    auto *credits = addText(QStringLiteral("Label88"),
                            QStringLiteral("Var  2.01    newすいすい工事日報 — 現場の毎日の作業指示書と安全衛生日誌"),
                            QRect(300, 692, 526, 15), 10);
    credits->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette creditsPalette = credits->palette();
    creditsPalette.setColor(QPalette::WindowText, QColor(160, 160, 160));
    credits->setPalette(creditsPalette);
    QFont creditsFont = credits->font();
    creditsFont.setItalic(true);
    credits->setFont(creditsFont);
}

namespace {

// The column after `column` in the Enter chain, -1 at its end: the site
// name, the site agent, the chief engineer and the staff, then the work
// lines field by field (the overtime of a line leads to its 点検), the
// patrol and notes lines, the focus lines and the site name again.
int nextColumnInEnterChain(int column)
{
    // Columns without a spec end the chain at once with -1.
    const ColumnField at = fieldAt(column);
    if (!at.spec)
        return -1;
    switch (at.field()) {
    case SheetField::SiteName: return kSiteAgentColumn;
    case SheetField::SiteAgent: return kChiefEngineerColumn;
    case SheetField::ChiefEngineer: return siteStaffColumn(1);
    case SheetField::SiteStaff:
        return at.line() < kSiteStaffCount ? siteStaffColumn(at.line() + 1) : workRowColumn(1, WorkField::Trade);
    case SheetField::FocusLines: return at.line() == 1 ? kFocusLine2Column : kSiteNameColumn;
    // Overtime sits outside the plain column order, so it is sent on to the 点検 of the same line.
    case SheetField::Overtime: return workRowColumn(at.line(), WorkField::Inspection);
    default: break;
    }
    // Everything from the first work line's 職種 up to the notes' last line steps to the next column
    // number, which relies on those columns being numbered in screen order.
    if (column >= workRowColumn(1, WorkField::Trade) && column < notesColumn(kNotesLineCount))
        return column + 1;
    // The last notes line wraps to the first focus line.
    if (column == notesColumn(kNotesLineCount))
        return kFocusLine1Column;
    return -1;
}

}  // namespace

QWidget *SheetView::nextInEnterChain(QWidget *field) const
{
    // A linear scan maps the widget back to its column; a widget not in m_fields leaves -1 and the
    // function returns nullptr.
    int column = -1;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (it.value() == field)
            column = it.key();
    }
    // A hidden field (the site agent's name under the seal) is passed over.
    for (int step = 0; step < 4 && column >= 0; ++step) {
        column = nextColumnInEnterChain(column);
        SheetLineEdit *next = m_fields.value(column);
        if (!next || !next->isHidden())
            return next;
    }
    return nullptr;
}

}  // namespace nippo
