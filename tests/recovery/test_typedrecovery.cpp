// Typing survives a crash: what was typed and not yet stored (on the sheet,
// in the input dialog, in the settings form) reaches the recovery copy
// within the longest wait, however steadily the user works, on a clock the
// test moves by hand.

#include "document/recordlayout.h"
#include "document/reportfile.h"
#include "editing/recovery.h"
#include "editing/settingscommands.h"
#include "editing/worklineinput.h"
#include "support/damagedfiles.h"
#include "support/manualclock.h"
#include "support/sheetfixture.h"
#include "support/testregistry.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace nippo;
using namespace nippo::test;

namespace {

constexpr RecoveryWriter::Timing kTiming;  // as the window runs it

// A window on the 30-sheet site of `dataFile` whose recovery writer waits on a manual clock.
struct ClockedWindow : SheetFixture {
    ManualClock clock;
    RecoveryWriter recovery;
    WorkLineInput input{site, commands, dialogs};

    ClockedWindow(const QString &dataFile, const QString &folder)
        : recovery(site, dialogs, folder, kTiming, clock.timers())
    {
        recovery.follow(commands);
        dialogs.files << dataFile;
        commands.storage().openFile();
    }
    // Moves the clock on and lets a write that started finish.
    void wait(qint64 ms)
    {
        clock.advance(ms);
        QDeadlineTimer deadline(10000);
        while (recovery.isWriting() && !deadline.hasExpired())
            QTest::qWait(1);
        QVERIFY(!recovery.isWriting());
    }
    void show(int no)
    {
        editor.setCurrentNo(QString::number(no));
        commands.navigator().loadSheet();
    }
    // The site as the copy holds it; an empty site when there is no copy.
    std::unique_ptr<Site> copied() const
    {
        auto copy = std::make_unique<Site>();
        if (recovery.hasCopy()) {
            const RecoveryCopy read = readRecoveryCopy(recovery.copyPath());
            if (!read.problem.isEmpty())
                qWarning("%s", qPrintable(read.problem));
            ReportFile().readLines(read.lines, *copy);
        }
        return copy;
    }
};

QString writeWholeSite(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("現場.poo"));
    writeBytes(path, wholeSiteBytes());
    return path;
}

using Typing = std::function<void(ClockedWindow &window)>;
using Kept = std::function<bool(const Site &site)>;

}  // namespace

class TypedRecovery : public QObject
{
    Q_OBJECT
private slots:
    // A key every second never lets the quiet wait end: the copy still
    // holds every key older than the longest wait, at every moment.
    void copyIsNeverOlderThanTheLongestWait()
    {
        QTemporaryDir dir;
        ClockedWindow window(writeWholeSite(dir), dir.filePath(QStringLiteral("recovery")));
        window.show(5);
        QList<std::pair<qint64, QString>> keys;
        QString text;
        int copies = 0;
        QSignalSpy written(&window.recovery, &RecoveryWriter::copyWritten);
        for (int second = 0; second < 30; ++second) {
            text += QChar(u'あ' + second);
            window.editor.setField(notesColumn(1), text);
            keys.append({window.clock.now(), text});
            window.wait(1000);
            const QString held = window.copied()->records.cell(5, notesColumn(1));
            for (const auto &[typedAt, typedText] : std::as_const(keys)) {
                if (typedAt <= window.clock.now() - kTiming.longestMs)
                    QVERIFY2(held.startsWith(typedText),
                             qPrintable(QStringLiteral("%1 ms: %2").arg(window.clock.now()).arg(held)));
            }
            copies = int(written.size());
        }
        // Written about once per longest wait, not at every key.
        QVERIFY2(copies >= 30000 / kTiming.longestMs - 1 && copies <= 30000 / kTiming.longestMs + 1,
                 qPrintable(QString::number(copies)));
        // A pause writes the last key after the quiet wait.
        window.wait(kTiming.quietMs);
        QCOMPARE(window.copied()->records.cell(5, notesColumn(1)), text);
    }

