#pragma once
#include "widgets/lightcontrol.h"
#include "widgets/types.h"

#include <string>
#include <string_view>

namespace widgets {

// A caption painted on its container, opaque over its whole rectangle. An auto-sizing label
// fits its size to its caption and keeps its Left and Top.
class Label : public LightControl {
public:
    explicit Label(Container &container);

    float Left() const { return m_left; }
    float Top() const { return m_top; }
    float Width() const;
    float Height() const;
    void setLeft(float v);
    void setTop(float v);
    void setGeometry(float left, float top, float width, float height);
    const std::string &Caption() const { return m_caption; }
    void setCaption(std::string_view utf8);

    void setFont(const Font &font);
    void setColors(Color back, Color text);
    void setAlignment(Align alignment);
    void setAutoSize(bool autoSize);
    void setBorder(bool border);

    Rect bounds() const override;
    void paint(Painter &painter) const override;
    bool catchesMouse() const override { return true; }
    RectF hitRect() const override;

private:
    // An auto-size label measures its caption when its size is first needed (to paint it, to
    // hit it, to read it), not at each of the settings that lead up to it.
    void fit() const;
    void refit()
    {
        m_fitted = false;
        m_inkKnown = false;
    }
    // The label's own box, without what its glyphs may paint beyond it.
    Rect box() const;
    float m_left = 0, m_top = 0;
    mutable float m_width = 0, m_height = 0;
    mutable bool m_fitted = true;
    mutable bool m_inkKnown = false;
    mutable Rect m_ink;
    mutable int m_advance = 0;
    std::string m_caption;
    Font m_font;
    Color m_back = Color::rgb(0xFFFFFF), m_text;
    Align m_alignment = Align::Left;
    bool m_autoSize = false, m_border = false;
};

} // namespace widgets
