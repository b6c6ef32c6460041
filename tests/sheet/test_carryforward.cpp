/*
 * Tests the sheet editor's carry-forward commands: copying the previous sheet whole, copying only
 * its trades, copying staff, copying and pasting notes or patrol lines, and carrying trades onto a
 * new next sheet. Each test builds a SheetFixture, stores earlier sheets through writeSheet, moves
 * to a sheet, runs one command and then checks the editor's fields, the stored record cells, the
 * dialog lists and the undo history. In the dialog lists, `shown` holds boxes and `told` holds
 * status-bar notes. The copy commands read from stored sheets, so a sheet must be written before
 * openNewSheet moves past it. Answers to a box are queued in `f.dialogs.answers` before the
 * command asks.
 */
#include "common/text.h"
#include "document/recordlayout.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "document/site.h"
#include "support/sheetfixture.h"
#include "support/testregistry.h"
#include "support/siterows.h"

#include <QTest>

#include <memory>

using namespace nippo;
using namespace nippo::test;

namespace {

using Fixture = SheetFixture;

// The reminders after a copy are notes in the status bar, told after any box.
const QString kNoContent = QStringLiteral("作業内容を入力してください。");
// The tests compare against these exact texts, so a change in the commands' wording must be made
// here too.
const QString kNoWeather = QStringLiteral("天候を入力してください。");

// Columns before kFirstPatrolColumn whose last digit is 7 or 8 get a digit instead of a tagged
// string. For example, column 27 gives 27 % 10 = 7, so it counts, while column 29 does not.
bool isPersonnel(int column)
{
    return column < kFirstPatrolColumn && (column % 10 == 7 || column % 10 == 8);
}

// The text a fully filled sheet `no` holds in a column of its work, patrol and notes lines.
QString filledText(int no, int column)
{
    // Column 27 gives "7", and sheet 4, column 15 gives "s4-c15". Because the sheet number is in
    // the text, a test can tell which sheet a copied value came from.
    return isPersonnel(column) ? QString::number(column % 10) : QStringLiteral("s%1-c%2").arg(no).arg(column);
}

// Writes sheet `no` with the given dates; `full` fills every work line, the
// patrol and notes lines, the staff and the overtime as well.
void writeSheet(SheetCommands &commands, int no, const QString &instruction, const QString &work, bool full = false)
{
    SheetEditor &editor = commands.editor();
    // startSheet receives the number and both dates. The field settings below then fill the rest
    // of that sheet.
    startSheet(editor, no, instruction, work);
    editor.setField(workRowColumn(1, WorkField::Content1), QStringLiteral("作業%1").arg(no));
    if (full) {
        for (int column = workRowColumn(1, WorkField::Trade); column <= notesColumn(kNotesLineCount); ++column)
            editor.setField(column, filledText(no, column));
        for (int column = kSiteAgentColumn; column <= siteStaffColumn(kSiteStaffCount); ++column)
            editor.setField(column, QStringLiteral("s%1-staff%2").arg(no).arg(column));
        // Overtime "3" lets the tests tell the previous sheet's overtime apart from the new
        // sheet's own "0.5".
        for (int k = 1; k <= kWorkRowCount; ++k)
            editor.setField(overtimeColumn(k), QStringLiteral("3"));
    }
    // Stores the editor's sheet into the site records, which is where the copy commands later read
    // the previous sheet from.
    commands.fields().writeSheet();
}

// Moves to sheet `no`, a new sheet after the last one.
void openNewSheet(SheetCommands &commands, int no)
{
    SheetEditor &editor = commands.editor();
    // Setting the number and then loading it gives a blank sheet when that number is past the last
    // stored one. The checks below assert this, so any date seen later came from the copy.
    editor.setCurrentNo(QString::number(no));
    commands.navigator().loadSheet();
    // A failing QCOMPARE returns only from this helper: the test is marked failed but runs on.
    QCOMPARE(editor.field(kInstructionDateColumn), QString());
    QCOMPARE(editor.dateLabels().instructionEra, QString());
}

// Takes a snapshot of every stored row. QList equality against a later snapshot proves that a
// command or an undo left storage unchanged.
QList<Row> allRows(const RecordList &list)
{
    QList<Row> rows;
    for (int r = 0; r < list.rows(); ++r)
        rows.append(list.row(r));
    return rows;
}

}  // namespace

