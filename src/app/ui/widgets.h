#pragma once

#include <QLabel>
#include <QLineEdit>

#include <functional>

class QComboBox;
class QPushButton;

namespace nippo {

// Whether losing the focus means the user left the field: switching windows
// or opening a popup does not.
bool leavesField(const QFocusEvent *event);

// Calls `take` with every text an editable box shows while the user is in
// it, including what the box completes from its list ("曇" shows "曇り"),
// which its line edit's textEdited does not report.
void onShownText(QComboBox *box, QObject *context, const std::function<void(const QString &)> &take);

// A single-line field of the sheet: reports clicks, double clicks and
// leaving, so that the window can turn them into editor operations.
class SheetLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit SheetLineEdit(QWidget *parent = nullptr);
    // Accept only the digits 0-9 from the keyboard and centre the text.
    void makeDigitsOnly();

signals:
    void clicked();
    void doubleClicked();
    void left();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// The contrast ratio of two colours (1 to 21), and the colour of a focus
// frame that stands out from `background` by at least 4.5:1.
double contrastRatio(const QColor &a, const QColor &b);
QColor focusFrameColour(const QColor &background);

// A label that reports clicks and double clicks.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickLabel(const QString &text = {}, QWidget *parent = nullptr);

signals:
    void clicked();
    void doubleClicked();

protected:
    // A label that does something is reached by Tab, and Enter, Space or F4
    // on it works as a click (as a double click where only that is wired).
    // A click leaves the focus where it was.
    void connectNotify(const QMetaMethod &signal) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// The forms' face ("ＭＳ Ｐ明朝") at a pixel size.
QFont formFont(int pixelSize);

// A named label or button placed at a fixed position of its parent.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry);
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QRect &geometry);

// Fills a widget's background with one colour.
void paintBackground(QWidget *widget, const QColor &colour);

// A black caption box with white centred text, as on the printed form.
ClickLabel *makeCaption(QWidget *parent, const QString &objectName, const QString &text, const QRect &geometry,
                        int pixelSize = 12);

}  // namespace nippo
