// Seeded random sequences of user operations on a small site, checked after
// every step against a plain model: the multiset of sheets the user made,
// the history of the commands that changed them, and what was last saved.
#include "common/text.h"
#include "common/textfile.h"
#include "rules/crewtotals.h"
#include "editing/worklineinput.h"
#include "document/dates.h"
#include "document/reportfile.h"
#include "support/sheetfixture.h"
#include "support/testregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace nippo;
using namespace nippo::test;

namespace {

// One operation with every choice drawn when the sequence is made, so that
// any subsequence replays the same way.
struct Operation {
    // The order of the kinds indexes the names table in text(), and KindCount bounds the random
    // draw, so a new kind goes before KindCount, with its name at the same position in that table.
    enum Kind {
        NewSheet,
        WriteField,
        PickDate,
        Previous,
        Next,
        DeleteSheet,
        DeleteRange,
        CopyPrevious,
        CopyTrades,
        CopyStaff,
        PastePatrol,
        Register,
        ClearLine,
        TypeThenUndo,
        Undo,
        Redo,
        Save,
        SaveAndOpen,
        CarryOption,
        KindCount
    };
    Kind kind;
    int a;  // small numbers whose meaning depends on the kind
    int b;
    int c;
    bool yes;  // the answer to a question

    // Renders the operation for failure messages and the debug dump; for example, a WriteField
    // with a=3, b=5, c=0 and yes true reads "write field(3,5,0,はい)".
    QString text() const
    {
        static const char *const names[] = {"new sheet",
                                            "write field",
                                            "pick date",
                                            "◀",
                                            "▶",
                                            "削除",
                                            "範囲削除",
                                            "昨日と同じ",
                                            "職種のみ複製",
                                            "担当者の複写",
                                            "Paste",
                                            "登録",
                                            "行のクリア",
                                            "入力して元に戻す",
                                            "元に戻す",
                                            "やり直し",
                                            "保存",
                                            "保存して開く",
                                            "職種の引き継ぎ"};
        return QStringLiteral("%1(%2,%3,%4,%5)")
            .arg(QString::fromUtf8(names[kind]))
            .arg(a)
            .arg(b)
            .arg(c)
            .arg(yes ? "はい" : "いいえ");
    }
};

// The same seed always yields the same list: one generator is seeded once, and each operation
// draws its five values in a fixed order (kind, a, b, c, yes).
QList<Operation> makeSequence(quint32 seed, int length)
{
    QRandomGenerator random(seed);
    QList<Operation> operations;
    for (int i = 0; i < length; ++i) {
        Operation op;
        // bounded(KindCount) yields 0..KindCount-1, so the KindCount marker itself is never drawn
        // and text() never indexes past its table.
        op.kind = Operation::Kind(random.bounded(int(Operation::KindCount)));
        op.a = random.bounded(20);
        op.b = random.bounded(20);
        op.c = random.bounded(20);
        // Three of the four outcomes of bounded(4) give true, so a question is answered yes about
        // three times in four.
        op.yes = random.bounded(4) != 0;
        operations << op;
    }
    return operations;
}

using Sheets = QList<quint64>;

// A sheet as the user sees it, every field with a loaded blank as empty,
// folded into a 64-bit FNV-1a hash.
quint64 signature(const Row &row)
{
    // The FNV-1a offset basis; each UTF-16 unit is xored in and then multiplied by the 64-bit FNV
    // prime, wrapping on overflow.
    quint64 hash = 14695981039346656037ull;
    const auto add = [&hash](char16_t unit) {
        hash ^= unit;
        hash *= 1099511628211ull;
    };
    // The loop starts at column 1, so column 0 never enters the hash, and columns that
    // isSheetFieldColumn rejects are skipped as well.
    for (int column = 1; column < kColumnCount; ++column) {
        if (!isSheetFieldColumn(column))
            continue;
        // A blank field adds no characters, so every blank form hashes alike; the 0x1f after every
        // field keeps "ab" followed by "" apart from "a" followed by "b".
        if (!isBlank(row[column])) {
            for (QChar c : row[column])
                add(c.unicode());
        }
        add(0x1f);
    }
    return hash;
}

// Element by element: QList's own comparison hands empty lists to memcmp.
bool sameSheets(const Sheets &a, const Sheets &b)
{
    // std::equal only runs once the sizes match, so it never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Signatures of every row after the caption row whose No. cell is not blank, sorted so that two
// lists holding the same sheets in any order compare equal; duplicate sheets stay duplicated, as
// in a multiset.
Sheets sheetsOf(const RecordList &list)
{
    Sheets sheets;
    for (int r = 1; r < list.rows(); ++r) {
        if (!isBlank(list.cell(r, kNoColumn)))
            sheets << signature(list.row(r));
    }
    std::sort(sheets.begin(), sheets.end());
    return sheets;
}

// Removes one occurrence per entry of removed, so removing {x} from {x, x, y} leaves {x, y};
// entries not present are ignored. The order of what is left is kept, so a sorted input stays
// sorted.
Sheets without(Sheets sheets, const Sheets &removed)
{
    for (quint64 sheet : removed) {
        const qsizetype at = sheets.indexOf(sheet);
        if (at >= 0)
            sheets.removeAt(at);
    }
    return sheets;
}

// Every row after the caption row as it is stored, cell for cell, up to the
// last row with anything in it: what the history must put back exactly. The
// totals are left out: they are counted from the rows (and checked so on
// their own after every step).
QList<Row> storedRows(const RecordList &list)
{
    // Trailing empty rows are trimmed, so lists that differ only in spare empty rows at the end
    // compare equal; row 0 is never included, and a list with nothing after the caption row gives
    // an empty result.
    int last = list.rows() - 1;
    while (last > 0 && list.rowIsEmpty(last))
        --last;
    QList<Row> rows;
    for (int r = 1; r <= last; ++r) {
        Row row = list.row(r);
        // Clearing the totals columns in the copy leaves the stored list untouched, since row() is
        // taken by value here.
        for (int column = kFirstTotalsColumn; column <= kLastTotalsColumn; ++column)
            row[column].clear();
        rows << row;
    }
    return rows;
}

// The four-iterator std::equal also returns false when two rows at the same index differ in
// length.
bool sameRows(const QList<Row> &a, const QList<Row> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype r = 0; r < a.size(); ++r) {
        if (!std::equal(a[r].begin(), a[r].end(), b[r].begin(), b[r].end()))
            return false;
    }
    return true;
}

// Whether a site holds what a data file read back holds: its sheets, where a
// cell saved empty reads back as one space and the totals (counted from the
// sheets) do not count, and its settings.
bool sameAsFile(const Site &open, const Site &read)
{
    // Settings are compared first, with the types' own operator==, before any cell is looked at.
    if (!(open.basic == read.basic) || !(open.printOptions == read.printOptions))
        return false;
    // The content list is walked over the longer of the two lists, with rows missing on one side
    // read as empty strings, so extra blank rows on either side never count as a difference.
    for (int r = 0; r < std::max(open.contentList.rows(), read.contentList.rows()); ++r) {
        for (int c = 0; c < kContentListColumns; ++c) {
            const QString a = r < open.contentList.rows() ? open.contentList.cell(r, c) : QString();
            const QString b = r < read.contentList.rows() ? read.contentList.cell(r, c) : QString();
            // Two cells count as different only when isBlank does not accept both of them.
            if (a != b && !(isBlank(a) && isBlank(b)))
                return false;
        }
    }
    const RecordList &site = open.records;
    const RecordList &file = read.records;
    // Both sheet counts are raised to at least 1, so a site without sheets matches a file that
    // counts one, as checkInvariants also allows.
    if (std::max(1, site.sheetCount()) != std::max(1, file.sheetCount()))
        return false;
    // Rows after the sheets are empty (checked on their own).
    const int rows = std::min(std::max(site.rows(), file.rows()), std::max(site.sheetCount(), file.sheetCount()) + 2);
    for (int r = 1; r < rows; ++r) {
        for (int c = 0; c < kColumnCount; ++c) {
            if (isTotalsColumn(c))
                continue;
            // A row that one side lacks is compared against the cells of RecordList::emptyRow().
            const QString &a = r < site.rows() ? site.cell(r, c) : RecordList::emptyRow()[c];
            const QString &b = r < file.rows() ? file.cell(r, c) : RecordList::emptyRow()[c];
            if (a != b && !(isBlank(a) && isBlank(b)))
                return false;
        }
    }
    return true;
}

// The fields that WriteField and TypeThenUndo write, chosen by op.a modulo the array length; with
// seven entries and op.a in 0..19, indices 0 to 5 each come up three times and index 6 twice.
const int kWritableColumns[] = {kWeatherColumn,  kSiteNameColumn, kSiteAgentColumn, kChiefEngineerColumn,
                                patrolColumn(1), notesColumn(3),  kFocusLine1Column};

// Day 0 is the fixed start date in the code, and op.a in 0..19 reaches twenty consecutive days, so
// picks often repeat or arrive out of order.
QString dayText(int day)
{
    return dateText(QDate(2021, 6, 1).addDays(day));
}

// Runs operations on a site and checks every step; the first failure is kept.
class SequenceRun
{
public:
    // The folder receives the settings and every saved file of this run; reset() builds the first
    // fixture.
    explicit SequenceRun(const QString &folder) : m_folder(folder) { reset(); }

