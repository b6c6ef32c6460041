#include "sheetcommands.h"

#include "editing/carryforward.h"
#include "editing/changereport.h"
#include "common/dialogs.h"
#include "common/text.h"
#include "rules/crewtotals.h"
#include "rules/sealmaker.h"
#include "editing/fileoperations.h"
#include "editing/recovery.h"
#include "editing/settingscommands.h"
#include "editing/listoperations.h"
#include "editing/sheeteditor.h"
#include "editing/sheethistory.h"
#include "editing/sheetstore.h"
#include "editing/viewstate.h"
#include "document/site.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace nippo {

namespace {

constexpr int kHistorySteps = 200;

} // namespace

// While a command runs: the site's rows are open to it, every change is
// recorded in the journal, and the views refresh once at the end, when the
// step is pushed. Commands run inside a command belong to the outer one.
class SheetCommands::Scope
{
public:
    Scope(SheetCommands &commands, const QString &name) : m_commands(commands)
    {
        if (m_commands.m_depth++ > 0)
            return;
        m_name = name;
        m_noBefore = m_commands.m_editor->currentNo();
        RecordList &rows = this->rows();
        m_reset.emplace(rows);
        rows.setJournal(&m_journal);
        rows.holdForCommand(true);
    }
    ~Scope()
    {
        if (--m_commands.m_depth > 0)
            return;
        RecordList &rows = this->rows();
        rows.setJournal(nullptr);
        // What changed no sheet leaves the rows exactly as the history knows them.
        if (!m_journal.changedSheets(rows))
            rows.discard(m_journal);
        rows.holdForCommand(false);
        m_reset.reset();
        m_commands.push(m_name, std::move(m_journal), m_noBefore);
    }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    RecordList &rows() { return m_commands.m_site.m_records; }
    bool isOuter() const { return m_commands.m_depth == 1; }

private:
    SheetCommands &m_commands;
    QString m_name;
    QString m_noBefore;
    ListJournal m_journal;
    std::optional<RecordList::ChangeGuard> m_reset;
};

SheetCommands::SheetCommands(Site &site, Dialogs &dialogs, QObject *parent)
    : QObject(parent), m_site(site), m_dialogs(dialogs), m_editor(std::make_unique<SheetEditor>(site)),
      m_viewState(std::make_unique<ViewState>()), m_report(std::make_unique<ChangeReport>(*m_editor, dialogs)),
      m_store(std::make_unique<SheetStore>(site, *m_editor, *m_viewState, *m_report)),
      m_list(std::make_unique<ListOperations>(site, *m_editor, *m_viewState, dialogs)),
      m_files(std::make_unique<FileOperations>(site, *m_editor, *m_viewState, dialogs)),
      m_carryForward(std::make_unique<CarryForward>(site, *m_editor, dialogs)),
      m_settings(std::make_unique<SettingsCommands>(site, *this))
{
    // Every sheet loaded makes the whole list the range of the list view.
    connect(m_editor.get(), &SheetEditor::sheetLoaded, m_viewState.get(),
            [this] { m_viewState->setWholeRange(m_site.records.sheetCount()); });
    m_history.setUndoLimit(kHistorySteps);
    // Sheets replaced whole (a file read) leave nothing to undo.
    connect(&m_site.m_records, &RecordList::replaced, &m_history, &QUndoStack::clear);
    connect(&m_history, &QUndoStack::indexChanged, this, &SheetCommands::historyChanged);
    connect(m_editor.get(), &SheetEditor::typingChanged, this, &SheetCommands::historyChanged);
    connect(m_editor.get(), &SheetEditor::fieldEdited, this, &SheetCommands::typed);
    connect(m_files.get(), &FileOperations::saveFinished, this, [this](bool ok) {
        if (!ok)
            m_history.resetClean();
    });
}

SheetCommands::~SheetCommands()
{
    m_files->finishSaving();
    m_history.clear();
}

// --- running a command --------------------------------------------------------------