// Each slot is a Qt Test case. A `_data` slot feeds rows to the slot of the same name, which reads
// them with QFETCH.
class CarryForwardTest : public QObject
{
    Q_OBJECT
private slots:
    // The new dates are each one day after the previous sheet's own date. Instruction 2021/08/26
    // gives 2021/08/27, and work date 08/29 gives 08/30, independent of the instruction date.
    void sameAsYesterday_data()
    {
        QTest::addColumn<QString>("previousWork");
        QTest::addColumn<QString>("work");
        QTest::newRow("same dates") << "2021/08/26"
                                    << "2021/08/27";
        QTest::newRow("work date of its own") << "2021/08/29"
                                              << "2021/08/30";
    }
    void sameAsYesterday()
    {
        QFETCH(QString, previousWork);
        QFETCH(QString, work);
        Fixture f;
        for (int no = 1; no <= 3; ++no)
            writeSheet(f.commands, no, QStringLiteral("2021/08/2%1").arg(no), QStringLiteral("2021/08/2%1").arg(no));
        // Only sheet 4, the one just before the new sheet, is full, so every copied value must
        // carry the "s4" tag.
        writeSheet(f.commands, 4, QStringLiteral("2021/08/26"), previousWork, true);
        QCOMPARE(f.site.records.sheetCount(), 4);

        openNewSheet(f.commands, 5);
        // Weather and overtime are typed before the copy. The checks below show that both keep the
        // new sheet's values rather than sheet 4's.
        f.editor.setField(kWeatherColumn, QStringLiteral("曇り"));
        for (int k = 1; k <= kWorkRowCount; ++k)
            f.editor.setField(overtimeColumn(k), QStringLiteral("0.5"));
        f.commands.carryForward().copyPreviousSheet();

        // No box appears, because sheet 4 supplies work content and the weather is already set.
        QCOMPARE(f.dialogs.shown, QStringList{});
        QCOMPARE(f.editor.currentNo(), QStringLiteral("5"));
        QCOMPARE(f.editor.field(kInstructionDateColumn), QStringLiteral("2021/08/27"));
        QCOMPARE(f.editor.field(kWorkDateColumn), work);
        // The era and weekday labels are recomputed from the new instruction date, not copied from
        // sheet 4.
        QCOMPARE(f.editor.dateLabels().instructionEra, QStringLiteral("令和3年8月27日"));
        QCOMPARE(f.editor.dateLabels().instructionWeekday, QStringLiteral("金"));
        for (int column = workRowColumn(1, WorkField::Trade); column <= notesColumn(kNotesLineCount); ++column)
            QCOMPARE(f.editor.field(column), filledText(4, column));
        for (int column = kSiteAgentColumn; column <= siteStaffColumn(kSiteStaffCount); ++column)
            QCOMPARE(f.editor.field(column), QStringLiteral("s4-staff%1").arg(column));
        for (int k = 1; k <= kWorkRowCount; ++k)
            QCOMPARE(f.editor.field(overtimeColumn(k)), QStringLiteral("0.5"));
        QCOMPARE(f.editor.field(kWeatherColumn), QStringLiteral("曇り"));

        // Saved as sheet 5.
        QCOMPARE(f.site.records.sheetCount(), 5);
        const RecordList &list = f.site.records;
        QCOMPARE(list.cell(5, kNoColumn), QStringLiteral("5"));
        QCOMPARE(list.cell(5, kInstructionDateColumn), QStringLiteral("2021/08/27"));
        QCOMPARE(list.cell(5, kWorkDateColumn), work);
        QCOMPARE(list.cell(5, notesColumn(15)), filledText(4, notesColumn(15)));
        QCOMPARE(list.cell(5, siteStaffColumn(4)), QStringLiteral("s4-staff%1").arg(siteStaffColumn(4)));
        QCOMPARE(list.cell(5, overtimeColumn(14)), QStringLiteral("0.5"));
        // Sheet 4 still has its own overtime: the copy wrote only sheet 5.
        QCOMPARE(list.cell(4, overtimeColumn(14)), QStringLiteral("3"));
    }

