/*
 * Builds the 出面集計 window around one TradeSummary that it owns. The bar's buttons and fields call
 * the summary's month and range methods; the summary emits changed, and redraw then refills the
 * labels and range fields, resizes both tables and rebuilds the chart. The two models read the
 * same summary and reset themselves on that signal. The export, print, preview and PDF actions
 * each hand a path or device to the summary and report success through Dialogs, and one printer
 * object is kept for print and preview alike.
 */
#include "tradereportwindow.h"

#include "common/dialogs.h"
#include "ui/widgets.h"
#include "ui/trademodels.h"
#include "output/printrun.h"
#include "output/savedfile.h"
#include "ui/printqueue.h"
#include "output/tradechart.h"
#include "output/tradepages.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QStatusBar>
#include <QTableView>
#include <QValueAxis>
#include <QVBoxLayout>

#include <optional>

namespace nippo {

namespace {

QTableView *makeTable(QWidget *parent, const QString &name, QAbstractItemModel *model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    // With Tab leaving the grid, keyboard users can reach the other controls without stepping
    // through every cell.
    view->setTabKeyNavigation(false);  // Tab leaves the grid; the arrows move in it
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setDefaultSectionSize(22);
    return view;
}

QPushButton *addButton(QHBoxLayout *row, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

}  // namespace

TradeReportWindow::TradeReportWindow(Site &site, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window), m_summary(site, dialogs), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("TradeReport"));
    setWindowTitle(QStringLiteral("出面集計"));
    resize(1200, 800);
    // Esc closes the window, as 閉じる does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // m_summary is the first data member and is already constructed here, so the models reference
    // a live summary.
    m_tableModel = new TradeTableModel(m_summary, this);
    m_matrixModel = new TradeMatrixModel(m_summary, this);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QWidget(this);
    buildControls(bar);
    layout->addWidget(bar);

    auto *split = new QSplitter(Qt::Vertical, this);
    auto *top = new QSplitter(Qt::Horizontal, split);
    m_table = makeTable(top, QStringLiteral("TradeTable"), m_tableModel);
    // Starting width only: redraw fits every column to its contents.
    m_table->horizontalHeader()->setDefaultSectionSize(64);
    m_table->verticalHeader()->hide();
    m_chart = new QChartView(new QChart, top);
    m_chart->setObjectName(QStringLiteral("TradeChart"));
    m_chart->setRenderHint(QPainter::Antialiasing);
    // When the window grows, the chart takes twice the table's share of the extra width.
    top->setStretchFactor(1, 2);
    top->setSizes({420, 780});
    m_matrix = makeTable(split, QStringLiteral("TradeMatrix"), m_matrixModel);
    m_matrix->horizontalHeader()->setDefaultSectionSize(58);
    m_matrix->verticalHeader()->setMinimumWidth(120);
    split->setSizes({480, 320});
    layout->addWidget(split, 1);
    // Where エクセル出力, PDF出力 and 印刷 went is told here.
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(false);
    layout->addWidget(status);

    // Connected last, once every widget that redraw touches exists.
    connect(&m_summary, &TradeSummary::changed, this, &TradeReportWindow::redraw);
}

TradeReportWindow::~TradeReportWindow()
{
    // The views outlive the summary their models read: detach them first.
    m_table->setModel(nullptr);
    m_matrix->setModel(nullptr);
}

