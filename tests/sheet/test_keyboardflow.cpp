#include "app/mainwindow.h"
#include "editing/sheetcommands.h"
#include "editing/viewstate.h"
#include "rules/periodtotals.h"
#include "ui/inputdialog.h"
#include "ui/listview.h"
#include "ui/widgets.h"
#include "support/forms.h"
#include "support/testregistry.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QWindow>

using namespace nippo;
using namespace nippo::test;

namespace {

// How the keys reach the work line: as key presses queued for the window
// before any is handled (a fast burst: all but the first arrive while the
// dialog comes up), or as the input method's commit strings.
enum class Arrival { KeyBurst, CommitStrings };

void queueTyping(MainWindow &main, QLineEdit *line, Arrival arrival, const QStringList &chunks)
{
    for (const QString &chunk : chunks) {
        if (arrival == Arrival::KeyBurst) {
            QCoreApplication::postEvent(main.windowHandle(), new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, chunk));
        } else {
            auto *commit = new QInputMethodEvent;
            commit->setCommitString(chunk);
            QCoreApplication::postEvent(line, commit);
        }
    }
}

// The sheet's list of sheets, its range fields and its period totals.
struct ListState {
    QString first;
    QString last;
    QString total;
    QList<int> highlighted;  // list rows, ascending
};

ListState listState(ListView &view, SheetCommands &commands)
{
    ListState state;
    state.first = view.findChild<QLineEdit *>(QStringLiteral("Edit184"))->text();
    state.last = view.findChild<QLineEdit *>(QStringLiteral("Edit185"))->text();
    state.total = view.findChild<QLabel *>(QStringLiteral("Label44"))->text();
    const QModelIndexList rows = view.listGrid()->selectionModel()->selectedRows();
    for (const QModelIndex &index : rows)
        state.highlighted << index.row() + 1;
    std::sort(state.highlighted.begin(), state.highlighted.end());
    Q_UNUSED(commands);
    return state;
}

}  // namespace

class KeyboardFlow : public QObject
{
    Q_OBJECT
private slots:
    // Everything typed on a work line reaches the input dialog's box in the
    // order typed, however fast: keys that arrive while the dialog comes up
    // are kept, and none replaces the one before it.
    void typingOnAWorkLineKeepsEveryKey_data()
    {
        QTest::addColumn<int>("arrival");
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one key") << int(Arrival::KeyBurst) << QStringList{"x"} << QStringLiteral("x");
        QTest::newRow("ascii burst") << int(Arrival::KeyBurst) << QStringList{"x", "y", "z"} << QStringLiteral("xyz");
        QTest::newRow("burst with a space and digits")
            << int(Arrival::KeyBurst) << QStringList{"a", " ", "1", "2"} << QStringLiteral("a 12");
        // 鳶工 stands in the site's trade list: its completion swallows no key.
        QTest::newRow("a listed trade's first key, then more")
            << int(Arrival::KeyBurst) << QStringList{"鳶", "x", "y"} << QStringLiteral("鳶xy");
        QTest::newRow("kana typed as keys")
            << int(Arrival::KeyBurst) << QStringList{"あ", "い", "う"} << QStringLiteral("あいう");
        QTest::newRow("one commit string")
            << int(Arrival::CommitStrings) << QStringList{"電気"} << QStringLiteral("電気");
        QTest::newRow("commit strings in a row")
            << int(Arrival::CommitStrings) << QStringList{"足場", "工", "事"} << QStringLiteral("足場工事");
    }
    void typingOnAWorkLineKeepsEveryKey()
    {
        QFETCH(int, arrival);
        QFETCH(QStringList, chunks);
        QFETCH(QString, expected);
        MainForms f(true);
        QVERIFY(f.main.commands().storage().openNamedFile(QStringLiteral(NIPPO_TEST_DATA "/ten_sheets.poo")));
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        auto *line = f.main.findChild<QLineEdit *>(QStringLiteral("Edit13"));
        QVERIFY(line);
        line->setFocus(Qt::TabFocusReason);
        QString typed;
        bool opened = false;
        whenModalIs(f.input.get(), [&] {
            opened = true;
            QTRY_VERIFY(qobject_cast<QComboBox *>(f.input->focusWidget()));
            auto *combo = static_cast<QComboBox *>(f.input->focusWidget());
            QLineEdit *box = combo->lineEdit();
            // The listed trade the first key could complete to is offered.
            if (expected.startsWith(QStringLiteral("鳶")))
                QVERIFY(combo->findText(QStringLiteral("鳶工")) >= 0);
            QTRY_COMPARE(box->text(), expected);
            // Nothing arrives later, and a key typed now follows the others.
            QTest::qWait(20);
            typeKeys(box, QStringLiteral("!"));
            typed = box->text();
            QTest::keyClick(f.input.get(), Qt::Key_Escape);
        });
        queueTyping(f.main, line, Arrival(arrival), chunks);
        QTRY_VERIFY(opened);
        QTRY_VERIFY(!f.input->isVisible());
        QCOMPARE(typed, expected + QStringLiteral("!"));
    }

