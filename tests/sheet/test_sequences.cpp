// Seeded random sequences of user operations on a small site, checked after
// every step against a plain model: the multiset of sheets the user made.
#include "common/text.h"
#include "crew/crewtotals.h"
#include "crew/worklineinput.h"
#include "sheet/dates.h"
#include "support/sheetfixture.h"
#include "support/testregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>

using namespace nippo;
using namespace nippo::test;

namespace {

// One operation with every choice drawn when the sequence is made, so that
// any subsequence replays the same way.
struct Operation {
    enum Kind {
        NewSheet, WriteField, PickDate, Previous, Next, DeleteSheet, DeleteRange, CopyPrevious,
        CopyTrades, CopyStaff, PastePatrol, Register, Undo, Redo, SaveAndOpen, KindCount
    };
    Kind kind;
    int a;  // small numbers whose meaning depends on the kind
    int b;
    int c;
    bool yes;  // the answer to a question

    QString text() const
    {
        static const char *const names[] = {"new sheet", "write field", "pick date", "◀", "▶", "削除", "範囲削除",
                                            "昨日と同じ", "職種のみ複製", "担当者の複写", "Paste", "登録",
                                            "元に戻す", "やり直し", "保存して開く"};
        return QStringLiteral("%1(%2,%3,%4,%5)")
            .arg(QString::fromUtf8(names[kind])).arg(a).arg(b).arg(c).arg(yes ? "はい" : "いいえ");
    }
};

QList<Operation> makeSequence(quint32 seed, int length)
{
    QRandomGenerator random(seed);
    QList<Operation> operations;
    for (int i = 0; i < length; ++i) {
        Operation op;
        op.kind = Operation::Kind(random.bounded(int(Operation::KindCount)));
        op.a = random.bounded(20);
        op.b = random.bounded(20);
        op.c = random.bounded(20);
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
    quint64 hash = 14695981039346656037ull;
    const auto add = [&hash](char16_t unit) {
        hash ^= unit;
        hash *= 1099511628211ull;
    };
    for (int column = 1; column < kColumnCount; ++column) {
        if (!isSheetFieldColumn(column))
            continue;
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
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

Sheets sheetsOf(const Site &site)
{
    Sheets sheets;
    for (int r = 1; r < site.records.rows(); ++r) {
        if (!isBlank(site.records.cell(r, kNoColumn)))
            sheets << signature(site.records.row(r));
    }
    std::sort(sheets.begin(), sheets.end());
    return sheets;
}

Sheets without(Sheets sheets, const Sheets &removed)
{
    for (quint64 sheet : removed) {
        const qsizetype at = sheets.indexOf(sheet);
        if (at >= 0)
            sheets.removeAt(at);
    }
    return sheets;
}

const int kWritableColumns[] = {kWeatherColumn, kSiteNameColumn, kSiteAgentColumn, kChiefEngineerColumn,
                                patrolColumn(1), notesColumn(3), kFocusLine1Column};

QString dayText(int day)
{
    return dateText(QDate(2021, 6, 1).addDays(day));
}

// Runs operations on a site and checks every step; the first failure is kept.
class SequenceRun
{
public:
    explicit SequenceRun(const QString &folder) : m_folder(folder) { reset(); }

    QString failure;

    bool run(const QList<Operation> &operations)
    {
        for (int i = 0; i < operations.size() && failure.isEmpty(); ++i) {
            step(operations[i]);
            if (failure.isEmpty())
                checkInvariants();
            if (!failure.isEmpty())
                failure = QStringLiteral("step %1 %2: %3").arg(i + 1).arg(operations[i].text(), failure);
        }
        return failure.isEmpty();
    }

private:
    void reset()
    {
        m_fixture = std::make_unique<SheetFixture>();
        m_fixture->site.settingsFolder = m_folder;
        m_input = std::make_unique<WorkLineInput>(m_fixture->site, editor(), dialogs());
        m_fixture->editor.setCurrentNo(QStringLiteral("1"));
        m_states.clear();
        m_states[0] = sheetsOf(site());
    }
    SheetEditor &editor() { return m_fixture->editor; }
    Site &site() { return m_fixture->site; }
    FakeDialogs &dialogs() { return m_fixture->dialogs; }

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
    void expectSheets(const Sheets &expected, const QString &what)
    {
        const Sheets actual = sheetsOf(site());
        if (!sameSheets(actual, expected))
            fail(QStringLiteral("%1: %2 sheets, expected %3").arg(what).arg(actual.size()).arg(expected.size()));
    }

    int current() const { return m_fixture->editor.currentNo().toInt(); }
    bool onStoredSheet() const { return current() >= 1 && current() <= m_fixture->site.nipoCount; }
    quint64 currentSignature() const { return signature(m_fixture->site.records.row(current())); }
    // The sheet as loading shows it: blank focus lines and site name come from the sheet before.
    quint64 shownSignature() const
    {
        const RecordList &list = m_fixture->site.records;
        Row row = list.row(current());
        const Row &previous = list.row(std::max(1, current() - 1));
        for (int column : {kFocusLine1Column, kFocusLine2Column, kSiteNameColumn}) {
            if (isBlank(row[column]))
                row[column] = previous[column];
        }
        return signature(row);
    }
    void answer(bool yes)
    {
        dialogs().answers = {yes};
    }

    void step(const Operation &op)
    {
        dialogs().shown.clear();
        dialogs().answers.clear();
        const int historyBefore = editor().history().index();
        const Sheets before = sheetsOf(site());
        const bool storedBefore = onStoredSheet();
        const quint64 currentBefore = storedBefore ? currentSignature() : 0;
        // Operations that change the sheet on screen only: every other sheet stays.
        const auto othersUnchanged = [&](const QString &what) {
            Sheets expected = before;
            Sheets actual = sheetsOf(site());
            if (storedBefore)
                expected = without(expected, {currentBefore});
            if (onStoredSheet())
                actual = without(actual, {currentSignature()});
            if (!sameSheets(actual, expected))
                fail(QStringLiteral("%1 changed another sheet").arg(what));
        };
        switch (op.kind) {
        case Operation::NewSheet: {
            editor().setCurrentNo(QString::number(site().nipoCount + 1));
            editor().loadSheet();
            dialogs().dates = {FakeDialogs::picked(dayText(op.a))};
            editor().pickInstructionDate();
            editor().setField(notesColumn(15), QStringLiteral("sheet %1-%2").arg(op.b).arg(op.c));
            editor().fieldLeft(notesColumn(15));
            expect(sheetsOf(site()).size() == before.size() + 1, QStringLiteral("no sheet was added"));
            expect(without(sheetsOf(site()), before).size() == 1, QStringLiteral("a sheet changed"));
            break;
        }
        case Operation::WriteField: {
            const int column = kWritableColumns[op.a % std::size(kWritableColumns)];
            const QString text = QStringLiteral("t%1").arg(op.b);
            const bool dated = editor().bothEraLabelsSet();
            editor().setField(column, text);
            editor().fieldLeft(column);
            othersUnchanged(QStringLiteral("a field write"));
            if (dated && onStoredSheet())
                expect(site().records.cell(current(), column) == text, QStringLiteral("the field was not written"));
            break;
        }
        case Operation::PickDate: {
            const bool instruction = op.b % 2 == 0;
            dialogs().dates = {FakeDialogs::picked(dayText(op.a))};
            const QString otherBefore = editor().field(instruction ? kWorkDateColumn : kInstructionDateColumn);
            const bool hadDates = editor().bothEraLabelsSet();
            if (instruction)
                editor().pickInstructionDate();
            else
                editor().pickWorkDate();
            othersUnchanged(QStringLiteral("a date pick"));
            const QString inst = editor().field(kInstructionDateColumn);
            const QString work = editor().field(kWorkDateColumn);
            if (hadDates) {
                const bool discarded = dialogs().shown.size() > 1;
                expect(discarded || (instruction ? inst : work) == dayText(op.a), QStringLiteral("the pick was lost"));
                expect(discarded || (instruction ? work : inst) == otherBefore,
                       QStringLiteral("the other date changed"));
            }
            expect(isBlank(inst) || isBlank(work) || readDate(work) >= readDate(inst),
                   QStringLiteral("the dates are out of order"));
            break;
        }
        case Operation::Previous:
        case Operation::Next: {
            // Edits not yet written are written when the sheet is left.
            const bool unwritten = editor().hasUnwrittenEdits();
            if (op.kind == Operation::Previous)
                editor().previousSheet();
            else
                editor().nextSheet();
            if (!unwritten)
                expectSheets(before, QStringLiteral("a move"));
            break;
        }
        case Operation::DeleteSheet: {
            const bool stored = onStoredSheet();
            answer(op.yes);
            editor().deleteSheet();
            expectSheets(op.yes && stored ? without(before, {currentBefore}) : before, QStringLiteral("削除"));
            break;
        }
        case Operation::DeleteRange: {
            ListOperations &list = editor().list();
            const int rows = site().nipoCount + 2;
            list.listPressed(op.a % rows, 0, true);
            list.listReleased(op.b % rows, 0, false);
            list.listReleased(op.c % rows, 0, true);
            const int first = list.deletionFirst();
            const int last = list.deletionLast();
            Sheets removed;
            for (int r = first; r <= last; ++r)
                removed << signature(site().records.row(r));
            const bool asked = list.pressedRow() > 0 && list.releasedRow() > 0 && list.rightReleasedRow() > 0
                && first <= last;
            answer(op.yes);
            list.deleteRange();
            expect(asked == !dialogs().shown.isEmpty(), QStringLiteral("the question was not asked"));
            if (asked) {
                expect(dialogs().shown.first().contains(QStringLiteral("%1 枚").arg(last - first + 1)),
                       QStringLiteral("the question names another count"));
            }
            expectSheets(asked && op.yes ? without(before, removed) : before, QStringLiteral("範囲削除"));
            break;
        }
        case Operation::CopyPrevious:
        case Operation::CopyTrades:
            answer(op.yes);
            if (op.kind == Operation::CopyPrevious)
                editor().carryForward().copyPreviousSheet();
            else
                editor().carryForward().copyTradesOnly();
            othersUnchanged(QStringLiteral("a carry-forward"));
            break;
        case Operation::CopyStaff:
            editor().carryForward().copyStaffFromPreviousSheet();
            othersUnchanged(QStringLiteral("the staff copy"));
            break;
        case Operation::PastePatrol:
            if (op.yes)
                editor().carryForward().copyPatrolLines();
            editor().carryForward().pastePatrolLines();
            othersUnchanged(QStringLiteral("Paste"));
            break;
        case Operation::Register: {
            const int k = 1 + op.a % kWorkRowCount;
            m_input->openForLine(k);
            m_input->activate();
            m_input->setText(WorkLineInput::Trade, QStringLiteral("職%1").arg(op.b % 5));
            m_input->setText(WorkLineInput::Responsible, QStringLiteral("田中"));
            m_input->setText(WorkLineInput::Confirmation, QStringLiteral("鈴木"));
            m_input->setText(WorkLineInput::Content1, QStringLiteral("作業%1").arg(op.c));
            m_input->setText(WorkLineInput::Planned, QString::number(op.c % 4));
            m_input->setText(WorkLineInput::Actual, op.c == 7 ? QStringLiteral("3人") : QString::number(op.b % 3 * 0.5));
            m_input->setText(WorkLineInput::Weather, QStringLiteral("晴れ"));
            const bool accepted = m_input->registerLine() == WorkLineInput::Outcome::Accepted;
            if (!accepted)
                m_input->closeWithoutApplying();
            m_input->applyToSheet();
            othersUnchanged(QStringLiteral("登録"));
            if (accepted && onStoredSheet()) {
                expect(site().records.cell(current(), workRowColumn(k, WorkField::Content1))
                           == QStringLiteral("作業%1").arg(op.c),
                       QStringLiteral("the line was not registered"));
            }
            expect(op.c != 7 || !accepted, QStringLiteral("a personnel text the totals cannot count was accepted"));
            break;
        }
        case Operation::Undo:
        case Operation::Redo: {
            QUndoStack &history = editor().history();
            if (op.kind == Operation::Undo)
                history.undo();
            else
                history.redo();
            const auto state = m_states.find(history.index());
            if (state != m_states.end())
                expectSheets(state->second, QStringLiteral("the history step"));
            break;
        }
        case Operation::SaveAndOpen: {
            const QString path = m_folder + QStringLiteral("/site%1.poo").arg(op.a % 2);
            dialogs().files = {path};
            dialogs().answers = {true};
            if (!editor().files().saveFile()) {
                fail(QStringLiteral("the save failed: ") + dialogs().shown.join(QLatin1Char('|')));
                break;
            }
            const Sheets saved = sheetsOf(site());
            reset();
            site().fileName = path;
            editor().files().readDataFile();
            editor().loadSheet();
            expectSheets(saved, QStringLiteral("save and open"));
            break;
        }
        case Operation::KindCount:
            break;
        }
        if (op.kind != Operation::Undo && op.kind != Operation::Redo) {
            // What the site looks like at this step of the history.
            // A new step replaces every step after the one it was made on.
            const int index = editor().history().index();
            if (index != historyBefore) {
                for (auto it = m_states.begin(); it != m_states.end();)
                    it = it->first > historyBefore ? m_states.erase(it) : std::next(it);
            }
            m_states[index] = sheetsOf(site());
        }
    }

    void checkInvariants()
    {
        const RecordList &list = site().records;
        const int count = int(sheetsOf(site()).size());
        // A site without sheets counts one: the new sheet of an empty list is No. 1.
        expect(site().nipoCount == count || (count == 0 && site().nipoCount <= 1),
               QStringLiteral("%1 sheets counted as %2").arg(count).arg(site().nipoCount));
        // Rows 1..count are the sheets: numbered, dated ones first in date
        // order, then the undated ones; every later row is empty.
        bool undatedSeen = false;
        QString previousDate;
        for (int r = 1; r < list.rows(); ++r) {
            const QString no = list.cell(r, kNoColumn);
            if (r > count) {
                expect(isBlank(no) && !rowHasContent(list, r), QStringLiteral("row %1 after the sheets is not empty").arg(r));
                continue;
            }
            expect(no == QString::number(r), QStringLiteral("row %1 holds No. '%2'").arg(r).arg(no));
            const QString date = list.cell(r, kInstructionDateColumn);
            if (isBlank(date)) {
                undatedSeen = true;
                expect(rowHasContent(list, r), QStringLiteral("sheet %1 has neither date nor content").arg(r));
            } else {
                expect(!undatedSeen, QStringLiteral("a dated sheet follows an undated one"));
                expect(previousDate <= date, QStringLiteral("sheet %1 is out of order").arg(r));
                previousDate = date;
            }
        }
        // The No. on screen names the row the next write goes to.
        const int n = current();
        expect(n >= 1 && n <= std::max(count, site().nipoCount) + 1, QStringLiteral("No. %1 on screen of %2 sheets").arg(n).arg(count));
        if (n >= 1 && n <= count && !editor().hasUnwrittenEdits())
            expect(signature(editor().sheet()) == shownSignature(), QStringLiteral("the screen is not sheet %1").arg(n));
        // Stored totals equal a fresh computation.
        RecordList fresh;
        fresh.resizeRows(list.rows());
        for (int r = 0; r < list.rows(); ++r)
            fresh.setRow(r, list.row(r));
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

    QString m_folder;
    std::unique_ptr<SheetFixture> m_fixture;
    std::unique_ptr<WorkLineInput> m_input;
    std::map<int, Sheets> m_states;  // history index -> sheets
};

// The shortest subsequence that still fails, one operation left out at a time.
QList<Operation> shrink(QList<Operation> operations, const QString &folder)
{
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

} // namespace

class SheetSequences : public QObject
{
    Q_OBJECT
private slots:
    void randomSequencesKeepEverySheet_data()
    {
        QTest::addColumn<quint32>("firstSeed");
        QTest::addColumn<int>("seeds");
        QTest::addColumn<int>("length");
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
        QTemporaryDir folder(QFileInfo(shm).isWritable() ? shm + QStringLiteral("/nippo-sequences-XXXXXX")
                                                          : QDir::tempPath() + QStringLiteral("/nippo-sequences-XXXXXX"));
        QVERIFY(folder.isValid());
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
                                 .arg(seed).arg(again.failure, steps.join(QStringLiteral(" → ")))));
        }
    }
};

NIPPO_TEST(SheetSequences)
#include "test_sequences.moc"
