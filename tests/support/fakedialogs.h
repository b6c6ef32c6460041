#pragma once

#include "common/dialogs.h"
#include "sheet/dates.h"

#include <QList>
#include <QStringList>

namespace nippo::test {

// Scripted dialogs: records what was shown and answers from queues.
class FakeDialogs : public Dialogs
{
public:
    QStringList shown;
    QList<bool> answers;
    QList<DatePick> dates;

    void inform(const QString &text) override { shown << QStringLiteral("情報:") + text; }
    void warn(const QString &text) override { shown << QStringLiteral("警告:") + text; }
    bool ask(const QString &text) override
    {
        shown << QStringLiteral("質問:") + text;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    DatePick pickDate() override
    {
        shown << QStringLiteral("カレンダー");
        return dates.isEmpty() ? DatePick{} : dates.takeFirst();
    }

    // A day picked in the calendar.
    static DatePick picked(const QString &date)
    {
        return DatePick{true, eraDateText(readDate(date)), date};
    }
};

} // namespace nippo::test
