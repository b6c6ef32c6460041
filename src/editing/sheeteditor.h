#pragma once

#include "rules/crewtotals.h"
#include "document/recordlist.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace nippo {

class Dialogs;
class Site;
struct DatePick;

// The current sheet: its field texts in a record-shaped buffer, the dates
// with their era texts and weekdays, the No. on screen, and the rules of
// writing it into the list and loading it back (the save chain among them).
// Typing changes only the buffer; the functions that store it take the
// site's rows, which only a command of SheetCommands hands out.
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
    Dialogs &dialogs() { return m_dialogs; }

    // --- the current sheet's texts -------------------------------------
    // Field text of a record column (1..279; the date columns are the hidden
    // date labels, the totals block the totals table).
    const QString &field(int column) const { return m_sheet[column]; }
    // A user edit of a field; it is stored when the field or the sheet is left.
    void setField(int column, const QString &text);
    const Row &sheet() const { return m_sheet; }
    // Fields typed on screen since the sheet was last stored or loaded.
    bool hasUnwrittenEdits() const { return m_typedEdits; }
    // The caption of what was typed, for the history step that stores it.
    QString typedFieldCaption() const;

    QString currentNo() const { return m_currentNo; }         // Edit169
    // Moves the sheet on screen to No. `no` without loading it.
    void setCurrentNo(const QString &no);
    QString instructionEraText() const { return m_instructionEra; }  // Label5
    QString workEraText() const { return m_workEra; }                // Label6
    // The sheet on screen is stored but still waits for its instruction date.
    bool currentSheetIsUndated() const;
    QString instructionWeekday() const { return m_instructionWeekday; } // Label45
    QString workWeekday() const { return m_workWeekday; }             // Label46
    QString rangeFirst() const { return m_rangeFirst; }  // Edit184
    QString rangeLast() const { return m_rangeLast; }    // Edit185
    void setRangeFirst(const QString &text) { m_rangeFirst = text; }
    void setRangeLast(const QString &text) { m_rangeLast = text; }
    View view() const { return m_view; }
    // Settings that the sheet shows changed: redraw it.
    void refreshView() { emit sheetChanged(); }

    // The era date labels as the input dialog hands them back.
    void setEraLabels(const QString &instruction, const QString &work);
    bool bothEraLabelsSet() const;
    // Whether a work content line of work rows 1 to 10 holds text.
    bool hasWorkContentInFirstTenRows() const;
    // Whether any work line holds text.
    bool hasWorkLineContent() const;
    // Set while the input dialog is showing: picked dates are not stored then.
    void setInputDialogShowing(bool showing) { m_inputDialogShowing = showing; }
    bool inputDialogShowing() const { return m_inputDialogShowing; }
    // The date a calendar for this sheet's instruction or work date opens on.
    QDate dateToPickFrom(bool instruction) const;
    // Whether the sheet on screen is a numbered row of the list (not the new sheet).
    bool isStoredSheet() const;
    // The list row the No. on screen names; 0 when it names none.
    int listRowOnScreen() const;
    // The previous sheet's row for the carry-forward commands; 0 when there is none.
    int previousSheetRow() const;

    // --- changes of the buffer only ---------------------------------------
    // StringGrid2の読込: loads the No. on screen into the buffer; a date that
    // cannot be read is reported.
    void loadSheet();
    // Double click on a header field: empties it.
    void clearField(int column);
    void siteAgentCaptionDoubleClicked();   // 現場代理人
    void focusCaptionDoubleClicked();       // 安全衛生管理 / 重点対策
    void siteNameCaptionDoubleClicked();    // 現場名
    // An empty site agent field takes the default name of the settings.
    void fillEmptySiteAgent();
    // The fields of work line k, from Trade to Inspection, as the input dialog hands them back.
    void setWorkLine(int k, const QStringList &texts);
    // Empty dates take the day after the sheet in `previousRow`.
    void takeNextDayDates(int previousRow);
    // Copies the trades of the previous sheet into the buffer (the other work fields emptied).
    void copyTradesOf(int previousRow);
    // Shows the trades of the previous sheet on the sheet ▶ opened: stored
    // only once the user writes something on the sheet.
    void showTradesOf(int previousRow);
    // The sheet on screen shows trades carried from the sheet before that no row holds yet.
    bool showsCarriedTrades() const { return m_carriedTrades; }
    // Shows the sheet the list view opened.
    void showListRow(int row);
    // ◀ without storing anything: the sheet before is loaded.
    void showPreviousSheet();
    // ▶ without storing anything: the next sheet, or the new one after the
    // last, is loaded. Returns whether the new sheet should show the trades
    // of the sheet before (the settings' carry-over option).
    bool showNextSheet();
    // 変換: the era date labels from the dates on screen.
    void showEraDates();
    // Runs a change of the buffer, reporting a conversion failure.
    bool guarded(const std::function<void()> &operation, const QString &failureMessage = {});
    // A warning shown once the operation under way has left the list consistent.
    void deferWarning(const QString &text) { m_deferredWarnings << text; }
    // After a file was read: the view shows the sheets.
    void setView(View view);

    // --- storing the sheet (the rows come from a command) ---------------
    // 保存(書込み): writes the buffer into its row of the list.
    void writeSheet(RecordList &rows);
    // 保存: write, sort, totals of every sheet, and the sheet found again.
    void saveChain(RecordList &rows);
    // Writes the sheet and runs the save chain when its work lines changed.
    void storeSheet(RecordList &rows);
    // 削除: empties the sheet's row; the sheets after it move up.
    void deleteCurrentSheet(RecordList &rows);
    // The date picked for the instruction or work date; returns the message
    // telling why a pick was discarded, or an empty text.
    QString takeDatePick(bool instruction, const DatePick &pick, RecordList &rows);
    // 集計の再計算 of every sheet; a text the totals cannot read is named in a
    // warning and the operation goes on. Returns the last sheet computed.
    int recomputeAllTotals(RecordList &rows);

    // After undo and redo: the sheet on screen is `no`, loaded from the list.
    void restoreSheet(const QString &no);
    // Shows the deferred warnings and `message`, once the list is consistent.
    void reportAfterChange(const QString &message = {});

signals:
    // The buffer, the labels or the current No. changed: redraw the sheet.
    void sheetChanged();
    void viewChanged(View view);
    // Typing started or was stored: what 元に戻す would do changed.
    void typingChanged();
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
    void setTyped(bool typed);
    void loadRow();
    void refreshEraLabels();
    void cleanUpPasses(RecordList &rows);
    // Whether a trade or a personnel figure on screen differs from the list row.
    bool workLinesDifferFromList() const;
    bool findSheetAfterSort(int writtenRowAfterSort);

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
    bool m_typedEdits = false;  // fields typed since the sheet was last stored or loaded
    bool m_carriedTrades = false;  // trades shown from the sheet before, not stored
    QList<int> m_typedColumns;  // which ones, in the order they were first typed
    QStringList m_deferredWarnings;  // shown once the list's views are consistent again
    TotalsCheckpoints m_totalsCheckpoints;  // where the next 集計の再計算 may start
};

} // namespace nippo
