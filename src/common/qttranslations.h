#pragma once

class QCoreApplication;

namespace nippo {

// Loads Qt's own Japanese texts (qtbase_ja.qm of the system's Qt
// translations) so that the standard file, print and question dialogs speak
// Japanese, and makes Japanese the default locale for the dates and sizes
// they show. The program's own small catalogue adds the texts Qt's lacks.
// Call once after the application object exists; false when the
// translations are not installed.
bool installQtTranslations(QCoreApplication &app);

}  // namespace nippo
