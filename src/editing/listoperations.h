#pragma once

#include "rules/sheetrange.h"

#include <QString>

namespace nippo {

class Dialogs;
class RecordList;
class SheetEditor;
class Site;
class ViewState;

// The list view's rules over the sheets: the mouse rules of the list, the
// range fields, opening a row, 全て, the date search, the rows a range
// deletion takes and the period totals.
class ListOperations
{
public:
    ListOperations(Site &site, SheetEditor &editor, ViewState &viewState, Dialogs &dialogs);

    // Mouse on the list grid; row is the list row (0 the header, -1 outside).
    void listPressed(int row, int column, bool leftButton);
    void listReleased(int row, int column, bool rightButton);
    // The sheet a double click on the list opens: the row last released on,
    // when it holds a sheet; 0 otherwise.
    int rowToOpen() const;
    void selectAllSheets();  // 全て
    void searchDate();  // 日付検索 Click
    // 範囲の人員計算: the totals of the sheets the range fields name, and the
    // list told. countPeriodTotals() counts without telling (for a redraw).
    void computePeriodTotals();
    void countPeriodTotals();
    // The sheets the range fields name, clamped to the sheets there are;
    // empty while a field holds no number.
    SheetRange shownRange() const;

    // The sheets the popup's 削除 removes: first and last list row, or
    // first > last when the range holds no sheet.
    int deletionFirst() const;
    int deletionLast() const;
    // Whether the mouse marked a range for the popup's 削除.
    bool hasDeletionRange() const;
    // Removes the sheets first..last and sorts the list; the totals are the caller's.
    void removeSheets(RecordList &rows, int first, int last);

    int previewRow() const { return m_previewRow; }  // sheet shown in the work preview
    // The list rows of the last left press, the last release and the last
    // right-button release: the period and the range the popup's 削除 takes.
    int pressedRow() const { return m_pressedRow; }
    int releasedRow() const { return m_releasedRow; }
    int rightReleasedRow() const { return m_rightReleasedRow; }
    // The period's man-days: regular, overtime and both together.
    QString periodTotalText() const { return m_periodTotal; }
    QString periodOvertimeText() const { return m_periodOvertime; }
    QString periodSumText() const { return m_periodSum; }
    // The date last searched for, and whether no sheet has it (shown in red).
    QString searchedDate() const { return m_searchedDate; }
    bool searchFailed() const { return m_searchFailed; }
    // A data file was read: the preview starts at its first sheet.
    void showFirstSheet() { m_previewRow = 1; }

private:
    bool isSheetRow(int row) const;

    Site &m_site;
    SheetEditor &m_editor;
    ViewState &m_viewState;
    Dialogs &m_dialogs;
    int m_pressedRow = 0;
    int m_releasedRow = 0;
    int m_rightReleasedRow = 0;
    int m_previewRow = 0;
    QString m_periodTotal;
    QString m_periodOvertime;
    QString m_periodSum;
    QString m_totalsError;  // the last figure that could not be counted, told once
    QString m_searchedDate;
    bool m_searchFailed = false;
};

}  // namespace nippo