    // Typing in each kind of field, without leaving it, is in the copy after
    // the quiet wait, where it was typed.
    void typingWithoutLeavingIsCopied_data()
    {
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<Kept>("kept");
        QTest::newRow("記事 of a stored sheet") << Typing([](ClockedWindow &w) {
            w.show(12);
            w.editor.setField(notesColumn(3), QStringLiteral("途中まで"));
        }) << Kept([](const Site &s) { return s.records.cell(12, notesColumn(3)) == QStringLiteral("途中まで"); });
        // A new sheet is stored only once it has its dates: typed before, it is kept as an undated sheet.
        QTest::newRow("a new sheet before its dates") << Typing([](ClockedWindow &w) {
            w.show(31);
            w.editor.setField(notesColumn(1), QStringLiteral("日付の前に"));
            w.commands.fields().fieldLeft(notesColumn(1));
        }) << Kept([](const Site &s) {
            return s.records.sheetCount() == 31 && s.records.cell(31, notesColumn(1)) == QStringLiteral("日付の前に");
        });
        QTest::newRow("the input dialog's line") << Typing([](ClockedWindow &w) {
            w.show(8);
            w.input.openForLine(14);
            w.input.setText(WorkLineInput::Trade, QStringLiteral("Z塗装"));
            w.input.setText(WorkLineInput::Actual, QStringLiteral("7"));
        }) << Kept([](const Site &s) {
            // The totals count the line as 登録 would.
            bool counted = false;
            for (int column = kFirstTotalsColumn; column <= kLastTotalsColumn; ++column)
                counted = counted || s.records.cell(8, column) == QStringLiteral("Z塗装");
            return s.records.cell(8, workRowColumn(14, WorkField::Trade)) == QStringLiteral("Z塗装")
                && s.records.cell(8, workRowColumn(14, WorkField::Actual)) == QStringLiteral("7") && counted;
        });
        QTest::newRow("会社名 in the settings form") << Typing([](ClockedWindow &w) {
            w.commands.settings().typeBasicText(SettingsCommands::BasicText::Company, QStringLiteral("△△建"));
        }) << Kept([](const Site &s) { return s.basic.company == QStringLiteral("△△建"); });
    }
    void typingWithoutLeavingIsCopied()
    {
        QFETCH(Typing, typing);
        QFETCH(Kept, kept);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("recovery"));
        ClockedWindow window(writeWholeSite(dir), folder);
        typing(window);
        window.wait(kTiming.quietMs - 1);
        QVERIFY(!window.recovery.hasCopy());
        window.wait(1);
        QVERIFY(window.recovery.hasCopy());
        QVERIFY(kept(*window.copied()));

