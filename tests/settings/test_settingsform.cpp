#include "settings/ui/settingsform.h"
#include "sheet/site.h"
#include "app/mainwindow.h"
#include "support/forms.h"
#include "support/testregistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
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

struct Forms : MainForms {
    Forms() : MainForms(false) {}
};

// Clicks a cell of a grid: press and release on its viewport.
void clickCell(QTableView *grid, int viewRow, Qt::MouseButton button = Qt::LeftButton)
{
    const QRect rect = grid->visualRect(grid->model()->index(viewRow, 1));
    QTest::mouseClick(grid->viewport(), button, {}, rect.center());
}

// Chooses an item of the context menu that opens next.
void chooseFromNextMenu(const QString &itemName)
{
    const auto popupMenu = []() -> QWidget * { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); };
    whenReady(popupMenu, [itemName](QWidget *widget) {
        auto *menu = static_cast<QMenu *>(widget);
        for (QAction *action : menu->actions()) {
            if (action->objectName() == itemName) {
                action->trigger();
                menu->close();
                return;
            }
        }
        menu->close();
    });
}

} // namespace

class SettingsFormTest : public QObject
{
    Q_OBJECT
private slots:
    void basicSettingsRestoresThePickLayout()
    {
        Forms f;
        auto *decide = f.settings->findChild<QPushButton *>(QStringLiteral("Button23"));
        auto *contentDecide = f.settings->findChild<QPushButton *>(QStringLiteral("Button3"));
        auto *panel = f.settings->findChild<QWidget *>(QStringLiteral("Panel19"));
        QString captionWhileShown;
        int topWhileShown = 0;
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
        QVERIFY(tabBar->isVisibleTo(f.settings.get()));
        QVERIFY(settingsGroup->isVisibleTo(f.settings.get()));
        QCOMPARE(sealGroup->pos(), sealPlace);
        QVERIFY(!f.settings->findChild<QWidget *>(QStringLiteral("Panel12"))->isVisibleTo(f.settings.get()));
        // 閉じる saved the settings files.
        QVERIFY(QFile::exists(f.folder.filePath(QStringLiteral("setutei.inn"))));
        QVERIFY(QFile::exists(f.folder.filePath(QStringLiteral("setutei2.inn"))));
    }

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
        QCOMPARE(image->pixmap().size(), QSize(30, 30));
        // Enter passes over the hidden name field.
        auto *siteName = f.main.findChild<QWidget *>(QStringLiteral("Edit1"));
        siteName->setFocus();
        QTest::keyClick(siteName, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit3"));
    }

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

    void copyAndPasteWorkersThroughTheClipboard()
    {
        Forms f;
        TextTable &workers = f.site.basicWorkers;
        workers.setRow(1, {QStringLiteral("1"), QStringLiteral("A電気"), QStringLiteral("田中"), QStringLiteral("鈴木"), {}});
        f.settings->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.settings.get()));
        QTableView *grid = f.settings->grid(MasterListEditor::List::BasicWorkers);
        grid->selectRow(0);
        chooseFromNextMenu(QStringLiteral("MenuItem6"));
        clickCell(grid, 0, Qt::RightButton);
        QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("A電気\t田中\t鈴木\r\n"));

        grid->setCurrentIndex(grid->model()->index(3, 0));
        chooseFromNextMenu(QStringLiteral("MenuItem7"));
        clickCell(grid, 3, Qt::RightButton);
        QTRY_COMPARE(workers.cell(4, 1), QStringLiteral("A電気"));
        QCOMPARE(workers.cell(4, 3), QStringLiteral("鈴木"));
        // The entry fields show the released row.
        clickCell(grid, 3);
        QCOMPARE(f.settings->findChild<QLineEdit *>(QStringLiteral("Edit187"))->text(), QStringLiteral("A電気"));
    }
};

NIPPO_TEST(SettingsFormTest)
#include "test_settingsform.moc"
