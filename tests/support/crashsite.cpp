// A site under edit until it is killed: opens the data file, then changes one
// sheet after another through the commands, with a recovery writer beside,
// and prints each change with the monotonic time it was made. With "type"
// it stays on one sheet and types into its notes without leaving the field.
//   nippo-crashsite DATAFILE RECOVERYFOLDER SEED QUIETMS LONGESTMS [type]
#include "document/recordlayout.h"
#include "editing/fileoperations.h"
#include "editing/recovery.h"
#include "editing/sheetcommands.h"
#include "editing/sheeteditor.h"
#include "support/fakedialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdio>

using namespace nippo;

namespace {

// Milliseconds on the monotonic clock, the same in every process.
qint64 monotonicMs()
{
    QElapsedTimer now;
    now.start();
    return now.msecsSinceReference();
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 6 && arguments.size() != 7)
        return 2;
    const bool typing = arguments.size() == 7 && arguments[6] == QLatin1String("type");
    Site site;
    test::FakeDialogs dialogs;  // answers いいえ, shows nothing
    SheetCommands commands(site, dialogs);
    if (!commands.files().readDataFile(arguments[1]))
        return 3;
    commands.navigator().loadSheet();
    site.markSaved();
    RecoveryWriter recovery(site, dialogs, arguments[2],
                            RecoveryWriter::Timing{arguments[4].toInt(), arguments[5].toInt()});
    recovery.follow(commands);
    QRandomGenerator random(arguments[3].toUInt());
    const int sheets = site.records.sheetCount();
    int edit = 0;
    const int typedSheet = int(random.bounded(sheets)) + 1;
    SheetEditor &editor = commands.editor();
    if (typing) {
        editor.setCurrentNo(QString::number(typedSheet));
        commands.navigator().loadSheet();
    }
    QTimer next;
    next.setSingleShot(true);
    QObject::connect(&next, &QTimer::timeout, [&] {
        const int sheet = typing ? typedSheet : int(random.bounded(sheets)) + 1;
        if (!typing) {
            editor.setCurrentNo(QString::number(sheet));
            commands.navigator().loadSheet();
        }
        editor.setField(notesColumn(1), QStringLiteral("E%1").arg(++edit));
        if (!typing)
            commands.fields().writeSheet();
        std::printf("EDIT %d %d %lld\n", edit, sheet, monotonicMs());
        std::fflush(stdout);
        next.start(int(random.bounded(10, 120)));
    });
    next.start(0);
    return app.exec();
}
