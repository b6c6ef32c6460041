/*
 * Checks that the program's dialogs and forms show Japanese text with no English words, and that
 * the file dialog's size, type and date columns use Japanese forms at full width. Each test
 * registers a callback (whenModalShows, whenReady or a textsOfDialog prepare step) before the call
 * that opens a modal dialog. That call blocks, so the callback reads the dialog's texts and
 * rejects it, which lets the call return. The texts are gathered with visibleTexts or
 * readableTexts and passed to foreignWords together with names taken from this machine.
 * initTestCase installs the Japanese file details on the application once, before any test row
 * runs.
 */
#include "ui/calendarform.h"
#include "ui/listview.h"
#include "ui/printing.h"
#include "ui/standarddialogs.h"
#include "ui/tradereportwindow.h"
#include "support/forms.h"
#include "support/sheetfixture.h"
#include "support/siterows.h"
#include "support/testregistry.h"
#include "support/visibletexts.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTreeView>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QFileIconProvider>
#include <QTest>

using namespace nippo;
using namespace nippo::test;

namespace {

// The texts a user reads on a dialog: its buttons and labels, without the
// mnemonic marks.
QStringList visibleTexts(QWidget *dialog)
{
    // Button texts come before label texts, each group in findChildren order;
    // fileDialogsSpeakJapanese and replaceQuestionSpeaksJapanese compare this exact order.
    QStringList texts;
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        // Hidden buttons and buttons without text are skipped, so only what is on screen counts;
        // removing '&' turns "&Open" into "Open".
        if (button->isVisible() && !button->text().isEmpty())
            texts << button->text().remove(QLatin1Char('&'));
    }
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text().remove(QLatin1Char('&'));
    }
    return texts;
}

// Opens a modal dialog with `open`; once it shows, `prepare` may unfold it
// (and add the texts of a dialog it opens in turn); then its texts are read
// and it is closed.
QStringList textsOfDialog(const std::function<void()> &open,
                          const std::function<void(QWidget *, QStringList &)> &prepare = {})
{
    // The callback writes into this list by reference; that is sound because open() returns only
    // after the callback has rejected the dialog.
    QStringList texts;
    // Registered before open(), because open() runs the dialog's own event loop and does not
    // return while the dialog is up.
    whenModalShows([&texts, prepare](QWidget *dialog) {
        // prepare runs before the read, so sections it unfolds are included; it may also append
        // texts of a second dialog to the same list.
        if (prepare)
            prepare(dialog, texts);
        texts << readableTexts(dialog);
        // Rejecting ends the modal loop so that open() returns; the cast assumes the modal widget
        // is a QDialog.
        static_cast<QDialog *>(dialog)->reject();
    });
    open();
    return texts;
}

// Returns the first visible push button whose text begins with the given prefix, or nullptr when
// none does.
QPushButton *buttonStartingWith(QWidget *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->isVisible() && button->text().startsWith(text))
            return button;
    }
    return nullptr;
}

// Names the user gave or the system holds: fonts, printers, the home folder.
QStringList namesOnThisMachine()
{
    // The home folder's name is kept whole; fonts and printers add only their runs of two or more
    // ASCII letters, so "Foo Mono 2" gives "Foo" and "Mono", and lone letters and digits are
    // dropped.
    QStringList names{QDir::home().dirName()};
    const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (const QString &name : QFontDatabase::families() + QPrinterInfo::availablePrinterNames()) {
        for (auto it = word.globalMatch(name); it.hasNext();)
            names << it.next().captured();
    }
    return names;
}

// 小.poo (2 bytes) and 大.poo (5000 bytes), both changed 2026/12/13 9:05,
// and the folder サブ.
bool twoSitesAndASubfolder(const QString &folder)
{
    // A fixed modification time, so the date column can be compared with a literal string.
    const QDateTime stamp(QDate(2026, 12, 13), QTime(9, 5));
    const std::pair<QString, int> files[] = {{QStringLiteral("小.poo"), 2}, {QStringLiteral("大.poo"), 5000}};
    for (const auto &[name, size] : files) {
        QFile file(QDir(folder).filePath(name));
        // write returns the number of bytes written, so a short write fails the setup as well.
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(size, 'x')) != size)
            return false;
        file.close();
        // Append reopens the file without truncating the bytes just written, and setFileTime needs
        // an open file. The close before it flushes the content, so no later write moves the time.
        if (!file.open(QIODevice::Append) || !file.setFileTime(stamp, QFileDevice::FileModificationTime))
            return false;
    }
    // The subfolder is the third row the list waits for; mkdir fails if the folder already exists.
    return QDir(folder).mkdir(QStringLiteral("サブ"));
}

}  // namespace

