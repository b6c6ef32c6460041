#include "aids/ui/calendarform.h"
#include "common/fonts.h"
#include "crew/ui/inputdialog.h"
#include "settings/settingsfiles.h"
#include "settings/ui/settingsform.h"
#include "sheet/sheeteditor.h"
#include "sheet/site.h"
#include "sheet/ui/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("newすいすい工事日報"));
    QApplication::setApplicationDisplayName(QStringLiteral("newすいすい工事日報"));
    nippo::installFontSubstitutions();

    // The forms are created in this order and live until the program ends.
    nippo::Site site;
    nippo::MainWindow nitupou(site);
    nippo::InputDialog nipoinput(site, nitupou.editor(), nitupou.dialogs(), &nitupou);
    nippo::CalendarForm karender1(&nitupou);
    // The settings form's creation reads the settings files.
    site.settingsFolder = nippo::SettingsFiles::defaultFolder();
    site.filePath = site.settingsFolder;
    nippo::SettingsForm set1(site, nitupou.editor(), nitupou.dialogs(), &nitupou);
    nitupou.attachForms(&nipoinput, &karender1, &set1);
    nipoinput.setSettingsForm(&set1);

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        nitupou.setStartupFile(arguments.at(1));
    nitupou.show();
    return app.exec();
}
