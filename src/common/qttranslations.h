#pragma once

class QCoreApplication;

namespace nippo {

// Loads Qt's own Japanese texts (qtbase_ja.qm of the system's Qt
// translations) so that the standard file, print and question dialogs speak
// Japanese, and makes Japanese the default locale for the dates and sizes
// they show. Call once after the application object exists; false when the
// translations are not installed.
bool installQtTranslations(QCoreApplication &app);

} // namespace nippo
