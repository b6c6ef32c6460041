#pragma once

#include "recordlist.h"
#include "sheethistory.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace nippo {

class CarryForward;
class Dialogs;
class FileOperations;
class ListOperations;
class Site;
struct DatePick;

// The current sheet: its field texts in a record-shaped buffer, the dates
// with their era texts and weekdays, the No. on screen, and the operations on
// it (write, load, the save chain, ◀ ▶, 削除, the date picks, the field
// events). The list, file and carry-forward commands are classes of their own
// over the same site; every command that changes sheets is one step of the
// history (元に戻す / やり直し).
class SheetEditor : public QObject
{
    Q_OBJECT
public:
    enum class View { Sheet, List };

    SheetEditor(Site &site, Dialogs &dialogs, QObject *parent = nullptr);
    ~SheetEditor() override;

    // The weather entries of the sheet and of the input dialog.
    static QStringList weatherChoices();

    Site &site() { return m_site; }
    const Site &site() const { return m_site; }
    Dialogs &dialogs() { return m_dialogs; }
    ListOperations &list() { return *m_list; }
    const ListOperations &list() const { return *m_list; }
    FileOperations &files() { return *m_files; }
    CarryForward &carryForward() { return *m_carryForward; }
    // 元に戻す / やり直し: one step per command that changed sheets.
    QUndoStack &history() { return m_history; }

    // --- the current sheet's texts -------------------------------------
    // Field text of a record column (1..279; the date columns are the hidden
    // date labels, the totals block the totals table).
    const QString &field(int column) const { return m_sheet[column]; }
    // A user edit of a field; nothing else happens until a field event.
    void setField(int column, const QString &text);
    const Row &sheet() const { return m_sheet; }
    // Fields changed on screen since the sheet was last written or loaded;
    // they are written when the sheet is left.
    bool hasUnwrittenEdits() const { return m_typedEdits; }
    void markEdited() { m_typedEdits = true; }

    QString currentNo() const { return m_currentNo; }         // Edit169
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
    void setView(View view);

    // The era date labels as the input dialog hands them back.
    void setEraLabels(const QString &instruction, const QString &work);
    // Whether a work content line of work rows 1 to 10 holds text.
    bool hasWorkContentInFirstTenRows() const;
    // Whether any work line holds text.
    bool hasWorkLineContent() const;
    // Set while the input dialog is showing: picked dates do not save then.
    void setInputDialogShowing(bool showing) { m_inputDialogShowing = showing; }
    // The date a calendar for this sheet's instruction or work date opens on.
    QDate dateToPickFrom(bool instruction) const;

    // --- sheet operations ------------------------------------------------
    void writeSheet();         // 保存(書込み)
    void loadSheet();          // StringGrid2の読込
    void saveChain();          // 保存
    void refreshEraLabels();   // 変換
    void previousSheet();      // ◀
    void nextSheet();          // ▶
    void deleteSheet();        // 削除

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

    // --- for the other command classes -----------------------------------
    // One step of the history: changes of the sheets made while the
    // outermost Change lives become one undoable step named `name`.
    class Change
    {
    public:
        Change(SheetEditor &editor, const QString &name);
        ~Change();
        Change(const Change &) = delete;
        Change &operator=(const Change &) = delete;

    private:
        SheetEditor &m_editor;
    };

    // Runs an operation, turning a conversion failure into a message box.
    bool guarded(const std::function<void()> &operation, const QString &failureMessage = {});
    // A warning shown once the operation under way has left the list consistent.
    void deferWarning(const QString &text) { m_deferredWarnings << text; }
    // The buffer of the current sheet, for commands that fill it.
    Row &buffer() { return m_sheet; }
    void setCurrentNoQuietly(const QString &no) { m_currentNo = no; }
    int currentNumber() const;
    // The unguarded steps, to be run inside guarded().
    void writeSheetUnguarded();
    void loadSheetUnguarded();
    void saveChainUnguarded();
    // The previous sheet's row for the carry-forward commands; 0 when there is none.
    int previousSheetRow() const;
    // Empty dates take the day after the sheet in `previousRow`.
    void takeNextDayDates(int previousRow);
    bool bothEraLabelsSet() const;
    // Whether the sheet on screen is a numbered row of the list (not the new sheet).
    bool isStoredSheet() const;
    // 集計の再計算 of every sheet; a text the totals cannot read is named in a
    // warning and the operation goes on. Returns the last sheet computed.
    int recomputeAllTotals();
    // After a file was read or the list changed under the sheet: the history starts anew.
    void forgetHistory() { m_history.clear(); }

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
    friend class Change;
    void beginChange(const QString &name);
    void endChange();
    void restoreState(const std::function<void()> &replay, const SheetPosition &position);
    // Writes typed edits that no field event wrote yet, before the sheet is left.
    void commitTypedEdits();
    void cleanUpPasses();
    // Whether a trade or a personnel figure on screen differs from the list row.
    bool workLinesDifferFromList() const;
    // The list row the No. on screen names; 0 when it names none.
    int listRowOnScreen() const;
    bool findSheetAfterSortUnguarded(int writtenRowAfterSort);
    // Returns false when the calendar was closed without a pick.
    bool takeCalendarPick(const DatePick &pick, QString &eraLabel, int dateColumn, QString &weekdayLabel);
    void pickDate(bool instruction);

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
    bool m_typedEdits = false;  // fields typed since the sheet was last written or loaded
    QStringList m_deferredWarnings;  // shown once the list's views are consistent again
    QUndoStack m_history;
    int m_changeDepth = 0;
    QString m_changeName;
    SheetPosition m_positionBefore;
    ListJournal m_journal;  // the list's changes while a Change lives
    std::unique_ptr<ListOperations> m_list;
    std::unique_ptr<FileOperations> m_files;
    std::unique_ptr<CarryForward> m_carryForward;
};

} // namespace nippo
