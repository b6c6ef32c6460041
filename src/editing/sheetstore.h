#pragma once

#include "rules/crewtotals.h"

namespace nippo {

class ChangeReport;
class RecordList;
class SheetEditor;
class Site;
class ViewState;

// Stores the sheet on screen in the list, inside a command that hands over
// the rows: the write, the save chain (sort, totals of every sheet, the
// sheet found again), and the deletion of the sheet on screen.
class SheetStore
{
public:
    SheetStore(Site &site, SheetEditor &editor, ViewState &viewState, ChangeReport &report);

    // 保存(書込み): writes the sheet on screen into its row of the list.
    void writeSheet(RecordList &rows);
    // 保存: write, sort, totals of every sheet, and the sheet found again.
    void saveChain(RecordList &rows);
    // Writes the sheet and runs the save chain when its work lines changed.
    void storeSheet(RecordList &rows);
    // 削除: empties the sheet's row; the sheets after it move up.
    void deleteCurrentSheet(RecordList &rows);
    // 集計の再計算 of every sheet; a text the totals cannot read is named in a
    // warning and the operation goes on. Returns the last sheet computed.
    int recomputeAllTotals(RecordList &rows);

private:
    // Whether a trade or a personnel figure on screen differs from the list row.
    bool workLinesDifferFromList(const RecordList &rows) const;
    bool findSheetAfterSort(const RecordList &rows, int writtenRowAfterSort);

    Site &m_site;
    SheetEditor &m_editor;
    ViewState &m_viewState;
    ChangeReport &m_report;
    TotalsCheckpoints m_totalsCheckpoints;  // where the next 集計の再計算 may start
};

}  // namespace nippo
