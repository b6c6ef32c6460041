/*
 * Exercises the sheet editor and its command groups through a SheetFixture that bundles a Site, a
 * SheetEditor, SheetCommands and fake dialogs. Each test acts as a user would: it sets fields,
 * writes or save-chains the sheet, navigates, deletes, or picks dates from answers queued on the
 * fake dialogs. It then compares cells in the site's record list with the editor's fields, date
 * labels and shown messages. Row 0 of the record list holds the headers and sheets start at row 1,
 * so after a sort row r holds sheet No. r. The anonymous-namespace helpers build sites whose
 * sheets are already numbered and dated.
 */
#include "common/text.h"
#include "document/recordlayout.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "editing/viewstate.h"
#include "document/sheetorder.h"
#include "document/site.h"
#include "support/sheetfixture.h"
#include "support/testregistry.h"
#include "support/siterows.h"

#include <QColor>
#include <QTest>

#include <memory>

using namespace nippo;
using namespace nippo::test;

namespace {

using Fixture = SheetFixture;

// Fills the current sheet as a user would and writes it as sheet `no`.
void writeSheet(SheetCommands &commands, int no, const QString &date, const QString &content = QStringLiteral("掘削"),
                int contentRow = 1)
{
    // startSheet gives both the instruction date and the work date the same value. Every work row
    // is cleared first so that content left in the editor by the previous sheet does not carry
    // over; only `contentRow` keeps text.
    SheetEditor &editor = commands.editor();
    startSheet(editor, no, date, date);
    for (int k = 1; k <= kWorkRowCount; ++k)
        editor.setField(workRowColumn(k, WorkField::Content1), QString());
    editor.setField(workRowColumn(contentRow, WorkField::Content1), content);
    // This goes through the fields command group, the same path a user's write takes, rather than
    // setting cells directly.
    commands.fields().writeSheet();
}

// A site with `count` sheets dated 2021/08/01, 08/02, … written through the editor.
std::unique_ptr<Fixture> siteWithSheets(int count)
{
    // Sheet i gets the date 2021/08/i with two-digit padding (i = 3 gives "2021/08/03") and the
    // content "作業i", so tests can tell the rows apart after a sort or a delete.
    auto fixture = std::make_unique<Fixture>();
    for (int i = 1; i <= count; ++i)
        writeSheet(fixture->commands, i, QStringLiteral("2021/08/%1").arg(i, 2, 10, QLatin1Char('0')),
                   QStringLiteral("作業%1").arg(i));
    return fixture;
}

QString date(const Site &site, int row)
{
    // Reads a row's instruction date, the column the sort orders by.
    return site.records.cell(row, kInstructionDateColumn);
}

}  // namespace

// Each private slot is one QTest case and runs on its own fixture, so no state is shared between
// cases.
class SheetEditing : public QObject
{
    Q_OBJECT
private slots:
    // The key joins columns 1–6, 10–14 and 20 in that order with no separator. Each cell holds its
    // own column number, so the expected "123456101112131420" shows the order directly, and column
    // 15 proves that a filled column outside the set is left out.
    void recordKeyJoinsItsColumns()
    {
        Fixture f;
        const int columns[] = {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 20};
        for (int column : columns)
            setSiteCell(f.site, 2, column, QString::number(column));
        setSiteCell(f.site, 2, 15, QStringLiteral("not in the key"));
        QCOMPARE(recordKey(f.site.records, 2), QStringLiteral("123456101112131420"));
    }

    void cleanUpPasses()
    {
        // Five rows cover the cases clearOrphanNumbers must tell apart: dated, number only,
        // whitespace-only date, undated but with work content, and dated again.
        RecordList list;
        list.setCell(1, kNoColumn, QStringLiteral("1"));
        list.setCell(1, kInstructionDateColumn, QStringLiteral("2021/06/04"));
        list.setCell(2, kNoColumn, QStringLiteral("2"));  // no date: an orphan number
        list.setCell(3, kNoColumn, QStringLiteral("3"));
        list.setCell(3, kInstructionDateColumn, QStringLiteral(" "));  // a loaded blank date
        list.setCell(4, kNoColumn, QStringLiteral("4"));  // no date, but content: a sheet
        list.setCell(4, workRowColumn(1, WorkField::Trade), QStringLiteral("A電気"));
        list.setCell(5, kNoColumn, QStringLiteral("5"));
        list.setCell(5, kInstructionDateColumn, QStringLiteral("2021/06/09"));
        // Rows 2 and 3 lose their numbers because they have neither a readable date nor content.
        // Row 4 keeps its number because it has a Trade entry.
        clearOrphanNumbers(list);
        QCOMPARE(list.cell(2, kNoColumn), QString());
        QCOMPARE(list.cell(3, kNoColumn), QString());
        QCOMPARE(list.cell(4, kNoColumn), QStringLiteral("4"));
        QCOMPARE(list.cell(1, kNoColumn), QStringLiteral("1"));
        // Three numbered rows remain (1, 4, 5), yet the count is 5, so the count follows the last
        // numbered row.
        QCOMPARE(countSheets(list, 0), 5);

        // With no numbered row at all the count is at most 1: the new sheet of an empty list.
        Fixture empty;
        // An empty list counts 1 when the second argument is 3 and 0 when it is 0.
        QCOMPARE(countSheets(empty.site.records, 3), 1);
        QCOMPARE(countSheets(empty.site.records, 0), 0);
    }

