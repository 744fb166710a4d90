/*
 * Each wait becomes one counted toolkit pass; only the block limit differs.
 */
#include "widgets/runtime.h"

#include "widgets/toolkit.h"

#include <cstdio>
#include <cstdlib>

namespace widgets {

void Runtime::pass(std::optional<Clock::Span> block)
{
    ++m_passes;
    m_toolkit.pass(block);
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
    // _Exit runs no destructors or atexit handlers and need not flush stdio, so buffered output
    // goes out first.
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace widgets
