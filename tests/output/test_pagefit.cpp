#include "common/decimal.h"
#include "document/fieldschema.h"
#include "document/recordlayout.h"
#include "document/site.h"
#include "output/pagecanvas.h"
#include "output/printedsheet.h"
#include "output/printrun.h"
#include "output/textfit.h"
#include "output/tradepages.h"
#include "rules/figures.h"
#include "rules/totalslayout.h"
#include "rules/tradereport.h"
#include "support/fakedialogs.h"
#include "support/heavysite.h"
#include "support/pagechecks.h"
#include "support/pagerecorder.h"
#include "support/siterows.h"
#include "support/testregistry.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace nippo;
using namespace nippo::test;

namespace {

constexpr int kWidth = 6817;
constexpr int kHeight = 4800;

// The captions of the notes, drawn inside the blanks of the first.
QStringList notesCaptions()
{
    return captionParts(SheetField::Notes, CaptionPlace::Printed);
}

bool isFigureText(const QString &text)
{
    static const QRegularExpression figure(QStringLiteral("^-?[0-9][0-9,]*(\\.[0-9]+)?$"));
    return text == hiddenFigureText() || figure.match(text).hasMatch();
}

// The figure texts drawn on a page, in drawing order.
QList<DrawCall> figureTexts(const QList<DrawCall> &calls)
{
    QList<DrawCall> figures;
    for (const DrawCall &call : calls) {
        if (call.kind == DrawCall::Text && isFigureText(call.text))
            figures << call;
    }
    return figures;
}

// A figure shown whole: as `grouped` or without its commas.
bool showsWhole(const QString &drawn, const QString &grouped)
{
    return drawn == grouped || drawn == QString(grouped).remove(QLatin1Char(','));
}

// The figures the sheet in list row `row` shows, as "#,##0.##".
QStringList shownFigures(const Site &site, int row)
{
    QStringList shown;
    for (int k = 1; k <= kWorkRowCount; ++k) {
        for (Figure figure : kAllFigures)
            shown << printedNumberText(figureAt(site.records, row, k, figure));
    }
    for (int r = 0; r < kTotalsLines; ++r) {
        for (int c = 0; c < kTotalsColumns; ++c) {
            if (isTotalsFigureColumn(c))
                shown << totalsDisplayText(c, site.records.cell(row, totalsColumn(c, r)));
        }
    }
    shown.removeAll(QString());
    return shown;
}

// A figure box of the sheet: the cell that fills it.
struct FigureBox {
    const char *name;
    int column;  // of the sheet record
    int line;  // work line, or totals line + 1
    bool totals;
};

const FigureBox kFigureBoxes[] = {
    {"planned", workRowColumn(1, WorkField::Planned), 1, false},
    {"actual", workRowColumn(1, WorkField::Actual), 1, false},
    {"overtime", overtimeColumn(1), 1, false},
    {"today", totalsColumn(1, 0), 1, true},
    {"today's overtime", totalsColumn(2, 0), 1, true},
    {"cumulative", totalsColumn(3, 0), 1, true},
    {"right today", totalsColumn(5, 0), 1, true},
    {"right overtime", totalsColumn(6, 0), 1, true},
    {"right cumulative", totalsColumn(7, 0), 1, true},
};

// A site of one sheet whose only figure is `value` in the box's cell.
void fillOneFigure(Site &site, const FigureBox &box, const QString &value)
{
    SiteRows rows(site);
    rows->ensureRow(2);
    rows->setCell(1, kNoColumn, QStringLiteral("1"));
    rows->setCell(1, kInstructionDateColumn, QStringLiteral("2021/06/04"));
    rows->setCell(1, kWorkDateColumn, QStringLiteral("2021/06/04"));
    rows->setCell(1, box.column, value);
    rows->setSheetCount(1);
}

// Where the warning names the figure of a box.
QString placeOf(const Site &site, const FigureBox &box)
{
    if (!box.totals)
        return figurePlace(site.records, 1, box.line,
                           box.column == overtimeColumn(1)                          ? Figure::Overtime
                               : box.column == workRowColumn(1, WorkField::Planned) ? Figure::Planned
                                                                                    : Figure::Actual);
    for (int c = 0; c < kTotalsColumns; ++c) {
        if (totalsColumn(c, 0) == box.column)
            return totalsFigurePlace(QStringLiteral("1"), c, 0);
    }
    return {};
}

}  // namespace