    void datesOfTheSheetAreKept()
    {
        Fixture f;
        writeSheet(f.commands, 1, QStringLiteral("2021/08/26"), QStringLiteral("2021/08/26"), true);
        openNewSheet(f.commands, 2);
        // Dates typed on the new sheet before the command are kept, not replaced by the previous
        // day plus one.
        f.editor.setField(kInstructionDateColumn, QStringLiteral("2021/09/01"));
        f.editor.setField(kWorkDateColumn, QStringLiteral("2021/09/02"));
        f.editor.showEraDates();
        f.commands.carryForward().copyTradesOnly();
        QCOMPARE(f.editor.field(kInstructionDateColumn), QStringLiteral("2021/09/01"));
        QCOMPARE(f.editor.field(kWorkDateColumn), QStringLiteral("2021/09/02"));
        QCOMPARE(f.editor.field(workRowColumn(1, WorkField::Trade)), filledText(1, workRowColumn(1, WorkField::Trade)));
    }

    // On the first sheet there is no day before: nothing is copied, and a
    // note in the status bar says so (no box to answer).
    void firstSheetSaysWhyNothingWasCopied_data()
    {
        QTest::addColumn<bool>("tradesOnly");
        QTest::newRow("昨日と同じ") << false;
        QTest::newRow("職種のみ複製") << true;
    }
    void firstSheetSaysWhyNothingWasCopied()
    {
        QFETCH(bool, tradesOnly);
        Fixture f;
        // Number 1 is set with nothing stored, so no earlier sheet exists to copy from.
        f.editor.setCurrentNo(QStringLiteral("1"));
        // A command that copies nothing must add no undo step, so canUndo is compared before and
        // after.
        const bool couldUndo = f.commands.canUndo();
        if (tradesOnly)
            f.commands.carryForward().copyTradesOnly();
        else
            f.commands.carryForward().copyPreviousSheet();
        QCOMPARE(f.dialogs.shown, QStringList{});
        QCOMPARE(f.dialogs.told, QStringList{QStringLiteral("前の作業指示書がないため、何も複写しませんでした。")});
        QCOMPARE(f.commands.canUndo(), couldUndo);
    }

    void contentCheckAfterTheCopy_data()
    {
        QTest::addColumn<int>("contentLine");
        QTest::addColumn<int>("contentField");
        QTest::addColumn<QString>("weather");
        QTest::addColumn<QStringList>("shown");
        const int content1 = int(WorkField::Content1);
        const int content2 = int(WorkField::Content2);
        QTest::newRow("only line 12") << 12 << content1 << QString() << QStringList{kNoContent};
        QTest::newRow("only line 12, weather set")
            << 12 << content1 << QStringLiteral("晴れ") << QStringList{kNoContent};
        QTest::newRow("line 1 without weather") << 1 << content1 << QString() << QStringList{kNoWeather};
        QTest::newRow("line 10 content 2 without weather") << 10 << content2 << QString() << QStringList{kNoWeather};
        QTest::newRow("line 1, weather a lone space as read from a file")
            << 1 << content1 << QStringLiteral(" ") << QStringList{kNoWeather};
        QTest::newRow("line 1 with weather") << 1 << content1 << QStringLiteral("雨") << QStringList{};
    }
    void contentCheckAfterTheCopy()
    {
        QFETCH(int, contentLine);
        QFETCH(int, contentField);
        QFETCH(QString, weather);
        QFETCH(QStringList, shown);
        Fixture f;
        f.editor.setCurrentNo(QStringLiteral("1"));
        f.editor.setField(kInstructionDateColumn, QStringLiteral("2021/08/26"));
        f.editor.setField(kWorkDateColumn, QStringLiteral("2021/08/26"));
        f.editor.setField(kWeatherColumn, QStringLiteral("晴れ"));
        // QTest data columns hold the field as an int, so it is cast back to WorkField.
        f.editor.setField(workRowColumn(contentLine, WorkField(contentField)), QStringLiteral("後片付け"));
        f.commands.fields().writeSheet();

        openNewSheet(f.commands, 2);
        // The previous sheet had weather, yet the rows with empty weather expect kNoWeather. So
        // weather on the new sheet comes only from what is typed here.
        f.editor.setField(kWeatherColumn, weather);
        f.commands.carryForward().copyPreviousSheet();
        QCOMPARE(f.editor.field(workRowColumn(contentLine, WorkField(contentField))), QStringLiteral("後片付け"));
        QCOMPARE(f.site.records.cell(2, workRowColumn(contentLine, WorkField(contentField))),
                 QStringLiteral("後片付け"));
        // Boxes and notes are joined, so only the order of the reminders matters, not which kind
        // each one is.
        QCOMPARE(f.dialogs.shown + f.dialogs.told, shown);
    }