    // Stays empty while every step passes; run() stops at the first message and prefixes it with
    // the step number and the operation's text.
    QString failure;

    // Invariants are checked only when the step itself did not fail, so the kept message always
    // comes from the earliest problem.
    bool run(const QList<Operation> &operations)
    {
        for (int i = 0; i < operations.size() && failure.isEmpty(); ++i) {
            step(operations[i]);
            // With SEQDEBUG set, each step prints the program's history entries and index beside
            // the sizes of the model's undo and redo stacks, which shows where the two histories
            // part.
            if (qEnvironmentVariableIsSet("SEQDEBUG")) {
                QStringList steps;
                for (int h = 0; h < commands().history().count(); ++h)
                    steps << commands().history().text(h);
                qDebug() << operations[i].text() << "history" << steps << commands().history().index() << "model"
                         << m_undo.size() << m_redo.size() << "rows" << storedRows(site().records).size() << "No"
                         << editor().currentNo() << "typed" << editor().hasUnwrittenEdits();
            }
            if (failure.isEmpty())
                checkInvariants();
            if (!failure.isEmpty())
                failure = QStringLiteral("step %1 %2: %3").arg(i + 1).arg(operations[i].text(), failure);
        }
        return failure.isEmpty();
    }

private:
    // The work line input is rebuilt after the fixture because it is constructed from the
    // fixture's site, commands and dialogs. The empty Site put in m_savedFile makes "modified"
    // mean "differs from a site never saved".
    void reset()
    {
        m_fixture = std::make_unique<SheetFixture>();
        m_fixture->site.settingsFolder = m_folder;
        m_input = std::make_unique<WorkLineInput>(m_fixture->site, commands(), dialogs());
        m_fixture->editor.setCurrentNo(QStringLiteral("1"));
        m_undo.clear();
        m_redo.clear();
        m_redoUnknown = false;
        m_savedFile = std::make_unique<Site>();
    }
    SheetEditor &editor() { return m_fixture->editor; }
    // Whether any field of a work line on screen holds text.
    bool workLinesOnScreen()
    {
        // Returns at the first non-blank field of any work line; CopyPrevious and CopyTrades use
        // it to predict whether their question decides the outcome.
        for (int k = 1; k <= kWorkRowCount; ++k) {
            for (int f = 0; f < kWorkFieldsPerRow; ++f) {
                if (!isBlank(editor().field(workRowColumn(k, WorkField(f)))))
                    return true;
            }
        }
        return false;
    }
    SheetCommands &commands() { return m_fixture->commands; }
    Site &site() { return m_fixture->site; }
    FakeDialogs &dialogs() { return m_fixture->dialogs; }

