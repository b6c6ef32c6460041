#include "forms.h"

namespace nippo {

Forms::Forms(const SettingsLocation &settings)
{
    // The settings form's creation reads the settings files.
    site.settingsFolder = settings.writeFolder;
    site.settingsReadFolder = settings.readFolder;
    site.filePath = settings.writeFolder;
    m_settings = std::make_unique<SettingsForm>(site, nitupou.commands(), nitupou.dialogs(), &nitupou);
    set1 = m_settings.get();
    nitupou.attachForms(&nipoinput, &karender1, set1);
    nipoinput.setMasterListPicker(&set1->lists(), [settings = set1](MasterListEditor::Mode mode) { settings->openForPick(mode); });
}

} // namespace nippo
