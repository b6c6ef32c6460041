/*
 * Shows modal message boxes with はい and いいえ buttons and runs the date-picking calendar for the
 * sheet editor. Every box goes through showBox(), which reports only a press of はい as Yes. inform
 * and warn offer one button, and ask adds いいえ. pickDate() runs the calendar that was handed in and
 * reads its heading and date text after it closes.
 */
#include "messagedialogs.h"

#include "aids/ui/calendarform.h"

#include <QMessageBox>
#include <QPushButton>

namespace nippo {

namespace {

// はい is the default button, so Enter confirms. The result is Yes only when はい was the button
// clicked; any other way of closing the box gives No.
int showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text, bool withNo)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    if (withNo)
        box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes ? QMessageBox::Yes : QMessageBox::No;
}

} // namespace

MessageDialogs::MessageDialogs(QWidget *parent, CalendarForm *calendar) : m_parent(parent), m_calendar(calendar)
{
}

void MessageDialogs::inform(const QString &text)
{
    showBox(m_parent, QMessageBox::Information, QStringLiteral("情報"), text, false);
}

void MessageDialogs::warn(const QString &text)
{
    showBox(m_parent, QMessageBox::Warning, QStringLiteral("警告"), text, false);
}

// Asks with the warning icon and title, and is true only when はい was pressed.
bool MessageDialogs::ask(const QString &text)
{
    return showBox(m_parent, QMessageBox::Warning, QStringLiteral("警告"), text, true) == QMessageBox::Yes;
}

// Without a calendar the pick is returned as constructed and no dialog opens. Otherwise both texts
// are read whether or not the dialog was accepted, so `picked` tells whether they hold a new
// choice.
DatePick MessageDialogs::pickDate()
{
    DatePick pick;
    if (!m_calendar)
        return pick;
    pick.picked = m_calendar->exec() == QDialog::Accepted;
    pick.eraText = m_calendar->heading();
    pick.dateText = m_calendar->dateLabel();
    return pick;
}

} // namespace nippo
