#pragma once
// The one window: a top-level container whose client area holds every other control.

#include "widgets/container.h"
#include "widgets/keys.h"

#include <QString>
#include <functional>
#include <memory>
#include <span>

namespace widgets {

class Runtime;

class Form : public Container {
public:
    explicit Form(Runtime &runtime);
    ~Form() override;

    Surface &surface() override;
    QWidget *window() const;

    void setCaption(const QString &caption);
    void setClientSize(int width, int height);
    void setBackColor(const QColor &colour);
    void setFont(const QFont &font);
    // The picture the desktop shows for the window (frame, task bar, switcher): the same
    // picture at several sizes, each a PNG file, so none has to be scaled.
    void setIcon(std::span<const std::span<const unsigned char>> pngImages);
    void setScaleMode(ScaleMode mode) { m_scaleMode = mode; }
    ScaleMode scaleMode() const { return m_scaleMode; }
    void show();
    // Paints what has changed at once, without waiting for the next frame.
    void repaintNow();

    // Runs for every key pressed while the window has the keyboard, before the control with
    // the focus sees it; returning true keeps the key from that control.
    std::function<bool(const KeyPress &)> onKeyPress;

private:
    class Window;
    class KeyHook;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<KeyHook> m_keyHook;
    ScaleMode m_scaleMode = ScaleMode::Pixels;
};

} // namespace widgets
