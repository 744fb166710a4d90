#pragma once
#include "widgets/lightcontrol.h"
#include "widgets/types.h"

#include <optional>

namespace widgets {

// A filled or hollow rectangle or circle in a box. A circle's diameter is the smaller side of
// its box, and it is centred in the box.
class Shape : public LightControl {
public:
    enum class Kind { Rectangle, Circle };
    explicit Shape(Container &container);

    float Left() const { return m_left; }
    float Top() const { return m_top; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    void setLeft(float v) { set(m_left, v); }
    void setTop(float v) { set(m_top, v); }
    void setWidth(float v) { set(m_width, v); }
    void setHeight(float v) { set(m_height, v); }
    void setGeometry(float left, float top, float width, float height);

    void setKind(Kind kind);
    void setFill(std::optional<Color> fill);     // none: hollow
    void setBorder(std::optional<Color> border); // none: no outline

    // The figure as painted, in whole pixels.
    Rect figureRect() const;
    Rect bounds() const override;
    void paint(Painter &painter) const override;

private:
    void set(float &field, float v);
    float m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    Kind m_kind = Kind::Rectangle;
    std::optional<Color> m_fill;
    std::optional<Color> m_border = Color{};
};

} // namespace widgets
