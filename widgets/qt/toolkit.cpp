/*
 * Builds the window and its controls through the factory functions, measures text through the kept
 * caption layouts, and runs Qt's event loop one pass at a time. A pass with a time limit arms a
 * timer, sleeps until some event arrives, then disarms it. That timer is a kernel timer descriptor
 * watched by a notifier, or a Qt timer where the descriptor could not be made.
 */
#include "widgets/qt/toolkit.h"

#include "widgets/qt/controls.h"
#include "widgets/qt/texts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QSocketNotifier>

#include <algorithm>
#include <sys/timerfd.h>
#include <unistd.h>

namespace widgets::qt {

QtToolkit::QtToolkit(double shrink) : m_shrink(shrink)
{
    m_timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_timerFd >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_timerFd, QSocketNotifier::Read);
        // The read empties the expiry count; left unread, the descriptor would stay readable and
        // wake the loop again and again. The count itself is not needed, as the wake alone ends
        // the wait.
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
            std::uint64_t expirations = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_timerFd, &expirations, sizeof expirations);
        });
    }
}

QtToolkit::~QtToolkit()
{
    // The notifier goes first, so it never watches a closed descriptor.
    m_notifier.reset();
    if (m_timerFd >= 0)
        ::close(m_timerFd);
}

std::unique_ptr<NativeWindow> QtToolkit::createWindow()
{
    return qt::createWindow(m_shrink);
}

std::unique_ptr<NativeButton> QtToolkit::createButton(NativeSurface &parent)
{
    return qt::createButton(surfaceWidget(parent));
}

std::unique_ptr<NativeToggle> QtToolkit::createToggle(NativeSurface &parent, NativeToggle::Kind kind)
{
    return qt::createToggle(surfaceWidget(parent), kind);
}

std::unique_ptr<NativeTextField> QtToolkit::createTextField(NativeSurface &parent, bool withList)
{
    return qt::createTextField(surfaceWidget(parent), withList);
}

std::unique_ptr<NativeFrame> QtToolkit::createFrame(NativeSurface &parent)
{
    return qt::createFrame(surfaceWidget(parent));
}

std::unique_ptr<NativePicture> QtToolkit::createPicture(NativeSurface &parent)
{
    return qt::createPicture(surfaceWidget(parent));
}

void QtToolkit::setTabOrder(const std::vector<NativeControl *> &order)
{
    QWidget *previous = nullptr;
    for (NativeControl *control : order) {
        auto *holder = dynamic_cast<WidgetHolder *>(control);
        QWidget *w = focusTarget(holder ? holder->widget() : nullptr);
        if (previous && w)
            QWidget::setTabOrder(previous, w);
        // A control with no widget to focus leaves `previous` alone, so its neighbours are joined
        // across it.
        if (w)
            previous = w;
    }
}

Size QtToolkit::measureText(const Font &font, std::string_view utf8)
{
    return textSize(font, utf8);
}

Rect QtToolkit::textInk(const Font &font, std::string_view utf8)
{
    return qt::textInk(font, utf8);
}

int QtToolkit::armWaker(Span span)
{
    if (m_timerFd >= 0) {
        itimerspec when{};
        // The span counts microseconds: 1,500,000 becomes 1 s and 500,000,000 ns. It must be above
        // zero, since a zero time would disarm the timer; `pass` sees to that.
        when.it_value.tv_sec = static_cast<time_t>(span.count() / 1000000);
        when.it_value.tv_nsec = static_cast<long>(span.count() % 1000000) * 1000;
        timerfd_settime(m_timerFd, 0, &when, nullptr);
        return 0;
    }
    // Each pass has a timer of its own: a pass nested inside another one (a run started
    // during a wait) must neither take over nor stop the outer pass's timer, or a timer would
    // be left running, waking the idle program for ever.
    const auto ms = (span.count() + 999) / 1000;
    // Rounded up, so 1 microsecond waits 1 ms, not 0; the cap keeps the value within an int.
    return m_fallback.startTimer(static_cast<int>(std::min<long long>(ms, 1 << 30)), Qt::PreciseTimer);
}

void QtToolkit::disarmWaker(int fallbackTimer)
{
    if (m_timerFd >= 0) {
        const itimerspec off{};
        timerfd_settime(m_timerFd, 0, &off, nullptr);
        return;
    }
    // 0 means no timer was started.
    if (fallbackTimer)
        m_fallback.killTimer(fallbackTimer);
}

void QtToolkit::pass(std::optional<Span> block)
{
    if (block && block->count() <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // Without a limit no timer is armed, and the pass sleeps until an event comes.
    const int fallbackTimer = block ? armWaker(*block) : 0;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (block)
        disarmWaker(fallbackTimer);
}

} // namespace widgets::qt
