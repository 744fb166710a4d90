#pragma once
#include "widgets/lightcontrol.h"
#include "widgets/types.h"

#include <cstdint>
#include <vector>

namespace widgets {

// A straight line between two end points, in its container's pixels.
class Line : public LightControl {
public:
    explicit Line(Container &container);

    float X1() const { return m_x1; }
    float Y1() const { return m_y1; }
    float X2() const { return m_x2; }
    float Y2() const { return m_y2; }
    void setX1(float v) { set(m_x1, v); }
    void setY1(float v) { set(m_y1, v); }
    void setX2(float v) { set(m_x2, v); }
    void setY2(float v) { set(m_y2, v); }
    void setEnds(float x1, float y1, float x2, float y2);

    std::int16_t BorderWidth() const { return m_width; }
    void setBorderWidth(std::int16_t width);
    Color color() const { return m_colour; }
    void setColor(Color colour);
    bool dashed() const { return m_dashed; }
    void setDashed(bool dashed);

    // The same end points, colour, width and style as `other` (loading an array element).
    void copyFrom(const Line &other);

    Rect bounds() const override;
    bool touches(const Rect &r) const override;
    void paint(Painter &painter) const override;

protected:
    void covered(std::vector<Rect> &out) const override;
    void changesSinceShown(std::vector<Rect> &out, bool shownVisible, bool nowVisible) override;

private:
    // What decides the pixels: the end pixels, the width, the colour and the style.
    struct Look {
        Point a, b;
        int width = 1;
        Color colour;
        bool dashed = false;
        bool straight() const { return a.x == b.x || a.y == b.y; }
        // A straight line's pixels, all of them inside this rect (dashes leave gaps in it).
        Rect straightRect() const;
        // Rects along a slanted line that hold its every pixel.
        void band(std::vector<Rect> &out) const;
        bool bandTouches(const Rect &r) const;
        // Whether both slanted lines are longer across than down, or both the other way.
        bool sameAxis(const Look &other) const;
        friend bool operator==(const Look &, const Look &) = default;
    };
    const Look &look() const;
    // Every change of what decides the pixels goes through here.
    void lookChanged();
    void set(float &field, float v);
    void paintStraight(Painter &painter, Point a, Point b) const;
    Look m_shown;
    mutable Look m_look; // the present one, while m_lookKnown
    mutable bool m_lookKnown = false;
    float m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    std::int16_t m_width = 1;
    Color m_colour;
    bool m_dashed = false;
};

} // namespace widgets