    void firstWriteOnEmptyList()
    {
        Fixture f;
        // A fresh fixture starts with kInitialListRows rows, so the first write lands in an
        // existing row without resizing.
        QCOMPARE(f.site.records.rows(), kInitialListRows);
        f.editor.setCurrentNo(QStringLiteral("1"));
        f.editor.setField(kInstructionDateColumn, QStringLiteral("2021/06/04"));
        f.editor.setField(kWorkDateColumn, QStringLiteral("2021/06/05"));
        f.editor.setField(kFocusLine1Column, QStringLiteral("墜落・転落災害防止の徹底"));
        f.editor.setField(kSiteNameColumn, QStringLiteral("〇〇〇〇新築工事"));
        f.editor.setField(workRowColumn(1, WorkField::Content1), QStringLiteral("墨出し"));
        // The write assigns No. "1" to row 1 and raises the sheet count to 1. The labels are then
        // derived from the dates: 2021/06/04 gives the Reiwa 3 era label and Friday, and
        // 2021/06/05 gives Saturday.
        f.commands.fields().writeSheet();
        QCOMPARE(f.site.records.cell(1, kNoColumn), QStringLiteral("1"));
        QCOMPARE(f.site.records.sheetCount(), 1);
        QCOMPARE(f.editor.currentNo(), QStringLiteral("1"));
        QCOMPARE(f.editor.dateLabels().instructionEra, QStringLiteral("令和3年6月4日"));
        QCOMPARE(f.editor.dateLabels().instructionWeekday, QStringLiteral("金"));
        QCOMPARE(f.editor.dateLabels().workWeekday, QStringLiteral("土"));
        // Reserved columns stay untouched and empty.
        QCOMPARE(f.site.records.cell(1, 7), QString());
        QCOMPARE(f.site.records.cell(1, 278), QString());

        // ▶ opens a new sheet 2 that inherits the focus lines and the site name.
        f.commands.navigator().nextSheet();
        QCOMPARE(f.editor.currentNo(), QStringLiteral("2"));
        QCOMPARE(f.editor.field(kInstructionDateColumn), QString());
        QCOMPARE(f.editor.dateLabels().instructionEra, QString());
        QCOMPARE(f.editor.field(workRowColumn(1, WorkField::Content1)), QString());
        QCOMPARE(f.editor.field(kFocusLine1Column), QStringLiteral("墜落・転落災害防止の徹底"));
        QCOMPARE(f.editor.field(kSiteNameColumn), QStringLiteral("〇〇〇〇新築工事"));
    }

