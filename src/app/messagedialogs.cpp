/*
 * Puts the program's messages, questions, date picks and file choices in front of the user as
 * modal Qt dialogs with Japanese captions, each owned by the widget given at construction. Two
 * local helpers carry the shared work: showBox builds a one-button or yes/no message box and
 * reduces the click to Yes or No, and chooseFile sets up one QFileDialog for opening or saving.
 * Without a calendar form, pickDate returns an unpicked result. Status texts go to a status bar
 * instead of a dialog.
 */
#include "messagedialogs.h"

#include "ui/calendarform.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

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
    // Only a click on はい gives Yes; closing the box any other way, such as with Escape or the
    // title bar, counts as No.
    return box.clickedButton() == yes ? QMessageBox::Yes : QMessageBox::No;
}

}  // namespace

MessageDialogs::MessageDialogs(QWidget *parent, CalendarForm *calendar) : m_parent(parent), m_calendar(calendar)
{}

void MessageDialogs::inform(const QString &text)
{
    showBox(m_parent, QMessageBox::Information, QStringLiteral("情報"), text, false);
}

// In the status bar of the window in front when it has one (出面集計),
// otherwise in the main window's.
void MessageDialogs::tell(const QString &text)
{
    QStatusBar *bar = nullptr;
    // activeWindow() is null when no window of the program has focus, which falls through to the
    // main window's bar. Only a status bar that is a direct child of the front window is found.
    if (QWidget *front = QApplication::activeWindow())
        bar = front->window()->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar) {
        // If the parent's top-level window is not a QMainWindow and the front window has no bar,
        // the text is dropped without a message.
        if (auto *main = qobject_cast<QMainWindow *>(m_parent->window()))
            bar = main->statusBar();
    }
    if (bar)
        bar->showMessage(text);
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
    // An invalid start leaves the calendar on whatever month it showed last.
    if (start.isValid())
        m_calendar->state().showAt(start);
    pick.picked = m_calendar->exec() == QDialog::Accepted;
    // The heading and date label are read even after a cancel, so callers must check picked before
    // using them.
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
    // An empty string means the user cancelled or chose nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Turns the dialog's forward slashes into the platform's separators, for example backslashes
    // on Windows.
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
}

}  // namespace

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
    // Unlike the questions from showBox, Enter here means save; Escape and closing the box both
    // end as Cancel.
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return SaveAnswer::Save;
    if (box.clickedButton() == no)
        return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

// A list with its text above and a row of buttons below; the first row is
// chosen at the start, a double click presses the first button.
Dialogs::ListChoice MessageDialogs::chooseFromList(const QString &title, const QString &text, const QStringList &rows,
                                                   const QStringList &buttons)
{
    QDialog dialog(m_parent);
    dialog.setObjectName(QStringLiteral("ListDialog"));
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *list = new QListWidget(&dialog);
    list->addItems(rows);
    // With no rows the current row is -1, and that is what choice.row reports.
    list->setCurrentRow(rows.isEmpty() ? -1 : 0);
    list->setMinimumWidth(560);
    layout->addWidget(list);
    auto *row = new QHBoxLayout;
    row->addStretch();
    ListChoice choice;
    for (int i = 0; i < buttons.size(); ++i) {
        auto *button = new QPushButton(buttons[i], &dialog);
        // The lambdas hold the local dialog and choice by reference; they can only fire while
        // exec() below is running.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &choice, i] {
            choice.button = i;
            dialog.accept();
        });
        row->addWidget(button);
        if (i == 0)
            button->setDefault(true);
    }
    layout->addLayout(row);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, [&dialog, &choice] {
        choice.button = 0;
        dialog.accept();
    });
    // Closing with Escape or the title bar presses no button, so choice.button keeps the value
    // ListChoice starts with.
    dialog.exec();
    // The row is read however the dialog ended, so callers should look at button first.
    choice.row = list->currentRow();
    return choice;
}

}  // namespace nippo
