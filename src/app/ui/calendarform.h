#pragma once

#include "rules/calendarstate.h"

#include <QDialog>

class QCalendarWidget;
class QKeyEvent;
class QLabel;

namespace nippo {

// The calendar form ("カレンダー"): pick a day with the mouse or the keys
// (arrows, PageUp/PageDown, Home/End, Enter; Esc closes without a pick).
// After it closes the caller reads the heading and the date it showed.
class CalendarForm : public QDialog
{
    Q_OBJECT
public:
    explicit CalendarForm(QWidget *parent = nullptr);

    QString heading() const { return m_state.heading(); }
    QString dateLabel() const { return m_state.dateLabel(); }
    CalendarState &state() { return m_state; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showState();
    void dayClicked(const QDate &date);
    bool keyPressed(const QKeyEvent *key);

    CalendarState m_state;
    QCalendarWidget *m_calendar = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_dateLabel = nullptr;
};

}  // namespace nippo
