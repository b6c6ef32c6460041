/*
 * Drives the settings form through QtTest and checks both what the widgets show and what the
 * settings files hold once read back. Each test slot builds its own Forms fixture, then works the
 * form with real mouse clicks, key presses and context-menu choices. The helpers serve those
 * steps: clickCell hits a grid row, chooseFromNextMenu answers the popup that a later click opens,
 * and fillRows and rowTexts turn TextTable rows into "a|b|c" texts and back. Anything that blocks,
 * such as a form opened from the main window or a context menu, must have its answer queued first.
 * That is why QTimer::singleShot or chooseFromNextMenu always comes before the call that opens it.
 */
#include "document/settingsfiles.h"
#include "ui/settingsform.h"
#include "document/site.h"
#include "common/text.h"
#include "app/mainwindow.h"
#include "support/forms.h"
#include "support/testregistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace nippo;
using namespace nippo::test;

namespace {

// The fixture every slot builds, a MainForms constructed with false; each test creates its own
// instance and uses its main, settings, site and folder members.
struct Forms : MainForms {
    Forms() : MainForms(false) {}
};

// Clicks a cell of a grid: press and release on its viewport.
void clickCell(QTableView *grid, int viewRow, Qt::MouseButton button = Qt::LeftButton)
{
    // Column 1 is used rather than column 0, so the click lands on the first text column and not
    // the No. column; viewRow is zero-based, so list row r is view row r - 1.
    const QRect rect = grid->visualRect(grid->model()->index(viewRow, 1));
    QTest::mouseClick(grid->viewport(), button, {}, rect.center());
}

// Chooses an item of the context menu that opens next.
void chooseFromNextMenu(const QString &itemName)
{
    // The probe yields null unless the active popup is a QMenu; callers set this up before the
    // right click that opens the menu, so the handler is in place when the menu appears.
    const auto popupMenu = []() -> QWidget * { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    whenReady(popupMenu, [itemName](QWidget *widget) {
        auto *menu = static_cast<QMenu *>(widget);
        // Actions are matched by objectName, so itemName must be a menu item's object name, not
        // its caption.
        for (QAction *action : menu->actions()) {
            if (action->objectName() == itemName) {
                action->trigger();
                menu->close();
                return;
            }
        }
        // No match, as with the name "none", only closes the menu; tests use this to open a menu
        // just for its effect on the selection.
        menu->close();
    });
}

// A list's rows 1..count as "column 1|column 2|column 3" (contents: the
// content and its first two slots), blank cells as empty texts.
QStringList rowTexts(const TextTable &list, bool contents, int count)
{
    // Any cell that isBlank accepts counts as empty, so a blank cell and an empty one compare
    // alike.
    const auto shown = [](const QString &cell) { return isBlank(cell) ? QString() : cell; };
    QStringList texts;
    // Counting starts at 1, as in fillRows; the loop never reads row 0.
    for (int r = 1; r <= count; ++r) {
        // Rows past the table's end still give "||", so the result always has count entries.
        // Example: count 12 on a table with rows() of 4 gives rows 1..3 from cells and nine "||".
        if (r >= list.rows()) {
            texts << QStringLiteral("||");
            continue;
        }
        // A content row yields its name and instruction slots 1 and 2; a worker row yields columns
        // 1..3. For example, worker row {"1","A社","田中","鈴木",""} becomes "A社|田中|鈴木".
        const QStringList cells = contents
            ? QStringList{shown(list.cell(r, 1)), shown(list.cell(r, instructionSlotColumn(1))),
                          shown(list.cell(r, instructionSlotColumn(2)))}
            : QStringList{shown(list.cell(r, 1)), shown(list.cell(r, 2)), shown(list.cell(r, 3))};
        texts << cells.join(QLatin1Char('|'));
    }
    return texts;
}

// Fills rows 1..3 of a list from "a|b|c" texts.
void fillRows(TextTable &list, bool contents, const QStringList &texts)
{
    // Writes one row per text, as many as texts holds; row r must already exist, since it is read
    // with list.row first.
    for (int r = 1; r <= texts.size(); ++r) {
        // Each text needs three '|'-separated parts, because cells[2] is indexed; "c2|c2指示1|"
        // splits into three parts with an empty last one.
        const QStringList cells = texts[r - 1].split(QLatin1Char('|'));
        QList<QString> row = list.row(r);
        // Column 0 gets the row's own number, the value the No. field shows.
        row[0] = QString::number(r);
        row[1] = cells[0];
        row[contents ? instructionSlotColumn(1) : 2] = cells[1];
        row[contents ? instructionSlotColumn(2) : 3] = cells[2];
        list.setRow(r, row);
    }
}

// Rows compared after a save; the paste case writes row 10, so the compared range has to reach
// past it and cover the rows below as well.
constexpr int kComparedRows = 12;

}  // namespace

class SettingsFormTest : public QObject
{
    Q_OBJECT
private slots:
    // Opening basic settings through N8 shows the decide button captioned 保存 at one position;
    // after closing, both decide buttons read 選択決定 again and the button and panel sit at the pick
    // layout's positions.
    void basicSettingsRestoresThePickLayout()
    {
        Forms f;
        auto *decide = f.settings->findChild<QPushButton *>(QStringLiteral("Button23"));
        auto *contentDecide = f.settings->findChild<QPushButton *>(QStringLiteral("Button3"));
        auto *panel = f.settings->findChild<QWidget *>(QStringLiteral("Panel19"));
        QString captionWhileShown;
        int topWhileShown = 0;
        // Queued before the trigger, this runs while the form is shown. Clicking Button4 closes
        // it, and only then does the trigger return, so the values read here show the layout while
        // the form was open.
        QTimer::singleShot(0, [&] {
            captionWhileShown = decide->text();
            topWhileShown = decide->y();
            f.settings->findChild<QPushButton *>(QStringLiteral("Button4"))->click();
        });
        f.main.findChild<QAction *>(QStringLiteral("N8"))->trigger();
        QCOMPARE(captionWhileShown, QStringLiteral("保存"));
        QCOMPARE(topWhileShown, 215);
        QCOMPARE(decide->text(), QStringLiteral("選択決定"));
        QCOMPARE(contentDecide->text(), QStringLiteral("選択決定"));
        QCOMPARE(decide->y(), 170);
        QCOMPARE(panel->y(), 165);
    }

