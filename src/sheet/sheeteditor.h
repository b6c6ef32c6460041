#pragma once

#include "recordlist.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace nippo {

class Dialogs;
class Site;
struct DatePick;

// The current sheet and every operation on it and on the list of sheets.
// The main window binds its fields to the buffer and calls these methods.
class SheetEditor : public QObject
{
    Q_OBJECT
public:
    enum class View { Sheet, List };

    SheetEditor(Site &site, Dialogs &dialogs, QObject *parent = nullptr);

    // The weather entries of the sheet and of the input dialog.
    static QStringList weatherChoices();

    Site &site() { return m_site; }
    const Site &site() const { return m_site; }

    // --- the current sheet's texts -------------------------------------
    // Field text of a record column (1..279; the date columns are the hidden
    // date labels, the totals block the totals table).
    const QString &field(int column) const { return m_sheet[column]; }
    // A user edit of a field; nothing else happens until a field event.
    void setField(int column, const QString &text);
    const Row &sheet() const { return m_sheet; }

    QString currentNo() const { return m_currentNo; }         // Edit169
    void setCurrentNo(const QString &no);
    QString instructionEraText() const { return m_instructionEra; }  // Label5
    QString workEraText() const { return m_workEra; }                // Label6
    QString instructionWeekday() const { return m_instructionWeekday; } // Label45
    QString workWeekday() const { return m_workWeekday; }             // Label46
    QString rangeFirst() const { return m_rangeFirst; }  // Edit184
    QString rangeLast() const { return m_rangeLast; }    // Edit185
    void setRangeFirst(const QString &text);
    void setRangeLast(const QString &text);
    View view() const { return m_view; }
    // Settings that the sheet shows changed: redraw it.
    void refreshView() { emit sheetChanged(); }
    void setView(View view);

    // The era date labels as the input dialog hands them back.
    void setEraLabels(const QString &instruction, const QString &work);
    // Whether a work content line of work rows 1 to 10 holds text.
    bool hasWorkContentInFirstTenRows() const;
    // Set while the input dialog is showing: picked dates do not save then.
    void setInputDialogShowing(bool showing) { m_inputDialogShowing = showing; }

    // --- sheet operations ------------------------------------------------
    void writeSheet();         // 保存(書込み)
    void loadSheet();          // StringGrid2の読込
    void saveChain();          // 保存
    void refreshEraLabels();   // 変換
    void previousSheet();      // ◀
    void nextSheet();          // ▶
    void deleteSheet();        // 削除

    // --- list operations -------------------------------------------------
    void sortList();           // 並び替え
    void findSheetAfterSort(); // 並び替え後の行を検出
    void orphanNumberPass();
    void recountPass();
    QString recordKey(int row) const;

    // --- dates -----------------------------------------------------------
    void pickInstructionDate(); // 指示日 (Button12, Label3, Label5)
    void pickWorkDate();        // 作業日 (Button13, Label4, Label6)

    // --- field events of the sheet view ---------------------------------
    // Leaving a text field: writes the sheet (the chief engineer runs the save chain).
    void fieldLeft(int column);
    // Double click on one of Edit1..Edit9: empties it.
    void clearField(int column);
    void siteAgentCaptionDoubleClicked();   // 現場代理人
    void focusCaptionDoubleClicked();       // 安全衛生管理 / 重点対策
    void siteNameCaptionDoubleClicked();    // 現場名
    void weatherChosen(const QString &text);  // an entry of the weather list
    void weatherEdited(const QString &text);  // typed by the user
    void weatherLeft();

    // --- list view --------------------------------------------------------
    // Mouse on the list grid; row is the list row (0 the header, -1 outside).
    void listPressed(int row, int column, bool leftButton);
    void listReleased(int row, int column, bool rightButton);
    void openListRow();       // double click on the list
    void selectAllSheets();   // 全て
    void searchDate();        // 日付検索 Click
    void deleteRange();       // popup 削除
    void computePeriodTotals(); // 範囲の人員計算
    int previewRow() const { return m_previewRow; }  // sheet shown in the work preview
    int pressedRow() const { return m_pressedRow; }   // Dy2
    int releasedRow() const { return m_releasedRow; } // uy2
    int rightReleasedRow() const { return m_rightReleasedRow; } // uuy2
    QString periodTotalText() const { return m_periodTotal; }       // Label44
    QString periodOvertimeText() const { return m_periodOvertime; } // Label67
    QString periodSumText() const { return m_periodSum; }           // Label68
    QString searchedDate() const { return m_searchedDate; }  // Label13
    bool searchFailed() const { return m_searchFailed; }     // Label13 in red

