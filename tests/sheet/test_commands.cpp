// The command layer: the one road by which the sheets change, one named step
// of the history per command that changed them, and "modified" as what
// differs from the saved file.
#include "common/text.h"
#include "editing/worklineinput.h"
#include "editing/fileoperations.h"
#include "document/recordlayout.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "document/site.h"
#include "support/sheetfixture.h"
#include "support/siterows.h"
#include "support/testregistry.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <stdexcept>

using namespace nippo;
using namespace nippo::test;

namespace {

// The rows of the open site cannot be reached for writing: the site hands
// out a const list, and only the command layer is its friend.
template<typename S>
concept WritesRowsThrough = requires(S &site)
{
    site.records.setCell(1, 1, QString());
};
template<typename S>
concept ResizesRowsThrough = requires(S &site)
{
    site.records.resizeRows(1);
};
static_assert(!WritesRowsThrough<Site>);
static_assert(!ResizesRowsThrough<Site>);
static_assert(std::is_const_v<std::remove_reference_t<decltype(std::declval<Site &>().records)>>);

// Three sheets of consecutive days, each with a work line, stored through the commands.
struct Commands : SheetFixture {
    QTemporaryDir folder;

    Commands()
    {
        site.settingsFolder = folder.path();
        storeWorkDays(*this, 3);
    }
    void show(int no)
    {
        editor.setCurrentNo(QString::number(no));
        commands.navigator().loadSheet();
    }
    QList<Row> rows() const
    {
        QList<Row> all = site.records.allRows();
        return all.mid(1);
    }
};

}  // namespace