    // Only the first message is kept; later ones are dropped.
    void fail(const QString &text)
    {
        if (failure.isEmpty())
            failure = text;
    }
    void expect(bool condition, const QString &text)
    {
        if (!condition)
            fail(text);
    }
    // The message gives only the two counts, since signatures say nothing readable about a sheet.
    void expectSheets(const Sheets &expected, const QString &what)
    {
        const Sheets actual = sheetsOf(site().records);
        if (!sameSheets(actual, expected))
            fail(QStringLiteral("%1: %2 sheets, expected %3").arg(what).arg(actual.size()).arg(expected.size()));
    }

    // toInt gives 0 for text that is not a number, so onStoredSheet() is then false.
    int current() const { return m_fixture->editor.currentNo().toInt(); }
    // The No. one past the last sheet, where a new sheet is written, is not a stored sheet.
    bool onStoredSheet() const { return current() >= 1 && current() <= m_fixture->site.records.sheetCount(); }
    quint64 currentSignature() const { return signature(m_fixture->site.records.row(current())); }
    // The sheet as loading shows it: blank focus lines and site name come from the sheet before.
    quint64 shownSignature() const
    {
        // For sheet 1 the "previous" row is the sheet itself, because of std::max(1, current() -
        // 1), so nothing is filled in.
        const RecordList &list = m_fixture->site.records;
        Row row = list.row(current());
        const Row &previous = list.row(std::max(1, current() - 1));
        for (int column : {kFocusLine1Column, kFocusLine2Column, kSiteNameColumn}) {
            if (isBlank(row[column]))
                row[column] = previous[column];
        }
        return signature(row);
    }
    // Queues exactly one answer, replacing any left over, for the next question the fake dialogs
    // are asked.
    void answer(bool yes) { dialogs().answers = {yes}; }

    // One command of the program: when it changed the stored sheets, the
    // model's history gets the sheets before it, and nothing is left to redo.
    // Typing not yet stored is stored first, as a step of its own, except by
    // the commands that store the sheet on screen themselves.
    void command(const std::function<void()> &run)
    {
        // The snapshot is taken before run(), and the model's history moves only when the stored
        // rows changed. A command that changes nothing leaves both stacks as they were, including
        // what is left to redo.
        const QList<Row> before = storedRows(site().records);
        run();
        if (!sameRows(storedRows(site().records), before)) {
            m_undo << before;
            m_redo.clear();
            m_redoUnknown = false;
        }
    }