class JapaneseDialogs : public QObject
{
    Q_OBJECT
private slots:
    // fileDetailsInJapanese and fileDetailsStandWhole depend on these details being installed
    // before any dialog opens.
    void initTestCase() { installJapaneseFileDetails(*qApp); }

    // Every standard dialog the program opens, unfolded, holds no English.
    void standardDialogsHaveNoEnglish_data()
    {
        QTest::addColumn<QString>("dialog");
        for (const char *dialog : {"save", "open", "print", "print options", "print properties", "preview", "font"})
            QTest::newRow(dialog) << QString::fromLatin1(dialog);
    }
    void standardDialogsHaveNoEnglish()
    {
        QFETCH(QString, dialog);
        // The folder gets one two-byte file and one subfolder: the two rows the file dialogs wait
        // for before being read.
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("現場.poo")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("12");
        file.close();
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("バックアップ")));
        SheetFixture sheets;
        threeSavedSheets(sheets);
        sheets.site.fileName = QDir(folder.path()).filePath(QStringLiteral("現場.poo"));
        Printing printing(sheets.site, sheets.commands, sheets.dialogs, nullptr);
        MainForms f(false);
        QStringList texts;
        if (dialog == QLatin1String("save") || dialog == QLatin1String("open")) {
            texts = textsOfDialog(
                [&] {
                    if (dialog == QLatin1String("save"))
                        f.main.dialogs().chooseSaveFile(QStringLiteral("日報.poo"), folder.path());
                    else
                        f.main.dialogs().chooseOpenFile(QString(), folder.path());
                },
                [](QWidget *fileDialog, QStringList &) {
                    // The folder's entries are read in the background.
                    auto *list = fileDialog->findChild<QTreeView *>();
                    // The tree view can be missing or empty at first, so QTRY_VERIFY retries until
                    // both entries are under the root index.
                    QTRY_VERIFY(list && list->model()->rowCount(list->rootIndex()) == 2);
                });
        } else if (dialog.startsWith(QLatin1String("print"))) {
            texts = textsOfDialog([&printing] { printing.print(); },
                                  [&dialog](QWidget *print, QStringList &inner) {
                                      // Clicking the options button unfolds the print dialog
                                      // before its texts are read.
                                      if (dialog == QLatin1String("print options"))
                                          buttonStartingWith(print, QStringLiteral("オプション"))->click();
                                      if (dialog == QLatin1String("print properties")) {
                                          // Clicking the properties button opens a second modal
                                          // dialog and blocks, so the handler for it must be
                                          // registered first. The predicate returns the active
                                          // modal widget only once it differs from the print
                                          // dialog.
                                          whenReady(
                                              [print] {
                                                  return QApplication::activeModalWidget() != print
                                                      ? QApplication::activeModalWidget()
                                                      : nullptr;
                                              },
                                              [&inner](QWidget *properties) {
                                                  // The inner dialog's texts go into the same list
                                                  // textsOfDialog returns, ahead of the print dialog's
                                                  // own texts.
                                                  inner << readableTexts(properties);
                                                  static_cast<QDialog *>(properties)->reject();
                                              });
                                          print->findChild<QPushButton *>(QStringLiteral("properties"))->click();
                                      }
                                  });
        } else if (dialog == QLatin1String("preview")) {
            texts = textsOfDialog([&printing] { printing.preview(); });
        } else {
            // The font row lands here: the Basic page is shown, then its button named Button42
            // opens the dialog that is read.
            f.settings->showPage(SettingsForm::Page::Basic);
            texts = textsOfDialog([&f] { f.settings->findChild<QPushButton *>(QStringLiteral("Button42"))->click(); });
        }
        // More than three texts proves a dialog was actually read; on failure the message lists
        // them joined by '|'.
        QVERIFY2(texts.size() > 3, qPrintable(texts.join(QLatin1Char('|'))));
        // The found words are compared as one joined string against an empty one, so a failure
        // shows which English words remained.
        QCOMPARE(foreignWords(texts, namesOnThisMachine()).join(QLatin1Char(' ')), QString());
    }

    // The file list's sizes, types and dates in Japanese forms, whatever the
    // system locale.
    void fileDetailsInJapanese()
    {
        QTemporaryDir folder;
        QVERIFY(twoSitesAndASubfolder(folder.path()));
        MainForms f(false);
        QStringList rows;
        whenModalShows([&rows](QWidget *dialog) {
            auto *list = dialog->findChild<QTreeView *>();
            // Three rows, the two files and the subfolder, appear only once the background read
            // has finished.
            QTRY_VERIFY(list && list->model()->rowCount(list->rootIndex()) == 3);
            const QAbstractItemModel *model = list->model();
            for (int row = 0; row < 3; ++row) {
                QStringList cells;
                // Columns 0 to 3 hold name, size, type and date.
                for (int column = 0; column < 4; ++column)
                    cells << model->index(row, column, list->rootIndex()).data().toString();
                // The folder's own time is the test's; its form is checked on the files.
                if (cells.first() == QStringLiteral("サブ"))
                    cells.last() = QStringLiteral("(folder time)");
                rows << cells.join(QLatin1Char('|'));
            }
            static_cast<QDialog *>(dialog)->reject();
        });
        f.main.dialogs().chooseOpenFile(QString(), folder.path());
        // Sorting removes any dependence on the view's row order.
        rows.sort();
        // The expected type text is whatever the icon provider reports for the file, so it fits
        // any system. The size column shows 5000 bytes as 4.9 KB (5000 / 1024 ≈ 4.88) and 2 bytes
        // as "2 バイト".
        const QString type = QFileIconProvider().type(QFileInfo(folder.filePath(QStringLiteral("小.poo"))));
        QCOMPARE(rows,
                 (QStringList{QStringLiteral("サブ||フォルダー|(folder time)"),
                              QStringLiteral("大.poo|4.9 KB|%1|2026/12/13 9:05").arg(type),
                              QStringLiteral("小.poo|2 バイト|%1|2026/12/13 9:05").arg(type)}));
        // The type string is then checked on its own for foreign words.
        QCOMPARE(foreignWords({type}), QStringList());
    }

    // The Japanese sizes, types and dates are longer than the columns Qt
    // sized for its own: each stands whole, not cut to 「2026/1…」.
    void fileDetailsStandWhole()
    {
        QTemporaryDir folder;
        QVERIFY(twoSitesAndASubfolder(folder.path()));
        // A large font, as on a screen set up for reading.
        const QFont usual = QApplication::font();
        // A 16-point application font widens the texts, making columns that are too narrow easier
        // to catch.
        QFont large = usual;
        large.setPointSize(16);
        QApplication::setFont(large);
        // The guard restores the usual font even when a QVERIFY leaves the test early.
        const auto restore = qScopeGuard([&usual] { QApplication::setFont(usual); });
        MainForms f(false);
        // Starts non-empty, so the final comparison fails if the dialog callback never ran.
        QStringList cut{QStringLiteral("(not shown)")};
        whenModalShows([&cut](QWidget *dialog) {
            auto *list = dialog->findChild<QTreeView *>();
            QTRY_VERIFY(list && list->model()->rowCount(list->rootIndex()) == 3);
            const auto cutTexts = [list] {
                QStringList texts;
                for (int row = 0; row < 3; ++row) {
                    for (int column = 1; column < 4; ++column) {
                        const QModelIndex index = list->model()->index(row, column, list->rootIndex());
                        const QString text = index.data().toString();
                        // A cell counts as cut when its on-screen rectangle is narrower than the
                        // text's advance in the list's font; the name column (0) is not checked.
                        if (list->visualRect(index).width() < list->fontMetrics().horizontalAdvance(text))
                            texts << text;
                    }
                }
                return texts;
            };
            // The columns fit once the folder's entries are read; what stays
            // cut after the wait is compared below.
            static_cast<void>(QTest::qWaitFor([&cutTexts] { return cutTexts().isEmpty(); }));
            // Measured again after the wait, whose result is ignored, so the comparison lists
            // exactly what is still cut.
            cut = cutTexts();
            static_cast<QDialog *>(dialog)->reject();
        });
        f.main.dialogs().chooseOpenFile(QString(), folder.path());
        QCOMPARE(cut, QStringList());
    }

    // The program's own forms and menus hold no English beyond their captions.
    void ownFormsHaveNoEnglish_data()
    {
        QTest::addColumn<QString>("form");
        for (const char *form : {"main window", "list view", "input dialog", "workers", "contents", "basic", "calendar",
                                 "trade report", "version"})
            QTest::newRow(form) << QString::fromLatin1(form);
    }
    void ownFormsHaveNoEnglish()
    {
        QFETCH(QString, form);
        MainForms f(true);
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        QStringList texts;
        // Maps the three settings row names to the page shown before the form is read.
        const std::pair<const char *, SettingsForm::Page> pages[] = {{"workers", SettingsForm::Page::Workers},
                                                                     {"contents", SettingsForm::Page::Contents},
                                                                     {"basic", SettingsForm::Page::Basic}};
        if (form == QLatin1String("main window")) {
            texts = readableTexts(&f.main);
        } else if (form == QLatin1String("list view")) {
            f.main.commands().navigator().showListView();
            texts = readableTexts(f.main.findChild<ListView *>());
        } else if (form == QLatin1String("input dialog")) {
            f.input->show();
            texts = readableTexts(f.input.get());
            f.input->hide();
        } else if (form == QLatin1String("calendar")) {
            CalendarForm calendar;
            calendar.show();
            texts = readableTexts(&calendar);
        } else if (form == QLatin1String("trade report")) {
            auto *report = f.main.findChild<TradeReportWindow *>();
            report->show();
            texts = readableTexts(report);
            report->hide();
        } else if (form == QLatin1String("version")) {
            // Every action whose text begins with バージョン情報 is triggered; the modal it opens is
            // caught, read and rejected by textsOfDialog.
            texts = textsOfDialog([&f] {
                for (QAction *action : f.main.findChildren<QAction *>()) {
                    if (action->text().startsWith(QStringLiteral("バージョン情報")))
                        action->trigger();
                }
            });
        } else {
            for (const auto &[name, page] : pages) {
                if (form == QLatin1String(name))
                    f.settings->showPage(page);
            }
            f.settings->show();
            texts = readableTexts(f.settings.get());
            f.settings->hide();
        }
        QVERIFY(texts.size() > 3);
        // The version names the libraries and their licences.
        const QStringList libraries{"Qt", "libxlsxwriter", "zlib", "CUPS", "LGPL", "BSD", "Apache"};
        // The library and licence names are allowed only for the version row.
        QCOMPARE(
            foreignWords(texts, namesOnThisMachine() + (form == QLatin1String("version") ? libraries : QStringList()))
                .join(QLatin1Char(' ')),
            QString());
    }

    // ファイル → 保存 and 開く show Qt's file dialog in Japanese.
    void fileDialogsSpeakJapanese_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QStringList>("expected");
        const QStringList common{QStringLiteral("キャンセル"), QStringLiteral("アドレス:"),
                                 QStringLiteral("ファイル名(N):"), QStringLiteral("ファイルの種類:")};
        // The accept button comes first because visibleTexts lists buttons before labels.
        QTest::newRow("save") << true << QStringList{QStringLiteral("保存(S)")} + common;
        QTest::newRow("open") << false << QStringList{QStringLiteral("開く(O)")} + common;
    }
    void fileDialogsSpeakJapanese()
    {
        QFETCH(bool, save);
        QFETCH(QStringList, expected);
        MainForms f(false);
        QStringList texts;
        // The predicate yields the dialog only once a file dialog is the active modal widget.
        whenReady([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); },
                  [&texts](QWidget *dialog) {
                      texts = visibleTexts(dialog);
                      static_cast<QDialog *>(dialog)->reject();
                  });
        if (save)
            f.main.dialogs().chooseSaveFile(QStringLiteral("日報.poo"), f.folder.path());
        else
            f.main.dialogs().chooseOpenFile(QString(), f.folder.path());
        QCOMPARE(texts, expected);
    }

    // Saving over an existing file asks in Japanese.
    void replaceQuestionSpeaksJapanese()
    {
        QTemporaryDir folder;
        const QString existing = folder.filePath(QStringLiteral("出力.xlsx"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A non-native dialog in save mode with an existing file selected, so accepting it raises
        // the overwrite question.
        QFileDialog dialog;
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDirectory(folder.path());
        dialog.selectFile(existing);
        QString question;
        QStringList buttons;
        // Rejecting the question answers no and leaves the file dialog open, so closing it is
        // queued for after the question's own loop ends.
        whenReady([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); },
                  [&](QWidget *box) {
                      question = static_cast<QMessageBox *>(box)->text();
                      buttons = visibleTexts(box);
                      static_cast<QMessageBox *>(box)->reject();
                      QTimer::singleShot(0, &dialog, &QDialog::reject);
                  });
        // The zero timer fires only once exec() below has started the dialog's event loop.
        QTimer::singleShot(0, &dialog, [&dialog] { QMetaObject::invokeMethod(&dialog, "accept"); });
        dialog.exec();
        QCOMPARE(question, QStringLiteral("出力.xlsx は既に存在します。\n置き換えますか?"));
        // The question itself appears after the two buttons, because the message box shows it as a
        // label.
        QCOMPARE(buttons, (QStringList{QStringLiteral("はい(Y)"), QStringLiteral("いいえ(N)"), question}));
    }
};

NIPPO_TEST(JapaneseDialogs)
#include "test_japanesedialogs.moc"