bool SheetCommands::run(const QString &name, const std::function<void(RecordList &rows)> &work,
                        const QString &failureMessage)
{
    QString message;
    bool outer = false;
    {
        Scope scope(*this, name);
        outer = scope.isOuter();
        try {
            work(scope.rows());
        } catch (const ConversionError &error) {
            message = failureMessage.isEmpty() ? error.message() : failureMessage;
        }
    }
    // Messages wait until the outermost command has left the list consistent.
    if (outer)
        m_report->show(message);
    else if (!message.isEmpty())
        m_report->defer(message);
    return message.isEmpty();
}

void SheetCommands::push(const QString &name, ListJournal journal, const QString &noBefore)
{
    if (journal.isEmpty())
        return;
    m_history.push(new ChangeSheets(name, m_site.m_records, std::move(journal), noBefore, m_editor->currentNo(),
                                    [this](const std::function<void()> &replay, const QString &no) {
                                        restore(replay, no);
                                    }));
}

void SheetCommands::restore(const std::function<void()> &replay, const QString &no)
{
    RecordList &rows = m_site.m_records;
    {
        auto reset = rows.change();
        rows.holdForCommand(true);
        replay();
        // The history keeps no totals: they are counted again from the sheets put back.
        m_store->recomputeAllTotals(rows);
        rows.holdForCommand(false);
    }
    m_report->guarded([this, &no] { m_editor->show(no); });
}

bool SheetCommands::storeTyping()
{
    if (!m_editor->hasUnwrittenEdits())
        return false;
    saveChain();
    return true;
}

// --- the sheet on screen ----------------------------------------------------------------

void SheetCommands::saveChain(const QString &name)
{
    run(name.isEmpty() ? m_editor->typedFieldCaption() : name, [this](RecordList &rows) { m_store->saveChain(rows); });
}

void SheetCommands::writeSheet(const QString &name)
{
    run(name.isEmpty() ? m_editor->typedFieldCaption() : name, [this](RecordList &rows) { m_store->storeSheet(rows); });
}

// A sheet in the list is stored also while it waits for its dates, so that
// nothing typed into it is lost; a new sheet waits for its dates.
void SheetCommands::fieldLeft(int column)
{
    if (!m_editor->hasUnwrittenEdits() || (!m_editor->dateLabels().bothErasSet() && !m_editor->isStoredSheet()))
        return;
    if (column == kChiefEngineerColumn)
        saveChain();
    else
        writeSheet();
}

void SheetCommands::weatherChosen(const QString &text)
{
    // The box also reports its own text as chosen when it is left; the same
    // weather again is no change.
    m_editor->setField(kWeatherColumn, text);
    if (m_editor->hasUnwrittenEdits())
        writeSheet();
    if (m_editor->dateLabels().instructionEra.isEmpty())
        pickInstructionDate();
}

void SheetCommands::weatherEdited(const QString &text)
{
    m_editor->setField(kWeatherColumn, text);
    if (m_editor->dateLabels().instructionEra.isEmpty())
        pickInstructionDate();
}

// Leaving the weather box stores what was typed in it.
void SheetCommands::weatherLeft()
{
    if (m_editor->dateLabels().instructionEra.isEmpty())
        pickInstructionDate();
    m_report->guarded([this] { m_editor->showEraDates(); });
    storeTyping();
}

void SheetCommands::pickDate(bool instruction)
{
    const DatePick pick = m_dialogs.pickDate(m_editor->dateToPickFrom(instruction));
    QString discarded;
    run(instruction ? QStringLiteral("指示日の変更") : QStringLiteral("作業日の変更"),
        [&](RecordList &rows) {
            discarded = m_editor->takeDatePick(instruction, pick);
            const bool taken = pick.picked && !pick.dateText.isEmpty() && discarded.isEmpty();
            if (taken && !m_inputDialogShowing)
                m_store->saveChain(rows);
        });
    if (!discarded.isEmpty())
        m_dialogs.warn(discarded);
}

void SheetCommands::pickInstructionDate()
{
    pickDate(true);
}

