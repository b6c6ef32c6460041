/*
 * Builds the content a recovery copy keeps by laying what was typed but not yet stored over a copy
 * of the site's content, and recounts the totals of such a copy. contentWithTyping either overlays
 * the typed columns on the stored row shown on screen or appends the unstored sheet as the next
 * row, then writes the dialog's draft line into that row. Its recount flag tells whether
 * recountTotals should then run on the result.
 */
#include "unstoredtyping.h"

#include "common/text.h"
#include "document/recordlayout.h"
#include "document/sheetorder.h"
#include "editing/sheeteditor.h"
#include "rules/crewtotals.h"

namespace nippo {

bool LineDraft::isEmpty() const
{
    return line < 1 || line > kWorkRowCount
        || std::all_of(fields.cbegin(), fields.cend(), [](const QString &text) { return isBlank(text); });
}

namespace {

// Changes to a Trade, Actual or overtime column of any work row set the recount flag; other typed
// columns do not.
bool isWorkLineColumn(int column)
{
    for (int k = 1; k <= kWorkRowCount; ++k) {
        if (column == workRowColumn(k, WorkField::Trade) || column == workRowColumn(k, WorkField::Actual)
            || column == overtimeColumn(k))
            return true;
    }
    return false;
}

}  // namespace

SiteContent contentWithTyping(const Site &site, const SheetEditor &editor, const LineDraft &draft, bool *recount)
{
    SiteContent content = site.content();
    *recount = false;
    const QList<int> &typed = editor.typedColumns();
    if (typed.isEmpty() && draft.isEmpty())
        return content;
    const Row &onScreen = editor.sheet();
    // A sheet not yet stored gets row 0, which sends it down the new-row branch.
    int row = editor.isStoredSheet() ? editor.listRowOnScreen() : 0;
    Row sheet;
    if (row > 0) {
        // Starts from the stored row and overlays only the typed columns; every other field keeps
        // its stored text.
        sheet = content.rows[row];
        for (int column : typed)
            sheet[column] = onScreen[column];
        *recount = std::any_of(typed.cbegin(), typed.cend(), isWorkLineColumn);
    } else {
        // The new sheet is stored whole by its first write; one with neither
        // a date nor content would be no sheet.
        if (isBlank(onScreen[kInstructionDateColumn]) && !hasContent(onScreen) && draft.isEmpty())
            return content;
        // With 5 sheets the new one becomes row 6, and rows are padded with empty rows until index
        // 6 exists.
        row = content.sheetCount + 1;
        while (content.rows.size() <= row)
            content.rows.append(RecordList::emptyRow());
        sheet = content.rows[row];
        for (int column = 1; column < kColumnCount; ++column) {
            if (isSheetFieldColumn(column))
                sheet[column] = onScreen[column];
        }
        sheet[kNoColumn] = QString::number(row);
        for (int i = 0; i < kSealValueCount; ++i)
            sheet[sealColumn(i)] = site.seal.value(i);
        content.sheetCount = row;
        *recount = true;
    }
    if (!draft.isEmpty()) {
        // Draft fields follow record order; the entry after the work fields is the line's
        // overtime.
        for (int f = 0; f < kWorkFieldsPerRow && f < draft.fields.size(); ++f)
            sheet[workRowColumn(draft.line, WorkField(f))] = draft.fields[f];
        if (draft.fields.size() > kWorkFieldsPerRow)
            sheet[overtimeColumn(draft.line)] = draft.fields[kWorkFieldsPerRow];
        *recount = true;
    }
    content.rows[row] = sheet;
    return content;
}

void recountTotals(SiteContent &content)
{
    RecordList list;
    list.assign(content.rows, content.sheetCount);
    TotalsTable table;
    // On ConversionError the function returns before the rows are written back, so the content
    // stays as it was passed in.
    try {
        recalculateAllTotals(list, table);
    } catch (const ConversionError &) {
        return;
    }
    content.rows = list.allRows();
}

}  // namespace nippo
