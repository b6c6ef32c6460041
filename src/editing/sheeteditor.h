#pragma once

#include "document/recordlist.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace nippo {

class Site;
struct DatePick;

// The weather entries of the sheet and of the input dialog.
QStringList weatherChoices();

// What the sheet shows beside its two dates: each date in the era calendar
// and its weekday.
struct SheetDateLabels {
    QString instructionEra;
    QString workEra;
    QString instructionWeekday;
    QString workWeekday;

    bool bothErasSet() const { return !instructionEra.isEmpty() && !workEra.isEmpty(); }
};

// The sheet on screen: its field texts in a record-shaped buffer, which of
// them were typed since the sheet was last stored or loaded, its dates with
// their era texts and weekdays, and the No. that names it. Loading a sheet
// reads the site's rows; storing it is SheetStore's, inside a command.
class SheetEditor : public QObject
{
    Q_OBJECT
public:
    explicit SheetEditor(Site &site, QObject *parent = nullptr);

    // --- the texts on screen ----------------------------------------------
    // Field text of a record column (1..279; the date columns are the hidden
    // date labels, the totals block the totals table).
    const QString &field(int column) const { return m_sheet[column]; }
    const Row &sheet() const { return m_sheet; }
    // A user edit of a field; it is stored when the field or the sheet is left.
    void setField(int column, const QString &text);
    // A text the sheet shows without the user typing it: carried from the
    // day before, or counted.
    void showField(int column, const QString &text);
    // Double click on a field: empties it.
    void clearField(int column);
    // Double click on the caption of the site agent, the focus lines or the
    // site name: the field takes its usual text.
    void fillFromCaption(int column);
    // An empty site agent field takes the default name of the settings.
    void fillEmptySiteAgent();
    // The fields of work line k, from Trade to Inspection, then the overtime,
    // as the input dialog hands them back.
    void setWorkLine(int k, const QStringList &texts);
    // Whether a work content line of work rows 1 to 10 holds text.
    bool hasWorkContentInFirstTenRows() const;
    // Settings that the sheet shows changed: redraw it.
    void refreshView() { emit sheetChanged(); }

    // --- typing -----------------------------------------------------------------
    // Fields typed on screen since the sheet was last stored or loaded.
    bool hasUnwrittenEdits() const { return !m_typedColumns.isEmpty(); }
    // The columns typed since the sheet was last stored or loaded, in the order first typed.
    const QList<int> &typedColumns() const { return m_typedColumns; }
    // The caption of what was typed, for the history step that stores it.
    QString typedFieldCaption() const;
    // The sheet was written into its row: nothing typed is left to store.
    void markStored();
    // The sheet on screen shows trades carried from the sheet before that no
    // row holds yet; they are stored once the user writes something on it.
    bool showsCarriedTrades() const { return m_carriedTrades; }
    void markCarriedTrades() { m_carriedTrades = true; }

    // --- the dates ------------------------------------------------------------------
    const SheetDateLabels &dateLabels() const { return m_dateLabels; }
    // The era date labels as the input dialog hands them back.
    void setEraLabels(const QString &instruction, const QString &work);
    // The instruction or the work date, with its weekday (and the era texts
    // once both dates are there).
    void setDate(bool instruction, const QDate &date);
    // The date a calendar for this sheet's instruction or work date opens on.
    QDate dateToPickFrom(bool instruction) const;
    // The date picked for the instruction or work date; returns the message
    // telling why a pick was discarded, or an empty text.
    QString takeDatePick(bool instruction, const DatePick &pick);
    // 変換: the era date labels from the dates on screen; a date that cannot
    // be read throws ConversionError.
    void showEraDates();

    // --- which sheet is on screen ---------------------------------------------
    QString currentNo() const { return m_currentNo; }
    // Moves the sheet on screen to No. `no` without loading it.
    void setCurrentNo(const QString &no) { m_currentNo = no; }
    // Whether the sheet on screen is a numbered row of the list (not the new sheet).
    bool isStoredSheet() const;
    // The list row the No. on screen names; 0 when it names none.
    int listRowOnScreen() const;
    // The sheet on screen is stored but still waits for its instruction date.
    bool currentSheetIsUndated() const;
    // Loads sheet `no` into the buffer. A date that cannot be read still
    // loads the rest of the sheet and then throws ConversionError.
    void show(const QString &no);
    // Loads the No. on screen again, dropping what was typed.
    void reload();
    // ◀: the sheet before is loaded; returns whether the sheet on screen moved.
    bool showPreviousSheet();
    // ▶: the next sheet, or the new one after the last, is loaded. Returns
    // whether the new sheet should show the trades of the sheet before (the
    // settings' carry-over option).
    bool showNextSheet();

signals:
    // The buffer, the labels or the current No. changed: redraw the sheet.
    void sheetChanged();
    // Typing started or was stored: what 元に戻す would do changed.
    void typingChanged();
    // A field's text was changed (every key); it is in no step until stored.
    void fieldEdited();
    // A sheet was loaded into the buffer (its seal settings came into use).
    void sheetLoaded();

private:
    void startTyping(int column);

    Site &m_site;
    Row m_sheet;
    QString m_currentNo = QStringLiteral("0");
    SheetDateLabels m_dateLabels;
    QList<int> m_typedColumns;  // typed since last stored or loaded, in the order first typed
    bool m_carriedTrades = false;  // trades shown from the sheet before, not stored
};

}  // namespace nippo