    void tradesOnly()
    {
        Fixture f;
        writeSheet(f.commands, 1, QStringLiteral("2021/08/26"), QStringLiteral("2021/08/26"), true);
        openNewSheet(f.commands, 2);
        f.editor.setField(workRowColumn(1, WorkField::Content1), QStringLiteral("自分の作業"));
        f.editor.setField(patrolColumn(1), QStringLiteral("巡回"));
        f.editor.setField(notesColumn(1), QStringLiteral("記事"));
        f.editor.setField(kSiteAgentColumn, QStringLiteral("代理人"));
        f.editor.setField(kWeatherColumn, QStringLiteral("晴れ"));
        for (int k = 1; k <= kWorkRowCount; ++k)
            f.editor.setField(overtimeColumn(k), QStringLiteral("0.5"));
        // This snapshot is taken before any copy, so that the second undo at the end can be
        // checked against it.
        const QList<Row> rowsBefore = allRows(f.site.records);

        // Work lines with content are replaced only when the user agrees.
        f.commands.carryForward().copyTradesOnly();
        const QString question =
            QStringLiteral("質問:No.2 の作業内容は前の日の内容で置き換えられます。よろしいですか？");
        QCOMPARE(f.dialogs.shown, QStringList{question});
        QCOMPARE(f.editor.field(workRowColumn(1, WorkField::Content1)), QStringLiteral("自分の作業"));
        QCOMPARE(f.editor.field(kInstructionDateColumn), QString());
        f.dialogs.shown.clear();
        // An answer of yes is queued, so the repeated command goes through.
        f.dialogs.answers << true;
        f.commands.carryForward().copyTradesOnly();
        QCOMPARE(f.dialogs.shown, QStringList{question});
        // Trades-only clears the work content, so the missing-content note follows the copy.
        QCOMPARE(f.dialogs.told, QStringList{kNoContent});
        QCOMPARE(f.editor.field(kInstructionDateColumn), QStringLiteral("2021/08/27"));
        QCOMPARE(f.editor.field(kWorkDateColumn), QStringLiteral("2021/08/27"));
        QCOMPARE(f.editor.dateLabels().workEra, QStringLiteral("令和3年8月27日"));
        // Only Trade, Responsible and Confirmation come from sheet 1. Every other work field is
        // emptied, and overtime keeps the new sheet's value.
        for (int k = 1; k <= kWorkRowCount; ++k) {
            for (WorkField field : {WorkField::Trade, WorkField::Responsible, WorkField::Confirmation})
                QCOMPARE(f.editor.field(workRowColumn(k, field)), filledText(1, workRowColumn(k, field)));
            for (WorkField field : {WorkField::Content1, WorkField::Content2, WorkField::Safety1, WorkField::Safety2,
                                    WorkField::Planned, WorkField::Actual, WorkField::Inspection})
                QCOMPARE(f.editor.field(workRowColumn(k, field)), QString());
            QCOMPARE(f.editor.field(overtimeColumn(k)), QStringLiteral("0.5"));
        }
        // Patrol, notes and site agent are outside the command and stay as typed.
        QCOMPARE(f.editor.field(patrolColumn(1)), QStringLiteral("巡回"));
        QCOMPARE(f.editor.field(notesColumn(1)), QStringLiteral("記事"));
        QCOMPARE(f.editor.field(kSiteAgentColumn), QStringLiteral("代理人"));
        // Stored as sheet 2 in a step of its own, after the typing before it.
        QCOMPARE(f.site.records.sheetCount(), 2);
        for (int k = 1; k <= kWorkRowCount; ++k) {
            const int trade = workRowColumn(k, WorkField::Trade);
            QCOMPARE(f.site.records.cell(2, trade), filledText(1, trade));
        }
        QCOMPARE(f.commands.history().undoText(), QStringLiteral("職種のみ複製"));
        // 元に戻す takes back the trades, not what was typed before.
        f.commands.undo();
        QCOMPARE(f.editor.field(workRowColumn(1, WorkField::Content1)), QStringLiteral("自分の作業"));
        QCOMPARE(f.editor.field(workRowColumn(1, WorkField::Trade)), QString());
        QCOMPARE(f.site.records.cell(2, workRowColumn(1, WorkField::Content1)), QStringLiteral("自分の作業"));
        // The second undo removes the stored typing step, so storage returns to one sheet.
        f.commands.undo();
        QCOMPARE(allRows(f.site.records), rowsBefore);
        QCOMPARE(f.site.records.sheetCount(), 1);
    }

