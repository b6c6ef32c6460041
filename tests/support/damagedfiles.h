#pragma once

#include "common/textfile.h"
#include "document/reportfile.h"
#include "document/site.h"
#include "support/files.h"
#include "support/tradesite.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <sys/stat.h>

namespace nippo::test {

constexpr int kWholeSheets = 30;

// The data file of a 30-sheet site as 保存 writes it.
inline QByteArray wholeSiteBytes()
{
    Site site;
    fillTradeSite(site, generatedTradeSheets(27, kWholeSheets, QDate(2026, 4, 1)));
    site.writable().basic.title = QStringLiteral("作業指示書");
    return encodeLines(ReportFile::buildLines(site));
}

// What opening a damaged data file must give.
enum class DamagedRead {
    Whole,  // read whole, with a notice
    Partial,  // read up to an error: the site is marked incomplete
    Refused,  // nothing read, the site stays as it was
};

struct DamagedFile {
    QString name;
    DamagedRead read;
    QString message;  // a part of what the user is told
};

// The file `whole` cut after `keptLines` lines and at most `extraBytes`
// bytes of the next, short of its end.
inline QByteArray cutAfterLines(const QByteArray &whole, int keptLines, int extraBytes)
{
    qsizetype at = 0;
    for (int i = 0; i < keptLines; ++i)
        at = whole.indexOf('\n', at) + 1;
    const qsizetype nextLength = whole.indexOf('\r', at) - at;
    return whole.left(at + qMax(qsizetype(0), qMin(qsizetype(extraBytes), nextLength - 1)));
}

// Every kind of damage the readers meet, written into `folder` as "<name>.poo";
// beside each cut file lies its whole .bak.
inline QList<DamagedFile> writeDamagedFiles(const QString &folder)
{
    const QByteArray whole = wholeSiteBytes();
    const int lineCount = int(whole.count('\n'));
    QList<DamagedFile> files;
    const QString cutMessage = QStringLiteral("行目で読込を中止しました");
    const auto add = [&](const QString &name, DamagedRead read, const QString &message, const QByteArray &bytes) {
        writeBytes(QDir(folder).filePath(name + QStringLiteral(".poo")), bytes);
        writeBytes(QDir(folder).filePath(name + QStringLiteral(".bak")), whole);
        files.append({name, read, message});
    };
    // Cut inside the count lines, the sheets, the pick lists and the last flags.
    const int cutLines[] = {
        2, 3, 5, 12, kWholeSheets + 1, kWholeSheets + 3, kWholeSheets + 9, lineCount / 2, lineCount - 5, lineCount - 1};
    for (int kept : cutLines)
        add(QStringLiteral("cut-%1").arg(kept), DamagedRead::Partial, cutMessage, cutAfterLines(whole, kept, 7));

    QByteArray withNul = whole;
    withNul.insert(cutAfterLines(whole, 4, 3).size(), QByteArray(1, '\0'));
    add(QStringLiteral("nul"), DamagedRead::Whole,
        QStringLiteral("の 5 行目に読み取れない文字があり、〓 に置き換えました。"), withNul);
    const QByteArray utf8 = QString(QStringDecoder("Shift_JIS").decode(whole)).toUtf8();
    const qsizetype inLine5 = cutAfterLines(utf8, 4, 3).size();
    add(QStringLiteral("utf8-invalid"), DamagedRead::Whole,
        QStringLiteral("の 5 行目に読み取れない文字があり、〓 に置き換えました。"),
        QByteArray("\xEF\xBB\xBF") + utf8.left(inLine5) + QByteArray("\xC3\x28") + utf8.mid(inLine5));
    add(QStringLiteral("count-1e6"), DamagedRead::Partial, QStringLiteral("シート行数 1000000 はファイルの残りの行数"),
        QByteArray("0\r\n1000000\r\n") + QByteArray("\r\n").repeated(1000));

    const QString fifo = QDir(folder).filePath(QStringLiteral("fifo.poo"));
    ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
    files.append({QStringLiteral("fifo"), DamagedRead::Refused,
                  QStringLiteral("は通常のファイルではない（名前付きパイプやデバイス）ため読めません。")});
    QDir(folder).mkdir(QStringLiteral("folder.poo"));
    files.append({QStringLiteral("folder"), DamagedRead::Refused, QStringLiteral("はフォルダのため読めません。")});
    QFile::link(QDir(folder).filePath(QStringLiteral("loop.poo")), QDir(folder).filePath(QStringLiteral("loop.poo")));
    files.append({QStringLiteral("loop"), DamagedRead::Refused,
                  QStringLiteral("（リンクの先がないか、リンクが循環しています）")});
    return files;
}

}  // namespace nippo::test
