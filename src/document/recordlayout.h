#pragma once

// Column layout of one sheet (ReportRecord): 280 text cells. What each field
// is, its limits and its captions are in fieldschema.h.

namespace nippo {

constexpr int kColumnCount = 280;
constexpr int kInitialListRows = 28;

// Header fields.
constexpr int kNoColumn = 0;
constexpr int kInstructionDateColumn = 1;
constexpr int kWorkDateColumn = 2;
constexpr int kWeatherColumn = 3;
constexpr int kFocusLine1Column = 4;
constexpr int kFocusLine2Column = 5;
constexpr int kSiteNameColumn = 6;

// Work rows k = 1..14 occupy columns 10k .. 10k+9 and overtime column 251+k.
constexpr int kWorkRowCount = 14;
enum class WorkField {
    Trade = 0,
    Responsible = 1,
    Confirmation = 2,
    Content1 = 3,
    Content2 = 4,
    Safety1 = 5,
    Safety2 = 6,
    Planned = 7,
    Actual = 8,
    Inspection = 9,
};
constexpr int kWorkFieldsPerRow = 10;

constexpr int workRowColumn(int k, WorkField field)
{
    return 10 * k + static_cast<int>(field);
}

constexpr int kFirstOvertimeColumn = 252;
constexpr int overtimeColumn(int k)
{
    return kFirstOvertimeColumn - 1 + k;
}

// Patrol record and notes lines.
constexpr int kPatrolLineCount = 4;
constexpr int kFirstPatrolColumn = 150;
constexpr int kNotesLineCount = 15;
constexpr int kFirstNotesColumn = 154;
constexpr int patrolColumn(int line)
{
    return kFirstPatrolColumn + line - 1;
}  // line 1..4
constexpr int notesColumn(int line)
{
    return kFirstNotesColumn + line - 1;
}  // line 1..15

// Staff fields.
constexpr int kSiteAgentColumn = 169;
constexpr int kChiefEngineerColumn = 170;
constexpr int kSiteStaffCount = 4;
constexpr int kFirstSiteStaffColumn = 171;
constexpr int siteStaffColumn(int i)
{
    return kFirstSiteStaffColumn + i - 1;
}  // i 1..4

// Crew totals table: 8 stored columns by 9 lines.
constexpr int kTotalsColumns = 8;
constexpr int kTotalsLines = 9;
constexpr int kFirstTotalsColumn = 180;
constexpr int totalsColumn(int c, int r)
{
    return kFirstTotalsColumn + 9 * c + r;
}
constexpr int kLastTotalsColumn = totalsColumn(kTotalsColumns - 1, kTotalsLines - 1);
static_assert(kLastTotalsColumn == 251);
// The totals block is counted from the sheets, never typed.
constexpr bool isTotalsColumn(int column)
{
    return column >= kFirstTotalsColumn && column <= kLastTotalsColumn;
}

// Seal settings written with each sheet.
constexpr int kSealValueCount = 8;
constexpr int kFirstSealColumn = 270;
constexpr int sealColumn(int i)
{
    return kFirstSealColumn + i;
}  // i 0..7

static_assert(overtimeColumn(kWorkRowCount) == 265);
static_assert(workRowColumn(kWorkRowCount, WorkField::Inspection) == 149);

// Columns that an operation never writes: the gaps between the fields
// (7–9, 175–179, 266–269) and the columns after the seal settings (278–279).
constexpr bool isReservedColumn(int column)
{
    return (column > kSiteNameColumn && column < workRowColumn(1, WorkField::Trade))
        || (column > siteStaffColumn(kSiteStaffCount) && column < kFirstTotalsColumn)
        || (column > overtimeColumn(kWorkRowCount) && column < kFirstSealColumn)
        || column >= sealColumn(kSealValueCount);
}

// Sheet fields carried by write and load: every column except No., the
// reserved ones, the totals block and the seal settings.
constexpr bool isSheetFieldColumn(int column)
{
    return column > kNoColumn && column < kColumnCount && !isReservedColumn(column)
        && !(column >= kFirstTotalsColumn && column <= kLastTotalsColumn)
        && !(column >= kFirstSealColumn && column < kFirstSealColumn + kSealValueCount);
}

}  // namespace nippo
