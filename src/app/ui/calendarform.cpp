/*
 * Builds a fixed-size dialog around a QCalendarWidget whose shown day, heading and date label all
 * come from a CalendarState rather than from the widget. Buttons, keys and clicks each apply one
 * step to that state, and showState then copies the state into the widgets with the calendar's
 * signals blocked. Showing the form calls open() on the state first; a picked day accepts the
 * dialog and the close button rejects it.
 */
#include "calendarform.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextCharFormat>

namespace nippo {

CalendarForm::CalendarForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("karender1"));
    setWindowTitle(QStringLiteral("カレンダー"));
    setFixedSize(330, 330);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("Label80"));
    m_heading->setGeometry(10, 6, 310, 34);
    m_heading->setAlignment(Qt::AlignCenter);
    QFont headingFont(QStringLiteral("ＭＳ Ｐ明朝"));
    headingFont.setPixelSize(22);
    headingFont.setBold(true);
    headingFont.setItalic(true);
    m_heading->setFont(headingFont);
    QPalette headingPalette = m_heading->palette();
    headingPalette.setColor(QPalette::WindowText, QColor(0, 128, 0));
    m_heading->setPalette(headingPalette);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("Calendar1"));
    m_calendar->setGeometry(10, 44, 310, 220);
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    // With the widget's navigation bar hidden, months change only through the buttons and keys
    // below, which go through the state.
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    QTextCharFormat sunday;
    sunday.setForeground(Qt::red);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, sunday);
    QTextCharFormat saturday;
    saturday.setForeground(Qt::blue);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, saturday);
    // The keys go through the calendar state, so the grid's own date
    // editor stays off.
    m_calendar->setDateEditEnabled(false);
    // Key presses reach the grid that is the calendar's focus proxy, so the filter is installed
    // there as well as on the calendar.
    m_calendar->installEventFilter(this);
    if (QWidget *grid = m_calendar->focusProxy())
        grid->installEventFilter(this);
    connect(m_calendar, &QCalendarWidget::clicked, this, &CalendarForm::dayClicked);

    // Month back and forward, today, close: each steps the calendar state.
    struct ButtonPlace {
        const char *name;
        const char *text;
        QRect geometry;
        void (*step)(CalendarState &);
        bool closes;
    };
    const ButtonPlace buttons[] = {
        {"Button66", "<", QRect(10, 270, 50, 28), [](CalendarState &state) { state.previousMonth(); }, false},
        {"Button67", ">", QRect(64, 270, 50, 28), [](CalendarState &state) { state.nextMonth(); }, false},
        {"Button65", "今日", QRect(130, 270, 70, 28), [](CalendarState &state) { state.goToday(); }, false},
        {"Button78", "閉じる", QRect(240, 270, 80, 28), [](CalendarState &state) { state.close(); }, true},
    };
    for (const ButtonPlace &place : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(place.text), this);
        button->setObjectName(QString::fromLatin1(place.name));
        button->setGeometry(place.geometry);
        button->setAutoDefault(false);
        // The step and the closes flag are copied into the lambda because `place` lives only for
        // one pass of the loop.
        connect(button, &QPushButton::clicked, this, [this, step = place.step, closes = place.closes] {
            step(m_state);
            showState();
            // Only the close entry has closes set; it still runs its step and showState before
            // rejecting.
            if (closes)
                reject();
        });
    }

    m_dateLabel = new QLabel(this);
    m_dateLabel->setObjectName(QStringLiteral("Label1"));
    m_dateLabel->setGeometry(10, 304, 310, 18);
    m_dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CalendarForm::showState()
{
    m_heading->setText(m_state.heading());
    m_dateLabel->setText(m_state.dateLabel());
    const QDate shown = m_state.shownDate();
    // Signals are blocked while the selection and page are set, so setting them does not emit the
    // widget's own change signals.
    m_calendar->blockSignals(true);
    m_calendar->setSelectedDate(shown);
    // Moves the grid to the month of the shown date, which setSelectedDate alone may not do.
    m_calendar->setCurrentPage(shown.year(), shown.month());
    m_calendar->blockSignals(false);
}

void CalendarForm::showEvent(QShowEvent *event)
{
    // The state is opened and shown before the base showEvent, so the dialog first appears with
    // the state's date; focus is set afterwards so keys reach the filter.
    m_state.open();
    showState();
    QDialog::showEvent(event);
    m_calendar->setFocus(Qt::OtherFocusReason);
}

void CalendarForm::dayClicked(const QDate &date)
{
    const QDate shown = m_state.shownDate();
    // A click on a day of the neighbouring month that the grid also shows is not a pick: with
    // August shown, a click on July 31 only redraws the state and keeps the dialog open.
    if (date.year() != shown.year() || date.month() != shown.month()) {
        showState();
        return;
    }
    m_state.pickDay(date);
    showState();
    accept();
}


bool CalendarForm::eventFilter(QObject *watched, QEvent *event)
{
    // A handled key is consumed, so the widget's own key navigation does not also move the
    // selection.
    if (event->type() == QEvent::KeyPress && keyPressed(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool CalendarForm::keyPressed(const QKeyEvent *key)
{
    struct KeyStep {
        int key;
        Qt::KeyboardModifiers modifiers;
        void (*step)(CalendarState &);
    };
    static const KeyStep steps[] = {
        {Qt::Key_Left, Qt::NoModifier, [](CalendarState &state) { state.moveDays(-1); }},
        {Qt::Key_Right, Qt::NoModifier, [](CalendarState &state) { state.moveDays(1); }},
        {Qt::Key_Up, Qt::NoModifier, [](CalendarState &state) { state.moveDays(-7); }},
        {Qt::Key_Down, Qt::NoModifier, [](CalendarState &state) { state.moveDays(7); }},
        {Qt::Key_PageUp, Qt::NoModifier, [](CalendarState &state) { state.previousMonth(); }},
        {Qt::Key_PageDown, Qt::NoModifier, [](CalendarState &state) { state.nextMonth(); }},
        {Qt::Key_PageUp, Qt::ControlModifier, [](CalendarState &state) { state.moveMonths(-12); }},
        {Qt::Key_PageDown, Qt::ControlModifier, [](CalendarState &state) { state.moveMonths(12); }},
        {Qt::Key_Home, Qt::NoModifier, [](CalendarState &state) { state.moveToMonthStart(); }},
        {Qt::Key_End, Qt::NoModifier, [](CalendarState &state) { state.moveToMonthEnd(); }},
    };
    // The keypad flag is removed, so keypad arrows and Enter match the same entries as the main
    // keys.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    for (const KeyStep &entry : steps) {
        // The modifiers must match exactly: PageDown moves one month, Ctrl+PageDown twelve, and
        // Shift+PageDown matches nothing.
        if (entry.key == key->key() && entry.modifiers == modifiers) {
            entry.step(m_state);
            showState();
            return true;
        }
    }
    // Return, Enter and Space pick the shown day, but only with no modifier held.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    if (enter && modifiers == Qt::NoModifier) {
        m_state.pickShown();
        showState();
        accept();
        return true;
    }
    // Keys not in the table go on to their normal handling by the widget and the dialog.
    return false;
}

}  // namespace nippo
