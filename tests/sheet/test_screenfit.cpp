/*
 * Checks that numbers, dates and labels in the main window are never clipped, by measuring each
 * text in the widget's own font with QFontMetrics and comparing it to the room the widget leaves.
 * Each test builds a fresh Window, which is a site and a MainWindow shown on screen, and looks
 * widgets up by object name. fillTrades fills a site with more trades than one sheet's work lines
 * hold and recomputes the totals, so the totals table must grow and scroll. The totals, trade and
 * era-date tests are data driven: the *_data slots supply rows that the matching slot fetches with
 * QFETCH.
 */
#include "common/text.h"
#include "ui/fitting.h"
#include "rules/crewtotals.h"
#include "document/dates.h"
#include "document/recordlayout.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "document/site.h"
#include "app/mainwindow.h"
#include "support/testregistry.h"
#include "support/siterows.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

using namespace nippo;
using namespace nippo::test;

namespace {

struct Window {
    // Declared before `main`, because members are built in declaration order and the window takes
    // the site when it is constructed.
    Site site;
    MainWindow main{site};

    Window()
    {
        main.attachForms(nullptr, nullptr, nullptr);
        main.show();
    }
    template<typename T = QWidget> T *find(const QString &name) const { return main.findChild<T *>(name); }
};

int widthOf(const QFont &font, const QString &text)
{
    // horizontalAdvance gives the advance of the whole string, which is the width compared against
    // each widget's room.
    return QFontMetrics(font).horizontalAdvance(text);
}

// The widest era date text from today to fifty years on.
QString longestEraDate(const QFont &font)
{
    const QDate today = QDate::currentDate();
    QString longest;
    // Walks every day from today to fifty years on, about 18,000 dates. The result therefore
    // depends on the day the test runs.
    for (QDate d = today; d <= today.addYears(50); d = d.addDays(1)) {
        const QString text = eraDateText(d);
        // A strict comparison keeps the earliest date among texts of equal width.
        if (widthOf(font, text) > widthOf(font, longest))
            longest = text;
    }
    return longest;
}

// The room a line edit leaves for its text: its frame and the edit's margins off.
int lineEditTextWidth(const QLineEdit *edit)
{
    // The frame width counts only when the edit draws a frame.
    const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
    const QMargins margins = edit->textMargins();
    // Takes off the frame on both sides, a fixed 2 pixels on each side, and the text margins. For
    // example, a width of 60 with a frame of 1 and no margins leaves 60 - 2 - 4 = 54.
    return edit->width() - 2 * frame - 2 * 2 - margins.left() - margins.right();
}

// A site whose last sheet has `trades` trades, saved so that its totals are stored.
void fillTrades(Site &site, int trades)
{
    SiteRows listRows(site);
    RecordList &list = *listRows;
    // Rounds up. With kWorkRowCount lines per sheet, 1 to kWorkRowCount trades need one sheet and
    // one more trade needs two.
    const int sheets = (trades + kWorkRowCount - 1) / kWorkRowCount;
    list.resizeRows(sheets + kInitialListRows);
    for (int t = 0; t < trades; ++t) {
        const int row = 1 + t / kWorkRowCount;
        list.setCell(row, workRowColumn(1 + t % kWorkRowCount, WorkField::Trade), QStringLiteral("業者%1").arg(t + 1));
        list.setCell(row, workRowColumn(1 + t % kWorkRowCount, WorkField::Actual), QStringLiteral("99999.5"));
    }
    for (int row = 1; row <= sheets; ++row) {
        list.setCell(row, kNoColumn, QString::number(row));
        list.setCell(row, kInstructionDateColumn, QStringLiteral("2021/06/%1").arg(row, 2, 10, QLatin1Char('0')));
        // Each sheet's work date is the day after its instruction date; row 1 gets 2021/06/01 and
        // 2021/06/02.
        list.setCell(row, kWorkDateColumn, QStringLiteral("2021/06/%1").arg(row + 1, 2, 10, QLatin1Char('0')));
    }
    // The sheet count is set only after all rows are filled.
    list.setSheetCount(sheets);
    TotalsTable table;
    recalculateAllTotals(list, table);
}

}  // namespace

