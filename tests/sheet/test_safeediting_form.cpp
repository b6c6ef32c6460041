// The paths on which a sheet used to be lost or changed unasked, driven
// through the real window and its dialogs.
#include "aids/ui/calendarform.h"
#include "app/mainwindow.h"
#include "crew/ui/inputdialog.h"
#include "sheet/recordlayout.h"
#include "sheet/sheeteditor.h"
#include "sheet/site.h"
#include "support/forms.h"
#include "support/testregistry.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTest>

using namespace nippo;
using namespace nippo::test;

namespace {

struct Window : MainForms {
    CalendarForm calendar{&main};

    Window() : MainForms(true)
    {
        dynamic_cast<MessageDialogs &>(main.dialogs()).setCalendar(&calendar);
        main.show();
    }
    // Sheets 1..count on consecutive days, each with a work line, saved.
    void addSheets(int count)
    {
        SheetEditor &editor = main.editor();
        for (int no = 1; no <= count; ++no) {
            const QString day = QStringLiteral("2021/06/%1").arg(no, 2, 10, QLatin1Char('0'));
            editor.setCurrentNo(QString::number(no));
            editor.setField(kInstructionDateColumn, day);
            editor.setField(kWorkDateColumn, day);
            editor.setField(kWeatherColumn, QStringLiteral("晴れ"));
            editor.setField(workRowColumn(1, WorkField::Trade), QStringLiteral("A電気"));
            editor.setField(workRowColumn(1, WorkField::Content1), QStringLiteral("配線%1").arg(no));
            editor.setField(workRowColumn(1, WorkField::Actual), QString::number(no));
            editor.saveChain();
        }
    }
    template<typename T>
    T *find(const QString &name) const
    {
        T *widget = main.findChild<T *>(name);
        if (!widget && input)
            widget = input->findChild<T *>(name);
        return widget;
    }
    QComboBox *box(int n) const { return input->findChild<QComboBox *>(QStringLiteral("ComboBox%1").arg(n)); }
    QString cell(int row, int column) const { return site.records.cell(row, column); }
};

// Clicks a day in the calendar once it shows.
void pickDayWhenCalendarShows(CalendarForm *calendar, const QDate &day)
{
    whenModalIs(calendar, [calendar, day] { emit calendar->findChild<QCalendarWidget *>()->clicked(day); });
}

void clickListRow(QTableView *list, int row, Qt::MouseButton button)
{
    const QPoint at = list->visualRect(list->model()->index(row - 1, 1)).center();
    QTest::mousePress(list->viewport(), button, {}, at);
    QTest::mouseRelease(list->viewport(), button, {}, at);
}

} // namespace

