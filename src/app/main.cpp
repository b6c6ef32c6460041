/*
 * Sets up the runtime folder before QApplication exists, then the fonts, translations and file
 * details. It creates every form with the default settings location, optionally opens a file named
 * on the command line, and runs the event loop.
 */
#include "common/fonts.h"
#include "common/qttranslations.h"
#include "common/runtimefolder.h"
#include "app/forms.h"
#include "ui/standarddialogs.h"
#include "document/settingsfiles.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    nippo::usePrivateRuntimeFolder("nippo");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("newすいすい工事日報"));
    // No display name: the window manager would add it to every title.
    nippo::installFontSubstitutions();
    nippo::installQtTranslations(app);
    nippo::installJapaneseFileDetails(app);

    nippo::Forms forms(nippo::SettingsFiles::defaultLocation());
    const QStringList arguments = QApplication::arguments();
    // Only the first argument after the program name is used, and any further ones are ignored.
    if (arguments.size() > 1)
        forms.mainWindow.setStartupFile(arguments.at(1));
    forms.mainWindow.show();
    return app.exec();
}