    // The commands that leave the sheet or act on the list store typing not
    // yet stored first, as a step of its own; the others store it with theirs.
    static bool storesTypingFirst(Operation::Kind kind)
    {
        // Only the kinds listed return true; every other kind, and KindCount itself, falls to the
        // default.
        switch (kind) {
        case Operation::Previous:
        case Operation::Next:
        case Operation::DeleteSheet:
        case Operation::DeleteRange:
        case Operation::CopyPrevious:
        case Operation::CopyTrades:
        case Operation::CopyStaff:
        case Operation::PastePatrol:
        case Operation::Save:
        case Operation::SaveAndOpen: return true;
        default: return false;
        }
    }

    void step(const Operation &op)
    {
        // The record of shown messages and the answer queue are cleared, so each step's
        // expectations see only its own questions.
        dialogs().shown.clear();
        dialogs().answers.clear();
        // Pending typing is stored as a command of its own before the snapshot below, so the
        // operation's checks start from the stored state, and the model gets the same separate
        // history step the program makes.
        if (storesTypingFirst(op.kind) && editor().hasUnwrittenEdits())
            command([this] { commands().storeTyping(); });
        const Sheets before = sheetsOf(site().records);
        const bool storedBefore = onStoredSheet();
        // 0 stands in only when there is no stored sheet; othersUnchanged uses currentBefore only
        // when storedBefore is true.
        const quint64 currentBefore = storedBefore ? currentSignature() : 0;
        // Operations that change the sheet on screen only: every other sheet stays.
        const auto othersUnchanged = [&](const QString &what) {
            Sheets expected = before;
            Sheets actual = sheetsOf(site().records);
            if (storedBefore)
                expected = without(expected, {currentBefore});
            if (onStoredSheet())
                actual = without(actual, {currentSignature()});
            if (!sameSheets(actual, expected))
                fail(QStringLiteral("%1 changed another sheet").arg(what));
        };
        switch (op.kind) {
        case Operation::NewSheet: {
            // A new sheet goes to the No. one past the last sheet; it is given a date and a note,
            // and leaving the note field stores it.
            editor().setCurrentNo(QString::number(site().records.sheetCount() + 1));
            commands().navigator().loadSheet();
            dialogs().dates = {FakeDialogs::picked(dayText(op.a))};
            command([this] { commands().fields().pickInstructionDate(); });
            editor().setField(notesColumn(15), QStringLiteral("sheet %1-%2").arg(op.b).arg(op.c));
            command([this] { commands().fields().fieldLeft(notesColumn(15)); });
            // Exactly one sheet more, and without() leaving a single signature means every old
            // sheet is still present.
            expect(sheetsOf(site().records).size() == before.size() + 1, QStringLiteral("no sheet was added"));
            expect(without(sheetsOf(site().records), before).size() == 1, QStringLiteral("a sheet changed"));
            break;
        }
        case Operation::WriteField: {
            // The write is stored by leaving the field, the same way a user's focus change stores
            // it.
            const int column = kWritableColumns[op.a % std::size(kWritableColumns)];
            const QString text = QStringLiteral("t%1").arg(op.b);
            // Taken before the write: only when the date labels report both eras set is the field
            // expected to reach the stored row.
            const bool dated = editor().dateLabels().bothErasSet();
            editor().setField(column, text);
            command([this, column] { commands().fields().fieldLeft(column); });
            othersUnchanged(QStringLiteral("a field write"));
            if (dated && onStoredSheet())
                expect(site().records.cell(current(), column) == text, QStringLiteral("the field was not written"));
            break;
        }
        case Operation::PickDate: {
            // An even op.b picks the instruction date, an odd one the work date.
            const bool instruction = op.b % 2 == 0;
            dialogs().dates = {FakeDialogs::picked(dayText(op.a))};
            // The date not picked is remembered, to check that the pick leaves it alone.
            const QString otherBefore = editor().field(instruction ? kWorkDateColumn : kInstructionDateColumn);
            const bool hadDates = editor().dateLabels().bothErasSet();
            command([this, instruction] {
                if (instruction)
                    commands().fields().pickInstructionDate();
                else
                    commands().fields().pickWorkDate();
            });
            othersUnchanged(QStringLiteral("a date pick"));
            const QString inst = editor().field(kInstructionDateColumn);
            const QString work = editor().field(kWorkDateColumn);
            if (hadDates) {
                // More than one shown message is read as the pick having been discarded, and then
                // neither date is compared.
                const bool discarded = dialogs().shown.size() > 1;
                expect(discarded || (instruction ? inst : work) == dayText(op.a), QStringLiteral("the pick was lost"));
                expect(discarded || (instruction ? work : inst) == otherBefore,
                       QStringLiteral("the other date changed"));
            }
            // Whatever the pick did, a work date present is never earlier than an instruction date
            // present.
            expect(isBlank(inst) || isBlank(work) || readDate(work) >= readDate(inst),
                   QStringLiteral("the dates are out of order"));
            break;
        }
        case Operation::Previous:
        case Operation::Next: {
            // A move stores nothing, also not the trades a new sheet shows.
            answer(op.yes);
            // The move runs inside command(), so any change it makes to the stored rows still
            // enters the model's history.
            command([this, &op] {
                if (op.kind == Operation::Previous)
                    commands().navigator().previousSheet();
                else
                    commands().navigator().nextSheet();
            });
            expectSheets(before, QStringLiteral("a move"));
            break;
        }
        case Operation::DeleteSheet: {
            // Only a stored sheet can be deleted, and only when the answer is yes; on the No. past
            // the last sheet nothing changes.
            const bool stored = onStoredSheet();
            answer(op.yes);
            command([this] { commands().sheetList().deleteSheet(); });
            expectSheets(op.yes && stored ? without(before, {currentBefore}) : before, QStringLiteral("削除"));
            break;
        }
        case Operation::DeleteRange: {
            ListOperations &list = commands().list();
            // Rows run from 0 to one past the last sheet, so the drawn rows include the caption
            // row and the empty row after the list; for example, with 3 sheets, op.a = 7 presses
            // row 2.
            const int rows = site().records.sheetCount() + 2;
            list.listPressed(op.a % rows, 0, true);
            list.listReleased(op.b % rows, 0, false);
            list.listReleased(op.c % rows, 0, true);
            // Signatures of the rows in the range are read before the deletion, which is what the
            // expected result removes.
            const int first = list.deletionFirst();
            const int last = list.deletionLast();
            Sheets removed;
            for (int r = first; r <= last; ++r)
                removed << signature(site().records.row(r));
            // The question is predicted from the three recorded rows all lying past the caption
            // row and from a range that is not empty.
            const bool asked =
                list.pressedRow() > 0 && list.releasedRow() > 0 && list.rightReleasedRow() > 0 && first <= last;
            answer(op.yes);
            command([this] { commands().sheetList().deleteRange(); });
            expect(asked == !dialogs().shown.isEmpty(), QStringLiteral("the question was not asked"));
            if (asked) {
                // The question must name the count of the range, for example "3 枚" for first 2 and
                // last 4.
                expect(dialogs().shown.first().contains(QStringLiteral("%1 枚").arg(last - first + 1)),
                       QStringLiteral("the question names another count"));
            }
            expectSheets(asked && op.yes ? without(before, removed) : before, QStringLiteral("範囲削除"));
            break;
        }
        case Operation::CopyPrevious:
        case Operation::CopyTrades: {
            answer(op.yes);
            // A previous row above 0 means there is a sheet to copy from; the copy replaces the
            // lines when none are on screen or when the question is answered yes.
            const int previousRow = commands().carryForward().previousSheetRow();
            const bool replaces = previousRow > 0 && (!workLinesOnScreen() || op.yes);
            const bool datable = previousRow > 0 && !isBlank(site().records.cell(previousRow, kInstructionDateColumn));
            command([this, &op] {
                if (op.kind == Operation::CopyPrevious)
                    commands().carryForward().copyPreviousSheet();
                else
                    commands().carryForward().copyTradesOnly();
            });
            othersUnchanged(QStringLiteral("a carry-forward"));
            // The carried lines are stored at once, as the command's own step.
            if (replaces && datable && op.kind == Operation::CopyTrades && onStoredSheet()) {
                for (int k = 1; k <= kWorkRowCount; ++k) {
                    const int trade = workRowColumn(k, WorkField::Trade);
                    expect(isBlank(site().records.cell(current(), trade))
                               == isBlank(site().records.cell(previousRow, trade)),
                           QStringLiteral("the trades were not stored"));
                }
            }
            break;
        }
        case Operation::CopyStaff:
            command([this] { commands().carryForward().copyStaff(); });
            othersUnchanged(QStringLiteral("the staff copy"));
            break;
        case Operation::PastePatrol:
            // With yes, the patrol lines are copied first; otherwise the paste uses whatever an
            // earlier step copied, possibly nothing.
            if (op.yes)
                commands().carryForward().copyPatrolLines();
            command([this] { commands().carryForward().pastePatrolLines(); });
            othersUnchanged(QStringLiteral("Paste"));
            break;
        case Operation::Register:
        case Operation::ClearLine: {
            // k lies in 1..kWorkRowCount.
            const int k = 1 + op.a % kWorkRowCount;
            m_input->openForLine(k);
            m_input->activate();
            if (op.kind == Operation::Register) {
                m_input->setText(WorkLineInput::Trade, QStringLiteral("職%1").arg(op.b % 5));
                m_input->setText(WorkLineInput::Responsible, QStringLiteral("田中"));
                m_input->setText(WorkLineInput::Confirmation, QStringLiteral("鈴木"));
                m_input->setText(WorkLineInput::Content1, QStringLiteral("作業%1").arg(op.c));
                // Planned is 0..3. Actual is 0, 0.5 or 1 from op.b % 3 * 0.5, except when op.c is
                // 7: then it is "3人", which the last check below requires to be refused.
                m_input->setText(WorkLineInput::Planned, QString::number(op.c % 4));
                m_input->setText(WorkLineInput::Actual,
                                 op.c == 7 ? QStringLiteral("3人") : QString::number(op.b % 3 * 0.5));
                m_input->setText(WorkLineInput::Weather, QStringLiteral("晴れ"));
            } else {
                m_input->clear();
            }
            // A refused line is closed without applying; applyToSheet still runs inside command(),
            // so whatever it stores enters the model's history.
            const bool accepted = m_input->registerLine() == WorkLineInput::Outcome::Accepted;
            if (!accepted)
                m_input->closeWithoutApplying();
            command([this] { m_input->applyToSheet(); });
            othersUnchanged(QStringLiteral("登録"));
            if (accepted && onStoredSheet() && op.kind == Operation::Register) {
                expect(site().records.cell(current(), workRowColumn(k, WorkField::Content1))
                           == QStringLiteral("作業%1").arg(op.c),
                       QStringLiteral("the line was not registered"));
            }
            if (op.kind == Operation::ClearLine) {
                expect(accepted, QStringLiteral("a cleared line was refused"));
                for (int f = 0; f < kWorkFieldsPerRow && onStoredSheet(); ++f) {
                    expect(isBlank(site().records.cell(current(), workRowColumn(k, WorkField(f)))),
                           QStringLiteral("the line was not cleared"));
                }
            }
            expect(op.c != 7 || !accepted || op.kind == Operation::ClearLine,
                   QStringLiteral("a personnel text the totals cannot count was accepted"));
            break;
        }
        case Operation::TypeThenUndo: {
            // Ctrl+Z in a field takes back what was typed there, as a step
            // of its own that やり直し brings back; nothing before it.
            const int column = kWritableColumns[op.a % std::size(kWritableColumns)];
            const QString text = QStringLiteral("typed%1").arg(op.b);
            // Skipped when no stored sheet is on screen, the dates lack both eras, typing is
            // already pending, or the field already holds the text, since typing it would change
            // nothing.
            if (!onStoredSheet() || !editor().dateLabels().bothErasSet() || editor().hasUnwrittenEdits()
                || editor().field(column) == text)
                break;
            const QList<Row> rowsBefore = storedRows(site().records);
            const QString shownBefore = editor().field(column);
            editor().setField(column, text);
            // Undo must take back only the typing; redo must bring it back both on screen and in
            // the stored row.
            commands().undo();
            expect(sameRows(storedRows(site().records), rowsBefore),
                   QStringLiteral("元に戻す undid more than the typing"));
            expect(editor().field(column) == shownBefore, QStringLiteral("the typing is still on screen"));
            commands().redo();
            expect(editor().field(column) == text, QStringLiteral("やり直し did not bring the typing back"));
            expect(site().records.cell(current(), column) == text, QStringLiteral("the typing was not stored again"));
            // The typing that redo stored becomes a model step, with the rows before it to take
            // back.
            if (!sameRows(storedRows(site().records), rowsBefore)) {
                m_undo << rowsBefore;
                m_redo.clear();
            }
            break;
        }
        case Operation::Undo:
        case Operation::Redo: {
            // Undo and redo use the two stacks in opposite roles: the expected rows come from one,
            // and the current rows go onto the other.
            QList<QList<Row>> &from = op.kind == Operation::Undo ? m_undo : m_redo;
            QList<QList<Row>> &to = op.kind == Operation::Undo ? m_redo : m_undo;
            const QList<Row> now = storedRows(site().records);
            if (editor().hasUnwrittenEdits()) {
                // Typing not yet stored is a step of its own: 元に戻す takes
                // it back and nothing else; やり直し stores it, leaving
                // nothing to make again.
                if (op.kind == Operation::Undo) {
                    commands().undo();
                    expect(sameRows(storedRows(site().records), now),
                           QStringLiteral("元に戻す of typing changed the sheets"));
                    expect(!editor().hasUnwrittenEdits(), QStringLiteral("the typing is still on screen"));
                    // After the typing is taken back, the model cannot say what a redo would
                    // store, so its redo stack is emptied and the unknown flag is set.
                    m_redo.clear();
                    m_redoUnknown = true;
                } else {
                    command([this] { commands().redo(); });
                    m_redoUnknown = false;
                }
                break;
            }
            // After typing was taken back, the next redo replays it through command(), and its
            // result is taken as the program gives it.
            if (op.kind == Operation::Redo && m_redoUnknown) {
                // The typing taken back above is made again; what it stores is the program's.
                command([this] { commands().redo(); });
                m_redoUnknown = false;
                break;
            }
            if (op.kind == Operation::Undo)
                commands().undo();
            else
                commands().redo();
            // With nothing in the model to take back or make again, the program must leave the
            // stored rows unchanged.
            if (from.isEmpty()) {
                expect(sameRows(storedRows(site().records), now),
                       QStringLiteral("nothing to take back, yet the sheets changed"));
                break;
            }
            // For example, with undo stack [S0, S1] and current rows S2, an undo expects S1 and
            // pushes S2 onto the redo stack.
            const QList<Row> expected = from.takeLast();
            to << now;
            expect(sameRows(storedRows(site().records), expected),
                   op.kind == Operation::Undo
                       ? QStringLiteral("元に戻す did not give the sheets before the last command")
                       : QStringLiteral("やり直し did not give the sheets after the command"));
            break;
        }
        case Operation::Save:
        case Operation::SaveAndOpen: {
            // op.a's parity picks one of two file names in the folder, so later saves often
            // overwrite an earlier file.
            const QString path = m_folder + QStringLiteral("/site%1.poo").arg(op.a % 2);
            dialogs().files = {path};
            dialogs().answers = {true};
            bool saved = false;
            // finishSaving runs only when saveFile succeeded; the save sits inside command()
            // because storing can change the rows.
            command([this, &saved] { saved = commands().storage().saveFile() && commands().storage().finishSaving(); });
            if (!saved) {
                fail(QStringLiteral("the save failed: ") + dialogs().shown.join(QLatin1Char('|')));
                break;
            }
            // Rereading the file refreshes m_savedFile, which checkInvariants compares against the
            // modified flag.
            expect(!site().isModified(), QStringLiteral("modified right after 保存"));
            readSavedFile(path);
            if (op.kind == Operation::Save)
                break;
            // The sheets are kept before reset() discards the fixture, the history and the model;
            // the file is then opened into a fresh site, which must show the same sheets.
            const Sheets saved2 = sheetsOf(site().records);
            reset();
            site().fileName = path;
            commands().files().readDataFile();
            commands().navigator().loadSheet();
            site().markSaved();
            readSavedFile(path);
            expectSheets(saved2, QStringLiteral("save and open"));
            break;
        }
        // A setting, not a sheet: sameAsFile compares basic, so changing the value makes the site
        // differ from the saved file.
        case Operation::CarryOption: site().writable().basic.carryTradesForward = op.yes; break;
        case Operation::KindCount: break;
        }
    }