    // Button49 opens the settings form in a seal-only mode. The header panel shows and the tab bar
    // and settings group hide; closing with Button28 brings them back and saves.
    void sealModeFromTheSheet()
    {
        Forms f;
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        auto *tabBar = f.settings->findChild<QWidget *>(QStringLiteral("Panel7"));
        auto *sealGroup = f.settings->findChild<QWidget *>(QStringLiteral("GroupBox3"));
        auto *settingsGroup = f.settings->findChild<QWidget *>(QStringLiteral("GroupBox2"));
        const QPoint sealPlace = sealGroup->pos();
        bool headerShown = false;
        bool tabBarHidden = false;
        bool settingsGroupHidden = false;
        // Read while the form is open, as in basicSettingsRestoresThePickLayout, because the click
        // on Button49 only returns after Button28 has closed the form.
        QTimer::singleShot(0, [&] {
            headerShown = f.settings->findChild<QWidget *>(QStringLiteral("Panel12"))->isVisible();
            tabBarHidden = !tabBar->isVisible();
            settingsGroupHidden = !settingsGroup->isVisible();
            f.settings->findChild<QPushButton *>(QStringLiteral("Button28"))->click();
        });
        // Seal use is off: the thin button under the agent's box opens the seal editor.
        f.main.findChild<QPushButton *>(QStringLiteral("Button49"))->click();
        QVERIFY(headerShown);
        QVERIFY(tabBarHidden);
        QVERIFY(settingsGroupHidden);
        // isVisibleTo the form is used because the form itself is hidden by now; it checks each
        // child's own state relative to the form.
        QVERIFY(tabBar->isVisibleTo(f.settings.get()));
        QVERIFY(settingsGroup->isVisibleTo(f.settings.get()));
        // The seal group must not have moved while the other parts were hidden.
        QCOMPARE(sealGroup->pos(), sealPlace);
        QVERIFY(!f.settings->findChild<QWidget *>(QStringLiteral("Panel12"))->isVisibleTo(f.settings.get()));
        // 閉じる saved the settings files.
        QVERIFY(QFile::exists(f.folder.filePath(QStringLiteral("setutei.inn"))));
        QVERIFY(QFile::exists(f.folder.filePath(QStringLiteral("setutei2.inn"))));
    }