void SheetCommands::pickWorkDate()
{
    pickDate(false);
}

void SheetCommands::previousSheet()
{
    storeTyping();
    bool moved = false;
    m_report->guarded([this, &moved] { moved = m_editor->showPreviousSheet(); });
    if (moved)
        emit m_viewState->focusCarryForwardRequested();
}

void SheetCommands::nextSheet()
{
    storeTyping();
    showNextSheet();
}

void SheetCommands::showNextSheet()
{
    emit m_viewState->focusCarryForwardRequested();
    bool carryTrades = false;
    m_report->guarded([this, &carryTrades] { carryTrades = m_editor->showNextSheet(); });
    if (carryTrades)
        showCarriedTrades();
}

void SheetCommands::loadSheet()
{
    m_report->guarded([this] { m_editor->reload(); });
}

// The new sheet shows the trades of the sheet before; they are stored only
// once the user writes something on it.
void SheetCommands::showCarriedTrades()
{
    const int previousRow = m_carryForward->previousSheetRow();
    if (previousRow == 0 || !m_carryForward->mayReplaceWorkLines())
        return;
    if (m_report->guarded([this, previousRow] { m_carryForward->showTradesOf(previousRow); }))
        m_carryForward->checkCarriedContent();
}

void SheetCommands::deleteSheet()
{
    storeTyping();
    const QString no = m_editor->currentNo();
    if (!m_dialogs.ask(QStringLiteral("No.") + no + QStringLiteral("を削除しますか？")) || isBlank(no))
        return;
    // The new sheet after the last one is in no row: its fields are emptied.
    if (!m_editor->isStoredSheet()) {
        loadSheet();
        return;
    }
    if (!run(QStringLiteral("削除"), [this](RecordList &rows) { m_store->deleteCurrentSheet(rows); }))
        return;
    emit m_viewState->focusCarryForwardRequested();
    m_dialogs.inform(QStringLiteral("削除して並び替えしました。"));
}

void SheetCommands::registerLine(int line, const WorkLineEntry &entry)
{
    if (line < 1 || line > kWorkRowCount)
        return;
    const QString name = entry.clearsLine ? QStringLiteral("作業行 %1 のクリア").arg(line)
                                          : QStringLiteral("作業行 %1 の登録").arg(line);
    run(name, [&](RecordList &rows) {
        m_editor->setWorkLine(line, entry.fields);
        m_editor->setEraLabels(entry.instructionEra, entry.workEra);
        m_editor->setField(kWeatherColumn, entry.weather);
        m_store->saveChain(rows);
    });
}

void SheetCommands::copyPreviousSheet()
{
    carryPreviousDay(QStringLiteral("昨日と同じ"), [this](int previousRow) {
        m_carryForward->copyPreviousSheet(previousRow);
        m_carryForward->copyStaff(previousRow);
    });
}

void SheetCommands::copyTradesOnly()
{
    carryPreviousDay(QStringLiteral("職種のみ複製"),
                     [this](int previousRow) { m_carryForward->copyTradesOnly(previousRow); });
}

// A new day from the sheet before: its lines replace the work lines on
// screen when they are empty or the user agrees, and the sheet is stored.
void SheetCommands::carryPreviousDay(const QString &name, const std::function<void(int previousRow)> &copy)
{
    storeTyping();
    const int previousRow = m_carryForward->previousSheetRow();
    if (previousRow == 0 || !m_carryForward->mayReplaceWorkLines())
        return;
    const bool copied = run(name, [this, &copy, previousRow](RecordList &rows) {
        copy(previousRow);
        m_store->saveChain(rows);
    });
    if (copied)
        m_carryForward->checkCarriedContent();
}

void SheetCommands::copyStaff()
{
    storeTyping();
    const int previousRow = m_carryForward->previousSheetRow();
    if (previousRow == 0)
        return;
    run(QStringLiteral("担当者の複写"), [this, previousRow](RecordList &rows) {
        m_carryForward->copyStaff(previousRow);
        m_store->saveChain(rows);
    });
}

