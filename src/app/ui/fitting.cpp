/*
 * Shrinks a font step by step until a text fits a width, never below kSmallestFittedPixelSize, and
 * applies this to item-view cells through FittingDelegate. Also keeps a combo box's popup list at
 * least as wide as its widest entry by refitting on every model change.
 */
#include "fitting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>

namespace nippo {

namespace {

int widthIn(const QFont &font, const QString &text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

void smaller(QFont &font)
{
    // Pixel-sized fonts lose one pixel per step; point-sized fonts lose 0.75 point.
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() - 1);
    else
        font.setPointSizeF(font.pointSizeF() - 0.75);  // about a pixel at 96 dpi
}

int pixelSizeOf(const QFont &font)
{
    // For a point-sized font the line height is what gets compared with the smallest size.
    return font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
}

// The width the list of a combo box needs to show its widest entry whole,
// as its own item delegate draws it.
int entriesWidth(const QComboBox *box)
{
    const QAbstractItemView *view = box->view();
    // Scroll bar room is counted only when the entries outnumber the visible rows.
    const int scrollBar = box->count() > box->maxVisibleItems()
        ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view)
        : 0;
    return view->sizeHintForColumn(0) + 2 * view->frameWidth() + scrollBar;
}

}  // namespace

QFont fontToFit(const QFont &font, const QString &text, int width)
{
    QFont fitted = font;
    // Stops at the floor even if the text is still too wide: a 12-pixel font whose text needs 130
    // pixels in 100 steps down toward 7 and stays there if it never fits.
    while (widthIn(fitted, text) > width && pixelSizeOf(fitted) > kSmallestFittedPixelSize)
        smaller(fitted);
    return fitted;
}

int cellTextWidth(const QWidget *view, int cellWidth)
{
    const QStyle *style = view ? view->style() : QApplication::style();
    // The style's focus-frame margin plus one on each side: with a margin of 2, an 80-pixel cell
    // leaves 74 pixels for text.
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return cellWidth - 2 * textMargin;
}

QFont fittedCellFont(const QFont &font, const QString &text, const QWidget *view, int cellWidth)
{
    return fontToFit(font, text, cellTextWidth(view, cellWidth));
}

void fitPopupToEntries(QComboBox *box)
{
    // Refits on inserts, removals, resets and data changes, so later entries also widen the list.
    auto fit = [box] { box->view()->setMinimumWidth(entriesWidth(box)); };
    QAbstractItemModel *model = box->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, box, fit);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, box, fit);
    QObject::connect(model, &QAbstractItemModel::modelReset, box, fit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, box, fit);
    fit();
}

void FittingDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Empty text or a cell with no width keeps the default font.
    if (option->text.isEmpty() || option->rect.width() <= 0)
        return;
    option->font = fittedCellFont(option->font, option->text, option->widget, option->rect.width());
    // The metrics are rebuilt so the eliding and layout use the smaller font.
    option->fontMetrics = QFontMetrics(option->font);
}

}  // namespace nippo
