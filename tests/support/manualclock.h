#pragma once

#include "editing/recovery.h"

#include <QList>

#include <algorithm>
#include <memory>

namespace nippo::test {

// A clock moved by hand for the recovery writer's waits: nothing fires until
// the test advances it, so timing tests do not depend on a loaded machine.
class ManualClock
{
public:
    qint64 now() const { return m_now; }

    // Timers on this clock, for RecoveryWriter.
    WaitTimers timers()
    {
        return [this]() -> std::unique_ptr<WaitTimer> { return std::make_unique<Timer>(*this); };
    }

    // Moves the clock on by `ms`, firing each wait that ends by then in the
    // order of their ends, at their own times.
    void advance(qint64 ms)
    {
        const qint64 target = m_now + ms;
        for (;;) {
            Timer *next = nullptr;
            for (Timer *timer : std::as_const(m_timers)) {
                if (timer->m_dueAt >= 0 && timer->m_dueAt <= target && (!next || timer->m_dueAt < next->m_dueAt))
                    next = timer;
            }
            if (!next)
                break;
            m_now = next->m_dueAt;
            next->m_dueAt = -1;
            next->timeout();
        }
        m_now = target;
    }

private:
    class Timer : public WaitTimer
    {
    public:
        explicit Timer(ManualClock &clock) : m_clock(clock) { m_clock.m_timers.append(this); }
        ~Timer() override { m_clock.m_timers.removeOne(this); }
        void start(int ms) override { m_dueAt = m_clock.m_now + ms; }
        void stop() override { m_dueAt = -1; }
        bool isActive() const override { return m_dueAt >= 0; }
        void timeout() { fire(); }

        ManualClock &m_clock;
        qint64 m_dueAt = -1;
    };

    qint64 m_now = 0;
    QList<Timer *> m_timers;
};

}  // namespace nippo::test
