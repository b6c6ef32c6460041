#pragma once

#include <QDate>
#include <QDir>
#include <QString>
#include <QStringList>

namespace nippo {

// What the calendar leaves behind after it was shown: its heading (an era
// date text, or the blank template after 閉じる) and its date text.
struct DatePick {
    bool picked = false;  // false after 閉じる or the close box
    QString eraText;
    QString dateText;
};

// The note after a file was written: where it went.
inline QString savedToText(const QString &path)
{
    return QStringLiteral("%1 に保存しました。").arg(QDir::toNativeSeparators(path));
}

// The one interface through which core code talks to the user. The window
// answers with message boxes and the real forms; tests with a scripted fake.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // Information box (title 情報, button はい).
    virtual void inform(const QString &text) = 0;
    // A note in the window's status bar: where a file went, why nothing
    // happened. No box, nothing to answer, the focus stays where it is.
    virtual void tell(const QString &text) = 0;
    // Warning box (title 警告, button はい).
    virtual void warn(const QString &text) = 0;
    // Warning box with はい and いいえ; true for はい.
    virtual bool ask(const QString &text) = 0;
    // Shows the calendar modally, on `start` when it is a valid date, and
    // returns what it left.
    virtual DatePick pickDate(const QDate &start = {}) = 0;

    // File dialogs for data files ("poo", *.poo), starting in `folder` with
    // `proposedName`; an empty result means cancelled.
    virtual QString chooseSaveFile(const QString &proposedName, const QString &folder) = 0;
    virtual QString chooseOpenFile(const QString &proposedName, const QString &folder) = 0;
    // The file dialog for a CSV file of a master list ("CSV", *.csv).
    virtual QString chooseCsvFile(bool saving, const QString &proposedName, const QString &folder) = 0;

    // The question before closing with unsaved changes.
    enum class SaveAnswer { Save, Discard, Cancel };
    virtual SaveAnswer askSaveChanges() = 0;

    // A list to choose from (recovery copies, dated backups): the row chosen
    // and the button pressed (an index of `buttons`; -1 for the close box).
    struct ListChoice {
        int row = -1;
        int button = -1;
    };
    virtual ListChoice chooseFromList(const QString &title, const QString &text, const QStringList &rows,
                                      const QStringList &buttons) = 0;
};

}  // namespace nippo
