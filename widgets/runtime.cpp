#include "widgets/runtime.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <sys/timerfd.h>
#include <unistd.h>

namespace widgets {

Runtime::Runtime(Clock &clock) : m_clock(clock)
{
    m_timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFd >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_timerFd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
            std::uint64_t expirations = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_timerFd, &expirations, sizeof expirations);
        });
    }
}

Runtime::~Runtime()
{
    m_notifier.reset();
    if (m_timerFd >= 0)
        ::close(m_timerFd);
}

int Runtime::armWaker(Clock::Span span)
{
    if (m_timerFd >= 0) {
        itimerspec when{};
        when.it_value.tv_sec = static_cast<time_t>(span.count() / 1000000);
        when.it_value.tv_nsec = static_cast<long>(span.count() % 1000000) * 1000;
        timerfd_settime(m_timerFd, 0, &when, nullptr);
        return 0;
    }
    // Each pass has a timer of its own: a pass nested inside another one (a run started
    // during a wait) must neither take over nor stop the outer pass's timer, or a timer would
    // be left running, waking the idle program for ever.
    const auto ms = (span.count() + 999) / 1000;
    return m_fallback.startTimer(static_cast<int>(std::min<long long>(ms, 1 << 30)), Qt::PreciseTimer);
}

void Runtime::disarmWaker(int fallbackTimer)
{
    if (m_timerFd >= 0) {
        const itimerspec off{};
        timerfd_settime(m_timerFd, 0, &off, nullptr);
        return;
    }
    if (fallbackTimer)
        m_fallback.killTimer(fallbackTimer);
}

void Runtime::pass(std::optional<Clock::Span> block)
{
    ++m_passes;
    if (block && block->count() <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    const int fallbackTimer = block ? armWaker(*block) : 0;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (block)
        disarmWaker(fallbackTimer);
}

void Runtime::processPendingEvents()
{
    pass(Clock::Span(0));
}

void Runtime::waitForEvents(Tick deadline)
{
    pass(m_clock.idle(deadline).value_or(Clock::Span(0)));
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
