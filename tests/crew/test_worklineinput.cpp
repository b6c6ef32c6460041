/*
 * Tests the dialog logic that edits one work line of a sheet. Opening copies the line plus the
 * sheet's dates and weather into boxes, and activation prepares texts and pick lists. registerLine
 * checks nine required boxes, colours their captions and grows the pick lists. applyToSheet then
 * writes an accepted line into both the editor and the stored record. Each test builds a fresh
 * Fixture with sheet 1 saved, sets sheet cells or site tables, opens a line and checks texts,
 * captions, pick lists, closeRequested counts and FakeDialogs messages.
 */
#include "editing/worklineinput.h"
#include "common/text.h"
#include "editing/masterlisteditor.h"
#include "document/recordlayout.h"
#include "editing/sheeteditor.h"
#include "document/site.h"
#include "support/sheetfixture.h"
#include "support/testregistry.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace nippo;
using namespace nippo::test;
using Box = WorkLineInput::Box;
using Caption = WorkLineInput::Caption;
using Outcome = WorkLineInput::Outcome;

// Registers Caption with Qt's meta-type system so the enum can be carried in a QVariant.
Q_DECLARE_METATYPE(WorkLineInput::Caption)

namespace {

// The nine required boxes; oneMissingNeedsASecondRegister_data pairs its row names with these by
// index, so both orders must match, and the loops below treat exactly this set as required.
const Box kRequiredBoxes[] = {Box::Trade,   Box::Responsible, Box::Confirmation, Box::InstructionDate, Box::WorkDate,
                              Box::Weather, Box::Content1,    Box::Planned,      Box::Actual};

// The base class is constructed before this member, so site, commands and dialogs already exist
// when input is built from them.
struct Fixture : SheetFixture {
    WorkLineInput input{site, commands, dialogs};

    Fixture()
    {
        // Sheet 1 with its dates and weather, saved so that the era labels exist.
        startSheet(editor, 1, QStringLiteral("2021/08/26"), QStringLiteral("2021/08/26"));
        // Tests compare row 1 of site.records with the editor, so sheet 1 is stored here before
        // any line is touched.
        commands.fields().saveChain();
    }

    // Writes only the editor's cell for work line k; tests that need the stored record to hold the
    // value call saveChain afterwards.
    void setLine(int k, WorkField field, const QString &text) { editor.setField(workRowColumn(k, field), text); }

    // Opens the dialog for line k as the sheet does.
    void open(int k)
    {
        // openForLine alone copies the line; activate adds what later tests check after opening,
        // such as one-space texts emptied, the inspection default and the worker-based lists.
        input.openForLine(k);
        input.activate();
    }

    // Every required field holds a text.
    void fillRequired()
    {
        // Seven of the nine required boxes are typed here; the two dates come from the sheet, so
        // they are only checked to be non-empty.
        input.setText(Box::Trade, QStringLiteral("A電気"));
        input.setText(Box::Responsible, QStringLiteral("田中"));
        input.setText(Box::Confirmation, QStringLiteral("鈴木"));
        input.setText(Box::Content1, QStringLiteral("配線"));
        input.setText(Box::Planned, QStringLiteral("2"));
        input.setText(Box::Actual, QStringLiteral("2"));
        input.setText(Box::Weather, QStringLiteral("晴れ"));
        QVERIFY(!input.text(Box::InstructionDate).isEmpty());
        QVERIFY(!input.text(Box::WorkDate).isEmpty());
    }
};

void setWorker(TextTable &workers, int row, const QString &trade, const QString &responsible, const QString &confirmer)
{
    // A worker row holds its row number, trade, responsible, confirmer and an empty last column,
    // the layout the trade and people lists are read from.
    workers.setRow(row, {QString::number(row), trade, responsible, confirmer, {}});
}

}  // namespace

class WorkLineInputTest : public QObject
{
    Q_OBJECT
private slots:
    void openingCopiesTheLine()
    {
        Fixture f;
        f.setLine(3, WorkField::Trade, QStringLiteral("A電気"));
        f.setLine(3, WorkField::Content2, QStringLiteral("二行目"));
        f.setLine(3, WorkField::Actual, QStringLiteral("4"));
        f.editor.setField(overtimeColumn(3), QStringLiteral("1.5"));
        // openForLine without activate already fills the boxes from the line.
        f.input.openForLine(3);
        QCOMPARE(f.input.line(), 3);
        QCOMPARE(f.input.text(Box::Trade), QStringLiteral("A電気"));
        QCOMPARE(f.input.text(Box::Content2), QStringLiteral("二行目"));
        QCOMPARE(f.input.text(Box::Actual), QStringLiteral("4"));
        // Overtime lives outside the per-line field columns, in overtimeColumn, and still reaches
        // its box.
        QCOMPARE(f.input.text(Box::Overtime), QStringLiteral("1.5"));
        QVERIFY(!f.input.text(Box::InstructionDate).isEmpty());
        // The weather is the sheet's, set by the fixture, not a field of the line.
        QCOMPARE(f.input.text(Box::Weather), QStringLiteral("晴れ"));
        // A freshly opened line already counts as accepted.
        QVERIFY(f.input.accepted());
    }

    // The weekdays stand beside the dates from the moment the dialog opens,
    // also for dates typed on a sheet not stored yet.
    void weekdaysFromTheStart()
    {
        Fixture f;
        // Sheet 2 is loaded but never saved, so the weekdays can only come from the dates typed
        // into the editor.
        f.editor.setCurrentNo(QStringLiteral("2"));
        f.commands.navigator().loadSheet();
        f.editor.setField(kInstructionDateColumn, QStringLiteral("2021/08/27"));
        f.editor.setField(kWorkDateColumn, QStringLiteral("2021/08/28"));
        f.input.openForLine(1);
        // The two typed dates are consecutive days, so the expected weekdays are consecutive as
        // well.
        QCOMPARE(f.input.instructionWeekday(), QStringLiteral("金"));
        QCOMPARE(f.input.workWeekday(), QStringLiteral("土"));
    }

    void activationEmptiesOneSpaces()
    {
        Fixture f;
        // A single space in content, planned or overtime counts as empty, and activation turns it
        // into an empty text.
        f.setLine(2, WorkField::Content1, QStringLiteral(" "));
        f.setLine(2, WorkField::Planned, QStringLiteral(" "));
        f.editor.setField(overtimeColumn(2), QStringLiteral(" "));
        f.open(2);
        QCOMPARE(f.input.text(Box::Content1), QString());
        QCOMPARE(f.input.text(Box::Planned), QString());
        QCOMPARE(f.input.text(Box::Overtime), QString());
    }

    // --- 登録 ---------------------------------------------------------------

