#pragma once
// The layer on Qt 6 Widgets: native parts made of Qt's widgets, text measured by Qt's font
// metrics, and passes over Qt's event loop woken at the microsecond by a timer descriptor.
// Needs the Application (widgets/qt/application.h) to exist.

#include "widgets/toolkit.h"

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace widgets::qt {

class QtToolkit : public Toolkit {
public:
    // `shrink` below 1 shows the window that much smaller than its design (Qt's own scale
    // factor, set by the Application, only enlarges).
    explicit QtToolkit(double shrink = 1);
    ~QtToolkit() override;
    QtToolkit(const QtToolkit &) = delete;
    QtToolkit &operator=(const QtToolkit &) = delete;

    std::unique_ptr<NativeWindow> createWindow() override;
    std::unique_ptr<NativeButton> createButton(NativeSurface &parent) override;
    std::unique_ptr<NativeToggle> createToggle(NativeSurface &parent, NativeToggle::Kind kind) override;
    std::unique_ptr<NativeTextField> createTextField(NativeSurface &parent, bool withList) override;
    std::unique_ptr<NativeFrame> createFrame(NativeSurface &parent) override;
    std::unique_ptr<NativePicture> createPicture(NativeSurface &parent) override;
    void setTabOrder(const std::vector<NativeControl *> &order) override;
    Size measureText(const Font &font, std::string_view utf8) override;
    Rect textInk(const Font &font, std::string_view utf8) override;
    void pass(std::optional<Span> block) override;

private:
    // Returns the fallback timer started for this pass (0: none), for its own disarming.
    int armWaker(Span span);
    void disarmWaker(int fallbackTimer);
    // Wakes a blocked pass at a deadline finer than Qt's whole-millisecond timers: a timer
    // file descriptor watched by the event loop; Qt's precise timer where there is none.
    double m_shrink;
    int m_timerFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QObject m_fallback;
};

} // namespace widgets::qt
