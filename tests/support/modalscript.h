#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace nippo::test {

// Answers, in order, the modal windows that a user action opens. Each step
// names the window it expects and what to do there. A modal window that no
// step expects, or one a step left open, is closed after a short wait and
// recorded, so that a test fails instead of hanging in a nested event loop.
class ModalScript : public QObject
{
public:
    using Matcher = std::function<bool(QWidget *)>;
    using Action = std::function<void(QWidget *)>;

    ModalScript()
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start();
    }
    ~ModalScript() override { m_poll.stop(); }
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

    ModalScript &then(Matcher matches, Action act)
    {
        m_steps.append({std::move(matches), std::move(act)});
        return *this;
    }
    // The next modal window is `window`.
    ModalScript &window(QWidget *window, Action act)
    {
        return then([window](QWidget *modal) { return modal == window; }, std::move(act));
    }
    // The next modal window is a message box: its text goes to `text`, then `button` is pressed.
    ModalScript &box(const QString &button, QString *text = nullptr)
    {
        return then([](QWidget *modal) { return qobject_cast<QMessageBox *>(modal) != nullptr; },
                    [button, text](QWidget *modal) {
                        auto *messageBox = static_cast<QMessageBox *>(modal);
                        if (text)
                            *text = messageBox->text();
                        for (QAbstractButton *b : messageBox->buttons()) {
                            if (b->text() == button) {
                                b->click();
                                return;
                            }
                        }
                    });
    }

    // Every step was used and nothing unexpected showed.
    bool done() const { return m_steps.isEmpty() && m_problems.isEmpty(); }
    QString report() const
    {
        QStringList lines = m_problems;
        if (!m_steps.isEmpty())
            lines << QStringLiteral("%1 expected window(s) never showed").arg(m_steps.size());
        return lines.join(QLatin1Char('\n'));
    }

protected:
    // A handled window that closes may be expected again by a later step.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched == m_handled) {
            watched->removeEventFilter(this);
            m_handled = nullptr;
        }
        return false;
    }

private:
    struct Step {
        Matcher matches;
        Action act;
    };

    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != m_seen) {
            m_seen = modal;
            m_seenFor.start();
        }
        if (!modal)
            return;
        if (modal != m_handled && !m_steps.isEmpty() && m_steps.first().matches(modal)) {
            m_handled = modal;
            modal->installEventFilter(this);
            const Step step = m_steps.takeFirst();
            // Run outside this timer, which must keep firing in nested event loops.
            QTimer::singleShot(0, modal, [act = step.act, modal] { act(modal); });
            return;
        }
        if (m_seenFor.elapsed() < kPatienceMs)
            return;
        auto *box = qobject_cast<QMessageBox *>(modal);
        m_problems << (modal == m_handled ? QStringLiteral("left open: ") : QStringLiteral("unexpected: "))
                + modal->metaObject()->className() + QLatin1Char(' ') + (box ? box->text() : modal->objectName());
        m_seenFor.start();
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

    static constexpr int kPatienceMs = 3000;
    QTimer m_poll;
    QList<Step> m_steps;
    QPointer<QWidget> m_handled;
    QPointer<QWidget> m_seen;
    QElapsedTimer m_seenFor;
    QStringList m_problems;
};

}  // namespace nippo::test
