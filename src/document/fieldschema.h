#pragma once

// The fields of the sheet record, each described once: its columns, its kind,
// the limits the program applies to its text, and the captions a user sees.
// Columns are laid out in recordlayout.h; everything that names a field by its
// caption or asks what a column holds comes here.

#include "document/recordlayout.h"

#include <QString>
#include <QStringList>

#include <span>

namespace nippo {

// What a column holds.
enum class FieldKind {
    SheetNumber,  // No.: the sheet's place in the list, given by the program
    Date,  // a date in the stored form yyyy/MM/dd
    Text,
    Figure,  // a number of people or man-days
    Totals,  // a cell of the crew totals block, counted from the sheets, never typed
    Seal,  // a seal setting written with the sheet
    Reserved,  // no field uses it; a new field takes one of these
};

// The fields, in column order. A field of several lines (the work lines,
// the patrol and notes lines, the staff) is one field.
enum class SheetField {
    No,
    InstructionDate,
    WorkDate,
    Weather,
    FocusLines,
    SiteName,
    ReservedAfterSiteName,
    Trade,
    Responsible,
    Confirmation,
    Content1,
    Content2,
    Safety1,
    Safety2,
    Planned,
    Actual,
    Inspection,
    Patrol,
    Notes,
    SiteAgent,
    ChiefEngineer,
    SiteStaff,
    ReservedAfterStaff,
    Totals,
    Overtime,
    ReservedAfterOvertime,
    Seal,
    ReservedAtEnd,
};

// Where a caption is shown. A field spelled differently in different places
// has a caption for each; a caption drawn as several texts has its parts in
// the order they are drawn.
enum class CaptionPlace {
    Name,  // messages, the history, the settings and master lists that fill the field
    Screen,  // the sheet on screen
    Dialog,  // the work line input dialog
    Printed,  // the printed sheet
    Workbook,  // the Excel block
    ListHeader,  // row 0 of the list, over the field's first column, as the data file carries it
    ListViewHeader,  // the list view's own spelling where it differs from ListHeader
    PrintOption,  // the list view's check box that leaves the field off the paper
};

// The limits the program applies to a field's text. The sheet itself sets
// no length to its texts; a workbook cell takes at most 32,767 characters
// of any of them (xlsxfile.h).
struct FieldLimits {
    int storedLength = 0;  // a date's stored form; a shorter one written by hand is padded when read
    bool digitsOnly = false;  // typed on the sheet as digits only
    bool countable = false;  // stored from the input dialog only when empty or a number of at least 0,
                             // and summed exactly below 10^20 (Decimal)
};

constexpr int kStoredDateLength = 10;  // yyyy/MM/dd

struct FieldCaption {
    CaptionPlace place;
    std::span<const char16_t *const> parts;
};

// One field: its columns are firstColumn + i * stride for i < count.
struct FieldSpec {
    SheetField field;
    FieldKind kind;
    int firstColumn;
    int count;
    int stride;
    FieldLimits limits;
    std::span<const FieldCaption> captions;

    constexpr int column(int i) const { return firstColumn + i * stride; }
    constexpr int lastColumn() const { return column(count - 1); }
};

// The schema: every field of the record in column order of its first column.
std::span<const FieldSpec> fieldSchema();

const FieldSpec &fieldSpec(SheetField field);

// The field a column belongs to and which of its columns it is.
struct ColumnField {
    const FieldSpec *spec = nullptr;
    int index = 0;  // 0-based: the work line, patrol, notes or staff line less one, the seal value, the totals cell

    SheetField field() const { return spec->field; }
    FieldKind kind() const { return spec->kind; }
    int line() const { return index + 1; }
};

// The field of a record column (0..kColumnCount-1); a column outside the
// record has no spec.
ColumnField fieldAt(int column);

// The schema's field of a work line column.
SheetField sheetField(WorkField field);

// Whether the field belongs to a work line: the ten fields of workRowColumn and the overtime.
bool isWorkLineField(SheetField field);

// The caption of a field at a place, its parts in order; empty when the place shows none.
QStringList captionParts(SheetField field, CaptionPlace place);
// The first part of the caption, or the whole caption of one part.
QString captionOf(SheetField field, CaptionPlace place = CaptionPlace::Name);

// Every caption the schema holds, for the check that none is spelled elsewhere.
QStringList allCaptions();

}  // namespace nippo
