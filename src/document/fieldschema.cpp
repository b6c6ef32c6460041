/*
 * Describes each field of the 280-column sheet record in one constant table, kSchema, and answers
 * questions about it. Captions are built up in layers: shared char16_t texts, per-place Parts
 * arrays, FieldCaption arrays that pair a CaptionPlace with its parts, and one FieldSpec per
 * SheetField holding kind, first column, count, stride, limits and captions. Compile-time checks
 * tie the table's order to SheetField and its end to kColumnCount. A ColumnMap built on first use
 * turns the table into the column lookup behind fieldAt. The caption functions read the same
 * table, so a text edited here changes every caption built from it.
 */
#include "fieldschema.h"

#include <QStringView>

#include <array>
#include <stdexcept>

namespace nippo {

namespace {

using Place = CaptionPlace;
using Parts = const char16_t *const[];

// Texts shown in more than one place or by more than one field.
constexpr const char16_t *kNo = u"No.";
constexpr const char16_t *kInstructionDate = u"指示日";
constexpr const char16_t *kWorkDate = u"作業日";
constexpr const char16_t *kWeather = u"天候";
constexpr const char16_t *kWeatherSpaced = u"天　候";
constexpr const char16_t *kSiteName = u"現場名";
constexpr const char16_t *kTrade = u"職種(社名)";
constexpr const char16_t *kResponsible = u"作業責任者";
constexpr const char16_t *kConfirmation = u"確認(サイン)";
constexpr const char16_t *kContent = u"作業内容";
constexpr const char16_t *kContentSpaced = u"作　　　業　　　内　　　容";
constexpr const char16_t *kSafety = u"安全衛生指示事項";
constexpr const char16_t *kPersons = u"人員";
constexpr const char16_t *kOvertime = u"内残業分";
constexpr const char16_t *kInspection = u"点検[朱書]";
constexpr const char16_t *kFocusHeading = u"安全衛生管理";
constexpr const char16_t *kFocusSpaced = u"重　点　対　策";
constexpr const char16_t *kPatrolHeading = u"安全衛生責任者の";
constexpr const char16_t *kOutsidePatrol = u"作業所外部パトロール";
constexpr const char16_t *kSiteAgent = u"現場代理人";
constexpr const char16_t *kChiefEngineer = u"主任技術者";
constexpr const char16_t *kSiteStaff = u"現場担当者";
constexpr const char16_t *kSiteStaffSpaced = u"現　場　担　当　者";
constexpr const char16_t *kCrew = u"稼　　動　　人　　員";

// The sheet's No.
constexpr Parts kNoParts = {kNo};
// No. has a one-part caption at five places and no Dialog entry, so captionParts(SheetField::No,
// CaptionPlace::Dialog) returns an empty list.
constexpr FieldCaption kNoCaptions[] = {
    {Place::Name, kNoParts},     {Place::Screen, kNoParts},     {Place::Printed, kNoParts},
    {Place::Workbook, kNoParts}, {Place::ListHeader, kNoParts},
};

// The dates.
constexpr Parts kInstructionDateName = {kInstructionDate};
// The screen, dialog and workbook label ends in a full-width colon, while the printed one ends in
// an ASCII colon. Each place has its own array, so changing one spelling leaves the others alone.
constexpr Parts kInstructionDateLabel = {u"指示日："};
constexpr Parts kInstructionDatePrinted = {u"指示日:"};
constexpr FieldCaption kInstructionDateCaptions[] = {
    {Place::Name, kInstructionDateName},      {Place::Screen, kInstructionDateLabel},
    {Place::Dialog, kInstructionDateLabel},   {Place::Printed, kInstructionDatePrinted},
    {Place::Workbook, kInstructionDateLabel}, {Place::ListHeader, kInstructionDateName},
};
constexpr Parts kWorkDateName = {kWorkDate};
constexpr Parts kWorkDateLabel = {u"作業日："};
constexpr Parts kWorkDatePrinted = {u"作業日:"};
constexpr FieldCaption kWorkDateCaptions[] = {
    {Place::Name, kWorkDateName},       {Place::Screen, kWorkDateLabel},   {Place::Dialog, kWorkDateLabel},
    {Place::Printed, kWorkDatePrinted}, {Place::Workbook, kWorkDateLabel}, {Place::ListHeader, kWorkDateName},
};

// The header fields.
constexpr Parts kWeatherName = {kWeather};
// The screen and the printed sheet share the spaced spelling, the dialog and the workbook each
// have their own, and Name and ListHeader use the plain kWeather.
constexpr Parts kWeatherScreen = {kWeatherSpaced};
constexpr Parts kWeatherDialog = {u"天　候："};
constexpr Parts kWeatherWorkbook = {u"天　　候"};
constexpr FieldCaption kWeatherCaptions[] = {
    {Place::Name, kWeatherName},      {Place::Screen, kWeatherScreen},     {Place::Dialog, kWeatherDialog},
    {Place::Printed, kWeatherScreen}, {Place::Workbook, kWeatherWorkbook}, {Place::ListHeader, kWeatherName},
};
constexpr Parts kFocusName = {u"重点対策"};
// Two parts, drawn in order: a heading, then the spaced second line. The printed heading is its
// own literal rather than kFocusHeading, so the two spellings can differ.
constexpr Parts kFocusLabel = {kFocusHeading, kFocusSpaced};
constexpr Parts kFocusPrinted = {u"安全衛生監理", kFocusSpaced};
// FocusLines has no Dialog or ListHeader entry. captionOf therefore returns an empty string there,
// and RecordList::setStartupHeader writes nothing over column 4.
constexpr FieldCaption kFocusCaptions[] = {
    {Place::Name, kFocusName},
    {Place::Screen, kFocusLabel},
    {Place::Printed, kFocusPrinted},
    {Place::Workbook, kFocusLabel},
};
constexpr Parts kSiteNameName = {kSiteName};
// The printed and workbook spellings carry their own spaces around the colon, so whatever draws
// them gets the spaces as part of the text.
constexpr Parts kSiteNamePrinted = {u"現場名  :  "};
constexpr Parts kSiteNameWorkbook = {u"  現場名 : "};
constexpr FieldCaption kSiteNameCaptions[] = {
    {Place::Name, kSiteNameName},
    {Place::Screen, kSiteNameName},
    {Place::Printed, kSiteNamePrinted},
    {Place::Workbook, kSiteNameWorkbook},
};

// The work lines.
constexpr Parts kTradeName = {kTrade};
// A one-part screen caption can hold a line break, so captionOf returns both lines at once. The
// printed spellings put each line in a separate part instead, as kResponsiblePrinted does.
constexpr Parts kTradeScreen = {u"職　種\n(社名)"};
constexpr Parts kTradeWorkbook = {u"職種 (社名)"};
constexpr FieldCaption kTradeCaptions[] = {
    {Place::Name, kTradeName},    {Place::Screen, kTradeScreen},     {Place::Dialog, kTradeName},
    {Place::Printed, kTradeName}, {Place::Workbook, kTradeWorkbook},
};
constexpr Parts kResponsibleName = {kResponsible};
constexpr Parts kResponsibleScreen = {u"作　業\n責任者"};
// Two parts, one per printed line. captionOf(SheetField::Responsible, CaptionPlace::Printed)
// returns only the first, so a caller that draws both lines needs captionParts.
constexpr Parts kResponsiblePrinted = {u"作　業", u"責任者"};
constexpr Parts kResponsibleWorkbook = {u"作　業　責任者"};
constexpr FieldCaption kResponsibleCaptions[] = {
    {Place::Name, kResponsibleName},       {Place::Screen, kResponsibleScreen},     {Place::Dialog, kResponsibleName},
    {Place::Printed, kResponsiblePrinted}, {Place::Workbook, kResponsibleWorkbook},
};
constexpr Parts kConfirmationName = {kConfirmation};
constexpr Parts kConfirmationScreen = {u"確　認\n(サイン)"};
constexpr Parts kConfirmationPrinted = {u"確　認", u"(サイン)"};
constexpr Parts kConfirmationWorkbook = {u"確認   (サイン)"};
// Only Confirmation, Inspection and the three staff fields have a PrintOption entry in this table.
constexpr Parts kConfirmationOption = {u"確認(ｻｲﾝ )"};
constexpr FieldCaption kConfirmationCaptions[] = {
    {Place::Name, kConfirmationName},         {Place::Screen, kConfirmationScreen},
    {Place::Dialog, kConfirmationName},       {Place::Printed, kConfirmationPrinted},
    {Place::Workbook, kConfirmationWorkbook}, {Place::PrintOption, kConfirmationOption},
};
// Both lines of 作業内容 and of 安全衛生指示事項 stand under one caption.
constexpr Parts kContentName = {kContent};
constexpr Parts kContentScreen = {kContentSpaced};
constexpr Parts kContentDialog = {u"作 業 内 容"};
constexpr Parts kContentWorkbook = {u"作　　　　業　　　　内　　　　容"};
constexpr Parts kContent1Header = {u"主な作業内容1"};
constexpr Parts kContent1ViewHeader = {u"主な作業内容 1"};
constexpr Parts kContent2Header = {u"主な作業内容2"};
constexpr Parts kContent2ViewHeader = {u"主な作業内容 2"};
// Content1 and Content2 differ only in ListHeader and ListViewHeader. At Name, Screen, Dialog,
// Printed and Workbook their captions are identical, so only the list headers or the SheetField
// tell the two apart.
constexpr FieldCaption kContent1Captions[] = {
    {Place::Name, kContentName},
    {Place::Screen, kContentScreen},
    {Place::Dialog, kContentDialog},
    {Place::Printed, kContentScreen},
    {Place::Workbook, kContentWorkbook},
    {Place::ListHeader, kContent1Header},
    {Place::ListViewHeader, kContent1ViewHeader},
};
constexpr FieldCaption kContent2Captions[] = {
    {Place::Name, kContentName},
    {Place::Screen, kContentScreen},
    {Place::Dialog, kContentDialog},
    {Place::Printed, kContentScreen},
    {Place::Workbook, kContentWorkbook},
    {Place::ListHeader, kContent2Header},
    {Place::ListViewHeader, kContent2ViewHeader},
};
constexpr Parts kSafetyName = {kSafety};
constexpr Parts kSafetyDialog = {u"安 全 衛 生\n指 示 事 項"};
// Safety1 and Safety2 both point at this array, so no place tells them apart by caption. Neither
// has a ListHeader entry, so their list-row-0 columns get no caption.
constexpr FieldCaption kSafetyCaptions[] = {
    {Place::Name, kSafetyName},    {Place::Screen, kSafetyName},   {Place::Dialog, kSafetyDialog},
    {Place::Printed, kSafetyName}, {Place::Workbook, kSafetyName},
};
constexpr Parts kPlannedName = {u"予定人員"};
// The printed caption has two parts whose second is the shared kPersons; kActualPrinted reuses it
// the same way.
constexpr Parts kPlannedPrinted = {u"予定", kPersons};
constexpr Parts kPlannedScreen = {u"予定\n人員"};
constexpr Parts kPlannedDialog = {u"予 定 人 員"};
constexpr Parts kPlannedWorkbook = {u"予定　人員"};
constexpr FieldCaption kPlannedCaptions[] = {
    {Place::Name, kPlannedName},       {Place::Screen, kPlannedScreen},     {Place::Dialog, kPlannedDialog},
    {Place::Printed, kPlannedPrinted}, {Place::Workbook, kPlannedWorkbook},
};
constexpr Parts kActualName = {u"実施人員"};
constexpr Parts kActualPrinted = {u"実施", kPersons};
constexpr Parts kActualScreen = {u"実施\n人員"};
constexpr Parts kActualDialog = {u"実 施 人 員"};
constexpr Parts kActualWorkbook = {u"実施　人員"};
constexpr FieldCaption kActualCaptions[] = {
    {Place::Name, kActualName},       {Place::Screen, kActualScreen},     {Place::Dialog, kActualDialog},
    {Place::Printed, kActualPrinted}, {Place::Workbook, kActualWorkbook},
};
constexpr Parts kInspectionName = {kInspection};
constexpr Parts kInspectionPrinted = {u"点検", u"(朱書)"};
constexpr Parts kInspectionScreen = {u"点検\n[朱書]"};
constexpr Parts kInspectionWorkbook = {u"点検　(朱書)"};
constexpr Parts kInspectionOption = {u"点検(朱書)"};
constexpr FieldCaption kInspectionCaptions[] = {
    {Place::Name, kInspectionName},         {Place::Screen, kInspectionScreen},
    {Place::Dialog, kInspectionName},       {Place::Printed, kInspectionPrinted},
    {Place::Workbook, kInspectionWorkbook}, {Place::PrintOption, kInspectionOption},
};
// The overtime of the work lines is not in the workbook.
constexpr Parts kOvertimeName = {kOvertime};
constexpr Parts kOvertimePrinted = {u"内残", u"業分"};
constexpr Parts kOvertimeScreen = {u"内残\n業分"};
constexpr Parts kOvertimeDialog = {u"内 残 業 分"};
// There is no Workbook or ListHeader entry, so captionParts(SheetField::Overtime,
// CaptionPlace::Workbook) is empty.
constexpr FieldCaption kOvertimeCaptions[] = {
    {Place::Name, kOvertimeName},
    {Place::Screen, kOvertimeScreen},
    {Place::Dialog, kOvertimeDialog},
    {Place::Printed, kOvertimePrinted},
};

// Patrol record and notes.
constexpr Parts kPatrolName = {u"巡視記録"};
constexpr Parts kPatrolScreen = {kPatrolHeading, u"巡　 査　 記　 録"};
constexpr Parts kPatrolPrinted = {kPatrolHeading, u"巡 　 査  　記  　録"};
constexpr Parts kPatrolWorkbook = {u"安全衛生責任者の　　　　　　　　巡　 査　 記　 録"};
constexpr FieldCaption kPatrolCaptions[] = {
    {Place::Name, kPatrolName},
    {Place::Screen, kPatrolScreen},
    {Place::Printed, kPatrolPrinted},
    {Place::Workbook, kPatrolWorkbook},
};
constexpr Parts kNotesName = {u"記事"};
// The number and order of parts differ from place to place: four on screen and three printed or in
// the workbook, with kOutsidePatrol at a different position in each. A part index is therefore
// meaningful only within one place.
constexpr Parts kNotesScreen = {u"記事 【 ", kOutsidePatrol, u"指 示 事 項 補 足 等", u" 】及び安全指示書貼付欄"};
constexpr Parts kNotesPrinted = {u"記事（　   　         　　    　　　　　　）及び安全指示書貼付欄", kOutsidePatrol,
                                 u"作業事項補足等"};
constexpr Parts kNotesWorkbook = {u"記事  (", u"作業所外部パトロール　　指示事項補足等", u") 及び安全指示書貼付欄"};
constexpr FieldCaption kNotesCaptions[] = {
    {Place::Name, kNotesName},
    {Place::Screen, kNotesScreen},
    {Place::Printed, kNotesPrinted},
    {Place::Workbook, kNotesWorkbook},
};

// Staff.
constexpr Parts kSiteAgentName = {kSiteAgent};
// The site agent and chief engineer show the same one-part caption at each place they have,
// PrintOption included. Neither has a Dialog or ListHeader entry.
constexpr FieldCaption kSiteAgentCaptions[] = {
    {Place::Name, kSiteAgentName},     {Place::Screen, kSiteAgentName},      {Place::Printed, kSiteAgentName},
    {Place::Workbook, kSiteAgentName}, {Place::PrintOption, kSiteAgentName},
};
constexpr Parts kChiefEngineerName = {kChiefEngineer};
constexpr FieldCaption kChiefEngineerCaptions[] = {
    {Place::Name, kChiefEngineerName},        {Place::Screen, kChiefEngineerName},
    {Place::Printed, kChiefEngineerName},     {Place::Workbook, kChiefEngineerName},
    {Place::PrintOption, kChiefEngineerName},
};
constexpr Parts kSiteStaffName = {kSiteStaff};
constexpr Parts kSiteStaffPrinted = {kSiteStaffSpaced};
constexpr Parts kSiteStaffScreen = {u"現 場 担 当 者"};
constexpr FieldCaption kSiteStaffCaptions[] = {
    {Place::Name, kSiteStaffName},        {Place::Screen, kSiteStaffScreen},    {Place::Printed, kSiteStaffPrinted},
    {Place::Workbook, kSiteStaffPrinted}, {Place::PrintOption, kSiteStaffName},
};

// The crew totals: the table's heading, then the four columns of a block.
constexpr Parts kTotalsParts = {kCrew, kTrade, u"本日", kOvertime, u"累計"};
// Totals has no Name entry, so captionOf(SheetField::Totals) at the default place returns an empty
// string. kTrade and kOvertime are already captions of other fields, so allCaptions lists those
// texts only once.
constexpr FieldCaption kTotalsCaptions[] = {
    {Place::Screen, kTotalsParts},
    {Place::Printed, kTotalsParts},
    {Place::Workbook, kTotalsParts},
};

// Text, totals, seal and reserved fields take the defaults: no stored length and no digit or count
// rule.
constexpr FieldLimits kNoLimits{};
constexpr FieldLimits kDateLimits{.storedLength = kStoredDateLength};
// Planned, Actual and Overtime use these: typed as digits only and summed as counts.
constexpr FieldLimits kFigureLimits{.digitsOnly = true, .countable = true};

// Stride 1 puts a field's lines in adjacent columns, e.g. the four patrol lines at 150..153.
constexpr int kLine = 1;  // lines of a field in adjacent columns
constexpr int kWorkLine = kWorkFieldsPerRow;  // a work line field repeats on every line

constexpr int workFieldColumn(WorkField field)
{
    return workRowColumn(1, field);
}

// One entry per SheetField, in enum order. Traced through the constants, the entries claim columns
// 0..279 once each: header 0..6, reserved 7..9, the ten interleaved work fields 10..149, patrol
// 150..153, notes 154..168, staff 169..174, reserved 175..179, totals 180..251, overtime 252..265,
// reserved 266..269, seal 270..277, reserved 278..279. Reserved entries take their start and count
// from their neighbours; for example ReservedAfterStaff starts at 174 + 1 = 175 and spans 180 −
// 174 − 1 = 5 columns. Totals index i equals 9c + r of totalsColumn(c, r).
constexpr FieldSpec kSchema[] = {
    {SheetField::No, FieldKind::SheetNumber, kNoColumn, 1, kLine, kNoLimits, kNoCaptions},
    {SheetField::InstructionDate, FieldKind::Date, kInstructionDateColumn, 1, kLine, kDateLimits,
     kInstructionDateCaptions},
    {SheetField::WorkDate, FieldKind::Date, kWorkDateColumn, 1, kLine, kDateLimits, kWorkDateCaptions},
    {SheetField::Weather, FieldKind::Text, kWeatherColumn, 1, kLine, kNoLimits, kWeatherCaptions},
    {SheetField::FocusLines, FieldKind::Text, kFocusLine1Column, 2, kFocusLine2Column - kFocusLine1Column, kNoLimits,
     kFocusCaptions},
    {SheetField::SiteName, FieldKind::Text, kSiteNameColumn, 1, kLine, kNoLimits, kSiteNameCaptions},
    {SheetField::ReservedAfterSiteName,
     FieldKind::Reserved,
     kSiteNameColumn + 1,
     workFieldColumn(WorkField::Trade) - kSiteNameColumn - 1,
     kLine,
     kNoLimits,
     {}},
    {SheetField::Trade, FieldKind::Text, workFieldColumn(WorkField::Trade), kWorkRowCount, kWorkLine, kNoLimits,
     kTradeCaptions},
    {SheetField::Responsible, FieldKind::Text, workFieldColumn(WorkField::Responsible), kWorkRowCount, kWorkLine,
     kNoLimits, kResponsibleCaptions},
    {SheetField::Confirmation, FieldKind::Text, workFieldColumn(WorkField::Confirmation), kWorkRowCount, kWorkLine,
     kNoLimits, kConfirmationCaptions},
    {SheetField::Content1, FieldKind::Text, workFieldColumn(WorkField::Content1), kWorkRowCount, kWorkLine, kNoLimits,
     kContent1Captions},
    {SheetField::Content2, FieldKind::Text, workFieldColumn(WorkField::Content2), kWorkRowCount, kWorkLine, kNoLimits,
     kContent2Captions},
    {SheetField::Safety1, FieldKind::Text, workFieldColumn(WorkField::Safety1), kWorkRowCount, kWorkLine, kNoLimits,
     kSafetyCaptions},
    {SheetField::Safety2, FieldKind::Text, workFieldColumn(WorkField::Safety2), kWorkRowCount, kWorkLine, kNoLimits,
     kSafetyCaptions},
    {SheetField::Planned, FieldKind::Figure, workFieldColumn(WorkField::Planned), kWorkRowCount, kWorkLine,
     kFigureLimits, kPlannedCaptions},
    {SheetField::Actual, FieldKind::Figure, workFieldColumn(WorkField::Actual), kWorkRowCount, kWorkLine, kFigureLimits,
     kActualCaptions},
    {SheetField::Inspection, FieldKind::Text, workFieldColumn(WorkField::Inspection), kWorkRowCount, kWorkLine,
     kNoLimits, kInspectionCaptions},
    {SheetField::Patrol, FieldKind::Text, kFirstPatrolColumn, kPatrolLineCount, kLine, kNoLimits, kPatrolCaptions},
    {SheetField::Notes, FieldKind::Text, kFirstNotesColumn, kNotesLineCount, kLine, kNoLimits, kNotesCaptions},
    {SheetField::SiteAgent, FieldKind::Text, kSiteAgentColumn, 1, kLine, kNoLimits, kSiteAgentCaptions},
    {SheetField::ChiefEngineer, FieldKind::Text, kChiefEngineerColumn, 1, kLine, kNoLimits, kChiefEngineerCaptions},
    {SheetField::SiteStaff, FieldKind::Text, kFirstSiteStaffColumn, kSiteStaffCount, kLine, kNoLimits,
     kSiteStaffCaptions},
    {SheetField::ReservedAfterStaff,
     FieldKind::Reserved,
     siteStaffColumn(kSiteStaffCount) + 1,
     kFirstTotalsColumn - siteStaffColumn(kSiteStaffCount) - 1,
     kLine,
     kNoLimits,
     {}},
    {SheetField::Totals, FieldKind::Totals, kFirstTotalsColumn, kTotalsColumns *kTotalsLines, kLine, kNoLimits,
     kTotalsCaptions},
    {SheetField::Overtime, FieldKind::Figure, kFirstOvertimeColumn, kWorkRowCount, kLine, kFigureLimits,
     kOvertimeCaptions},
    {SheetField::ReservedAfterOvertime,
     FieldKind::Reserved,
     overtimeColumn(kWorkRowCount) + 1,
     kFirstSealColumn - overtimeColumn(kWorkRowCount) - 1,
     kLine,
     kNoLimits,
     {}},
    {SheetField::Seal, FieldKind::Seal, kFirstSealColumn, kSealValueCount, kLine, kNoLimits, {}},
    {SheetField::ReservedAtEnd,
     FieldKind::Reserved,
     sealColumn(kSealValueCount),
     kColumnCount - sealColumn(kSealValueCount),
     kLine,
     kNoLimits,
     {}},
};

// The table is in the order of SheetField, so that a field finds its entry by number.
constexpr bool inFieldOrder()
{
    for (int i = 0; i < int(std::size(kSchema)); ++i) {
        if (int(kSchema[i].field) != i)
            return false;
    }
    return true;
}
// Compilation fails if an entry is moved, or added without its enum value in the same position.
// fieldSpec depends on this, because it indexes kSchema by the enum's integer value.
static_assert(inFieldOrder());
// sheetField adds a WorkField to Trade, which works only while the ten work fields stay
// consecutive in SheetField, in WorkField order. This checks that span from Trade to Inspection.
static_assert(int(SheetField::Inspection) - int(SheetField::Trade) == int(WorkField::Inspection));
// The last entry must end at column 279, so the table reaches the record's end. Overlaps inside
// the table are caught by ColumnMap at run time, not here.
static_assert(kSchema[std::size(kSchema) - 1].lastColumn() == kColumnCount - 1);

// Field entry and index of every column.
struct ColumnMap {
    // Index into kSchema for each column; −1 where no entry claims the column.
    std::array<int, kColumnCount> entry{};
    // Which of that entry's columns this is, counted from 0. Column 33 belongs to Content1 (13 + 2
    // × 10) with index 2.
    std::array<int, kColumnCount> index{};

