#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace nippo {

class Dialogs;
class MasterListEditor;
class SheetCommands;
class SheetEditor;
class Site;

// The input dialog's behaviour for one work line: its fields, the pick lists
// that learn from every entry, the checks of 登録 and the copy back.
class WorkLineInput : public QObject
{
    Q_OBJECT
public:
    // The fields of the dialog, in the order Enter walks them.
    enum Box {
        Trade,
        Responsible,
        Confirmation,
        Content1,
        Content2,
        Safety1,
        Safety2,
        Planned,
        Actual,
        Overtime,
        Inspection,
        Weather,
        InstructionDate,
        WorkDate,
        BoxCount
    };
    // Caption colours of the fields.
    enum class Caption { White, Yellow, Green };
    // What 登録 ended in.
    enum class Outcome { Accepted, OneMissing, Missing, Invalid };

    WorkLineInput(Site &site, SheetCommands &commands, Dialogs &dialogs, QObject *parent = nullptr);
    // The settings form's lists, which tell which worker list is shown.
    void setMasterLists(MasterListEditor *lists) { m_lists = lists; }

    int line() const { return m_line; }  // the work line 1..14 being entered
    QString text(Box box) const { return m_texts[box]; }
    void setText(Box box, const QString &text);
    // The pick list of one of the first eleven boxes, or the weather list.
    QStringList pickList(Box box) const;
    Caption caption(Box box) const { return m_captions[box]; }
    QString instructionWeekday() const;
    QString workWeekday() const;
    // The line whose safety instructions 複写する copies.
    int copyRow() const { return m_copyRow; }
    void setCopyRow(int row)
    {
        m_copyRow = row;
        emit changed();
    }
    bool accepted() const { return m_accepted; }

    // Opening for work line k: fills the fields from the sheet (steps before showing).
    void openForLine(int k);
    // Every showing of the dialog.
    void activate();
    // The dialog closed accepted: the line is registered on the sheet (or
    // cleared, when 登録 found its own fields empty).
    void applyToSheet();

    // --- user actions -------------------------------------------------------
    void tradePicked(const QString &trade);  // an entry of the trade list
    void contentEdited(int contentLine, const QString &text);  // either work content line
    void plannedPicked(const QString &text);  // an entry of the planned personnel list
    void fieldTouched(Box box);  // click or choice: its caption turns white
    void pickInstructionDate();  // click on the instruction date
    void pickWorkDate();  // click on the work date
    void clearBox(Box box);  // double click
    void stepPlanned(int delta);  // ＋ / - of 予定人員
    void stepActual(int delta);  // ＋ / - of 実施人員
    void stepOvertime(int direction);  // ＋ / - of 内残業分
    void setWeather(const QString &weather);  // 晴れ, 晴れ/曇り, 曇り, 雨
    void sameResponsible();  // 同人物
    void copyFromRow();  // 複写する
    void workerPicked(const QString &trade, const QString &responsible, const QString &confirmer);
    void contentPicked(bool lowerLine, const QString &content, const QString &instruction);
    // The settings form closed after 設定呼出 for the workers or a content line.
    void settingsClosed(bool workerPick);
    Outcome registerLine();  // 登録
    void closeWithoutApplying();  // 閉じる
    void clear();  // Clear
    void closeByFrame();  // the window's close box


signals:
    void changed();
    void closeRequested();

private:
    QStringList &list(Box box);
    // The line's fields in record order (the overtime last), as 登録 stores them.
    QStringList lineFields() const;
    void keepDraft();
    void rebuildPeopleLists(const QString &trade);
    void takeSheetDates();
    void takeSheetWeekdays();
    bool isEmptyField(Box box) const;
    bool ownFieldsEmpty() const;
    bool numbersAreCountable();
    void addToPickList(Box box);

    Site &m_site;
    SheetCommands &m_commands;
    SheetEditor &m_sheet;
    Dialogs &m_dialogs;
    int m_line = 0;
    std::array<QString, BoxCount> m_texts;
    std::array<Caption, BoxCount> m_captions{};
    MasterListEditor *m_lists = nullptr;
    QString m_weekdays[2];
    int m_copyRow = 14;
    bool m_oneMissingMark = false;
    bool m_accepted = false;
    bool m_clearsLine = false;
    bool m_open = false;  // between openForLine and applyToSheet
};

}  // namespace nippo
