/*
 * Holds the input dialog's state for one work line: a text and a caption colour per box, the two
 * weekday labels, the line being edited and the row that 複写する copies. openForLine fills the texts
 * from the sheet editor, activate prepares captions and pick lists on every showing, the
 * user-action methods change texts and captions and emit changed, and registerLine checks the
 * entry before asking to close. applyToSheet then hands the line to the work-line command only
 * when the dialog ended accepted. Through keepDraft, every changed signal puts the line as typed
 * into the recovery draft while the dialog is open.
 */
#include "worklineinput.h"

#include "document/dates.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "rules/numbercheck.h"
#include "editing/masterlisteditor.h"
#include "document/fieldschema.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "document/site.h"

#include <algorithm>

namespace nippo {

namespace {

// The fields of the line itself that 登録 finds all empty when the user
// clears the line (the sheet's weather and dates are no part of it).
const WorkLineInput::Box kOwnFields[] = {
    WorkLineInput::Trade,    WorkLineInput::Responsible, WorkLineInput::Confirmation,
    WorkLineInput::Content1, WorkLineInput::Safety1,     WorkLineInput::Actual,
};

// Must match the length of kRequired: registerLine compares the missing count with it to tell an
// all-empty entry from a partly empty one.
constexpr int kRequiredCount = 9;
const WorkLineInput::Box kRequired[kRequiredCount] = {
    WorkLineInput::Trade,           WorkLineInput::Responsible, WorkLineInput::Confirmation,
    WorkLineInput::InstructionDate, WorkLineInput::WorkDate,    WorkLineInput::Weather,
    WorkLineInput::Content1,        WorkLineInput::Planned,     WorkLineInput::Actual,
};

// Sheet field of each of the first eleven boxes.
WorkField workFieldOf(WorkLineInput::Box box)
{
    // Inspection and any box not listed map to WorkField::Inspection; Overtime never gets here,
    // because sheetColumn and entryIndex handle it first.
    switch (box) {
    case WorkLineInput::Trade: return WorkField::Trade;
    case WorkLineInput::Responsible: return WorkField::Responsible;
    case WorkLineInput::Confirmation: return WorkField::Confirmation;
    case WorkLineInput::Content1: return WorkField::Content1;
    case WorkLineInput::Content2: return WorkField::Content2;
    case WorkLineInput::Safety1: return WorkField::Safety1;
    case WorkLineInput::Safety2: return WorkField::Safety2;
    case WorkLineInput::Planned: return WorkField::Planned;
    case WorkLineInput::Actual: return WorkField::Actual;
    default: return WorkField::Inspection;
    }
}

int sheetColumn(int k, WorkLineInput::Box box)
{
    return box == WorkLineInput::Overtime ? overtimeColumn(k) : workRowColumn(k, workFieldOf(box));
}

// Where a box goes in a work line's texts in record order (the overtime last).
int entryIndex(WorkLineInput::Box box)
{
    // Overtime takes index kWorkFieldsPerRow, one past the last work field, which is the extra
    // slot lineFields allocates.
    return box == WorkLineInput::Overtime ? kWorkFieldsPerRow : int(workFieldOf(box));
}

void addOnce(QStringList &list, const QString &text)
{
    // Blank texts and duplicates are skipped, and entries keep their order of first appearance.
    if (!isBlank(text) && !list.contains(text))
        list.append(text);
}

// A personnel count one step up or down, never below 0. Files and the totals
// allow decimal counts: 1.5 steps to 2.5 and 0.5, keeping its fraction.
double steppedCount(const QString &text, int delta)
{
    // readNumber may throw ConversionError, which the step methods catch; the clamp turns 0.5
    // stepped down by 1 into 0.
    return std::max(0.0, addAsText(readNumber(text), delta));
}

}  // namespace

WorkLineInput::WorkLineInput(Site &site, SheetCommands &commands, Dialogs &dialogs, QObject *parent)
    : QObject(parent), m_site(site), m_commands(commands), m_sheet(commands.editor()), m_dialogs(dialogs)
{
    // Every changed signal refreshes the draft, so each edit reaches the recovery copy.
    connect(this, &WorkLineInput::changed, this, &WorkLineInput::keepDraft);
}

// While the dialog is open, the line as typed is in the recovery copy.
void WorkLineInput::keepDraft()
{
    m_commands.setLineDraft(m_open ? LineDraft{m_line, lineFields()} : LineDraft{});
}

QStringList WorkLineInput::lineFields() const
{
    QStringList fields(kWorkFieldsPerRow + 1);
    // Trade..Inspection includes Overtime, which lies between Actual and Inspection in Box.
    for (int box = Trade; box <= Inspection; ++box) {
        QString text = m_texts[box];
        // Tabs are dropped from the personnel counts, as numbersAreCountable drops them before its
        // check.
        if (box == Planned || box == Actual)
            text.remove(QLatin1Char('\t'));
        fields[entryIndex(Box(box))] = text;
    }
    return fields;
}

// The pick lists only remember entries: no step of the history.
QStringList &WorkLineInput::list(Box box)
{
    return m_site.writable().pickLists.lists[box];
}

QStringList WorkLineInput::pickList(Box box) const
{
    // Weather has fixed choices; the date boxes have no list.
    if (box == Weather)
        return weatherChoices();
    if (box < Weather)
        return m_site.pickLists.lists[box];
    return {};
}

void WorkLineInput::setText(Box box, const QString &text)
{
    m_texts[box] = text;
    // Refreshes only the draft: setText emits no changed signal.
    keepDraft();
}

QString WorkLineInput::instructionWeekday() const
{
    return m_weekdays[0];
}

QString WorkLineInput::workWeekday() const
{
    return m_weekdays[1];
}

void WorkLineInput::openForLine(int k)
{
    // m_open is set before the texts are filled; the changed signal at the end writes the draft.
    m_line = k;
    m_open = true;
    for (int box = Trade; box <= Inspection; ++box)
        m_texts[box] = m_sheet.field(sheetColumn(k, Box(box)));
    m_texts[InstructionDate] = m_sheet.dateLabels().instructionEra;
    m_texts[WorkDate] = m_sheet.dateLabels().workEra;
    takeSheetWeekdays();
    m_texts[Weather] = m_sheet.field(kWeatherColumn);
    // An empty inspector takes the second entry of its pick list, but only when that list has at
    // least two entries.
    if (m_texts[Inspection].isEmpty() && list(Inspection).size() >= 2)
        m_texts[Inspection] = list(Inspection).at(1);
    // The dialog starts accepted; only closeWithoutApplying turns this off.
    m_accepted = true;
    m_clearsLine = false;
    emit changed();
}

void WorkLineInput::activate()
{
    for (Box box : kRequired)
        m_captions[box] = Caption::White;
    m_captions[Weather] = Caption::White;
    for (int box = Trade; box <= Overtime; ++box) {
        // Single spaces are cleared in the boxes up to Overtime; Inspection is left as it is.
        if (isOneSpace(m_texts[box]))
            m_texts[box].clear();
    }
    if (!m_site.basic.noAutoInspector && isBlank(m_texts[Inspection]))
        m_texts[Inspection] = m_site.basic.inspector;

    // rebuildPeopleLists overwrites these three texts, so they are saved here and put back after
    // the lists are built.
    const QString before[3] = {m_texts[Trade], m_texts[Responsible], m_texts[Confirmation]};
    QStringList &trades = list(Trade);
    trades.clear();
    // Without master lists, or when they show the basic list, the trade list comes from the basic
    // workers.
    const TextTable &shown = m_lists && m_lists->loadedWorkersShown() ? m_site.loadedWorkers : m_site.basicWorkers;
    // Row 0 is skipped; column 1 holds the trade, and blank, single-space or full-width-space
    // trades are left out.
    for (int r = 1; r < shown.rows(); ++r) {
        const QString &trade = shown.cell(r, 1);
        if (trade.isEmpty() || isOneSpace(trade) || trade == QStringLiteral("\u3000"))
            continue;
        if (!trades.contains(trade))
            trades.append(trade);
        m_texts[Trade] = trades.first();
    }
    // People lists are built for the first listed trade, or for the dialog's current trade when no
    // trade was found.
    rebuildPeopleLists(m_texts[Trade]);
    m_texts[Trade] = before[0];
    m_texts[Responsible] = before[1];
    m_texts[Confirmation] = before[2];
    // Resetting the mark lets the next 登録 warn about a single missing field again.
    m_oneMissingMark = false;

    m_copyRow = 0;
    // The copy row is the last work row, from the bottom, that has a safety instruction; with none
    // it stays 0 and copyFromRow does nothing.
    for (int n = kWorkRowCount; n >= 1; --n) {
        if (!isBlank(m_sheet.field(workRowColumn(n, WorkField::Safety1)))
            || !isBlank(m_sheet.field(workRowColumn(n, WorkField::Safety2)))) {
            m_copyRow = n;
            break;
        }
    }
    // applyToSheet turns this flag off again.
    m_commands.fields().setInputDialogShowing(true);
    emit changed();
}

// The responsible and confirmation lists of a trade, loaded-data list first.
void WorkLineInput::rebuildPeopleLists(const QString &trade)
{
    QStringList &responsible = list(Responsible);
    QStringList &confirmation = list(Confirmation);
    responsible.clear();
    confirmation.clear();
    m_texts[Responsible].clear();
    m_texts[Confirmation].clear();
    // Loaded workers come first, so their entries lead both lists; addOnce drops names already
    // taken from the other table.
    for (const TextTable *workers : {&m_site.loadedWorkers, &m_site.basicWorkers}) {
        for (int r = 1; r < workers->rows(); ++r) {
            if (workers->cell(r, 1) != trade)
                continue;
            const qsizetype responsibleBefore = responsible.size();
            addOnce(responsible, workers->cell(r, 2));
            // The text becomes the first entry as soon as any entry is added, so it names the
            // first matching worker and stays empty when the trade has none.
            if (responsible.size() != responsibleBefore)
                m_texts[Responsible] = responsible.first();
            const qsizetype confirmationBefore = confirmation.size();
            addOnce(confirmation, workers->cell(r, 3));
            if (confirmation.size() != confirmationBefore)
                m_texts[Confirmation] = confirmation.first();
        }
    }
}

void WorkLineInput::tradePicked(const QString &trade)
{
    m_texts[Trade] = trade;
    m_captions[Trade] = Caption::White;
    rebuildPeopleLists(trade);
    emit changed();
}

void WorkLineInput::contentEdited(int contentLine, const QString &text)
{
    // 1 means the upper content line; any other value means the lower one.
    const Box content = contentLine == 1 ? Content1 : Content2;
    const Box safety = contentLine == 1 ? Safety1 : Safety2;
    m_texts[content] = text;
    // Only the upper line's caption turns white, since Content1 is required and Content2 is not.
    if (contentLine == 1)
        m_captions[Content1] = Caption::White;
    QStringList &safetyList = list(safety);
    safetyList.clear();
    m_texts[safety].clear();
    const TextTable &contents = m_site.contentList;
    if (!text.isEmpty()) {
        int match = -1;
        // When several rows match, the last one wins.
        for (int r = 1; r < contents.rows(); ++r) {
            if (contents.cell(r, 1) == text)
                match = r;
        }
        // With a match, only that row's slots are listed, duplicates kept, because the loop stops
        // after it; without one, every row from 1 is walked and distinct instructions are
        // collected.
        for (int r = match > 0 ? match : 1; r < contents.rows(); ++r) {
            for (int slot = 1; slot <= kInstructionSlots; ++slot) {
                const QString &instruction = contents.cell(r, instructionSlotColumn(slot));
                if (isBlank(instruction))
                    continue;
                if (match > 0)
                    safetyList.append(instruction);
                else if (!safetyList.contains(instruction))
                    safetyList.append(instruction);
            }
            if (match > 0)
                break;
        }
    }
    emit changed();
}

void WorkLineInput::plannedPicked(const QString &text)
{
    m_texts[Planned] = text;
    m_captions[Planned] = Caption::White;
    // Actual follows the pick only while it is empty.
    if (m_texts[Actual].isEmpty())
        m_texts[Actual] = text;
    emit changed();
}

void WorkLineInput::fieldTouched(Box box)
{
    // Boxes outside this set keep their caption, but changed is still emitted.
    static const Box touchable[] = {Trade, Responsible, Confirmation, Actual, Weather, InstructionDate, WorkDate};
    for (Box candidate : touchable) {
        if (candidate == box)
            m_captions[box] = Caption::White;
    }
    emit changed();
}

// The weekdays of the sheet's dates as they stand, from the moment the
// dialog opens; a text that is no date (yet) as the sheet shows it.
void WorkLineInput::takeSheetWeekdays()
{
    const auto weekdayOf = [this](int column, const QString &shown) {
        try {
            // A text that cannot be read as a date throws ConversionError, and the weekday label
            // the sheet shows is used instead.
            return weekdayNameOf(m_sheet.field(column));
        } catch (const ConversionError &) {
            return shown;
        }
    };
    m_weekdays[0] = weekdayOf(kInstructionDateColumn, m_sheet.dateLabels().instructionWeekday);
    m_weekdays[1] = weekdayOf(kWorkDateColumn, m_sheet.dateLabels().workWeekday);
}

void WorkLineInput::takeSheetDates()
{
    // The era form the dialog opened with, whether a day was picked or not.
    m_texts[InstructionDate] = m_sheet.dateLabels().instructionEra;
    m_texts[WorkDate] = m_sheet.dateLabels().workEra;
    takeSheetWeekdays();
}

void WorkLineInput::pickInstructionDate()
{
    m_captions[InstructionDate] = Caption::White;
    // The sheet's field commands pick the date; the dialog then reads back the era labels and
    // weekdays.
    m_commands.fields().pickInstructionDate();
    takeSheetDates();
    emit changed();
}

void WorkLineInput::pickWorkDate()
{
    m_captions[WorkDate] = Caption::White;
    m_commands.fields().pickWorkDate();
    takeSheetDates();
    emit changed();
}

void WorkLineInput::clearBox(Box box)
{
    // Weather and the date boxes are not cleared by a double click.
    if (box <= Inspection)
        m_texts[box].clear();
    emit changed();
}

void WorkLineInput::stepPlanned(int delta)
{
    try {
        const double value = steppedCount(m_texts[Planned], delta);
        // Only "-" empties the box at 0; "＋" writes what it reached.
        m_texts[Planned] = delta < 0 && value == 0 ? QString() : numberText(value);
        m_texts[Actual] = numberText(value);
        // Only a step up turns the caption white.
        if (delta > 0)
            m_captions[Planned] = Caption::White;
    } catch (const ConversionError &error) {
        m_dialogs.warn(error.message());
    }
    emit changed();
}

void WorkLineInput::stepActual(int delta)
{
    try {
        const double value = steppedCount(m_texts[Actual], delta);
        m_texts[Actual] = delta < 0 && value == 0 ? QString() : numberText(value);
        if (delta > 0)
            m_captions[Actual] = Caption::White;
    } catch (const ConversionError &error) {
        m_dialogs.warn(error.message());
    }
    emit changed();
}

void WorkLineInput::stepOvertime(int direction)
{
    try {
        // "-" lowers only a positive value, and never below 0 (0.3 gives 0).
        double value = readNumber(m_texts[Overtime]);
        // Steps of 0.5: 1 goes up to 1.5, while 0.3 stepped down gives max(0, -0.2) = 0, which
        // empties the box; a value of 0 or less is left as it is by "-".
        if (direction > 0)
            value = addAsText(value, 0.5);
        else if (value > 0)
            value = std::max(0.0, addAsText(value, -0.5));
        m_texts[Overtime] = direction < 0 && value == 0 ? QString() : numberText(value);
    } catch (const ConversionError &error) {
        m_dialogs.warn(error.message());
    }
    emit changed();
}

void WorkLineInput::setWeather(const QString &weather)
{
    m_texts[Weather] = weather;
    m_captions[Weather] = Caption::White;
    emit changed();
}

void WorkLineInput::sameResponsible()
{
    // Copies the responsible person into the confirmation box.
    m_texts[Confirmation] = m_texts[Responsible];
    emit changed();
}

void WorkLineInput::copyFromRow()
{
    const int n = m_copyRow;
    // A copy row of 0 (none found) or one out of range does nothing; setCopyRow accepts any value.
    if (n < 1 || n > kWorkRowCount)
        return;
    // Both content lines and both safety lines are copied; personnel and workers are not.
    m_texts[Content1] = m_sheet.field(workRowColumn(n, WorkField::Content1));
    m_texts[Content2] = m_sheet.field(workRowColumn(n, WorkField::Content2));
    m_texts[Safety1] = m_sheet.field(workRowColumn(n, WorkField::Safety1));
    m_texts[Safety2] = m_sheet.field(workRowColumn(n, WorkField::Safety2));
    emit changed();
}

void WorkLineInput::workerPicked(const QString &trade, const QString &responsible, const QString &confirmer)
{
    m_texts[Trade] = trade;
    m_texts[Responsible] = responsible;
    m_texts[Confirmation] = confirmer;
    for (Box box : {Trade, Responsible, Confirmation})
        m_captions[box] = Caption::White;
    emit changed();
}

void WorkLineInput::contentPicked(bool lowerLine, const QString &content, const QString &instruction)
{
    m_texts[lowerLine ? Content2 : Content1] = content;
    m_texts[lowerLine ? Safety2 : Safety1] = instruction;
    // The upper line's caption turns white even when the lower line was picked.
    m_captions[Content1] = Caption::White;
    emit changed();
}

void WorkLineInput::settingsClosed(bool workerPick)
{
    if (workerPick) {
        for (Box box : {Trade, Responsible, Confirmation})
            m_captions[box] = Caption::White;
    } else {
        m_captions[Content1] = Caption::White;
    }
    emit changed();
}

// Personnel and overtime must be empty or a number of at least 0: nothing
// the totals cannot count reaches the sheet.
bool WorkLineInput::numbersAreCountable()
{
    static const std::pair<Box, SheetField> numberBoxes[] = {
        {Planned, SheetField::Planned}, {Actual, SheetField::Actual}, {Overtime, SheetField::Overtime}};
    // Stops at the first box that fails: that box turns yellow and a warning is shown, and later
    // boxes are not checked.
    for (const auto &[box, field] : numberBoxes) {
        QString text = m_texts[box];
        // Tabs are dropped only for the check; the warning quotes the text as typed.
        text.remove(QLatin1Char('\t'));
        if (isCountableNumber(text))
            continue;
        m_captions[box] = Caption::Yellow;
        emit changed();
        m_dialogs.warn(QStringLiteral("%1「%2」は登録できません。0 以上の数（例: 3、0.5）で入力してください。")
                           .arg(captionOf(field), m_texts[box]));
        return false;
    }
    return true;
}

bool WorkLineInput::isEmptyField(Box box) const
{
    // Weather counts as empty when blank; every other box only when its text is empty.
    return box == Weather ? isBlank(m_texts[box]) : m_texts[box].isEmpty();
}

void WorkLineInput::addToPickList(Box box)
{
    const QString &text = m_texts[box];
    QStringList &pickList = list(box);
    if (text.isEmpty() || pickList.contains(text))
        return;
    // Content, safety and planned entries go to the top of their list; the rest are appended.
    const bool atTop = box == Content1 || box == Content2 || box == Safety1 || box == Safety2 || box == Planned;
    if (atTop)
        pickList.prepend(text);
    else
        pickList.append(text);
}

bool WorkLineInput::ownFieldsEmpty() const
{
    // Content2, Safety2, Planned, Overtime and Inspection are not in kOwnFields, so a line with
    // only an overtime typed still counts as empty and is cleared.
    return std::all_of(std::begin(kOwnFields), std::end(kOwnFields), [this](Box box) { return isEmptyField(box); });
}

// 登録
WorkLineInput::Outcome WorkLineInput::registerLine()
{
    // With its own fields empty the line is cleared, whatever the sheet's
    // weather and dates hold.
    m_clearsLine = ownFieldsEmpty();
    // Clearing skips the number and required checks and teaches the pick lists nothing.
    if (m_clearsLine) {
        for (int box = Trade; box <= Inspection; ++box) {
            m_texts[box].clear();
            m_captions[box] = Caption::White;
        }
        m_accepted = true;
        emit changed();
        emit closeRequested();
        return Outcome::Accepted;
    }
    // An invalid number keeps the dialog open before the required fields are even counted.
    if (!numbersAreCountable())
        return Outcome::Invalid;
    int missing = 0;
    for (Box box : kRequired) {
        const bool empty = isEmptyField(box);
        m_captions[box] = empty ? Caption::Yellow : Caption::White;
        if (empty)
            ++missing;
    }
    // The first 登録 with exactly one field missing marks the weather caption green and keeps the
    // dialog open; a second one with one field still missing clears the mark and registers.
    if (missing == 1 && !m_oneMissingMark) {
        m_captions[Weather] = Caption::Green;
        m_oneMissingMark = true;
        emit changed();
        return Outcome::OneMissing;
    }
    // A second 登録 with one field still empty registers the line as it is.
    if (missing == 1)
        m_oneMissingMark = false;
    // Two to eight missing fields keep the dialog open. With all nine missing, e.g. when only
    // Safety1 is typed, the inspector is cleared and the line is registered.
    if (missing > 1 && missing < kRequiredCount) {
        emit changed();
        return Outcome::Missing;
    }
    if (missing == kRequiredCount)
        m_texts[Inspection].clear();
    // Each non-empty text from Trade to Inspection that a list does not yet hold is added to it.
    for (int box = Trade; box <= Inspection; ++box)
        addToPickList(Box(box));
    m_accepted = true;
    emit changed();
    emit closeRequested();
    return Outcome::Accepted;
}

// Clear empties the work line's boxes; the sheet's weather and dates stay.
void WorkLineInput::clear()
{
    for (int box = Trade; box <= Inspection; ++box)
        m_texts[box].clear();
    emit changed();
}

void WorkLineInput::closeWithoutApplying()
{
    // clear empties the texts while m_open is still set, so the draft keeps the emptied line until
    // applyToSheet.
    clear();
    m_accepted = false;
    emit closeRequested();
}

void WorkLineInput::closeByFrame()
{
    // The close box keeps the texts as typed and marks them accepted, so applyToSheet registers
    // them without 登録's checks.
    m_accepted = true;
}

void WorkLineInput::applyToSheet()
{
    m_commands.fields().setInputDialogShowing(false);
    // m_open is cleared before keepDraft, so the draft empties before the command runs.
    m_open = false;
    keepDraft();
    // A dialog that was not accepted, or has no line, writes nothing.
    if (!m_accepted || m_line < 1 || m_line > kWorkRowCount)
        return;
    WorkLineEntry entry;
    entry.fields = lineFields();
    entry.instructionEra = m_texts[InstructionDate];
    entry.workEra = m_texts[WorkDate];
    entry.weather = m_texts[Weather];
    entry.clearsLine = m_clearsLine;
    // Reset so that the next registration is not taken as a clearing.
    m_clearsLine = false;
    m_commands.workLines().registerLine(m_line, entry);
}

}  // namespace nippo
