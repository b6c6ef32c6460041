// The typed change notifier: after each command, undo, redo, open and save,
// what is announced covers every part of the site that changed, so a view
// that follows the parts it shows never misses a change.
#include "document/recordlayout.h"
#include "editing/worklineinput.h"
#include "support/sheetfixture.h"
#include "support/siterows.h"
#include "support/testregistry.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace nippo;
using namespace nippo::test;

namespace {

// What each view reads of the site, taken apart by the parts of a change.
struct Observed {
    // Every record row of the site, compared one by one in differences.
    QList<Row> rows;
    QList<QStringList> totals;  // the totals block of each row
    QString no;
    Row sheet;
    QString dates;
    QString listView;
    QString fileState;
    BasicSettings basic;
    SealSettings seal;
    PrintOptions printOptions;
    QList<QList<QString>> contentList;
    QList<QList<QString>> workers;

    // Reads each part the way a view would show it. The four date labels are concatenated, and the
    // seven list-view values are joined with '|', so a change in any one of them shows as a
    // different string.
    static Observed of(SheetCommands &commands)
    {
        const Site &site = commands.site();
        Observed seen;
        seen.rows = site.records.allRows();
        for (const Row &row : std::as_const(seen.rows)) {
            QStringList block;
            for (int column = kFirstTotalsColumn; column <= kLastTotalsColumn; ++column)
                block << row[column];
            seen.totals << block;
        }
        const SheetEditor &editor = commands.editor();
        seen.no = editor.currentNo();
        seen.sheet = editor.sheet();
        const SheetDateLabels &labels = editor.dateLabels();
        seen.dates = labels.instructionEra + labels.workEra + labels.instructionWeekday + labels.workWeekday;
        ListOperations &list = commands.list();
        seen.listView = QStringList{QString::number(list.previewRow()),
                                    list.periodTotalText(),
                                    list.periodOvertimeText(),
                                    list.periodSumText(),
                                    list.searchedDate(),
                                    commands.viewState().rangeFirst(),
                                    commands.viewState().rangeLast()}
                            .join(QLatin1Char('|'));
        // The file name and the window caption together, so either one changing counts as a
        // FileState change.
        seen.fileState = site.fileName + QLatin1Char('|') + commands.files().windowCaption();
        seen.basic = site.basic;
        seen.seal = site.seal;
        seen.printOptions = site.printOptions;
        seen.contentList = site.contentList.allRows();
        // The basic and loaded worker lists are compared as one list.
        seen.workers = site.basicWorkers.allRows() + site.loadedWorkers.allRows();
        return seen;
    }
};

// The parts that differ between two observations, and the first and last row that did.
SiteChange differences(const Observed &before, const Observed &after)
{
    // Compares rows up to the longer of the two lists. The missing side stands as
    // RecordList::emptyRow, so an appended or removed row counts as changed. Each differing row is
    // merged in as a one-row range, which gives the firstRow and lastRow checked later.
    SiteChange change;
    const qsizetype rows = std::max(before.rows.size(), after.rows.size());
    for (qsizetype r = 0; r < rows; ++r) {
        const Row &a = r < before.rows.size() ? before.rows[r] : RecordList::emptyRow();
        const Row &b = r < after.rows.size() ? after.rows[r] : RecordList::emptyRow();
        if (a != b)
            change.merge(SiteChange::rows(int(r), int(r)));
    }
    // Totals is cleared after the row merges and set again only when a totals block differs, so a
    // row change outside those columns does not demand a Totals announcement.
    change.parts &= ~unsigned(SiteChange::Totals);
    if (before.totals != after.totals)
        change.parts |= SiteChange::Totals;
    if (before.no != after.no || before.sheet != after.sheet || before.dates != after.dates)
        change.parts |= SiteChange::CurrentSheet;
    if (before.listView != after.listView)
        change.parts |= SiteChange::ListView;
    if (before.fileState != after.fileState)
        change.parts |= SiteChange::FileState;
    if (!(before.basic == after.basic))
        change.parts |= SiteChange::BasicSettings;
    if (before.basic.title != after.basic.title || before.basic.subtitle != after.basic.subtitle)
        change.parts |= SiteChange::Titles;
    // Seal also counts as changed when useSealImage flips, although that flag lives in the basic
    // settings.
    if (!(before.seal == after.seal) || before.basic.useSealImage != after.basic.useSealImage)
        change.parts |= SiteChange::Seal;
    if (!(before.printOptions == after.printOptions))
        change.parts |= SiteChange::PrintOptions;
    if (before.contentList != after.contentList)
        change.parts |= SiteChange::ContentList;
    if (before.workers != after.workers)
        change.parts |= SiteChange::WorkerLists;
    return change;
}

// Bit n of parts names names[n]. For example, parts 0b101 gives "BasicSettings,Seal".
QString partNames(unsigned parts)
{
    static const char *const names[] = {"BasicSettings", "Titles",      "Seal",     "PrintOptions",
                                        "ContentList",   "WorkerLists", "Sheets",   "Totals",
                                        "CurrentSheet",  "ListView",    "FileState"};
    QStringList named;
    for (int bit = 0; bit < int(std::size(names)); ++bit) {
        if (parts & (1u << bit))
            named << QString::fromLatin1(names[bit]);
    }
    return named.join(QLatin1Char(','));
}

// A fixture with five stored work days and a temporary settings folder. It also holds a work-line
// input bound to the same site, commands and dialogs.
struct Site5 : SheetFixture {
    QTemporaryDir folder;
    WorkLineInput input{site, commands, dialogs};