void SheetCommands::pastePatrolLines()
{
    storeTyping();
    run(QStringLiteral("巡視記録の貼り付け"), [this](RecordList &rows) {
        if (m_carryForward->pastePatrolLines())
            m_store->saveChain(rows);
    });
}

void SheetCommands::pasteNotesLines()
{
    storeTyping();
    run(QStringLiteral("記事の貼り付け"), [this](RecordList &rows) {
        if (m_carryForward->pasteNotesLines())
            m_store->saveChain(rows);
    });
}

// --- the list ---------------------------------------------------------------------------

void SheetCommands::showListView()
{
    storeTyping();
    // The list shows its own captions; they are no change of the sheets.
    run(QString(), [](RecordList &rows) { rows.setListViewHeader(); });
    m_viewState->setView(ViewState::View::List);
}

void SheetCommands::showSheetView()
{
    m_viewState->setView(ViewState::View::Sheet);
}

void SheetCommands::openListRow()
{
    const int row = m_list->rowToOpen();
    if (row == 0)
        return;
    m_report->guarded([this, row] {
        m_editor->show(m_site.records.cell(row, kNoColumn));
        m_editor->showEraDates();
        m_viewState->setView(ViewState::View::Sheet);
    });
}

void SheetCommands::deleteRange()
{
    storeTyping();
    ListOperations &list = *m_list;
    if (!list.hasDeletionRange())
        return;
    const int first = list.deletionFirst();
    const int last = list.deletionLast();
    const QString question = QStringLiteral("No.%1～No.%2 の %3 枚を削除しますか？").arg(first).arg(last).arg(last - first + 1);
    if (!m_dialogs.ask(question))
        return;
    run(QStringLiteral("範囲削除"), [this, &list, first, last](RecordList &rows) {
        list.removeSheets(rows, first, last);
        m_store->recomputeAllTotals(rows);
        // The sheet on screen becomes the last one.
        m_editor->show(QString::number(std::max(1, rows.sheetCount())));
    });
    showNextSheet();
    m_dialogs.inform(QStringLiteral("削除して並び替えしました。"));
}

// --- files ---------------------------------------------------------------------------------

bool SheetCommands::saveFile()
{
    storeTyping();
    const QString chosen = m_dialogs.chooseSaveFile(m_files->proposedSaveName(), m_files->dataFileFolder());
    if (chosen.isEmpty() || !m_files->mayReplace(chosen))
        return false;
    return saveTo(chosen);
}

bool SheetCommands::overwriteFile()
{
    if (m_site.fileName.isEmpty())
        return saveFile();
    storeTyping();
    return saveTo(saveNamesFor(m_site.fileName).dataFile);
}

void SheetCommands::newSite()
{
    if (!confirmUnsavedChanges())
        return;
    m_files->startNewSite();
    loadSheet();
    m_files->handOverMasterData(true);
    m_editor->refreshView();
}

bool SheetCommands::openNamedFile(const QString &path)
{
    return confirmUnsavedChanges() && readAndOpen(path);
}

// Writes the site to `chosen` (a name the user chose or the open file).
bool SheetCommands::saveTo(const QString &chosen)
{
    if (!m_files->mayOverwritePartialRead(chosen))
        return false;
    // An empty site agent of a stored sheet takes the default name as if
    // typed, and is stored, so that the file holds the sheet as the window
    // shows it; the new sheet only shows it, as it is not stored either.
    if (!m_site.basic.noAutoSiteAgent && m_editor->field(kSiteAgentColumn).isEmpty()) {
        if (m_editor->isStoredSheet()) {
            m_editor->setField(kSiteAgentColumn, m_site.basic.defaultSiteAgent);
            storeTyping();
        } else {
            m_editor->fillEmptySiteAgent();
            m_editor->refreshView();
        }
    }
    m_history.setClean();
    m_files->startSaving(chosen, m_site.content());
    return true;
}

bool SheetCommands::finishSaving()
{
    return m_files->finishSaving();
}

