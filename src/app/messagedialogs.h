/*
 * Declares a Dialogs implementation that answers through message boxes parented to a given widget
 * and, for dates, through a calendar form that can be set after construction.
 */
#pragma once

#include "common/dialogs.h"

class QWidget;

namespace nippo {

class CalendarForm;

// Dialogs answered by the system's message boxes and the calendar form.
class MessageDialogs : public Dialogs
{
public:
    explicit MessageDialogs(QWidget *parent, CalendarForm *calendar = nullptr);
    // Replaces the calendar form that pickDate uses, whether or not one was passed to the
    // constructor.
    void setCalendar(CalendarForm *calendar) { m_calendar = calendar; }

    void inform(const QString &text) override;
    void tell(const QString &text) override;
    void warn(const QString &text) override;
    bool ask(const QString &text) override;
    DatePick pickDate(const QDate &start) override;
    QString chooseSaveFile(const QString &proposedName, const QString &folder) override;
    QString chooseOpenFile(const QString &proposedName, const QString &folder) override;
    QString chooseCsvFile(bool saving, const QString &proposedName, const QString &folder) override;
    SaveAnswer askSaveChanges() override;
    ListChoice chooseFromList(const QString &title, const QString &text, const QStringList &rows,
                              const QStringList &buttons) override;

private:
    QWidget *m_parent;
    // Null when neither the constructor nor setCalendar was given a calendar form.
    CalendarForm *m_calendar;
};

}  // namespace nippo
