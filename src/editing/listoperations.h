#pragma once

#include <QString>

namespace nippo {

class RecordList;
class SheetEditor;

// The list view's rules over the sheets: the mouse rules of the list, the
// range fields, opening a row, 全て, the date search, the rows a range
// deletion takes and the period totals.
class ListOperations
{
public:
    explicit ListOperations(SheetEditor &editor);

    // Mouse on the list grid; row is the list row (0 the header, -1 outside).
    void listPressed(int row, int column, bool leftButton);
    void listReleased(int row, int column, bool rightButton);
    void openListRow();       // double click on the list
    void selectAllSheets();   // 全て
    void searchDate();        // 日付検索 Click
    void computePeriodTotals(); // 範囲の人員計算

    // The sheets the popup's 削除 removes: first and last list row, or
    // first > last when the range holds no sheet.
    int deletionFirst() const;
    int deletionLast() const;
    // Whether the mouse marked a range for the popup's 削除.
    bool hasDeletionRange() const;
    // Removes the sheets first..last; the sheet on screen becomes the last one.
    void removeSheets(RecordList &rows, int first, int last);

    int previewRow() const { return m_previewRow; }  // sheet shown in the work preview
    int pressedRow() const { return m_pressedRow; }   // Dy2
    int releasedRow() const { return m_releasedRow; } // uy2
    int rightReleasedRow() const { return m_rightReleasedRow; } // uuy2
    QString periodTotalText() const { return m_periodTotal; }       // Label44
    QString periodOvertimeText() const { return m_periodOvertime; } // Label67
    QString periodSumText() const { return m_periodSum; }           // Label68
    QString searchedDate() const { return m_searchedDate; }  // Label13
    bool searchFailed() const { return m_searchFailed; }     // Label13 in red
    // A data file was read: the preview starts at its first sheet.
    void showFirstSheet() { m_previewRow = 1; }

private:
    bool isSheetRow(int row) const;

    SheetEditor &m_editor;
    int m_pressedRow = 0;        // Dy2
    int m_releasedRow = 0;       // uy2
    int m_rightReleasedRow = 0;  // uuy2
    int m_previewRow = 0;
    QString m_periodTotal;
    QString m_periodOvertime;
    QString m_periodSum;
    QString m_searchedDate;
    bool m_searchFailed = false;
};

} // namespace nippo
