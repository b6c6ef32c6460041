/*
 * Backs the master-list window: the content list with its instruction slots, and the basic and
 * loaded worker lists. The entry fields live in m_fields, and each list has a press/release
 * Selection in m_selection. A release or makeCurrent copies a row into the fields. The decide and
 * save actions write the fields back into a list inside a named step of the settings commands,
 * then write the settings files through saveSettings. Instructions are edited in m_instructions, a
 * working copy loaded from the current content row's slot columns and written back only by
 * decideContent.
 */
#include "masterlisteditor.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "common/textfile.h"
#include "document/settingsfiles.h"
#include "editing/fileoperations.h"
#include "document/fieldschema.h"
#include "editing/settingscommands.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "document/site.h"
#include "rules/masterlistcsv.h"
#include "rules/siteagentdefault.h"
#include "rules/workerimport.h"

#include <QDir>
#include <QFileInfo>

namespace nippo {

namespace {

// The working copy of the instructions has this single column; row 0 holds its caption and the
// rows after it hold the slots.
constexpr int kInstructionColumn = 0;

// Cuts a clipboard line at every TAB; an empty line is one empty field.
QStringList fieldsOf(const QString &line)
{
    // Example: "a\t\tb" gives three fields, the middle one empty; a line without a TAB is one
    // field.
    return line.split(QLatin1Char('\t'));
}

// Numbers column 0 of the entry rows 1, 2, 3, ….
void numberRows(TextTable &list)
{
    for (int r = 1; r < list.rows(); ++r) {
        const QString no = QString::number(r);
        // Only cells that differ are written, so a list that is already numbered is left
        // untouched.
        if (list.cell(r, 0) != no)
            list.setCell(r, 0, no);
    }
}

}  // namespace

QString entryText(const QString &cell)
{
    // Only a cell that is exactly one ASCII space or one ideographic space reads as empty; longer
    // runs of spaces come back unchanged.
    if (cell == QLatin1String(" ") || cell == QStringLiteral("\u3000"))
        return {};
    return cell;
}

QString MasterListEditor::helpText()
{
    return QStringLiteral(
        "書込みしたいセルのNo.を選択してから、入力欄で書込み又は書換えを行い、保存ボタンを押してください。");
}

QString MasterListEditor::noRowChosenText()
{
    return QStringLiteral("No.が空欄のため保存できません。一覧で書込みしたい行を選択してください。");
}

QString MasterListEditor::rowWithoutEntryText(const QString &no)
{
    return QStringLiteral("No.「%1」の行が一覧にないため保存できません。一覧で書込みしたい行を選択してください。")
        .arg(no);
}

QString MasterListEditor::slotsFullText()
{
    return QStringLiteral("安全衛生指示事項は25件までです。入力した指示事項は保存されませんでした。");
}

QString MasterListEditor::listsRestoredText()
{
    return QStringLiteral("設定ファイルの一覧に戻しました。書込みしたい行を選び直して、もう一度保存してください。");
}

MasterListEditor::MasterListEditor(Site &site, SheetCommands &commands, Dialogs &dialogs, QObject *parent)
    : QObject(parent), m_site(site), m_commands(commands), m_dialogs(dialogs), m_instructions(1, kInstructionSlots + 1)
{
    // Row 0 of the working copy carries the caption of the first safety field as its header.
    m_instructions.setCell(0, kInstructionColumn, captionOf(SheetField::Safety1));
    // The content list and the loaded-data list come numbered: how the
    // lists show, not a change the user made, so no step of the history.
    Site::Writable settings = m_site.writable();
    for (int r = 1; r < m_site.contentList.rows(); ++r)
        settings.contentList.setCell(r, 0, QString::number(r));
    for (int r = 1; r < m_site.loadedWorkers.rows(); ++r)
        settings.loadedWorkers.setCell(r, 0, QString::number(r));
    // Whenever the file operations replace the master data, the fields and the working copy are
    // refilled from the new lists.
    connect(&m_commands.files(), &FileOperations::masterDataReplaced, this, &MasterListEditor::showReplacedLists);
}

void MasterListEditor::showReplacedLists()
{
    numberBasicWorkers();
    // The entry fields show the current rows as they stand now; a typed
    // instruction and its slot stay.
    const List workers = shownWorkerList();
    // The current row is raised to at least 1, past the header; a list with only its header row
    // makes fillWorkerFields return without change.
    fillWorkerFields(table(workers), std::max(1, currentRow(workers)), true);
    // Keeps the content row inside 1..rows-1; example: current row 7 in a list of 4 rows becomes
    // 3. With only the header row it stays 1, and the test below skips the refill.
    const int row = std::clamp(currentRow(List::Content), 1, std::max(1, m_site.contentList.rows() - 1));
    // fillContentFields clears the typed instruction and the instruction selection, so both are
    // kept here and put back after it.
    const QString typedInstruction = m_fields[int(Field::Instruction)];
    const Selection slot = m_selection[int(List::Instruction)];
    if (row < m_site.contentList.rows())
        fillContentFields(row);
    m_fields[int(Field::Instruction)] = typedInstruction;
    m_selection[int(List::Instruction)] = slot;
    emit changed();
}

const TextTable &MasterListEditor::table(List list) const
{
    // The const_cast lets the read-only accessor share one switch with editableTable.
    return const_cast<MasterListEditor *>(this)->editableTable(list);
}

QAbstractItemModel *MasterListEditor::model(List list)
{
    return &editableTable(list);
}

// Only inside a step of the settings commands (or for the working copy of the instructions).
TextTable &MasterListEditor::editableTable(List list)
{
    switch (list) {
    case List::Content: return m_site.writable().contentList;
    case List::Instruction: return m_instructions;
    case List::BasicWorkers: return m_site.writable().basicWorkers;
    case List::LoadedWorkers: return m_site.writable().loadedWorkers;
    }
    // Reached only with a value outside the four enumerators; the working copy is returned then.
    return m_instructions;
}

// The basic worker list shows numbered: how it shows, not a change the user made.
void MasterListEditor::numberBasicWorkers()
{
    numberRows(m_site.writable().basicWorkers);
}

void MasterListEditor::changeLists(const QString &name, const std::function<void()> &change)
{
    // The callback's Writable is ignored; the change reaches the lists through editableTable,
    // which calls writable() itself.
    m_commands.settings().changeLists(name, [&change](Site::Writable &) { change(); });
}

void MasterListEditor::setField(Field field, const QString &text)
{
    m_fields[int(field)] = text;
}

void MasterListEditor::create()
{
    // Row 1 is current from the start, its No. in the No. field.
    numberBasicWorkers();
    // Worker cells are copied raw here (asDisplayed false), so a placeholder space stays in the
    // field instead of being emptied.
    fillWorkerFields(m_site.basicWorkers, 1, false);
    Selection &workers = m_selection[int(List::BasicWorkers)];
    workers.pressRow = workers.releaseRow = 1;
    // The working copy starts from the slot columns of content row 1.
    for (int slot = 1; slot <= kInstructionSlots; ++slot)
        m_instructions.setCell(slot, kInstructionColumn, m_site.contentList.cell(1, instructionSlotColumn(slot)));
    // Kept so that saveSettings can tell whether the default site agent changed since the last
    // save.
    m_savedSiteAgent = m_site.basic.defaultSiteAgent;
    emit changed();
}

void MasterListEditor::activate()
{
    numberBasicWorkers();
    // A blank worker No. is filled from the current row of the shown worker list, at least row 1.
    if (isBlank(m_fields[int(Field::WorkerNo)]))
        m_fields[int(Field::WorkerNo)] = table(shownWorkerList()).cell(std::max(1, currentRow(shownWorkerList())), 0);
    // Only when no content is in the field and the list has a row past the header; a content
    // already shown is kept.
    if (m_fields[int(Field::Content)].isEmpty() && m_site.contentList.rows() > 1) {
        m_fields[int(Field::ContentNo)] = m_site.contentList.cell(1, 0);
        m_fields[int(Field::Content)] = m_site.contentList.cell(1, 1);
        m_fields[int(Field::Instruction)] = m_instructions.rows() > 1 ? m_instructions.cell(1, 0) : QString();
        // The fields show content 1 and its slot 1: those rows are the current ones.
        Selection &content = m_selection[int(List::Content)];
        content.pressRow = content.releaseRow = 1;
        Selection &slot = m_selection[int(List::Instruction)];
        slot.pressRow = slot.releaseRow = 1;
    }
    // The handed content restarts from the content field each time the window is activated,
    // dropping an earlier floor prefix.
    m_fields[int(Field::HandedContent)] = m_fields[int(Field::Content)];
    emit changed();
}

void MasterListEditor::makeCurrent(List list, int row)
{
    Selection &selection = m_selection[int(list)];
    // Pressing and releasing on the same row makes a one-row range, so markedRows and the popup
    // actions see just this row.
    selection.pressRow = selection.releaseRow = row;
    fillFieldsFrom(list, row);
}

void MasterListEditor::fillFieldsFrom(List list, int row)
{
    switch (list) {
    case List::Content: fillContentFields(row); break;
    case List::Instruction:
        m_fields[int(Field::Instruction)] = entryText(m_instructions.cell(row, kInstructionColumn));
        break;
    case List::BasicWorkers:
    case List::LoadedWorkers: fillWorkerFields(table(list), row, true); break;
    }
}

MasterListEditor::Rows MasterListEditor::markedRows(List list) const
{
    const Selection &selection = m_selection[int(list)];
    const int last = const_cast<MasterListEditor *>(this)->table(list).rows() - 1;
    // With no slot released, the range is the slot a typed instruction would take. It is empty
    // when that slot is past the last row or past the slots. Example: slots 1 to 3 filled gives
    // {4, 4}.
    if (list == List::Instruction && selection.releaseRow < 1) {
        const int slot = targetSlot();
        return slot <= std::min(last, kInstructionSlots) ? Rows{slot, slot} : Rows{};
    }
    if (selection.releaseRow < 1)
        return {};
    // Clipped to the entry rows 1..last, so a press on the header or a stale row past the end
    // cannot reach outside the list.
    return Rows{std::max(1, selection.top()), std::min(selection.bottom(), last)};
}

QString MasterListEditor::slotHint() const
{
    // A released slot is overwritten; otherwise the hint names targetSlot, or says the slots are
    // full when it lies past kInstructionSlots.
    const int marked = m_selection[int(List::Instruction)].releaseRow;
    if (marked >= 1)
        return QStringLiteral("No.%1 を書き換えます").arg(marked);
    const int slot = targetSlot();
    if (slot > kInstructionSlots)
        return QStringLiteral("空きがありません（25 件）");
    return QStringLiteral("次の指示事項は No.%1 に入ります").arg(slot);
}

void MasterListEditor::fillWorkerFields(const TextTable &list, int row, bool asDisplayed)
{
    // Rows outside the table leave the fields as they were.
    if (row < 0 || row >= list.rows())
        return;
    // For display, placeholder spaces read as empty; the No. cell below is copied as it stands in
    // either case.
    const auto shown = [asDisplayed](const QString &cell) { return asDisplayed ? entryText(cell) : cell; };
    m_fields[int(Field::WorkerNo)] = list.cell(row, 0);
    m_fields[int(Field::Trade)] = shown(list.cell(row, 1));
    m_fields[int(Field::Responsible)] = shown(list.cell(row, 2));
    m_fields[int(Field::Confirmer)] = shown(list.cell(row, 3));
}

void MasterListEditor::fillContentFields(int row)
{
    const TextTable &contents = m_site.contentList;
    m_fields[int(Field::ContentNo)] = contents.cell(row, 0);
    m_fields[int(Field::Content)] = contents.cell(row, 1);
    // The handed content follows the row only while a content is being picked for the sheet.
    if (m_mode == Mode::PickUpperContent || m_mode == Mode::PickLowerContent)
        m_fields[int(Field::HandedContent)] = entryText(contents.cell(row, 1));
    // Stops at the working copy's last row, so a table with fewer rows than slots loads only the
    // slots it has.
    for (int slot = 1; slot <= kInstructionSlots && slot < m_instructions.rows(); ++slot)
        m_instructions.setCell(slot, kInstructionColumn, contents.cell(row, instructionSlotColumn(slot)));
    m_fields[int(Field::Instruction)].clear();
    // Another content: the slot released before no longer applies.
    m_selection[int(List::Instruction)] = Selection{};
}

void MasterListEditor::pressed(List list, int row, int column, bool leftButton)
{
    // Right presses and presses outside the grid change nothing, so the range keeps its start.
    if (!leftButton || row < 0)
        return;
    Selection &selection = m_selection[int(list)];
    selection.pressRow = row;
    selection.pressColumn = column;
}

void MasterListEditor::released(List list, int row, int column)
{
    // Releases outside the table's rows are ignored; any other release ends the range and fills
    // the fields from that row.
    if (row < 0 || row >= table(list).rows())
        return;
    Selection &selection = m_selection[int(list)];
    selection.releaseRow = row;
    selection.releaseColumn = column;
    fillFieldsFrom(list, row);
    emit changed();
}

void MasterListEditor::rightClicked(List list, int row, int column)
{
    const Rows marked = markedRows(list);
    // A right click inside the marked range keeps that range for the popup. Anywhere else it acts
    // as a press and release on the clicked row, moving the range there.
    const bool insideRange = m_selection[int(list)].releaseRow >= 1 && row >= marked.first && row <= marked.last;
    if (insideRange)
        return;
    pressed(list, row, column);
    released(list, row, column);
}

void MasterListEditor::doubleClicked(List list)
{
    // A double click decides only in the matching pick mode; in the editing mode the instruction
    // list instead reloads the released slot into the field.
    const bool pickingContent = m_mode == Mode::PickUpperContent || m_mode == Mode::PickLowerContent;
    switch (list) {
    case List::Content:
        if (pickingContent)
            decideContent();
        break;
    case List::Instruction:
        if (pickingContent) {
            decideContent();
        } else if (m_mode == Mode::Editing) {
            const int row = m_selection[int(List::Instruction)].releaseRow;
            if (row >= 0 && row < m_instructions.rows())
                m_fields[int(Field::Instruction)] = entryText(m_instructions.cell(row, kInstructionColumn));
            emit changed();
        }
        break;
    case List::BasicWorkers:
    case List::LoadedWorkers:
        if (m_mode == Mode::PickWorker)
            decideWorker();
        break;
    }
}

bool MasterListEditor::checkRowNumber(const QString &no, int rows, int &number)
{
    // Three checks in order, each with its own warning: a blank No., a No. that is not an integer
    // (warned by readRowNumber), and a number outside the entry rows 1..rows-1. Example: with 5
    // rows, "5" is rejected.
    if (isBlank(no)) {
        m_dialogs.warn(noRowChosenText());
        return false;
    }
    if (!readRowNumber(no, number))
        return false;
    if (number < 1 || number >= rows) {
        m_dialogs.warn(rowWithoutEntryText(no));
        return false;
    }
    return true;
}

bool MasterListEditor::saveSettings()
{
    // The sheet follows a changed default site agent before the files are written.
    SheetEditor &sheet = m_commands.editor();
    const QString agent = sheet.field(kSiteAgentColumn);
    // siteAgentAfterDefaultChange works from the sheet's agent, the default at the last save and
    // the current basic data; only a result that differs is written to the sheet.
    const QString followed = siteAgentAfterDefaultChange(agent, m_savedSiteAgent, m_site.basic);
    if (followed != agent)
        sheet.setField(kSiteAgentColumn, followed);
    // On a failed write m_savedSiteAgent stays as it was, so the next attempt compares against the
    // same earlier default.
    if (!m_commands.files().saveSettings())
        return false;
    m_savedSiteAgent = m_site.basic.defaultSiteAgent;
    offerMasterEntries(m_site);
    return true;
}

bool MasterListEditor::readRowNumber(const QString &text, int &number)
{
    try {
        // readInteger reports bad text by throwing ConversionError, whose message becomes the
        // warning.
        number = readInteger(text);
    } catch (const ConversionError &error) {
        m_dialogs.warn(error.message());
        return false;
    }
    return true;
}

// 選択決定 (worker page)
void MasterListEditor::decideWorker()
{
    const QString &no = m_fields[int(Field::WorkerNo)];
    int n = 0;
    // The No. is checked against the shown list, basic or loaded, the same one editableTable
    // writes below.
    if (!checkRowNumber(no, table(shownWorkerList()).rows(), n))
        return;
    bool saved = false;
    changeLists(QStringLiteral("選択決定（作業員）"), [&] {
        TextTable &target = editableTable(shownWorkerList());
        // The whole row is read, its four entry columns replaced and the row written back, so any
        // further columns keep their cells; cells[0] takes the No. text as typed.
        QList<QString> cells = target.row(n);
        cells[0] = no;
        cells[1] = m_fields[int(Field::Trade)];
        cells[2] = m_fields[int(Field::Responsible)];
        cells[3] = m_fields[int(Field::Confirmer)];
        target.setRow(n, cells);
        // Saving inside the callback puts the row change and the file write in the same named
        // step; saved reports whether the files were written.
        saved = saveSettings();
    });
    // A settings file that cannot be written ends the pick after its message.
    if (!saved)
        return;
    if (m_mode == Mode::PickWorker) {
        emit workerPicked(m_fields[int(Field::Trade)], m_fields[int(Field::Responsible)],
                          m_fields[int(Field::Confirmer)]);
        emit closeRequested();
    }
    emit changed();
}

// The slot a typed instruction goes to when no slot is marked: the one after
// the last filled slot, else the first empty one; past the last slot when
// all are filled.
int MasterListEditor::targetSlot() const
{
    // Capped both by kInstructionSlots and by the working copy's rows after the header.
    const int slotCount = std::min(kInstructionSlots, m_instructions.rows() - 1);
    int lastFilled = 0;
    for (int slot = 1; slot <= slotCount; ++slot) {
        if (!isBlank(m_instructions.cell(slot, kInstructionColumn)))
            lastFilled = slot;
    }
    // Example with 25 slots: slots 1, 2 and 5 filled gives 6; slot 25 filled with slot 3 empty
    // gives 3; all 25 filled gives 26.
    if (lastFilled < slotCount)
        return lastFilled + 1;
    for (int slot = 1; slot <= slotCount; ++slot) {
        if (isBlank(m_instructions.cell(slot, kInstructionColumn)))
            return slot;
    }
    return kInstructionSlots + 1;
}

// 選択決定 (content page)
void MasterListEditor::decideContent()
{
    // A list a data file brought is settled before a row of it is written.
    bool settled = false;
    // When a data file's lists are settled, the rows the fields named may have changed, so the
    // pick stops here and the row is not written this time.
    changeLists(QStringLiteral("設定ファイルの一覧に戻す"),
                [&] { settled = m_commands.files().settleDataFileMasterData(); });
    if (settled) {
        m_dialogs.inform(listsRestoredText());
        emit changed();
        return;
    }
    const QString &no = m_fields[int(Field::ContentNo)];
    int n = 0;
    if (!checkRowNumber(no, m_site.contentList.rows(), n))
        return;
    // A marked slot is overwritten; a typed instruction without one goes to the next free slot.
    const QString instruction = m_fields[int(Field::Instruction)];
    const int marked = m_selection[int(List::Instruction)].releaseRow;
    const int slot = marked >= 1 ? marked : targetSlot();
    // A marked slot takes the field even when it is blank, which empties that slot; a blank field
    // with no slot marked leaves the slots alone. This write to the working copy comes before the
    // step.
    if ((marked >= 1 || !isBlank(instruction)) && slot < m_instructions.rows())
        m_instructions.setCell(slot, kInstructionColumn, instruction);
    // Only a non-blank instruction with no slot left counts as dropped. Its warning waits until
    // the save succeeds, and it stays in the field afterwards.
    const bool instructionDropped = slot > kInstructionSlots && !isBlank(instruction);
    bool saved = false;
    changeLists(QStringLiteral("選択決定（作業内容）"), [&] {
        TextTable &contents = editableTable(List::Content);
        QList<QString> cells = contents.row(n);
        cells[0] = no;
        cells[1] = m_fields[int(Field::Content)];
        // Every slot column is rewritten from the working copy; slots past its last row become
        // empty.
        for (int s = 1; s <= kInstructionSlots; ++s)
            cells[instructionSlotColumn(s)] =
                s < m_instructions.rows() ? m_instructions.cell(s, kInstructionColumn) : QString();
        contents.setRow(n, cells);
        saved = saveSettings();
    });
    if (!saved)
        return;
    if (instructionDropped)
        m_dialogs.warn(slotsFullText());
    if (m_mode == Mode::PickUpperContent || m_mode == Mode::PickLowerContent) {
        emit contentPicked(m_mode == Mode::PickLowerContent, m_fields[int(Field::HandedContent)], instruction);
        emit closeRequested();
    }
    m_fields[int(Field::HandedContent)].clear();
    // Stored: the next instruction typed goes to the next free slot, not over this one.
    if (!instructionDropped)
        m_fields[int(Field::Instruction)].clear();
    // Cleared so the next decision goes through targetSlot again instead of reusing the slot just
    // written.
    m_selection[int(List::Instruction)] = Selection{};
    emit changed();
}

void MasterListEditor::floorPrefix(int floor)
{
    static const char *const floors[] = {"１階", "２階", "３階", "４階", "５階", "６階", "７階"};
    // Only floors 1 to 7 have a label; any other value leaves the handed content unchanged. The
    // label is joined to the content with one space.
    if (floor < 1 || floor > 7)
        return;
    m_fields[int(Field::HandedContent)] =
        QString::fromUtf8(floors[floor - 1]) + QLatin1Char(' ') + m_fields[int(Field::Content)];
    emit changed();
}

void MasterListEditor::showBasicWorkers()
{
    m_loadedShown = false;
    // The basic list shows from its first entry row with raw cells, and row 1 becomes current.
    fillWorkerFields(m_site.basicWorkers, 1, false);
    Selection &selection = m_selection[int(List::BasicWorkers)];
    selection.pressRow = selection.releaseRow = 1;
    emit changed();
}

void MasterListEditor::showLoadedWorkers()
{
    // The loaded list is taken from the sheets again: no change the user made.
    const int leftOut = importWorkers(m_site.records, m_site.writable().loadedWorkers);
    m_loadedShown = true;
    fillWorkerFields(m_site.loadedWorkers, 1, false);
    Selection &selection = m_selection[int(List::LoadedWorkers)];
    selection.pressRow = selection.releaseRow = 1;
    // leftOut counts the workers importWorkers did not take; the message pairs it with the loaded
    // list's entry rows, that is its rows less the header.
    if (leftOut > 0)
        m_dialogs.inform(workersLeftOutText(m_site.loadedWorkers.rows() - 1, leftOut));
    emit changed();
}

// 保存 (basic page)
bool MasterListEditor::saveBasicSettings()
{
    // Taking in what another window saved meanwhile is a step of its own.
    bool saved = false;
    changeLists(QStringLiteral("基本データー保存"), [&] { saved = saveSettings(); });
    // A successful save is carried into the sheet only when the sheet has work content in its
    // first ten rows.
    if (saved && m_commands.editor().hasWorkContentInFirstTenRows())
        m_commands.fields().saveChain(QStringLiteral("基本情報の反映"));
    emit changed();
    return saved;
}

// 行追加: the cells except No. move down from the released row on.
void MasterListEditor::insertContentRow()
{
    const int r = m_selection[int(List::Content)].releaseRow;
    // Only a released entry row can take the insertion; the header and stale rows are ignored.
    if (r < 1 || r >= m_site.contentList.rows())
        return;
    changeLists(QStringLiteral("行追加"), [&] {
        TextTable &contents = editableTable(List::Content);
        // The table grows by one row before the shift, so the last entry moves into the new row
        // instead of dropping out.
        contents.resizeRows(contents.rows() + 1);
        contents.shiftCells(r, contents.rows() - 1, 1, 1);
    });
    makeCurrent(List::Content, r);
    emit changed();
}

// 行削除: removes the rows of the range and renumbers the list.
void MasterListEditor::removeContentRows()
{
    const Rows marked = markedRows(List::Content);
    if (marked.isEmpty())
        return;
    const int top = marked.first;
    changeLists(QStringLiteral("行削除"), [&] {
        TextTable &contents = editableTable(List::Content);
        // Each pass removes the row at top, since the rows below move up into it. Once only the
        // header and one entry remain, that entry is emptied instead, so the header and one entry
        // always stay. Example: header and 2 entries, removing 1..2, removes one row and empties
        // the other.
        for (int i = top; i <= marked.last; ++i) {
            if (top >= contents.rows())
                break;
            if (contents.rows() > 2) {
                contents.removeRowAt(top);
            } else {
                contents.setRow(top, QList<QString>(contents.columns()));
            }
        }
        numberRows(contents);
    });
    // The row that moved into the first removed place is the current one.
    makeCurrent(List::Content, std::min(top, m_site.contentList.rows() - 1));
    emit changed();
}

// 行追加 (割り込み): an empty slot at the released row; the last slot drops out.
void MasterListEditor::insertInstructionSlot()
{
    const int r = m_selection[int(List::Instruction)].releaseRow;
    const int last = m_instructions.rows() - 1;
    // Only a released slot qualifies; the change stays in the working copy until decideContent
    // writes it.
    if (r < 1 || r > last)
        return;
    m_instructions.shiftCells(r, last, 1, kInstructionColumn);
    makeCurrent(List::Instruction, r);
    emit changed();
}

// 行消去 (繰り上げ): removes the slots of the range; the last slot becomes empty.
void MasterListEditor::removeInstructionSlots()
{
    const int last = m_instructions.rows() - 1;
    // Needs a released slot, since markedRows would otherwise offer the target slot, which this
    // action does not remove.
    if (m_selection[int(List::Instruction)].releaseRow < 1)
        return;
    const Rows marked = markedRows(List::Instruction);
    const int top = marked.first;
    if (!marked.isEmpty())
        m_instructions.shiftCells(top, last, -(marked.last - top + 1), kInstructionColumn);
    makeCurrent(List::Instruction, top);
    emit changed();
}

// 消去: removes worker rows of the range; No. stays, the last row becomes empty.
void MasterListEditor::eraseWorkerRows()
{
    // The loaded list is not erased here; it is rebuilt from the sheets.
    if (m_loadedShown)
        return;
    const int last = m_site.basicWorkers.rows() - 1;
    const Rows marked = markedRows(List::BasicWorkers);
    if (marked.isEmpty())
        return;
    const int top = marked.first;
    // The shift runs down to the list's last row, taken before the step; the range's size sets how
    // far the cells move up.
    changeLists(QStringLiteral("消去"),
                [&] { editableTable(List::BasicWorkers).shiftCells(top, last, -(marked.last - top + 1), 1); });
    // The worker that moved up into the first erased row is the current one.
    makeCurrent(List::BasicWorkers, top);
    emit changed();
}

QString MasterListEditor::copyRows(List list, int firstRow, int lastRow) const
{
    const TextTable &source = table(list);
    QString text;
    // A negative first row starts at the header row 0, and rows past the table end the copy.
    // Instruction rows give their one cell, other lists columns 1 to 3 joined by TAB, each line
    // ending in CRLF.
    for (int row = std::max(0, firstRow); row <= lastRow && row < source.rows(); ++row) {
        if (list == List::Instruction)
            text += source.cell(row, kInstructionColumn);
        else
            text +=
                source.cell(row, 1) + QLatin1Char('\t') + source.cell(row, 2) + QLatin1Char('\t') + source.cell(row, 3);
        text += QLatin1String("\r\n");
    }
    return text;
}

void MasterListEditor::pasteRows(List list, const QString &text, int currentRow)
{
    // Row 0 is the header row, which a paste never overwrites.
    if (list == List::LoadedWorkers || list == List::Content || currentRow < 1)
        return;
    // Each clipboard line fills one row, starting at currentRow.
    changeLists(QStringLiteral("貼付"), [&] {
        TextTable &target = editableTable(list);
        const QStringList lines = splitLines(text);
        for (int i = 0; i < lines.size(); ++i) {
            const int row = currentRow + i;
            const QStringList fields = fieldsOf(lines[i]);
            if (list == List::Instruction) {
                // An instruction line landing just past the last row appends one row, so further
                // lines keep extending the list; worker lines stop at the last row.
                if (row == target.rows())
                    target.resizeRows(target.rows() + 1);
                if (row >= target.rows())
                    break;
                // Only the first TAB field of an instruction line is used.
                target.setCell(row, kInstructionColumn, fields.first());
            } else {
                if (row >= target.rows())
                    break;
                // Worker fields go into columns 1 onward; fields past the table's last column are
                // dropped.
                for (int f = 0; f < fields.size() && 1 + f < target.columns(); ++f)
                    target.setCell(row, 1 + f, fields[f]);
            }
        }
    });
    // The fields show what now stands in the row, so that 保存 keeps it.
    if (currentRow < table(list).rows())
        makeCurrent(list, currentRow);
    emit changed();
}

void MasterListEditor::markRow(List list, int row)
{
    // The header row and rows outside the table are ignored.
    if (row < 1 || row >= table(list).rows())
        return;
    makeCurrent(list, row);
    emit changed();
}

namespace {

CsvList csvListOf(MasterListEditor::List list)
{
    // The content list and its instructions both export and import as the contents CSV.
    return list == MasterListEditor::List::Content || list == MasterListEditor::List::Instruction ? CsvList::Contents
                                                                                                  : CsvList::Workers;
}

QString csvFileName(CsvList list)
{
    return list == CsvList::Workers ? QStringLiteral("作業員一覧.csv") : QStringLiteral("作業内容一覧.csv");
}

}  // namespace

QString MasterListEditor::csvFolder() const
{
    const QString dataFolder = m_commands.files().dataFileFolder();
    // Without a data file folder, the CSV dialog opens in the home folder.
    return dataFolder.isEmpty() ? QDir::homePath() : dataFolder;
}

void MasterListEditor::exportList(List list)
{
    const CsvList kind = csvListOf(list);
    const QString path = m_dialogs.chooseCsvFile(true, csvFileName(kind), csvFolder());
    if (path.isEmpty())
        return;
    // Content kinds always export the whole content list; worker kinds export whichever worker
    // list is shown.
    const TextTable &source = kind == CsvList::Contents ? m_site.contentList : table(shownWorkerList());
    QString error;
    if (!writeFileAtomically(path, exportListCsv(kind, source), &error))
        m_dialogs.warn(error);
}

void MasterListEditor::importList(List list)
{
    const CsvList kind = csvListOf(list);
    const QString path = m_dialogs.chooseCsvFile(false, {}, csvFolder());
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    // The size limit is checked before reading; the message gives the limit in whole megabytes.
    if (!file.isFile() || file.size() > kMaxCsvBytes) {
        m_dialogs.warn(file.isFile()
                           ? QStringLiteral("%1 は大きすぎるため取り込めません（%2 MB まで）。")
                                 .arg(file.fileName())
                                 .arg(kMaxCsvBytes / (1024 * 1024))
                           : QStringLiteral("%1 はファイルではないため取り込めません。").arg(file.fileName()));
        return;
    }
    QByteArray bytes;
    QString error;
    if (!readFileBytes(path, bytes, &error)) {
        m_dialogs.warn(error);
        return;
    }
    // The rows go into the list the settings files will hold.
    changeLists(QStringLiteral("インポート"), [this] { m_commands.files().settleDataFileMasterData(); });
    const List targetList = kind == CsvList::Contents ? List::Content : List::BasicWorkers;
    // The plan is made against the lists as they stand after the data file's master data was
    // settled in its own step above.
    const CsvImportPlan plan = planCsvImport(kind, bytes, table(targetList));
    // An empty plan still emits changed, since the settle above may have replaced the lists.
    if (plan.isEmpty()) {
        m_dialogs.warn(csvNothingToImportText(kind, plan));
        emit changed();
        return;
    }
    if (!m_dialogs.ask(csvImportQuestion(kind, plan)))
        return;
    // A workers import goes into the basic list, so that list is shown first.
    if (kind == CsvList::Workers && m_loadedShown)
        showBasicWorkers();
    // Applying the plan, refreshing the fields and saving share one named step.
    changeLists(QStringLiteral("インポート"), [&] {
        applyCsvImport(kind, plan, editableTable(targetList));
        showReplacedLists();
        saveSettings();
    });
    emit changed();
}

}  // namespace nippo
