/*
 * Provides the small widgets the sheet view is built from. SheetLineEdit and ClickLabel turn mouse
 * presses into clicked() and doubleClicked() signals. The line edit also reports leaving the field
 * and can be limited to digits. makeCaption() builds the white-on-black captions of the sheet.
 */
#include "widgets.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

namespace nippo {

SheetLineEdit::SheetLineEdit(QWidget *parent) : QLineEdit(parent)
{
}

// The pattern accepts only the ASCII digits 0-9, and also accepts the empty text. The validator is
// parented to the field, so it goes away with it.
void SheetLineEdit::makeDigitsOnly()
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    setAlignment(Qt::AlignCenter);
}

// The base class handles the press first, so the cursor moves before clicked() is emitted, and
// only the left button emits.
void SheetLineEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

// Every button emits doubleClicked(), unlike the single press.
void SheetLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

// The base class runs first so the field has lost focus before left() fires.
void SheetLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Switching windows or opening a popup does not leave the field.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit left();
}

ClickLabel::ClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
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

// autoFillBackground is what makes the black Window colour actually paint behind the label. The
// font is set by pixel size, so the caption keeps its height within the fixed geometry whatever
// the screen's DPI.
ClickLabel *makeCaption(QWidget *parent, const QString &objectName, const QString &text, const QRect &geometry,
                        int pixelSize)
{
    auto *label = new ClickLabel(text, parent);
    label->setObjectName(objectName);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    QFont font(QStringLiteral("ＭＳ Ｐ明朝"));
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

} // namespace nippo
