/*
 * Tests the master list editor, the form where the worker list, the content list and each
 * content's instruction slots are edited, stored and picked from. Each test builds a fresh
 * Fixture, whose Site, SheetCommands and MasterListEditor all share one FakeDialogs and one
 * temporary settings folder. Mouse use is simulated as press and release calls, the way the form
 * feeds the editor. Results are then read from the site's tables, from the editor's entry fields
 * and marked rows, from the messages the fake dialogs recorded, and from which settings files
 * exist in the folder.
 */
#include "editing/masterlisteditor.h"
#include "rules/siteagentdefault.h"
#include "rules/workerimport.h"
#include "document/recordlayout.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "document/site.h"
#include "support/fakedialogs.h"
#include "support/testregistry.h"
#include "support/siterows.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace nippo;
using nippo::test::FakeDialogs;
using nippo::test::SiteRows;
using List = MasterListEditor::List;
using Field = MasterListEditor::Field;
using Mode = MasterListEditor::Mode;

namespace {

// Members are built in declaration order, so commands must come before `sheet` (a reference into
// it) and before `lists`, which takes the site, commands and dialogs built above it.
struct Fixture {
    QTemporaryDir folder;
    Site site;
    FakeDialogs dialogs;
    SheetCommands commands{site, dialogs};
    SheetEditor &sheet = commands.editor();
    MasterListEditor lists{site, commands, dialogs};

    // Settings are written into the temporary folder, so tests can check for files such as
    // setutei.inn there and nothing outlives the test.
    Fixture() { site.settingsFolder = folder.path(); }

    // A press and a release on the same row, column 0. The release is what fills the entry fields,
    // as releaseFillsTheEntryFields shows.
    void click(List list, int row)
    {
        lists.pressed(list, row, 0);
        lists.released(list, row, 0);
    }
    // The press row and the release row need not be in order: in markedRows, pressing 6 and
    // releasing 3 marks rows 3 to 6 with row 3 current.
    void select(List list, int from, int to)
    {
        lists.pressed(list, from, 0);
        lists.released(list, to, 0);
    }
    // `slot` reads the editor's shown instruction list, while `contentSlot` reads what is stored
    // in the site's content list. The two can differ until 選択決定 writes the shown list back.
    QString slot(int s) { return lists.instructions().cell(s, 0); }
    QString contentSlot(int row, int s) { return site.contentList.cell(row, instructionSlotColumn(s)); }
};

}  // namespace

class MasterLists : public QObject
{
    Q_OBJECT
private slots:
    // Row 2 holds an ASCII space as the responsible person and an ideographic space (U+3000) as
    // the confirmer. Both come out as empty fields, so blank-only cells of either width read as
    // empty.
    void releaseFillsTheEntryFields()
    {
        Fixture f;
        // Tables are changed through writable(); the plain members such as site.basicWorkers are
        // read back for the checks.
        TextTable &workers = f.site.writable().basicWorkers;
        workers.setRow(
            2, {QStringLiteral("2"), QStringLiteral("A電気"), QStringLiteral(" "), QStringLiteral("\u3000"), {}});
        f.click(List::BasicWorkers, 2);
        QCOMPARE(f.lists.field(Field::WorkerNo), QStringLiteral("2"));
        QCOMPARE(f.lists.field(Field::Trade), QStringLiteral("A電気"));
        QCOMPARE(f.lists.field(Field::Responsible), QString());
        QCOMPARE(f.lists.field(Field::Confirmer), QString());
        // A release outside the cells changes nothing.
        f.lists.released(List::BasicWorkers, -1, 0);
        QCOMPARE(f.lists.field(Field::Trade), QStringLiteral("A電気"));
    }

    // The row written is the one named by the WorkerNo field. Trade goes to column 1 and the
    // responsible person to column 2 of that row.
    void decideWorkerWritesTheShownList()
    {
        Fixture f;
        f.click(List::BasicWorkers, 3);
        f.lists.setField(Field::WorkerNo, QStringLiteral("3"));
        f.lists.setField(Field::Trade, QStringLiteral("B設備"));
        f.lists.setField(Field::Responsible, QStringLiteral("佐藤"));
        f.lists.decideWorker();
        QCOMPARE(f.site.basicWorkers.cell(3, 1), QStringLiteral("B設備"));
        QCOMPARE(f.site.basicWorkers.cell(3, 2), QStringLiteral("佐藤"));
        // The settings files were written.
        QVERIFY(QFile::exists(f.folder.filePath(QStringLiteral("setutei2.inn"))));
    }