    // Seeded keys and clicks on the list: after each, the highlighted rows
    // are the No. range the fields show, and the period totals are the
    // totals of exactly those sheets.
    void listKeysAndClicksKeepRangeTotalsAndHighlightTogether()
    {
        MainForms f(false);
        SheetCommands &commands = f.main.commands();
        QVERIFY(commands.storage().openNamedFile(QStringLiteral(NIPPO_TEST_DATA "/ten_sheets.poo")));
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        commands.navigator().showListView();
        ListView &view = *f.main.listView();
        QTableView *grid = view.listGrid();
        const int sheets = commands.site().records.sheetCount();
        QVERIFY(sheets >= 5);
        grid->setFocus();

        // The plain model: the range the fields name, clamped, ascending.
        const auto modelRows = [sheets](const ListState &state) {
            bool a = false;
            bool b = false;
            const int first = state.first.toInt(&a);
            const int last = state.last.toInt(&b);
            QList<int> rows;
            if (!a || !b)
                return rows;
            for (int r = std::max(1, std::min(first, last)); r <= std::min(sheets, std::max(first, last)); ++r)
                rows << r;
            return rows;
        };
        const auto check = [&](const QString &step) {
            QCoreApplication::processEvents();
            const ListState state = listState(view, commands);
            const QList<int> rows = modelRows(state);
            const QString expectedTotal = rows.isEmpty()
                ? PeriodTotals{}.totalText()
                : computePeriodTotals(commands.site().records, rows.first(), rows.last()).totalText();
            QVERIFY2(state.highlighted == rows, qPrintable(step));
            QVERIFY2(state.total == expectedTotal, qPrintable(step + QStringLiteral(": ") + state.total));
        };
        // A filled range shows its totals at once.
        check(QStringLiteral("opened"));

        QRandomGenerator random(38);
        const int keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        int cursorRow = 0;
        for (int step = 0; step < 200; ++step) {
            const int kind = random.bounded(4);
            QString name;
            if (kind < 2) {
                const int key = keys[random.bounded(6)];
                const bool shift = kind == 1;
                QTest::keyClick(grid, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
                name = QStringLiteral("key %1%2").arg(shift ? "Shift+" : "").arg(key, 0, 16);
            } else if (kind == 2) {
                cursorRow = random.bounded(sheets + 2);
                const QRect cell = grid->visualRect(grid->model()->index(cursorRow, 1));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                name = QStringLiteral("click row %1").arg(cursorRow + 1);
            } else {
                view.findChild<QPushButton *>(QStringLiteral("Button15"))->click();  // 全て
                name = QStringLiteral("全て");
            }
            check(QStringLiteral("step %1: %2").arg(step).arg(name));
        }
        // Home and End reach the first and the last sheet; Shift stretches.
        QTest::keyClick(grid, Qt::Key_Home);
        QTest::keyClick(grid, Qt::Key_End, Qt::ShiftModifier);
        check(QStringLiteral("Home, Shift+End"));
        QCOMPARE(listState(view, commands).first, QStringLiteral("1"));
        QCOMPARE(listState(view, commands).last, QString::number(sheets));
    }

    // A focus frame stands out from whatever a caption stands on.
    void focusFrameContrast_data()
    {
        QTest::addColumn<QColor>("background");
        for (const QColor colour :
             {QColor(Qt::black), QColor(Qt::white), QColor(0, 0, 128), QColor(0, 128, 0), QColor(255, 255, 0),
              QColor(128, 128, 128), QColor(118, 118, 118), QColor(140, 140, 220), QColor(160, 0, 0)})
            QTest::newRow(qPrintable(colour.name())) << colour;
    }
    void focusFrameContrast()
    {
        QFETCH(QColor, background);
        QVERIFY(contrastRatio(focusFrameColour(background), background) >= 3.0);
        // The ratio itself: black on white is 21:1, a colour on itself 1:1.
        QCOMPARE(qRound(contrastRatio(Qt::black, Qt::white)), 21);
        QCOMPARE(contrastRatio(background, background), 1.0);
    }
};

NIPPO_TEST(KeyboardFlow)
#include "test_keyboardflow.moc"