    // There are nine rows: three sheet numbers times three commands. The names are passed through
    // qPrintable, whose buffer lives for the newRow call.
    void noPreviousSheet_data()
    {
        QTest::addColumn<QString>("no");
        QTest::addColumn<int>("command");
        const char *const names[] = {"same as yesterday", "trades only", "staff"};
        for (const QString &no : {QStringLiteral("1"), QString(), QStringLiteral("0")}) {
            for (int command = 0; command < 3; ++command) {
                const QString row = QStringLiteral("No. \"%1\", %2").arg(no, QLatin1String(names[command]));
                QTest::newRow(qPrintable(row)) << no << command;
            }
        }
    }
    void noPreviousSheet()
    {
        QFETCH(QString, no);
        QFETCH(int, command);
        Fixture f;
        writeSheet(f.commands, 1, QStringLiteral("2021/08/26"), QStringLiteral("2021/08/26"), true);
        // Sheet 1 is stored, and the current number is then set to "1", to empty or to "0". None
        // of these has a stored sheet before it.
        f.editor.setCurrentNo(no);
        // An undated sheet whose dates would otherwise be filled in.
        f.editor.setField(kInstructionDateColumn, QString());
        f.editor.setField(kWorkDateColumn, QString());
        f.editor.setEraLabels(QString(), QString());
        f.editor.setField(workRowColumn(1, WorkField::Trade), QStringLiteral("自社"));
        // What was typed is stored first by any command; the command itself then changes nothing.
        f.commands.storeTyping();
        f.dialogs.shown.clear();
        const Row sheetBefore = f.editor.sheet();
        const QList<Row> rowsBefore = allRows(f.site.records);
        switch (command) {
        case 0: f.commands.carryForward().copyPreviousSheet(); break;
        case 1: f.commands.carryForward().copyTradesOnly(); break;
        default: f.commands.carryForward().copyStaff(); break;
        }
        // Typing on a sheet without a number stays unstored, and says so.
        for (const QString &shown : std::as_const(f.dialogs.shown))
            QCOMPARE(shown, QStringLiteral("警告:情報不足で計算出来ませんでした。"));
        // The warning box appears for "1" and for an empty number, but not for "0".
        QCOMPARE(f.dialogs.shown.isEmpty(), no != QLatin1String("0"));
        // The editor's sheet, its number and every stored row must all equal their state before
        // the command.
        QCOMPARE(f.editor.sheet(), sheetBefore);
        QCOMPARE(f.editor.currentNo(), no);
        QCOMPARE(allRows(f.site.records), rowsBefore);
    }

