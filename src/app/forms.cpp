/*
 * Puts the settings folders into the shared site first, because creating the settings form reads
 * the settings files. It then gives the settings form to the main window and hands the form's
 * lists to the input dialog's master list picker.
 */
#include "forms.h"

namespace nippo {

Forms::Forms(const SettingsLocation &settings)
{
    // The settings form's creation reads the settings files.
    site.settingsFolder = settings.writeFolder;
    site.settingsReadFolder = settings.readFolder;
    site.filePath = settings.writeFolder;
    m_settings = std::make_unique<SettingsForm>(site, mainWindow.commands(), mainWindow.dialogs(), &mainWindow);
    settingsForm = m_settings.get();
    mainWindow.attachForms(&inputDialog, &calendar, settingsForm);
    inputDialog.setMasterListPicker(&settingsForm->lists(), [settings = settingsForm](MasterListEditor::Mode mode) {
        settings->openForPick(mode);
    });
}

}  // namespace nippo
