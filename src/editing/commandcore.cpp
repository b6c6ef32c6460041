/*
 * Owns the editor, view state, report, store, list, file and carry-forward parts, and a history
 * that keeps at most 200 steps. A command passes through run, which opens a Scope: only the
 * outermost Scope attaches a journal to the rows and, when it closes, pushes one ChangeSheets
 * step, so nested runs fall into the outer step and their messages wait for it. Batch counts
 * nesting so that notify can merge every SiteChange and flushChanges can emit it once. Undo and
 * redo replay a journal through restore, which counts the totals again and shows the sheet number
 * recorded with the step.
 */
#include "commandcore.h"

#include "common/dialogs.h"
#include "common/text.h"
#include "document/site.h"
#include "editing/carryforward.h"
#include "editing/changereport.h"
#include "editing/fileoperations.h"
#include "editing/listoperations.h"
#include "editing/sheeteditor.h"
#include "editing/sheethistory.h"
#include "editing/sheetstore.h"
#include "editing/viewstate.h"

#include <optional>
#include <utility>

namespace nippo {

namespace {

// Once this many steps are kept, QUndoStack deletes the oldest step each time a new one is pushed.
constexpr int kHistorySteps = 200;

}  // namespace

// While a command runs: the site's rows are open to it, every change is
// recorded in the journal, and the views refresh once at the end, when the
// step is pushed. Commands run inside a command belong to the outer one.
class CommandCore::Scope
{
public:
    Scope(CommandCore &commands, const QString &name) : m_commands(commands)
    {
        // The depth is raised before the check, so only a scope entered at depth 0 sets up. For
        // example, an outer run goes from 0 to 1 and sets up; an inner run sees 1, goes to 2 and
        // returns at once.
        if (m_commands.m_depth++ > 0)
            return;
        m_name = name;
        // The sheet number on screen before the command, handed to the step so that undo can show
        // it again.
        m_noBefore = m_commands.m_editor->currentNo();
        RecordList &rows = this->rows();
        // The guard lives for the whole outer command and is reset in the destructor before the
        // step is pushed.
        m_reset.emplace(rows);
        rows.setJournal(&m_journal);
        rows.holdForCommand(true);
    }
    ~Scope()
    {
        // Mirrors the constructor: only the scope that brings the depth back to 0 finishes the
        // command.
        if (--m_commands.m_depth > 0)
            return;
        RecordList &rows = this->rows();
        // The journal is detached first, so nothing done to the rows after this point is recorded
        // in it.
        rows.setJournal(nullptr);
        // What changed no sheet leaves the rows exactly as the history knows them.
        if (!m_journal.changedSheets(rows))
            rows.discard(m_journal);
        rows.holdForCommand(false);
        m_reset.reset();
        // push drops an empty journal, so a command that changed nothing leaves no step.
        m_commands.push(m_name, std::move(m_journal), m_noBefore);
    }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    RecordList &rows() { return m_commands.m_site.m_records; }
    // run reads this while the scope still lives; a depth of 1 means no other command encloses
    // this one.
    bool isOuter() const { return m_commands.m_depth == 1; }

private:
    CommandCore &m_commands;
    QString m_name;
    QString m_noBefore;
    ListJournal m_journal;
    std::optional<RecordList::ChangeGuard> m_reset;
};

CommandCore::CommandCore(Site &site, Dialogs &dialogs, QObject *parent)
    : QObject(parent), m_site(site), m_dialogs(dialogs), m_editor(std::make_unique<SheetEditor>(site)),
      m_viewState(std::make_unique<ViewState>()), m_report(std::make_unique<ChangeReport>(*m_editor, dialogs)),
      m_store(std::make_unique<SheetStore>(site, *m_editor, *m_viewState, *m_report)),
      m_list(std::make_unique<ListOperations>(site, *m_editor, *m_viewState, dialogs)),
      m_files(std::make_unique<FileOperations>(site, *m_editor, *m_viewState, dialogs)),
      m_carryForward(std::make_unique<CarryForward>(site, *m_editor, dialogs))
{
    // Every sheet loaded makes the whole list the range of the list view, and
    // brings its own seal settings into use.
    connect(m_editor.get(), &SheetEditor::sheetLoaded, m_viewState.get(), [this] {
        m_viewState->setWholeRange(m_site.records.sheetCount());
        notify(SiteChange::of(SiteChange::ListView | SiteChange::Seal));
    });
    m_history.setUndoLimit(kHistorySteps);
    // Sheets replaced whole (a file read) leave nothing to undo.
    connect(&m_site.m_records, &RecordList::replaced, &m_history, &QUndoStack::clear);
    connect(&m_history, &QUndoStack::indexChanged, this, &CommandCore::historyChanged);
    connect(m_editor.get(), &SheetEditor::typingChanged, this, &CommandCore::historyChanged);
    connect(m_editor.get(), &SheetEditor::fieldEdited, this, [this] {
        emit typed();
        notify(SiteChange::of(SiteChange::CurrentSheet));
    });
    // What the views are told: the rows the list's model reports, the sheet
    // on screen, the list view's state, the file's state.
    RecordList &rows = m_site.m_records;
    connect(&rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // SiteChange numbers rows one past the model's index, so model rows 0 to 2 are
                // reported as 1 to 3.
                notify(SiteChange::rows(topLeft.row() + 1, bottomRight.row() + 1));
            });
    connect(&rows, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation orientation) {
        // Only a change to the column headers is reported, as the row range 0 to 0; a change to
        // the vertical header is ignored.
        if (orientation == Qt::Horizontal)
            notify(SiteChange::rows(0, 0));
    });
    connect(&rows, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int) {
        // An insert or a removal moves every later row, so the range runs from the first row
        // touched to the end of the list.
        notify(SiteChange::rows(first + 1, m_site.records.rows()));
    });
    connect(&rows, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int) {
        notify(SiteChange::rows(first + 1, m_site.records.rows()));
    });
    connect(&rows, &QAbstractItemModel::modelReset, this,
            [this] { notify(SiteChange::rows(0, m_site.records.rows())); });
    connect(m_editor.get(), &SheetEditor::sheetChanged, this,
            [this] { notify(SiteChange::of(SiteChange::CurrentSheet)); });
    connect(m_viewState.get(), &ViewState::listChanged, this, [this] { notify(SiteChange::of(SiteChange::ListView)); });
    connect(m_files.get(), &FileOperations::dataFileOpened, this, [this] { notify(SiteChange::all()); });
    // Qt needs the type registered before a SiteChange can travel through a queued connection.
    qRegisterMetaType<nippo::SiteChange>();
    connect(m_files.get(), &FileOperations::saveFinished, this, [this](bool ok) {
        // QUndoStack::resetClean leaves no index clean, so after a failed save no state of the
        // history counts as saved.
        if (!ok)
            m_history.resetClean();
        notify(SiteChange::of(SiteChange::FileState));
    });
}

