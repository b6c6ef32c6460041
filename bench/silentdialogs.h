/*
 * Implements Dialogs without showing any window. The messages field counts informs, warnings,
 * questions and list choices, while tell and the file and date pickers only return empty answers.
 * Questions answer false and the save prompt answers Cancel, so the code that calls them always
 * takes its declining path.
 */
#pragma once

#include "common/dialogs.h"

namespace nippo::bench {

// Answers every question with いいえ or cancel and counts what would have been shown.
class SilentDialogs : public Dialogs
{
public:
    int messages = 0;
    void inform(const QString &) override { ++messages; }
    void tell(const QString &) override {}
    void warn(const QString &) override { ++messages; }
    bool ask(const QString &) override
    {
        ++messages;
        // A false answer is the no reply, so any command that asks for confirmation goes no
        // further.
        return false;
    }
    DatePick pickDate(const QDate &) override { return {}; }
    QString chooseSaveFile(const QString &, const QString &) override { return {}; }
    QString chooseOpenFile(const QString &, const QString &) override { return {}; }
    QString chooseCsvFile(bool, const QString &, const QString &) override { return {}; }
    SaveAnswer askSaveChanges() override { return SaveAnswer::Cancel; }
    ListChoice chooseFromList(const QString &, const QString &, const QStringList &, const QStringList &) override
    {
        ++messages;
        return {};
    }
};

}  // namespace nippo::bench
