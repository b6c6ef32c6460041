/*
 * Turns English error messages of the C library, Qt's file classes and libxlsxwriter into the
 * Japanese text the user reads. japaneseErrorText() looks a trimmed message up exactly, then again
 * ignoring case and one final full stop, and returns the message unchanged when nothing matches.
 * fileErrorText() starts from a device's error string: a folder on a read-only drive wins over any
 * wording, and a write that gave no reason is reported as lack of space when the drive has fewer
 * free bytes than it needed; otherwise the string goes through japaneseErrorText().
 */
#include "errortext.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>

namespace nippo {

namespace {

// Named once because two keys and fileErrorText() share it, so a full disk reads the same
// whichever library reports it.
const QString kNoSpace = QStringLiteral("ディスクの空き容量が足りません。");

// English messages of the C library (strerror), of Qt's file classes and of
// libxlsxwriter (lxw_strerror), with the Japanese text the user reads.
const QHash<QString, QString> &japaneseTexts()
{
    // Built on the first call only. Several keys share one text, as "Device or resource busy" and
    // "Text file busy" do, and libxlsxwriter's "Partial write. Partition full?" reads as a full
    // disk.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("No space left on device"), kNoSpace},
        {QStringLiteral("Disk quota exceeded"), QStringLiteral("ディスクの使用量の上限を超えています。")},
        {QStringLiteral("File too large"), QStringLiteral("ファイルが大きすぎます。")},
        {QStringLiteral("Permission denied"), QStringLiteral("アクセス権限がありません。")},
        {QStringLiteral("Operation not permitted"), QStringLiteral("この操作は許可されていません。")},
        {QStringLiteral("No such file or directory"), QStringLiteral("ファイルまたはフォルダーが見つかりません。")},
        {QStringLiteral("Is a directory"), QStringLiteral("ファイルではなくフォルダーです。")},
        {QStringLiteral("Not a directory"), QStringLiteral("パスの途中にフォルダーではないものがあります。")},
        {QStringLiteral("Read-only file system"), QStringLiteral("読み取り専用のドライブです。")},
        {QStringLiteral("File name too long"), QStringLiteral("ファイル名が長すぎます。")},
        {QStringLiteral("File exists"), QStringLiteral("同じ名前のファイルが既にあります。")},
        {QStringLiteral("Too many open files"), QStringLiteral("開いているファイルが多すぎます。")},
        {QStringLiteral("Input/output error"), QStringLiteral("読み書きの途中でエラーが起きました。")},
        {QStringLiteral("Device or resource busy"), QStringLiteral("ファイルが使用中です。")},
        {QStringLiteral("Text file busy"), QStringLiteral("ファイルが使用中です。")},
        {QStringLiteral("Invalid cross-device link"), QStringLiteral("別のドライブへは移動できません。")},
        {QStringLiteral("Cannot allocate memory"), QStringLiteral("メモリが足りません。")},
        {QStringLiteral("Unknown error"), QStringLiteral("原因不明のエラーです。")},
        {QStringLiteral("Filename refers to a directory"), QStringLiteral("ファイルではなくフォルダーです。")},
        {QStringLiteral("Partial write. Partition full?"), kNoSpace},
        {QStringLiteral("Writing canceled by application"), QStringLiteral("書込みを取り消しました。")},
        {QStringLiteral("Too many levels of symbolic links"), QStringLiteral("リンクが循環しています。")},
        {QStringLiteral("Memory error, failed to malloc() required memory."), QStringLiteral("メモリが足りません。")},
        {QStringLiteral("Error creating output xlsx file. Usually a permissions error."),
         QStringLiteral("xlsx ファイルを作成できませんでした。保存先に書き込む権限がないか、空き容量が足りません。")},
        {QStringLiteral("Error encountered when creating a tmpfile during file assembly."),
         QStringLiteral("作業用の一時ファイルを作成できませんでした。")},
        {QStringLiteral("Error reading a tmpfile."), QStringLiteral("作業用の一時ファイルを読めませんでした。")},
        {QStringLiteral("Zip generic error ZIP_ERRNO while creating the xlsx file."),
         QStringLiteral("xlsx ファイルの書き込み中にエラーが起きました。空き容量が足りない可能性があります。")},
        {QStringLiteral("Zip error ZIP_PARAMERROR while creating the xlsx file."),
         QStringLiteral("xlsx ファイルの作成中に内部エラーが起きました。")},
        {QStringLiteral("Zip error ZIP_BADZIPFILE (use_zip64 option may be required)."),
         QStringLiteral("xlsx ファイルが大きすぎて作成できませんでした。")},
        {QStringLiteral("Zip error ZIP_INTERNALERROR while creating the xlsx file."),
         QStringLiteral("xlsx ファイルの作成中に内部エラーが起きました。")},
        {QStringLiteral("File error or unknown zip error when adding sub file to xlsx file."),
         QStringLiteral("xlsx ファイルの書き込み中にエラーが起きました。空き容量が足りない可能性があります。")},
        {QStringLiteral("Unknown zip error when closing xlsx file."),
         QStringLiteral("xlsx ファイルを閉じるときにエラーが起きました。")},
        {QStringLiteral("Worksheet name exceeds Excel's limit of 31 characters."),
         QStringLiteral("ワークシート名が31文字を超えています。")},
        {QStringLiteral("Worksheet name cannot contain invalid characters: '[ ] : * ? / \\'"),
         QStringLiteral("ワークシート名に使えない文字 [ ] : * ? / \\ が含まれています。")},
        {QStringLiteral("Worksheet name is already in use."), QStringLiteral("同じ名前のワークシートが既にあります。")},
        {QStringLiteral("String exceeds Excel's limit of 32,767 characters."),
         QStringLiteral("セルの文字列が32,767文字を超えています。")},
        {QStringLiteral("Worksheet row or column index out of range."),
         QStringLiteral("ワークシートの行または列が範囲を超えています。")},
        {QStringLiteral("Couldn't read image dimensions or DPI."),
         QStringLiteral("画像の大きさを読み取れませんでした。")},
    };
    return texts;
}

}  // namespace

