// After any modal window closes, the window it came from has the keyboard
// again, in the field that had it, so that the next key (Ctrl+S, a letter)
// goes where the user was.

#include "ui/focuskeeper.h"
#include "support/testregistry.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace nippo;

class FocusReturn : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    void focusComesBackAfterEachModalKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("accepted");
        for (const char *kind : {"message box", "form"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, accepted").arg(QLatin1String(kind))))
                << QString::fromLatin1(kind) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, closed with Esc").arg(QLatin1String(kind))))
                << QString::fromLatin1(kind) << false;
        }
    }
    void focusComesBackAfterEachModalKind()
    {
        QFETCH(QString, kind);
        QFETCH(bool, accepted);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *first = new QLineEdit(&window);
        auto *second = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        FocusKeeper keeper(&window);
        window.show();
        window.activateWindow();
        second->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), second);

        std::unique_ptr<QDialog> modal;
        if (kind == QLatin1String("message box"))
            modal = std::make_unique<QMessageBox>(QMessageBox::Information, QStringLiteral("情報"),
                                                  QStringLiteral("保存しました。"), QMessageBox::Ok, &window);
        else
            modal = std::make_unique<QDialog>(&window);
        QDialog *shown = modal.get();
        QTimer::singleShot(0, shown, [shown, accepted] {
            if (accepted)
                shown->accept();
            else
                QTest::keyClick(shown, Qt::Key_Escape);
        });
        shown->exec();
        // The window has the keyboard again, in the field the user left.
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QTRY_COMPARE(QApplication::focusWidget(), second);
    }
};

NIPPO_TEST(FocusReturn)
#include "test_focusreturn.moc"