CommandCore::~CommandCore()
{
    // Any save under way is finished first; the history is then cleared explicitly, while every
    // part it may refer to still exists.
    m_files->finishSaving();
    m_history.clear();
}

CommandGroup::CommandGroup(CommandCore &core)
    : m_core(core), m_site(core.site()), m_dialogs(core.dialogs()), m_editor(&core.editor()),
      m_viewState(&core.viewState()), m_report(&core.report()), m_store(&core.store()), m_list(&core.list()),
      m_files(&core.files()), m_carryForward(&core.carryForwardRules())
{}

// --- running a command --------------------------------------------------------------

bool CommandCore::run(const QString &name, const std::function<void(RecordList &rows)> &work,
                      const QString &failureMessage)
{
    // The batch outlives the scope block and the report, so the views hear of the whole command
    // once, after its messages.
    const Batch batch(*this);
    QString message;
    bool outer = false;
    {
        // The inner block makes the Scope destructor, which pushes the step, run before any
        // message is shown.
        Scope scope(*this, name);
        outer = scope.isOuter();
        try {
            work(scope.rows());
        } catch (const ConversionError &error) {
            // Only a ConversionError is caught. Whatever work did before the throw stays in the
            // journal and is still pushed as the step.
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

void CommandCore::push(const QString &name, ListJournal journal, const QString &noBefore)
{
    if (journal.isEmpty())
        return;
    m_history.push(
        new ChangeSheets(name, m_site.m_records, std::move(journal), noBefore, m_editor->currentNo(),
                         [this](const std::function<void()> &replay, const QString &no) { restore(replay, no); }));
}

void CommandCore::restore(const std::function<void()> &replay, const QString &no)
{
    const Batch batch(*this);
    RecordList &rows = m_site.m_records;
    {
        // Replay runs under the same change guard and hold as a command does, so the rows are
        // consistent before the totals are counted.
        auto reset = rows.change();
        rows.holdForCommand(true);
        replay();
        // The history keeps no totals: they are counted again from the sheets put back.
        m_store->recomputeAllTotals(rows);
        rows.holdForCommand(false);
    }
    // A sheet that fails to convert is reported as a warning; the rows stay as they were restored.
    m_report->guarded([this, &no] { m_editor->show(no); });
}

bool CommandCore::storeTyping()
{
    // With nothing typed, nothing runs and no step is pushed.
    if (!m_editor->hasUnwrittenEdits())
        return false;
    // The step is named after the caption of the field typed in, which is also the text undoText
    // offers for it.
    run(m_editor->typedFieldCaption(), [this](RecordList &rows) { m_store->saveChain(rows); });
    return true;
}

void CommandCore::runSettings(const QString &name, const std::function<void(Site::Writable &settings)> &change,
                              const QString &typing)
{
    const Batch batch(*this);
    // Typing on the sheet not yet stored comes first, as a step of its own.
    storeTyping();
    // The settings are compared before and after the change; when no part differs, nothing is
    // pushed and nothing is notified.
    const SettingsState before = m_site.settingsState();
    Site::Writable settings = m_site.writable();
    change(settings);
    const SettingsState after = m_site.settingsState();
    const SiteChange parts = SiteChange::between(before, after);
    if (parts.isEmpty())
        return;
    m_history.push(
        new ChangeSettings(name, before, after, typing, [this](const SettingsState &state) { applySettings(state); }));
    notify(parts);
}

void CommandCore::applySettings(const SettingsState &state)
{
    // The parts are computed from the current state to the target before the restore, because the
    // restore makes the two equal.
    const SiteChange parts = SiteChange::between(m_site.settingsState(), state);
    m_site.writable().restore(state);
    notify(parts);
}

void CommandCore::notify(const SiteChange &change)
{
    // Inside a Batch, two notifies such as ListView and then Seal merge into one pending change,
    // which is emitted when the last Batch ends.
    if (m_batches > 0) {
        m_pending.merge(change);
        return;
    }
    emit changed(change);
}

void CommandCore::flushChanges()
{
    // std::exchange empties the pending set before the emit, so a slot that notifies again starts
    // a fresh set.
    if (!m_pending.isEmpty())
        emit changed(std::exchange(m_pending, SiteChange()));
}

// --- typing kept for the recovery copy ------------------------------------------------

void CommandCore::setLineDraft(const LineDraft &draft)
{
    // An unchanged draft emits nothing, so no recovery copy is requested for it.
    if (draft.line == m_lineDraft.line && draft.fields == m_lineDraft.fields)
        return;
    m_lineDraft = draft;
    emit typed();
}

SiteContent CommandCore::contentWithTyping(bool *recount) const
{
    return nippo::contentWithTyping(m_site, *m_editor, m_lineDraft, recount);
}

// --- history ----------------------------------------------------------------------------------

void CommandCore::undo()
{
    const Batch batch(*this);
    // Both values are read before storeTyping. If typing was present but no step was pushed (for
    // example, a field retyped to its stored text), the index stays the same, and only the screen
    // is reloaded.
    const bool typed = m_editor->hasUnwrittenEdits();
    const int before = m_history.index();
    storeTyping();
    // Typing that stored nothing is taken back from the screen, and only that.
    if (typed && m_history.index() == before) {
        m_report->guarded([this] { m_editor->reload(); });
        return;
    }
    if (m_history.canUndo())
        m_history.undo();
}

void CommandCore::redo()
{
    const Batch batch(*this);
    // Pushing a step makes QUndoStack drop every step above it, so stored typing leaves nothing to
    // redo.
    storeTyping();
    if (m_history.canRedo())
        m_history.redo();
}

bool CommandCore::canUndo() const
{
    // Unstored typing counts as something to undo, which matches the way undo treats it first.
    return m_editor->hasUnwrittenEdits() || m_history.canUndo();
}

bool CommandCore::canRedo() const
{
    // While typing is unstored, redo would first push it as a step and remove the redo steps, so
    // redo is reported as unavailable.
    return !m_editor->hasUnwrittenEdits() && m_history.canRedo();
}

QString CommandCore::undoText() const
{
    return m_editor->hasUnwrittenEdits() ? m_editor->typedFieldCaption() : m_history.undoText();
}

QString CommandCore::redoText() const
{
    // Reuses canRedo so that the text is empty whenever redo is unavailable, including while
    // typing is unstored.
    return canRedo() ? m_history.redoText() : QString();
}

}  // namespace nippo
