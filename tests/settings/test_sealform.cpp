#include "rules/sealmaker.h"
#include "ui/settingsform.h"
#include "document/site.h"
#include "support/forms.h"
#include "support/testregistry.h"

#include <QFontDatabase>
#include <QComboBox>
#include <QFontComboBox>
#include "ui/fontchooser.h"
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace nippo;
using namespace nippo::test;

namespace {

struct Forms : MainForms {
    Forms() : MainForms(false) {}
};

// Answers the next font dialog: notes the face it opened on, then confirms
// `face` (or the face it opened on) at `points`.
void answerFontDialog(QString *openedOn, const QString &face, int points)
{
    whenReady([]() -> QWidget * { return qobject_cast<FontChooser *>(QApplication::activeModalWidget()); },
              [openedOn, face, points](QWidget *widget) {
                  auto *dialog = static_cast<FontChooser *>(widget);
                  *openedOn = dialog->chosenFont().family();
                  auto *family = dialog->findChild<QFontComboBox *>(QStringLiteral("FontFamily"));
                  if (!face.isEmpty())
                      family->setCurrentFont(QFont(face));
                  dialog->findChild<QComboBox *>(QStringLiteral("FontSize"))->setCurrentText(QString::number(points));
                  dialog->accept();
              });
}

}  // namespace

class SealForm : public QObject
{
    Q_OBJECT
private slots:
    void sealModeHidesWhatLiesBelow()
    {
        Forms f;
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        auto *sealGroup = f.settings->findChild<QWidget *>(QStringLiteral("GroupBox3"));
        QImage onThePage;
        QImage alone;
        QTimer::singleShot(0, [&] {
            onThePage = sealGroup->parentWidget()->grab(sealGroup->geometry()).toImage();
            alone = sealGroup->grab().toImage();
            f.settings->findChild<QPushButton *>(QStringLiteral("Button28"))->click();
        });
        f.main.findChild<QPushButton *>(QStringLiteral("Button49"))->click();
        // What the page shows where the group lies is the group alone: 会社名,
        // 点検[朱書], 現場代理人 and their check boxes do not show through.
        QVERIFY(!alone.isNull());
        QCOMPARE(onThePage.convertToFormat(QImage::Format_RGB32), alone.convertToFormat(QImage::Format_RGB32));
    }

    void fontDialogKeepsTheStoredFaceUntilAnotherIsChosen()
    {
        Forms f;
        f.settings->showPage(SettingsForm::Page::Basic);
        auto *change = f.settings->findChild<QPushButton *>(QStringLiteral("Button42"));
        const QString stored = f.site.seal.fontName;
        QCOMPARE(stored, QStringLiteral("ＭＳ 明朝"));

        // Only the size changed: the stored name stays.
        QString openedOn;
        answerFontDialog(&openedOn, QString(), 20);
        change->click();
        QCOMPARE(openedOn, SealMaker::installedFace(stored));
        QVERIFY(QFontDatabase::families().contains(openedOn));
        QCOMPARE(f.site.seal.fontName, stored);
        QCOMPARE(f.site.seal.size, QStringLiteral("20"));
        QCOMPARE(f.settings->findChild<QLabel *>(QStringLiteral("Label18"))->text(), stored);

        // Another face is stored by its own name, and the dialog opens on it next time.
        answerFontDialog(&openedOn, QStringLiteral("IPAGothic"), 18);
        change->click();
        QCOMPARE(openedOn, SealMaker::installedFace(stored));
        QCOMPARE(f.site.seal.fontName, QStringLiteral("IPAGothic"));
        answerFontDialog(&openedOn, QString(), 18);
        change->click();
        QCOMPARE(openedOn, QStringLiteral("IPAGothic"));
        QCOMPARE(f.site.seal.fontName, QStringLiteral("IPAGothic"));
    }
};

NIPPO_TEST(SealForm)
#include "test_sealform.moc"