void SheetCommands::openFile()
{
    if (!confirmUnsavedChanges())
        return;
    const QString chosen = m_dialogs.chooseOpenFile(m_files->proposedOpenName(), m_files->dataFileFolder());
    if (!chosen.isEmpty())
        readAndOpen(chosen);
}

// Reads `path` as the open site; what was read is the saved state.
bool SheetCommands::readAndOpen(const QString &path)
{
    const bool read = m_files->readDataFile(path);
    openReadFile();
    const bool taken = read || m_files->readReplacedSheets();
    if (taken) {
        m_site.markSaved();
        m_history.setClean();
    }
    return taken;
}

// After a file was read into the site: its sheet on screen, its workers
// and lists handed to the forms.
void SheetCommands::openReadFile()
{
    m_list->showFirstSheet();
    loadSheet();
    m_files->handOverMasterData(true);
    m_editor->refreshView();
}

void SheetCommands::openFileFromCommandLine(const QString &path)
{
    m_site.fileName = path;
    m_files->readDataFile();
    m_list->showFirstSheet();
    loadSheet();
    m_report->guarded([this] { m_editor->showEraDates(); });
    m_viewState->setView(ViewState::View::Sheet);
    m_files->handOverMasterData(false);
    m_site.markSaved();
    m_history.setClean();
}

bool SheetCommands::confirmUnsavedChanges()
{
    storeTyping();
    m_files->finishSaving();
    if (!m_site.isModified())
        return true;
    switch (m_dialogs.askSaveChanges()) {
    case Dialogs::SaveAnswer::Save:
        return saveFile() && finishSaving();
    case Dialogs::SaveAnswer::Discard:
        return true;
    case Dialogs::SaveAnswer::Cancel:
        break;
    }
    return false;
}

// --- recovery and dated backups ---------------------------------------------------------

void SheetCommands::setLineDraft(const LineDraft &draft)
{
    if (draft.line == m_lineDraft.line && draft.fields == m_lineDraft.fields)
        return;
    m_lineDraft = draft;
    emit typed();
}

SiteContent SheetCommands::contentWithTyping(bool *recount) const
{
    return nippo::contentWithTyping(m_site, *m_editor, m_lineDraft, recount);
}

void SheetCommands::offerRecoveryCopies(const QString &folder)
{
    QList<RecoveryCopy> copies = orphanedRecoveryCopies(folder);
    while (!copies.isEmpty()) {
        QStringList rows;
        for (const RecoveryCopy &copy : std::as_const(copies))
            rows << copy.description();
        const QString text = copies.size() == 1
            ? QStringLiteral("前回保存されなかった変更があります（%1）。復元しますか？").arg(rows.first())
            : QStringLiteral("前回保存されなかった変更があります（%1 件）。復元するものを選んでください。").arg(copies.size());
        enum { Restore, Discard, Later };
        const Dialogs::ListChoice choice = m_dialogs.chooseFromList(
            QStringLiteral("復元"), text, rows, {QStringLiteral("復元"), QStringLiteral("破棄"), QStringLiteral("後で")});
        if (choice.button != Restore && choice.button != Discard)
            return;  // 後で: the copies stay for the next start
        const RecoveryCopy copy = copies.takeAt(qBound(0, choice.row, int(copies.size()) - 1));
        if (choice.button == Discard) {
            removeRecoveryCopy(copy.path);
            continue;
        }
        if (copy.lines.isEmpty()) {
            m_dialogs.warn(copy.description());
            continue;
        }
        if (!m_files->readRecoveryCopy(copy))
            continue;
        openReadFile();
        // Unsaved as it was: 上書き保存 writes it to its file. The copy goes
        // once this window has written its own, so that a second crash
        // right after 復元 loses nothing.
        m_site.markSaved(SavedState{});
        if (m_recoveryFollowed)
            emit recoveryCopyTaken(copy.path);
        else
            removeRecoveryCopy(copy.path);
        return;
    }
}