    void writeWithoutDateKeepsAnUndatedSheet()
    {
        // Sheet 3 has no dates, but it does have a weather entry, and that content alone is enough
        // for the write to number it.
        auto f = siteWithSheets(2);
        f->editor.setCurrentNo(QStringLiteral("3"));
        f->editor.setField(kInstructionDateColumn, QString());
        f->editor.setField(kWorkDateColumn, QString());
        f->editor.setField(kWeatherColumn, QStringLiteral("曇り"));
        f->commands.fields().writeSheet();
        QCOMPARE(f->site.records.cell(3, kNoColumn), QStringLiteral("3"));
        QCOMPARE(f->site.records.sheetCount(), 3);
        QCOMPARE(f->editor.currentNo(), QStringLiteral("3"));
        // The sort keeps the undated sheet after the dated ones.
        {
            // SiteRows gives mutable access to the site's rows for the sort. Its scope closes
            // before the list is read again.
            SiteRows rows(f->site);
            sortSheets(*rows);
        }
        QCOMPARE(f->site.records.cell(3, kWeatherColumn), QStringLiteral("曇り"));
        QVERIFY(isUndatedSheet(f->site.records, 3));
        // The list marks it, the dated sheets keep their dates, the sheet asks for one.
        QVERIFY(f->editor.currentSheetIsUndated());
        const RecordList &model = f->site.records;
        // Model indexes are one row behind record rows: index row 2 shows record row 3, and index
        // row 1 shows record row 2, as the next comparison checks.
        const QModelIndex undated = model.index(2, kInstructionDateColumn);
        QCOMPARE(model.data(undated, Qt::DisplayRole).toString(), QStringLiteral("日付なし"));
        // Only the undated sheet's cell gets the red foreground. The dated row returns no
        // foreground at all.
        QCOMPARE(model.data(undated, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QCOMPARE(model.data(model.index(1, kInstructionDateColumn), Qt::DisplayRole).toString(),
                 f->site.records.cell(2, kInstructionDateColumn));
        QVERIFY(!model.data(model.index(1, kInstructionDateColumn), Qt::ForegroundRole).isValid());
        // Index row 3 is record row 4, an empty row, so the undated marker appears only on rows
        // that are sheets.
        QCOMPARE(model.data(model.index(3, kInstructionDateColumn), Qt::DisplayRole).toString(), QString());
        // Loading the dated sheet 2 clears the editor's undated flag again.
        f->editor.setCurrentNo(QStringLiteral("2"));
        f->commands.navigator().loadSheet();
        QVERIFY(!f->editor.currentSheetIsUndated());
    }

    void writeWithoutDateOrContentStaysTheNewSheet()
    {
        auto f = siteWithSheets(2);
        f->editor.setCurrentNo(QStringLiteral("3"));
        // Loading No. 3, one past the last sheet, gives an empty new sheet. Writing it with no
        // date and no content leaves the row unnumbered and the count at 2.
        f->commands.navigator().loadSheet();
        f->commands.fields().writeSheet();
        QCOMPARE(f->site.records.cell(3, kNoColumn), QString());
        QCOMPARE(f->site.records.sheetCount(), 2);
        QCOMPARE(f->editor.currentNo(), QStringLiteral("3"));
        {
            SiteRows rows(f->site);
            sortSheets(*rows);
        }
        // The sort leaves row 3 entirely empty, so the write left nothing behind.
        QVERIFY(f->site.records.rowIsEmpty(3));
    }

    void undatedNewSheetKeepsItsNumberThroughTheSaveChain()
    {
        // A new sheet saved before it has dates (the staff copy, Paste) must
        // not take the last sheet's No.: its next save would overwrite it.
        auto f = siteWithSheets(2);
        // After two sheets, ▶ opens the new sheet 3.
        f->commands.navigator().nextSheet();
        QCOMPARE(f->editor.currentNo(), QStringLiteral("3"));
        // Copying staff onto the still undated sheet 3 shows no dialog and does not write. The
        // sheet keeps No. 3 instead of taking No. 2, which the next save would overwrite.
        f->commands.carryForward().copyStaff();
        QVERIFY(f->dialogs.shown.isEmpty());
        QCOMPARE(f->editor.currentNo(), QStringLiteral("3"));
        QCOMPARE(f->site.records.sheetCount(), 2);
        f->editor.setField(workRowColumn(1, WorkField::Content1), QStringLiteral("新しい作業"));
        f->editor.setField(kInstructionDateColumn, QStringLiteral("2021/08/03"));
        f->editor.setField(kWorkDateColumn, QStringLiteral("2021/08/03"));
        // Once dated, the save chain writes a third sheet. Row 2 still holds "作業2", which shows
        // that sheet 2 was not overwritten.
        f->commands.fields().saveChain();
        QCOMPARE(f->site.records.sheetCount(), 3);
        QCOMPARE(f->site.records.cell(2, workRowColumn(1, WorkField::Content1)), QStringLiteral("作業2"));
        QCOMPARE(f->site.records.cell(3, workRowColumn(1, WorkField::Content1)), QStringLiteral("新しい作業"));
        QCOMPARE(f->editor.currentNo(), QStringLiteral("3"));
    }

    void identicalKeysTakeTheLaterRow()
    {
        Fixture f;
        // Both sheets get the same date and the default content, so their record keys match.
        writeSheet(f.commands, 1, QStringLiteral("2021/06/04"));
        writeSheet(f.commands, 2, QStringLiteral("2021/06/04"));
        QCOMPARE(f.editor.currentNo(), QStringLiteral("2"));
        f.editor.setCurrentNo(QStringLiteral("1"));
        // Rewriting sheet 1 leaves the editor on No. 2, because a key that matches two rows
        // resolves to the later one.
        f.commands.fields().writeSheet();
        QCOMPARE(f.editor.currentNo(), QStringLiteral("2"));
    }

    void writeLoadRoundTripOfEveryField()
    {
        Fixture f;
        f.editor.setCurrentNo(QStringLiteral("1"));
        // Each sheet field column gets the text "c<column>", for example "c42" for column 42, so
        // any mix-up between columns shows up as a wrong value.
        for (int column = 1; column < kColumnCount; ++column) {
            if (isSheetFieldColumn(column))
                f.editor.setField(column, QStringLiteral("c%1").arg(column));
        }
        // The two date columns are then given real dates, since the write tests further down show
        // that a sheet whose fields are left without dates is not written.
        f.editor.setField(kInstructionDateColumn, QStringLiteral("2021/06/04"));
        f.editor.setField(kWorkDateColumn, QStringLiteral("2021/06/04"));
        f.commands.fields().writeSheet();
        for (int column = 3; column < kColumnCount; ++column) {
            if (isSheetFieldColumn(column)) {
                QCOMPARE(f.site.records.cell(1, column), QStringLiteral("c%1").arg(column));
                QCOMPARE(f.editor.field(column), QStringLiteral("c%1").arg(column));
            }
        }
        // The write also copies each of the site's seal values into the sheet's seal columns.
        for (int i = 0; i < kSealValueCount; ++i)
            QCOMPARE(f.site.records.cell(1, sealColumn(i)), f.site.seal.value(i));
    }

    void loadHandlesLoadedBlanks()
    {
        Fixture f;
        {
            SiteRows list(f.site);
            // Every column, column 0 included, starts as the loaded blank value, and then only the
            // No., both dates and the first seal column are filled.
            for (int column = 0; column < kColumnCount; ++column)
                list->setCell(1, column, blankCell());
            list->setCell(1, kNoColumn, QStringLiteral("1"));
            list->setCell(1, kInstructionDateColumn, QStringLiteral("2021/06/04"));
            list->setCell(1, kWorkDateColumn, QStringLiteral("2021/06/04"));
            list->setCell(1, sealColumn(0), QStringLiteral("鈴木"));
            list->setSheetCount(1);
        }
        const RecordList &list = f.site.records;
        f.editor.setCurrentNo(QStringLiteral("1"));
        f.commands.navigator().loadSheet();
        // Every field shows a loaded blank as empty, so typed text has no leading space.
        QCOMPARE(f.editor.field(patrolColumn(1)), QString());
        QCOMPARE(f.editor.field(notesColumn(15)), QString());
        QCOMPARE(f.editor.field(workRowColumn(3, WorkField::Trade)), QString());
        QCOMPARE(f.editor.field(kSiteAgentColumn), QString());
        // A non-blank seal column becomes the current seal setting; loading
        // stores nothing, the blank ones take the settings when the sheet is written.
        QCOMPARE(f.site.seal.name, QStringLiteral("鈴木"));
        // Loading takes the non-blank seal column into site.seal.name but leaves the blank seal
        // cells in the row unchanged, and adds nothing to the command history.
        QCOMPARE(list.cell(1, sealColumn(1)), blankCell());
        QCOMPARE(f.commands.history().count(), 0);
        f.editor.setField(kWeatherColumn, QStringLiteral("晴れ"));
        // Writing fills the blank seal columns from the current settings, for example "16" in seal
        // column 1 and the font name in seal column 7, and sets the view range to sheet 1 through
        // sheet 1.
        f.commands.fields().writeSheet();
        QCOMPARE(list.cell(1, sealColumn(0)), QStringLiteral("鈴木"));
        QCOMPARE(list.cell(1, sealColumn(1)), QStringLiteral("16"));
        QCOMPARE(list.cell(1, sealColumn(7)), QStringLiteral("ＭＳ 明朝"));
        QCOMPARE(f.commands.viewState().rangeFirst(), QStringLiteral("1"));
        QCOMPARE(f.commands.viewState().rangeLast(), QStringLiteral("1"));
    }

    void sealSettingsTravelWithEachSheet()
    {
        Fixture f;
        // The seal name is changed between the two writes, so each row stores the setting that was
        // current when it was written.
        f.site.writable().seal.name = QStringLiteral("佐藤");
        writeSheet(f.commands, 1, QStringLiteral("2021/06/04"));
        f.site.writable().seal.name = QStringLiteral("高橋");
        writeSheet(f.commands, 2, QStringLiteral("2021/06/05"));
        QCOMPARE(f.site.records.cell(1, sealColumn(0)), QStringLiteral("佐藤"));
        // Going back to sheet 1 restores the site's seal name from that row, "佐藤", and not the
        // later "高橋".
        f.commands.navigator().previousSheet();
        QCOMPARE(f.editor.currentNo(), QStringLiteral("1"));
        QCOMPARE(f.site.seal.name, QStringLiteral("佐藤"));
    }

    void previousAndNextLimits()
    {
        auto f = siteWithSheets(3);
        f->editor.setCurrentNo(QStringLiteral("1"));
        f->commands.navigator().loadSheet();
        // ◀ on sheet 1 stays on sheet 1.
        f->commands.navigator().previousSheet();
        QCOMPARE(f->editor.currentNo(), QStringLiteral("1"));

        f->editor.setCurrentNo(QStringLiteral("3"));
        f->commands.navigator().loadSheet();
        // ▶ from the last sheet, No. 3, opens the new sheet 4.
        f->commands.navigator().nextSheet();
        QCOMPARE(f->editor.currentNo(), QStringLiteral("4"));
        // The new sheet has no work content: ▶ goes no further.
        f->commands.navigator().nextSheet();
        QCOMPARE(f->editor.currentNo(), QStringLiteral("4"));
    }

    void nextNeedsContentInTheFirstTenRows()
    {
        Fixture f;
        // Content only in work row 12 does not let ▶ open a new sheet.
        writeSheet(f.commands, 1, QStringLiteral("2021/06/04"), QStringLiteral("後片付け"), 12);
        f.commands.navigator().nextSheet();
        QCOMPARE(f.editor.currentNo(), QStringLiteral("1"));
        // Rewriting the same sheet with content in row 10, the last of the first ten rows, is
        // enough for ▶ to move to sheet 2.
        writeSheet(f.commands, 1, QStringLiteral("2021/06/04"), QStringLiteral("後片付け"), 10);
        f.commands.navigator().nextSheet();
        QCOMPARE(f.editor.currentNo(), QStringLiteral("2"));
    }

    void deleteAsksFirst()
    {
        auto f = siteWithSheets(3);
        f->editor.setCurrentNo(QStringLiteral("2"));
        f->commands.navigator().loadSheet();
        // The fake dialog answers "no" to the confirmation, so the question is shown and every
        // sheet stays in place.
        f->dialogs.answers = {false};
        f->commands.sheetList().deleteSheet();
        QCOMPARE(f->dialogs.shown, QStringList{QStringLiteral("質問:No.2を削除しますか？")});
        QCOMPARE(f->site.records.sheetCount(), 3);
        QCOMPARE(date(f->site, 2), QStringLiteral("2021/08/02"));
    }

    void deleteInTheMiddle_data()
    {
        // Each data row sets whether the sheet after the deleted one has work content, and which
        // No. the editor should show afterwards.
        QTest::addColumn<bool>("nextHasContent");
        QTest::addColumn<QString>("viewedNo");
        QTest::newRow("following sheet with content") << true << "5";
        QTest::newRow("following sheet without content") << false << "4";
    }
    void deleteInTheMiddle()
    {
        QFETCH(bool, nextHasContent);
        QFETCH(QString, viewedNo);
        auto f = siteWithSheets(10);
        // Row 6 holds only the single content cell that siteWithSheets wrote, so clearing it
        // leaves that sheet with no work content.
        if (!nextHasContent)
            setSiteCell(f->site, 6, workRowColumn(1, WorkField::Content1), QString());
        const int rowsBefore = f->site.records.rows();
        f->editor.setCurrentNo(QStringLiteral("5"));
        f->commands.navigator().loadSheet();
        f->dialogs.answers = {true};
        // Deleting sheet 5 of 10 removes one row and renumbers the rest. The old sheet 6 (dated
        // 08/06) moves to row 5, row 9 is numbered "9", and row 10 becomes empty.
        f->commands.sheetList().deleteSheet();
        QCOMPARE(f->site.records.sheetCount(), 9);
        QCOMPARE(f->site.records.rows(), rowsBefore - 1);
        QCOMPARE(date(f->site, 5), QStringLiteral("2021/08/06"));
        QCOMPARE(f->site.records.cell(9, kNoColumn), QStringLiteral("9"));
        QVERIFY(f->site.records.rowIsEmpty(10));
        // The editor stays on No. 5 when the sheet that moved up has content, and falls back to
        // No. 4 when it does not.
        QCOMPARE(f->editor.currentNo(), viewedNo);
        QCOMPARE(f->dialogs.shown.last(), QStringLiteral("情報:削除して並び替えしました。"));
    }

    void deleteTheLastSheet()
    {
        auto f = siteWithSheets(4);
        f->editor.setCurrentNo(QStringLiteral("4"));
        f->commands.navigator().loadSheet();
        f->dialogs.answers = {true};
        // Deleting the last sheet moves the editor to the sheet before it, No. 3, and loads that
        // sheet's fields, including its date 2021/08/03.
        f->commands.sheetList().deleteSheet();
        QCOMPARE(f->site.records.sheetCount(), 3);
        QCOMPARE(f->editor.currentNo(), QStringLiteral("3"));
        QCOMPARE(f->editor.field(kInstructionDateColumn), QStringLiteral("2021/08/03"));
        QCOMPARE(f->dialogs.shown.last(), QStringLiteral("情報:削除して並び替えしました。"));
    }

    void deleteTheNewSheetOfAFullList()
    {
        // A list read from a file holds exactly its sheets, with no spare row.
        auto f = siteWithSheets(3);
        {
            SiteRows rows(f->site);
            // Four rows means the header row plus the three sheets, with no spare row for the new
            // sheet.
            rows->resizeRows(4);
        }
        f->editor.setCurrentNo(QStringLiteral("3"));
        f->commands.navigator().loadSheet();
        // ▶ opens sheet 4, which has no row of its own in the list.
        f->commands.navigator().nextSheet();
        QCOMPARE(f->editor.currentNo(), QStringLiteral("4"));
        f->dialogs.answers = {true};
        // Deleting that unsaved sheet leaves the three stored sheets and their dates unchanged.
        f->commands.sheetList().deleteSheet();
        QCOMPARE(f->site.records.sheetCount(), 3);
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(date(f->site, r), QStringLiteral("2021/08/0%1").arg(r));
    }

    void sortWithUndatedSheets()
    {
        RecordList list;
        // Sheet 1 is dated later than sheet 2 and sheet 3 has no date. The weather column ("w1" to
        // "w3") marks which row moved where.
        const QString dates[] = {QStringLiteral("2021/06/10"), QStringLiteral("2021/06/04"), QString()};
        for (int i = 0; i < 3; ++i) {
            list.setCell(i + 1, kNoColumn, QString::number(i + 1));
            list.setCell(i + 1, kInstructionDateColumn, dates[i]);
            list.setCell(i + 1, kWeatherColumn, QStringLiteral("w%1").arg(i + 1));
        }
        list.setCell(5, kNoColumn, QStringLiteral("5"));  // nothing but a number: no sheet
        // The sort orders by instruction date and renumbers from 1. Old sheet 2 (06/04, w2)
        // becomes No. 1, old sheet 1 becomes No. 2, and the undated sheet with content comes last.
        sortSheets(list);
        QCOMPARE(list.cell(1, kNoColumn), QStringLiteral("1"));
        QCOMPARE(list.cell(1, kInstructionDateColumn), QStringLiteral("2021/06/04"));
        QCOMPARE(list.cell(1, kWeatherColumn), QStringLiteral("w2"));
        QCOMPARE(list.cell(2, kNoColumn), QStringLiteral("2"));
        QCOMPARE(list.cell(2, kInstructionDateColumn), QStringLiteral("2021/06/10"));
        // The undated sheet with content follows the dated ones.
        QCOMPARE(list.cell(3, kNoColumn), QStringLiteral("3"));
        QCOMPARE(list.cell(3, kInstructionDateColumn), QString());
        QCOMPARE(list.cell(3, kWeatherColumn), QStringLiteral("w3"));
        // Row 5 held only a number, so it is not a sheet: every row from 4 on ends up empty, and
        // the header row keeps "No.".
        for (int r = 4; r < list.rows(); ++r)
            QVERIFY(list.rowIsEmpty(r));
        QCOMPARE(list.cell(0, kNoColumn), QStringLiteral("No."));
    }

    void saveChainFollowsTheSheetToItsNewRow()
    {
        auto f = siteWithSheets(3);
        // A new sheet dated before all others becomes sheet 1.
        f->editor.setCurrentNo(QStringLiteral("4"));
        f->commands.navigator().loadSheet();
        // Dated 07/31, the new sheet 4 sorts before every existing sheet, which all start at
        // 08/01.
        f->editor.setField(kInstructionDateColumn, QStringLiteral("2021/07/31"));
        f->editor.setField(kWorkDateColumn, QStringLiteral("2021/07/31"));
        f->editor.setField(workRowColumn(1, WorkField::Content1), QStringLiteral("準備"));
        // The save chain writes the sheet, sorts, and follows the sheet to its new row. The editor
        // ends on No. 1 showing "準備", and the old sheet 1 moves to row 2.
        f->commands.fields().saveChain();
        QCOMPARE(f->editor.currentNo(), QStringLiteral("1"));
        QCOMPARE(f->site.records.sheetCount(), 4);
        QCOMPARE(f->editor.field(workRowColumn(1, WorkField::Content1)), QStringLiteral("準備"));
        for (int r = 1; r <= 4; ++r)
            QCOMPARE(f->site.records.cell(r, kNoColumn), QString::number(r));
        QCOMPARE(date(f->site, 2), QStringLiteral("2021/08/01"));
    }

    void pickInstructionDateFillsTheWorkDate()
    {
        Fixture f;
        f.editor.setCurrentNo(QStringLiteral("1"));
        // The fake dialog returns 2021/06/04 for the calendar.
        f.dialogs.dates = {FakeDialogs::picked(QStringLiteral("2021/06/04"))};
        // Picking the instruction date fills in the work date as the next day, 06/05. The save
        // chain then writes row 1, because both dates are now set.
        f.commands.fields().pickInstructionDate();
        QCOMPARE(f.editor.field(kWorkDateColumn), QStringLiteral("2021/06/05"));
        QCOMPARE(f.editor.dateLabels().workEra, QStringLiteral("令和3年6月5日"));
        QCOMPARE(f.editor.dateLabels().workWeekday, QStringLiteral("土"));
        QCOMPARE(f.editor.dateLabels().instructionEra, QStringLiteral("令和3年6月4日"));
        // The save chain wrote the sheet.
        QCOMPARE(f.site.records.cell(1, kInstructionDateColumn), QStringLiteral("2021/06/04"));
        QCOMPARE(f.site.records.cell(1, kWorkDateColumn), QStringLiteral("2021/06/05"));
    }

    void pickWorkDateFillsTheInstructionDate()
    {
        Fixture f;
        f.editor.setCurrentNo(QStringLiteral("1"));
        f.dialogs.dates = {FakeDialogs::picked(QStringLiteral("2021/06/01"))};
        // Picking the work date fills in the instruction date as the day before: 06/01 gives
        // 05/31, a Monday. The sheet is then written as No. 1.
        f.commands.fields().pickWorkDate();
        QCOMPARE(f.editor.field(kInstructionDateColumn), QStringLiteral("2021/05/31"));
        QCOMPARE(f.editor.dateLabels().instructionWeekday, QStringLiteral("月"));
        QCOMPARE(f.site.records.cell(1, kNoColumn), QStringLiteral("1"));
    }

    void datesOutOfOrderAreDiscarded()
    {
        Fixture f;
        f.editor.setCurrentNo(QStringLiteral("1"));
        // The first pick sets 06/04 and its work date 06/05. The second pick offers 06/01 as the
        // work date.
        f.dialogs.dates = {FakeDialogs::picked(QStringLiteral("2021/06/04")),
                           FakeDialogs::picked(QStringLiteral("2021/06/01")),
                           FakeDialogs::picked(QStringLiteral("2021/06/09"))};
        f.commands.fields().pickInstructionDate();
        // Clearing the messages leaves only those from the second pick: the calendar and then the
        // warning.
        f.dialogs.shown.clear();
        // A work date before the instruction date is refused with a warning. The previous work
        // date, its labels and the stored row all stay unchanged.
        f.commands.fields().pickWorkDate();  // before the instruction date: the work date stays
        QCOMPARE(f.editor.field(kWorkDateColumn), QStringLiteral("2021/06/05"));
        QCOMPARE(f.editor.dateLabels().workEra, QStringLiteral("令和3年6月5日"));
        QCOMPARE(f.editor.dateLabels().workWeekday, QStringLiteral("土"));
        QCOMPARE(f.editor.field(kInstructionDateColumn), QStringLiteral("2021/06/04"));
        QCOMPARE(f.dialogs.shown,
                 (QStringList{QStringLiteral("カレンダー"),
                              QStringLiteral("警告:作業日 2021/06/01 が指示日 2021/06/04 "
                                             "より前になるため、この日付は選べません。作業日は元のままです。")}));
        QCOMPARE(f.site.records.cell(1, kWorkDateColumn), QStringLiteral("2021/06/05"));

        Fixture g;
        g.editor.setCurrentNo(QStringLiteral("1"));
        g.dialogs.dates = {FakeDialogs::picked(QStringLiteral("2021/06/04")),
                           FakeDialogs::picked(QStringLiteral("2021/06/09"))};
        g.commands.fields().pickInstructionDate();
        // A second instruction date after the work date 06/05 is refused in the same way. The last
        // message names the rejected date.
        g.commands.fields().pickInstructionDate();  // after the work date 06/05: the sheet keeps 06/04
        QCOMPARE(g.editor.field(kInstructionDateColumn), QStringLiteral("2021/06/04"));
        QCOMPARE(g.editor.dateLabels().instructionEra, QStringLiteral("令和3年6月4日"));
        QCOMPARE(g.editor.field(kWorkDateColumn), QStringLiteral("2021/06/05"));
        QCOMPARE(g.site.records.cell(1, kInstructionDateColumn), QStringLiteral("2021/06/04"));
        QVERIFY(g.dialogs.shown.last().contains(QStringLiteral("2021/06/09")));
    }

    void closedCalendarChangesNothing()
    {
        Fixture f;
        f.editor.setCurrentNo(QStringLiteral("1"));
        // The first member of the pick being false means the calendar was closed, so no date is
        // set and nothing is written.
        f.dialogs.dates = {DatePick{false, QStringLiteral("        年    月     日"), QStringLiteral("2021/06/04")}};
        f.commands.fields().pickInstructionDate();
        QCOMPARE(f.editor.field(kInstructionDateColumn), QString());
        QCOMPARE(f.site.records.cell(1, kNoColumn), QString());
    }

    void unreadableDateIsReported()
    {
        Fixture f;
        f.editor.setCurrentNo(QStringLiteral("1"));
        // The pick is confirmed but its date cannot be read. The field stays empty, and two
        // messages are shown: the calendar and a warning that names the bad date.
        f.dialogs.dates = {DatePick{true, QStringLiteral("?"), QStringLiteral("2021/13/45")}};
        f.commands.fields().pickInstructionDate();
        QCOMPARE(f.editor.field(kInstructionDateColumn), QString());
        QCOMPARE(f.dialogs.shown.size(), 2);
        QVERIFY(f.dialogs.shown.last().startsWith(QStringLiteral("警告:")));
        QVERIFY(f.dialogs.shown.last().contains(QStringLiteral("2021/13/45")));

        // A stored date that cannot be read keeps what was written.
        auto g = siteWithSheets(2);
        // An unreadable work date stored in row 2 does not stop sheet 1 from being written with
        // its new site name.
        setSiteCell(g->site, 2, kWorkDateColumn, QStringLiteral("2021/99/99"));
        g->editor.setCurrentNo(QStringLiteral("1"));
        g->commands.navigator().loadSheet();
        g->editor.setField(kSiteNameColumn, QStringLiteral("現場"));
        g->commands.fields().writeSheet();
        QCOMPARE(g->site.records.cell(1, kSiteNameColumn), QStringLiteral("現場"));
    }

    // Stepping onto a sheet whose stored date cannot be read shows that sheet's
    // own fields and leaving a field does not write the previous sheet over it.
    void unreadableStoredDateLoadsItsOwnSheet()
    {
        auto f = siteWithSheets(3);
        // Sheet 2's date uses dashes, a form the loader cannot read.
        setSiteCell(f->site, 2, kInstructionDateColumn, QStringLiteral("2021-08-02"));
        f->editor.setCurrentNo(QStringLiteral("1"));
        f->commands.navigator().loadSheet();
        f->dialogs.shown.clear();
        // Stepping onto sheet 2 shows exactly one message, naming the stored date, yet it still
        // loads sheet 2's own content.
        f->commands.navigator().nextSheet();
        QCOMPARE(f->editor.currentNo(), QStringLiteral("2"));
        QCOMPARE(f->dialogs.shown.size(), 1);
        QVERIFY(f->dialogs.shown.first().contains(QStringLiteral("2021-08-02")));
        QCOMPARE(f->editor.field(workRowColumn(1, WorkField::Content1)), QStringLiteral("作業2"));
        // Leaving a field afterwards must not copy the previous sheet's fields onto row 2. Both
        // rows keep their own content.
        f->commands.fields().fieldLeft(workRowColumn(1, WorkField::Content1));
        QCOMPARE(f->site.records.cell(2, workRowColumn(1, WorkField::Content1)), QStringLiteral("作業2"));
        QCOMPARE(f->site.records.cell(1, workRowColumn(1, WorkField::Content1)), QStringLiteral("作業1"));
    }

    void eraRefreshWithOneDate()
    {
        Fixture f;
        f.dialogs.dates = {FakeDialogs::picked(QStringLiteral("2021/06/04"))};
        f.editor.setCurrentNo(QStringLiteral("1"));
        // While the input dialog flag is set, a date pick updates the fields but does not save.
        f.commands.fields().setInputDialogShowing(true);
        f.commands.fields().pickInstructionDate();
        f.editor.setField(kWorkDateColumn, QString());
        // With only the instruction date left, showEraDates clears the work era label and keeps
        // the instruction one.
        f.editor.showEraDates();
        QCOMPARE(f.editor.dateLabels().workEra, QString());
        QCOMPARE(f.editor.dateLabels().instructionEra, QStringLiteral("令和3年6月4日"));
        // While the input dialog shows, a pick does not save.
        QCOMPARE(f.site.records.cell(1, kNoColumn), QString());
    }

    void fieldEvents()
    {
        Fixture f;
        f.editor.setCurrentNo(QStringLiteral("1"));
        f.editor.setField(kSiteNameColumn, QStringLiteral("現場A"));
        // Without dates, leaving a field writes nothing to the list.
        f.commands.fields().fieldLeft(kSiteNameColumn);
        QCOMPARE(f.site.records.cell(1, kSiteNameColumn), QString());  // no dates yet: nothing written

        f.editor.setField(kSiteAgentColumn, QStringLiteral("鈴木"));
        // fillFromCaption leaves a field that already has text unchanged. Once the field is
        // cleared, the same call fills it with the caption value.
        f.editor.fillFromCaption(kSiteAgentColumn);
        QCOMPARE(f.editor.field(kSiteAgentColumn), QStringLiteral("鈴木"));
        f.editor.clearField(kSiteAgentColumn);
        f.editor.fillFromCaption(kSiteAgentColumn);
        QCOMPARE(f.editor.field(kSiteAgentColumn), QStringLiteral("山田太郎"));

        f.editor.fillFromCaption(kFocusLine1Column);
        QCOMPARE(f.editor.field(kFocusLine1Column), QStringLiteral("墜落・転落災害防止の徹底"));
        QCOMPARE(f.editor.field(kFocusLine2Column), QStringLiteral("感電災害防止"));
        f.editor.fillFromCaption(kSiteNameColumn);
        QCOMPARE(f.editor.field(kSiteNameColumn), QStringLiteral("〇〇〇〇新築工事"));

        // Typing a weather without an instruction date opens the date picker.
        f.dialogs.dates = {FakeDialogs::picked(QStringLiteral("2021/06/04"))};
        // A weather entry made while the instruction date is empty opens the calendar. After the
        // pick the sheet is written with its site name and weather.
        f.commands.fields().weatherEdited(QStringLiteral("晴"));
        QCOMPARE(f.dialogs.shown, QStringList{QStringLiteral("カレンダー")});
        QCOMPARE(f.site.records.cell(1, kSiteNameColumn), QStringLiteral("〇〇〇〇新築工事"));
        QCOMPARE(f.site.records.cell(1, kWeatherColumn), QStringLiteral("晴"));

        // With both dates set, leaving a field writes the sheet.
        f.editor.setField(kSiteNameColumn, QStringLiteral("現場B"));
        // With both dates set, leaving a field writes the sheet at once.
        f.commands.fields().fieldLeft(kSiteNameColumn);
        QCOMPARE(f.site.records.cell(1, kSiteNameColumn), QStringLiteral("現場B"));
    }

    void staffFromThePreviousSheet()
    {
        auto f = siteWithSheets(1);
        // The staff values are set directly in row 1, so only copyStaff can bring them into sheet
        // 2.
        setSiteCell(f->site, 1, kSiteAgentColumn, QStringLiteral("山田"));
        setSiteCell(f->site, 1, siteStaffColumn(4), QStringLiteral("伊藤"));
        f->editor.setCurrentNo(QStringLiteral("2"));
        f->commands.navigator().loadSheet();
        f->editor.setField(kInstructionDateColumn, QStringLiteral("2021/08/02"));
        f->editor.setField(kWorkDateColumn, QStringLiteral("2021/08/02"));
        // Sheet 2 is dated before the copy, so the copied agent appears in the editor, the staff
        // column is written to row 2, and the count becomes 2.
        f->commands.carryForward().copyStaff();
        QCOMPARE(f->editor.field(kSiteAgentColumn), QStringLiteral("山田"));
        QCOMPARE(f->site.records.cell(2, siteStaffColumn(4)), QStringLiteral("伊藤"));
        QCOMPARE(f->site.records.sheetCount(), 2);
    }
};

// NIPPO_TEST registers the class with the test runner. The moc include that follows is needed
// because the Q_OBJECT class is declared in this .cpp file.
NIPPO_TEST(SheetEditing)
#include "test_sheeteditor.moc"
