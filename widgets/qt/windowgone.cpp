#include "widgets/qt/windowgone.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xproto.h>

namespace widgets::qt {

WindowGoneWatch::WindowGoneWatch(QWidget &window, std::function<void()> gone)
    : m_window(window), m_gone(std::move(gone))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowGoneWatch::~WindowGoneWatch()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool WindowGoneWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Only the X11 platform hands us its events this way; other platforms tell of a lost
    // window through a close request, or never lose it.
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
        return false;
    const auto *destroyed = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
    // The window we destroy ourselves goes with the program; any other loss of it is someone
    // else's doing.
    if (m_window.internalWinId() && destroyed->window == static_cast<xcb_window_t>(m_window.internalWinId()))
        m_gone();
    return false;
}

} // namespace widgets::qt