void TradeReportWindow::buildControls(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // The month buttons change the summary's period directly; the labels and tables follow from
    // its changed signal.
    connect(addButton(row, QStringLiteral("PreviousMonth"), QStringLiteral("前月")), &QPushButton::clicked, &m_summary,
            &TradeSummary::previousMonth);
    m_month = new QLabel(bar);
    m_month->setObjectName(QStringLiteral("MonthLabel"));
    m_month->setMinimumWidth(90);
    m_month->setAlignment(Qt::AlignCenter);
    row->addWidget(m_month);
    connect(addButton(row, QStringLiteral("NextMonth"), QStringLiteral("翌月")), &QPushButton::clicked, &m_summary,
            &TradeSummary::nextMonth);
    row->addSpacing(20);
    row->addWidget(new QLabel(QStringLiteral("No."), bar));
    m_first = new SheetLineEdit(bar);
    m_first->setObjectName(QStringLiteral("RangeFirst"));
    m_last = new SheetLineEdit(bar);
    m_last->setObjectName(QStringLiteral("RangeLast"));
    for (QLineEdit *edit : {m_first, m_last}) {
        // Both fields were created as SheetLineEdit, so the cast holds.
        static_cast<SheetLineEdit *>(edit)->makeDigitsOnly();
        edit->setFixedWidth(60);
        // Return in either field computes the same range as the 集計 button, reading both texts at
        // that moment.
        connect(edit, &QLineEdit::returnPressed, this,
                [this] { m_summary.showRange(m_first->text(), m_last->text()); });
    }
    row->addWidget(m_first);
    row->addWidget(new QLabel(QStringLiteral("～"), bar));
    row->addWidget(m_last);
    connect(addButton(row, QStringLiteral("Compute"), QStringLiteral("集計")), &QPushButton::clicked, this,
            [this] { m_summary.showRange(m_first->text(), m_last->text()); });
    m_period = new QLabel(bar);
    m_period->setObjectName(QStringLiteral("PeriodLabel"));
    row->addSpacing(20);
    // Stretch 1 lets the period label take the spare width and pushes the action buttons to the
    // right.
    row->addWidget(m_period, 1);
    connect(addButton(row, QStringLiteral("ExportWorkbook"), QStringLiteral("エクセル出力")), &QPushButton::clicked,
            this, &TradeReportWindow::exportWorkbook);
    connect(addButton(row, QStringLiteral("Print"), QStringLiteral("印刷")), &QPushButton::clicked, this,
            &TradeReportWindow::print);
    connect(addButton(row, QStringLiteral("Preview"), QStringLiteral("印刷プレビュー")), &QPushButton::clicked, this,
            &TradeReportWindow::preview);
    connect(addButton(row, QStringLiteral("SavePdf"), QStringLiteral("PDF出力")), &QPushButton::clicked, this,
            &TradeReportWindow::savePdf);
    connect(addButton(row, QStringLiteral("Close"), QStringLiteral("閉じる")), &QPushButton::clicked, this,
            &QWidget::close);
}

void TradeReportWindow::openRange(const QString &first, const QString &last)
{
    m_summary.showRange(first, last);
    // show, raise and activateWindow together bring an already open window to the front as well as
    // opening a hidden one.
    show();
    raise();
    activateWindow();
}

void TradeReportWindow::openMonth(const QString &workDate)
{
    m_summary.showMonthOfSheet(workDate);
    show();
    raise();
    activateWindow();
}

void TradeReportWindow::redraw()
{
    m_month->setText(m_summary.monthText());
    m_period->setText(m_summary.periodText());
    // The range fields are rewritten from the summary, so they show the No. range it actually
    // used, also after a month change.
    m_first->setText(m_summary.rangeFirst());
    m_last->setText(m_summary.rangeLast());
    // Every column as wide as its widest text: no figure is cut.
    m_table->resizeColumnsToContents();
    m_matrix->resizeColumnsToContents();
    redrawChart();
}

