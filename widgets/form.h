#pragma once
// The one window: a top-level container whose client area holds every other control.

#include "widgets/container.h"
#include "widgets/keys.h"
#include "widgets/toolkit.h"

#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace widgets {

class Runtime;

class Form : public Container {
public:
    explicit Form(Runtime &runtime);
    ~Form() override;

    NativeWindow &native() const { return *m_window; }

    void setCaption(std::string_view utf8);
    void setClientSize(int width, int height);
    void setBackColor(Color colour);
    void setFont(const Font &font);
    // The picture the desktop shows for the window (frame, task bar, switcher): the same
    // picture at several sizes, so none has to be scaled.
    void setIcon(std::span<const IconImage> images);
    void setScaleMode(ScaleMode mode) { m_scaleMode = mode; }
    ScaleMode scaleMode() const { return m_scaleMode; }
    void show();
    // Paints what has changed at once, without waiting for the next frame.
    void repaintNow();

    // Runs for every key pressed while the window has the keyboard, before the control with
    // the focus sees it; returning true keeps the key from that control.
    std::function<bool(const KeyPress &)> onKeyPress;
    // Whether onKeyPress would return true for this press now, with nothing done: it must
    // agree with onKeyPress, which some platforms consult only through this.
    std::function<bool(const KeyPress &)> takesKey;

private:
    std::unique_ptr<NativeWindow> m_window;
    ScaleMode m_scaleMode = ScaleMode::Pixels;
};

} // namespace widgets