    // What the data file holds now, read back as a site of its own.
    void readSavedFile(const QString &path)
    {
        // m_savedFile is replaced before reading, so after a failed read it holds an empty or
        // partly read site.
        m_savedFile = std::make_unique<Site>();
        QByteArray bytes;
        QFile file(path);
        expect(file.open(QIODevice::ReadOnly), QStringLiteral("the saved file cannot be read"));
        ReportFile reader;
        // The raw bytes are decoded and split into lines before ReportFile parses them into the
        // site.
        expect(reader.readLines(splitLines(decodeText(file.readAll())), *m_savedFile, path),
               QStringLiteral("the saved file is not whole"));
    }

    void checkInvariants()
    {
        const RecordList &list = site().records;
        // The count comes from rows whose No. is not blank, independently of the list's own
        // sheetCount.
        const int count = int(sheetsOf(list).size());
        // A site without sheets counts one: the new sheet of an empty list is No. 1.
        expect(list.sheetCount() == count || (count == 0 && list.sheetCount() <= 1),
               QStringLiteral("%1 sheets counted as %2").arg(count).arg(list.sheetCount()));
        // Rows 1..count are the sheets: numbered, dated ones first in date
        // order, then the undated ones; every later row is empty.
        bool undatedSeen = false;
        QString previousDate;
        // For example, with count 3, rows 1..3 must hold No. "1", "2" and "3", and every later row
        // must be blank.
        for (int r = 1; r < list.rows(); ++r) {
            const QString no = list.cell(r, kNoColumn);
            if (r > count) {
                expect(isBlank(no) && !rowHasContent(list, r),
                       QStringLiteral("row %1 after the sheets is not empty").arg(r));
                continue;
            }
            expect(no == QString::number(r), QStringLiteral("row %1 holds No. '%2'").arg(r).arg(no));
            const QString date = list.cell(r, kInstructionDateColumn);
            if (isBlank(date)) {
                undatedSeen = true;
                expect(rowHasContent(list, r), QStringLiteral("sheet %1 has neither date nor content").arg(r));
            } else {
                expect(!undatedSeen, QStringLiteral("a dated sheet follows an undated one"));
                // Dates are compared as text, and previousDate starts empty, so the first dated
                // sheet always passes.
                expect(previousDate <= date, QStringLiteral("sheet %1 is out of order").arg(r));
                previousDate = date;
            }
        }
        // The No. on screen names the row the next write goes to.
        const int n = current();
        // The No. may be one past the last sheet, where a new sheet is made.
        expect(n >= 1 && n <= std::max(count, list.sheetCount()) + 1,
               QStringLiteral("No. %1 on screen of %2 sheets").arg(n).arg(count));
        // The screen is compared only when it has no pending typing and shows no carried trades,
        // because only then must it equal the stored sheet.
        if (n >= 1 && n <= count && !editor().hasUnwrittenEdits() && !editor().showsCarriedTrades())
            expect(signature(editor().sheet()) == shownSignature(),
                   QStringLiteral("the screen is not sheet %1").arg(n));
        // "Modified" is exactly: the site differs from its last saved file.
        const bool differs = !sameAsFile(site(), *m_savedFile);
        expect(site().isModified() == differs,
               QStringLiteral("modified is %1, but the site %2 the saved file")
                   .arg(site().isModified())
                   .arg(differs ? "differs from" : "equals"));
        // Stored totals equal a fresh computation.
        RecordList fresh;
        // The stored rows are copied into a fresh list and their totals are recomputed; only the
        // totals columns of rows 1..count are compared, and blank matches blank.
        fresh.assign(list.allRows(), list.sheetCount());
        TotalsTable table;
        try {
            recalculateAllTotals(fresh, table);
            for (int r = 1; r <= count; ++r) {
                for (int column = kFirstTotalsColumn; column <= kLastTotalsColumn; ++column)
                    expect(isBlank(fresh.cell(r, column)) ? isBlank(list.cell(r, column))
                                                          : fresh.cell(r, column) == list.cell(r, column),
                           QStringLiteral("sheet %1 holds stale totals").arg(r));
            }
        } catch (const ConversionError &) {
            // An unreadable personnel text from the sequence itself: nothing to compare.
        }
    }

