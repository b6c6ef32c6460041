#include "aids/ui/calendarform.h"
#include "common/fonts.h"
#include "crew/ui/inputdialog.h"
#include "settings/ui/settingsform.h"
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
    nippo::InputDialog nipoinput(&nitupou);
    nippo::CalendarForm karender1(&nitupou);
    nippo::SettingsForm set1(&nitupou);
    nitupou.attachForms(&nipoinput, &karender1, &set1);

    nitupou.show();
    return app.exec();
}
