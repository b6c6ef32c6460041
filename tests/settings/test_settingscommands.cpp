// The settings and master lists change through the command layer: each user
// action one named step of the history, undo and redo exact, "modified"
// following, and one announced change naming what changed.
#include "document/recordlayout.h"
#include "editing/settingscommands.h"
#include "editing/sheetcommands.h"
#include "support/sheetfixture.h"
#include "support/siterows.h"
#include "support/testregistry.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <type_traits>

using namespace nippo;
using namespace nippo::test;

namespace {

// Outside the command layer every saved field of the site is read-only.
template<typename T> constexpr bool isConstMember = std::is_const_v<std::remove_reference_t<T>>;
// The reference is stripped before the const test, so a member declared as a const reference
// passes as well as a const value; the tests in this document make every change through
// site.writable() or the command layer.
static_assert(isConstMember<decltype(std::declval<Site &>().basic)>);
static_assert(isConstMember<decltype(std::declval<Site &>().seal)>);
static_assert(isConstMember<decltype(std::declval<Site &>().printOptions)>);
static_assert(isConstMember<decltype(std::declval<Site &>().contentList)>);
static_assert(isConstMember<decltype(std::declval<Site &>().basicWorkers)>);
static_assert(isConstMember<decltype(std::declval<Site &>().loadedWorkers)>);
static_assert(isConstMember<decltype(std::declval<Site &>().pickLists)>);

using Action = std::function<void(SheetCommands &commands)>;
using Check = std::function<bool(const Site &site)>;

// Fixture for each test. It uses a fresh temporary settings folder and starts a sheet. It stores
// the field chain so no typing is left pending, then marks the site saved, so isModified() starts
// false and history counts are taken from this state.
struct Settings : SheetFixture {
    QTemporaryDir folder;

    Settings()
    {
        site.settingsFolder = folder.path();
        startSheet(editor, 1, QStringLiteral("2021/06/01"), QStringLiteral("2021/06/02"));
        // Stored before markSaved(), so typing left in the sheet editor cannot count as an unsaved
        // change or become a later step.
        commands.fields().saveChain();
        site.markSaved();
    }
};

// Only name and size are set; the other values keep their defaults, so the row's check compares
// whole seals with == against a second seal built the same way.
SealSettings sealWithName(const QString &name)
{
    SealSettings seal;
    seal.name = name;
    seal.size = QStringLiteral("24");
    return seal;
}

}  // namespace