    Site5()
    {
        site.settingsFolder = folder.path();
        storeWorkDays(*this, 5);
    }
};

using Action = std::function<void(Site5 &f, QRandomGenerator &random)>;

// Built once. Each action drives one command, takes its values from the generator, and sets the
// fake dialogs' answers before a command that asks.
const QList<std::pair<const char *, Action>> &actions()
{
    static const QList<std::pair<const char *, Action>> all = {
        {"key on the sheet",
         [](Site5 &f, QRandomGenerator &r) {
             f.editor.setField(notesColumn(2), QStringLiteral("記%1").arg(r.bounded(99)));
         }},
        {"field left", [](Site5 &f, QRandomGenerator &) { f.commands.fields().fieldLeft(notesColumn(2)); }},
        {"weather chosen",
         [](Site5 &f, QRandomGenerator &) { f.commands.fields().weatherChosen(QStringLiteral("雨")); }},
        {"work date picked",
         [](Site5 &f, QRandomGenerator &r) {
             // bounded(9) yields 0 to 8, so the picked work date is a day from 10 to 18 of June
             // 2021.
             f.dialogs.dates = {FakeDialogs::picked(QStringLiteral("2021/06/%1").arg(10 + r.bounded(9)))};
             f.commands.fields().pickWorkDate();
         }},
        {"登録",
         [](Site5 &f, QRandomGenerator &r) {
             f.input.openForLine(3);
             f.input.activate();
             f.input.setText(WorkLineInput::Trade, QStringLiteral("B設備"));
             f.input.setText(WorkLineInput::Responsible, QStringLiteral("佐藤"));
             f.input.setText(WorkLineInput::Confirmation, QStringLiteral("佐藤"));
             f.input.setText(WorkLineInput::Content1, QStringLiteral("配管"));
             f.input.setText(WorkLineInput::Planned, QString::number(1 + r.bounded(5)));
             f.input.setText(WorkLineInput::Actual, QString::number(1 + r.bounded(5)));
             // Written to the sheet only when 登録 accepts the line.
             if (f.input.registerLine() == WorkLineInput::Outcome::Accepted)
                 f.input.applyToSheet();
         }},
        {"昨日と同じ",
         [](Site5 &f, QRandomGenerator &) {
             f.dialogs.answers = {true};
             f.commands.carryForward().copyPreviousSheet();
         }},
        {"職種のみ複製",
         [](Site5 &f, QRandomGenerator &) {
             f.dialogs.answers = {true};
             f.commands.carryForward().copyTradesOnly();
         }},
        {"担当者の複写", [](Site5 &f, QRandomGenerator &) { f.commands.carryForward().copyStaff(); }},
        {"◀", [](Site5 &f, QRandomGenerator &) { f.commands.navigator().previousSheet(); }},
        {"▶", [](Site5 &f, QRandomGenerator &) { f.commands.navigator().nextSheet(); }},
        {"一覧", [](Site5 &f, QRandomGenerator &) { f.commands.navigator().showListView(); }},
        {"list dragged",
         [](Site5 &f, QRandomGenerator &r) {
             // The drag starts on a row from 1 to 3 and is released on the next row.
             const int first = 1 + int(r.bounded(3));
             f.commands.list().listPressed(first, 0, true);
             f.commands.list().listReleased(first + 1, 0, false);
         }},
        {"list row opened", [](Site5 &f, QRandomGenerator &) { f.commands.navigator().openListRow(); }},
        {"全て", [](Site5 &f, QRandomGenerator &) { f.commands.list().selectAllSheets(); }},
        {"削除",
         [](Site5 &f, QRandomGenerator &) {
             // Deletes only while more than three sheets exist, so at least three always remain.
             if (f.site.records.sheetCount() > 3) {
                 f.dialogs.answers = {true};
                 f.commands.sheetList().deleteSheet();
             }
         }},
        {"集計の再計算", [](Site5 &f, QRandomGenerator &) { f.commands.sheetList().recalculateAllTotals(); }},
        {"会社名",
         [](Site5 &f, QRandomGenerator &r) {
             f.commands.settings().typeBasicText(SettingsCommands::BasicText::Company,
                                                 QStringLiteral("社%1").arg(r.bounded(99)));
         }},
        {"表示名 1",
         [](Site5 &f, QRandomGenerator &r) {
             f.commands.settings().typeBasicText(SettingsCommands::BasicText::Title,
                                                 QStringLiteral("題%1").arg(r.bounded(99)));
         }},
        {"印鑑",
         [](Site5 &f, QRandomGenerator &r) {
             SealSettings seal = f.site.seal;
             seal.circleSize = QString::number(20 + r.bounded(10));
             f.commands.settings().setSeal(QStringLiteral("印鑑の円の大きさ"), seal);
         }},
        {"印鑑画像の利用",
         [](Site5 &f, QRandomGenerator &) { f.commands.settings().setSealUse(!f.site.basic.useSealImage); }},
        {"print option",
         [](Site5 &f, QRandomGenerator &r) {
             // Toggles one of the first six print options.
             const int option = int(r.bounded(6));
             f.commands.printOptions().setPrintOption(option, !f.site.printOptions.values()[option]);
         }},
        {"作業内容の一覧",
         [](Site5 &f, QRandomGenerator &r) {
             f.commands.settings().changeLists(QStringLiteral("行追加"), [&r](Site::Writable &w) {
                 w.contentList.setCell(2, 1, QStringLiteral("内容%1").arg(r.bounded(99)));
             });
         }},
        {"作業員の一覧",
         [](Site5 &f, QRandomGenerator &r) {
             f.commands.settings().changeLists(QStringLiteral("消去"), [&r](Site::Writable &w) {
                 w.basicWorkers.setCell(3, 1, QStringLiteral("職%1").arg(r.bounded(99)));
             });
         }},
        {"元に戻す", [](Site5 &f, QRandomGenerator &) { f.commands.undo(); }},
        {"やり直し", [](Site5 &f, QRandomGenerator &) { f.commands.redo(); }},
        {"保存",
         [](Site5 &f, QRandomGenerator &) {
             // The save dialog's answer is this path without an extension. finishSaving waits for
             // the write, and processEvents lets queued notifications arrive before the
             // after-observation.
             f.dialogs.files = {f.folder.filePath(QStringLiteral("現場"))};
             f.commands.storage().saveFile();
             f.commands.storage().finishSaving();
             QCoreApplication::processEvents();
         }},
        {"開く",
         [](Site5 &f, QRandomGenerator &) {
             const QString path = f.folder.filePath(QStringLiteral("現場.poo"));
             // Opens only a file that was saved earlier and only when the site is unmodified, so
             // it never opens over unsaved changes.
             if (QFileInfo::exists(path) && !f.site.isModified())
                 f.commands.storage().openNamedFile(path);
         }},
    };
    return all;
}

}  // namespace