class CommandLayer : public QObject
{
    Q_OBJECT
private slots:
    // Even past the const, a change of the open site's rows outside a
    // command is refused; a list of its own changes freely.
    void rowsChangeOnlyInsideACommand()
    {
        Commands c;
        auto &rows = const_cast<RecordList &>(c.site.records);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, rows.setCell(1, kWeatherColumn, QStringLiteral("雨")));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, rows.resizeRows(2));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, rows.setSheetCount(1));
        QCOMPARE(c.site.records.cell(1, kWeatherColumn), QStringLiteral("晴れ"));
        RecordList own;
        own.setCell(1, kWeatherColumn, QStringLiteral("雨"));
        QCOMPARE(own.cell(1, kWeatherColumn), QStringLiteral("雨"));
    }

    // Sheets replaced whole, as a file read replaces them, leave nothing to undo.
    void replacedSheetsStartTheHistoryAnew()
    {
        Commands c;
        QVERIFY(c.commands.history().count() > 0);
        c.site.replaceRecords(c.site.records.allRows(), c.site.records.sheetCount());
        QCOMPARE(c.commands.history().count(), 0);
        QVERIFY(!c.commands.canUndo());
    }

    // Each command that changes the sheets is exactly one step, under its
    // name, and 元に戻す takes back exactly that command.
    void everyCommandIsOneNamedStep_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("name");
        const char *const names[] = {
            "天候の入力",     "主任技術者の入力", "指示日の変更",      "作業日の変更", "削除",
            "範囲削除",       "昨日と同じ",       "職種のみ複製",      "担当者の複写", "巡視記録の貼り付け",
            "記事の貼り付け", "作業行 2 の登録",  "作業行 1 のクリア", "印鑑の記録",   "現場代理人の入力",
        };
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i << QString::fromUtf8(names[i]);
    }
    void everyCommandIsOneNamedStep()
    {
        QFETCH(int, command);
        QFETCH(QString, name);
        Commands c;
        c.site.writable().seal.name = QStringLiteral("佐藤");
        c.show(3);
        WorkLineInput input(c.site, c.commands, c.dialogs);
        // What the user did before, then the command itself.
        std::function<void()> act;
        switch (command) {
        case 0:
        case 1: {
            const int column = command == 0 ? kWeatherColumn : kChiefEngineerColumn;
            c.editor.setField(column, QStringLiteral("伊藤"));
            act = [&c, column] { c.commands.fields().fieldLeft(column); };
            break;
        }
        case 2:
        case 3:
            c.dialogs.dates = {
                FakeDialogs::picked(command == 2 ? QStringLiteral("2021/06/02") : QStringLiteral("2021/06/04"))};
            act = [&c, command] {
                command == 2 ? c.commands.fields().pickInstructionDate() : c.commands.fields().pickWorkDate();
            };
            break;
        case 4: act = [&c] { c.commands.sheetList().deleteSheet(); }; break;
        case 5:
            c.commands.list().listPressed(1, 0, true);
            c.commands.list().listReleased(2, 0, false);
            c.commands.list().listReleased(2, 0, true);
            act = [&c] { c.commands.sheetList().deleteRange(); };
            break;
        case 6:
        case 7:
            c.show(4);
            act = [&c, command] {
                command == 6 ? c.commands.carryForward().copyPreviousSheet()
                             : c.commands.carryForward().copyTradesOnly();
            };
            break;
        case 8:
            setSiteCell(c.site, 1, kSiteAgentColumn, QStringLiteral("山田"));
            c.show(2);
            act = [&c] { c.commands.carryForward().copyStaff(); };
            break;
        case 9:
        case 10: {
            const int column = command == 9 ? patrolColumn(1) : notesColumn(1);
            c.show(1);
            c.editor.setField(column, QStringLiteral("写し"));
            c.commands.fields().fieldLeft(column);
            command == 9 ? c.commands.carryForward().copyPatrolLines() : c.commands.carryForward().copyNotesLines();
            c.show(3);
            act = [&c, command] {
                command == 9 ? c.commands.carryForward().pastePatrolLines()
                             : c.commands.carryForward().pasteNotesLines();
            };
            break;
        }
        case 11:
            input.openForLine(2);
            input.activate();
            input.setText(WorkLineInput::Trade, QStringLiteral("B設備"));
            input.setText(WorkLineInput::Responsible, QStringLiteral("佐藤"));
            input.setText(WorkLineInput::Confirmation, QStringLiteral("佐藤"));
            input.setText(WorkLineInput::Content1, QStringLiteral("配管"));
            input.setText(WorkLineInput::Planned, QStringLiteral("2"));
            input.setText(WorkLineInput::Actual, QStringLiteral("2"));
            QCOMPARE(input.registerLine(), WorkLineInput::Outcome::Accepted);
            act = [&input] { input.applyToSheet(); };
            break;
        case 12:
            input.openForLine(1);
            input.activate();
            input.clear();
            QCOMPARE(input.registerLine(), WorkLineInput::Outcome::Accepted);
            act = [&input] { input.applyToSheet(); };
            break;
        case 13:
            for (int i = 0; i < kSealValueCount; ++i)
                setSiteCell(c.site, 2, sealColumn(i), QString());
            act = [&c] { c.commands.sheetList().keepPrintedSeals({2}); };
            break;
        case 14:
            c.site.writable().basic.defaultSiteAgent = QStringLiteral("高橋");
            c.dialogs.files = {c.folder.filePath(QStringLiteral("現場"))};
            act = [&c] { QVERIFY(c.commands.storage().saveFile() && c.commands.storage().finishSaving()); };
            break;
        }
        c.dialogs.answers = {true};
        const QList<Row> before = c.rows();
        const int stepsBefore = c.commands.history().count();
        const QString noBefore = c.editor.currentNo();
        act();
        QCOMPARE(c.commands.history().count(), stepsBefore + 1);
        QCOMPARE(c.commands.history().undoText(), name);
        const QList<Row> after = c.rows();
        QVERIFY(after != before);
        // 元に戻す takes back that command, and only that; やり直し makes it again.
        c.commands.undo();
        QCOMPARE(c.rows(), before);
        QCOMPARE(c.editor.currentNo(), noBefore);
        QCOMPARE(c.commands.history().index(), stepsBefore);
        c.commands.redo();
        QCOMPARE(c.rows(), after);
    }

    // A command that leaves the sheets as they were is no step.
    void commandsThatChangeNothingAreNoStep()
    {
        Commands c;
        c.show(3);
        const int steps = c.commands.history().count();
        c.editor.setField(kWeatherColumn, QStringLiteral("晴れ"));  // the text it holds
        c.commands.fields().fieldLeft(kWeatherColumn);
        c.commands.navigator().previousSheet();
        c.commands.navigator().nextSheet();
        c.commands.navigator().showListView();
        c.commands.navigator().showSheetView();
        c.commands.carryForward().pastePatrolLines();  // nothing copied
        c.dialogs.answers = {false};
        c.commands.sheetList().deleteSheet();  // いいえ
        QCOMPARE(c.commands.history().count(), steps);
        // Totals counted again are no change of the sheets either.
        setSiteCell(c.site, 2, totalsColumn(1, 0), QStringLiteral("99"));
        QVERIFY(c.commands.sheetList().recalculateAllTotals());
        QCOMPARE(c.site.records.cell(2, totalsColumn(1, 0)), QStringLiteral("2"));
        QCOMPARE(c.commands.history().count(), 0);
    }

    // 保存 marks the saved state and is no step: 元に戻す after it takes back
    // the last real change, やり直し survives it, and "modified" follows the file.
    void saveIsNoStep()
    {
        Commands c;
        c.site.writable().basic.noAutoSiteAgent = true;  // the save fills in nothing of its own
        c.show(3);
        c.editor.setField(kWeatherColumn, QStringLiteral("雨"));
        c.commands.fields().fieldLeft(kWeatherColumn);
        c.editor.setField(siteStaffColumn(1), QStringLiteral("山田"));  // not stored yet
        const int steps = c.commands.history().count();
        c.dialogs.files = {c.folder.filePath(QStringLiteral("現場"))};
        QVERIFY(c.commands.storage().saveFile() && c.commands.storage().finishSaving());
        // The typing was stored as its own step before the file was written.
        QCOMPARE(c.commands.history().count(), steps + 1);
        QCOMPARE(c.commands.history().undoText(), QStringLiteral("現場担当者の入力"));
        QVERIFY(!c.site.isModified());
        QVERIFY(c.commands.history().isClean());

        c.commands.undo();
        QCOMPARE(c.site.records.cell(3, siteStaffColumn(1)), QString());
        QVERIFY(c.site.isModified());
        c.commands.undo();
        QCOMPARE(c.site.records.cell(3, kWeatherColumn), QStringLiteral("晴れ"));
        c.commands.redo();
        c.commands.redo();
        QCOMPARE(c.site.records.cell(3, siteStaffColumn(1)), QStringLiteral("山田"));
        QVERIFY(!c.site.isModified());
        // A save between them leaves what can be made again.
        c.commands.undo();
        c.dialogs.files = {c.folder.filePath(QStringLiteral("現場"))};
        QVERIFY(c.commands.storage().saveFile() && c.commands.storage().finishSaving());
        QVERIFY(c.commands.canRedo());
        c.commands.redo();
        QCOMPARE(c.site.records.cell(3, siteStaffColumn(1)), QStringLiteral("山田"));
        QVERIFY(c.site.isModified());
        // Put back by hand, the site equals its file again.
        c.editor.setField(siteStaffColumn(1), QString());
        c.commands.fields().fieldLeft(siteStaffColumn(1));
        QVERIFY(!c.site.isModified());
    }

    // Undo with typing on screen takes back the typing, as a step that
    // やり直し brings back; typing that cannot be stored is dropped from the screen.
    void undoTakesBackTheTyping()
    {
        Commands c;
        c.show(2);
        const int steps = c.commands.history().count();
        c.editor.setField(notesColumn(2), QStringLiteral("書きかけ"));
        QVERIFY(c.commands.canUndo());
        QCOMPARE(c.commands.undoText(), QStringLiteral("記事の入力"));
        c.commands.undo();
        QCOMPARE(c.editor.field(notesColumn(2)), QString());
        QVERIFY(!c.editor.hasUnwrittenEdits());
        QCOMPARE(c.commands.history().count(), steps + 1);
        QCOMPARE(c.commands.history().index(), steps);
        QCOMPARE(c.commands.redoText(), QStringLiteral("記事の入力"));
        c.commands.redo();
        QCOMPARE(c.editor.field(notesColumn(2)), QStringLiteral("書きかけ"));
        QCOMPARE(c.site.records.cell(2, notesColumn(2)), QStringLiteral("書きかけ"));

        // On the new sheet without a date, a focus line is nothing to store.
        c.show(4);
        c.editor.setField(kFocusLine1Column, QStringLiteral("足元"));
        const QList<Row> before = c.rows();
        c.commands.undo();
        QCOMPARE(c.editor.field(kFocusLine1Column), c.site.records.cell(3, kFocusLine1Column));
        QCOMPARE(c.rows(), before);
    }

    // ▶ onto a new sheet shows the trades of the day before without storing
    // them; ◀ leaves nothing behind, and the first thing written stores them.
    void carriedTradesAreShownNotStored()
    {
        Commands c;
        c.site.writable().basic.carryTradesForward = true;
        c.show(3);
        const QList<Row> before = c.rows();
        const int steps = c.commands.history().count();
        c.commands.navigator().nextSheet();
        QCOMPARE(c.editor.currentNo(), QStringLiteral("4"));
        QCOMPARE(c.editor.field(workRowColumn(1, WorkField::Trade)), QStringLiteral("A電気"));
        QVERIFY(c.editor.showsCarriedTrades());
        QVERIFY(!c.editor.hasUnwrittenEdits());
        c.commands.navigator().previousSheet();
        QCOMPARE(c.rows(), before);
        QCOMPARE(c.site.records.sheetCount(), 3);
        QCOMPARE(c.commands.history().count(), steps);
        QVERIFY(!c.commands.canUndo() || c.commands.undoText() != QStringLiteral("職種のみ複製"));

        // Nor does a save, which shows the default site agent there too.
        c.commands.navigator().nextSheet();
        c.dialogs.files = {c.folder.filePath(QStringLiteral("現場"))};
        QVERIFY(c.commands.storage().saveFile() && c.commands.storage().finishSaving());
        QCOMPARE(c.site.records.sheetCount(), 3);
        QCOMPARE(c.editor.field(kSiteAgentColumn), c.site.basic.defaultSiteAgent);
        QCOMPARE(c.commands.history().count(), steps);

        c.editor.setField(kSiteNameColumn, QStringLiteral("駅前ビル"));
        c.commands.fields().fieldLeft(kSiteNameColumn);
        QCOMPARE(c.site.records.sheetCount(), 4);
        QCOMPARE(c.site.records.cell(4, workRowColumn(1, WorkField::Trade)), QStringLiteral("A電気"));
        QCOMPARE(c.commands.history().undoText(), QStringLiteral("現場名の入力"));
    }

    // 登録 with the line's own six fields empty clears the line, whatever
    // the weather and dates say.
    void registerWithEmptyLineClearsIt_data()
    {
        QTest::addColumn<QString>("planned");
        QTest::addColumn<QString>("inspection");
        QTest::newRow("all empty") << QString() << QString();
        QTest::newRow("planned and inspection left") << QStringLiteral("3") << QStringLiteral("良");
    }
    void registerWithEmptyLineClearsIt()
    {
        QFETCH(QString, planned);
        QFETCH(QString, inspection);
        Commands c;
        c.show(2);
        WorkLineInput input(c.site, c.commands, c.dialogs);
        input.openForLine(1);
        input.activate();
        input.clear();
        input.setText(WorkLineInput::Planned, planned);
        input.setText(WorkLineInput::Inspection, inspection);
        QVERIFY(!input.text(WorkLineInput::Weather).isEmpty());
        QCOMPARE(input.registerLine(), WorkLineInput::Outcome::Accepted);
        input.applyToSheet();
        for (int f = 0; f < kWorkFieldsPerRow; ++f)
            QVERIFY(isBlank(c.site.records.cell(2, workRowColumn(1, WorkField(f)))));
        QVERIFY(isBlank(c.site.records.cell(2, overtimeColumn(1))));
        QCOMPARE(c.site.records.cell(2, kWeatherColumn), QStringLiteral("晴れ"));
        QCOMPARE(c.commands.history().undoText(), QStringLiteral("作業行 1 のクリア"));
        // The totals no longer count the line.
        QCOMPARE(c.site.records.cell(2, totalsColumn(3, 0)), QStringLiteral("1"));
        c.commands.undo();
        QCOMPARE(c.site.records.cell(2, workRowColumn(1, WorkField::Content1)), QStringLiteral("配線2"));
    }


    // The list's views hear which rows changed, never a reset while the
    // site is edited; a model tester checks every signal on the way.
    // Opening a file shows the list preview from its first sheet, whichever
    // sheet the list showed before.
    void openingPreviewsTheFirstSheet()
    {
        SheetFixture c;
        const QString path = QStringLiteral(NIPPO_TEST_DATA "/ten_sheets.poo");
        QVERIFY(c.commands.storage().openNamedFile(path));
        QCOMPARE(c.commands.list().previewRow(), 1);
        c.commands.list().listPressed(6, 0, true);
        c.commands.list().listReleased(6, 0, false);
        QCOMPARE(c.commands.list().previewRow(), 6);
        QVERIFY(c.commands.storage().openNamedFile(path));
        QCOMPARE(c.commands.list().previewRow(), 1);
    }

    void viewsHearWhatChanged()
    {
        Commands c;
        QAbstractItemModel *model = c.site.listModel();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);

        c.show(2);
        c.editor.setField(patrolColumn(2), QStringLiteral("巡回"));
        c.commands.fields().fieldLeft(patrolColumn(2));
        QCOMPARE(changes.size(), 1);
        // View row 1 is list row 2, the only row written.
        QCOMPARE(changes.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(changes.first().at(1).toModelIndex().row(), 1);

        changes.clear();
        c.dialogs.answers = {true};
        c.commands.sheetList().deleteSheet();
        QVERIFY(!changes.isEmpty());
        // Sheet 3 moved up into row 2: the rows from there on changed.
        QCOMPARE(changes.last().at(0).toModelIndex().row(), 1);
        // The emptied row left the list at its end.
        QCOMPARE(removed.size(), 1);
        QCOMPARE(model->rowCount(), c.site.records.rows() - 1);

        c.commands.undo();
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(model->rowCount(), c.site.records.rows() - 1);
        QCOMPARE(model->index(1, kWorkDateColumn).data().toString(), QStringLiteral("2021/06/02"));
        QCOMPARE(resets.size(), 0);
    }
};

NIPPO_TEST(CommandLayer)
#include "test_commands.moc"
