#pragma once
// The one window: a top-level container whose client area holds every other control.

#include "widgets/container.h"
#include "widgets/toolkit.h"

#include <memory>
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
    void setScaleMode(ScaleMode mode) { m_scaleMode = mode; }
    ScaleMode scaleMode() const { return m_scaleMode; }
    void show();
    // Paints what has changed at once, without waiting for the next frame.
    void repaintNow();

private:
    std::unique_ptr<NativeWindow> m_window;
    ScaleMode m_scaleMode = ScaleMode::Pixels;
};

} // namespace widgets
