/*
 * Checks the link between the settings form and the input dialog, both reached from a shown main
 * window. An entry added in the settings form while picking must appear in the dialog's lists at
 * once, and a row picked from the keyboard must land in the dialog's box. Both tests run once for
 * the worker list and once for the content list, taking the names of buttons, grids and boxes from
 * their data rows. Clicking Edit33 opens the dialog, and nested whenModalIs scripts act inside
 * each modal window before it closes.
 */
#include "common/texttable.h"
#include "ui/inputdialog.h"
#include "ui/settingsform.h"
#include "support/forms.h"
#include "support/testregistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace nippo;
using namespace nippo::test;

namespace {

// Collects every item text of a combo box in order, so that a box's whole list can be compared or
// searched.
QStringList itemsOf(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

}  // namespace

// A worker or a work content entered in the settings form while picking is
// offered in the input dialog's lists at once, without a restart.
class MasterPicksForm : public QObject
{
    Q_OBJECT
private slots:
    void enteredWhilePickingIsOffered_data()
    {
        QTest::addColumn<QString>("callButton");  // 設定呼出 of the input dialog
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("decideButton");
        QTest::addColumn<QList<int>>("boxes");  // the dialog's boxes that offer it
        // A worker entry must be offered in box 1 only, and a content entry in both box 4 and box
        // 5.
        QTest::newRow("worker") << "Button9"
                                << "StringGrid3"
                                << "Edit187"
                                << "Button23" << QList<int>{1};
        QTest::newRow("content") << "Button12"
                                 << "StringGrid1"
                                 << "Edit2"
                                 << "Button3" << QList<int>{4, 5};
    }
    void enteredWhilePickingIsOffered()
    {
        QFETCH(QString, callButton);
        QFETCH(QString, grid);
        QFETCH(QString, entry);
        QFETCH(QString, decideButton);
        QFETCH(QList<int>, boxes);
        MainForms f(true);
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        InputDialog *dialog = f.input.get();
        SettingsForm *settings = f.settings.get();
        QStringList before;
        QList<QStringList> offered;
        whenModalIs(dialog, [&] {
            // The first box's list is taken before the settings form opens, to prove the new entry
            // was not there already.
            before = itemsOf(dialog->findChild<QComboBox *>(QStringLiteral("ComboBox%1").arg(boxes.first())));
            whenModalIs(settings, [&] {
                auto *list = settings->findChild<QTableView *>(grid);
                // Row 1 is selected first so the grid stands on an existing row before the new
                // text is typed and decided.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(list->model()->index(1, 1)).center());
                typeInto(settings->findChild<QLineEdit *>(entry), QStringLiteral("新規登録"));
                settings->findChild<QPushButton *>(decideButton)->click();
                // Rejecting when the decide button left the form open lets the call button's click
                // return.
                if (settings->isVisible())
                    settings->reject();
            });
            QTest::mouseClick(dialog->findChild<QPushButton *>(callButton), Qt::LeftButton);
            // The lists are read only after the settings form has closed, one list for each box
            // named in the data row.
            for (int box : boxes)
                offered << itemsOf(dialog->findChild<QComboBox *>(QStringLiteral("ComboBox%1").arg(box)));
            dialog->reject();
        });
        QTest::mouseClick(f.main.findChild<QLineEdit *>(QStringLiteral("Edit33")), Qt::LeftButton);
        QVERIFY(!before.contains(QStringLiteral("新規登録")));
        // One list per box guards against a missing box being silently skipped by the loop below.
        QCOMPARE(offered.size(), boxes.size());
        for (const QStringList &items : std::as_const(offered))
            QVERIFY2(items.contains(QStringLiteral("新規登録")), qPrintable(items.join(QLatin1Char('|'))));
    }

    // From the keyboard: 設定呼出 by Space, ↓ to the second row of the list,
    // Enter as a double click; the dialog takes that row.
    void picksFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("callButton");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("picked");
        QTest::newRow("worker") << "Button9"
                                << "StringGrid3"
                                << "ComboBox1"
                                << "B設備";
        QTest::newRow("content") << "Button12"
                                 << "StringGrid1"
                                 << "ComboBox4"
                                 << "配管";
    }
    void picksFromTheKeyboard()
    {
        QFETCH(QString, callButton);
        QFETCH(QString, grid);
        QFETCH(QString, box);
        QFETCH(QString, picked);
        MainForms f(true);
        // Column 1 of rows 1 and 2 in both tables is overwritten, so the second row's text is
        // known. All other cells of those rows are written back as they were read.
        const std::pair<TextTable *, QStringList> lists[] = {{&f.site.writable().basicWorkers, {"A電気", "B設備"}},
                                                             {&f.site.writable().contentList, {"配線", "配管"}}};
        for (const auto &[table, firstCells] : lists) {
            for (int row = 1; row <= 2; ++row) {
                QList<QString> cells = table->row(row);
                cells[1] = firstCells.at(row - 1);
                table->setRow(row, cells);
            }
        }
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        InputDialog *dialog = f.input.get();
        SettingsForm *settings = f.settings.get();
        QString taken;
        whenModalIs(dialog, [&] {
            whenModalIs(settings, [&] {
                auto *list = settings->findChild<QTableView *>(grid);
                // The grid needs focus to receive the keys. Down moves to the second row, and
                // Return then acts as a double click that picks it.
                list->setFocus(Qt::TabFocusReason);
                QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Return);
                if (settings->isVisible())
                    settings->reject();
            });
            // Space on the call button presses it, which opens the settings form and runs the
            // nested script.
            QTest::keyClick(dialog->findChild<QPushButton *>(callButton), Qt::Key_Space);
            taken = dialog->findChild<QComboBox *>(box)->currentText();
            dialog->reject();
        });
        QTest::mouseClick(f.main.findChild<QLineEdit *>(QStringLiteral("Edit33")), Qt::LeftButton);
        QCOMPARE(taken, picked);
    }
};

NIPPO_TEST(MasterPicksForm)
#include "test_masterpicks_form.moc"
