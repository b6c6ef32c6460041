#pragma once

#include "ui/inputdialog.h"
#include "ui/settingsform.h"
#include "document/site.h"
#include "app/mainwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace nippo::test {

// The main window with its settings form (and the input dialog when asked),
// on a settings folder of its own.
struct MainForms {
    QTemporaryDir folder;
    Site site;
    MainWindow main{site};
    std::unique_ptr<InputDialog> input;
    std::unique_ptr<SettingsForm> settings;

    explicit MainForms(bool withInput)
    {
        site.settingsFolder = folder.path();
        if (withInput)
            input = std::make_unique<InputDialog>(site, main.commands(), main.dialogs(), &main);
        settings = std::make_unique<SettingsForm>(site, main.commands(), main.dialogs(), &main);
        main.attachForms(input.get(), nullptr, settings.get());
        if (input)
            input->setMasterListPicker(
                &settings->lists(), [form = settings.get()](MasterListEditor::Mode mode) { form->openForPick(mode); });
    }
    ~MainForms()
    {
        settings.reset();
        input.reset();
    }
};

// Waits in the event loop until `ready` gives a widget, then runs `action` on it.
inline void whenReady(std::function<QWidget *()> ready, std::function<void(QWidget *)> action)
{
    QTimer::singleShot(0, [ready, action] {
        QWidget *widget = ready();
        if (!widget) {
            whenReady(ready, action);
            return;
        }
        action(widget);
    });
}

// Runs `action` on the next modal window once it shows.
inline void whenModalShows(std::function<void(QWidget *)> action)
{
    whenReady([] { return QApplication::activeModalWidget(); }, action);
}

// Runs `action` once `window` is the active modal window.
inline void whenModalIs(QWidget *window, std::function<void()> action)
{
    whenReady([window]() -> QWidget * { return QApplication::activeModalWidget() == window ? window : nullptr; },
              [action](QWidget *) { action(); });
}

// Presses the button `text` of the next modal window; a message box's title
// and text go to `boxText` as "title:text".
inline void pressButtonOfNextBox(const QString &text, QString *boxText = nullptr)
{
    whenModalShows([text, boxText](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (boxText)
                *boxText = box->windowTitle() + QLatin1Char(':') + box->text();
        }
        for (QPushButton *button : modal->findChildren<QPushButton *>()) {
            if (button->text() == text) {
                button->click();
                return;
            }
        }
    });
}

// Types `text` where the cursor stands, one key at a time (any script).
inline void typeKeys(QWidget *field, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

// Types `text` over the contents of a field.
inline void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    typeKeys(field, text);
}

}  // namespace nippo::test