    // --- files --------------------------------------------------------------
    bool saveFile();          // ファイル → 保存
    void openFile();          // ファイル → 開く
    bool readDataFile();      // ファイル読込: reads site().fileName
    void openFileFromCommandLine(const QString &path);
    void loadSettings();      // 基本データー読込, at start-up
    bool saveSettings();      // 基本データー保存
    // Asks about unsaved changes before the window closes or another file is
    // opened; false keeps what is open.
    bool confirmUnsavedChanges();
    QString windowCaption() const { return m_caption; }

    // --- carry-forward -------------------------------------------------------
    void copyPreviousSheet();                // 昨日と同じ
    void copyTradesOnly();                   // 職種のみ複製
    bool copyStaffFromPreviousSheet();       // 昨日と同じ (現場担当者); false when it failed
    void copyPatrolLines();                  // Copy (巡査記録)
    void pastePatrolLines();                 // Paste (巡査記録)
    void copyNotesLines();                   // Copy (記事)
    void pasteNotesLines();                  // Paste (記事)

    // Runs an operation, turning a conversion failure into a message box.
    bool guarded(const std::function<void()> &operation, const QString &failureMessage = {});

signals:
    // The buffer, the labels or the current No. changed: redraw the sheet.
    void sheetChanged();
    void viewChanged(View view);
    // Focus should go to 昨日と同じ.
    void focusCarryForwardRequested();
    // The seal image should be redrawn from the seal settings.
    void sealRefreshRequested();
    // The list view should scroll to this list row and select it.
    void listRowShown(int row);
    // Reading a data file: progress from 0 to `maximum`; hidden when done.
    void progressChanged(int value, int maximum, bool visible);
    // A data file was opened: the loaded workers are ready to be shown.
    void dataFileOpened();
    // The settings files were written.
    void settingsSaved();

private:
    int currentNumber() const;
    void handOverMasterData();
    void applySiteAgentDefault(bool fill);
    bool readDataFileQuietly(QString &error);
    // The previous sheet's row for the carry-forward commands; 0 when there is none.
    int previousSheetRow() const;
    void takeNextDayDates(int previousRow);
    void checkCarriedContent();
    void copyTradesUnguarded(int previousRow);
    bool isSheetRow(int row) const;
    void writeSheetUnguarded();
    void loadSheetUnguarded();
    void saveChainUnguarded();
    bool findSheetAfterSortUnguarded();  // false when no row holds the sheet
    bool bothEraLabelsSet() const;
    // Returns false when the calendar was closed without a pick.
    bool takeCalendarPick(const DatePick &pick, QString &eraLabel, int dateColumn, QString &weekdayLabel);
    void pickDate(bool instruction);
    void setSheetField(int column, const QString &text) { m_sheet[column] = text; }

    Site &m_site;
    Dialogs &m_dialogs;
    Row m_sheet;
    QString m_currentNo = QStringLiteral("0");
    QString m_instructionEra;
    QString m_workEra;
    QString m_instructionWeekday;
    QString m_workWeekday;
    QString m_rangeFirst;
    QString m_rangeLast;
    View m_view = View::Sheet;
    bool m_inputDialogShowing = false;
    int m_pressedRow = 0;        // Dy2
    int m_releasedRow = 0;       // uy2
    int m_rightReleasedRow = 0;  // uuy2
    int m_previewRow = 0;
    QStringList m_deferredWarnings;  // shown once the list's views are consistent again
    QString m_periodTotal;
    QString m_periodOvertime;
    QString m_periodSum;
    QString m_searchedDate;
    bool m_searchFailed = false;
    QString m_caption;
    QStringList m_patrolBuffer = QStringList(kPatrolLineCount);  // ed1
    QStringList m_notesBuffer = QStringList(kNotesLineCount);    // ed2
};

} // namespace nippo
