/*
 * Qt Test cases for the main window. They cover the start-up state, the Enter chain between
 * fields, typing into the sheet and picking dates from the calendar. They also cover deleting
 * sheets, saving and opening through the menus, the recent-files list, the close prompt, the
 * totals grid and the version box. The Window struct builds a Site, a MainWindow over it and a
 * CalendarForm parented to that window, attaching only the calendar before showing the window.
 * Modal boxes and file dialogs are answered by callbacks (whenModalShows, pressButtonOfNextBox)
 * queued before the click or action that opens them. Results are then read back from named child
 * widgets, the editor and the site's records.
 */
#include "ui/calendarform.h"
#include "common/dialogs.h"
#include "document/recordlayout.h"
#include "editing/fileoperations.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "document/site.h"
#include "app/mainwindow.h"
#include "ui/sheetview.h"
#include "ui/widgets.h"
#include "support/forms.h"
#include "support/files.h"
#include "support/testregistry.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QStringDecoder>
#include <QDir>
#include <QTest>
#include <QTimer>

using namespace nippo;
using namespace nippo::test;

namespace {

// Member order matters: members are built in declaration order, and main is built over site while
// calendar is parented to main.
struct Window {
    Site site;
    MainWindow main{site};
    CalendarForm calendar{&main};

    Window()
    {
        // Only the calendar is attached; the input dialog and the settings form are passed as
        // null.
        main.attachForms(nullptr, &calendar, nullptr);
        main.show();
    }
    // Looks up a child of the main window by object name and type. It yields null when none
    // matches, and callers dereference the result directly.
    template<typename T = QWidget> T *find(const QString &name) const { return main.findChild<T *>(name); }
    // Clicks 指示日： and picks `day` in the calendar, which opens on `shown`.
    void pickInstructionDate(const QDate &shown, const QDate &day)
    {
        calendar.state().pickDay(shown);
        // Registered before the click, because the calendar is modal. It emits clicked(day) on the
        // QCalendarWidget named Calendar1, as a mouse click on that day would.
        whenModalShows([this, day](QWidget *) {
            emit calendar.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"))->clicked(day);
        });
        QTest::mouseClick(find(QStringLiteral("Label3")), Qt::LeftButton);
    }
};

}  // namespace

class MainWindowForm : public QObject
{
    Q_OBJECT
private slots:
    void startUpState()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        // An unsaved site has no site or file in the title. The trailing "[*]" is the placeholder
        // that Qt shows as a mark only while the window is modified.
        QCOMPARE(w.main.windowTitle(), QStringLiteral("newすいすい工事日報  / Var  2.01[*]"));
        QVERIFY(!w.main.isWindowModified());
        // Edit169 shows the current sheet number "1" and cannot be typed into.
        QCOMPARE(w.find<QLineEdit>(QStringLiteral("Edit169"))->text(), QStringLiteral("1"));
        QVERIFY(!w.find<QLineEdit>(QStringLiteral("Edit169"))->isEnabled());
        for (int n : {1, 2, 8, 10, 19, 150, 168, 170, 183})
            QCOMPARE(w.find<QLineEdit>(QStringLiteral("Edit%1").arg(n))->text(), QString());
        QCOMPARE(w.find<QLabel>(QStringLiteral("Label5"))->text(), QString());
        QVERIFY(w.find<QWidget>(QStringLiteral("Panel2"))->isVisible());
        QVERIFY(!w.find<QWidget>(QStringLiteral("Panel1"))->isVisible());
        QCOMPARE(QApplication::focusWidget(), w.find<QWidget>(QStringLiteral("Button26")));
        // The weather combo box ComboBox1 starts with 16 entries.
        QCOMPARE(w.find<QComboBox>(QStringLiteral("ComboBox1"))->count(), 16);