// Numbers and dates on screen are never clipped: each text's width in its
// real font fits its cell or label.
class ScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void totalsFigures_data()
    {
        QTest::addColumn<QString>("text");
        // True rows must keep the table's own pixel size; false rows may be shrunk but not below
        // kSmallestFittedPixelSize.
        QTest::addColumn<bool>("atFullSize");  // fits without being drawn smaller
        QTest::newRow("0.5") << QStringLiteral("0.5") << true;
        QTest::newRow("999.5") << QStringLiteral("999.5") << true;
        QTest::newRow("9,999.5") << QStringLiteral("9,999.5") << false;
        QTest::newRow("99,999.5") << QStringLiteral("99,999.5") << false;
        QTest::newRow("999,999.5") << QStringLiteral("999,999.5") << false;
    }
    void totalsFigures()
    {
        QFETCH(QString, text);
        QFETCH(bool, atFullSize);
        Window w;
        auto *totals = w.find<QTableView>(QStringLiteral("StringGrid1"));
        QVERIFY(dynamic_cast<FittingDelegate *>(totals->itemDelegate()));
        // Columns 0 and 4 are left out here; manyTradesScroll reads trade names from those two.
        for (int c : {1, 2, 3, 5, 6, 7}) {
            const int room = cellTextWidth(totals, totals->columnWidth(c));
            // fittedCellFont returns the font the delegate would use for this text in a column of
            // this width. The checks below hold it to the room, the smallest size and, for short
            // figures, the unshrunk size.
            const QFont font = fittedCellFont(totals->font(), text, totals, totals->columnWidth(c));
            QVERIFY2(widthOf(font, text) <= room,
                     qPrintable(QStringLiteral("column %1: %2 in %3").arg(c).arg(widthOf(font, text)).arg(room)));
            QVERIFY(font.pixelSize() >= kSmallestFittedPixelSize);
            if (atFullSize)
                QCOMPARE(font.pixelSize(), totals->font().pixelSize());
        }
        // A year of a large site: 累計 reads five digits at full size.
        for (int c : {3, 7}) {
            QVERIFY(widthOf(totals->font(), QStringLiteral("99,999.5"))
                    <= cellTextWidth(totals, totals->columnWidth(c)));
        }
        // The columns fill the box without running past it.
        int sum = 0;
        for (int c = 0; c < kTotalsColumns; ++c)
            sum += totals->columnWidth(c);
        // If the column widths add up to no more than the viewport, no horizontal scrolling is
        // needed.
        QVERIFY(sum <= totals->viewport()->width());
    }

    // More trades than nine lines hold: every trade has its line, the table
    // scrolls and its columns still fit beside the scroll bar.
    void manyTradesScroll_data()
    {
        QTest::addColumn<int>("trades");
        QTest::newRow("19") << 19;
        QTest::newRow("30") << 30;
    }
    void manyTradesScroll()
    {
        QFETCH(int, trades);
        Window w;
        fillTrades(w.site, trades);
        SheetCommands &commands = w.main.commands();
        SheetEditor &editor = commands.editor();
        // The last sheet is the one that holds the final trades, so it is made current and loaded
        // into the totals table.
        editor.setCurrentNo(QString::number(w.site.records.sheetCount()));
        commands.navigator().loadSheet();
        QApplication::processEvents();
        auto *totals = w.find<QTableView>(QStringLiteral("StringGrid1"));
        QAbstractItemModel *model = totals->model();
        // There must be more lines than kTotalsLines, so the table has to scroll.
        QVERIFY(model->rowCount() > kTotalsLines);
        QStringList names;
        for (int r = 0; r < model->rowCount(); ++r) {
            // Names are gathered from columns 0 and 4 of every row. Each name from 業者1 to the last
            // trade must appear somewhere, along with the total line's name.
            for (int c : {0, 4})
                names << model->index(r, c).data().toString();
        }
        for (int t = 1; t <= trades; ++t)
            QVERIFY2(names.contains(QStringLiteral("業者%1").arg(t)), qPrintable(QString::number(t)));
        QVERIFY(names.contains(totalLineName()));
        QApplication::processEvents();
        QVERIFY(totals->verticalScrollBar()->isVisible());
        int sum = 0;
        for (int c = 0; c < kTotalsColumns; ++c)
            sum += totals->columnWidth(c);
        // The sum is compared with the viewport, which excludes the now visible scroll bar.
        QVERIFY2(sum <= totals->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(sum).arg(totals->viewport()->width())));
    }

    void fiveDigitNumber()
    {
        Window w;
        auto *number = w.find<QLineEdit>(QStringLiteral("Edit169"));
        // A five-digit sheet number must fit the number edit after its frame and margins.
        QVERIFY(widthOf(number->font(), QStringLiteral("36500")) <= lineEditTextWidth(number));
        // The list's No. column too.
        auto *list = w.find<QTableView>(QStringLiteral("StringGrid2"));
        QVERIFY(widthOf(list->font(), QStringLiteral("36500")) <= cellTextWidth(list, list->columnWidth(kNoColumn)));
        // A full date in slash form must fit both date columns of the list.
        for (int c : {kInstructionDateColumn, kWorkDateColumn})
            QVERIFY(widthOf(list->font(), QStringLiteral("2021/12/28")) <= cellTextWidth(list, list->columnWidth(c)));
    }

    void eraDates_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("open");
        // Each row pairs an era date label with the bracket label placed after it.
        QTest::newRow("指示日") << QStringLiteral("Label5") << QStringLiteral("Label47");
        QTest::newRow("作業日") << QStringLiteral("Label6") << QStringLiteral("Label49");
    }
    void eraDates()
    {
        QFETCH(QString, date);
        QFETCH(QString, open);
        Window w;
        auto *label = w.find<QLabel>(date);
        // The widest text from the next fifty years must fit, so dates in the coming years are not
        // clipped.
        const QString longest = longestEraDate(label->font());
        QVERIFY2(
            widthOf(label->font(), longest) <= label->contentsRect().width(),
            qPrintable(
                QStringLiteral("%1: %2 > %3").arg(longest).arg(widthOf(label->font(), longest)).arg(label->width())));
        QVERIFY(widthOf(label->font(), QStringLiteral("令和元年12月24日")) <= label->contentsRect().width());
        // Nothing stands over the date: the bracket begins after it.
        QVERIFY(label->geometry().right() < w.find<QLabel>(open)->geometry().left());
        QVERIFY(widthOf(w.find<QLabel>(open)->font(), QStringLiteral("（")) <= w.find<QLabel>(open)->width());
    }

    void periodLabels()
    {
        Window w;
        for (const char *name : {"Label44", "Label67", "Label68"}) {
            auto *label = w.find<QLabel>(QString::fromLatin1(name));
            // The same text with the largest figure and its unit is checked in each of the three
            // labels.
            QVERIFY(widthOf(label->font(), QStringLiteral("999999.5 工数")) <= label->contentsRect().width());
        }
    }

    void weatherListIsAsWideAsItsLongestEntry()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.main));
        auto *weather = w.find<QComboBox>(QStringLiteral("ComboBox1"));
        // The width each entry needs as the list's delegate draws it.
        QAbstractItemView *view = weather->view();
        // The option is set up from the popup's view so sizeHint measures entries as that view
        // draws them.
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        int widest = 0;
        for (int i = 0; i < weather->count(); ++i)
            widest = std::max(widest, view->itemDelegate()->sizeHint(option, view->model()->index(i, 0)).width());
        // Shows that the measured entries are wider than the text "晴れ／曇り" in the view's font.
        QVERIFY(widest > widthOf(view->font(), QStringLiteral("晴れ／曇り")));
        // The popup is shown so its viewport takes its real width, then hidden again once that
        // width has been read.
        weather->showPopup();
        QApplication::processEvents();
        const int viewport = weather->view()->viewport()->width();
        weather->hidePopup();
        QVERIFY2(viewport >= widest, qPrintable(QStringLiteral("%1 < %2").arg(viewport).arg(widest)));
    }
};

NIPPO_TEST(ScreenFit)
#include "test_screenfit.moc"
