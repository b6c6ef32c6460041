#include "calendarform.h"

#include <QCalendarWidget>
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
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    QTextCharFormat sunday;
    sunday.setForeground(Qt::red);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, sunday);
    QTextCharFormat saturday;
    saturday.setForeground(Qt::blue);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, saturday);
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
        connect(button, &QPushButton::clicked, this, [this, step = place.step, closes = place.closes] {
            step(m_state);
            showState();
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
    m_calendar->blockSignals(true);
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    m_calendar->blockSignals(false);
}

void CalendarForm::showEvent(QShowEvent *event)
{
    m_state.open();
    showState();
    QDialog::showEvent(event);
}

void CalendarForm::dayClicked(const QDate &date)
{
    const QDate shown = m_state.shownDate();
    if (date.year() != shown.year() || date.month() != shown.month()) {
        showState();
        return;
    }
    m_state.pickDay(date);
    showState();
    accept();
}

} // namespace nippo
