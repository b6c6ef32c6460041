/*
 * Builds the list page: a grid of sheets on the left, a preview grid over WorkPreviewModel in the
 * middle, and a right panel with print options, a sheet-number range, period totals, and print and
 * export buttons. The event filter turns the grid's mouse and key events into ListOperations
 * calls, so selection and deletion ranges are worked out there and only shown here. redraw() pulls
 * the range texts, totals, searched date and print options back from the view state and commands,
 * and waits for the next show while the page is hidden. ViewState's listRowShown scrolls the grid
 * to a given row.
 */
#include "listview.h"

#include "editing/listoperations.h"

#include <QShowEvent>

#include <utility>
#include <QItemSelectionModel>

#include "document/recordlayout.h"
#include "editing/settingscommands.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "editing/viewstate.h"
#include "document/site.h"
#include "ui/workpreviewmodel.h"
#include "ui/fitting.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

namespace nippo {

namespace {

// Single-line cells, centred in the first four columns of the list.
class ListDelegate : public FittingDelegate
{
public:
    using FittingDelegate::FittingDelegate;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        FittingDelegate::initStyleOption(option, index);
        // Columns up to the weather column are centred and later ones left-aligned; wrapping is
        // off so that each cell stays on one line at the fixed 20-pixel row height.
        option->displayAlignment =
            (index.column() <= kWeatherColumn ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        option->features &= ~QStyleOptionViewItem::WrapText;
    }
};

// The preview draws a light blue line over every even row, so that the two
// lines of a work line read as one band.
class PreviewDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The line is drawn after the default paint, so it sits over the cell's background; save
        // and restore keep the pen from leaking into later cells.
        QStyledItemDelegate::paint(painter, option, index);
        if (index.row() % 2 == 0) {
            painter->save();
            painter->setPen(QColor(188, 217, 252));
            painter->drawLine(option.rect.topLeft(), option.rect.topRight());
            painter->restore();
        }
    }
};

// Labels on this page use formFont at a pixel size, 13 unless one is given.
QLabel *addLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry, int pixelSize = 13)
{
    QLabel *label = makeLabel(parent, name, text, geometry);
    label->setFont(formFont(pixelSize));
    return label;
}

}  // namespace

ListView::ListView(SheetCommands &commands, QWidget *parent)
    : QWidget(parent), m_commands(commands), m_viewState(commands.viewState())
{
    setObjectName(QStringLiteral("Panel1"));
    setFixedSize(1240, 708);
    setAutoFillBackground(true);
    setFont(formFont(13));

    QLabel *title =
        addLabel(this, QStringLiteral("Label10"), QStringLiteral("作業指示書一覧表"), QRect(64, 12, 220, 26), 20);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    connect(makeButton(this, QStringLiteral("Button2"), QStringLiteral("戻る"), QRect(289, 7, 46, 30)),
            &QPushButton::clicked, this, [this] { m_commands.navigator().showSheetView(); });
    addLabel(this, QStringLiteral("Label12"), QStringLiteral("日付検索 : "), QRect(393, 8, 80, 30));
    m_searched = addLabel(this, QStringLiteral("Label13"), {}, QRect(473, 8, 110, 30));
    connect(makeButton(this, QStringLiteral("Button16"), QStringLiteral("Click"), QRect(585, 8, 60, 30)),
            &QPushButton::clicked, this, [this] { m_commands.list().searchDate(); });

    buildList();
    buildPreview();
    buildOptions();
    // The view state asks for a row through this signal; showRow() scrolls to it and selects it.
    connect(&m_viewState, &ViewState::listRowShown, this, &ListView::showRow);
    redraw();
}

