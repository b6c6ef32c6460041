#pragma once

#include "common/texttable.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

namespace nippo {

class Dialogs;
class SheetCommands;
class Site;

// The settings form's behaviour: the master lists with their entry fields,
// selection memory, picking for the input dialog, row menus, copy and paste.
class MasterListEditor : public QObject
{
    Q_OBJECT
public:
    enum class List { Content, Instruction, BasicWorkers, LoadedWorkers };
    // The form's Tag: what a pick is for.
    enum class Mode { Editing = 0, PickWorker = 1, PickUpperContent = 2, PickLowerContent = 3 };

    MasterListEditor(Site &site, SheetCommands &commands, Dialogs &dialogs, QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }

    const TextTable &table(List list) const;
    // A list as a model for the form's views; its interface offers no changes.
    QAbstractItemModel *model(List list);
    // The working copy of the selected content's 25 instruction slots (rows 1..).
    TextTable &instructions() { return m_instructions; }
    bool loadedWorkersShown() const { return m_loadedShown; }
    List shownWorkerList() const { return m_loadedShown ? List::LoadedWorkers : List::BasicWorkers; }

    // Entry fields.
    enum class Field { WorkerNo, Trade, Responsible, Confirmer, ContentNo, Content, Instruction, HandedContent };
    QString field(Field field) const { return m_fields[int(field)]; }
    void setField(Field field, const QString &text);

    // Selection memory of a list: the cell of the last left press and of the last release.
    struct Selection {
        int pressColumn = 0;
        int pressRow = 0;
        int releaseColumn = 0;
        int releaseRow = 0;
        int top() const { return std::min(pressRow, releaseRow); }
        int bottom() const { return std::max(pressRow, releaseRow); }
    };
    Selection selection(List list) const { return m_selection[int(list)]; }

    // --- the form's lifetime ------------------------------------------------
    void create();  // after the settings files were read
    void activate();  // at every showing

    // --- mouse on a list (row 0 the header, -1 outside the cells) -------------
    void pressed(List list, int row, int column, bool leftButton = true);
    void released(List list, int row, int column);
    // A right click: outside the marked rows it selects its row as a click
    // does; inside them it keeps the range for the menu that follows.
    void rightClicked(List list, int row, int column);
    void doubleClicked(List list);

    // The rows the list marks: those the next row menu, copy or 選択決定
    // uses. For the instruction list without a chosen slot, the slot after
    // the filled ones. Empty (first > last) when no entry row is meant.
    struct Rows {
        int first = 1;
        int last = 0;
        bool isEmpty() const { return first > last; }
    };
    Rows markedRows(List list) const;
    // Where the typed instruction goes: the marked slot, else the next free one.
    QString slotHint() const;
    // The row a paste starts at and whose values the entry fields show.
    int currentRow(List list) const { return m_selection[int(list)].releaseRow; }

    // --- operations ------------------------------------------------------------
    void decideWorker();  // 選択決定 (worker page)
    void decideContent();  // 選択決定 (content page)
    void floorPrefix(int floor);  // １階 … ７階
    void showBasicWorkers();  // 基本DATA
    void showLoadedWorkers();  // 読込DATA
    bool saveBasicSettings();  // 保存 (basic page); false when the settings files were not written
    void insertContentRow();  // 行追加
    void removeContentRows();  // 行削除
    void insertInstructionSlot();  // 行追加 (割り込み)
    void removeInstructionSlots();  // 行消去 (繰り上げ)
    void eraseWorkerRows();  // 消去
    // コピー: the TAB-separated lines of the given rows of a list.
    QString copyRows(List list, int firstRow, int lastRow) const;
    // 貼付: lines from the clipboard from the current row on.
    void pasteRows(List list, const QString &text, int currentRow);
    // Makes `row` the list's marked row, as a click on it does (the keyboard's ↑ and ↓).
    void markRow(List list, int row);
    // エクスポート: the shown worker list or the content list as a CSV file.
    void exportList(List list);
    // インポート: rows of a CSV file into the basic worker list or the
    // content list, after a preview; then the settings files are saved.
    void importList(List list);

    static QString helpText();
    // The texts of 選択決定 when it cannot store anything.
    static QString noRowChosenText();
    static QString rowWithoutEntryText(const QString &no);
    static QString slotsFullText();
    static QString listsRestoredText();

signals:
    void changed();
    // A pick for the input dialog was decided; the form should close.
    void workerPicked(const QString &trade, const QString &responsible, const QString &confirmer);
    void contentPicked(bool lowerLine, const QString &content, const QString &instruction);
    void closeRequested();

private:
    TextTable &editableTable(List list);
    void numberBasicWorkers();
    // Runs `change` of the lists as one step of the history named `name`.
    void changeLists(const QString &name, const std::function<void()> &change);
    // Makes `row` the list's only marked and current row and shows it in the entry fields.
    void makeCurrent(List list, int row);
    void fillFieldsFrom(List list, int row);
    // Tells the user why 選択決定 stored nothing; false then.
    bool checkRowNumber(const QString &no, int rows, int &number);
    void fillWorkerFields(const TextTable &list, int row, bool asDisplayed);
    void fillContentFields(int row);
    int targetSlot() const;
    // The lists were replaced under the form: the instructions of the
    // current content are taken again, the typed fields stay.
    void showReplacedLists();
    // Saves the settings files; the sheet's site agent follows a changed default.
    bool saveSettings();
    bool readRowNumber(const QString &text, int &number);
    // Where the CSV dialogs start: the data file's folder, else the home folder.
    QString csvFolder() const;

    Site &m_site;
    SheetCommands &m_commands;
    Dialogs &m_dialogs;
    Mode m_mode = Mode::Editing;
    bool m_loadedShown = false;
    TextTable m_instructions;
    std::array<QString, 8> m_fields;
    std::array<Selection, 4> m_selection;
    QString m_savedSiteAgent;  // the default site agent as last saved or read
};

// How a list cell shows in an entry field: one space or one ideographic space shows as empty.
QString entryText(const QString &cell);

}  // namespace nippo
