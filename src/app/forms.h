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
    MainWindow nitupou{site};
    InputDialog nipoinput{site, nitupou.commands(), nitupou.dialogs(), &nitupou};
    CalendarForm karender1{&nitupou};
    SettingsForm *set1 = nullptr;

private:
    std::unique_ptr<SettingsForm> m_settings;
};

} // namespace nippo
