/*
 * Watches show and hide events of all objects through an application-wide filter. When a modal
 * window shows, it records the widget that had focus; when that window hides, it hands activation
 * and focus back to the recorded widget's window on the next event-loop turn.
 */
#include "focuskeeper.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace nippo {

namespace {

bool isModalWindow(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && widget->isWindow() && widget->windowModality() != Qt::NonModal;
}

}  // namespace

FocusKeeper::FocusKeeper(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool FocusKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // Only the first show is recorded, so a re-show does not replace the widget that had focus
    // before.
    if (event->type() == QEvent::Show && isModalWindow(watched) && !m_focusBefore.contains(watched))
        m_focusBefore.insert(watched, QApplication::focusWidget());
    else if (event->type() == QEvent::Hide && isModalWindow(watched))
        giveBack(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}

void FocusKeeper::giveBack(QWidget *closed)
{
    // take() removes the entry; the QPointer is null if the widget was deleted meanwhile.
    const QPointer<QWidget> before = m_focusBefore.take(closed);
    // Nothing to give back when the focused widget was inside the closed window itself.
    if (!before || before->window() == closed)
        return;
    // Runs after the hide is finished; with `before` as context the call is dropped if that widget
    // is deleted first.
    QTimer::singleShot(0, before, [before] {
        QWidget *window = before->window();
        // Another modal window that came up meanwhile keeps the keyboard.
        QWidget *modal = QApplication::activeModalWidget();
        if (!window->isVisible() || (modal && modal != window))
            return;
        window->activateWindow();
        // A widget focused on purpose meanwhile keeps the focus.
        if (!window->focusWidget() && before->isVisible() && before->isEnabled())
            before->setFocus(Qt::OtherFocusReason);
    });
}

}  // namespace nippo