void TradeReportWindow::redrawChart()
{
    const TradeReport &report = m_summary.report();
    const QList<ChartColumn> columns = chartColumns(report);
    // A new chart is built each time rather than clearing the old one's series and axes.
    auto *chart = new QChart;
    chart->setTitle(chartTitle(report));
    chart->legend()->setAlignment(Qt::AlignRight);
    auto *bars = new QStackedBarSeries(chart);
    for (int t = 0; t < report.lines().size(); ++t) {
        auto *set = new QBarSet(report.lines()[t].name);
        set->setColor(tradeColor(t));
        for (const ChartColumn &column : columns)
            *set << column.personnel.value(t);
        bars->append(set);
    }
    auto *totals = new QLineSeries(chart);
    totals->setName(tradeTotalName());
    totals->setPointLabelsVisible(true);
    totals->setPointLabelsColor(Qt::black);
    totals->setPointLabelsFormat(QStringLiteral("@yPoint"));
    totals->setPointLabelsClipping(false);
    QStringList categories;
    double highest = 0;
    for (int c = 0; c < columns.size(); ++c) {
        categories << columns[c].label;
        // Line points sit at x 0, 1, 2, … so they line up with the bar categories in order.
        totals->append(c, columns[c].totalValue);
        highest = std::max(highest, columns[c].totalValue);
    }
    chart->addSeries(bars);
    chart->addSeries(totals);
    auto *days = new QBarCategoryAxis(chart);
    days->append(categories);
    auto *people = new QValueAxis(chart);
    // The 15 % headroom keeps the point labels inside the plot: a highest total of 20 gives 0 to
    // 23 before applyNiceNumbers rounds it, and an empty report still gets 0 to 1.
    people->setRange(0, std::max(1.0, highest * 1.15));
    people->applyNiceNumbers();
    people->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(people, Qt::AlignLeft);
    // Attaching needs both the series and the axes already in the chart, hence after addSeries and
    // addAxis.
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(days);
        series->attachAxis(people);
    }
    // The day's total is shown by its labels alone, above each bar.
    totals->setPen(Qt::NoPen);
    // Hides the totals entry from the legend; its marker exists only once the series is in the
    // chart.
    chart->legend()->markers(totals).value(0)->setVisible(false);
    QChart *old = m_chart->chart();
    m_chart->setChart(chart);
    // After setChart the view no longer owns the previous chart, so it is deleted here.
    delete old;
}

void TradeReportWindow::exportWorkbook()
{
    // A dialog object rather than the static helper, so that it can carry an object name.
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Excel ブック (*.xlsx)"));
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.selectFile(m_summary.proposedWorkbookPath());
    // Cancel, or no file chosen, leaves without exporting.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    // When the export fails, nothing is told and nothing is opened here.
    if (!m_summary.exportWorkbook(path))
        return;
    m_dialogs.tell(savedToText(path));
    // Opened like the exported sheets once it is saved.
    openSavedFile(path, m_dialogs);
}

QPrinter &TradeReportWindow::printer()
{
    // Created once at 600 dpi and kept, so choices made in an earlier print dialog, such as the
    // printer, carry into the next.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setResolution(600);
    }
    // Page size and orientation are set again on every call, so each dialog and preview starts
    // from A4 landscape.
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setPageOrientation(QPageLayout::Landscape);
    return *m_printer;
}

void TradeReportWindow::print()
{
    QPrinter &target = printer();
    QPrintDialog dialog(&target, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Landscape is applied again after the dialog, whatever orientation was chosen there.
    target.setPageOrientation(QPageLayout::Landscape);
    // The callback gives the printer the title printPages passes, as its document name.
    PagedDevice device(target, [&target](const QString &title) { target.setDocName(title); });
    if (m_summary.printPages(device))
        m_dialogs.tell(printedToText(target));
}

void TradeReportWindow::preview()
{
    QPrintPreviewDialog dialog(&printer(), this);
    dialog.setWindowTitle(QStringLiteral("印刷プレビュー"));
    // The preview asks for its pages each time it redraws, and printPages renders them onto the
    // printer the preview hands over.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) {
        PagedDevice device(*target, [target](const QString &title) { target->setDocName(title); });
        m_summary.printPages(device);
    });
    dialog.resize(1100, 800);
    dialog.exec();
}

void TradeReportWindow::savePdf()
{
    QString proposed = m_summary.proposedWorkbookPath();
    // Replaces the last four characters, so a proposed "….xlsx" becomes "….pdf".
    proposed.replace(proposed.size() - 4, 4, QStringLiteral("pdf"));
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("PDF出力"), proposed, QStringLiteral("PDF (*.pdf)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    PdfDevice pdf(path);
    if (m_summary.printPages(pdf))
        m_dialogs.tell(savedToText(path));
}

}  // namespace nippo