        // The window is asked for 800×500, yet the central widget still measures 1240×708, so the
        // form keeps that size whatever the window is given.
        w.main.resize(800, 500);
        QApplication::processEvents();
        QCOMPARE(w.main.centralWidget()->size(), QSize(1240, 708));
    }

    // Each row says that Enter in Edit<from> moves the focus to Edit<to>. For example, Enter in
    // Edit168 returns to Edit8, closing the chain.
    void enterChain_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("focus line 1") << 8 << 9;
        QTest::newRow("focus line 2 to site name") << 9 << 1;
        QTest::newRow("last staff to work line 1") << 7 << 10;
        QTest::newRow("actual to inspection") << 18 << 19;
        QTest::newRow("inspection to next trade") << 19 << 20;
        QTest::newRow("last inspection to patrol") << 149 << 150;
        QTest::newRow("last notes line closes the circle") << 168 << 8;
        QTest::newRow("overtime of line 5") << 174 << 59;
    }
    void enterChain()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        // The object name is built from the row's number, so from = 174 looks up Edit174.
        auto *field = w.find<QLineEdit>(QStringLiteral("Edit%1").arg(from));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Edit%1").arg(to));
    }

    void typingGoesIntoTheSheet()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        // A header field takes typing and writes it straight into the editor's site-name column.
        typeInto(w.find<QLineEdit>(QStringLiteral("Edit1")), QStringLiteral("現場A"));
        QCOMPARE(w.main.editor().field(kSiteNameColumn), QStringLiteral("現場A"));
        // Work lines take no typing: it would never be written (the input dialog enters them).
        typeInto(w.find<QLineEdit>(QStringLiteral("Edit17")), QStringLiteral("3"));
        QCOMPARE(w.find<QLineEdit>(QStringLiteral("Edit17"))->text(), QString());
        // Row 1's Planned column stays empty, so the rejected key reached neither the field nor
        // the record.
        QCOMPARE(w.main.editor().field(workRowColumn(1, WorkField::Planned)), QString());
        // Double click on the site name caption fills in the default.
        QTest::mouseDClick(w.find<QWidget>(QStringLiteral("Label23")), Qt::LeftButton);
        QCOMPARE(w.find<QLineEdit>(QStringLiteral("Edit1"))->text(), QStringLiteral("〇〇〇〇新築工事"));
    }

    void dateFromTheCalendar()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        // The calendar is shown on June 2021 and the 4th is clicked. The sheet then shows that day
        // in era form with weekday 金, the next day (the 5th, 土) as the second date, and the slash
        // form in record row 1.
        w.pickInstructionDate(QDate(2021, 6, 1), QDate(2021, 6, 4));
        QCOMPARE(w.find<QLabel>(QStringLiteral("Label5"))->text(), QStringLiteral("令和3年6月4日"));
        QCOMPARE(w.find<QLabel>(QStringLiteral("Label45"))->text(), QStringLiteral("金"));
        QCOMPARE(w.find<QLabel>(QStringLiteral("Label6"))->text(), QStringLiteral("令和3年6月5日"));
        QCOMPARE(w.find<QLabel>(QStringLiteral("Label46"))->text(), QStringLiteral("土"));
        QCOMPARE(w.site.records.cell(1, kInstructionDateColumn), QStringLiteral("2021/06/04"));
    }

    void weatherKeepsTheCompletedText()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        // A date is picked first, so that the weather is typed on a dated sheet after the calendar
        // has closed.
        w.pickInstructionDate(QDate(2021, 6, 1), QDate(2021, 6, 4));
        auto *weather = w.find<QComboBox>(QStringLiteral("ComboBox1"));
        // Completion needs the focus, which the calendar took.
        QApplication::setActiveWindow(&w.main);
        // Typing "曇" completes to "曇り", both in the box and in the editor's weather column.
        typeInto(weather->lineEdit(), QStringLiteral("曇"));
        QCOMPARE(weather->currentText(), QStringLiteral("曇り"));
        QCOMPARE(w.main.editor().field(kWeatherColumn), QStringLiteral("曇り"));
        // Moving the focus away from the weather box must leave the completed text in place.
        w.find<QWidget>(QStringLiteral("Edit1"))->setFocus();
        QCOMPARE(weather->currentText(), QStringLiteral("曇り"));
    }

    void deleteAnsweredNoThenYes()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        SheetCommands &commands = w.main.commands();
        SheetEditor &editor = commands.editor();
        // Two sheets are stored, No.1 and No.2, with June 1 and June 2 dates and one work content
        // each. Button9 then acts on the current sheet, No.2.
        for (int i = 1; i <= 2; ++i) {
            editor.setCurrentNo(QString::number(i));
            editor.setField(kInstructionDateColumn, QStringLiteral("2021/06/0%1").arg(i));
            editor.setField(kWorkDateColumn, QStringLiteral("2021/06/0%1").arg(i));
            editor.setField(workRowColumn(1, WorkField::Content1), QStringLiteral("作業"));
            commands.fields().saveChain();
        }
        QCOMPARE(w.site.records.sheetCount(), 2);
        QString question;
        // The first delete is answered "いいえ": the question names No.2 and both sheets remain.
        pressButtonOfNextBox(QStringLiteral("いいえ"), &question);
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("Button9")), Qt::LeftButton);
        QCOMPARE(question, QStringLiteral("警告:No.2を削除しますか？"));
        QCOMPARE(w.site.records.sheetCount(), 2);

        QString information;
        // The confirmation of the second delete is answered "はい".
        pressButtonOfNextBox(QStringLiteral("はい"));
        // Registered from a 50 ms timer, so the information box that follows the confirmation gets
        // its own answer and its text is captured.
        QTimer::singleShot(50, [&information] { pressButtonOfNextBox(QStringLiteral("はい"), &information); });
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("Button9")), Qt::LeftButton);
        // QTRY polls, because the information box is answered only after the timer has fired.
        QTRY_COMPARE(information, QStringLiteral("情報:削除して並び替えしました。"));
        QCOMPARE(w.site.records.sheetCount(), 1);
        // With one sheet left, the sheet number field shows "1".
        QCOMPARE(w.find<QLineEdit>(QStringLiteral("Edit169"))->text(), QStringLiteral("1"));
    }

    void saveThenOpenThroughTheMenu()
    {
        QTemporaryDir folder;
        const QString chosen = folder.filePath(QStringLiteral("現場A"));
        {
            Window w;
            QVERIFY(QTest::qWaitForWindowExposed(&w.main));
            SheetCommands &commands = w.main.commands();
            SheetEditor &editor = commands.editor();
            editor.setField(kInstructionDateColumn, QStringLiteral("2021/06/04"));
            editor.setField(kWorkDateColumn, QStringLiteral("2021/06/04"));
            editor.setField(kSiteNameColumn, QStringLiteral("駅前ビル新築工事"));
            editor.setField(workRowColumn(1, WorkField::Trade), QStringLiteral("A電気"));
            editor.setField(workRowColumn(1, WorkField::Actual), QStringLiteral("3"));
            commands.fields().saveChain();
            QString proposed;
            // Records the file name the save dialog proposes, then chooses the temporary path
            // without an extension and accepts.
            whenModalShows([&chosen, &proposed](QWidget *modal) {
                auto *dialog = qobject_cast<QFileDialog *>(modal);
                QVERIFY(dialog);
                proposed = dialog->selectedFiles().value(0);
                dialog->selectFile(chosen);
                QMetaObject::invokeMethod(dialog, "accept");
            });
            // N4 triggers the save dialog. The proposed name is built from the site name, as the
            // check below shows.
            w.main.findChild<QAction *>(QStringLiteral("N4"))->trigger();
            QVERIFY(proposed.endsWith(QStringLiteral("作 業 指 示 書【駅前ビル新築工事】")));
            // Written on a thread of its own while the window goes on.
            QTRY_VERIFY(!commands.files().isSaving());
            // Saving under the chosen name wrote both a ".poo" file and a ".bak" file next to it.
            QVERIFY(QFile::exists(chosen + QStringLiteral(".poo")));
            QVERIFY(QFile::exists(chosen + QStringLiteral(".bak")));
            QVERIFY(!w.site.isModified());
            // Saved: closing asks nothing.
            QVERIFY(w.main.close());
        }
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        // N3 opens the file: the dialog is given the ".poo" path and accepted.
        whenModalShows([&chosen](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            dialog->selectFile(chosen + QStringLiteral(".poo"));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        w.main.findChild<QAction *>(QStringLiteral("N3"))->trigger();
        // The site and its file, unmarked while nothing differs from the file.
        QCOMPARE(w.main.windowTitle(),
                 QStringLiteral("newすいすい工事日報 【 駅前ビル新築工事 】 - ")
                     + QFileInfo(chosen + QStringLiteral(".poo")).fileName() + QStringLiteral("[*]"));
        QVERIFY(!w.main.isWindowModified());
        QCOMPARE(w.find<QLineEdit>(QStringLiteral("Edit169"))->text(), QStringLiteral("1"));
        QCOMPARE(w.find<QLineEdit>(QStringLiteral("Edit10"))->text(), QStringLiteral("A電気"));
        QCOMPARE(w.find<QLabel>(QStringLiteral("Label5"))->text(), QStringLiteral("令和3年6月4日"));
        auto *totals = w.find<QTableView>(QStringLiteral("StringGrid1"));
        // Row 0, column 3 of the totals grid holds the Actual value "3" stored before saving.
        QCOMPARE(totals->model()->index(0, 3).data().toString(), QStringLiteral("3"));
    }

    // The menus as a table: every menu and entry with its mnemonic, in order,
    // with its keys; separators as "-".
    void menusAndTheirKeys()
    {
        Window w;
        QStringList shown;
        // Walks every menu of the bar and each of its entries, in order. Separators become "  -"
        // and each entry becomes its text plus any shortcut.
        for (QAction *menu : w.main.menuBar()->actions()) {
            shown << menu->text();
            for (QAction *entry : menu->menu()->actions()) {
                if (entry->isSeparator()) {
                    shown << QStringLiteral("  -");
                    continue;
                }
                QString line = QStringLiteral("  ") + entry->text();
                // The shortcut is written in PortableText, so the comparison does not depend on
                // the platform's key names.
                if (!entry->shortcut().isEmpty())
                    line += QStringLiteral(" [") + entry->shortcut().toString(QKeySequence::PortableText)
                        + QLatin1Char(']');
                shown << line;
            }
        }
        const QStringList expected = {
            "ファイル(&F)",
            "  新規(&N) [Ctrl+N]",
            "  開く(&O)... [Ctrl+O]",
            "  最近使ったファイル(&R)",
            "  -",
            "  上書き保存(&S) [Ctrl+S]",
            "  保存(&A)... [Ctrl+Shift+S]",
            "  バックアップから復元(&B)...",
            "  -",
            "  印刷(&P)... [Ctrl+P]",
            "  印刷プレビュー(&V)",
            "  -",
            "  終了(&X) [Ctrl+Q]",
            "編集(&E)",
            "  元に戻す(&U) [Ctrl+Z]",
            "  やり直し(&R) [Ctrl+Y]",
            "設定(&O)",
            "  基本設定(&B)...",
            "集計(&S)",
            "  出面集計(&T)...",
            "ヘルプ(&H)",
            "  バージョン情報(&A)...",
        };
        QCOMPARE(shown, expected);
        // The title is the program's own, with nothing added.
        QCOMPARE(w.main.windowTitle(),
                 QStringLiteral("newすいすい工事日報  / ") + MainWindow::versionText() + QStringLiteral("[*]"));
    }

    // 上書き保存 writes the open file without a dialog; 新規 then starts an
    // empty site without a file; 最近使ったファイル opens it again, and a
    // file gone from the list is taken out with a note.
    void overwriteNewAndRecentFiles()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("現場B.poo"));
        Window w;
        // The site's settings folder is pointed into the temporary folder and created with mkpath
        // before anything is saved.
        w.site.settingsFolder = folder.filePath(QStringLiteral("settings"));
        QDir().mkpath(w.site.settingsFolder);
        SheetCommands &commands = w.main.commands();
        SheetEditor &editor = commands.editor();
        editor.setField(kInstructionDateColumn, QStringLiteral("2021/06/04"));
        editor.setField(kWorkDateColumn, QStringLiteral("2021/06/04"));
        editor.setField(kSiteNameColumn, QStringLiteral("B棟"));
        commands.fields().saveChain();
        // Unsaved sheets mark the title once the user pauses.
        QTRY_VERIFY(w.main.isWindowModified());
        whenModalShows([&path](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // A site without a file asks for its name the first time.
        w.main.findChild<QAction *>(QStringLiteral("Overwrite"))->trigger();
        // finishSaving waits for the save to end, and its result must be true before the file is
        // looked for.
        QVERIFY(commands.storage().finishSaving());
        QVERIFY(QFile::exists(path));
        // From the first save on the title names the site and the file, and
        // the status bar says where the file went.
        QCOMPARE(w.main.windowTitle(), QStringLiteral("newすいすい工事日報 【 B棟 】 - 現場B.poo[*]"));
        QVERIFY(!w.main.isWindowModified());
        // savedToText builds the expected status message from the saved path.
        QCOMPARE(w.main.statusBar()->currentMessage(), savedToText(path));
        editor.setField(kSiteNameColumn, QStringLiteral("B棟（改）"));
        commands.fields().saveChain();
        // The site now has a file name, so Overwrite writes without the dialog: no callback is
        // queued this time.
        w.main.findChild<QAction *>(QStringLiteral("Overwrite"))->trigger();  // no dialog now
        QVERIFY(commands.storage().finishSaving());
        QVERIFY(!w.site.isModified());
        // The file is read back as Shift_JIS and must contain the changed site name, so the second
        // save overwrote the same path.
        QVERIFY(QString(QStringDecoder("Shift_JIS").decode(bytesOf(path))).contains(QStringLiteral("B棟（改）")));

        // NewSite leaves no file name, one empty sheet and an unmodified site.
        w.main.findChild<QAction *>(QStringLiteral("NewSite"))->trigger();
        QVERIFY(w.site.fileName.isEmpty());
        QCOMPARE(w.site.records.sheetCount(), 1);
        QVERIFY(w.site.records.cell(1, kSiteNameColumn).isEmpty());
        QVERIFY(!w.site.isModified());

        auto *recent = w.main.findChild<QMenu *>(QStringLiteral("RecentFiles"));
        QVERIFY(recent);
        // Emitting aboutToShow directly makes the menu rebuild its entries without being popped
        // up. The one entry is "&1 " followed by the native form of the path.
        QMetaObject::invokeMethod(recent, "aboutToShow");
        QCOMPARE(recent->actions().size(), 1);
        QCOMPARE(recent->actions().first()->text(), QStringLiteral("&1 ") + QDir::toNativeSeparators(path));
        // Opening from the recent list brings back the changed site name that was saved.
        recent->actions().first()->trigger();
        QCOMPARE(w.site.records.cell(1, kSiteNameColumn), QStringLiteral("B棟（改）"));

        // Once the file is gone, triggering its entry shows a note ending with the text checked
        // below. The note is accepted, and the rebuilt menu then holds only "（なし）".
        QVERIFY(QFile::remove(path));
        QString note;
        whenModalShows([&note](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            note = box->text();
            box->accept();
        });
        QMetaObject::invokeMethod(recent, "aboutToShow");
        recent->actions().first()->trigger();
        QVERIFY2(note.endsWith(QStringLiteral("が見つからないため、最近使ったファイルから外しました。")),
                 qPrintable(note));
        QMetaObject::invokeMethod(recent, "aboutToShow");
        QCOMPARE(recent->actions().first()->text(), QStringLiteral("（なし）"));
    }

    void closeAsksAboutUnsavedChanges()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        SheetCommands &commands = w.main.commands();
        SheetEditor &editor = commands.editor();
        editor.setCurrentNo(QStringLiteral("1"));
        editor.setField(kInstructionDateColumn, QStringLiteral("2021/06/04"));
        editor.setField(kWorkDateColumn, QStringLiteral("2021/06/04"));
        editor.setField(workRowColumn(1, WorkField::Content1), QStringLiteral("作業"));
        commands.fields().saveChain();
        // Marking the site saved clears the modified state, so the close prompt below can only
        // come from the typing that follows.
        w.site.markSaved();
        QVERIFY(!w.site.isModified());
        // Typing not yet stored is a change too.
        typeInto(w.find<QLineEdit>(QStringLiteral("Edit8")), QStringLiteral("足元注意"));
        QString question;
        // "キャンセル" makes close return false and the window stays visible.
        pressButtonOfNextBox(QStringLiteral("キャンセル"), &question);
        QVERIFY(!w.main.close());
        QCOMPARE(question, QStringLiteral("警告:変更内容を保存しますか？"));
        QVERIFY(w.main.isVisible());
        // "いいえ" lets the window close without saving.
        pressButtonOfNextBox(QStringLiteral("いいえ"));
        QVERIFY(w.main.close());
    }

    void totalsShowTheSavedSheet()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        SheetCommands &commands = w.main.commands();
        SheetEditor &editor = commands.editor();
        editor.setField(kInstructionDateColumn, QStringLiteral("2021/06/04"));
        editor.setField(kWorkDateColumn, QStringLiteral("2021/06/04"));
        editor.setField(workRowColumn(1, WorkField::Trade), QStringLiteral("A電気"));
        // Actual is 1234.5 for trade A電気, and the totals grid shows it with a thousands separator
        // as "1,234.5".
        editor.setField(workRowColumn(1, WorkField::Actual), QStringLiteral("1234.5"));
        commands.fields().saveChain();
        auto *totals = w.find<QTableView>(QStringLiteral("StringGrid1"));
        QCOMPARE(totals->model()->index(0, 0).data().toString(), QStringLiteral("A電気"));
        QCOMPARE(totals->model()->index(0, 1).data().toString(), QStringLiteral("1,234.5"));
        // Row 8, column 4 holds the "合 計" caption, and column 8 of the grid is hidden.
        QCOMPARE(totals->model()->index(8, 4).data().toString(), QStringLiteral("合 計"));
        QVERIFY(totals->isColumnHidden(8));
    }

    // ヘルプ → バージョン情報 names the data file by its whole path, also
    // when the site was opened by a name relative to the current folder.
    void versionNamesTheWholePaths_data()
    {
        // Three rows: a site never saved, a relative file name, and an absolute one.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("relative");
        QTest::newRow("never saved") << QString() << false;
        QTest::newRow("relative") << QStringLiteral("現場/site.poo") << true;
        QTest::newRow("absolute") << QStringLiteral("/tmp/現場/site.poo") << false;
    }
    void versionNamesTheWholePaths()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, relative);
        MainForms f(false);
        // Only the name is set on the site; no file is opened.
        f.site.fileName = fileName;
        QString text;
        QStringList buttons;
        // Captures the box text and all button captions, then closes the box with reject.
        whenModalShows([&text, &buttons](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            text = box->text();
            for (QAbstractButton *button : box->buttons())
                buttons << button->text();
            box->reject();
        });
        f.main.findChild<QAction *>(QStringLiteral("About"))->trigger();
        // An unsaved site shows "（まだ保存されていません）". A relative name is resolved against the current
        // folder, and either path is shown with native separators.
        const QString shown = fileName.isEmpty()
            ? QStringLiteral("（まだ保存されていません）")
            : QDir::toNativeSeparators(relative ? QDir::current().absoluteFilePath(fileName) : fileName);
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("newすいすい工事日報 Var 2.01"));
        QCOMPARE(lines.value(2), QStringLiteral("データファイル: ") + shown);
        QCOMPARE(lines.value(3), QStringLiteral("設定フォルダ: ") + QDir::toNativeSeparators(f.folder.path()));
        QVERIFY(lines.value(5).startsWith(QStringLiteral("使用しているライブラリ: Qt ")));
        // The captions are sorted, so the order of the buttons in the box does not matter.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("設定フォルダを開く"), QStringLiteral("閉じる")}));
    }
};

NIPPO_TEST(MainWindowForm)
#include "test_mainwindow.moc"