    // A bad instruction date leaves no date at all. A bad work date still leaves the instruction
    // date set, so the instruction date is handled before the work date.
    void unreadablePreviousDate_data()
    {
        QTest::addColumn<bool>("tradesOnly");
        QTest::addColumn<int>("badColumn");
        QTest::addColumn<QString>("instructionAfter");
        QTest::newRow("same as yesterday, instruction date") << false << kInstructionDateColumn << QString();
        QTest::newRow("same as yesterday, work date") << false << kWorkDateColumn << QStringLiteral("2021/08/27");
        QTest::newRow("trades only, instruction date") << true << kInstructionDateColumn << QString();
        QTest::newRow("trades only, work date") << true << kWorkDateColumn << QStringLiteral("2021/08/27");
    }
    void unreadablePreviousDate()
    {
        QFETCH(bool, tradesOnly);
        QFETCH(int, badColumn);
        QFETCH(QString, instructionAfter);
        Fixture f;
        writeSheet(f.commands, 1, QStringLiteral("2021/08/26"), QStringLiteral("2021/08/26"), true);
        // An unreadable date is written straight into stored sheet 1, bypassing the editor.
        setSiteCell(f.site, 1, badColumn, QStringLiteral("2021/8/32"));
        openNewSheet(f.commands, 2);
        if (tradesOnly)
            f.commands.carryForward().copyTradesOnly();
        else
            f.commands.carryForward().copyPreviousSheet();
        // Exactly one warning box appears, and it names the bad text.
        QCOMPARE(f.dialogs.shown.size(), 1);
        QVERIFY(f.dialogs.shown.first().startsWith(QStringLiteral("警告:")));
        QVERIFY(f.dialogs.shown.first().contains(QStringLiteral("2021/8/32")));
        // The command stopped there: a date already set stays, nothing else came over.
        QCOMPARE(f.editor.field(kInstructionDateColumn), instructionAfter);
        QCOMPARE(f.editor.field(kWorkDateColumn), QString());
        QCOMPARE(f.editor.field(workRowColumn(1, WorkField::Trade)), QString());
        QCOMPARE(f.editor.field(kSiteAgentColumn), QString());
        // Nothing was stored: there is still one sheet, and row 2 has no cells.
        QCOMPARE(f.site.records.sheetCount(), 1);
        for (int column :
             {kNoColumn, kInstructionDateColumn, workRowColumn(1, WorkField::Trade), int(kSiteAgentColumn)})
            QCOMPARE(f.site.records.cell(2, column), QString());
    }

