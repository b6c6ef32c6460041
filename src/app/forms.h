#pragma once

#include "ui/calendarform.h"
#include "ui/inputdialog.h"
#include "document/settingsfiles.h"
#include "ui/settingsform.h"
#include "document/site.h"
#include "app/mainwindow.h"

namespace nippo {

// The application's forms, created in their fixed order over one Site; they
// live until the program ends.
struct Forms {
    explicit Forms(const SettingsLocation &settings);

    Site site;
    MainWindow mainWindow{site};
    InputDialog inputDialog{site, mainWindow.commands(), mainWindow.dialogs(), &mainWindow};
    CalendarForm calendar{&mainWindow};
    SettingsForm *settingsForm = nullptr;

private:
    std::unique_ptr<SettingsForm> m_settings;
};

}  // namespace nippo
