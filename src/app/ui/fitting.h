#pragma once

#include <QFont>
#include <QStyledItemDelegate>

class QComboBox;
class QWidget;

namespace nippo {

// The smallest pixel size a text is shrunk to so that it fits its box.
constexpr int kSmallestFittedPixelSize = 7;

// The font made smaller, a pixel at a time, until `text` is at most `width`
// pixels wide (or the smallest size is reached); `font` itself when it fits.
QFont fontToFit(const QFont &font, const QString &text, int width);

// The room an item view leaves for the text of a cell `cellWidth` wide.
int cellTextWidth(const QWidget *view, int cellWidth);

// The font a FittingDelegate draws `text` in, in a cell `cellWidth` wide of `view`.
QFont fittedCellFont(const QFont &font, const QString &text, const QWidget *view, int cellWidth);

// Keeps the drop-down list of a combo box at least as wide as its longest
// entry, also when entries are added or changed later.
void fitPopupToEntries(QComboBox *box);

// Draws each cell's text in a smaller font where it would not fit its cell,
// so that no number is clipped.
class FittingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

}  // namespace nippo