void ListView::buildList()
{
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("StringGrid2"));
    m_list->setTabKeyNavigation(false);  // Tab leaves the grid; the arrows move in it
    m_list->setGeometry(15, 43, 320, 590);
    m_list->setModel(m_commands.site().listModel());
    m_list->setItemDelegate(new ListDelegate(m_list));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only one unbroken run of rows can be selected, which matches the single ranges that
    // highlightRange() and highlightDeletionRange() set.
    m_list->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(20);
    // Header sections neither sort nor select; the filter passes header clicks on as presses on
    // row 0.
    m_list->horizontalHeader()->setSectionsClickable(false);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_list->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background-color: rgb(140, 140, 220); color: white; border: 1px solid gray; }"));
    // Only the columns up to the weather column show; the model's later columns stay hidden.
    for (int c = 0; c < kColumnCount; ++c)
        m_list->setColumnHidden(c, c > kWeatherColumn);
    // No. holds five digits.
    const int widths[] = {50, 90, 90, 65};
    // widths has one entry per shown column, so kWeatherColumn must be at most 3 for the loop to
    // stay inside it; 50+90+90+65 is 295 pixels in the 320-pixel grid.
    for (int c = 0; c <= kWeatherColumn; ++c)
        m_list->setColumnWidth(c, widths[c]);
    // Key events come from the grid itself, clicks on rows from its viewport, and header clicks
    // from the header's viewport.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_list->horizontalHeader()->viewport()->installEventFilter(this);

    addLabel(this, QStringLiteral("Label11"), QStringLiteral("↑ダブルクリックで作業指示書に戻ります。"),
             QRect(15, 636, 320, 20), 12);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *remove = m_popup->addAction(QStringLiteral("削除"));
    remove->setObjectName(QStringLiteral("N1"));
    // 削除 removes the range that ListOperations holds, which highlightDeletionRange() has shown
    // selected by the time the menu opens.
    connect(remove, &QAction::triggered, this, [this] { m_commands.sheetList().deleteRange(); });
}

void ListView::buildPreview()
{
    m_previewModel = new WorkPreviewModel(m_commands, this);
    m_preview = new QTableView(this);
    m_preview->setObjectName(QStringLiteral("StringGrid3"));
    m_preview->setTabKeyNavigation(false);
    m_preview->setGeometry(336, 64, 523, 569);
    m_preview->setModel(m_previewModel);
    m_preview->setItemDelegate(new PreviewDelegate(m_preview));
    m_preview->setShowGrid(false);
    m_preview->setWordWrap(false);
    m_preview->horizontalHeader()->hide();
    m_preview->verticalHeader()->hide();
    m_preview->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_preview->verticalHeader()->setDefaultSectionSize(19);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setSelectionMode(QAbstractItemView::NoSelection);
    // Two 250-pixel columns fill the 523-pixel view, and the model's third column is hidden.
    m_preview->setColumnWidth(0, 250);
    m_preview->setColumnWidth(1, 250);
    m_preview->setColumnHidden(2, true);
}