QString japaneseErrorText(const QString &message)
{
    // Only the lookup uses the trimmed text; a message that matches nothing is returned with its
    // spaces as given.
    const QString trimmed = message.trimmed();
    // Qt names the file in this one; the caller names it too.
    if (trimmed.startsWith(QLatin1String("Existing file ")) && trimmed.endsWith(QLatin1String(" is not writable")))
        return QStringLiteral("既にあるファイルに書き込めません（読み取り専用か、書き込む権限がありません）。");
    const auto &texts = japaneseTexts();
    // The exact match is tried first; the loop below, which walks every key, runs only when it
    // fails.
    const auto found = texts.constFind(trimmed);
    if (found != texts.constEnd())
        return found.value();
    // Qt and the C library differ only in a final full stop or in case.
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        // Each key and the message each lose one trailing full stop before a comparison that
        // ignores case, so "permission denied." finds "Permission denied".
        QString key = it.key();
        if (key.endsWith(QLatin1Char('.')))
            key.chop(1);
        QString bare = trimmed;
        if (bare.endsWith(QLatin1Char('.')))
            bare.chop(1);
        if (key.compare(bare, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    // Unknown messages stay in English rather than being dropped, so the user still reads some
    // reason.
    return message;
}

QString fileErrorText(const QFileDevice &file, qint64 bytesNeeded)
{
    const QString message = file.errorString();
    // A folder on a read-only drive says so, whatever Qt's wording.
    const QStorageInfo folder(QFileInfo(file.fileName()).absolutePath());
    // The test applies only to a device that has a file name and a folder whose storage is known;
    // then a read-only drive is reported whatever Qt says.
    if (!file.fileName().isEmpty() && folder.isValid() && folder.isReadOnly())
        return QStringLiteral("読み取り専用のドライブです。");
    // Qt may say "Unknown error" in English or translated in the QIODevice context, and both count
    // as no reason, like an empty string.
    const bool noReason = message.isEmpty() || message == QLatin1String("Unknown error")
        || message == QCoreApplication::translate("QIODevice", "Unknown error");
    // Lack of space is only inferred without a reason and with a byte count: a write of 5000 bytes
    // to a drive with 4096 free gives the no-space text, while bytesNeeded 0 or an unknown drive
    // falls through to the plain translation.
    if (noReason && bytesNeeded > 0) {
        if (folder.isValid() && folder.bytesAvailable() < bytesNeeded)
            return kNoSpace;
    }
    return japaneseErrorText(message);
}

}  // namespace nippo