class SettingsSteps : public QObject
{
    Q_OBJECT
private slots:
    // Each kind of settings action: its step name, the parts it announces,
    // whether the data file holds it ("modified"), and what it changed.
    void eachActionIsOneStep_data()
    {
        // Each row gives the action, the expected undo text, the SiteChange parts bitmask, the
        // expected isModified() after the action, and a predicate on the changed site.
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("stepName");
        QTest::addColumn<unsigned>("parts");
        QTest::addColumn<bool>("modifies");
        QTest::addColumn<Check>("changed");
        using BasicText = SettingsCommands::BasicText;
        using BasicFlag = SettingsCommands::BasicFlag;
        // The field and value are captured by value, because the returned Action is stored in the
        // test data and runs after this lambda has returned.
        const auto text = [](BasicText field, const QString &value) -> Action {
            return [=](SheetCommands &c) { c.settings().typeBasicText(field, value); };
        };
        // For a text field the undo text is the field's caption, and the only part announced is
        // BasicSettings.
        QTest::newRow("会社名") << text(BasicText::Company, QStringLiteral("△△建設")) << QStringLiteral("会社名")
                                << unsigned(SiteChange::BasicSettings) << true
                                << Check([](const Site &s) { return s.basic.company == QStringLiteral("△△建設"); });
        QTest::newRow("点検") << text(BasicText::Inspector, QStringLiteral("鈴木")) << QStringLiteral("点検[朱書]")
                              << unsigned(SiteChange::BasicSettings) << true
                              << Check([](const Site &s) { return s.basic.inspector == QStringLiteral("鈴木"); });
        QTest::newRow("現場代理人") << text(BasicText::DefaultSiteAgent, QStringLiteral("高橋一郎"))
                                    << QStringLiteral("現場代理人") << unsigned(SiteChange::BasicSettings) << true
                                    << Check([](const Site &s) {
                                           return s.basic.defaultSiteAgent == QStringLiteral("高橋一郎");
                                       });
        // Title and subtitle also announce Titles, so two bits are expected in the bitmask.
        QTest::newRow("表示名 1") << text(BasicText::Title, QStringLiteral("作業日報")) << QStringLiteral("表示名 1")
                                  << unsigned(SiteChange::BasicSettings | SiteChange::Titles) << true
                                  << Check([](const Site &s) { return s.basic.title == QStringLiteral("作業日報"); });
        // Clearing the subtitle must count as a change. The row expects a new step, so the
        // fixture's starting subtitle cannot be empty.
        QTest::newRow("表示名 2") << text(BasicText::Subtitle, QString()) << QStringLiteral("表示名 2")
                                  << unsigned(SiteChange::BasicSettings | SiteChange::Titles) << true
                                  << Check([](const Site &s) { return s.basic.subtitle.isEmpty(); });
        // Every flag row switches its option on, and the step name comes from
        // SettingsCommands::caption, so these rows do not depend on the caption texts.
        const auto flag = [](BasicFlag which) -> Action {
            return [=](SheetCommands &c) { c.settings().setBasicFlag(which, true); };
        };
        QTest::newRow("点検者名") << flag(BasicFlag::NoAutoInspector)
                                  << SettingsCommands::caption(BasicFlag::NoAutoInspector)
                                  << unsigned(SiteChange::BasicSettings) << true
                                  << Check([](const Site &s) { return s.basic.noAutoInspector; });
        QTest::newRow("現場代理人名") << flag(BasicFlag::NoAutoSiteAgent)
                                      << SettingsCommands::caption(BasicFlag::NoAutoSiteAgent)
                                      << unsigned(SiteChange::BasicSettings) << true
                                      << Check([](const Site &s) { return s.basic.noAutoSiteAgent; });
        QTest::newRow("職種の引き継ぎ") << flag(BasicFlag::CarryTradesForward)
                                        << SettingsCommands::caption(BasicFlag::CarryTradesForward)
                                        << unsigned(SiteChange::BasicSettings) << true
                                        << Check([](const Site &s) { return s.basic.carryTradesForward; });
        QTest::newRow("作業内容の保存") << flag(BasicFlag::KeepOwnContents)
                                        << SettingsCommands::caption(BasicFlag::KeepOwnContents)
                                        << unsigned(SiteChange::BasicSettings) << true
                                        << Check([](const Site &s) { return s.basic.keepOwnContents; });
        // Turning seal use on also sets printOptions.hideSiteAgent in the same step, so three
        // parts are announced at once.
        QTest::newRow("印鑑画像の利用")
            << Action([](SheetCommands &c) { c.settings().setSealUse(true); }) << QStringLiteral("印鑑画像の利用")
            << unsigned(SiteChange::BasicSettings | SiteChange::Seal | SiteChange::PrintOptions) << true
            << Check([](const Site &s) { return s.basic.useSealImage && s.printOptions.hideSiteAgent; });
        // A seal change is a step and is announced, but modifies is false: the site is not marked
        // modified by it.
        QTest::newRow("印鑑名") << Action([](SheetCommands &c) {
            c.settings().setSeal(QStringLiteral("印鑑名"), sealWithName(QStringLiteral("佐藤")));
        }) << QStringLiteral("印鑑名")
                                << unsigned(SiteChange::Seal) << false
                                << Check([](const Site &s) { return s.seal == sealWithName(QStringLiteral("佐藤")); });
        // Each option is set to the opposite of its default so the action really changes it: i = 0
        // to 4 go on and i = 5 goes off. The expected step name is the caption with surrounding
        // spaces trimmed.
        for (int i = 0; i < 6; ++i) {
            const bool on = i < 5;  // the order option is on by default
            QTest::addRow("印刷の項目 %d", i)
                << Action([i, on](SheetCommands &c) { c.printOptions().setPrintOption(i, on); })
                << PrintOptionCommands::caption(i).trimmed() << unsigned(SiteChange::PrintOptions) << true
                << Check([i, on](const Site &s) { return s.printOptions.values()[i] == on; });
        }
        // changeLists takes the step name from its caller and a lambda that edits the lists
        // through Site::Writable; the part announced follows from which list was edited.
        QTest::newRow("作業内容の一覧") << Action([](SheetCommands &c) {
            c.settings().changeLists(QStringLiteral("行追加"),
                                     [](Site::Writable &w) { w.contentList.setCell(2, 1, QStringLiteral("配管")); });
        }) << QStringLiteral("行追加") << unsigned(SiteChange::ContentList)
                                        << true << Check([](const Site &s) {
                                               return s.contentList.cell(2, 1) == QStringLiteral("配管");
                                           });
        // Changing a worker list is an announced step but leaves the site unmodified, the same as
        // the seal.
        QTest::newRow("作業員の一覧") << Action([](SheetCommands &c) {
            c.settings().changeLists(QStringLiteral("消去"), [](Site::Writable &w) {
                w.basicWorkers.resizeRows(3);
                w.basicWorkers.setCell(2, 1, QStringLiteral("鳶工"));
            });
        }) << QStringLiteral("消去") << unsigned(SiteChange::WorkerLists)
                                      << false << Check([](const Site &s) {
                                             return s.basicWorkers.rows() == 3
                                                 && s.basicWorkers.cell(2, 1) == QStringLiteral("鳶工");
                                         });
    }
    // A round trip for each row: act, check one step and one announcement, repeat the action to
    // show nothing happens, then undo and redo and check the state, the modified flag and the
    // single announcement each time.
    void eachActionIsOneStep()
    {
        QFETCH(Action, action);
        QFETCH(QString, stepName);
        QFETCH(unsigned, parts);
        QFETCH(bool, modifies);
        QFETCH(Check, changed);
        Settings f;
        // The spy sees every changed signal; each signal carries a SiteChange whose parts field is
        // compared as a bitmask.
        QSignalSpy announced(&f.commands, &CommandCore::changed);
        // Snapshots of the whole settings state, so undo and redo are checked as exact, not only
        // on the field that was changed.
        const SettingsState before = f.site.settingsState();
        const int steps = f.commands.history().count();
        QVERIFY(!f.site.isModified());

        action(f.commands);
        const SettingsState after = f.site.settingsState();
        QVERIFY(changed(f.site));
        QCOMPARE(f.commands.history().count(), steps + 1);
        QCOMPARE(f.commands.undoText(), stepName);
        QCOMPARE(f.site.isModified(), modifies);
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.takeFirst().at(0).value<SiteChange>().parts, parts);

