#include "document/recordlayout.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "editing/viewstate.h"
#include "ui/calendarform.h"
#include "ui/listview.h"
#include "ui/tradereportwindow.h"
#include "support/forms.h"
#include "support/keyboardwalk.h"
#include "support/siterows.h"
#include "support/testregistry.h"

#include <QTableView>
#include <QTest>

using namespace nippo;
using namespace nippo::test;

// Each form can be worked without a mouse: Tab reaches every control on it.
class KeyboardWalk : public QObject
{
    Q_OBJECT
private slots:
    void tabReachesEveryControl_data()
    {
        QTest::addColumn<QString>("form");
        for (const char *form : {"sheet", "list view", "input dialog", "workers", "contents", "basic", "calendar",
                                 "trade report"})
            QTest::newRow(form) << QString::fromLatin1(form);
    }
    void tabReachesEveryControl()
    {
        QFETCH(QString, form);
        MainForms f(true);
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        QWidget *window = &f.main;
        CalendarForm calendar;
        const std::pair<const char *, SettingsForm::Page> pages[] = {
            {"workers", SettingsForm::Page::Workers}, {"contents", SettingsForm::Page::Contents},
            {"basic", SettingsForm::Page::Basic}};
        if (form == QLatin1String("list view")) {
            f.main.commands().showListView();
        } else if (form == QLatin1String("input dialog")) {
            window = f.input.get();
        } else if (form == QLatin1String("calendar")) {
            window = &calendar;
        } else if (form == QLatin1String("trade report")) {
            window = f.main.findChild<TradeReportWindow *>();
        } else {
            for (const auto &[name, page] : pages) {
                if (form == QLatin1String(name)) {
                    f.settings->showPage(page);
                    window = f.settings.get();
                }
            }
        }
        if (window != &f.main) {
            window->show();
            QVERIFY(QTest::qWaitForWindowActive(window));
        }
        QCOMPARE(unreachedByTab(window).join(QLatin1Char(' ')), QString());
        window->hide();
    }

    // In the list the arrows move the range and the preview as clicks do,
    // and Enter opens the sheet, as a double click does.
    void listOpensASheetFromTheKeyboard()
    {
        MainForms f(false);
        for (int row = 1; row <= 3; ++row) {
            setSiteCell(f.site, row, kNoColumn, QString::number(row));
            setSiteCell(f.site, row, kWorkDateColumn, QStringLiteral("2021/08/0%1").arg(row));
        }
        setSiteSheetCount(f.site, 3);
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        f.main.commands().showListView();
        auto *list = f.main.findChild<QTableView *>(QStringLiteral("StringGrid2"));
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTRY_COMPARE(f.main.commands().viewState().rangeLast(), QStringLiteral("3"));
        QCOMPARE(f.main.commands().viewState().rangeFirst(), QStringLiteral("3"));
        QTest::keyClick(list, Qt::Key_Up, Qt::ShiftModifier);
        QTRY_COMPARE(f.main.commands().viewState().rangeLast(), QStringLiteral("2"));
        QCOMPARE(f.main.commands().viewState().rangeFirst(), QStringLiteral("3"));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(f.main.commands().viewState().view(), ViewState::View::Sheet);
        QCOMPARE(f.main.commands().editor().currentNo(), QStringLiteral("2"));
    }
};

NIPPO_TEST(KeyboardWalk)
#include "test_keyboardwalk.moc"
