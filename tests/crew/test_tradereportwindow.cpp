/*
 * Checks the trade report window against a site filled from three dated sheets, whose texts list
 * trades with counts. The first test opens a month by giving a day inside it. It reads the month,
 * range and period labels, the table, the matrix and the stacked bar chart, then steps back a
 * month and recomputes after retyping the first range bound. The second test goes through the main
 * form: the list view's trades button opens the window on the loaded sheet and view-state range,
 * the menu entry reopens it on that sheet's month, and Escape hides it.
 */
#include "ui/tradereportwindow.h"
#include "document/recordlayout.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "editing/viewstate.h"
#include "ui/listview.h"
#include "support/fakedialogs.h"
#include "support/forms.h"
#include "support/testregistry.h"
#include "support/tradesite.h"

#include <QAbstractItemModel>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTableView>
#include <QTest>

using namespace nippo;

namespace {

// Sheet numbers follow list order, 1 to 3; only the last two fall in the later month, which is why
// that month's range reads 2-3 below.
const QList<test::TradeSheet> kSheets = {
    {"2021/07/31", "A電気;9"},
    {"2021/08/01", "A電気;2;0.5/B設備;1"},
    {"2021/08/02", "C塗装;0.5/A電気;1"},
};

// Flattens the chart into "label=sum" strings, one per bar set of every stacked bar series,
// skipping other series types; QString::number prints 3.0 as "3" and 0.5 as "0.5", which the
// expected lists rely on.
QStringList barSets(const QChartView *view)
{
    QStringList names;
    for (QAbstractSeries *series : view->chart()->series()) {
        if (auto *bars = qobject_cast<QStackedBarSeries *>(series)) {
            for (QBarSet *set : bars->barSets())
                names << set->label() + QLatin1Char('=') + QString::number(set->sum());
        }
    }
    return names;
}

// Tries a QLabel with the object name first, then a QLineEdit, so labels and range bounds are read
// through one helper.
QString text(const QWidget *window, const char *name)
{
    if (auto *label = window->findChild<QLabel *>(QLatin1String(name)))
        return label->text();
    return window->findChild<QLineEdit *>(QLatin1String(name))->text();
}

}  // namespace

class TradeReportWindowTests : public QObject
{
    Q_OBJECT
private slots:
    void monthsRangesAndTheChart()
    {
        Site site;
        test::fillTradeSite(site, kSheets);
        test::FakeDialogs dialogs;
        TradeReportWindow window(site, dialogs);
        window.openMonth(QStringLiteral("2021/08/20"));
        QCOMPARE(text(&window, "MonthLabel"), QStringLiteral("2021年8月"));
        QCOMPARE(text(&window, "RangeFirst") + QLatin1Char('-') + text(&window, "RangeLast"), QStringLiteral("2-3"));
        QCOMPARE(text(&window, "PeriodLabel"), QStringLiteral("2021/08/01～2021/08/02"));
        QCOMPARE(window.tableView()->model()->rowCount(), 4);
        QCOMPARE(window.matrixView()->model()->columnCount(), 3);
        // The first trade's 3 is its 2 and 1 from sheets 2 and 3; the 0.5 after its 2 on sheet 2
        // is not in the bar sum, while the third trade's 0.5 is.
        QCOMPARE(barSets(window.chartView()), (QStringList{"A電気=3", "B設備=1", "C塗装=0.5"}));

        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("PreviousMonth")), Qt::LeftButton);
        QCOMPARE(text(&window, "MonthLabel"), QStringLiteral("2021年7月"));
        // Only sheet 1 lies in the earlier month, so one bar set with its count 9 remains.
        QCOMPARE(barSets(window.chartView()), QStringList{"A電気=9"});

        auto *first = window.findChild<QLineEdit *>(QStringLiteral("RangeFirst"));
        first->clear();
        QTest::keyClicks(first, QStringLiteral("3"));
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("Compute")), Qt::LeftButton);
        // The expected 12 equals 9+2+1, the first trade's counts summed over all three sheets.
        QCOMPARE(window.tableView()->model()->index(0, 0).data().toString(), QStringLiteral("A電気"));
        QCOMPARE(window.tableView()->model()->index(0, 2).data().toString(), QStringLiteral("12"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void theListButtonAndTheMenuOpenIt()
    {
        test::MainForms forms(false);
        test::fillTradeSite(forms.site, kSheets);
        SheetCommands &commands = forms.main.commands();
        SheetEditor &editor = commands.editor();
        // Sheet 3 decides the month the menu entry opens later, and the 1-2 range set in the view
        // state is what the trades button hands to the window.
        editor.setCurrentNo(QStringLiteral("3"));
        commands.navigator().loadSheet();
        commands.navigator().showListView();
        commands.viewState().setRangeFirst(QStringLiteral("1"));
        commands.viewState().setRangeLast(QStringLiteral("2"));
        forms.main.listView()->redraw();
        QTest::mouseClick(forms.main.listView()->findChild<QPushButton *>(QStringLiteral("ButtonTrades")),
                          Qt::LeftButton);
        // The same window object is checked again after close below, so closing only hides it.
        auto *window = forms.main.findChild<TradeReportWindow *>();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->summary().rangeFirst() + QLatin1Char('-') + window->summary().rangeLast(),
                 QStringLiteral("1-2"));
        // 12 is 9 from sheet 1 plus 2 and 1 from sheet 2, the whole personnel of sheets 1 and 2.
        QCOMPARE(window->summary().report().total().personnel.text(), QStringLiteral("12"));
        window->close();

        QAction *menuEntry = nullptr;
        for (QAction *menu : forms.main.menuBar()->actions()) {
            // The menu is matched by its title including the mnemonic; value(0) yields null on an
            // empty menu, which the QVERIFY below reports.
            if (menu->text() == QStringLiteral("集計(&S)") && menu->menu())
                menuEntry = menu->menu()->actions().value(0);
        }
        QVERIFY(menuEntry);
        QCOMPARE(menuEntry->text(), QStringLiteral("出面集計(&T)..."));
        menuEntry->trigger();
        QVERIFY(window->isVisible());
        QCOMPARE(window->summary().monthText(), QStringLiteral("2021年8月"));  // the month of sheet 3
        // Esc closes it, as 閉じる does.
        window->activateWindow();
        // The key only reaches an active window, so the test waits for activation before sending
        // Escape.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }
};
NIPPO_TEST(TradeReportWindowTests)

#include "test_tradereportwindow.moc"
