/*
 * Shared widget pieces for the forms: a line edit and a label that turn mouse, key and focus
 * events into signals, and contrast helpers for the label's focus frame. Factory functions name,
 * place and style labels, buttons and captions. ClickLabel's focus and keyboard behaviour depend
 * on which of its signals have been connected.
 */
#include "widgets.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QStyle>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cmath>

namespace nippo {

void onShownText(QComboBox *box, QObject *context, const std::function<void(const QString &)> &take)
{
    QLineEdit *line = box->lineEdit();
    // textChanged also fires for completions and for programmatic setText; the focus check drops
    // changes made while the user is elsewhere.
    QObject::connect(line, &QLineEdit::textChanged, context, [line, take](const QString &text) {
        if (line->hasFocus())
            take(text);
    });
}

SheetLineEdit::SheetLineEdit(QWidget *parent) : QLineEdit(parent)
{}

void SheetLineEdit::makeDigitsOnly()
{
    // The empty text matches as well, so the field can still be cleared.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    setAlignment(Qt::AlignCenter);
}

void SheetLineEdit::mousePressEvent(QMouseEvent *event)
{
    // The base handler runs first, so the cursor is placed before clicked is emitted.
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void SheetLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    // Emitted for any mouse button, unlike clicked.
    emit doubleClicked();
}

bool leavesField(const QFocusEvent *event)
{
    // Switching to another window or opening a popup also takes the focus away, though the user
    // has not left the field.
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

void SheetLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (leavesField(event))
        emit left();
}

ClickLabel::ClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{}

void ClickLabel::connectNotify(const QMetaMethod &signal)
{
    QLabel::connectNotify(signal);
    // A connection to clicked or doubleClicked makes the label reachable by Tab; TabFocus alone
    // keeps a mouse click from moving the focus onto it.
    if (signal == QMetaMethod::fromSignal(&ClickLabel::clicked)
        || signal == QMetaMethod::fromSignal(&ClickLabel::doubleClicked))
        setFocusPolicy(Qt::TabFocus);
}

void ClickLabel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool activates = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_F4;
    // The keypad's Enter carries KeypadModifier and still activates; any other modifier, as in
    // Ctrl+Space, falls through to QLabel.
    if (!activates || event->modifiers() & ~Qt::KeypadModifier) {
        QLabel::keyPressEvent(event);
        return;
    }
    // clicked where it is wired, else doubleClicked, so a label wired only for double clicks still
    // answers the keys.
    if (isSignalConnected(QMetaMethod::fromSignal(&ClickLabel::clicked)))
        emit clicked();
    else
        emit doubleClicked();
}

namespace {

// Relative luminance and contrast ratio as WCAG defines them.
double luminance(const QColor &colour)
{
    // Each channel in 0..1 is linearised before weighting, so pure white gives 1 and pure black 0.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The colour the label stands on: its own when it fills its background,
// else that of the nearest parent that paints one.
QColor backgroundOf(const QWidget *widget)
{
    // A window always counts as painting its background, so the loop stops at the window at the
    // latest; white is returned only for a null widget.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(w->backgroundRole());
    }
    return Qt::white;
}

}  // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps the ratio finite for black: black against white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor focusFrameColour(const QColor &background)
{
    // A tie goes to black; on a black caption, white wins with 21 against 1.
    return contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background) ? QColor(Qt::black)
                                                                                        : QColor(Qt::white);
}

// A frame of two pixels in black or white, whichever stands out from the
// background: the style's dotted frame vanishes on the dark captions.
void ClickLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    // The frame is drawn only while the label has focus, over what QLabel painted.
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(focusFrameColour(backgroundOf(this)), 2));
    // Inset by one pixel so the two-pixel pen, centred on the rectangle's edges, stays inside the
    // label.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

QFont formFont(int pixelSize)
{
    // If this face is not installed, Qt's font matching picks another.
    QFont font(QStringLiteral("ＭＳ Ｐ明朝"));
    font.setPixelSize(pixelSize);
    return font;
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // Keeps the button from becoming a dialog's default button when it takes focus, so Enter is
    // not routed to it.
    button->setAutoDefault(false);
    return button;
}

void paintBackground(QWidget *widget, const QColor &colour)
{
    // Without autoFillBackground, the Window colour is not painted behind the widget.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

ClickLabel *makeCaption(QWidget *parent, const QString &objectName, const QString &text, const QRect &geometry,
                        int pixelSize)
{
    auto *label = new ClickLabel(text, parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    // The caption fills its own background, so backgroundOf stops at it and the focus frame is
    // drawn in white.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setFont(formFont(pixelSize));
    return label;
}

}  // namespace nippo