    // Settings and saved files of this run go here; the folder outlives every reset.
    QString m_folder;
    // Both pointers are replaced by reset(), which also runs after a save-and-open.
    std::unique_ptr<SheetFixture> m_fixture;
    std::unique_ptr<WorkLineInput> m_input;
    // The user's commands that changed the sheets: the sheets before each
    // one to take back, and after each one taken back to make again.
    QList<QList<Row>> m_undo;
    QList<QList<Row>> m_redo;
    // Set only when typing was taken back, and cleared by the next redo or by any command that
    // changes the rows.
    bool m_redoUnknown = false;  // typing taken back: what its やり直し stores is not modelled
    std::unique_ptr<Site> m_savedFile;  // the last saved file as read back; a new site before any
};

// The shortest subsequence that still fails, one operation left out at a time.
QList<Operation> shrink(QList<Operation> operations, const QString &folder)
{
    // Greedy: removing each operation is tried in turn, the first removal that still fails is
    // kept, and the search restarts, ending when no single removal fails. This can take about n²
    // runs. Each try is a fresh run, but all tries share the folder and the files earlier runs
    // left in it.
    bool shorter = true;
    while (shorter) {
        shorter = false;
        for (int i = 0; i < operations.size(); ++i) {
            QList<Operation> candidate = operations;
            candidate.removeAt(i);
            SequenceRun run(folder);
            if (!run.run(candidate)) {
                operations = candidate;
                shorter = true;
                break;
            }
        }
    }
    return operations;
}

}  // namespace