    // Runs on the first fieldAt call. If two entries claim the same column, it throws
    // std::logic_error from that call.
    ColumnMap()
    {
        // Every column starts unclaimed; index stays 0 for any column that no entry claims.
        entry.fill(-1);
        for (int e = 0; e < int(std::size(kSchema)); ++e) {
            for (int i = 0; i < kSchema[e].count; ++i) {
                const int column = kSchema[e].column(i);
                if (entry[column] >= 0)
                    throw std::logic_error("a column of the sheet record is described twice");
                entry[column] = e;
                index[column] = i;
            }
        }
    }
};

const ColumnMap &columnMap()
{
    // As a function-local static it is built once, on first use, with initialisation the language
    // makes thread-safe. If the constructor throws, the next call tries again.
    static const ColumnMap map;
    return map;
}

QString text(const char16_t *part)
{
    // Copies the null-terminated UTF-16 literal into a new QString; QStringView finds its length
    // by scanning to the terminator.
    return QStringView(part).toString();
}

}  // namespace

std::span<const FieldSpec> fieldSchema()
{
    return kSchema;
}

const FieldSpec &fieldSpec(SheetField field)
{
    // Indexing by the enum value relies on the inFieldOrder static_assert; field must be one of
    // SheetField's enumerators.
    return kSchema[int(field)];
}

ColumnField fieldAt(int column)
{
    // A column outside 0..kColumnCount−1 gets a ColumnField with a null spec. Callers must test
    // spec before calling field() or kind(), which read through it.
    if (column < 0 || column >= kColumnCount)
        return {};
    const ColumnMap &map = columnMap();
    const int entry = map.entry[column];
    // Example: column 252 gives {Overtime, 0}, whose line() is 1.
    return entry < 0 ? ColumnField{} : ColumnField{&kSchema[entry], map.index[column]};
}

SheetField sheetField(WorkField field)
{
    // Adds the work field's offset to Trade's value: WorkField::Safety1 (5) gives Trade + 5, which
    // is SheetField::Safety1.
    return SheetField(int(SheetField::Trade) + int(field));
}

bool isWorkLineField(SheetField field)
{
    // Trade..Inspection are consecutive in the enum. Overtime sits elsewhere in the record, at
    // columns 252..265, and is added separately.
    return (field >= SheetField::Trade && field <= SheetField::Inspection) || field == SheetField::Overtime;
}

// Collects, in table order, the parts of each FieldCaption at the given place. A field with no
// entry there, such as the reserved and seal fields with their empty caption spans, gives an empty
// list. Two entries at the same place would have their parts joined into one list.
QStringList captionParts(SheetField field, CaptionPlace place)
{
    QStringList parts;
    for (const FieldCaption &caption : fieldSpec(field).captions) {
        if (caption.place != place)
            continue;
        for (const char16_t *part : caption.parts)
            parts << text(part);
    }
    return parts;
}

QString captionOf(SheetField field, CaptionPlace place)
{
    // value(0) returns an empty QString when the list is empty, so a missing caption reads as
    // empty. For Responsible on Printed it returns only the first of the two lines.
    return captionParts(field, place).value(0);
}

// Walks every part of every caption and keeps each text once, in order of first appearance;
// contains is a linear search over the texts collected so far. Example: kNo, used at five places
// of No., appears once, and kTrade, first met under Trade, is not added again for Totals.
QStringList allCaptions()
{
    QStringList captions;
    for (const FieldSpec &spec : kSchema) {
        for (const FieldCaption &caption : spec.captions) {
            for (const char16_t *part : caption.parts) {
                if (!captions.contains(text(part)))
                    captions << text(part);
            }
        }
    }
    return captions;
}

}  // namespace nippo