        // The same action again changes nothing and is no step.
        action(f.commands);
        QCOMPARE(f.commands.history().count(), steps + 1);
        QVERIFY(announced.isEmpty());

        // Undo brings back the saved state, so isModified() is false again. It announces the same
        // parts as the action did.
        f.commands.undo();
        QVERIFY(f.site.settingsState() == before);
        QVERIFY(!f.site.isModified());
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.takeFirst().at(0).value<SiteChange>().parts, parts);
        // Redo must match the snapshot taken after the action, and it sets the modified flag back
        // to the row's value.
        f.commands.redo();
        QVERIFY(f.site.settingsState() == after);
        QCOMPARE(f.site.isModified(), modifies);
        QCOMPARE(announced.size(), 1);
    }

    // The keys typed into one field are one step until the field is left;
    // typed back to what it was, no step is left.
    void typingIntoAFieldIsOneStep()
    {
        // Typing merges per field: repeated typeBasicText calls on one field extend the open step
        // until endTyping() or a call on another field.
        Settings f;
        SettingsCommands &settings = f.commands.settings();
        const QString company = f.site.basic.company;
        const int steps = f.commands.history().count();
        // Three keystrokes in the company field give one history entry, not three.
        for (const QString &text : {QStringLiteral("△"), QStringLiteral("△△"), QStringLiteral("△△建設")})
            settings.typeBasicText(SettingsCommands::BasicText::Company, text);
        QCOMPARE(f.commands.history().count(), steps + 1);
        QCOMPARE(f.site.basic.company, QStringLiteral("△△建設"));
        // endTyping() closes the merge, so the next text in the same field opens a second step.
        settings.endTyping();
        settings.typeBasicText(SettingsCommands::BasicText::Company, QStringLiteral("△△建設株式会社"));
        QCOMPARE(f.commands.history().count(), steps + 2);
        // Another field right after is a step of its own too.
        settings.typeBasicText(SettingsCommands::BasicText::Inspector, QStringLiteral("鈴"));
        settings.typeBasicText(SettingsCommands::BasicText::Inspector, QStringLiteral("鈴木"));
        QCOMPARE(f.commands.history().count(), steps + 3);

        // Undo goes back one field at a time: first the inspector returns to the fixture's value,
        // then the company to its first typed text, then to its start.
        f.commands.undo();
        QCOMPARE(f.site.basic.inspector, QStringLiteral("山田"));
        f.commands.undo();
        QCOMPARE(f.site.basic.company, QStringLiteral("△△建設"));
        f.commands.undo();
        QCOMPARE(f.site.basic.company, company);
        QVERIFY(!f.site.isModified());

        // Typed and taken back within the same field: nothing is left to undo.
        Settings g;
        const int start = g.commands.history().count();
        g.commands.settings().typeBasicText(SettingsCommands::BasicText::Title, QStringLiteral("作業指示書X"));
        // g.site.basic.title is read after the first call, so this call repeats the text just
        // typed and changes nothing. The next call puts back the title the fixture starts with, so
        // the merged step ends where it began and is dropped.
        g.commands.settings().typeBasicText(SettingsCommands::BasicText::Title, g.site.basic.title);
        g.commands.settings().typeBasicText(SettingsCommands::BasicText::Title, QStringLiteral("作 業 指 示 書"));
        QCOMPARE(g.commands.history().count(), start);
    }

    // Typing on the sheet not yet stored becomes its own step before a
    // settings step, so undo takes back the settings first.
    void sheetTypingComesFirst()
    {
        // The note is left pending in the sheet editor. The settings command first stores it as
        // its own step, so the undo that follows removes only the flag and leaves the note in the
        // records.
        Settings f;
        f.editor.setField(notesColumn(1), QStringLiteral("記事の途中"));
        f.commands.settings().setBasicFlag(SettingsCommands::BasicFlag::KeepOwnContents, true);
        QCOMPARE(f.commands.undoText(), SettingsCommands::caption(SettingsCommands::BasicFlag::KeepOwnContents));
        f.commands.undo();
        QVERIFY(!f.site.basic.keepOwnContents);
        QCOMPARE(f.site.records.cell(1, notesColumn(1)), QStringLiteral("記事の途中"));
    }

    // After a print with the seal image the seal settings keep the seal of the
    // last sheet printed; with the seal drawn directly its blank seal cells
    // keep the seal in use. Both are one step each.
    void printingKeepsTheSealAsAStep()
    {
        Settings f;
        // One value per seal column of sheet 1; the loop reads own[i] for every i below
        // kSealValueCount, so the list must have at least that many entries.
        const QStringList own = {"田中", "14", "3", "4", "9", "20", "1", "ＭＳ ゴシック"};
        for (int i = 0; i < kSealValueCount; ++i)
            setSiteCell(f.site, 1, sealColumn(i), own[i]);
        const SealSettings inUse = f.site.seal;
        // With the seal printed as an image, printing sheet 1 copies every seal value of the sheet
        // into the settings except the last; the font name stays as it was in use.
        f.site.printSealAsImage = true;
        f.commands.sheetList().sheetsPrinted({1});
        for (int i = 0; i < kSealValueCount - 1; ++i)
            QCOMPARE(f.site.seal.value(i), own[i]);
        QCOMPARE(f.site.seal.fontName, inUse.fontName);
        QCOMPARE(f.commands.undoText(), QStringLiteral("印刷した印鑑"));
        f.commands.undo();
        QVERIFY(f.site.seal == inUse);

        // A second fixture: the seal cells of sheet 1 are emptied, and seal use is on. Printing
        // then fills each blank cell with the settings seal, as one step named for recording the
        // seal.
        Settings direct;
        for (int i = 0; i < kSealValueCount; ++i)
            setSiteCell(direct.site, 1, sealColumn(i), QString());
        direct.commands.settings().setSealUse(true);
        direct.commands.sheetList().sheetsPrinted({1});
        QCOMPARE(direct.commands.undoText(), QStringLiteral("印鑑の記録"));
        for (int i = 0; i < kSealValueCount; ++i)
            QCOMPARE(direct.site.records.cell(1, sealColumn(i)), direct.site.seal.value(i));
    }
};

NIPPO_TEST(SettingsSteps)
#include "test_settingscommands.moc"