    void copyAndPasteToAnotherSheet_data()
    {
        QTest::addColumn<bool>("notes");
        QTest::newRow("notes") << true;
        QTest::newRow("patrol") << false;
    }
    void copyAndPasteToAnotherSheet()
    {
        QFETCH(bool, notes);
        const int count = notes ? kNotesLineCount : kPatrolLineCount;
        const auto column = [notes](int line) { return notes ? notesColumn(line) : patrolColumn(line); };
        Fixture f;
        // Both sheets carry only line-1 content, so the lines filled next exist only on sheet 2.
        writeSheet(f.commands, 1, QStringLiteral("2021/08/25"), QStringLiteral("2021/08/25"));
        writeSheet(f.commands, 2, QStringLiteral("2021/08/26"), QStringLiteral("2021/08/26"));
        // Sheet 2 is still current after writeSheet, so the lines are typed on it and then stored
        // before the copy.
        for (int line = 1; line <= count; ++line)
            f.editor.setField(column(line), QStringLiteral("行%1").arg(line));
        f.commands.fields().writeSheet();
        if (notes)
            f.commands.carryForward().copyNotesLines();
        else
            f.commands.carryForward().copyPatrolLines();

        // The buffer survives moving to another sheet.
        f.commands.navigator().previousSheet();
        QCOMPARE(f.editor.currentNo(), QStringLiteral("1"));
        QCOMPARE(f.editor.field(column(1)), QString());
        if (notes)
            f.commands.carryForward().pasteNotesLines();
        else
            f.commands.carryForward().pastePatrolLines();
        // The paste stores the lines into sheet 1 as well as showing them.
        QCOMPARE(f.editor.currentNo(), QStringLiteral("1"));
        for (int line = 1; line <= count; ++line) {
            QCOMPARE(f.editor.field(column(line)), QStringLiteral("行%1").arg(line));
            QCOMPARE(f.site.records.cell(1, column(line)), QStringLiteral("行%1").arg(line));
        }
        // The other kind of lines is left alone.
        const int other = notes ? patrolColumn(1) : notesColumn(1);
        QCOMPARE(f.editor.field(other), QString());
        // Neither the copy nor the paste asks anything.
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void pasteWithNothingCopiedChangesNothing_data()
    {
        QTest::addColumn<bool>("notes");
        QTest::newRow("notes") << true;
        QTest::newRow("patrol") << false;
    }
    void pasteWithNothingCopiedChangesNothing()
    {
        QFETCH(bool, notes);
        const int count = notes ? kNotesLineCount : kPatrolLineCount;
        const auto column = [notes](int line) { return notes ? notesColumn(line) : patrolColumn(line); };
        Fixture f;
        writeSheet(f.commands, 1, QStringLiteral("2021/08/26"), QStringLiteral("2021/08/26"), true);
        // This checks the precondition: the lines are already filled, so an accidental paste of
        // empty lines would show up below.
        QCOMPARE(f.site.records.cell(1, column(count)), filledText(1, column(count)));
        if (notes)
            f.commands.carryForward().pasteNotesLines();
        else
            f.commands.carryForward().pastePatrolLines();
        for (int line = 1; line <= count; ++line) {
            QCOMPARE(f.editor.field(column(line)), filledText(1, column(line)));
            QCOMPARE(f.site.records.cell(1, column(line)), filledText(1, column(line)));
        }
        // The paste added no undo step.
        QCOMPARE(f.commands.history().count(), 1);  // the first write only
    }

    void nextSheetCarriesTheTrades_data()
    {
        QTest::addColumn<bool>("carry");
        QTest::addColumn<bool>("existingSheet");
        QTest::addColumn<QString>("trade");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("on") << true << false << QStringLiteral("A電気") << QStringLiteral("2021/08/27")
                            << QStringList{kNoContent};
        QTest::newRow("off") << false << false << QString() << QString() << QStringList{};
        QTest::newRow("on, sheet with a trade")
            << true << true << QString() << QStringLiteral("2021/08/30") << QStringList{};
    }
    void nextSheetCarriesTheTrades()
    {
        QFETCH(bool, carry);
        QFETCH(bool, existingSheet);
        QFETCH(QString, trade);
        QFETCH(QString, date);
        QFETCH(QStringList, shown);
        Fixture f;
        // This turns the carry setting on or off in the site's settings before any sheet exists.
        f.site.writable().basic.carryTradesForward = carry;
        f.editor.setCurrentNo(QStringLiteral("1"));
        f.editor.setField(workRowColumn(1, WorkField::Trade), QStringLiteral("A電気"));
        f.editor.setField(workRowColumn(1, WorkField::Responsible), QStringLiteral("田中"));
        f.editor.setField(workRowColumn(1, WorkField::Actual), QStringLiteral("2"));
        writeSheet(f.commands, 1, QStringLiteral("2021/08/26"), QStringLiteral("2021/08/26"));
        if (existingSheet) {
            for (WorkField field : {WorkField::Trade, WorkField::Responsible, WorkField::Actual})
                f.editor.setField(workRowColumn(1, field), QString());
            f.editor.setField(workRowColumn(5, WorkField::Trade), QStringLiteral("自社"));
            writeSheet(f.commands, 2, QStringLiteral("2021/08/30"), QStringLiteral("2021/08/30"));
            QCOMPARE(f.site.records.sheetCount(), 2);
        }
        // Sheet 1 is reloaded so that nextSheet starts from it.
        f.editor.setCurrentNo(QStringLiteral("1"));
        f.commands.navigator().loadSheet();
        QCOMPARE(f.editor.field(workRowColumn(1, WorkField::Trade)), QStringLiteral("A電気"));
        f.dialogs.shown.clear();

        f.commands.navigator().nextSheet();
        QCOMPARE(f.editor.currentNo(), QStringLiteral("2"));
        QCOMPARE(f.editor.field(workRowColumn(1, WorkField::Trade)), trade);
        QCOMPARE(f.editor.field(workRowColumn(1, WorkField::Responsible)),
                 carry && !existingSheet ? QStringLiteral("田中") : QString());
        // Actual is never carried, whatever the setting.
        QCOMPARE(f.editor.field(workRowColumn(1, WorkField::Actual)), QString());
        QCOMPARE(f.editor.field(kInstructionDateColumn), date);
        QCOMPARE(f.editor.field(workRowColumn(5, WorkField::Trade)),
                 existingSheet ? QStringLiteral("自社") : QString());
        // Only the carrying case tells the missing-content note, because the carried sheet has
        // trades but no content.
        QCOMPARE(f.dialogs.shown + f.dialogs.told, shown);
    }
};

NIPPO_TEST(CarryForwardTest)
#include "test_carryforward.moc"
