#include "settings/masterlisteditor.h"
#include "sheet/sheeteditor.h"
#include "sheet/site.h"
#include "support/fakedialogs.h"
#include "support/testregistry.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace nippo;
using nippo::test::FakeDialogs;
using List = MasterListEditor::List;
using Field = MasterListEditor::Field;
using Mode = MasterListEditor::Mode;

namespace {

struct Fixture {
    QTemporaryDir folder;
    Site site;
    FakeDialogs dialogs;
    SheetEditor sheet{site, dialogs};
    MasterListEditor lists{site, sheet, dialogs};

    Fixture() { site.settingsFolder = folder.path(); }

    void click(List list, int row)
    {
        lists.pressed(list, row, 0);
        lists.released(list, row, 0);
    }
    void select(List list, int from, int to)
    {
        lists.pressed(list, from, 0);
        lists.released(list, to, 0);
    }
    QString slot(int s) { return lists.instructions().cell(s, 0); }
    QString contentSlot(int row, int s) { return site.contentList.cell(row, instructionSlotColumn(s)); }
};

} // namespace

class MasterLists : public QObject
{
    Q_OBJECT
private slots:
    void releaseFillsTheEntryFields()
    {
        Fixture f;
        TextTable &workers = f.site.basicWorkers;
        workers.setRow(2, {QStringLiteral("2"), QStringLiteral("A電気"), QStringLiteral(" "), QStringLiteral("\u3000"), {}});
        f.click(List::BasicWorkers, 2);
        QCOMPARE(f.lists.field(Field::WorkerNo), QStringLiteral("2"));
        QCOMPARE(f.lists.field(Field::Trade), QStringLiteral("A電気"));
        QCOMPARE(f.lists.field(Field::Responsible), QString());
        QCOMPARE(f.lists.field(Field::Confirmer), QString());
        // A release outside the cells changes nothing.
        f.lists.released(List::BasicWorkers, -1, 0);
        QCOMPARE(f.lists.field(Field::Trade), QStringLiteral("A電気"));
    }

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
        QCOMPARE(workers.size() + contents.size() + closing.size(), 0);
    }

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

    void pickingAWorker()
    {
        Fixture f;
        f.site.basicWorkers.setRow(1, {QStringLiteral("1"), QStringLiteral("A電気"), QStringLiteral("田中"),
                                       QStringLiteral("鈴木"), {}});
        f.lists.setMode(Mode::PickWorker);
        QSignalSpy picked(&f.lists, &MasterListEditor::workerPicked);
        QSignalSpy closing(&f.lists, &MasterListEditor::closeRequested);
        f.click(List::BasicWorkers, 1);
        f.lists.doubleClicked(List::BasicWorkers);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first(), (QVariantList{QStringLiteral("A電気"), QStringLiteral("田中"), QStringLiteral("鈴木")}));
        QCOMPARE(closing.size(), 1);
    }

    void decideContentChoosesTheSlot_data()
    {
        QTest::addColumn<int>("filled");
        QTest::addColumn<int>("releasedSlot");
        QTest::addColumn<int>("expectedSlot");
        QTest::newRow("released slot") << 3 << 2 << 2;
        QTest::newRow("after the filled ones") << 3 << 0 << 4;
        QTest::newRow("all full") << 25 << 0 << 26;
    }
    void decideContentChoosesTheSlot()
    {
        QFETCH(int, filled);
        QFETCH(int, releasedSlot);
        QFETCH(int, expectedSlot);
        Fixture f;
        QList<QString> row = f.site.contentList.row(1);
        for (int s = 1; s <= filled; ++s)
            row[instructionSlotColumn(s)] = QStringLiteral("指示%1").arg(s);
        f.site.contentList.setRow(1, row);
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

    void emptyInstructionErasesTheReleasedSlot()
    {
        Fixture f;
        QList<QString> row = f.site.contentList.row(1);
        row[instructionSlotColumn(1)] = QStringLiteral("a");
        row[instructionSlotColumn(2)] = QStringLiteral("b");
        f.site.contentList.setRow(1, row);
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
        QList<QString> second = f.site.contentList.row(2);
        second[1] = QStringLiteral("配管");
        second[instructionSlotColumn(1)] = QStringLiteral("火気注意");
        f.site.contentList.setRow(2, second);
        f.click(List::Content, 1);
        f.click(List::Instruction, 1);
        f.click(List::Content, 2);  // Edit3 is emptied
        f.lists.decideContent();
        // The empty text goes after the filled slot, never over it.
        QCOMPARE(f.contentSlot(2, 1), QStringLiteral("火気注意"));
        QCOMPARE(f.contentSlot(2, 2), QString());
    }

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
        QCOMPARE(picked.first(), (QVariantList{true, QStringLiteral("３階 掘削範囲の墨出し作業"), QStringLiteral("足元注意")}));
        QCOMPARE(f.lists.field(Field::HandedContent), QString());
    }

    void contentRowMenus()
    {
        Fixture f;
        TextTable &contents = f.site.contentList;
        contents.reset(4);
        contents.setRow(0, {QStringLiteral("No."), QStringLiteral("作 業 内 容")});
        for (int r = 1; r <= 3; ++r)
            contents.setRow(r, {QString::number(r), QStringLiteral("c%1").arg(r)});
        f.click(List::Content, 2);
        f.lists.insertContentRow();
        QCOMPARE(contents.rows(), 5);
        QCOMPARE(contents.cell(2, 1), QString());
        QCOMPARE(contents.cell(3, 1), QStringLiteral("c2"));
        QCOMPARE(contents.cell(4, 1), QStringLiteral("c3"));
        QCOMPARE(contents.cell(2, 0), QStringLiteral("2"));
        QCOMPARE(contents.cell(4, 0), QString());  // the new last row has no No.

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

        f.select(List::Instruction, 2, 3);
        f.lists.removeInstructionSlots();
        QCOMPARE(f.slot(2), QStringLiteral("s3"));
        QCOMPARE(f.slot(23), QString());
        QCOMPARE(f.slot(25), QString());
    }

    void eraseWorkerRows()
    {
        Fixture f;
        TextTable &workers = f.site.basicWorkers;
        workers.reset(5);
        for (int r = 1; r <= 4; ++r)
            workers.setRow(r, {QString::number(r), QStringLiteral("w%1").arg(r), {}, {}, QStringLiteral("x%1").arg(r)});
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
        TextTable &workers = f.site.basicWorkers;
        workers.reset(4);
        workers.setRow(1, {QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), {}});
        workers.setRow(2, {QStringLiteral("2"), QStringLiteral("D"), QString(), QStringLiteral("F"), {}});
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

    void activationRenumbersAndFills()
    {
        Fixture f;
        f.lists.activate();
        QCOMPARE(f.site.basicWorkers.cell(500, 0), QStringLiteral("500"));
        QCOMPARE(f.lists.field(Field::ContentNo), QStringLiteral("1"));
        QCOMPARE(f.lists.field(Field::Content), QStringLiteral("掘削範囲の墨出し作業"));
        QCOMPARE(f.lists.field(Field::HandedContent), QStringLiteral("掘削範囲の墨出し作業"));
    }
};

NIPPO_TEST(MasterLists)
#include "test_masterlists.moc"