    void oneMissingNeedsASecondRegister_data()
    {
        QTest::addColumn<int>("missing");
        const char *const names[] = {"trade",     "responsible", "confirmation", "instruction date",
                                     "work date", "weather",     "content 1",    "planned",
                                     "actual"};
        // One row per required box, named in the order of kRequiredBoxes; the bound 9 is the
        // length of both arrays.
        for (int i = 0; i < 9; ++i)
            QTest::newRow(names[i]) << int(kRequiredBoxes[i]);
    }
    void oneMissingNeedsASecondRegister()
    {
        QFETCH(int, missing);
        Fixture f;
        f.open(3);
        f.fillRequired();
        // Exactly one required box is emptied; the other eight keep fillRequired's texts.
        f.input.setText(Box(missing), QString());
        QSignalSpy closing(&f.input, &WorkLineInput::closeRequested);

        // The first 登録 with one box missing answers OneMissing instead of accepting; the missing
        // caption turns yellow, the weather caption is green in every row, so a missing weather
        // shows green rather than yellow, and the rest stay white.
        QCOMPARE(f.input.registerLine(), Outcome::OneMissing);
        const Caption expected = Box(missing) == Box::Weather ? Caption::Green : Caption::Yellow;
        QCOMPARE(f.input.caption(Box(missing)), expected);
        QCOMPARE(f.input.caption(Box::Weather), Caption::Green);
        for (Box box : kRequiredBoxes) {
            if (box != Box(missing) && box != Box::Weather)
                QCOMPARE(f.input.caption(box), Caption::White);
        }
        // Nothing closes and the typed content is not yet in its pick list, since the line was not
        // accepted.
        QCOMPARE(closing.count(), 0);
        QVERIFY(!f.input.pickList(Box::Content1).contains(QStringLiteral("配線")));

        // A second 登録 with the same box still empty accepts the line and emits closeRequested
        // once.
        QCOMPARE(f.input.registerLine(), Outcome::Accepted);
        QCOMPARE(closing.count(), 1);
        QVERIFY(f.input.accepted());
    }

    void oneMissingMarkIsClearedByActivation()
    {
        Fixture f;
        f.open(3);
        f.fillRequired();
        f.input.setText(Box::Planned, QString());
        QCOMPARE(f.input.registerLine(), Outcome::OneMissing);
        // Activation in between resets the one-missing state: both captions go white again and the
        // next 登録 starts over, answering OneMissing instead of accepting.
        f.input.activate();
        QCOMPARE(f.input.caption(Box::Planned), Caption::White);
        QCOMPARE(f.input.caption(Box::Weather), Caption::White);
        QCOMPARE(f.input.registerLine(), Outcome::OneMissing);
    }