void ListView::buildOptions()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel3"));
    panel->setGeometry(870, 43, 355, 590);
    panel->setFrameShape(QFrame::StyledPanel);

    auto *hidden = new QGroupBox(QStringLiteral("下記の項目は【Excel変換】【印刷】に表示させない。"), panel);
    hidden->setObjectName(QStringLiteral("GroupBox1"));
    hidden->setGeometry(10, 10, 335, 110);
    for (int i = 0; i < 5; ++i) {
        auto *box = new QCheckBox(PrintOptionCommands::caption(i), hidden);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        // Five boxes in rows of three: box i sits at column i%3 and row i/3, so box 4 is at (120,
        // 64).
        box->setGeometry(12 + 108 * (i % 3), 28 + 36 * (i / 3), 104, 28);
        m_options.append(box);
    }
    auto *order = new QCheckBox(PrintOptionCommands::caption(5), panel);
    order->setObjectName(QStringLiteral("CheckBox6"));
    order->setGeometry(12, 126, 335, 26);
    m_options.append(order);
    PrintOptionCommands &options = m_commands.printOptions();
    for (int i = 0; i < m_options.size(); ++i)
        connect(m_options[i], &QCheckBox::toggled, this, [&options, i](bool on) { options.setPrintOption(i, on); });
    // The options are shown again when they or the seal change, because the seal setting decides
    // whether option 2 can be used.
    connect(&m_commands, &CommandCore::changed, this, [this](const SiteChange &change) {
        if (change.has(SiteChange::PrintOptions) || change.has(SiteChange::Seal))
            showPrintOptions();
    });

    addLabel(panel, QStringLiteral("Label14"), QStringLiteral("No."), QRect(14, 176, 30, 28));
    m_rangeFirst = new SheetLineEdit(panel);
    m_rangeFirst->setObjectName(QStringLiteral("Edit184"));
    m_rangeFirst->setGeometry(44, 176, 60, 28);
    addLabel(panel, QStringLiteral("Label15"), QStringLiteral("～"), QRect(110, 176, 20, 28));
    addLabel(panel, QStringLiteral("Label16"), QStringLiteral("No."), QRect(134, 176, 30, 28));
    m_rangeLast = new SheetLineEdit(panel);
    m_rangeLast->setObjectName(QStringLiteral("Edit185"));
    m_rangeLast->setGeometry(164, 176, 60, 28);
    for (QLineEdit *edit : {m_rangeFirst, m_rangeLast}) {
        auto *field = static_cast<SheetLineEdit *>(edit);
        field->makeDigitsOnly();
        field->installEventFilter(this);
        // Double-click empties both the field and its end of the range in the view state.
        connect(field, &SheetLineEdit::doubleClicked, this, [this, field] {
            field->clear();
            if (field == m_rangeFirst)
                m_viewState.setRangeFirst(QString());
            else
                m_viewState.setRangeLast(QString());
        });
    }
    // A number typed in a range field is the range: the totals and the
    // highlighted rows follow it.
    connect(m_rangeFirst, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_viewState.setRangeFirst(text);
        emit m_viewState.listChanged();
    });
    connect(m_rangeLast, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_viewState.setRangeLast(text);
        emit m_viewState.listChanged();
    });
    connect(makeButton(panel, QStringLiteral("Button15"), QStringLiteral("全て"), QRect(236, 176, 60, 28)),
            &QPushButton::clicked, this, [this] { m_commands.list().selectAllSheets(); });
    QPushButton *trades =
        makeButton(panel, QStringLiteral("ButtonTrades"), QStringLiteral("出面集計"), QRect(298, 176, 54, 28));
    // The report is requested with the range texts as they stand, whether empty or not.
    connect(trades, &QPushButton::clicked, this,
            [this] { emit tradeReportRequested(m_rangeFirst->text(), m_rangeLast->text()); });
    QLabel *hint =
        addLabel(panel, QStringLiteral("Label17"), QStringLiteral("※一覧表の作業日を範囲選択するとNo.取得できます。"),
                 QRect(14, 208, 330, 20), 12);
    hint->setWordWrap(true);

    // Rows sit at y 250, 282 and 322; the rule at 314 separates the overtime row from the sum.
    const QRect captionPlaces[] = {QRect(14, 250, 150, 26), QRect(14, 282, 150, 26), QRect(14, 322, 150, 26)};
    const QRect valuePlaces[] = {QRect(150, 250, 180, 26), QRect(150, 282, 180, 26), QRect(150, 322, 180, 26)};
    addLabel(panel, QStringLiteral("Label41"), QStringLiteral("期間合計工数   ："), captionPlaces[0]);
    addLabel(panel, QStringLiteral("Label42"), QStringLiteral("期間残業工数   ："), captionPlaces[1]);
    addLabel(panel, QStringLiteral("Label43"), QStringLiteral("計"), captionPlaces[2]);
    auto *rule = new QFrame(panel);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setGeometry(14, 314, 316, 1);
    rule->setFrameShape(QFrame::HLine);
    m_periodTotal = addLabel(panel, QStringLiteral("Label44"), {}, valuePlaces[0], 16);
    m_periodOvertime = addLabel(panel, QStringLiteral("Label67"), {}, valuePlaces[1], 16);
    m_periodSum = addLabel(panel, QStringLiteral("Label68"), {}, valuePlaces[2], 16);
    for (QLabel *value : {m_periodTotal, m_periodOvertime, m_periodSum})
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette sumPalette = m_periodSum->palette();
    sumPalette.setColor(QPalette::WindowText, Qt::blue);
    m_periodSum->setPalette(sumPalette);

    connect(makeButton(panel, QStringLiteral("Button29"), QStringLiteral("印刷プレビュー"), QRect(14, 470, 150, 36)),
            &QPushButton::clicked, this, &ListView::previewRequested);
    connect(makeButton(panel, QStringLiteral("Button27"), QStringLiteral("連続印刷"), QRect(14, 520, 150, 50)),
            &QPushButton::clicked, this, &ListView::printRequested);
    connect(makeButton(panel, QStringLiteral("Button1"), QStringLiteral("エクセル変換"), QRect(190, 520, 150, 50)),
            &QPushButton::clicked, this, &ListView::exportRequested);
    m_exportProgress = new QProgressBar(panel);
    m_exportProgress->setObjectName(QStringLiteral("ProgressBar1"));
    m_exportProgress->setGeometry(14, 576, 326, 8);
    m_exportProgress->setTextVisible(false);
    m_exportProgress->hide();
}

