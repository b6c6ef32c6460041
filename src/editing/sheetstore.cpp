#include "sheetstore.h"

#include "common/text.h"
#include "document/fieldschema.h"
#include "document/sheetorder.h"
#include "document/site.h"
#include "editing/changereport.h"
#include "editing/sheeteditor.h"
#include "editing/viewstate.h"
#include "rules/numbercheck.h"

namespace nippo {

namespace {

QString calculationFailedText()
{
    return QStringLiteral("情報不足で計算出来ませんでした。");
}

}  // namespace

SheetStore::SheetStore(Site &site, SheetEditor &editor, ViewState &viewState, ChangeReport &report)
    : m_site(site), m_editor(editor), m_viewState(viewState), m_report(report)
{}

// Writes the sheet; changed work lines change the totals, which only the save chain computes.
void SheetStore::storeSheet(RecordList &rows)
{
    if (workLinesDifferFromList(rows)) {
        saveChain(rows);
        return;
    }
    try {
        writeSheet(rows);
    } catch (const ConversionError &) {
        m_report.defer(calculationFailedText());
    }
}

bool SheetStore::workLinesDifferFromList(const RecordList &rows) const
{
    const int n = m_editor.listRowOnScreen();
    if (n == 0)
        return false;
    const Row &row = rows.row(n);
    const Row &sheet = m_editor.sheet();
    for (int k = 1; k <= kWorkRowCount; ++k) {
        for (int column :
             {workRowColumn(k, WorkField::Trade), workRowColumn(k, WorkField::Actual), overtimeColumn(k)}) {
            if (!(isBlank(row[column]) && isBlank(sheet[column])) && row[column] != sheet[column])
                return true;
        }
    }
    return false;
}

// 保存(書込み)
void SheetStore::writeSheet(RecordList &rows)
{
    const QString no = m_editor.currentNo();
    if (isBlank(no))
        return;
    const int n = readInteger(no);
    if (n < 1)
        throw ConversionError(ConversionError::Kind::Integer, no);
    const Row &sheet = m_editor.sheet();
    // A new sheet with neither a date nor content would be no sheet: nothing
    // is stored, and the sheet on screen stays the new one.
    if (!m_editor.isStoredSheet() && isBlank(sheet[kInstructionDateColumn]) && !hasContent(sheet)) {
        m_editor.markStored();
        return;
    }
    rows.ensureRow(n);
    Row written = rows.row(n);
    written[kNoColumn] = no;
    for (int column = 1; column < kColumnCount; ++column) {
        if (!isSheetFieldColumn(column) && !isTotalsColumn(column))
            continue;
        // A field shown empty over a loaded blank cell keeps the file's blank.
        if (!(sheet[column].isEmpty() && written[column] == blankCell()))
            written[column] = sheet[column];
    }
    for (int i = 0; i < kSealValueCount; ++i)
        written[sealColumn(i)] = m_site.seal.value(i);
    // A sheet new in its row is written whole, so that the history puts the
    // empty row back whole too (its totals among it).
    if (rows.rowIsEmpty(n)) {
        rows.setRow(n, written);
    } else {
        for (int column = 0; column < kColumnCount; ++column)
            rows.setCell(n, column, written[column]);
    }
    const QString key = recordKey(rows, n);
    m_editor.markStored();
    if (rows.sheetCount() < n)
        rows.setSheetCount(rows.sheetCount() + 1);
    // Keep a spare row after the sheets without growing the list on every write.
    if (rows.rows() < rows.sheetCount() + kInitialListRows)
        rows.appendEmptyRow();
    m_editor.showEraDates();
    for (int r = 1; r < rows.rows(); ++r) {
        if (recordKeyIs(rows, r, key))
            m_editor.setCurrentNo(rows.cell(r, kNoColumn));
    }
    // The orphan-number and recount passes after writes.
    clearOrphanNumbers(rows);
    rows.setSheetCount(countSheets(rows, rows.sheetCount()));
    // A new sheet written before it has content or dates stays the new
    // sheet: falling back to the last sheet's No. would let its next write
    // overwrite that sheet.
    if (isBlank(m_editor.currentNo()))
        m_editor.setCurrentNo(QString::number(n > rows.sheetCount() ? n : rows.sheetCount()));
    m_editor.reload();
}

// 保存
void SheetStore::saveChain(RecordList &rows)
{
    // A failed write is reported and the chain goes on, so that the list
    // stays sorted and its totals current.
    int writtenRow = 0;
    try {
        writeSheet(rows);
        writtenRow = isBlank(m_editor.currentNo()) ? 0 : readInteger(m_editor.currentNo());
    } catch (const ConversionError &) {
        m_report.defer(calculationFailedText());
    }
    const QList<int> order = sortSheets(rows);
    rows.setSheetCount(countSheets(rows, rows.sheetCount()));
    const int writtenRowAfterSort = writtenRow > 0 ? int(order.indexOf(writtenRow)) : 0;
    const QString shownNo = m_editor.currentNo();
    recomputeAllTotals(rows);
    if (findSheetAfterSort(rows, writtenRowAfterSort))
        return;
    // A sheet on screen that no row holds keeps its own No.: with the last
    // sheet's No. its next write would overwrite that sheet.
    m_editor.setCurrentNo(shownNo);
    TotalsTable table;
    try {
        computeCrewTotals(rows, isBlank(shownNo) ? 0 : readInteger(shownNo), table);
    } catch (const ConversionError &) {
    }
    for (int i = 0; i < int(table.size()); ++i)
        m_editor.showField(fieldSpec(SheetField::Totals).column(i), table[i]);
}

int SheetStore::recomputeAllTotals(RecordList &rows)
{
    TotalsTable table;
    try {
        return recalculateAllTotals(rows, table, m_totalsCheckpoints);
    } catch (const ConversionError &error) {
        const QString named = unreadableNumberMessage(rows, rows.rows() - 1);
        m_report.defer(named.isEmpty() ? error.message() : named);
        return 0;
    }
}

// 並び替え後の行を検出: the row the sheet was written to, moved by the sort;
// for a sheet that was not written, the row that holds its dates (the last
// of several). Sheets of the same dates stay apart so.
bool SheetStore::findSheetAfterSort(const RecordList &rows, int writtenRowAfterSort)
{
    QString found;
    if (writtenRowAfterSort > 0 && writtenRowAfterSort < rows.rows())
        found = rows.cell(writtenRowAfterSort, kNoColumn);
    const Row &sheet = m_editor.sheet();
    if (isBlank(found) && !isBlank(sheet[kInstructionDateColumn])) {
        const QString key = sheet[kInstructionDateColumn] + sheet[kWorkDateColumn];
        const QStringView keyView(key);
        for (int r = 1; r < rows.rows(); ++r) {
            const QString &a = rows.cell(r, kInstructionDateColumn);
            const QString &b = rows.cell(r, kWorkDateColumn);
            if (a.size() + b.size() == key.size() && keyView.first(a.size()) == a && keyView.sliced(a.size()) == b)
                found = rows.cell(r, kNoColumn);
        }
    }
    if (isBlank(found) || found == QLatin1String("No."))
        return false;
    m_editor.show(found);
    m_editor.showEraDates();
    m_viewState.setView(ViewState::View::Sheet);
    return true;
}

// 削除: the emptied row sorts to the end and the sheets after it move up.
// The sheet on screen is then the one that moved into the row, when it has
// work content in its first ten lines (where ▶ then ◀ would leave it), and
// the sheet before it otherwise.
void SheetStore::deleteCurrentSheet(RecordList &rows)
{
    const int n = readInteger(m_editor.currentNo());
    rows.clearRow(n);
    sortSheets(rows);
    rows.removeEmptyLastRow();
    rows.setSheetCount(countSheets(rows, 0));
    recomputeAllTotals(rows);
    m_editor.reload();
    if (!m_editor.hasWorkContentInFirstTenRows() && n > 1)
        m_editor.show(QString::number(n - 1));
}

}  // namespace nippo