        // Restored at the next start, it is there again.
        const QString copyPath = window.recovery.copyPath();
        QFile::copy(copyPath, QDir(folder).filePath(QStringLiteral("recovery-crashed.poo")));
        SheetFixture next;
        next.dialogs.listChoices << Dialogs::ListChoice{0, 0};
        next.commands.storage().offerRecoveryCopies(folder);
        QVERIFY(kept(next.site));
    }

    // 復元 keeps the restored copy until the window has written its own, so
    // that a crash right after 復元 loses nothing; then it goes.
    void restoredCopyStaysUntilTheNextCopy()
    {
        QTemporaryDir dir;
        const QString dataFile = writeWholeSite(dir);
        const QString folder = dir.filePath(QStringLiteral("recovery"));
        QString crashedCopy;
        {
            ClockedWindow crashed(dataFile, folder);
            crashed.show(3);
            crashed.editor.setField(notesColumn(1), QStringLiteral("落ちる前"));
            crashed.wait(kTiming.longestMs);
            QVERIFY(crashed.recovery.hasCopy());
            crashedCopy = QDir(folder).filePath(QStringLiteral("recovery-crashed.poo"));
            QVERIFY(QFile::copy(crashed.recovery.copyPath(), crashedCopy));
        }
        ClockedWindow restoring(dataFile, folder);
        restoring.dialogs.listChoices << Dialogs::ListChoice{0, 0};
        restoring.commands.storage().offerRecoveryCopies(folder);
        QCOMPARE(restoring.site.records.cell(3, notesColumn(1)), QStringLiteral("落ちる前"));
        // The write of its own copy started at once; until it ends, the old copy is still there.
        QVERIFY(QFileInfo::exists(crashedCopy));
        restoring.wait(0);
        QVERIFY(restoring.recovery.hasCopy());
        QVERIFY(!QFileInfo::exists(crashedCopy));
        QCOMPARE(restoring.copied()->records.cell(3, notesColumn(1)), QStringLiteral("落ちる前"));
    }

    // A seeded random sequence of every kind of step — typing without
    // leaving, leaving, moving between sheets, settings, print options, the
    // content list, undo and redo — against a plain model: whenever the
    // copy has been written, it reads back as the model.
    void randomSequenceMatchesTheModel()
    {
        struct Model {
            QMap<int, QString> notes;  // 記事 line 1 of each sheet
            QString company;
            QString title;
            std::array<bool, 6> options{};
            QString content;  // 作業内容 of content list row 2
            bool operator==(const Model &) const = default;
        };
        const auto modelOf = [](const Site &site) {
            Model model;
            for (int no = 1; no <= 30; ++no)
                model.notes[no] = site.records.cell(no, notesColumn(1)).trimmed();
            model.company = site.basic.company;
            model.title = site.basic.title;
            model.options = site.printOptions.values();
            model.content = site.contentList.rows() > 2 ? site.contentList.cell(2, 1) : QString();
            return model;
        };
        for (quint32 seed = 1; seed <= 4; ++seed) {
            QTemporaryDir dir;
            ClockedWindow window(writeWholeSite(dir), dir.filePath(QStringLiteral("recovery")));
            QRandomGenerator random(seed);
            window.show(15);
            int onScreen = 15;
            // The model: the states of the history, and typing not yet stored.
            QList<Model> history{modelOf(window.site)};
            int index = 0;
            std::optional<QString> typing;
            const Model saved = history.first();
            const auto push = [&](const Model &model) {
                if (model == history[index])
                    return;
                history.resize(index + 1);
                history.append(model);
                ++index;
            };
            const auto storeTyping = [&] {
                if (!typing)
                    return;
                Model model = history[index];
                model.notes[onScreen] = *typing;
                push(model);
                typing.reset();
            };
            QStringList steps;
            for (int step = 0; step < 120; ++step) {
                const int kind = int(random.bounded(9));
                switch (kind) {
                case 0:
                case 1: {  // a key in 記事 line 1
                    const QString text =
                        (typing ? *typing : history[index].notes[onScreen]) + QChar(u'ア' + random.bounded(40));
                    window.editor.setField(notesColumn(1), text);
                    typing = text;
                    steps << QStringLiteral("key");
                    break;
                }
                case 2:  // the field is left
                    window.commands.fields().fieldLeft(notesColumn(1));
                    storeTyping();
                    steps << QStringLiteral("leave");
                    break;
                case 3:  // ◀ or ▶ within the stored sheets
                    storeTyping();
                    if (onScreen > 1 && (onScreen == 30 || random.bounded(2) == 0)) {
                        window.commands.navigator().previousSheet();
                        --onScreen;
                    } else {
                        window.commands.navigator().nextSheet();
                        ++onScreen;
                    }
                    steps << QStringLiteral("move %1").arg(onScreen);
                    break;
                case 4: {  // 会社名 or 表示名 1 typed
                    storeTyping();
                    Model model = history[index];
                    const bool company = random.bounded(2) == 0;
                    const QString text = QStringLiteral("名%1").arg(random.bounded(1000));
                    window.commands.settings().typeBasicText(
                        company ? SettingsCommands::BasicText::Company : SettingsCommands::BasicText::Title, text);
                    window.commands.settings().endTyping();
                    (company ? model.company : model.title) = text;
                    push(model);
                    steps << QStringLiteral("basic");
                    break;
                }
                case 5: {  // a print option
                    storeTyping();
                    Model model = history[index];
                    const int option = int(random.bounded(6));
                    window.commands.printOptions().setPrintOption(option, !model.options[option]);
                    model.options[option] = !model.options[option];
                    push(model);
                    steps << QStringLiteral("option %1").arg(option);
                    break;
                }
                case 6: {  // a row of the content list
                    storeTyping();
                    Model model = history[index];
                    const QString text = QStringLiteral("内容%1").arg(random.bounded(1000));
                    window.commands.settings().changeLists(
                        QStringLiteral("選択決定"), [&](Site::Writable &w) { w.contentList.setCell(2, 1, text); });
                    model.content = text;
                    push(model);
                    steps << QStringLiteral("content");
                    break;
                }
                case 7:  // 元に戻す
                    storeTyping();
                    window.commands.undo();
                    if (index > 0)
                        --index;
                    steps << QStringLiteral("undo");
                    break;
                case 8:  // やり直し
                    storeTyping();
                    window.commands.redo();
                    if (index + 1 < history.size())
                        ++index;
                    steps << QStringLiteral("redo");
                    break;
                }
                // Undo and redo show their sheet: follow the one on screen.
                onScreen = window.editor.currentNo().toInt();
                Model expected = history[index];
                if (typing)
                    expected.notes[onScreen] = *typing;
                const QString context = QStringLiteral("seed %1: %2").arg(seed).arg(steps.join(QLatin1Char(' ')));
                QVERIFY2(modelOf(window.site).company == expected.company, qPrintable(context));
                window.wait(kTiming.longestMs);
                QVERIFY2(window.recovery.hasCopy() == !(expected == saved), qPrintable(context));
                if (window.recovery.hasCopy())
                    QVERIFY2(modelOf(*window.copied()) == expected, qPrintable(context));
            }
        }
    }
};

NIPPO_TEST(TypedRecovery)
#include "test_typedrecovery.moc"