    // Both pick modes must handle a settings write that fails.
    void unwrittenSettingsEndThePick_data()
    {
        QTest::addColumn<bool>("content");
        QTest::newRow("worker") << false;
        QTest::newRow("content") << true;
    }
    void unwrittenSettingsEndThePick()
    {
        QFETCH(bool, content);
        Fixture f;
        // This subfolder is never created, so storing the settings fails.
        f.site.settingsFolder = f.folder.filePath(QStringLiteral("missing"));
        f.lists.setMode(content ? Mode::PickUpperContent : Mode::PickWorker);
        QSignalSpy workers(&f.lists, &MasterListEditor::workerPicked);
        QSignalSpy contents(&f.lists, &MasterListEditor::contentPicked);
        QSignalSpy closing(&f.lists, &MasterListEditor::closeRequested);
        f.click(content ? List::Content : List::BasicWorkers, 1);
        f.lists.setField(content ? Field::ContentNo : Field::WorkerNo, QStringLiteral("1"));
        if (content)
            f.lists.decideContent();
        else
            f.lists.decideWorker();
        QCOMPARE(f.dialogs.shown.size(), 1);
        QVERIFY2(f.dialogs.shown.first().startsWith(QStringLiteral("警告:")), qPrintable(f.dialogs.shown.first()));
        // A failed store neither hands a pick back nor asks the form to close: the three spies
        // together saw no signal.
        QCOMPARE(workers.size() + contents.size() + closing.size(), 0);
    }

    // Row 0 is the header, so clicking it puts the header text "No." into the number field;
    // deciding on it warns and writes no setutei.inn.
    void decideWorkerRejectsTheHeaderNumber()
    {
        Fixture f;
        f.click(List::BasicWorkers, 0);
        QCOMPARE(f.lists.field(Field::WorkerNo), QStringLiteral("No."));
        f.lists.decideWorker();
        QCOMPARE(f.dialogs.shown.size(), 1);
        QVERIFY(f.dialogs.shown.first().startsWith(QStringLiteral("警告:'No.'")));
        QVERIFY(!QFile::exists(f.folder.filePath(QStringLiteral("setutei.inn"))));
    }

