#pragma once

#include "common/dialogs.h"
#include "document/dates.h"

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
    QStringList files;  // answers of the file dialogs ("" cancels)
    QList<SaveAnswer> saveAnswers;

    QStringList told;  // the status bar's notes, in order (no box: not in `shown`)

    void inform(const QString &text) override { shown << QStringLiteral("情報:") + text; }
    void tell(const QString &text) override { told << text; }
    void warn(const QString &text) override { shown << QStringLiteral("警告:") + text; }
    bool ask(const QString &text) override
    {
        shown << QStringLiteral("質問:") + text;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    QList<QDate> pickStarts;  // the date each calendar opened on
    DatePick pickDate(const QDate &start) override
    {
        shown << QStringLiteral("カレンダー");
        pickStarts << start;
        return dates.isEmpty() ? DatePick{} : dates.takeFirst();
    }

    QString chooseSaveFile(const QString &proposedName, const QString &folder) override
    {
        shown << QStringLiteral("保存:") + proposedName + QLatin1Char('|') + folder;
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    QString chooseOpenFile(const QString &proposedName, const QString &folder) override
    {
        shown << QStringLiteral("開く:") + proposedName + QLatin1Char('|') + folder;
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    QString chooseCsvFile(bool saving, const QString &proposedName, const QString &folder) override
    {
        shown << (saving ? QStringLiteral("CSV保存:") : QStringLiteral("CSV開く:")) + proposedName + QLatin1Char('|')
                + folder;
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    QList<ListChoice> listChoices;  // answers of the list dialogs (none: closed)
    QList<QStringList> listRows;  // the rows each list dialog offered
    ListChoice chooseFromList(const QString &title, const QString &text, const QStringList &rows,
                              const QStringList &buttons) override
    {
        shown << QStringLiteral("一覧:") + title + QLatin1Char('|') + text + QLatin1Char('|')
                + buttons.join(QLatin1Char('/'));
        listRows << rows;
        return listChoices.isEmpty() ? ListChoice{} : listChoices.takeFirst();
    }
    SaveAnswer askSaveChanges() override
    {
        shown << QStringLiteral("変更内容を保存しますか？");
        return saveAnswers.isEmpty() ? SaveAnswer::Cancel : saveAnswers.takeFirst();
    }

    // A day picked in the calendar.
    static DatePick picked(const QString &date) { return DatePick{true, eraDateText(readDate(date)), date}; }
};

}  // namespace nippo::test
