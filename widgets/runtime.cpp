#include "widgets/runtime.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdio>
#include <cstdlib>

namespace widgets {

Runtime::Runtime(Clock &clock) : m_clock(clock) {}

void Runtime::pass(std::optional<int> blockMs)
{
    ++m_passes;
    if (blockMs && *blockMs <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // A precise timer wakes the dispatcher at the deadline; any window event wakes it sooner.
    int timer = 0;
    if (blockMs)
        timer = m_waker.startTimer(*blockMs, Qt::PreciseTimer);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (timer)
        m_waker.killTimer(timer);
}

void Runtime::processPendingEvents()
{
    pass(0);
}

void Runtime::waitForEvents(Tick deadline)
{
    pass(m_clock.idle(deadline).value_or(0));
}

void Runtime::waitForAnyEvent()
{
    pass(m_clock.idle(std::nullopt));
}

void Runtime::endProgram()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace widgets
