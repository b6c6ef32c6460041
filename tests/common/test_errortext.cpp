/*
 * Checks the translation of English error messages into the Japanese texts shown to the user.
 * japanese_data/japanese pin japaneseErrorText for each message in a table of system, xlsx-writer
 * and Qt texts, and for unknown or oddly spelled input. realFileFailures causes real QFile
 * failures in a temporary folder and on /dev/full, and requires fileErrorText to report each one
 * in Japanese alone.
 */
#include "common/errortext.h"
#include "support/testregistry.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace nippo;

class ErrorTexts : public QObject
{
    Q_OBJECT
private slots:
    // Every English message the program can meet, and the Japanese text shown instead.
    void japanese_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("japanese");
        // Each pair is the English message and its Japanese text; several messages share one text,
        // such as the two "busy" errors and the two memory errors.
        const char *const table[][2] = {
            {"No space left on device", "ディスクの空き容量が足りません。"},
            {"Disk quota exceeded", "ディスクの使用量の上限を超えています。"},
            {"File too large", "ファイルが大きすぎます。"},
            {"Permission denied", "アクセス権限がありません。"},
            {"Operation not permitted", "この操作は許可されていません。"},
            {"No such file or directory", "ファイルまたはフォルダーが見つかりません。"},
            {"Is a directory", "ファイルではなくフォルダーです。"},
            {"Not a directory", "パスの途中にフォルダーではないものがあります。"},
            {"Read-only file system", "読み取り専用のドライブです。"},
            {"File name too long", "ファイル名が長すぎます。"},
            {"File exists", "同じ名前のファイルが既にあります。"},
            {"Too many open files", "開いているファイルが多すぎます。"},
            {"Input/output error", "読み書きの途中でエラーが起きました。"},
            {"Device or resource busy", "ファイルが使用中です。"},
            {"Text file busy", "ファイルが使用中です。"},
            {"Invalid cross-device link", "別のドライブへは移動できません。"},
            {"Cannot allocate memory", "メモリが足りません。"},
            {"Unknown error", "原因不明のエラーです。"},
            {"Memory error, failed to malloc() required memory.", "メモリが足りません。"},
            {"Error creating output xlsx file. Usually a permissions error.",
             "xlsx ファイルを作成できませんでした。保存先に書き込む権限がないか、空き容量が足りません。"},
            {"Error encountered when creating a tmpfile during file assembly.",
             "作業用の一時ファイルを作成できませんでした。"},
            {"Error reading a tmpfile.", "作業用の一時ファイルを読めませんでした。"},
            {"Zip generic error ZIP_ERRNO while creating the xlsx file.",
             "xlsx ファイルの書き込み中にエラーが起きました。空き容量が足りない可能性があります。"},
            {"Zip error ZIP_PARAMERROR while creating the xlsx file.",
             "xlsx ファイルの作成中に内部エラーが起きました。"},
            {"Zip error ZIP_BADZIPFILE (use_zip64 option may be required).",
             "xlsx ファイルが大きすぎて作成できませんでした。"},
            {"Zip error ZIP_INTERNALERROR while creating the xlsx file.",
             "xlsx ファイルの作成中に内部エラーが起きました。"},
            {"File error or unknown zip error when adding sub file to xlsx file.",
             "xlsx ファイルの書き込み中にエラーが起きました。空き容量が足りない可能性があります。"},
            {"Unknown zip error when closing xlsx file.", "xlsx ファイルを閉じるときにエラーが起きました。"},
            {"Worksheet name exceeds Excel's limit of 31 characters.", "ワークシート名が31文字を超えています。"},
            {"Worksheet name cannot contain invalid characters: '[ ] : * ? / \\'",
             "ワークシート名に使えない文字 [ ] : * ? / \\ が含まれています。"},
            {"Worksheet name is already in use.", "同じ名前のワークシートが既にあります。"},
            {"String exceeds Excel's limit of 32,767 characters.", "セルの文字列が32,767文字を超えています。"},
            {"Worksheet row or column index out of range.", "ワークシートの行または列が範囲を超えています。"},
            {"Couldn't read image dimensions or DPI.", "画像の大きさを読み取れませんでした。"},
            {"Filename refers to a directory", "ファイルではなくフォルダーです。"},
            {"Partial write. Partition full?", "ディスクの空き容量が足りません。"},
            {"Writing canceled by application", "書込みを取り消しました。"},
            {"Too many levels of symbolic links", "リンクが循環しています。"},
            // Qt names the file inside this one.
            {"Existing file /media/usb/現場A.poo is not writable",
             "既にあるファイルに書き込めません（読み取り専用か、書き込む権限がありません）。"},
            // Case and a final full stop do not matter; unknown texts stay as they are.
            {"no space left on device.", "ディスクの空き容量が足りません。"},
            {" Permission denied ", "アクセス権限がありません。"},
            {"Broken pipe", "Broken pipe"},
            {"", ""},
        };
        // The English text also names the data row, so a failure shows the message that was not
        // translated.
        for (const auto &row : table)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
    }
    void japanese()
    {
        QFETCH(QString, english);
        QFETCH(QString, japanese);
        // The table's last rows require that case, surrounding spaces and a final full stop are
        // ignored, and that an unknown or empty text comes back unchanged.
        QCOMPARE(japaneseErrorText(english), japanese);
    }

    // What Qt reports for real failures reaches the user in Japanese, through
    // Qt's own translation or through the table.
    void realFileFailures()
    {
        // Any Latin letter fails the check, so a message left in English fails, and so does one
        // that names the file, since these paths hold Latin letters.
        const auto japaneseOnly = [](const QString &text) {
            return !text.isEmpty() && !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
        };
        QTemporaryDir folder;
        // Opening a file that does not exist for reading must fail.
        QFile missing(folder.filePath(QStringLiteral("ない.poo")));
        QVERIFY(!missing.open(QIODevice::ReadOnly));
        QVERIFY2(japaneseOnly(fileErrorText(missing)), qPrintable(fileErrorText(missing)));

        // A 300-character name is longer than a file name may be.
        QFile longName(folder.filePath(QString(300, QLatin1Char('a'))));
        QVERIFY(!longName.open(QIODevice::WriteOnly));
        QVERIFY2(japaneseOnly(fileErrorText(longName)), qPrintable(fileErrorText(longName)));

        // The temporary folder itself cannot be opened for writing as a file.
        QFile folderAsFile(folder.path());
        QVERIFY(!folderAsFile.open(QIODevice::WriteOnly));
        QVERIFY2(japaneseOnly(fileErrorText(folderAsFile)), qPrintable(fileErrorText(folderAsFile)));

        // On /dev/full every write fails for lack of space; Unbuffered makes the write call itself
        // report the failure.
        QFile full(QStringLiteral("/dev/full"));
        // QSKIP skips only the /dev/full check; the failures above have already been checked.
        if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("/dev/full is not available");
        QVERIFY(full.write(QByteArray(4096, 'x')) < 0);
        // The failed 4096-byte write must also be reported in Japanese alone.
        QVERIFY2(japaneseOnly(fileErrorText(full, 4096)), qPrintable(fileErrorText(full, 4096)));
    }
};

NIPPO_TEST(ErrorTexts)
#include "test_errortext.moc"
