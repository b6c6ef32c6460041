#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

namespace nippo::test {

// What Tab reaches in `window`, starting where the focus stands (or on the
// first control) and going on until the focus comes back there: the
// controls in the order they were reached. A control that keeps the Tab key
// to itself stops the walk, and the controls behind it stay unreached.
inline QList<QWidget *> tabWalk(QWidget *window, int maxSteps = 400)
{
    QWidget *start = window->focusWidget();
    if (!start) {
        for (QWidget *child : window->findChildren<QWidget *>()) {
            if (child->isVisibleTo(window) && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
                child->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        start = window->focusWidget();
    }
    QList<QWidget *> reached;
    if (!start)
        return reached;
    reached << start;
    for (int step = 0; step < maxSteps; ++step) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        QWidget *now = window->focusWidget();
        if (!now || now == start)
            break;
        if (!reached.contains(now))
            reached << now;
    }
    return reached;
}

// The controls a mouse user can work on `window`: visible, enabled buttons,
// fields, drop-down lists, spin boxes, lists and calendars.
inline QList<QWidget *> operableControls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(window) || !child->isEnabled() || child->window() != window)
            continue;
        // A grid's headers and corner are worked through the grid; a combo
        // box's field and a calendar's grid through their box.
        bool insideGrid = false;
        for (QWidget *parent = child->parentWidget(); parent && parent != window; parent = parent->parentWidget())
            insideGrid = insideGrid || qobject_cast<QAbstractItemView *>(parent);
        if (insideGrid)
            continue;
        if (qobject_cast<QLineEdit *>(child) && qobject_cast<QComboBox *>(child->parentWidget()))
            continue;
        if (qobject_cast<QAbstractItemView *>(child) && qobject_cast<QCalendarWidget *>(child->parentWidget()))
            continue;
        if (qobject_cast<QAbstractButton *>(child) || qobject_cast<QLineEdit *>(child)
            || qobject_cast<QComboBox *>(child) || qobject_cast<QAbstractSpinBox *>(child)
            || qobject_cast<QAbstractItemView *>(child) || qobject_cast<QCalendarWidget *>(child)
            || qobject_cast<QTextEdit *>(child) || qobject_cast<QPlainTextEdit *>(child))
            controls << child;
    }
    return controls;
}

// The operable controls of `window` that Tab does not reach, by name.
inline QStringList unreachedByTab(QWidget *window)
{
    const QList<QWidget *> reached = tabWalk(window);
    QStringList unreached;
    for (QWidget *control : operableControls(window)) {
        const bool viaProxy = control->focusProxy() && reached.contains(control->focusProxy());
        const bool viaChild = std::any_of(reached.cbegin(), reached.cend(),
                                          [control](QWidget *widget) { return control->isAncestorOf(widget); });
        if (!reached.contains(control) && !viaProxy && !viaChild)
            unreached << (control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                          : control->objectName());
    }
    return unreached;
}

}  // namespace nippo::test
