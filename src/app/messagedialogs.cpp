#include "messagedialogs.h"

#include "ui/calendarform.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace nippo {

namespace {

int showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text, bool withNo)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    QPushButton *no = withNo ? box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole) : nullptr;
    // A question deletes or overwrites: Enter must not say はい.
    box.setDefaultButton(withNo ? no : yes);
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

bool MessageDialogs::ask(const QString &text)
{
    return showBox(m_parent, QMessageBox::Warning, QStringLiteral("警告"), text, true) == QMessageBox::Yes;
}

DatePick MessageDialogs::pickDate(const QDate &start)
{
    DatePick pick;
    if (!m_calendar)
        return pick;
    if (start.isValid())
        m_calendar->state().showAt(start);
    pick.picked = m_calendar->exec() == QDialog::Accepted;
    pick.eraText = m_calendar->heading();
    pick.dateText = m_calendar->dateLabel();
    return pick;
}

namespace {

QString chooseFile(QWidget *parent, QFileDialog::AcceptMode mode, const QString &filter, const QString &proposedName,
                   const QString &folder)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(mode == QFileDialog::AcceptSave ? QStringLiteral("SaveDialog1")
                                                          : QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    // Replacing a data file is asked by the program itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, filter.contains(QStringLiteral("*.poo")));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
}

} // namespace

QString MessageDialogs::chooseSaveFile(const QString &proposedName, const QString &folder)
{
    return chooseFile(m_parent, QFileDialog::AcceptSave, QStringLiteral("poo (*.poo)"), proposedName, folder);
}

QString MessageDialogs::chooseOpenFile(const QString &proposedName, const QString &folder)
{
    return chooseFile(m_parent, QFileDialog::AcceptOpen, QStringLiteral("poo (*.poo)"), proposedName, folder);
}

QString MessageDialogs::chooseCsvFile(bool saving, const QString &proposedName, const QString &folder)
{
    return chooseFile(m_parent, saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen,
                      QStringLiteral("CSV (*.csv)"), proposedName, folder);
}

Dialogs::SaveAnswer MessageDialogs::askSaveChanges()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"), QStringLiteral("変更内容を保存しますか？"),
                    QMessageBox::NoButton, m_parent);
    QPushButton *yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    QPushButton *cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return SaveAnswer::Save;
    if (box.clickedButton() == no)
        return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

} // namespace nippo
