#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

namespace nippo {

// Gives the keyboard back to the widget that had it when a modal window
// (a message box, the input dialog, the calendar, a file or print dialog)
// closes: its window is activated again, so that keys and shortcuts such as
// Ctrl+S work at once, also where no window manager would do it.
class FocusKeeper : public QObject
{
public:
    explicit FocusKeeper(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void giveBack(QWidget *closed);

    QHash<QObject *, QPointer<QWidget>> m_focusBefore;  // modal window -> focus when it showed
};

}  // namespace nippo