class PageFitting : public QObject
{
    Q_OBJECT
private slots:
    // The heaviest sheet a site makes: every text at 6 pt or more, none
    // under a clip or over another, every figure whole or 「###」, and each
    // 「###」 named with its place and value.
    void heavySheetIsLegible()
    {
        Site site;
        fillHeavySite(site);
        const int row = kHeavySheets;
        RecordingCanvas canvas(kWidth, kHeight);
        const SheetFitting fitting = drawPrintedSheet(canvas, site, row);
        const QStringList wrong = illegibleTexts(canvas, canvas.calls, notesCaptions());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));

        // The 30-character trades did not fit: they end in 「…」 on a start of their name.
        QVERIFY(fitting.shortened > 0);
        int shortenedTrades = 0;
        for (const DrawCall &call : canvas.texts()) {
            if (call.text.endsWith(QChar(0x2026)) && call.text.startsWith(longTradeName(1).front())) {
                ++shortenedTrades;
                QVERIFY2(call.text.size() > 1, qPrintable(call.text));
            }
        }
        QVERIFY2(shortenedTrades >= kWorkRowCount, qPrintable(QString::number(shortenedTrades)));

        // Every figure the sheet shows is drawn once, whole or as 「###」.
        const QStringList shown = shownFigures(site, row);
        const QList<DrawCall> drawn = figureTexts(canvas.calls);
        QCOMPARE(drawn.size(), shown.size());
        QStringList hidden;
        for (const QString &figure : shown) {
            const auto found = std::find_if(drawn.begin(), drawn.end(),
                                            [&](const DrawCall &call) { return showsWhole(call.text, figure); });
            if (found == drawn.end())
                hidden << figure;
        }
        const qsizetype hashes = std::count_if(drawn.begin(), drawn.end(),
                                               [](const DrawCall &call) { return call.text == hiddenFigureText(); });
        QCOMPARE(hashes, hidden.size());
        QCOMPARE(fitting.hiddenFigures.size(), hidden.size());
        for (const QString &figure : std::as_const(hidden)) {
            QVERIFY2(fitting.hiddenFigures.join(QString()).contains(QStringLiteral("「%1」").arg(figure)),
                     qPrintable(figure));
        }
    }

    // Each figure box shows its widest value whole; one digit more prints
    // 「###」 and the run's warning names the sheet, the line and the value.
    void everyFigureBoxHasItsWidestValue_data()
    {
        QTest::addColumn<int>("box");
        for (int i = 0; i < int(std::size(kFigureBoxes)); ++i)
            QTest::newRow(kFigureBoxes[i].name) << i;
    }
    void everyFigureBoxHasItsWidestValue()
    {
        QFETCH(int, box);
        const FigureBox &figureBox = kFigureBoxes[box];
        int widest = 0;
        for (int digits = 1; digits < 20 && widest == 0; ++digits) {
            const QString value(digits, QLatin1Char('9'));
            Site site;
            fillOneFigure(site, figureBox, value);
            RecordingCanvas canvas(kWidth, kHeight);
            const SheetFitting fitting = drawPrintedSheet(canvas, site, 1);
            const QList<DrawCall> drawn = figureTexts(canvas.calls);
            QCOMPARE(drawn.size(), 1);
            const QString grouped = Decimal::fromText(value).groupedText();
            if (drawn[0].text != hiddenFigureText()) {
                QVERIFY2(showsWhole(drawn[0].text, grouped), qPrintable(drawn[0].text));
                QVERIFY(fitting.hiddenFigures.isEmpty());
                const QList<DrawCall> lines = ruledLines(canvas.calls);
                const QRect textBox = canvas.textBox(drawn[0]);
                QVERIFY2(
                    std::none_of(lines.begin(), lines.end(), [&](const DrawCall &l) { return crosses(l, textBox); }),
                    qPrintable(grouped));
                QVERIFY(illegibleTexts(canvas, canvas.calls, notesCaptions()).isEmpty());
                continue;
            }
            widest = digits - 1;
            const QString named = placeOf(site, figureBox) + QStringLiteral("「%1」").arg(grouped);
            QCOMPARE(fitting.hiddenFigures, QStringList{named});
            QVERIFY(drawn[0].size * drawn[0].scale >= kSmallestTextPoints);
            FakeDialogs dialogs;
            PageRecorder device;
            QCOMPARE(runPrint(site, PrintRequest::list(QStringLiteral("1"), QStringLiteral("1")), dialogs, device),
                     PrintOutcome::Printed);
            QCOMPARE(dialogs.shown.size(), 1);
            QVERIFY2(dialogs.shown[0].startsWith(QStringLiteral("警告:")) && dialogs.shown[0].contains(named)
                         && dialogs.shown[0].contains(QStringLiteral("「###」")),
                     qPrintable(dialogs.shown[0]));
        }
        // Every box takes at least 9,999; none takes all twenty digits.
        QVERIFY2(widest >= 4, qPrintable(QString::number(widest)));
    }

    // 出面集計 of the heavy site: the table, the chart and the matrix pages
    // keep every text at 6 pt or more and apart; names are shortened, not cut,
    // and every figure is drawn whole.
    void heavyTradePagesAreLegible()
    {
        Site site;
        fillHeavySite(site);
        const TradeReport report = TradeReport::compute(site.records, rangeRows(site.records, 1, kHeavySheets));
        QCOMPARE(report.lines().size(), kHeavyTrades);
        PageRecorder device;
        QVERIFY(printTradeReport(report, site.records.cell(1, kSiteNameColumn), device));
        QSet<QString> figures;
        for (int line = 0; line <= report.lines().size(); ++line) {
            for (int day = 0; day <= report.days().size(); ++day)
                figures << matrixCell(report, line, day).groupedText();
            const TradeLine &tradeLine = line < report.lines().size() ? report.lines()[line] : report.total();
            for (const QString &cell : groupedTradeTableRow(tradeLine).mid(1))
                figures << cell;
        }
        int names = 0;
        for (const QList<DrawCall> &page : std::as_const(device.pages)) {
            const QStringList wrong = illegibleTexts(device.canvas(), page);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));
            for (const DrawCall &call : page) {
                if (call.kind != DrawCall::Text)
                    continue;
                // Day headings are one or two digits; the figures here are longer.
                if (isFigureText(call.text) && call.text.size() > 2)
                    QVERIFY2(figures.contains(call.text), qPrintable(call.text));
                if (call.text.startsWith(longTradeName(1).front()))
                    ++names;
            }
        }
        // Each trade's name, whole or shortened, in the table and in the matrix.
        QVERIFY2(names >= 2 * kHeavyTrades, qPrintable(QString::number(names)));
    }
};

NIPPO_TEST(PageFitting)
#include "test_pagefit.moc"