int ListView::listRowAt(const QPoint &viewportPos) const
{
    const QModelIndex index = m_list->indexAt(viewportPos);
    // Rows are 1-based for ListOperations, and -1 means there is no row under the point.
    return index.isValid() ? index.row() + 1 : -1;
}

// Replays a click at the current cell: without extend, a left press and then a release, as a click
// does; with extend, only the release, as the end of a drag does.
void ListView::followCursor(bool extend)
{
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row() + 1;
    if (!extend)
        m_commands.list().listPressed(row, current.column(), true);
    m_commands.list().listReleased(row, current.column(), false);
}

bool ListView::eventFilter(QObject *watched, QEvent *event)
{
    const bool onList = watched == m_list->viewport();
    const bool onHeader = watched == m_list->horizontalHeader()->viewport();
    if (onList || onHeader) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
            || event->type() == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint pos = mouse->position().toPoint();
            // Header events carry row 0, and grid events carry the 1-based row, or -1 below the
            // last row.
            const int row = onHeader ? 0 : listRowAt(pos);
            const int column = onHeader ? m_list->horizontalHeader()->logicalIndexAt(pos) : m_list->columnAt(pos.x());
            if (event->type() == QEvent::MouseButtonPress) {
                // Only the left button is reported as a left press; a right press is passed as
                // false.
                m_commands.list().listPressed(row, column, mouse->button() == Qt::LeftButton);
            } else if (event->type() == QEvent::MouseButtonRelease) {
                const bool right = mouse->button() == Qt::RightButton;
                m_commands.list().listReleased(row, column, right);
                if (right) {
                    // The deletion range is shown selected before the menu opens, so 削除 acts on
                    // the rows the user sees.
                    highlightDeletionRange();
                    // Window position, plus the grid's place, plus the pointer
                    // within the grid, then 20 right and 40 down.
                    const QPoint inGrid = static_cast<QWidget *>(watched)->mapTo(m_list, pos);
                    m_popup->popup(window()->frameGeometry().topLeft() + m_list->pos() + inGrid + QPoint(20, 40));
                }
            } else {
                // A double-click opens the row and is consumed, so the grid does not handle it as
                // well.
                m_commands.navigator().openListRow();
                return true;
            }
        }
    } else if (event->type() == QEvent::KeyPress && watched == m_list) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_commands.navigator().openListRow();
            return true;
        }
        const bool extend = key->modifiers() & Qt::ShiftModifier;
        if (key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
            // The first and the last sheet (the grid's own Home and End keep to the row).
            const int sheets = std::max(1, m_commands.site().records.sheetCount());
            const QModelIndex target =
                m_list->model()->index(key->key() == Qt::Key_Home ? 0 : sheets - 1, m_list->currentIndex().column());
            // NoUpdate moves the cursor without touching the selection; followCursor() then sets
            // the range through the operations, and the range is shown by highlighting.
            m_list->selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
            m_list->scrollTo(target);
            followCursor(extend);
            return true;
        }
        static const int cursorKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
        if (std::find(std::begin(cursorKeys), std::end(cursorKeys), key->key()) != std::end(cursorKeys)) {
            // The grid moves its cursor first; the range and the preview then
            // follow it as after a click (with Shift, as after a drag).
            QTimer::singleShot(0, this, [this, extend] { followCursor(extend); });
        }
    } else if (event->type() == QEvent::KeyPress && (watched == m_rangeFirst || watched == m_rangeLast)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter in either range field moves the focus to the other one.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            (watched == m_rangeFirst ? m_rangeLast : m_rangeFirst)->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The rows the popup's 削除 removes are the rows shown selected.
void ListView::highlightDeletionRange()
{
    const ListOperations &list = m_commands.list();
    QItemSelectionModel *selection = m_list->selectionModel();
    selection->clearSelection();
    // A deletion range whose first row is past its last leaves nothing selected.
    if (list.deletionFirst() > list.deletionLast())
        return;
    const QModelIndex top = m_list->model()->index(list.deletionFirst() - 1, 0);
    const QModelIndex bottom = m_list->model()->index(list.deletionLast() - 1, m_list->model()->columnCount() - 1);
    // Deletion rows are 1-based, so row n selects model row n-1 across every model column,
    // including the hidden ones.
    selection->select(QItemSelection(top, bottom), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void ListView::showRow(int row)
{
    // row is 1-based; an out-of-range row gives an invalid index and nothing moves.
    const QModelIndex index = m_list->model()->index(row - 1, 0);
    if (!index.isValid())
        return;
    m_list->scrollTo(index, QAbstractItemView::PositionAtTop);
    m_list->selectRow(row - 1);
}

// The highlighted rows are the sheets the range fields name, the ones the
// period totals count.
void ListView::highlightRange()
{
    QItemSelectionModel *selection = m_list->selectionModel();
    const SheetRange range = m_commands.list().shownRange();
    // An empty range clears the highlight rather than selecting anything.
    if (range.isEmpty()) {
        selection->clearSelection();
        return;
    }
    const QModelIndex top = m_list->model()->index(range.first - 1, 0);
    const QModelIndex bottom = m_list->model()->index(range.last - 1, m_list->model()->columnCount() - 1);
    // ClearAndSelect replaces the selection left by clicks or by the deletion highlight with
    // exactly the range rows.
    selection->select(QItemSelection(top, bottom), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A redraw requested while the page was hidden runs once here; std::exchange clears the flag
    // before it runs.
    if (std::exchange(m_redrawWhenShown, false))
        redraw();
}

void ListView::redraw()
{
    // While hidden, the work is put off until showEvent().
    if (isHidden()) {
        m_redrawWhenShown = true;
        return;
    }
    // Fields are set only when they differ, so text being typed keeps its cursor.
    if (m_rangeFirst->text() != m_viewState.rangeFirst())
        m_rangeFirst->setText(m_viewState.rangeFirst());
    if (m_rangeLast->text() != m_viewState.rangeLast())
        m_rangeLast->setText(m_viewState.rangeLast());
    // The totals are counted before their texts are read below.
    m_commands.list().countPeriodTotals();
    highlightRange();
    m_periodTotal->setText(m_commands.list().periodTotalText());
    m_periodOvertime->setText(m_commands.list().periodOvertimeText());
    m_periodSum->setText(m_commands.list().periodSumText());
    m_searched->setText(m_commands.list().searchedDate());
    QPalette palette = m_searched->palette();
    // Red when the last date search failed, and green otherwise.
    palette.setColor(QPalette::WindowText, m_commands.list().searchFailed() ? Qt::red : QColor(0, 128, 0));
    m_searched->setPalette(palette);
    showPrintOptions();
}

void ListView::showPrintOptions()
{
    // flags is read by the same index as m_options, so it must hold at least six values.
    const auto flags = m_commands.site().printOptions.values();
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options[i]->isChecked() != flags[i]) {
            // Blocking the box's signals keeps this update from writing back through
            // setPrintOption().
            const QSignalBlocker blocker(m_options[i]);
            m_options[i]->setChecked(flags[i]);
        }
    }
    // With the seal in use the site agent's name is never printed.
    m_options[2]->setEnabled(!m_commands.site().basic.useSealImage);
}

}  // namespace nippo