class SafeEditingForm : public QObject
{
    Q_OBJECT
private slots:
    void discardedDatePickKeepsTheSheet()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        w.addSheets(2);
        QCOMPARE(w.main.editor().currentNo(), QStringLiteral("2"));
        QString message;
        // The warning follows the calendar: answer the first message box that shows.
        whenReady([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); },
                  [&message](QWidget *box) {
                      message = static_cast<QMessageBox *>(box)->text();
                      static_cast<QMessageBox *>(box)->buttons().first()->click();
                  });
        pickDayWhenCalendarShows(&w.calendar, QDate(2021, 5, 30));  // before the instruction date
        QTest::mouseClick(w.find<QLabel>(QStringLiteral("Label6")), Qt::LeftButton);
        QVERIFY2(message.contains(QStringLiteral("2021/05/30")) && message.contains(QStringLiteral("2021/06/02")),
                 qPrintable(message));
        QCOMPARE(w.find<QLabel>(QStringLiteral("Label6"))->text(), QStringLiteral("令和3年6月2日"));
        // A weather chosen afterwards is written to sheet 2, which keeps its date.
        QComboBox *weather = w.find<QComboBox>(QStringLiteral("ComboBox1"));
        emit weather->activated(1);
        QCOMPARE(w.cell(2, kWeatherColumn), weather->itemText(1));
        QCOMPARE(w.cell(2, kWorkDateColumn), QStringLiteral("2021/06/02"));
        QCOMPARE(w.cell(2, workRowColumn(1, WorkField::Content1)), QStringLiteral("配線2"));
        QCOMPARE(w.site.nipoCount, 2);
    }

    void rangeDeletionHighlightsAndAsks()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        w.addSheets(8);
        w.main.editor().setView(SheetEditor::View::List);
        auto *list = w.find<QTableView>(QStringLiteral("StringGrid2"));
        QVERIFY(list && list->isVisible());
        // A drag over rows 4-5, then a right click on row 7.
        const QPoint row4 = list->visualRect(list->model()->index(3, 1)).center();
        const QPoint row5 = list->visualRect(list->model()->index(4, 1)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row4);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row5);
        auto *popup = w.main.findChild<QMenu *>(QStringLiteral("PopupMenu1"));
        QTimer::singleShot(0, popup, &QMenu::close);
        clickListRow(list, 7, Qt::RightButton);
        QList<int> highlighted;
        for (const QModelIndex &index : list->selectionModel()->selectedRows())
            highlighted << index.row() + 1;
        std::sort(highlighted.begin(), highlighted.end());
        QCOMPARE(highlighted, (QList<int>{4, 5, 6, 7}));

        // Enter answers いいえ: nothing is deleted.
        QString question;
        whenModalShows([&question](QWidget *modal) {
            question = qobject_cast<QMessageBox *>(modal)->text();
            QTest::keyClick(modal, Qt::Key_Return);
        });
        popup->findChild<QAction *>(QStringLiteral("N1"))->trigger();
        QCOMPARE(question, QStringLiteral("No.4～No.7 の 4 枚を削除しますか？"));
        QCOMPARE(w.site.nipoCount, 8);

        pressButtonOfNextBox(QStringLiteral("はい"));
        QTimer::singleShot(0, [] { pressButtonOfNextBox(QStringLiteral("はい")); });
        popup->findChild<QAction *>(QStringLiteral("N1"))->trigger();
        QCOMPARE(w.site.nipoCount, 4);
        QCOMPARE(w.cell(4, workRowColumn(1, WorkField::Content1)), QStringLiteral("配線8"));
        // The totals of the sheets that stay were computed again: 1+2+3+8.
        QCOMPARE(w.cell(4, totalsColumn(3, 0)), QStringLiteral("14"));
    }

    void typedWeatherIsKeptWhenStepping()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        w.addSheets(2);
        QComboBox *weather = w.find<QComboBox>(QStringLiteral("ComboBox1"));
        typeInto(weather->lineEdit(), QStringLiteral("小雨"));
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("Button3")), Qt::LeftButton);  // ◀
        QCOMPARE(w.main.editor().currentNo(), QStringLiteral("1"));
        QCOMPARE(w.cell(2, kWeatherColumn), QStringLiteral("小雨"));
    }

    void personnelTypingReplacesAndIsChecked()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        w.addSheets(1);
        InputDialog *dialog = w.input.get();
        QString planned;
        QString actual;
        QString warning;
        QString weatherAfterClear;
        whenModalIs(dialog, [&] {
            QComboBox *plannedBox = w.box(8);
            QComboBox *actualBox = w.box(9);
            QTest::mouseClick(plannedBox->lineEdit(), Qt::LeftButton);
            QTest::qWait(0);
            QTest::keyClicks(plannedBox->lineEdit(), QStringLiteral("5"));
            QTest::mouseClick(actualBox->lineEdit(), Qt::LeftButton);
            QTest::qWait(0);
            QTest::keyClicks(actualBox->lineEdit(), QStringLiteral("3"));
            planned = plannedBox->currentText();
            actual = actualBox->currentText();
            // A personnel text the totals cannot count is refused and named.
            QTest::mouseClick(actualBox->lineEdit(), Qt::LeftButton);
            QTest::qWait(0);
            QTest::keyClicks(actualBox->lineEdit(), QStringLiteral("3人"));
            pressButtonOfNextBox(QStringLiteral("はい"), &warning);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
            // Clear empties the line, not the weather.
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
            weatherAfterClear = w.box(12)->currentText();
            dialog->reject();
        });
        QTest::mouseClick(w.find<QLineEdit>(QStringLiteral("Edit20")), Qt::LeftButton);  // line 2
        QCOMPARE(planned, QStringLiteral("5"));
        QCOMPARE(actual, QStringLiteral("3"));
        QVERIFY2(warning.contains(QStringLiteral("実施人員")) && warning.contains(QStringLiteral("3人")), qPrintable(warning));
        QCOMPARE(weatherAfterClear, QStringLiteral("晴れ"));
        QCOMPARE(w.cell(1, workRowColumn(2, WorkField::Actual)), QString());
        QCOMPARE(w.cell(1, kWeatherColumn), QStringLiteral("晴れ"));
    }

    void undoBringsADeletedSheetBack()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        w.addSheets(3);
        QList<Row> before;
        for (int r = 1; r <= 3; ++r)
            before << w.site.records.row(r);
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("Button3")), Qt::LeftButton);  // ◀ to sheet 2
        pressButtonOfNextBox(QStringLiteral("はい"));
        QTimer::singleShot(0, [] { pressButtonOfNextBox(QStringLiteral("はい")); });
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("Button9")), Qt::LeftButton);  // 削除
        QCOMPARE(w.site.nipoCount, 2);
        QCOMPARE(w.cell(2, totalsColumn(3, 0)), QStringLiteral("4"));

        QTest::keyClick(&w.main, Qt::Key_Z, Qt::ControlModifier);  // 元に戻す
        QCOMPARE(w.site.nipoCount, 3);
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(w.site.records.row(r), before[r - 1]);
        QCOMPARE(w.main.editor().currentNo(), QStringLiteral("2"));
        QCOMPARE(w.find<QLineEdit>(QStringLiteral("Edit13"))->text(), QStringLiteral("配線2"));

        QTest::keyClick(&w.main, Qt::Key_Y, Qt::ControlModifier);  // やり直し
        QCOMPARE(w.site.nipoCount, 2);
        QCOMPARE(w.cell(2, workRowColumn(1, WorkField::Content1)), QStringLiteral("配線3"));
    }
};

NIPPO_TEST(SafeEditingForm)
#include "test_safeediting_form.moc"
