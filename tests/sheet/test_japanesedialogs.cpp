#include "support/forms.h"
#include "support/testregistry.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

using namespace nippo;
using namespace nippo::test;

namespace {

// The texts a user reads on a dialog: its buttons and labels, without the
// mnemonic marks.
QStringList visibleTexts(QWidget *dialog)
{
    QStringList texts;
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && !button->text().isEmpty())
            texts << button->text().remove(QLatin1Char('&'));
    }
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text().remove(QLatin1Char('&'));
    }
    return texts;
}

} // namespace

class JapaneseDialogs : public QObject
{
    Q_OBJECT
private slots:
    // ファイル → 保存 and 開く show Qt's file dialog in Japanese.
    void fileDialogsSpeakJapanese_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QStringList>("expected");
        const QStringList common{QStringLiteral("キャンセル"), QStringLiteral("アドレス:"),
                                 QStringLiteral("ファイル名(N):"), QStringLiteral("ファイルの種類:")};
        QTest::newRow("save") << true << QStringList{QStringLiteral("保存(S)")} + common;
        QTest::newRow("open") << false << QStringList{QStringLiteral("開く(O)")} + common;
    }
    void fileDialogsSpeakJapanese()
    {
        QFETCH(bool, save);
        QFETCH(QStringList, expected);
        MainForms f(false);
        QStringList texts;
        whenReady([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); },
                  [&texts](QWidget *dialog) {
                      texts = visibleTexts(dialog);
                      static_cast<QDialog *>(dialog)->reject();
                  });
        if (save)
            f.main.dialogs().chooseSaveFile(QStringLiteral("日報.poo"), f.folder.path());
        else
            f.main.dialogs().chooseOpenFile(QString(), f.folder.path());
        QCOMPARE(texts, expected);
    }

    // Saving over an existing file asks in Japanese.
    void replaceQuestionSpeaksJapanese()
    {
        QTemporaryDir folder;
        const QString existing = folder.filePath(QStringLiteral("出力.xlsx"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFileDialog dialog;
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDirectory(folder.path());
        dialog.selectFile(existing);
        QString question;
        QStringList buttons;
        whenReady([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); },
                  [&](QWidget *box) {
                      question = static_cast<QMessageBox *>(box)->text();
                      buttons = visibleTexts(box);
                      static_cast<QMessageBox *>(box)->reject();
                      QTimer::singleShot(0, &dialog, &QDialog::reject);
                  });
        QTimer::singleShot(0, &dialog, [&dialog] { QMetaObject::invokeMethod(&dialog, "accept"); });
        dialog.exec();
        QCOMPARE(question, QStringLiteral("出力.xlsx は既に存在します。\n置き換えますか?"));
        QCOMPARE(buttons, (QStringList{QStringLiteral("はい(Y)"), QStringLiteral("いいえ(N)"), question}));
    }
};

NIPPO_TEST(JapaneseDialogs)
#include "test_japanesedialogs.moc"