// Qt test object; each data row sets the first seed, the number of consecutive seeds and the
// length of each sequence.
class SheetSequences : public QObject
{
    Q_OBJECT
private slots:
    void randomSequencesKeepEverySheet_data()
    {
        QTest::addColumn<quint32>("firstSeed");
        QTest::addColumn<int>("seeds");
        QTest::addColumn<int>("length");
        // 1000 short sequences from seed 1, and 60 sequences of 60 operations from seed 100001.
        QTest::newRow("short sequences") << 1u << 1000 << 12;
        QTest::newRow("long sequences") << 100001u << 60 << 60;
    }
    void randomSequencesKeepEverySheet()
    {
        QFETCH(quint32, firstSeed);
        QFETCH(int, seeds);
        QFETCH(int, length);
        // Saved in memory where the machine offers it: a save writes two files.
        const QString shm = QStringLiteral("/dev/shm");
        // /dev/shm is used when it is writable, the system temporary folder otherwise;
        // QTemporaryDir fills in the XXXXXX and removes the folder when the test ends.
        QTemporaryDir folder(QFileInfo(shm).isWritable()
                                 ? shm + QStringLiteral("/nippo-sequences-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/nippo-sequences-XXXXXX"));
        QVERIFY(folder.isValid());
        // The first failing seed ends the test: its sequence is shrunk, and the shortest sequence
        // is run again to get that sequence's own failure message.
        for (quint32 seed = firstSeed; seed < firstSeed + quint32(seeds); ++seed) {
            const QList<Operation> operations = makeSequence(seed, length);
            SequenceRun run(folder.path());
            if (run.run(operations))
                continue;
            const QList<Operation> shortest = shrink(operations, folder.path());
            SequenceRun again(folder.path());
            again.run(shortest);
            QStringList steps;
            for (const Operation &op : shortest)
                steps << op.text();
            QFAIL(qPrintable(QStringLiteral("seed %1 fails: %2\nshortest sequence: %3")
                                 .arg(seed)
                                 .arg(again.failure, steps.join(QStringLiteral(" → ")))));
        }
    }
};

NIPPO_TEST(SheetSequences)
#include "test_sequences.moc"