    // In PickWorker mode a double click hands back columns 1 to 3 of the current row (trade,
    // responsible, confirmer) but not the No. or the fifth column, then asks the form to close.
    void pickingAWorker()
    {
        Fixture f;
        f.site.writable().basicWorkers.setRow(
            1, {QStringLiteral("1"), QStringLiteral("A電気"), QStringLiteral("田中"), QStringLiteral("鈴木"), {}});
        f.lists.setMode(Mode::PickWorker);
        QSignalSpy picked(&f.lists, &MasterListEditor::workerPicked);
        QSignalSpy closing(&f.lists, &MasterListEditor::closeRequested);
        f.click(List::BasicWorkers, 1);
        f.lists.doubleClicked(List::BasicWorkers);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first(),
                 (QVariantList{QStringLiteral("A電気"), QStringLiteral("田中"), QStringLiteral("鈴木")}));
        QCOMPARE(closing.size(), 1);
    }

    // filled is how many slots start filled, releasedSlot the slot clicked (0 for none), and
    // expectedSlot where the new text must land.
    void decideContentChoosesTheSlot_data()
    {
        QTest::addColumn<int>("filled");
        QTest::addColumn<int>("releasedSlot");
        QTest::addColumn<int>("expectedSlot");
        QTest::newRow("released slot") << 3 << 2 << 2;
        QTest::newRow("after the filled ones") << 3 << 0 << 4;
        // With all 25 slots filled and none clicked the target is 26, beyond the slots, so the
        // check loop over 1 to 25 expects every slot unchanged.
        QTest::newRow("all full") << 25 << 0 << 26;
    }
    void decideContentChoosesTheSlot()
    {
        QFETCH(int, filled);
        QFETCH(int, releasedSlot);
        QFETCH(int, expectedSlot);
        Fixture f;
        // The row is copied, changed and set back whole through writable(), since the site's own
        // table is read-only here.
        QList<QString> row = f.site.contentList.row(1);
        for (int s = 1; s <= filled; ++s)
            row[instructionSlotColumn(s)] = QStringLiteral("指示%1").arg(s);
        f.site.writable().contentList.setRow(1, row);
        f.click(List::Content, 1);
        if (releasedSlot > 0)
            f.click(List::Instruction, releasedSlot);
        f.lists.setField(Field::Instruction, QStringLiteral("新しい指示"));
        f.lists.decideContent();
        for (int s = 1; s <= 25; ++s) {
            const QString expected = s == expectedSlot ? QStringLiteral("新しい指示")
                                                       : (s <= filled ? QStringLiteral("指示%1").arg(s) : QString());
            QCOMPARE(f.contentSlot(1, s), expected);
        }
    }

    // Sequences of typing, 保存, marking and inserting against the slots they
    // leave: a typed instruction goes to the slot after the last filled one
    // unless a slot was marked, and a mark holds for one 保存 only.
    void instructionSlotSequences_data()
    {
        // Steps are separated by spaces; the text after the colon is the typed text or the slot
        // number, and "t:" alone types an empty instruction.
        QTest::addColumn<QString>(
            "steps");  // t:TEXT type, s 保存, m:N mark slot N, i 行追加, r 行消去, o other content and back
        QTest::addColumn<QString>("expectedSlots");  // the content's slots, '|' between, trailing empty ones left out
        QTest::addColumn<QString>("hint");  // what the form says about the next instruction
        QTest::newRow("type, save, type, save") << "t:A s t:B s"
                                                << "A|B"
                                                << "次の指示事項は No.3 に入ります";
        QTest::newRow("save twice keeps one copy") << "t:A s s"
                                                   << "A"
                                                   << "次の指示事項は No.2 に入ります";
        // Trace: A goes to 1 and B to 2; the mark on 1 sends C over A; the mark is then spent, so
        // D goes after the last filled slot, to 3, and the hint names No.4.
        QTest::newRow("a mark is overwritten once") << "t:A s t:B s m:1 t:C s t:D s"
                                                    << "C|B|D"
                                                    << "次の指示事項は No.4 に入ります";
        QTest::newRow("a mark shows where it goes") << "t:A s t:B s m:2"
                                                    << "A|B"
                                                    << "No.2 を書き換えます";
        // With slot 1 marked, 行追加 opens an empty slot 1 and pushes A and B down, so C fills slot 1
        // and the next free slot is 4.
        QTest::newRow("insert before the first") << "t:A s t:B s m:1 i t:C s"
                                                 << "C|A|B"
                                                 << "次の指示事項は No.4 に入ります";
        // 行消去 on marked slot 1 drops A from the shown list; the following 保存 stores B and C in
        // slots 1 and 2.
        QTest::newRow("remove closes the gap") << "t:A s t:B s t:C s m:1 r s"
                                               << "B|C"
                                               << "次の指示事項は No.3 に入ります";
        // Saving an empty text over a marked slot erases it without closing the gap, so B stays in
        // slot 2 and the next text goes to 3.
        QTest::newRow("an empty marked slot is erased") << "t:A s t:B s m:1 t: s"
                                                        << "|B"
                                                        << "次の指示事項は No.3 に入ります";
        QTest::newRow("after an erased slot, the end") << "t:A s t:B s m:1 t: s t:C s"
                                                       << "|B|C"
                                                       << "次の指示事項は No.4 に入ります";
        // Clicking another content and coming back drops the mark on slot 1, so B goes after A
        // instead of over it.
        QTest::newRow("another content forgets the mark") << "t:A s m:1 o t:B s"
                                                          << "A|B"
                                                          << "次の指示事項は No.3 に入ります";
        QTest::newRow("nothing typed stores nothing") << "s s"
                                                      << ""
                                                      << "次の指示事項は No.1 に入ります";
    }

    // Every sequence works on content row 1, chosen by the click before the steps run.
    void instructionSlotSequences()
    {
        QFETCH(QString, steps);
        QFETCH(QString, expectedSlots);
        QFETCH(QString, hint);
        Fixture f;
        f.click(List::Content, 1);
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            // mid(2) skips the letter and the colon; for one-letter steps it is empty and unused.
            const QString argument = step.mid(2);
            switch (step.at(0).unicode()) {
            case 't': f.lists.setField(Field::Instruction, argument); break;
            case 's': f.lists.decideContent(); break;
            case 'm': f.click(List::Instruction, argument.toInt()); break;
            case 'i': f.lists.insertInstructionSlot(); break;
            case 'r': f.lists.removeInstructionSlots(); break;
            case 'o':
                f.click(List::Content, 2);
                f.click(List::Content, 1);
                break;
            default: QFAIL(qPrintable(step));
            }
        }
        // Trailing empty slots are dropped but inner ones are kept, so an erased first slot shows
        // as a leading "|".
        QStringList stored;
        for (int s = 1; s <= kInstructionSlots; ++s)
            stored << f.contentSlot(1, s);
        while (!stored.isEmpty() && stored.last().isEmpty())
            stored.removeLast();
        QCOMPARE(stored.join(QLatin1Char('|')), expectedSlots);
        QCOMPARE(f.lists.slotHint(), hint);
        // The marked slot is where the hint says the next one goes.
        const int next = f.lists.markedRows(List::Instruction).first;
        QVERIFY2(hint.contains(QStringLiteral("No.%1 ").arg(next)), qPrintable(hint));
        // None of these sequences may lead to a warning.
        QVERIFY(f.dialogs.shown.filter(QStringLiteral("警告")).isEmpty());
    }

    // Erasing slot 1 leaves slot 2's text where it is: an emptied slot is not closed up.
    void emptyInstructionErasesTheReleasedSlot()
    {
        Fixture f;
        QList<QString> row = f.site.contentList.row(1);
        row[instructionSlotColumn(1)] = QStringLiteral("a");
        row[instructionSlotColumn(2)] = QStringLiteral("b");
        f.site.writable().contentList.setRow(1, row);
        f.click(List::Content, 1);
        f.click(List::Instruction, 1);
        f.lists.setField(Field::Instruction, QString());
        f.lists.decideContent();
        QCOMPARE(f.contentSlot(1, 1), QString());
        QCOMPARE(f.contentSlot(1, 2), QStringLiteral("b"));
    }

    void anotherContentForgetsTheReleasedSlot()
    {
        Fixture f;
        // Content row 2 gets a name and one instruction, so it has a filled slot the leftover
        // empty text must not overwrite.
        QList<QString> second = f.site.contentList.row(2);
        second[1] = QStringLiteral("配管");
        second[instructionSlotColumn(1)] = QStringLiteral("火気注意");
        f.site.writable().contentList.setRow(2, second);
        f.click(List::Content, 1);
        f.click(List::Instruction, 1);
        f.click(List::Content, 2);  // Edit3 is emptied
        f.lists.decideContent();
        // The empty text goes after the filled slot, never over it.
        QCOMPARE(f.contentSlot(2, 1), QStringLiteral("火気注意"));
        QCOMPARE(f.contentSlot(2, 2), QString());
    }

    // In PickLowerContent mode, floorPrefix(3) puts the full-width floor "３階 " before content row
    // 1 in the handed-content field. 選択決定 then emits that text and the typed instruction, and
    // clears the field.
    void pickingAContentWithAFloor()
    {
        Fixture f;
        f.lists.setMode(Mode::PickLowerContent);
        QSignalSpy picked(&f.lists, &MasterListEditor::contentPicked);
        f.click(List::Content, 1);
        f.lists.floorPrefix(3);
        QCOMPARE(f.lists.field(Field::HandedContent), QStringLiteral("３階 掘削範囲の墨出し作業"));
        f.lists.setField(Field::Instruction, QStringLiteral("足元注意"));
        f.lists.decideContent();
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first(),
                 (QVariantList{true, QStringLiteral("３階 掘削範囲の墨出し作業"), QStringLiteral("足元注意")}));
        QCOMPARE(f.lists.field(Field::HandedContent), QString());
    }

    void contentRowMenus()
    {
        Fixture f;
        TextTable &contents = f.site.writable().contentList;
        // The table is cut to four rows: the header and three entries numbered 1 to 3.
        contents.reset(4);
        contents.setRow(0, {QStringLiteral("No."), QStringLiteral("作 業 内 容")});
        for (int r = 1; r <= 3; ++r)
            contents.setRow(r, {QString::number(r), QStringLiteral("c%1").arg(r)});
        f.click(List::Content, 2);
        // Inserting at row 2 shifts the content column down and adds a fifth row, but the No.
        // cells do not move with it: row 2 keeps "2" and the new last row gets none.
        f.lists.insertContentRow();
        QCOMPARE(contents.rows(), 5);
        QCOMPARE(contents.cell(2, 1), QString());
        QCOMPARE(contents.cell(3, 1), QStringLiteral("c2"));
        QCOMPARE(contents.cell(4, 1), QStringLiteral("c3"));
        QCOMPARE(contents.cell(2, 0), QStringLiteral("2"));
        QCOMPARE(contents.cell(4, 0), QString());  // the new last row has no No.

        // Rows 1 and 2 (c1 and the inserted empty row) are removed: the count drops from 5 to 3
        // and c2 and c3 move up to rows 1 and 2.
        f.select(List::Content, 1, 2);
        f.lists.removeContentRows();
        QCOMPARE(contents.rows(), 3);
        QCOMPARE(contents.cell(1, 1), QStringLiteral("c2"));
        QCOMPARE(contents.cell(2, 1), QStringLiteral("c3"));
        QCOMPARE(contents.cell(2, 0), QStringLiteral("2"));

        // A single entry row stays, emptied and numbered 1.
        contents.reset(2);
        contents.setRow(1, {QStringLiteral("7"), QStringLiteral("only")});
        f.click(List::Content, 1);
        f.lists.removeContentRows();
        QCOMPARE(contents.rows(), 2);
        QCOMPARE(contents.cell(1, 1), QString());
        QCOMPARE(contents.cell(1, 0), QStringLiteral("1"));
    }

    // The fixture's instruction list has 26 rows (header and 25 slots, as copyAndPaste's growth to
    // 27 shows). Inserting at slot 1 keeps it at 26 rows, so the texts shift down and slot 25 ends
    // up holding s24.
    void instructionSlotMenus()
    {
        Fixture f;
        for (int s = 1; s <= 25; ++s)
            f.lists.instructions().setCell(s, 0, QStringLiteral("s%1").arg(s));
        f.click(List::Instruction, 1);
        f.lists.insertInstructionSlot();
        QCOMPARE(f.slot(1), QString());
        QCOMPARE(f.slot(2), QStringLiteral("s1"));
        QCOMPARE(f.slot(25), QStringLiteral("s24"));
        QCOMPARE(f.lists.instructions().rows(), 26);

        f.click(List::Instruction, 25);
        f.lists.insertInstructionSlot();
        QCOMPARE(f.slot(25), QString());

        // Removing slots 2 and 3 moves the later slots up by two, so slot 2 gets s3 and the empty
        // slot 25 moves up to 23.
        f.select(List::Instruction, 2, 3);
        f.lists.removeInstructionSlots();
        QCOMPARE(f.slot(2), QStringLiteral("s3"));
        QCOMPARE(f.slot(23), QString());
        QCOMPARE(f.slot(25), QString());
    }

    // Worker rows carry a value in column 4 too, to show that it moves with its row.
    void eraseWorkerRows()
    {
        Fixture f;
        TextTable &workers = f.site.writable().basicWorkers;
        workers.reset(5);
        for (int r = 1; r <= 4; ++r)
            workers.setRow(r, {QString::number(r), QStringLiteral("w%1").arg(r), {}, {}, QStringLiteral("x%1").arg(r)});
        // The range is given in reverse (press 3, release 2) and still erases rows 2 and 3. Unlike
        // content removal, the row count stays 5: w4 moves up to row 2 with its x4, the No. column
        // is renumbered by position, and the freed row 3 is left empty.
        f.select(List::BasicWorkers, 3, 2);
        f.lists.eraseWorkerRows();
        QCOMPARE(workers.rows(), 5);
        QCOMPARE(workers.cell(2, 1), QStringLiteral("w4"));
        QCOMPARE(workers.cell(2, 4), QStringLiteral("x4"));
        QCOMPARE(workers.cell(2, 0), QStringLiteral("2"));
        QCOMPARE(workers.cell(3, 1), QString());
        QCOMPARE(workers.cell(4, 0), QStringLiteral("4"));
    }

    void copyAndPaste()
    {
        Fixture f;
        TextTable &workers = f.site.writable().basicWorkers;
        workers.reset(4);
        workers.setRow(1, {QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), {}});
        workers.setRow(2, {QStringLiteral("2"), QStringLiteral("D"), QString(), QStringLiteral("F"), {}});
        // Copying takes columns 1 to 3 of each row, tab-separated and ending in CRLF, without the
        // No. or the fifth column; an empty middle cell stays an empty field.
        const QString copied = f.lists.copyRows(List::BasicWorkers, 1, 2);
        QCOMPARE(copied, QStringLiteral("A\tB\tC\r\nD\t\tF\r\n"));
        // Lines after the last row are dropped.
        f.lists.pasteRows(List::BasicWorkers, copied, 2);
        QCOMPARE(workers.cell(2, 1), QStringLiteral("A"));
        QCOMPARE(workers.cell(3, 1), QStringLiteral("D"));
        QCOMPARE(workers.cell(3, 3), QStringLiteral("F"));
        QCOMPARE(workers.rows(), 4);
        // A fourth field lands in the spare column.
        f.lists.pasteRows(List::BasicWorkers, QStringLiteral("p\tq\tr\ts"), 1);
        QCOMPARE(workers.cell(1, 4), QStringLiteral("s"));
        // The loaded-data list takes no paste.
        f.lists.pasteRows(List::LoadedWorkers, QStringLiteral("z"), 1);
        QCOMPARE(f.site.loadedWorkers.cell(1, 1), QString());
        // Nor does the header row: it is written into the settings file.
        workers.setCell(0, 1, QStringLiteral("職種(社名)"));
        f.lists.pasteRows(List::BasicWorkers, QStringLiteral("x\ty\tz"), 0);
        QCOMPARE(workers.cell(0, 1), QStringLiteral("職種(社名)"));
        f.lists.pasteRows(List::Instruction, QStringLiteral("x"), 0);
        QCOMPARE(f.lists.instructions().cell(0, 0), QStringLiteral("安全衛生指示事項"));

        // The instruction list grows by one row for a line just after its end.
        f.lists.pasteRows(List::Instruction, QStringLiteral("i1\ni2\ni3"), 24);
        QCOMPARE(f.lists.instructions().rows(), 27);
        QCOMPARE(f.slot(26), QStringLiteral("i3"));
    }

    // 選択決定 that cannot store anything says why, and writes no file.
    void decideWithoutARowSaysWhy_data()
    {
        QTest::addColumn<bool>("content");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("message");
        // The number field is tried blank, as one space, past the 500 worker rows, and as 0 for a
        // content. Blank or space-only means no row was chosen; a number without a row gets its
        // own message naming the number.
        QTest::newRow("worker, blank") << false << QString() << MasterListEditor::noRowChosenText();
        QTest::newRow("worker, one space") << false << QStringLiteral(" ") << MasterListEditor::noRowChosenText();
        QTest::newRow("worker, beyond the list")
            << false << QStringLiteral("501") << MasterListEditor::rowWithoutEntryText(QStringLiteral("501"));
        QTest::newRow("content, blank") << true << QString() << MasterListEditor::noRowChosenText();
        QTest::newRow("content, zero") << true << QStringLiteral("0")
                                       << MasterListEditor::rowWithoutEntryText(QStringLiteral("0"));
    }
    void decideWithoutARowSaysWhy()
    {
        QFETCH(bool, content);
        QFETCH(QString, no);
        QFETCH(QString, message);
        Fixture f;
        // No row is clicked: the number is typed straight into the field, with a text beside it,
        // so only the number can be at fault.
        f.lists.setField(content ? Field::ContentNo : Field::WorkerNo, no);
        f.lists.setField(content ? Field::Content : Field::Trade, QStringLiteral("入力"));
        if (content)
            f.lists.decideContent();
        else
            f.lists.decideWorker();
        QCOMPARE(f.dialogs.shown, QStringList{QStringLiteral("警告:") + message});
        QVERIFY(!QFile::exists(f.folder.filePath(QStringLiteral("setutei.inn"))));
    }

    void instructionBeyondTheSlotsSaysSo()
    {
        Fixture f;
        QList<QString> row = f.site.contentList.row(1);
        // All 25 slots are filled and none is clicked, so a new instruction would have to go to
        // slot 26.
        for (int s = 1; s <= 25; ++s)
            row[instructionSlotColumn(s)] = QStringLiteral("指示%1").arg(s);
        f.site.writable().contentList.setRow(1, row);
        f.click(List::Content, 1);
        f.lists.setField(Field::Instruction, QStringLiteral("二十六番目"));
        f.lists.decideContent();
        // The text is refused with the slots-full warning, and slot 25 keeps its old text.
        QCOMPARE(f.dialogs.shown, QStringList{QStringLiteral("警告:") + MasterListEditor::slotsFullText()});
        QCOMPARE(f.contentSlot(1, 25), QStringLiteral("指示25"));
    }

    // The marked rows are the ones the next menu item or 選択決定 uses.
    void markedRows_data()
    {
        QTest::addColumn<int>("list");
        // Clicks come as (press row, release row) pairs, each replayed through Fixture::select.
        QTest::addColumn<QList<int>>("clicks");  // pairs of press row, release row
        QTest::addColumn<int>("rightClick");  // 0: none
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("current");
        const int workers = int(List::BasicWorkers);
        const int slotList = int(List::Instruction);
        QTest::newRow("click") << workers << QList<int>{4, 4} << 0 << 4 << 4 << 4;
        QTest::newRow("drag up") << workers << QList<int>{6, 3} << 0 << 3 << 6 << 3;
        // A right click inside the marked range 3 to 6 keeps the range; the current row stays at
        // 6, the release row, not the clicked 5.
        QTest::newRow("right click inside keeps") << workers << QList<int>{3, 6} << 5 << 3 << 6 << 6;
        // A right click outside the range marks just the clicked row and makes it current.
        QTest::newRow("right click outside starts anew") << workers << QList<int>{3, 6} << 9 << 9 << 9 << 9;
        // Marking the header gives first 1 and last 0, an empty range, so the header row is never
        // used by the menus.
        QTest::newRow("header") << workers << QList<int>{0, 0} << 0 << 1 << 0 << 0;
        QTest::newRow("slot range") << slotList << QList<int>{2, 4} << 3 << 2 << 4 << 4;
        // With slots 1 and 2 filled and nothing clicked, the mark points to slot 3, the first
        // after the filled ones, while no slot is current.
        QTest::newRow("no slot chosen: after the filled") << slotList << QList<int>{} << 0 << 3 << 3 << 0;
    }
    void markedRows()
    {
        QFETCH(int, list);
        QFETCH(QList<int>, clicks);
        QFETCH(int, rightClick);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, current);
        Fixture f;
        // These two texts make slots 1 and 2 the filled ones for the slot-list rows above.
        f.lists.instructions().setCell(1, 0, QStringLiteral("a"));
        f.lists.instructions().setCell(2, 0, QStringLiteral("b"));
        for (int i = 0; i + 1 < clicks.size(); i += 2)
            f.select(List(list), clicks[i], clicks[i + 1]);
        if (rightClick > 0)
            f.lists.rightClicked(List(list), rightClick, 0);
        const MasterListEditor::Rows rows = f.lists.markedRows(List(list));
        QCOMPARE(rows.first, first);
        QCOMPARE(rows.last, last);
        QCOMPARE(f.lists.currentRow(List(list)), current);
    }

    // After each row operation the entry fields show the current row.
    void rowOperationsRefillTheFields()
    {
        Fixture f;
        TextTable &workers = f.site.writable().basicWorkers;
        for (int r = 1; r <= 3; ++r)
            workers.setRow(r, {QString::number(r), QStringLiteral("w%1").arg(r), QStringLiteral("p%1").arg(r), {}, {}});
        f.lists.create();
        f.select(List::BasicWorkers, 1, 2);
        // Erasing rows 1 and 2 moves w3 up to row 1; the fields then show row 1 with its number,
        // and the mark shrinks to that row.
        f.lists.eraseWorkerRows();
        QCOMPARE(f.lists.field(Field::WorkerNo), QStringLiteral("1"));
        QCOMPARE(f.lists.field(Field::Trade), QStringLiteral("w3"));
        QCOMPARE(f.lists.field(Field::Responsible), QStringLiteral("p3"));
        QCOMPARE(f.lists.markedRows(List::BasicWorkers).last, 1);

        // Pasting at row 10 makes row 10 current, so the fields show its number and the pasted
        // confirmer.
        f.lists.pasteRows(List::BasicWorkers, QStringLiteral("X社\t山本\t中村"), 10);
        QCOMPARE(f.lists.field(Field::WorkerNo), QStringLiteral("10"));
        QCOMPARE(f.lists.field(Field::Confirmer), QStringLiteral("中村"));

        QList<QString> second = f.site.contentList.row(2);
        second[1] = QStringLiteral("配管");
        second[instructionSlotColumn(1)] = QStringLiteral("火気注意");
        f.site.writable().contentList.setRow(2, second);
        f.click(List::Content, 1);
        // Removing content row 1 moves 配管 up into row 1, and both the fields and the shown
        // instruction list follow it.
        f.lists.removeContentRows();
        QCOMPARE(f.lists.field(Field::Content), QStringLiteral("配管"));
        QCOMPARE(f.slot(1), QStringLiteral("火気注意"));
        f.click(List::Instruction, 1);
        // After inserting an empty slot 1 the instruction field shows that empty slot; removing it
        // brings 火気注意 back into slot 1 and the field.
        f.lists.insertInstructionSlot();
        QCOMPARE(f.lists.field(Field::Instruction), QString());
        f.lists.removeInstructionSlots();
        QCOMPARE(f.lists.field(Field::Instruction), QStringLiteral("火気注意"));
    }

    void openingShowsRowOneNumbered()
    {
        Fixture f;
        // Opening the form marks row 1 of the worker list and shows its number.
        f.lists.create();
        QCOMPARE(f.lists.field(Field::WorkerNo), QStringLiteral("1"));
        QCOMPARE(f.lists.markedRows(List::BasicWorkers).first, 1);
        QCOMPARE(f.lists.markedRows(List::BasicWorkers).last, 1);
    }

    void savedContentIsOfferedAtOnce()
    {
        Fixture f;
        f.click(List::Content, 2);
        f.lists.setField(Field::Content, QStringLiteral("配管"));
        // Storing a content adds it at once to both content pick lists, Content1 and Content2.
        f.lists.decideContent();
        QVERIFY(f.site.pickLists.lists[PickLists::Content1].contains(QStringLiteral("配管")));
        QVERIFY(f.site.pickLists.lists[PickLists::Content2].contains(QStringLiteral("配管")));
    }

    void siteAgentFollowsTheDefault_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("noAuto");
        QTest::addColumn<QString>("result");
        // Each row gives the field's text, the previous default, the new default, whether
        // automatic names are off, and the expected field.
        QTest::newRow("previous default replaced") << "山田太郎"
                                                   << "山田太郎"
                                                   << "高橋一郎" << false << "高橋一郎";
        // The field is replaced only when it still holds the previous default: a name typed over
        // it stays.
        QTest::newRow("typed name kept") << "佐藤次郎"
                                         << "山田太郎"
                                         << "高橋一郎" << false << "佐藤次郎";
        QTest::newRow("empty field left to the fill rule") << ""
                                                           << "山田太郎"
                                                           << "高橋一郎" << false << "";
        QTest::newRow("default unchanged") << "山田太郎"
                                           << "山田太郎"
                                           << "山田太郎" << false << "山田太郎";
        QTest::newRow("automatic names off") << "山田太郎"
                                             << "山田太郎"
                                             << "高橋一郎" << true << "山田太郎";
        QTest::newRow("no previous default") << ""
                                             << ""
                                             << "高橋一郎" << false << "";
        // A default that is emptied empties the field that held the old one.
        QTest::newRow("default emptied") << "山田太郎"
                                         << "山田太郎"
                                         << "" << false << "";
    }
    void siteAgentFollowsTheDefault()
    {
        QFETCH(QString, field);
        QFETCH(QString, previous);
        QFETCH(QString, current);
        QFETCH(bool, noAuto);
        QFETCH(QString, result);
        // siteAgentAfterDefaultChange is tested on its own, with only the two settings it reads
        // set.
        BasicSettings basic;
        basic.defaultSiteAgent = current;
        basic.noAutoSiteAgent = noAuto;
        QCOMPARE(siteAgentAfterDefaultChange(field, previous, basic), result);
    }

    // The sample default reaches the sheet at the first save; a new default replaces it.
    void savedDefaultSiteAgentReplacesTheOld()
    {
        Fixture f;
        f.lists.create();
        // The third save keeps the typed 佐藤次郎 because it no longer matches the previous default
        // 高橋一郎.
        QVERIFY(f.lists.saveBasicSettings());
        QCOMPARE(f.sheet.field(kSiteAgentColumn), QStringLiteral("山田太郎"));
        f.site.writable().basic.defaultSiteAgent = QStringLiteral("高橋一郎");
        QVERIFY(f.lists.saveBasicSettings());
        QCOMPARE(f.sheet.field(kSiteAgentColumn), QStringLiteral("高橋一郎"));
        f.sheet.setField(kSiteAgentColumn, QStringLiteral("佐藤次郎"));
        f.site.writable().basic.defaultSiteAgent = QStringLiteral("中村三郎");
        QVERIFY(f.lists.saveBasicSettings());
        QCOMPARE(f.sheet.field(kSiteAgentColumn), QStringLiteral("佐藤次郎"));
    }

    void importBeyondTheListSaysHowMany()
    {
        Fixture f;
        {
            // The rows are written through SiteRows in their own block, which ends before the
            // loaded list is built from the site.
            SiteRows rows(f.site);
            for (int i = 0; i < 503; ++i) {
                // Trades fill the work rows sheet after sheet: i = 0 is sheet 1, work row 1, and
                // every kWorkRowCount entries start the next sheet.
                const int sheet = 1 + i / kWorkRowCount;
                rows->ensureRow(sheet);
                rows->setCell(sheet, workRowColumn(1 + i % kWorkRowCount, WorkField::Trade),
                              QStringLiteral("T%1").arg(i));
            }
        }
        f.lists.showLoadedWorkers();
        // Only 500 of the 503 trades fit in the loaded list, and an information message gives the
        // two counts, 500 and 3.
        QCOMPARE(f.dialogs.shown, QStringList{QStringLiteral("情報:") + workersLeftOutText(500, 3)});
        // The list is filled in order from row 1, so T0 is in row 1 and T499 in row 500.
        QCOMPARE(f.site.loadedWorkers.cell(500, 1), QStringLiteral("T499"));
    }

    void activationRenumbersAndFills()
    {
        Fixture f;
        // Activation numbers the worker rows down to row 500 and fills the content fields from row
        // 1, with the same text as both content and handed content.
        f.lists.activate();
        QCOMPARE(f.site.basicWorkers.cell(500, 0), QStringLiteral("500"));
        QCOMPARE(f.lists.field(Field::ContentNo), QStringLiteral("1"));
        QCOMPARE(f.lists.field(Field::Content), QStringLiteral("掘削範囲の墨出し作業"));
        QCOMPARE(f.lists.field(Field::HandedContent), QStringLiteral("掘削範囲の墨出し作業"));
    }
};

NIPPO_TEST(MasterLists)
#include "test_masterlists.moc"