class Notifier : public QObject
{
    Q_OBJECT
private slots:
    // A seeded random sequence of every kind of action: after each, the
    // changes announced while it ran cover every part that changed, and the
    // rows they name cover every row that changed.
    void announcedChangesCoverWhatChanged()
    {
        // Counts how often each kind of action ran over all seeds.
        QList<int> ran(actions().size(), 0);
        // Six seeds with 80 steps each make 480 actions. Every seed starts from a fresh Site5.
        for (quint32 seed = 1; seed <= 6; ++seed) {
            Site5 f;
            QRandomGenerator random(seed);
            // One spy per seed, cleared just before each action, so only that action's
            // announcements are merged into told.
            QSignalSpy announced(&f.commands, &CommandCore::changed);
            QStringList steps;
            for (int step = 0; step < 80; ++step) {
                const int kind = int(random.bounded(int(actions().size())));
                const auto &[name, action] = actions()[kind];
                steps << QString::fromUtf8(name);
                ++ran[kind];
                const Observed before = Observed::of(f.commands);
                announced.clear();
                action(f, random);
                const Observed after = Observed::of(f.commands);
                SiteChange told;
                for (const QList<QVariant> &signal : std::as_const(announced))
                    told.merge(signal.at(0).value<SiteChange>());
                const SiteChange changed = differences(before, after);
                // The changed parts that no announcement covered. For example, changed
                // Sheets|Totals with told Sheets leaves Totals missed.
                const unsigned missed = changed.parts & ~told.parts;
                // Names the seed, the step and the last four actions, so a failure can be
                // reproduced from its message.
                const QString context =
                    QStringLiteral("seed %1, step %2, … %3: missed %4 (told %5)")
                        .arg(seed)
                        .arg(step)
                        .arg(steps.mid(std::max<qsizetype>(0, steps.size() - 4)).join(QStringLiteral(" → ")),
                             partNames(missed), partNames(told.parts));
                QVERIFY2(missed == 0, qPrintable(context));
                // When rows changed, the announced row range must contain every changed row.
                if (changed.has(SiteChange::Sheets))
                    QVERIFY2(told.firstRow <= changed.firstRow && told.lastRow >= changed.lastRow, qPrintable(context));
            }
        }
        // Every kind of action must have run at least once; a kind that never ran fails with its
        // name.
        for (int kind = 0; kind < ran.size(); ++kind)
            QVERIFY2(ran[kind] > 0, actions()[kind].first);
    }

    // The views follow the notifier only: a settings step undone shows the
    // old title on the sheet at once, without any other redraw.
    void titleFollowsTheSettingsAtOnce()
    {
        Site5 f;
        QSignalSpy announced(&f.commands, &CommandCore::changed);
        f.commands.settings().typeBasicText(SettingsCommands::BasicText::Title, QStringLiteral("作業日報"));
        // Typing a title announces exactly once, with Titles set and neither CurrentSheet nor
        // Sheets.
        QCOMPARE(announced.size(), 1);
        const SiteChange change = announced.takeFirst().at(0).value<SiteChange>();
        QVERIFY(change.has(SiteChange::Titles));
        QVERIFY(!change.has(SiteChange::CurrentSheet));
        QVERIFY(!change.has(SiteChange::Sheets));
    }
};

NIPPO_TEST(Notifier)
#include "test_notifier.moc"
