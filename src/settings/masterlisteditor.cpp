/*
 * Edits the master lists held by the site: the content list with its instruction slots, the basic
 * worker list and the worker list loaded from the records. A left-button press and a release on a
 * list record that list's selection, and the release copies the released row into the entry
 * fields, which the user then edits. A decision writes the fields back into the row named by the
 * No. field and saves the settings files; in a pick mode it also emits the chosen content or
 * worker and asks to close. The instruction slots of the chosen content row live in a separate
 * table and go back into that row's slot columns on decision. The row commands work on the last
 * selection range, and copyRows and pasteRows move rows as TAB-separated text.
 */
#include "masterlisteditor.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "common/textfile.h"
#include "sheet/fileoperations.h"
#include "sheet/sheeteditor.h"
#include "sheet/site.h"
#include "workerimport.h"

namespace nippo {

namespace {

// The instruction list has one text column: row 0 holds the heading and every slot is read and
// written at this column.
constexpr int kInstructionColumn = 0;

// Cuts a clipboard line at every TAB; an empty line is one empty field.
QStringList fieldsOf(const QString &line)
{
    // Because split keeps empty parts, "a\t\tb" gives three fields with an empty middle one, so
    // pasteRows writes empty text into that cell.
    return line.split(QLatin1Char('\t'));
}

} // namespace

// A cell holding only one ASCII space or only one ideographic space (U+3000) comes back as empty
// text, so it shows as an empty entry field; any other text, two spaces included, is returned
// unchanged.
QString entryText(const QString &cell)
{
    if (cell == QLatin1String(" ") || cell == QStringLiteral("\u3000"))
        return {};
    return cell;
}

QString MasterListEditor::helpText()
{
    return QStringLiteral("書込みしたいセルのNo.を選択してから、入力欄で書込み又は書換えを行い、保存ボタンを押してください。");
}

// Writes the instruction heading and numbers column 0 of the content and loaded-worker lists from
// 1 to their last row, overwriting what they held; the basic worker list is renumbered in activate
// instead.
MasterListEditor::MasterListEditor(Site &site, SheetEditor &sheet, Dialogs &dialogs, QObject *parent)
    : QObject(parent), m_site(site), m_sheet(sheet), m_dialogs(dialogs), m_instructions(1, kInstructionSlots + 1)
{
    m_instructions.setCell(0, kInstructionColumn, QStringLiteral("安全衛生指示事項"));
    // The content list and the loaded-data list come numbered.
    for (int r = 1; r < m_site.contentList.rows(); ++r)
        m_site.contentList.setCell(r, 0, QString::number(r));
    for (int r = 1; r < m_site.loadedWorkers.rows(); ++r)
        m_site.loadedWorkers.setCell(r, 0, QString::number(r));
}

// The content and worker lists are tables of the site, while the instruction list is this editor's
// own table; the final return only covers a value outside the enum.
TextTable &MasterListEditor::table(List list)
{
    switch (list) {
    case List::Content: return m_site.contentList;
    case List::Instruction: return m_instructions;
    case List::BasicWorkers: return m_site.basicWorkers;
    case List::LoadedWorkers: return m_site.loadedWorkers;
    }
    return m_instructions;
}

void MasterListEditor::setField(Field field, const QString &text)
{
    m_fields[int(field)] = text;
}

// The worker fields take row 1 of the basic list as stored, with no space mapping, and the
// instruction slots take the instruction columns of content row 1.
void MasterListEditor::create()
{
    fillWorkerFields(m_site.basicWorkers, 1, false);
    for (int slot = 1; slot <= kInstructionSlots; ++slot)
        m_instructions.setCell(slot, kInstructionColumn, m_site.contentList.cell(1, instructionSlotColumn(slot)));
    emit changed();
}

void MasterListEditor::activate()
{
    // Column 0 is rewritten only where it differs from the row number, so cells already numbered
    // are left untouched.
    TextTable &basic = m_site.basicWorkers;
    for (int r = 1; r < basic.rows(); ++r) {
        const QString no = QString::number(r);
        if (basic.cell(r, 0) != no)
            basic.setCell(r, 0, no);
    }
    // The fields start on content row 1 and the first instruction slot only when no content is
    // chosen yet and the list has a data row; otherwise the last choice stays.
    if (m_fields[int(Field::Content)].isEmpty() && m_site.contentList.rows() > 1) {
        m_fields[int(Field::ContentNo)] = m_site.contentList.cell(1, 0);
        m_fields[int(Field::Content)] = m_site.contentList.cell(1, 1);
        m_fields[int(Field::Instruction)] = m_instructions.rows() > 1 ? m_instructions.cell(1, 0) : QString();
    }
    // The handed-over content starts as the plain content text; floorPrefix replaces it with a
    // prefixed copy.
    m_fields[int(Field::HandedContent)] = m_fields[int(Field::Content)];
    emit changed();
}

// A row outside the list leaves every field as it was. The No. is always copied as stored; with
// asDisplayed, a lone space in trade, responsible or confirmer becomes empty.
void MasterListEditor::fillWorkerFields(const TextTable &list, int row, bool asDisplayed)
{
    if (row < 0 || row >= list.rows())
        return;
    const auto shown = [asDisplayed](const QString &cell) { return asDisplayed ? entryText(cell) : cell; };
    m_fields[int(Field::WorkerNo)] = list.cell(row, 0);
    m_fields[int(Field::Trade)] = shown(list.cell(row, 1));
    m_fields[int(Field::Responsible)] = shown(list.cell(row, 2));
    m_fields[int(Field::Confirmer)] = shown(list.cell(row, 3));
}

// Only the two content pick modes make the handed-over content follow the row; in other modes it
// keeps its text. The chosen instruction is cleared because the slots now belong to another row.
void MasterListEditor::fillContentFields(int row)
{
    const TextTable &contents = m_site.contentList;
    m_fields[int(Field::ContentNo)] = contents.cell(row, 0);
    m_fields[int(Field::Content)] = contents.cell(row, 1);
    if (m_mode == Mode::PickUpperContent || m_mode == Mode::PickLowerContent)
        m_fields[int(Field::HandedContent)] = entryText(contents.cell(row, 1));
    // The loop stops at the instruction table's last row, so slot columns past it are not read.
    for (int slot = 1; slot <= kInstructionSlots && slot < m_instructions.rows(); ++slot)
        m_instructions.setCell(slot, kInstructionColumn, contents.cell(row, instructionSlotColumn(slot)));
    m_fields[int(Field::Instruction)].clear();
    // Another content: the slot released before no longer applies.
    m_selection[int(List::Instruction)].releaseRow = 0;
}

// Right-button presses and negative rows are ignored, so they do not move the press end of this
// list's selection, which the remove commands use.
void MasterListEditor::pressed(List list, int row, int column, bool leftButton)
{
    if (!leftButton || row < 0)
        return;
    Selection &selection = m_selection[int(list)];
    selection.pressRow = row;
    selection.pressColumn = column;
}

void MasterListEditor::released(List list, int row, int column)
{
    // Rows outside the shown table are ignored, so a recorded release row indexes a row that
    // existed when it was set.
    if (row < 0 || row >= table(list).rows())
        return;
    Selection &selection = m_selection[int(list)];
    selection.releaseRow = row;
    selection.releaseColumn = column;
    switch (list) {
    case List::Content:
        fillContentFields(row);
        break;
    case List::Instruction:
        m_fields[int(Field::Instruction)] = entryText(m_instructions.cell(row, kInstructionColumn));
        break;
    case List::BasicWorkers:
    case List::LoadedWorkers:
        fillWorkerFields(table(list), row, true);
        break;
    }
    emit changed();
}

// A double click acts only in its own mode. Content and instruction rows decide the content while
// upper or lower content is being picked, and worker rows decide the worker while a worker is
// being picked.
void MasterListEditor::doubleClicked(List list)
{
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
            // The row is the last release of the instruction list, which fillContentFields resets
            // to 0.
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

// On a ConversionError the user sees its message and false comes back with number unchanged,
// because the throw comes before the assignment.
bool MasterListEditor::readRowNumber(const QString &text, int &number)
{
    try {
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
    // A blank or unreadable No. stops before anything changes. A number outside 1..rows-1 writes
    // no row but still saves: in a list of 31 rows, "30" writes row 30, while "31" or "0" only
    // saves.
    const QString &no = m_fields[int(Field::WorkerNo)];
    if (isBlank(no))
        return;
    int n = 0;
    if (!readRowNumber(no, n))
        return;
    TextTable &target = table(shownWorkerList());
    if (n >= 1 && n < target.rows()) {
        QList<QString> cells = target.row(n);
        // The No. cell takes the text as typed, so the row's number becomes exactly that text.
        cells[0] = no;
        cells[1] = m_fields[int(Field::Trade)];
        cells[2] = m_fields[int(Field::Responsible)];
        cells[3] = m_fields[int(Field::Confirmer)];
        target.setRow(n, cells);
    }
    // A settings file that cannot be written ends the pick after its message.
    if (!m_sheet.files().saveSettings())
        return;
    if (m_mode == Mode::PickWorker) {
        emit workerPicked(m_fields[int(Field::Trade)], m_fields[int(Field::Responsible)],
                          m_fields[int(Field::Confirmer)]);
        emit closeRequested();
    }
    emit changed();
}

int MasterListEditor::filledSlotCount() const
{
    // Counts the non-blank slots, wherever they are: slots "A", blank, "B" count 2.
    int filled = 0;
    for (int slot = 1; slot <= kInstructionSlots && slot < m_instructions.rows(); ++slot) {
        if (!isBlank(m_instructions.cell(slot, kInstructionColumn)))
            ++filled;
    }
    return filled;
}

// 選択決定 (content page)
void MasterListEditor::decideContent()
{
    // A blank or unreadable No., or one outside the data rows, ends the decision before any slot
    // or row changes.
    const QString &no = m_fields[int(Field::ContentNo)];
    if (isBlank(no))
        return;
    int n = 0;
    if (!readRowNumber(no, n))
        return;
    TextTable &contents = m_site.contentList;
    if (n < 1 || n >= contents.rows())
        return;
    const int released = m_selection[int(List::Instruction)].releaseRow;
    // The slot is the last released instruction row; if none was released since the content
    // changed, it is the slot after the filled count. With 2 filled slots and no release, slot 3
    // takes the instruction.
    const int slot = released >= 1 ? released : 1 + filledSlotCount();
    // A slot past the table's last row writes no instruction, but the content row below is still
    // rewritten.
    if (slot < m_instructions.rows())
        m_instructions.setCell(slot, kInstructionColumn, m_fields[int(Field::Instruction)]);
    QList<QString> cells = contents.row(n);
    cells[0] = no;
    cells[1] = m_fields[int(Field::Content)];
    // Slot columns past the instruction table's rows are cleared in the content row.
    for (int s = 1; s <= kInstructionSlots; ++s)
        cells[instructionSlotColumn(s)] = s < m_instructions.rows() ? m_instructions.cell(s, kInstructionColumn) : QString();
    contents.setRow(n, cells);
    // If saving fails, the row stays changed in memory, nothing is handed over and the form stays
    // open.
    if (!m_sheet.files().saveSettings())
        return;
    if (m_mode == Mode::PickUpperContent || m_mode == Mode::PickLowerContent) {
        emit contentPicked(m_mode == Mode::PickLowerContent, m_fields[int(Field::HandedContent)],
                           m_fields[int(Field::Instruction)]);
        emit closeRequested();
    }
    // Cleared after every decision, so a floor prefix does not carry over into the next one.
    m_fields[int(Field::HandedContent)].clear();
    emit changed();
}

void MasterListEditor::floorPrefix(int floor)
{
    // Floors 1 to 7 index this table; any other number leaves the handed-over content unchanged.
    static const char *const floors[] = {"１階", "２階", "３階", "４階", "５階", "６階", "７階"};
    if (floor < 1 || floor > 7)
        return;
    // Built from the content field, not from the handed text, so repeated calls do not stack
    // prefixes: floor 3 with content "X" gives "３階 X".
    m_fields[int(Field::HandedContent)] = QString::fromUtf8(floors[floor - 1]) + QLatin1Char(' ')
        + m_fields[int(Field::Content)];
    emit changed();
}

void MasterListEditor::showBasicWorkers()
{
    m_loadedShown = false;
    fillWorkerFields(m_site.basicWorkers, 1, false);
    emit workerListShown(List::BasicWorkers);
    emit changed();
}

void MasterListEditor::showLoadedWorkers()
{
    // The loaded list is rebuilt from the records each time it is shown, so edits made to its rows
    // do not survive the next showing.
    importWorkers(m_site.records, m_site.loadedWorkers);
    m_loadedShown = true;
    fillWorkerFields(m_site.loadedWorkers, 1, false);
    emit workerListShown(List::LoadedWorkers);
    emit changed();
}

// 保存 (basic page)
bool MasterListEditor::saveBasicSettings()
{
    // The chain save runs only after a successful settings save, and only when the sheet has work
    // content in its first ten rows; the result reports the settings save alone.
    const bool saved = m_sheet.files().saveSettings();
    if (saved && m_sheet.hasWorkContentInFirstTenRows())
        m_sheet.saveChain();
    emit changed();
    return saved;
}

// 行追加: the cells except No. move down from the released row on.
void MasterListEditor::insertContentRow()
{
    TextTable &contents = m_site.contentList;
    const int r = m_selection[int(List::Content)].releaseRow;
    // A release row of 0, the heading or a row reset by fillContentFields, inserts nothing.
    if (r < 1 || r >= contents.rows())
        return;
    contents.resizeRows(contents.rows() + 1);
    // Each moved row keeps the No. already at its new position. Rows A, B, C with r=2 become A,
    // empty, B, C, and the last row keeps the No. cell that the resize created.
    for (int row = contents.rows() - 1; row > r; --row) {
        QList<QString> cells = contents.row(row - 1);
        cells[0] = contents.cell(row, 0);
        contents.setRow(row, cells);
    }
    QList<QString> empty(contents.columns());
    empty[0] = contents.cell(r, 0);
    contents.setRow(r, empty);
    emit changed();
}

// 行削除: removes the rows of the range and renumbers the list.
void MasterListEditor::removeContentRows()
{
    TextTable &contents = m_site.contentList;
    const Selection selection = m_selection[int(List::Content)];
    if (selection.releaseRow < 1)
        return;
    // top and bottom are clipped to the data rows, so a range running into the heading or past the
    // end removes only existing rows.
    const int top = std::max(1, selection.top());
    const int bottom = std::min(selection.bottom(), contents.rows() - 1);
    for (int i = top; i <= bottom; ++i) {
        // Each removal moves the next row up to top, so deleting at top again removes the whole
        // range.
        if (top >= contents.rows())
            break;
        // The list keeps at least one data row: when only the heading and one row are left, that
        // row is emptied instead of removed.
        if (contents.rows() > 2) {
            contents.removeRowAt(top);
        } else {
            contents.setRow(top, QList<QString>(contents.columns()));
        }
    }
    // Renumbering makes No. run 1.. again: removing rows 2..3 of 5 data rows leaves rows numbered
    // 1, 2, 3.
    for (int r = 1; r < contents.rows(); ++r)
        contents.setCell(r, 0, QString::number(r));
    emit changed();
}

// 行追加 (割り込み): an empty slot at the released row; the last slot drops out.
void MasterListEditor::insertInstructionSlot()
{
    const int r = m_selection[int(List::Instruction)].releaseRow;
    const int last = m_instructions.rows() - 1;
    if (r < 1 || r > last)
        return;
    // The slot count is fixed, so the last slot's text is lost: slots A, B, C with r=2 become A,
    // empty, B.
    for (int slot = last; slot > r; --slot)
        m_instructions.setCell(slot, kInstructionColumn, m_instructions.cell(slot - 1, kInstructionColumn));
    m_instructions.setCell(r, kInstructionColumn, QString());
    emit changed();
}

// 行消去 (繰り上げ): removes the slots of the range; the last slot becomes empty.
void MasterListEditor::removeInstructionSlots()
{
    const Selection selection = m_selection[int(List::Instruction)];
    const int last = m_instructions.rows() - 1;
    if (selection.releaseRow < 1)
        return;
    const int top = std::max(1, selection.top());
    const int bottom = std::min(selection.bottom(), last);
    // Each pass moves the slots below top up by one and empties the last: A, B, C, D with range
    // 2..3 give A, D, empty, empty.
    for (int i = top; i <= bottom; ++i) {
        for (int slot = top; slot < last; ++slot)
            m_instructions.setCell(slot, kInstructionColumn, m_instructions.cell(slot + 1, kInstructionColumn));
        m_instructions.setCell(last, kInstructionColumn, QString());
    }
    emit changed();
}

// 消去: removes worker rows of the range; No. stays, the last row becomes empty.
void MasterListEditor::eraseWorkerRows()
{
    // Only the basic list can be erased; while the loaded list is shown the command does nothing.
    if (m_loadedShown)
        return;
    TextTable &workers = m_site.basicWorkers;
    const Selection selection = m_selection[int(List::BasicWorkers)];
    const int last = workers.rows() - 1;
    if (selection.releaseRow < 1)
        return;
    const int top = std::max(1, selection.top());
    const int bottom = std::min(selection.bottom(), last);
    for (int i = top; i <= bottom; ++i) {
        // Each row keeps its own No. while the cells below move up, so A, B, C, D with range 2..3
        // give A, D, empty, empty, numbered 1..4 as before.
        for (int row = top; row < last; ++row) {
            QList<QString> cells = workers.row(row + 1);
            cells[0] = workers.cell(row, 0);
            workers.setRow(row, cells);
        }
        QList<QString> empty(workers.columns());
        empty[0] = workers.cell(last, 0);
        workers.setRow(last, empty);
    }
    emit changed();
}

QString MasterListEditor::copyRows(List list, int firstRow, int lastRow) const
{
    // table is not const, so it is reached through const_cast; only reads follow.
    const TextTable &source = const_cast<MasterListEditor *>(this)->table(list);
    QString text;
    // The range is clipped to the table and may include row 0. Every row ends in CR LF, and worker
    // rows give trade, responsible and confirmer joined by TABs, without No.: rows 1..2 give
    // "t1\tr1\tc1\r\nt2\tr2\tc2\r\n".
    for (int row = std::max(0, firstRow); row <= lastRow && row < source.rows(); ++row) {
        if (list == List::Instruction)
            text += source.cell(row, kInstructionColumn);
        else
            text += source.cell(row, 1) + QLatin1Char('\t') + source.cell(row, 2) + QLatin1Char('\t')
                + source.cell(row, 3);
        text += QLatin1String("\r\n");
    }
    return text;
}

void MasterListEditor::pasteRows(List list, const QString &text, int currentRow)
{
    // Row 0 is the header row, which a paste never overwrites.
    if (list == List::LoadedWorkers || list == List::Content || currentRow < 1)
        return;
    // Only the instruction list and the basic worker list accept a paste.
    TextTable &target = table(list);
    const QStringList lines = splitLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const int row = currentRow + i;
        const QStringList fields = fieldsOf(lines[i]);
        if (list == List::Instruction) {
            // A line that lands just past the end adds one row, so a paste at the last slot adds a
            // row for each further line.
            if (row == target.rows())
                target.resizeRows(target.rows() + 1);
            if (row >= target.rows())
                break;
            // Only the first TAB field goes into a slot. split always returns at least one part,
            // so first() has an element.
            target.setCell(row, kInstructionColumn, fields.first());
        } else {
            // A paste that runs past the last worker row stops there; the worker list does not
            // grow.
            if (row >= target.rows())
                break;
            // Fields land from column 1 on, filling trade, responsible and confirmer. Fields past
            // the table's columns are dropped, and a short line leaves the rest of the row as it
            // was.
            for (int f = 0; f < fields.size() && 1 + f < target.columns(); ++f)
                target.setCell(row, 1 + f, fields[f]);
        }
    }
    emit changed();
}

} // namespace nippo
