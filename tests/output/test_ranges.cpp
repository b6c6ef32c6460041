// One rule for a range of sheets in every command that takes one: the
// sheets that exist, a word when the range named others, one refusal when it
// holds no sheet — never a silent 0.
#include "common/text.h"
#include "output/exportrun.h"
#include "output/pagecanvas.h"
#include "output/printrun.h"
#include "output/tradesummary.h"
#include "output/workbook.h"
#include "rules/periodtotals.h"
#include "rules/sheetrange.h"
#include "support/fakedialogs.h"
#include "support/testregistry.h"
#include "support/tradesite.h"

#include <QTest>

using namespace nippo;
using namespace nippo::test;

namespace {

// The number of sheets built, and the upper bound the rangeFirst check compares against.
constexpr int kSheets = 6;

// Six sheets whose actual personnel is their No.: a range's sum tells its sheets.
void fillSixSheets(Site &site)
{
    QList<TradeSheet> sheets;
    for (int no = 1; no <= kSheets; ++no)
        sheets << TradeSheet{QStringLiteral("2021/08/%1").arg(no, 2, 10, QLatin1Char('0')),
                             QStringLiteral("電気;%1;").arg(no)};
    fillTradeSite(site, sheets);
}

// Counts pages; draws nothing.
class PageCounter : public PageDevice
{
public:
    // begin() sets 1 and each newPage() adds one, so three sheets end at 3. The value stays 0 if
    // begin() is never called.
    int pages = 0;
    PageCanvas *begin(const QString &) override
    {
        pages = 1;
        return &m_canvas;
    }
    bool newPage() override
    {
        ++pages;
        return true;
    }
    bool end() override { return true; }

private:
    RecordingCanvas m_canvas;
};

// The sum of first to last; 2 to 4 gives "9". Since each sheet's personnel equals its No., this
// identifies the sheets taken.
QString sumOf(int first, int last)
{
    int sum = 0;
    for (int no = first; no <= last; ++no)
        sum += no;
    return QString::number(sum);
}

}  // namespace

class SheetRanges : public QObject
{
    Q_OBJECT
private slots:
    // a and b are the range as typed. Refused rows give first 1 and last 0, so that first > last
    // marks a refusal.
    void everyCommandTakesTheSameSheets_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("first");  // the sheets taken; first > last: refused
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("message");  // the note or the refusal; empty for none
        QTest::newRow("inside") << 2 << 4 << 2 << 4 << QString();
        // Reversed bounds are swapped, with no note.
        QTest::newRow("reversed") << 4 << 2 << 2 << 4 << QString();
        QTest::newRow("the whole list") << 1 << 6 << 1 << 6 << QString();
        QTest::newRow("one sheet, the last") << 6 << 6 << 6 << 6 << QString();
        QTest::newRow("past the end")
            << 3 << 99 << 3 << 6
            << QStringLiteral("情報:No.3～6（指定 3～99） の作業指示書を対象にします（ない番号は除きました）。");
        QTest::newRow("one past the end")
            << 5 << 7 << 5 << 6
            << QStringLiteral("情報:No.5～6（指定 5～7） の作業指示書を対象にします（ない番号は除きました）。");
        // A lower bound below 1 is raised to 1, and a note names the range as typed.
        QTest::newRow("from 0")
            << 0 << 2 << 1 << 2
            << QStringLiteral("情報:No.1～2（指定 0～2） の作業指示書を対象にします（ない番号は除きました）。");
        QTest::newRow("wholly past") << 40 << 50 << 1 << 0
                                     << QStringLiteral(
                                            "警告:No.40～50 に作業指示書はありません（作業指示書は No.1～6 です）。");
        QTest::newRow("just past") << 7 << 7 << 1 << 0
                                   << QStringLiteral(
                                          "警告:No.7～7 に作業指示書はありません（作業指示書は No.1～6 です）。");
        QTest::newRow("zero") << 0 << 0 << 1 << 0
                              << QStringLiteral("警告:No.0～0 に作業指示書はありません（作業指示書は No.1～6 です）。");
        QTest::newRow("negative") << -3 << -1 << 1 << 0
                                  << QStringLiteral(
                                         "警告:No.-3～-1 に作業指示書はありません（作業指示書は No.1～6 です）。");
    }

    void everyCommandTakesTheSameSheets()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, message);
        // The refusal is read from the expected bounds, not from the message.
        const bool refused = first > last;
        const QStringList shown = message.isEmpty() ? QStringList{} : QStringList{message};
        const QString from = QString::number(a);
        const QString to = QString::number(b);

        // The rule itself, as period totals take it.
        {
            Site site;
            fillSixSheets(site);
            const SheetRange range = clampSheetRange(site.records.sheetCount(), a, b);
            QCOMPARE(range.isEmpty(), refused);
            if (!refused) {
                QCOMPARE(range.first, first);
                QCOMPARE(range.last, last);
                QCOMPARE(range.rows().size(), last - first + 1);
                const PeriodTotals totals = computePeriodTotals(site.records, range.first, range.last);
                // Range 2 to 4, for example, gives "9 工数".
                QCOMPARE(totals.totalText(), sumOf(first, last) + QStringLiteral(" 工数"));
            }
        }
        // 出面集計.
        {
            Site site;
            fillSixSheets(site);
            FakeDialogs dialogs;
            TradeSummary summary(site, dialogs);
            summary.showRange(from, to);
            // The trade summary shows only a refusal ("警告") as a dialog. A note for a narrowed
            // range goes into periodText instead, which is checked below.
            QCOMPARE(dialogs.shown, message.startsWith(QStringLiteral("警告")) ? shown : QStringList{});
            // A refused range leaves the total at "0".
            QCOMPARE(summary.report().total().personnel.text(), refused ? QStringLiteral("0") : sumOf(first, last));
            if (!refused) {
                QCOMPARE(summary.rangeFirst(),
                         QString::number(std::min(a, b) < 1 || std::max(a, b) > kSheets ? first : a));
                QCOMPARE(summary.periodText().contains(QStringLiteral("指定")), !message.isEmpty());
            }
        }
        // エクセル変換.
        {
            Site site;
            fillSixSheets(site);
            FakeDialogs dialogs;
            ExportRun::Callbacks callbacks;
            // An empty file name cancels after the workbook is built, so accepted ranges end as
            // Cancelled and the workbook count shows the sheets taken.
            callbacks.chooseFile = [](const QString &, const QString &) { return QString(); };
            ExportRun run(site, dialogs, callbacks);
            const ExportRun::Result result = run.run(from, to, QString());
            QCOMPARE(result.outcome, refused ? ExportRun::Outcome::Failed : ExportRun::Outcome::Cancelled);
            QCOMPARE(dialogs.shown, shown);
            if (!refused)
                QCOMPARE(run.workbook().count(), last - first + 1);
        }
        // 連続印刷.
        {
            Site site;
            fillSixSheets(site);
            FakeDialogs dialogs;
            PageCounter device;
            const PrintOutcome outcome = runPrint(site, PrintRequest::list(from, to), dialogs, device);
            QCOMPARE(outcome, refused ? PrintOutcome::Failed : PrintOutcome::Printed);
            QCOMPARE(dialogs.shown, shown);
            // One page per sheet taken; a refused range never begins a job.
            QCOMPARE(device.pages, refused ? 0 : last - first + 1);
        }
    }
};

NIPPO_TEST(SheetRanges)
#include "test_ranges.moc"