void SheetCommands::openDatedBackup()
{
    const QString dataFile = m_site.fileName.isEmpty() ? QString() : saveNamesFor(m_site.fileName).dataFile;
    const QList<DatedBackup> backups = dataFile.isEmpty() ? QList<DatedBackup>() : datedBackups(dataFile);
    if (backups.isEmpty()) {
        m_dialogs.inform(dataFile.isEmpty()
                             ? QStringLiteral("バックアップは保存した現場のデータファイルの横に作られます。まだ保存されていません。")
                             : QStringLiteral("この現場のバックアップはまだありません（%1）。")
                                   .arg(QDir::toNativeSeparators(datedBackupFolder(dataFile))));
        return;
    }
    QStringList rows;
    for (const DatedBackup &backup : backups)
        rows << QStringLiteral("%1　%2 シート　最後の作業日 %3　%4")
                    .arg(backup.time.toString(QStringLiteral("yyyy/MM/dd H:mm")))
                    .arg(backup.sheetCount)
                    .arg(backup.lastWorkDate.isEmpty() ? QStringLiteral("なし") : backup.lastWorkDate,
                         QFileInfo(backup.path).fileName());
    const Dialogs::ListChoice choice = m_dialogs.chooseFromList(
        QStringLiteral("バックアップから復元"),
        QStringLiteral("開くバックアップを選んでください。新しい現場として開くので、今のファイルはそのまま残ります。"), rows,
        {QStringLiteral("開く"), QStringLiteral("キャンセル")});
    if (choice.button != 0 || choice.row < 0 || choice.row >= backups.size())
        return;
    if (!confirmUnsavedChanges())
        return;
    if (!m_files->readBackupAsNewSite(backups[choice.row].path))
        return;
    openReadFile();
    m_site.markSaved(SavedState{});
}

// --- other commands ---------------------------------------------------------------------

void SheetCommands::sheetsPrinted(const QList<int> &printedRows)
{
    if (printedRows.isEmpty())
        return;
    if (m_site.printSealAsImage)
        m_settings->setSeal(QStringLiteral("印刷した印鑑"), printedSealSettings(m_site, printedRows.last()));
    else if (m_site.basic.useSealImage)
        keepPrintedSeals(printedRows);
}

void SheetCommands::keepPrintedSeals(const QList<int> &printedRows)
{
    run(QStringLiteral("印鑑の記録"), [this, &printedRows](RecordList &rows) {
        for (int row : printedRows) {
            if (row < 1 || row >= rows.rows())
                continue;
            for (int i = 0; i < kSealValueCount; ++i) {
                if (isBlank(rows.cell(row, sealColumn(i))))
                    rows.setCell(row, sealColumn(i), m_site.seal.value(i));
            }
        }
    });
}

bool SheetCommands::recalculateAllTotals()
{
    return run(QStringLiteral("集計の再計算"), [](RecordList &rows) {
        TotalsTable table;
        nippo::recalculateAllTotals(rows, table);
    });
}

// --- history ----------------------------------------------------------------------------------

void SheetCommands::undo()
{
    const bool typed = m_editor->hasUnwrittenEdits();
    const int before = m_history.index();
    storeTyping();
    // Typing that stored nothing is taken back from the screen, and only that.
    if (typed && m_history.index() == before) {
        loadSheet();
        return;
    }
    if (m_history.canUndo())
        m_history.undo();
}

void SheetCommands::redo()
{
    storeTyping();
    if (m_history.canRedo())
        m_history.redo();
}

bool SheetCommands::canUndo() const
{
    return m_editor->hasUnwrittenEdits() || m_history.canUndo();
}

bool SheetCommands::canRedo() const
{
    return !m_editor->hasUnwrittenEdits() && m_history.canRedo();
}

QString SheetCommands::undoText() const
{
    return m_editor->hasUnwrittenEdits() ? m_editor->typedFieldCaption() : m_history.undoText();
}

QString SheetCommands::redoText() const
{
    return canRedo() ? m_history.redoText() : QString();
}

} // namespace nippo
