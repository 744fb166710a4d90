#pragma once
// Notices when another program destroys the window under us (on X11 any client may, as
// `xdotool windowclose` does): no close request comes, the window is simply gone.

#include <QAbstractNativeEventFilter>

#include <functional>

class QWidget;

namespace widgets::qt {

class WindowGoneWatch : public QAbstractNativeEventFilter {
public:
    // `gone` runs when the native window of `window` is destroyed by anyone but us.
    WindowGoneWatch(QWidget &window, std::function<void()> gone);
    ~WindowGoneWatch() override;
    WindowGoneWatch(const WindowGoneWatch &) = delete;
    WindowGoneWatch &operator=(const WindowGoneWatch &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QWidget &m_window;
    std::function<void()> m_gone;
};

} // namespace widgets::qt