    // Checking CheckBox4 sets the site's seal flag and hides the site agent in print options. On
    // the main sheet it swaps Edit2 for Image3 and Button44, hides Button49 and disables
    // CheckBox3.
    void sealUseShowsTheSealOnTheSheet()
    {
        Forms f;
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        auto *use = f.settings->findChild<QCheckBox *>(QStringLiteral("CheckBox4"));
        use->click();
        QVERIFY(f.site.basic.useSealImage);
        QVERIFY(f.site.printOptions.hideSiteAgent);
        QVERIFY(!f.main.findChild<QWidget *>(QStringLiteral("Edit2"))->isVisible());
        QVERIFY(f.main.findChild<QWidget *>(QStringLiteral("Image3"))->isVisible());
        QVERIFY(f.main.findChild<QWidget *>(QStringLiteral("Button44"))->isVisible());
        QVERIFY(!f.main.findChild<QWidget *>(QStringLiteral("Button49"))->isVisible());
        QVERIFY(!f.main.findChild<QCheckBox *>(QStringLiteral("CheckBox3"))->isEnabled());
        auto *image = f.main.findChild<QLabel *>(QStringLiteral("Image3"));
        // The seal image is pinned to a 30×30 pixmap.
        QCOMPARE(image->pixmap().size(), QSize(30, 30));
        // Enter passes over the hidden name field.
        auto *siteName = f.main.findChild<QWidget *>(QStringLiteral("Edit1"));
        siteName->setFocus();
        QTest::keyClick(siteName, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit3"));
    }

    // Button17 makes row 0 current again, here moving from view row 5.
    void basicDataMakesRowOneCurrent()
    {
        Forms f;
        f.settings->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.settings.get()));
        QTableView *grid = f.settings->grid(MasterListEditor::List::BasicWorkers);
        grid->setCurrentIndex(grid->model()->index(5, 1));
        f.settings->findChild<QPushButton *>(QStringLiteral("Button17"))->click();
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    // Copy and paste use tab-separated cells ending in CRLF and take only columns 1..3; the fifth,
    // empty cell of the row is not copied.
    void copyAndPasteWorkersThroughTheClipboard()
    {
        Forms f;
        TextTable &workers = f.site.writable().basicWorkers;
        workers.setRow(
            1, {QStringLiteral("1"), QStringLiteral("A電気"), QStringLiteral("田中"), QStringLiteral("鈴木"), {}});
        f.settings->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.settings.get()));
        QTableView *grid = f.settings->grid(MasterListEditor::List::BasicWorkers);
        // Selecting the row first makes the right click fall inside the marked range, so the menu
        // acts on that row.
        grid->selectRow(0);
        chooseFromNextMenu(QStringLiteral("MenuItem6"));
        clickCell(grid, 0, Qt::RightButton);
        // QTRY_COMPARE waits because the menu item is triggered by the whenReady handler, not
        // synchronously.
        QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("A電気\t田中\t鈴木\r\n"));

        // View row 3 is list row 4, which the paste fills, as the cell checks below show.
        grid->setCurrentIndex(grid->model()->index(3, 0));
        chooseFromNextMenu(QStringLiteral("MenuItem7"));
        clickCell(grid, 3, Qt::RightButton);
        QTRY_COMPARE(workers.cell(4, 1), QStringLiteral("A電気"));
        QCOMPARE(workers.cell(4, 3), QStringLiteral("鈴木"));
        // The entry fields show the released row.
        clickCell(grid, 3);
        QCOMPARE(f.settings->findChild<QLineEdit *>(QStringLiteral("Edit187"))->text(), QStringLiteral("A電気"));
    }

    // A row menu item, then 保存 without touching the entry fields: the
    // settings files read back hold exactly the lists as the user left them.
    void rowOperationThenSave_data()
    {
        // Each case gives the list kind, the menu item's object name, clipboard text to set first
        // (empty leaves it alone), a 1-based list row, the expected saved rows and the entry
        // field's text afterwards.
        QTest::addColumn<bool>("contents");
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("expected");  // rows 1..: column 1|2|3
        QTest::addColumn<QString>("entry");  // 職種(社名) or 作業内容 afterwards
        const QStringList workers{QStringLiteral("A社|田中|鈴木"), QStringLiteral("B建設|佐藤|高橋"),
                                  QStringLiteral("C工業|伊藤|渡辺")};
        const QStringList contents{QStringLiteral("c1|c1指示1|c1指示2"), QStringLiteral("c2|c2指示1|"),
                                   QStringLiteral("c3|c3指示1|c3指示2")};
        const auto padded = [](QStringList rows) {
            while (rows.size() < kComparedRows)
                rows << QStringLiteral("||");
            return rows;
        };
        // N6 removes worker 2 and shifts the rest up, so row 2 then holds C工業, which the entry
        // field shows.
        QTest::newRow("消去 worker 2") << false << QStringLiteral("N6") << QString() << 2
                                       << padded({workers[0], workers[2]}) << QStringLiteral("C工業");
        QStringList pasted = padded(workers);
        // Index 9 is list row 10, the only row the paste changes; the other rows keep their data.
        pasted[9] = QStringLiteral("X社|山本|中村");
        QTest::newRow("貼付 worker 10") << false << QStringLiteral("MenuItem7") << QStringLiteral("X社\t山本\t中村")
                                        << 10 << pasted << QStringLiteral("X社");
        // N2 removes a content row; deleting the last one (row 3) leaves row 2 marked, so its name
        // c2 shows.
        QTest::newRow("行削除 content 2") << true << QStringLiteral("N2") << QString() << 2
                                          << padded({contents[0], contents[2]}) << QStringLiteral("c3");
        QTest::newRow("行削除 last content") << true << QStringLiteral("N2") << QString() << 3
                                             << padded({contents[0], contents[1]}) << QStringLiteral("c2");
        // N1 inserts a blank row at 2 and pushes c2 and c3 down, so the entry field is empty.
        QTest::newRow("行追加 content 2")
            << true << QStringLiteral("N1") << QString() << 2
            << padded({contents[0], QStringLiteral("||"), contents[1], contents[2]}) << QString();
    }
    void rowOperationThenSave()
    {
        QFETCH(bool, contents);
        QFETCH(QString, menuItem);
        QFETCH(QString, clipboard);
        QFETCH(int, row);
        QFETCH(QStringList, expected);
        QFETCH(QString, entry);
        Forms f;
        // The reference points into the fixture's site, so fillRows changes the data the form
        // loads when shown.
        TextTable &list = contents ? f.site.writable().contentList : f.site.writable().basicWorkers;
        const QStringList initial = contents
            ? QStringList{QStringLiteral("c1|c1指示1|c1指示2"), QStringLiteral("c2|c2指示1|"),
                          QStringLiteral("c3|c3指示1|c3指示2")}
            : QStringList{QStringLiteral("A社|田中|鈴木"), QStringLiteral("B建設|佐藤|高橋"),
                          QStringLiteral("C工業|伊藤|渡辺")};
        if (contents)
            list.reset(4);
        fillRows(list, contents, initial);
        f.settings->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.settings.get()));
        f.settings->showPage(contents ? SettingsForm::Page::Contents : SettingsForm::Page::Workers);
        if (!clipboard.isEmpty())
            QApplication::clipboard()->setText(clipboard);
        QTableView *grid =
            f.settings->grid(contents ? MasterListEditor::List::Content : MasterListEditor::List::BasicWorkers);
        // The left click first marks the row, so the right click after it opens the menu inside
        // that mark.
        clickCell(grid, row - 1);
        chooseFromNextMenu(menuItem);
        clickCell(grid, row - 1, Qt::RightButton);

        const QString entryName = contents ? QStringLiteral("Edit2") : QStringLiteral("Edit187");
        QCOMPARE(f.settings->findChild<QLineEdit *>(entryName)->text(), entry);
        // The marked row is the one the No. field names.
        const QString no =
            f.settings->findChild<QLineEdit *>(contents ? QStringLiteral("Edit1") : QStringLiteral("Edit186"))->text();
        // The No. field is 1-based; minus one gives the view row that must be the single selected
        // one.
        QVERIFY(grid->selectionModel()->isRowSelected(no.toInt() - 1, {}));
        QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);

        // Button3 saves the content page and Button23 the worker page, the buttons named in the
        // entry checks.
        f.settings->findChild<QPushButton *>(contents ? QStringLiteral("Button3") : QStringLiteral("Button23"))
            ->click();
        // A fresh Site pointed at the fixture's folder reads back only what the save wrote to
        // disk.
        Site readBack;
        readBack.settingsFolder = f.folder.path();
        QVERIFY2(SettingsFiles().load(readBack), "settings files written");
        QCOMPARE(rowTexts(contents ? readBack.contentList : readBack.basicWorkers, contents, kComparedRows), expected);
        // The other list is untouched.
        if (contents)
            QCOMPARE(rowTexts(readBack.basicWorkers, false, 3), QStringList(3, QStringLiteral("||")));
    }

    // Instruction slot menus change the working copy; 保存 stores it as shown.
    void instructionOperationThenSave_data()
    {
        // Each case gives the slot menu item, the 1-based slot right-clicked, the four saved
        // slots, and Edit3's text afterwards.
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QStringList>("expected");  // slots 1..4
        QTest::addColumn<QString>("entry");  // 安全衛生指示事項情報 afterwards
        // MenuItem2 on slot 1 moves s2 and s3 up one slot and empties slot 3; the entry field then
        // shows s2.
        QTest::newRow("繰り上げ 1") << QStringLiteral("MenuItem2") << 1
                                    << QStringList{QStringLiteral("s2"), QStringLiteral("s3"), {}, {}}
                                    << QStringLiteral("s2");
        // MenuItem1 on slot 2 inserts an empty slot there and pushes s2 and s3 down to slots 3 and
        // 4.
        QTest::newRow("割り込み 2") << QStringLiteral("MenuItem1") << 2
                                    << QStringList{QStringLiteral("s1"), {}, QStringLiteral("s2"), QStringLiteral("s3")}
                                    << QString();
    }
    void instructionOperationThenSave()
    {
        QFETCH(QString, menuItem);
        QFETCH(int, slot);
        QFETCH(QStringList, expected);
        QFETCH(QString, entry);
        Forms f;
        // Only the instruction slots of content row 1 are replaced; its name column keeps the
        // fixture's text, which is checked after the reload.
        QList<QString> content = f.site.contentList.row(1);
        for (int s = 1; s <= 3; ++s)
            content[instructionSlotColumn(s)] = QStringLiteral("s%1").arg(s);
        f.site.writable().contentList.setRow(1, content);
        f.settings->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.settings.get()));
        f.settings->showPage(SettingsForm::Page::Contents);
        clickCell(f.settings->grid(MasterListEditor::List::Content), 0);
        QTableView *slotGrid = f.settings->grid(MasterListEditor::List::Instruction);
        // A content just chosen marks the slot that 選択決定 would write.
        QVERIFY(slotGrid->selectionModel()->isRowSelected(3, {}));
        chooseFromNextMenu(menuItem);
        // The slot grid is clicked in column 0, unlike clickCell's column 1.
        const QRect rect = slotGrid->visualRect(slotGrid->model()->index(slot - 1, 0));
        QTest::mouseClick(slotGrid->viewport(), Qt::RightButton, {}, rect.center());
        QCOMPARE(f.settings->findChild<QLineEdit *>(QStringLiteral("Edit3"))->text(), entry);
        QVERIFY(slotGrid->selectionModel()->isRowSelected(slot - 1, {}));
        f.settings->findChild<QPushButton *>(QStringLiteral("Button3"))->click();
        Site readBack;
        readBack.settingsFolder = f.folder.path();
        QVERIFY(SettingsFiles().load(readBack));
        QStringList slotTexts;
        for (int s = 1; s <= 4; ++s)
            slotTexts << (isBlank(readBack.contentList.cell(1, instructionSlotColumn(s)))
                              ? QString()
                              : readBack.contentList.cell(1, instructionSlotColumn(s)));
        QCOMPARE(slotTexts, expected);
        // The name in column 1 must survive the slot operation and the save.
        QCOMPARE(readBack.contentList.cell(1, 1), QStringLiteral("掘削範囲の墨出し作業"));
    }

    // A first start: 基本設定 opens with No. 1 filled, so the first worker typed is stored.
    void firstWorkerIsStored()
    {
        // The queued steps type a worker, save with Button23 and close with Button4 while the form
        // opened by N8 is shown.
        Forms f;
        QString shownNo;
        QTimer::singleShot(0, [&] {
            shownNo = f.settings->findChild<QLineEdit *>(QStringLiteral("Edit186"))->text();
            typeInto(f.settings->findChild<QLineEdit *>(QStringLiteral("Edit187")), QStringLiteral("A電気"));
            typeInto(f.settings->findChild<QLineEdit *>(QStringLiteral("Edit188")), QStringLiteral("田中"));
            f.settings->findChild<QPushButton *>(QStringLiteral("Button23"))->click();
            f.settings->findChild<QPushButton *>(QStringLiteral("Button4"))->click();
        });
        f.main.findChild<QAction *>(QStringLiteral("N8"))->trigger();
        QCOMPARE(shownNo, QStringLiteral("1"));
        Site readBack;
        readBack.settingsFolder = f.folder.path();
        QVERIFY(SettingsFiles().load(readBack));
        // Only two of the three columns were typed, so the third is empty, and row 2 stays blank.
        QCOMPARE(rowTexts(readBack.basicWorkers, false, 2),
                 (QStringList{QStringLiteral("A電気|田中|"), QStringLiteral("||")}));
    }

    // A right click inside the marked range keeps it for the menu; outside it starts anew.
    void rightClickKeepsTheMarkedRange()
    {
        Forms f;
        f.settings->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.settings.get()));
        QTableView *grid = f.settings->grid(MasterListEditor::List::BasicWorkers);
        const auto centre = [grid](int viewRow) { return grid->visualRect(grid->model()->index(viewRow, 1)).center(); };
        // Pressing on view row 1 and releasing on row 3 marks rows 1..3, three rows.
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centre(1));
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre(3));
        QCOMPARE(grid->selectionModel()->selectedRows().size(), 3);
        chooseFromNextMenu(QStringLiteral("none"));
        // Row 2 lies inside the mark, so all three rows stay selected.
        clickCell(grid, 2, Qt::RightButton);
        QCOMPARE(grid->selectionModel()->selectedRows().size(), 3);
        chooseFromNextMenu(QStringLiteral("none"));
        // Row 6 lies outside it, so only row 6 is selected and the No. field shows 7, one more
        // than the view row.
        clickCell(grid, 6, Qt::RightButton);
        QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
        QVERIFY(grid->selectionModel()->isRowSelected(6, {}));
        QCOMPARE(f.settings->findChild<QLineEdit *>(QStringLiteral("Edit186"))->text(), QStringLiteral("7"));
    }
    // The filter box hides the rows that hold its text in no column; the
    // rows keep their numbers, and ↑ ↓ step over the hidden ones.
    void filterAndArrowKeys()
    {
        Forms f;
        TextTable &workers = f.site.writable().basicWorkers;
        const QStringList trades{QStringLiteral("A電気"), QStringLiteral("B設備"), QStringLiteral("C電工"),
                                 QStringLiteral("D塗装"), QStringLiteral("E電設")};
        for (int r = 1; r <= trades.size(); ++r)
            workers.setRow(r, {QString::number(r), trades[r - 1], QStringLiteral("担当%1").arg(r), {}, {}});
        f.settings->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.settings.get()));
        QTableView *grid = f.settings->grid(MasterListEditor::List::BasicWorkers);
        QLineEdit *filter = f.settings->filterBox(MasterListEditor::List::BasicWorkers);
        // "電" matches A電気, C電工 and E電設, list rows 1, 3 and 5; hidden rows stay in the model, so
        // view row indices keep pointing at the same list rows.
        filter->setText(QStringLiteral("電"));
        QStringList shown;
        // The No. column is read so the check shows each visible row keeps its own number.
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (!grid->isRowHidden(row))
                shown << grid->model()->index(row, 0).data().toString() + QLatin1Char(':')
                        + grid->model()->index(row, 1).data().toString();
        }
        QCOMPARE(shown, (QStringList{QStringLiteral("1:A電気"), QStringLiteral("3:C電工"), QStringLiteral("5:E電設")}));
        // Any column matches: a responsible's name finds its row.
        filter->setText(QStringLiteral("担当4"));
        QVERIFY(!grid->isRowHidden(3));
        QVERIFY(grid->isRowHidden(0));
        filter->setText(QStringLiteral("電"));

        clickCell(grid, 0);
        QLineEdit *no = f.settings->findChild<QLineEdit *>(QStringLiteral("Edit186"));
        QCOMPARE(no->text(), QStringLiteral("1"));
        grid->setFocus();
        // Down skips hidden row 2 and moves from No. 1 to No. 3, view row 2; the next Down goes on
        // to No. 5.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(no->text(), QStringLiteral("3"));
        QVERIFY(grid->selectionModel()->isRowSelected(2, {}));
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(no->text(), QStringLiteral("5"));
        QCOMPARE(f.settings->findChild<QLineEdit *>(QStringLiteral("Edit187"))->text(), QStringLiteral("E電設"));
        QTest::keyClick(grid, Qt::Key_Up);
        QCOMPARE(no->text(), QStringLiteral("3"));
        // The marked row is what 保存 writes.
        f.settings->findChild<QLineEdit *>(QStringLiteral("Edit188"))->setText(QString());
        // After the Up the marked row is No. 3, so decideWorker writes list row 3's column 2 and
        // leaves row 1 at 担当1.
        f.settings->lists().setField(MasterListEditor::Field::Responsible, QStringLiteral("新担当"));
        f.settings->lists().decideWorker();
        QCOMPARE(workers.cell(3, 2), QStringLiteral("新担当"));
        QCOMPARE(workers.cell(1, 2), QStringLiteral("担当1"));
        // Clearing the filter shows every row again, the marked one still marked.
        filter->clear();
        // Row 1 (No. 2), hidden by the filter, shows again.
        QVERIFY(!grid->isRowHidden(1));
        QVERIFY(grid->selectionModel()->isRowSelected(2, {}));
    }

    // Shift+F10 and the menu key open the row menu of the list with the focus.
    void rowMenuFromTheKeyboard_data()
    {
        // Key and modifiers are stored as ints and cast back when the key is sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    }

    void rowMenuFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Forms f;
        f.site.writable().basicWorkers.setRow(
            2, {QStringLiteral("2"), QStringLiteral("A電気"), QStringLiteral("田中"), {}, {}});
        f.settings->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.settings.get()));
        QTableView *grid = f.settings->grid(MasterListEditor::List::BasicWorkers);
        // The click marks list row 2, view row 1, so the keyboard menu acts on it.
        clickCell(grid, 1);
        grid->setFocus();
        chooseFromNextMenu(QStringLiteral("MenuItem6"));
        // Clearing the clipboard first keeps earlier text from satisfying the wait below.
        QApplication::clipboard()->clear();
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The row's empty third column still adds its tab before the CRLF.
        QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("A電気\t田中\t\r\n"));
    }

    // The No. column shows three digits whole: the worker lists go to 500.
    void numberColumnFitsFiveHundred()
    {
        Forms f;
        f.settings->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.settings.get()));
        // Checked for both worker lists and the content list.
        for (MasterListEditor::List list : {MasterListEditor::List::BasicWorkers, MasterListEditor::List::LoadedWorkers,
                                            MasterListEditor::List::Content}) {
            QTableView *grid = f.settings->grid(list);
            // What the cell of No. 500 (or 100 in the content list) needs, as its delegate measures it.
            const int lastRow = grid->model()->rowCount() - 1;
            // The grid is scrolled to its last row before that row's No. cell is measured.
            grid->scrollTo(grid->model()->index(lastRow, 0));
            QStyleOptionViewItem option;
            // The option takes the viewport's palette and style and the grid's font, so the
            // measurement matches how the cell is drawn.
            option.initFrom(grid->viewport());
            option.font = grid->font();
            // HasDisplay makes the size hint count the cell's text.
            option.features = QStyleOptionViewItem::HasDisplay;
            const int needed = grid->itemDelegate()->sizeHint(option, grid->model()->index(lastRow, 0)).width();
            // On failure the message gives the needed width and the column width.
            QVERIFY2(needed <= grid->columnWidth(0),
                     qPrintable(QStringLiteral("%1 > %2").arg(needed).arg(grid->columnWidth(0))));
        }
    }

    // The basic page names the settings folder, and its button opens it.
    void settingsFolderIsShownAndOpened()
    {
        Forms f;
        QString opened;
        // The opener records the folder and returns true instead of opening a real folder window.
        f.settings->setFolderOpener([&opened](const QString &folder) {
            opened = folder;
            return true;
        });
        f.settings->show();
        f.settings->showPage(SettingsForm::Page::Basic);
        const QString folder = SettingsFiles::folderOf(f.site);
        auto *label = f.settings->findChild<QLabel *>(QStringLiteral("SettingsFolder"));
        // The label is compared using native separators, so on Windows a path with backslashes
        // still matches.
        QVERIFY2(label->text().contains(QDir::toNativeSeparators(folder)), qPrintable(label->text()));
        QVERIFY(label->isVisible());
        f.settings->findChild<QPushButton *>(QStringLiteral("OpenSettingsFolder"))->click();
        QCOMPARE(opened, folder);
    }
};

// The .moc include after this is needed because SettingsFormTest declares Q_OBJECT inside this
// .cpp file.
NIPPO_TEST(SettingsFormTest)
#include "test_settingsform.moc"