    void twoMissingStayOpen()
    {
        Fixture f;
        f.open(3);
        f.fillRequired();
        f.input.setText(Box::Planned, QString());
        // One space counts as missing, so together with planned two boxes are missing.
        f.input.setText(Box::Weather, QStringLiteral(" "));
        QSignalSpy closing(&f.input, &WorkLineInput::closeRequested);
        // With two boxes missing, every press answers Missing; only those captions turn yellow,
        // the dialog stays open and no message is shown.
        for (int attempt = 0; attempt < 3; ++attempt) {
            QCOMPARE(f.input.registerLine(), Outcome::Missing);
            QCOMPARE(f.input.caption(Box::Planned), Caption::Yellow);
            QCOMPARE(f.input.caption(Box::Weather), Caption::Yellow);
            QCOMPARE(f.input.caption(Box::Actual), Caption::White);
        }
        QCOMPARE(closing.count(), 0);
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void nineMissingClearTheLine()
    {
        Fixture f;
        f.setLine(3, WorkField::Trade, QStringLiteral("A電気"));
        f.setLine(3, WorkField::Content1, QStringLiteral("配線"));
        f.setLine(3, WorkField::Actual, QStringLiteral("2"));
        f.setLine(3, WorkField::Inspection, QStringLiteral("佐藤"));
        f.commands.fields().saveChain();
        // The line is stored before opening, so the empty cells checked below show that applying
        // clears the record too.
        QCOMPARE(f.site.records.cell(1, workRowColumn(3, WorkField::Trade)), QStringLiteral("A電気"));

        f.open(3);
        QCOMPARE(f.input.text(Box::Inspection), QStringLiteral("佐藤"));
        // Emptying all nine required boxes is how a line is cleared: 登録 accepts it and also
        // empties the optional inspection box.
        for (Box box : kRequiredBoxes)
            f.input.setText(box, QString());
        QCOMPARE(f.input.registerLine(), Outcome::Accepted);
        QCOMPARE(f.input.text(Box::Inspection), QString());
        f.input.applyToSheet();
        // Each cleared field is empty both in the editor and in stored record 1, the inspection
        // mark included.
        for (WorkField field : {WorkField::Trade, WorkField::Content1, WorkField::Actual, WorkField::Inspection}) {
            QCOMPARE(f.editor.field(workRowColumn(3, field)), QString());
            QCOMPARE(f.site.records.cell(1, workRowColumn(3, field)), QString());
        }
        // The sheet keeps its dates: the era labels come back from them.
        QCOMPARE(f.editor.dateLabels().instructionEra, QStringLiteral("令和3年8月26日"));
        // The stored instruction date survives the clearing.
        QCOMPARE(f.site.records.cell(1, kInstructionDateColumn), QStringLiteral("2021/08/26"));
    }

    // All nine required boxes empty is how a line is cleared, also when an
    // optional box still holds text: 登録 takes it (no yellow caption, no
    // bar), empties the inspection mark, and the optional text stays on the
    // line; with eight empty the dialog refuses and the sheet is untouched.
    void nineEmptyWithAnOptionalTextStillClearTheLine_data()
    {
        QTest::addColumn<bool>("tradeKept");
        QTest::addColumn<int>("outcome");
        QTest::newRow("nine empty") << false << int(Outcome::Accepted);
        QTest::newRow("eight empty") << true << int(Outcome::Missing);
    }
    void nineEmptyWithAnOptionalTextStillClearTheLine()
    {
        QFETCH(bool, tradeKept);
        QFETCH(int, outcome);
        Fixture f;
        f.setLine(3, WorkField::Trade, QStringLiteral("A電気"));
        f.setLine(3, WorkField::Inspection, QStringLiteral("佐藤"));
        f.commands.fields().saveChain();
        f.open(3);
        for (Box box : kRequiredBoxes)
            f.input.setText(box, box == Box::Trade && tradeKept ? QStringLiteral("A電気") : QString());
        // An optional text that the accepted row must carry onto the cleared line.
        f.input.setText(Box::Safety1, QStringLiteral("足元注意"));
        QCOMPARE(int(f.input.registerLine()), outcome);
        if (outcome != int(Outcome::Accepted)) {
            for (Box box : kRequiredBoxes)
                QCOMPARE(f.input.caption(box), box == Box::Trade ? Caption::White : Caption::Yellow);
            // Refused: the inspection mark is kept for the next 登録.
            QCOMPARE(f.input.text(Box::Inspection), QStringLiteral("佐藤"));
            return;
        }
        // Accepted: the safety text is stored while the trade and the inspection mark are emptied,
        // and no message is shown.
        f.input.applyToSheet();
        QCOMPARE(f.site.records.cell(1, workRowColumn(3, WorkField::Safety1)), QStringLiteral("足元注意"));
        QCOMPARE(f.site.records.cell(1, workRowColumn(3, WorkField::Trade)), QString());
        QCOMPARE(f.site.records.cell(1, workRowColumn(3, WorkField::Inspection)), QString());
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // The dates keep the era form the dialog opened with after the calendar,
    // whether a day was picked or the calendar was closed (Esc, 閉じる).
    void datesKeepTheEraFormAfterTheCalendar_data()
    {
        QTest::addColumn<bool>("instruction");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("era");
        // Each row queues one calendar result: a picked day moves the box to that day's era form,
        // and a closed calendar leaves the text it opened with.
        QTest::newRow("instruction date picked") << true << true << QStringLiteral("令和3年8月20日");
        QTest::newRow("instruction date closed") << true << false << QStringLiteral("令和3年8月26日");
        QTest::newRow("work date picked") << false << true << QStringLiteral("令和3年8月30日");
        QTest::newRow("work date closed") << false << false << QStringLiteral("令和3年8月26日");
    }
    void datesKeepTheEraFormAfterTheCalendar()
    {
        QFETCH(bool, instruction);
        QFETCH(bool, picked);
        QFETCH(QString, era);
        Fixture f;
        f.open(1);
        const QString day = instruction ? QStringLiteral("2021/08/20") : QStringLiteral("2021/08/30");
        // The refused result still carries the day, so the closed rows also show that the box does
        // not take it.
        f.dialogs.dates << (picked ? FakeDialogs::picked(day) : DatePick{false, QString(), day});
        if (instruction)
            f.input.pickInstructionDate();
        else
            f.input.pickWorkDate();
        const Box box = instruction ? Box::InstructionDate : Box::WorkDate;
        QCOMPARE(f.input.text(box), era);
        // The other date box keeps its opening text in every row.
        QCOMPARE(f.input.text(instruction ? Box::WorkDate : Box::InstructionDate), QStringLiteral("令和3年8月26日"));
    }

    // --- pick lists ------------------------------------------------------------

    void registerGrowsThePickList_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // Content, safety and planned boxes put a new text at the top of their list; trade,
        // responsible, confirmation, actual, overtime and inspection append it at the end.
        const QStringList old{QStringLiteral("既存1"), QStringLiteral("既存2")};
        const QString added = QStringLiteral("新規");
        QTest::newRow("content 1 at the top") << int(Box::Content1) << added << old << QStringList{added} + old;
        QTest::newRow("content 2 at the top")
            << int(Box::Content2) << added << QStringList{QString()} << QStringList{added, QString()};
        QTest::newRow("safety 1 at the top") << int(Box::Safety1) << added << old << QStringList{added} + old;
        QTest::newRow("safety 2 at the top") << int(Box::Safety2) << added << old << QStringList{added} + old;
        QTest::newRow("planned at the top")
            << int(Box::Planned) << QStringLiteral("250") << QStringList{QStringLiteral("1"), QStringLiteral("2")}
            << QStringList{QStringLiteral("250"), QStringLiteral("1"), QStringLiteral("2")};
        QTest::newRow("trade at the end") << int(Box::Trade) << added << old << old + QStringList{added};
        QTest::newRow("responsible at the end") << int(Box::Responsible) << added << old << old + QStringList{added};
        QTest::newRow("confirmation at the end") << int(Box::Confirmation) << added << old << old + QStringList{added};
        QTest::newRow("actual at the end")
            << int(Box::Actual) << QStringLiteral("250") << QStringList{QStringLiteral("1"), QStringLiteral("2")}
            << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("250")};
        QTest::newRow("overtime at the end")
            << int(Box::Overtime) << QStringLiteral("12.5") << QStringList{QStringLiteral("12")}
            << QStringList{QStringLiteral("12"), QStringLiteral("12.5")};
        QTest::newRow("inspection at the end") << int(Box::Inspection) << added << old << old + QStringList{added};
        // A text already in the list, at the top or further down, is not added again and the order
        // is kept.
        QTest::newRow("exact duplicate") << int(Box::Content1) << QStringLiteral("既存2") << old << old;
        QTest::newRow("duplicate at the end") << int(Box::Trade) << QStringLiteral("既存1") << old << old;
        // Matching is exact: a trailing space or a full-width letter makes a different text that
        // is added.
        QTest::newRow("trailing space is another text")
            << int(Box::Content1) << QStringLiteral("既存1 ") << old << QStringList{QStringLiteral("既存1 ")} + old;
        QTest::newRow("full-width is another text")
            << int(Box::Trade) << QStringLiteral("Ａ電気") << QStringList{QStringLiteral("A電気")}
            << QStringList{QStringLiteral("A電気"), QStringLiteral("Ａ電気")};
        // An empty text is not added to these lists, even for content 2 whose list may hold an
        // empty entry.
        QTest::newRow("empty content 2 not added")
            << int(Box::Content2) << QString() << QStringList{added} << QStringList{added};
        QTest::newRow("empty safety not added") << int(Box::Safety1) << QString() << QStringList{} << QStringList{};
        QTest::newRow("empty overtime not added") << int(Box::Overtime) << QString() << old << old;
        QTest::newRow("empty inspection not added")
            << int(Box::Inspection) << QString() << QStringList{} << QStringList{};
    }
    void registerGrowsThePickList()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        Fixture f;
        // With the automatic inspector off, opening does not put the basic inspector into an empty
        // inspection box.
        f.site.writable().basic.noAutoInspector = true;
        f.open(3);
        f.fillRequired();
        // The list is replaced after opening, so the result shows only what registerLine adds to
        // it.
        f.site.writable().pickLists.lists[box] = before;
        f.input.setText(Box(box), text);
        QCOMPARE(f.input.registerLine(), Outcome::Accepted);
        QCOMPARE(f.input.pickList(Box(box)), after);
        // Registering leaves the box's text as typed.
        QCOMPARE(f.input.text(Box(box)), text);
    }

    void theNextOpeningRebuildsTheTradeList()
    {
        Fixture f;
        setWorker(f.site.writable().basicWorkers, 1, QStringLiteral("A電気"), QStringLiteral("田中"),
                  QStringLiteral("鈴木"));
        f.open(3);
        f.fillRequired();
        f.input.setText(Box::Trade, QStringLiteral("B設備"));
        // Registering appends the typed trade to the trade list for the current opening.
        QCOMPARE(f.input.registerLine(), Outcome::Accepted);
        QCOMPARE(f.input.pickList(Box::Trade), (QStringList{QStringLiteral("A電気"), QStringLiteral("B設備")}));
        f.open(3);
        // The next opening rebuilds the trade list from the worker table, so the trade added by 登録
        // is gone again.
        QCOMPARE(f.input.pickList(Box::Trade), QStringList{QStringLiteral("A電気")});
    }

    void weatherListIsFixed()
    {
        Fixture f;
        f.open(1);
        f.fillRequired();
        // Weather typed with a half-width slash.
        f.input.setText(Box::Weather, QStringLiteral("晴れ/曇り"));
        QCOMPARE(f.input.registerLine(), Outcome::Accepted);
        const QStringList weather = f.input.pickList(Box::Weather);
        // The weather list keeps its fixed 16 entries after 登録; the typed text is not added, even
        // though entry 4 is the same text with a full-width slash.
        QCOMPARE(weather.size(), 16);
        QCOMPARE(weather.at(4), QStringLiteral("晴れ／曇り"));
        QVERIFY(!weather.contains(QStringLiteral("晴れ/曇り")));
    }

    // --- ＋ and - -----------------------------------------------------------------

    void plusAndMinus_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("planned");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("overtime");
        QTest::addColumn<QString>("plannedAfter");
        QTest::addColumn<QString>("actualAfter");
        QTest::addColumn<QString>("overtimeAfter");
        QTest::addColumn<QString>("warning");  // the text the warning names; empty: no warning
        // Planned steps by 1 and writes its result into both planned and actual; a result of 0
        // leaves planned empty but writes 0 into actual, as 1 - 1 does here.
        QTest::newRow("planned - from 1") << "planned-"
                                          << "1"
                                          << "1"
                                          << ""
                                          << ""
                                          << "0"
                                          << ""
                                          << "";
        QTest::newRow("planned - from empty") << "planned-"
                                              << ""
                                              << "3"
                                              << ""
                                              << ""
                                              << "0"
                                              << ""
                                              << "";
        // 3 + 1 = 4 goes into both boxes, replacing actual's 7.
        QTest::newRow("planned + sets both") << "planned+"
                                             << "3"
                                             << "7"
                                             << ""
                                             << "4"
                                             << "4"
                                             << ""
                                             << "";
        // An empty planned box counts as 0, so + gives 1 in both boxes.
        QTest::newRow("planned + from empty") << "planned+"
                                              << ""
                                              << ""
                                              << ""
                                              << "1"
                                              << "1"
                                              << ""
                                              << "";
        // 5 - 1 = 4 is written to both boxes, filling the empty actual.
        QTest::newRow("planned - from 5") << "planned-"
                                          << "5"
                                          << ""
                                          << ""
                                          << "4"
                                          << "4"
                                          << ""
                                          << "";
        // Actual steps only itself; stepping down to 0 empties it.
        QTest::newRow("actual - to 0 empties") << "actual-"
                                               << "3"
                                               << "1"
                                               << ""
                                               << "3"
                                               << ""
                                               << ""
                                               << "";
        QTest::newRow("actual - not below 0") << "actual-"
                                              << ""
                                              << ""
                                              << ""
                                              << ""
                                              << ""
                                              << ""
                                              << "";
        // + on actual changes only actual, 1 + 1 = 2, and planned keeps its 3.
        QTest::newRow("actual + alone") << "actual+"
                                        << "3"
                                        << "1"
                                        << ""
                                        << "3"
                                        << "2"
                                        << ""
                                        << "";
        // Overtime steps by 0.5: empty + gives 0.5, 0.5 - gives an empty box, 1.5 + gives 2.
        QTest::newRow("overtime + from empty") << "overtime+"
                                               << ""
                                               << ""
                                               << ""
                                               << ""
                                               << ""
                                               << "0.5"
                                               << "";
        QTest::newRow("overtime - from 0.5") << "overtime-"
                                             << ""
                                             << ""
                                             << "0.5"
                                             << ""
                                             << ""
                                             << ""
                                             << "";
        QTest::newRow("overtime + from 1.5") << "overtime+"
                                             << ""
                                             << ""
                                             << "1.5"
                                             << ""
                                             << ""
                                             << "2"
                                             << "";
        QTest::newRow("overtime - from empty") << "overtime-"
                                               << ""
                                               << ""
                                               << ""
                                               << ""
                                               << ""
                                               << ""
                                               << "";
        // The step does not wrap at the largest 32-bit int: 2147483647 + 1 is written as
        // 2147483648 into both boxes.
        QTest::newRow("planned + at the largest integer") << "planned+"
                                                          << "2147483647"
                                                          << ""
                                                          << ""
                                                          << "2147483648"
                                                          << "2147483648"
                                                          << ""
                                                          << "";
        QTest::newRow("actual + at the largest integer") << "actual+"
                                                         << ""
                                                         << "2147483647"
                                                         << ""
                                                         << ""
                                                         << "2147483648"
                                                         << ""
                                                         << "";
        // A - that would go below 0 stops at 0, which is shown empty: 0.3 - 0.5 gives an empty
        // box, while 0.7 - 0.5 gives 0.2 and 0.1 + 0.5 gives 0.6.
        QTest::newRow("overtime - from 0.3 stops at 0") << "overtime-"
                                                        << ""
                                                        << ""
                                                        << "0.3"
                                                        << ""
                                                        << ""
                                                        << ""
                                                        << "";
        QTest::newRow("overtime - from 0.7") << "overtime-"
                                             << ""
                                             << ""
                                             << "0.7"
                                             << ""
                                             << ""
                                             << "0.2"
                                             << "";
        QTest::newRow("overtime + from 0.1") << "overtime+"
                                             << ""
                                             << ""
                                             << "0.1"
                                             << ""
                                             << ""
                                             << "0.6"
                                             << "";
        // Negative values step up normally, -1 + 0.5 = -0.5; reaching 0 by + writes "0" rather
        // than emptying the box, for overtime and actual alike.
        QTest::newRow("overtime + from -1") << "overtime+"
                                            << ""
                                            << ""
                                            << "-1"
                                            << ""
                                            << ""
                                            << "-0.5"
                                            << "";
        QTest::newRow("overtime + up to 0 writes 0") << "overtime+"
                                                     << ""
                                                     << ""
                                                     << "-0.5"
                                                     << ""
                                                     << ""
                                                     << "0"
                                                     << "";
        QTest::newRow("actual + up to 0 writes 0") << "actual+"
                                                   << ""
                                                   << "-1"
                                                   << ""
                                                   << ""
                                                   << "0"
                                                   << ""
                                                   << "";
        // On a negative overtime, - leaves the value unchanged at -1.
        QTest::newRow("overtime - stays below 0") << "overtime-"
                                                  << ""
                                                  << ""
                                                  << "-1"
                                                  << ""
                                                  << ""
                                                  << "-1"
                                                  << "";
        // Decimal counts step by 1 and keep their fraction.
        QTest::newRow("planned + from 2.5") << "planned+"
                                            << "2.5"
                                            << "1"
                                            << ""
                                            << "3.5"
                                            << "3.5"
                                            << ""
                                            << "";
        // 1.5 - 1 = 0.5 is written into both boxes.
        QTest::newRow("planned - from 1.5") << "planned-"
                                            << "1.5"
                                            << "1"
                                            << ""
                                            << "0.5"
                                            << "0.5"
                                            << ""
                                            << "";
        // 0.5 - 1 stops at 0: planned is left empty and actual gets 0.
        QTest::newRow("planned - from 0.5 stops at 0") << "planned-"
                                                       << "0.5"
                                                       << "1"
                                                       << ""
                                                       << ""
                                                       << "0"
                                                       << ""
                                                       << "";
        QTest::newRow("actual - from 1.5") << "actual-"
                                           << ""
                                           << "1.5"
                                           << ""
                                           << ""
                                           << "0.5"
                                           << ""
                                           << "";
        // A decimal actual steps by a whole 1 and keeps its fraction, 0.1 + 1 = 1.1, and 1.5 - 1 =
        // 0.5.
        QTest::newRow("actual + from 0.1") << "actual+"
                                           << ""
                                           << "0.1"
                                           << ""
                                           << ""
                                           << "1.1"
                                           << ""
                                           << "";
        // A planned text that is not a number is left as it is, actual too, and one warning
        // quoting the text is shown.
        QTest::newRow("planned - not an integer") << "planned-"
                                                  << "x"
                                                  << "1"
                                                  << ""
                                                  << "x"
                                                  << "1"
                                                  << ""
                                                  << "x";
        QTest::newRow("actual + from 1.5") << "actual+"
                                           << ""
                                           << "1.5"
                                           << ""
                                           << ""
                                           << "2.5"
                                           << ""
                                           << "";
        // A number followed by other text is not a number for actual either: the box is unchanged
        // and the warning quotes the whole text.
        QTest::newRow("actual not a number") << "actual+"
                                             << ""
                                             << "3人"
                                             << ""
                                             << ""
                                             << "3人"
                                             << ""
                                             << "3人";
        // Overtime treats a non-number the same way for + and -.
        QTest::newRow("overtime not a number") << "overtime+"
                                               << ""
                                               << ""
                                               << "abc"
                                               << ""
                                               << ""
                                               << "abc"
                                               << "abc";
        QTest::newRow("overtime - not a number") << "overtime-"
                                                 << ""
                                                 << ""
                                                 << "abc"
                                                 << ""
                                                 << ""
                                                 << "abc"
                                                 << "abc";
    }
    void plusAndMinus()
    {
        QFETCH(QString, button);
        QFETCH(QString, planned);
        QFETCH(QString, actual);
        QFETCH(QString, overtime);
        QFETCH(QString, plannedAfter);
        QFETCH(QString, actualAfter);
        QFETCH(QString, overtimeAfter);
        QFETCH(QString, warning);
        Fixture f;
        f.open(1);
        f.input.setText(Box::Planned, planned);
        f.input.setText(Box::Actual, actual);
        f.input.setText(Box::Overtime, overtime);
        // The last character of the row's button name gives the direction, and its prefix picks
        // which box steps.
        const int direction = button.endsWith(QLatin1Char('+')) ? 1 : -1;
        if (button.startsWith(QStringLiteral("planned")))
            f.input.stepPlanned(direction);
        else if (button.startsWith(QStringLiteral("actual")))
            f.input.stepActual(direction);
        else
            f.input.stepOvertime(direction);
        QCOMPARE(f.input.text(Box::Planned), plannedAfter);
        QCOMPARE(f.input.text(Box::Actual), actualAfter);
        QCOMPARE(f.input.text(Box::Overtime), overtimeAfter);
        if (warning.isEmpty()) {
            QVERIFY(f.dialogs.shown.isEmpty());
        } else {
            QCOMPARE(f.dialogs.shown.size(), 1);
            // A warning starts with the 警告: prefix and names the offending text in single quotes.
            QVERIFY(f.dialogs.shown.first().startsWith(QStringLiteral("警告:")));
            QVERIFY(f.dialogs.shown.first().contains(QLatin1Char('\'') + warning + QLatin1Char('\'')));
        }
    }

    void plusTurnsTheCaptionWhite()
    {
        Fixture f;
        f.open(1);
        f.fillRequired();
        f.input.setText(Box::Planned, QString());
        f.input.setText(Box::Actual, QString());
        // With planned and actual empty the first 登録 answers Missing and turns both captions
        // yellow.
        QCOMPARE(f.input.registerLine(), Outcome::Missing);
        // Stepping planned also writes actual, as plusAndMinus shows, yet only the planned caption
        // goes white; actual's caption changes only with its own step.
        f.input.stepPlanned(1);
        QCOMPARE(f.input.caption(Box::Planned), Caption::White);
        QCOMPARE(f.input.caption(Box::Actual), Caption::Yellow);
        f.input.stepActual(1);
        QCOMPARE(f.input.caption(Box::Actual), Caption::White);
    }

    void pickingAPlannedNumber()
    {
        Fixture f;
        f.open(1);
        // With actual empty, picking a planned number copies it into actual; once actual holds 3,
        // picking 5 changes only planned.
        f.input.plannedPicked(QStringLiteral("3"));
        QCOMPARE(f.input.text(Box::Actual), QStringLiteral("3"));
        f.input.plannedPicked(QStringLiteral("5"));
        QCOMPARE(f.input.text(Box::Planned), QStringLiteral("5"));
        QCOMPARE(f.input.text(Box::Actual), QStringLiteral("3"));
    }

    // --- content and safety ------------------------------------------------------

    void contentFillsTheSafetyList_data()
    {
        QTest::addColumn<int>("contentLine");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("safety");
        // The no-match list: every non-blank slot of every content row, each once, in first-seen
        // order, including the slot of row 4, which has no content.
        const QStringList all{QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("P1"), QStringLiteral("L1"),
                              QStringLiteral("L2")};
        // Two rows share this content and only the last one counts; its slots come in order, blank
        // and one-space slots skipped and repeats kept, giving L1, L2, L1.
        QTest::newRow("last exact match, in order, no dedup")
            << 1 << QStringLiteral("掘削")
            << QStringList{QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L1")};
        QTest::newRow("single match") << 1 << QStringLiteral("配管")
                                      << QStringList{QStringLiteral("P1"), QStringLiteral("S2")};
        QTest::newRow("line 2 fills safety 2")
            << 2 << QStringLiteral("配管") << QStringList{QStringLiteral("P1"), QStringLiteral("S2")};
        QTest::newRow("no match: all, each once") << 1 << QStringLiteral("舗装") << all;
        // Content is matched exactly, so a trailing space falls back to the whole list.
        QTest::newRow("near match is no match") << 1 << QStringLiteral("掘削 ") << all;
        // Empty content gives an empty list rather than the whole list.
        QTest::newRow("empty text") << 1 << QString() << QStringList{};
        QTest::newRow("empty text, line 2") << 2 << QString() << QStringList{};
    }
    void contentFillsTheSafetyList()
    {
        QFETCH(int, contentLine);
        QFETCH(QString, content);
        QFETCH(QStringList, safety);
        Fixture f;
        TextTable &contents = f.site.writable().contentList;
        // Writes one content row: the content text in column 1 and its safety texts into
        // instruction slots 1, 2 and on through instructionSlotColumn.
        const auto setEntry = [&contents](int row, const QString &text, const QStringList &entrySlots) {
            contents.setCell(row, 1, text);
            for (int slot = 1; slot <= entrySlots.size(); ++slot)
                contents.setCell(row, instructionSlotColumn(slot), entrySlots.at(slot - 1));
        };
        setEntry(1, QStringLiteral("掘削"),
                 {QStringLiteral("S1"), QString(), QStringLiteral("S2"), QStringLiteral(" "), QStringLiteral("S1")});
        setEntry(2, QStringLiteral("配管"), {QStringLiteral("P1"), QStringLiteral("S2")});
        setEntry(3, QStringLiteral("掘削"),
                 {QStringLiteral("L1"), QString(), QStringLiteral(" "), QStringLiteral("L2"), QStringLiteral("L1")});
        // Only the last slot of row 4 is set; in the no-match list its L2 is already there from
        // row 3 and is not repeated.
        contents.setCell(4, instructionSlotColumn(kInstructionSlots), QStringLiteral("L2"));  // a slot without content

        f.open(1);
        const Box safetyBox = contentLine == 1 ? Box::Safety1 : Box::Safety2;
        const Box otherBox = contentLine == 1 ? Box::Safety2 : Box::Safety1;
        // Both safety lists start from known texts, so the test can tell which one contentEdited
        // rebuilds.
        f.site.writable().pickLists.lists[safetyBox] = QStringList{QStringLiteral("古い")};
        f.site.writable().pickLists.lists[otherBox] = QStringList{QStringLiteral("そのまま")};
        f.input.setText(safetyBox, QStringLiteral("古い"));
        f.input.contentEdited(contentLine, content);
        QCOMPARE(f.input.text(contentLine == 1 ? Box::Content1 : Box::Content2), content);
        QCOMPARE(f.input.pickList(safetyBox), safety);
        QCOMPARE(f.input.text(safetyBox), QString());
        QCOMPARE(f.input.pickList(otherBox), QStringList{QStringLiteral("そのまま")});
    }

    // --- activation -------------------------------------------------------------

    void inspectorOnOpening_data()
    {
        QTest::addColumn<QString>("onSheet");
        QTest::addColumn<QStringList>("inspectionList");
        QTest::addColumn<bool>("noAutoInspector");
        QTest::addColumn<QString>("shown");
        const QStringList two{QStringLiteral("佐藤"), QStringLiteral("高橋")};
        const QStringList one{QStringLiteral("佐藤")};
        // For a line without inspection text, a list of two or more names shows the second name
        // whether or not the automatic inspector is off; with one name or none it shows the basic
        // inspector, or nothing when noAutoInspector is set.
        QTest::newRow("second of two names") << QString() << two << false << QStringLiteral("高橋");
        QTest::newRow("second of two, no auto") << QString() << two << true << QStringLiteral("高橋");
        QTest::newRow("one name: the inspector") << QString() << one << false << QStringLiteral("検査員");
        QTest::newRow("empty list: the inspector") << QString() << QStringList{} << false << QStringLiteral("検査員");
        QTest::newRow("empty list, no auto") << QString() << QStringList{} << true << QString();
        QTest::newRow("one name, no auto") << QString() << one << true << QString();
        // A single space on the sheet counts as no text, while a line's own text wins over the
        // list.
        QTest::newRow("one space: the inspector") << QStringLiteral(" ") << two << false << QStringLiteral("検査員");
        QTest::newRow("own text stays") << QStringLiteral("伊藤") << two << false << QStringLiteral("伊藤");
    }
    void inspectorOnOpening()
    {
        QFETCH(QString, onSheet);
        QFETCH(QStringList, inspectionList);
        QFETCH(bool, noAutoInspector);
        QFETCH(QString, shown);
        Fixture f;
        f.site.writable().basic.inspector = QStringLiteral("検査員");
        f.site.writable().basic.noAutoInspector = noAutoInspector;
        // The inspection list is set before opening, so activation reads it.
        f.site.writable().pickLists.lists[PickLists::Inspection] = inspectionList;
        f.setLine(3, WorkField::Inspection, onSheet);
        f.open(3);
        QCOMPARE(f.input.text(Box::Inspection), shown);
    }

    void activationBuildsTheTradeList()
    {
        Fixture f;
        TextTable &basic = f.site.writable().basicWorkers;
        // Rows 2 and 3 carry a space and an ideographic space as trade, row 4 is left empty, and
        // row 6 repeats the row 1 trade.
        setWorker(basic, 1, QStringLiteral("A電気"), QStringLiteral("田中"), QStringLiteral("鈴木"));
        setWorker(basic, 2, QStringLiteral(" "), QStringLiteral("空白"), QStringLiteral("空白"));
        setWorker(basic, 3, QStringLiteral("\u3000"), QStringLiteral("全角空白"), QStringLiteral("全角空白"));
        setWorker(basic, 5, QStringLiteral("B設備"), QStringLiteral("佐藤"), QStringLiteral("佐藤"));
        setWorker(basic, 6, QStringLiteral("A電気"), QStringLiteral("山本"), QStringLiteral("鈴木"));
        setWorker(f.site.writable().loadedWorkers, 1, QStringLiteral("A電気"), QStringLiteral("中村"),
                  QStringLiteral("小林"));
        f.setLine(3, WorkField::Trade, QStringLiteral("Z工業"));
        f.setLine(3, WorkField::Responsible, QStringLiteral("甲"));
        f.open(3);
        // The trade list holds each non-blank basic trade once, in row order; blank trades and the
        // repeat in row 6 are dropped, and the line's own trade is not added.
        QCOMPARE(f.input.pickList(Box::Trade), (QStringList{QStringLiteral("A電気"), QStringLiteral("B設備")}));
        // The people lists belong to the first trade; the texts are the line's own.
        QCOMPARE(f.input.pickList(Box::Responsible),
                 (QStringList{QStringLiteral("中村"), QStringLiteral("田中"), QStringLiteral("山本")}));
        // Like the responsible list, the loaded-data name comes first and then the basic rows of
        // the first trade; the confirmer shared by rows 1 and 6 appears once.
        QCOMPARE(f.input.pickList(Box::Confirmation), (QStringList{QStringLiteral("小林"), QStringLiteral("鈴木")}));
        QCOMPARE(f.input.text(Box::Trade), QStringLiteral("Z工業"));
        QCOMPARE(f.input.text(Box::Responsible), QStringLiteral("甲"));
        // The line holds no confirmer, and opening does not fill one in.
        QCOMPARE(f.input.text(Box::Confirmation), QString());

        // Picking a trade: loaded-data list first, then the basic list.
        f.input.tradePicked(QStringLiteral("A電気"));
        // Picking a trade puts the first name of each people list into the responsible and
        // confirmation boxes.
        QCOMPARE(f.input.text(Box::Responsible), QStringLiteral("中村"));
        QCOMPARE(f.input.text(Box::Confirmation), QStringLiteral("小林"));
        QCOMPARE(f.input.pickList(Box::Responsible),
                 (QStringList{QStringLiteral("中村"), QStringLiteral("田中"), QStringLiteral("山本")}));
        f.input.tradePicked(QStringLiteral("B設備"));
        QCOMPARE(f.input.pickList(Box::Responsible), QStringList{QStringLiteral("佐藤")});
        QCOMPARE(f.input.text(Box::Confirmation), QStringLiteral("佐藤"));
        // A trade that no worker row has leaves the responsible list empty and empties the
        // responsible box.
        f.input.tradePicked(QStringLiteral("なし"));
        QCOMPARE(f.input.pickList(Box::Responsible), QStringList{});
        QCOMPARE(f.input.text(Box::Responsible), QString());
    }

    void tradeListFromTheLoadedData()
    {
        Fixture f;
        MasterListEditor lists(f.site, f.commands, f.dialogs);
        // Connects the master list editor, whose shown worker table decides which table the trade
        // list is built from.
        f.input.setMasterLists(&lists);
        setWorker(f.site.writable().basicWorkers, 1, QStringLiteral("A電気"), QStringLiteral("田中"),
                  QStringLiteral("鈴木"));
        // While the loaded table is shown, the trade list comes from loaded workers in row order;
        // rows added after this call still count because the lists are built on opening.
        lists.showLoadedWorkers();
        setWorker(f.site.writable().loadedWorkers, 1, QStringLiteral("C塗装"), QStringLiteral("伊藤"),
                  QStringLiteral("伊藤"));
        setWorker(f.site.writable().loadedWorkers, 2, QStringLiteral("A電気"), QStringLiteral("中村"),
                  QStringLiteral("小林"));
        f.open(2);
        QCOMPARE(f.input.pickList(Box::Trade), (QStringList{QStringLiteral("C塗装"), QStringLiteral("A電気")}));
        QCOMPARE(f.input.pickList(Box::Responsible), QStringList{QStringLiteral("伊藤")});

        // Back on the basic table, the next opening lists only the basic trade.
        lists.showBasicWorkers();
        f.open(2);
        QCOMPARE(f.input.pickList(Box::Trade), QStringList{QStringLiteral("A電気")});
    }

    void noWorkersKeepTheLinesTrade()
    {
        Fixture f;
        setWorker(f.site.writable().loadedWorkers, 1, QStringLiteral("Z工業"), QStringLiteral("乙"),
                  QStringLiteral("丙"));
        // There are no basic workers, so the trade list is empty, yet the responsible list is
        // still built for the line's trade from the loaded rows; the box itself stays empty.
        f.setLine(4, WorkField::Trade, QStringLiteral("Z工業"));
        f.open(4);
        QCOMPARE(f.input.pickList(Box::Trade), QStringList{});
        QCOMPARE(f.input.pickList(Box::Responsible), QStringList{QStringLiteral("乙")});
        QCOMPARE(f.input.text(Box::Responsible), QString());
    }

    void copyRowIsTheLastLineWithSafety_data()
    {
        QTest::addColumn<QList<int>>("safety1Lines");
        QTest::addColumn<QList<int>>("safety2Lines");
        QTest::addColumn<int>("copyRow");
        // The copy row is the highest line whose safety 1 or safety 2 holds text, or 0 when none
        // does.
        QTest::newRow("none") << QList<int>{} << QList<int>{} << 0;
        QTest::newRow("line 5") << QList<int>{5} << QList<int>{} << 5;
        QTest::newRow("safety 2 counts") << QList<int>{3} << QList<int>{12} << 12;
        QTest::newRow("line 14") << QList<int>{1, 14} << QList<int>{} << 14;
    }
    void copyRowIsTheLastLineWithSafety()
    {
        QFETCH(QList<int>, safety1Lines);
        QFETCH(QList<int>, safety2Lines);
        QFETCH(int, copyRow);
        Fixture f;
        // Every line first gets one space in safety 1, which must not count as text.
        for (int k = 1; k <= kWorkRowCount; ++k)
            f.setLine(k, WorkField::Safety1, QStringLiteral(" "));  // one space counts as empty
        for (int k : safety1Lines)
            f.setLine(k, WorkField::Safety1, QStringLiteral("安全%1").arg(k));
        for (int k : safety2Lines)
            f.setLine(k, WorkField::Safety2, QStringLiteral("安全%1").arg(k));
        f.open(1);
        QCOMPARE(f.input.copyRow(), copyRow);
    }

    void copyFromTheChosenRow()
    {
        Fixture f;
        f.setLine(5, WorkField::Content1, QStringLiteral("内容1"));
        f.setLine(5, WorkField::Content2, QStringLiteral("内容2"));
        f.setLine(5, WorkField::Safety1, QStringLiteral("安全1"));
        f.setLine(5, WorkField::Safety2, QStringLiteral("安全2"));
        f.setLine(5, WorkField::Trade, QStringLiteral("A電気"));
        f.open(1);
        f.input.setText(Box::Content1, QStringLiteral("自分の"));
        // Copy row 0 copies nothing: the own content and the empty safety box stay as they were.
        f.input.setCopyRow(0);
        f.input.copyFromRow();
        QCOMPARE(f.input.text(Box::Content1), QStringLiteral("自分の"));
        QCOMPARE(f.input.text(Box::Safety1), QString());

        // Row 5 copies both content texts and both safety texts but not its trade.
        f.input.setCopyRow(5);
        f.input.copyFromRow();
        QCOMPARE(f.input.text(Box::Content1), QStringLiteral("内容1"));
        QCOMPARE(f.input.text(Box::Content2), QStringLiteral("内容2"));
        QCOMPARE(f.input.text(Box::Safety1), QStringLiteral("安全1"));
        QCOMPARE(f.input.text(Box::Safety2), QStringLiteral("安全2"));
        QCOMPARE(f.input.text(Box::Trade), QString());
    }

    void sameResponsibleAndPicks()
    {
        Fixture f;
        f.open(1);
        f.input.setText(Box::Responsible, QStringLiteral("田中"));
        // sameResponsible copies the responsible text into confirmation.
        f.input.sameResponsible();
        QCOMPARE(f.input.text(Box::Confirmation), QStringLiteral("田中"));
        // A picked worker sets the trade and confirmation boxes to its values.
        f.input.workerPicked(QStringLiteral("A電気"), QStringLiteral("中村"), QStringLiteral("小林"));
        QCOMPARE(f.input.text(Box::Trade), QStringLiteral("A電気"));
        QCOMPARE(f.input.text(Box::Confirmation), QStringLiteral("小林"));
        // true selects the second content line: content 2 and safety 2 are filled, content 1 stays
        // empty.
        f.input.contentPicked(true, QStringLiteral("配管"), QStringLiteral("足元注意"));
        QCOMPARE(f.input.text(Box::Content2), QStringLiteral("配管"));
        QCOMPARE(f.input.text(Box::Safety2), QStringLiteral("足元注意"));
        QCOMPARE(f.input.text(Box::Content1), QString());
    }

    // --- closing and applying ------------------------------------------------------

    void closeLeavesTheSheetUnchanged()
    {
        Fixture f;
        f.setLine(3, WorkField::Trade, QStringLiteral("A電気"));
        f.commands.fields().saveChain();
        const Row sheetBefore = f.editor.sheet();
        const Row recordBefore = f.site.records.row(1);
        f.open(3);
        f.fillRequired();
        f.input.setText(Box::Trade, QStringLiteral("B設備"));
        QSignalSpy closing(&f.input, &WorkLineInput::closeRequested);
        // Closing without applying emits closeRequested once, drops accepted and empties every box
        // from Trade to Inspection, a loop that relies on those enumerators being consecutive.
        f.input.closeWithoutApplying();
        QCOMPARE(closing.count(), 1);
        QVERIFY(!f.input.accepted());
        for (int box = Box::Trade; box <= Box::Inspection; ++box)
            QCOMPARE(f.input.text(Box(box)), QString());
        // applyToSheet after such a close changes neither the editor sheet nor the stored record,
        // and the era label keeps its text.
        f.input.applyToSheet();
        QCOMPARE(f.editor.sheet(), sheetBefore);
        QCOMPARE(f.site.records.row(1), recordBefore);
        QCOMPARE(f.editor.dateLabels().instructionEra, QStringLiteral("令和3年8月26日"));
    }

    void clearKeepsTheDialogOpen()
    {
        Fixture f;
        f.open(3);
        f.fillRequired();
        QSignalSpy closing(&f.input, &WorkLineInput::closeRequested);
        // clear keeps the dialog open: closeRequested is not emitted.
        f.input.clear();
        QCOMPARE(closing.count(), 0);
        // The line is emptied; the sheet's weather and dates stay.
        for (int box = Box::Trade; box <= Box::Inspection; ++box)
            QCOMPARE(f.input.text(Box(box)), QString());
        QVERIFY(!f.input.text(Box::InstructionDate).isEmpty());
        QCOMPARE(f.input.text(Box::Weather), QStringLiteral("晴れ"));
    }

    void closeByFrameApplies()
    {
        Fixture f;
        f.open(3);
        f.input.setText(Box::Trade, QStringLiteral("B設備"));
        f.input.setText(Box::Actual, QStringLiteral("3"));
        const QStringList tradesBefore = f.input.pickList(Box::Trade);
        // Closing by the frame accepts the line although most required boxes are empty, and
        // applyToSheet then writes it to the editor and the record alike.
        f.input.closeByFrame();
        QVERIFY(f.input.accepted());
        f.input.applyToSheet();
        QCOMPARE(f.editor.field(workRowColumn(3, WorkField::Trade)), QStringLiteral("B設備"));
        QCOMPARE(f.site.records.cell(1, workRowColumn(3, WorkField::Actual)), QStringLiteral("3"));
        // No checks and no pick-list update.
        QCOMPARE(f.input.pickList(Box::Trade), tradesBefore);
    }

    void applyWritesTheLineAndSaves()
    {
        Fixture f;
        f.open(3);
        f.fillRequired();
        // Tabs are removed when the line is written: "1\t2" becomes 12 and "\t2\t" becomes 2.
        f.input.setText(Box::Planned, QStringLiteral("1\t2"));
        f.input.setText(Box::Actual, QStringLiteral("\t2\t"));
        f.input.setText(Box::Overtime, QStringLiteral("1.5"));
        f.input.setText(Box::Safety2, QStringLiteral("足元注意"));
        f.input.setText(Box::Inspection, QStringLiteral("佐藤"));
        // The weather box goes to the sheet's weather column, not to a field of the line.
        f.input.setText(Box::Weather, QStringLiteral("曇り"));
        QCOMPARE(f.input.registerLine(), Outcome::Accepted);
        f.input.applyToSheet();
        // Each expected column is compared in the editor and in stored record 1, so applying both
        // sets the fields and saves them.
        const struct {
            int column;
            const char *text;
        } expected[] = {
            {workRowColumn(3, WorkField::Trade), "A電気"},
            {workRowColumn(3, WorkField::Responsible), "田中"},
            {workRowColumn(3, WorkField::Confirmation), "鈴木"},
            {workRowColumn(3, WorkField::Content1), "配線"},
            {workRowColumn(3, WorkField::Safety2), "足元注意"},
            {workRowColumn(3, WorkField::Planned), "12"},
            {workRowColumn(3, WorkField::Actual), "2"},
            {workRowColumn(3, WorkField::Inspection), "佐藤"},
            {overtimeColumn(3), "1.5"},
            {kWeatherColumn, "曇り"},
        };
        for (const auto &e : expected) {
            QCOMPARE(f.editor.field(e.column), QString::fromUtf8(e.text));
            QCOMPARE(f.site.records.cell(1, e.column), QString::fromUtf8(e.text));
        }
        QCOMPARE(f.editor.field(workRowColumn(2, WorkField::Trade)), QString());
        // The save chain computed the crew totals.
        QCOMPARE(f.editor.field(totalsColumn(0, 0)), QStringLiteral("A電気"));
        // The first totals entry pairs the line's trade with its actual count 2.
        QCOMPARE(f.editor.field(totalsColumn(1, 0)), QStringLiteral("2"));
        QCOMPARE(f.site.records.cell(1, totalsColumn(0, 0)), QStringLiteral("A電気"));
    }
};

NIPPO_TEST(WorkLineInputTest)
#include "test_worklineinput.moc"
