#pragma once
// A platform that only remembers what the layer asked of it, and lets a test speak for the
// user (a click, a mouse event on a surface). The layer's rules run on it with no toolkit, and
// so does the whole lesson when a test reads back only the controls' state and the drawing.

#include "widgets/painter.h"
#include "widgets/toolkit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace fake {

template <class Interface>
class Control : public Interface {
public:
    widgets::Rect placedAt;
    bool enabled = true, visible = true, focused = false, tabStop = true;
    std::string accessibleName, accessibleDescription;
    void place(const widgets::Rect &r) override { placedAt = r; }
    void setEnabled(bool e) override { enabled = e; }
    void setVisible(bool v) override { visible = v; }
    void setFont(const widgets::Font &) override {}
    void setColors(widgets::Color, widgets::Color) override {}
    void setFocus() override { focused = true; }
    void setTabStop(bool stop) override { tabStop = stop; }
    void setAccessibleName(std::string_view utf8) override { accessibleName = utf8; }
    void setAccessibleDescription(std::string_view utf8) override { accessibleDescription = utf8; }
};

template <class Interface>
class Surface : public Interface {
public:
    bool isShown = false;
    int flushRequests = 0;
    std::vector<widgets::Rect> repaints;
    widgets::Color back = widgets::Color::rgb(0xFFFFFF);
    void setBackColor(widgets::Color colour) override { back = colour; }
    void repaint(const widgets::Rect &r) override { repaints.push_back(r); }
    void requestFlush() override { ++flushRequests; }
    // What the platform does before it paints: the layer names the pixels that changed.
    void gather()
    {
        if (this->flush)
            this->flush();
    }
    bool shown() const override { return isShown; }
};

class Window : public Surface<widgets::NativeWindow> {
public:
    std::string caption;
    void setCaption(std::string_view utf8) override { caption = utf8; }
    void setClientSize(widgets::Size) override {}
    void setFont(const widgets::Font &) override {}
    void setIcon(std::span<const widgets::IconImage>) override {}
    void show() override { isShown = true; }
    void repaintNow() override {}
};

class Button : public Control<widgets::NativeButton> {
public:
    std::string caption;
    void setCaption(std::string_view utf8) override { caption = utf8; }
    // As a platform's button: a click on a disabled one does nothing.
    void click() override
    {
        if (enabled && clicked)
            clicked();
    }
};

class Toggle : public Control<widgets::NativeToggle> {
public:
    bool checked = false;
    std::string caption;
    void setCaption(std::string_view utf8) override { caption = utf8; }
    void setChecked(bool c) override { checked = c; }
    // The user's click: a check box toggles, an option button becomes checked; a disabled one
    // takes no click.
    void userClick(bool isCheckBox)
    {
        if (!enabled)
            return;
        checked = isCheckBox ? !checked : true;
        if (clicked)
            clicked(checked);
    }
};

class TextField : public Control<widgets::NativeTextField> {
public:
    std::string value, fieldName;
    std::string text() const override { return value; }
    void setText(std::string_view utf8) override { value = utf8; }
    void setAlignment(widgets::Align) override {}
    void setList(const std::vector<std::string> &) override {}
    void setFieldAccessibleName(std::string_view utf8) override { fieldName = utf8; }
};

class Frame : public Surface<Control<widgets::NativeFrame>> {
public:
    std::string caption;
    void setCaption(std::string_view utf8) override { caption = utf8; }
};

class Picture : public Surface<Control<widgets::NativePicture>> {
public:
    struct Segment {
        widgets::Point a, b;
        int width;
        widgets::Color colour;
    };
    int clears = 0, segments = 0;
    std::vector<Segment> drawing; // since the last clear, oldest first
    void clear() override
    {
        ++clears;
        drawing.clear();
    }
    void drawSegment(widgets::Point a, widgets::Point b, int width, widgets::Color colour) override
    {
        ++segments;
        drawing.push_back({a, b, width, colour});
    }
    // The drawing's colour at pixel (x, y): the last segment whose pen, a disc of the width's
    // diameter drawn along it, covers the pixel's centre; the back colour where none does.
    widgets::Color drawingAt(int x, int y) const
    {
        const double px = x + 0.5, py = y + 0.5;
        for (auto s = drawing.rbegin(); s != drawing.rend(); ++s) {
            const double ax = s->a.x + 0.5, ay = s->a.y + 0.5, dx = s->b.x - s->a.x, dy = s->b.y - s->a.y;
            const double length2 = dx * dx + dy * dy;
            const double along =
                length2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0) : 0;
            const double r = std::max(s->width, 1) / 2.0;
            if (std::hypot(px - ax - along * dx, py - ay - along * dy) <= r)
                return s->colour;
        }
        return back;
    }
};

class Toolkit : public widgets::Toolkit {
public:
    std::vector<widgets::NativeControl *> tabOrder;
    int passes = 0;

    std::unique_ptr<widgets::NativeWindow> createWindow() override { return std::make_unique<Window>(); }
    std::unique_ptr<widgets::NativeButton> createButton(widgets::NativeSurface &) override
    {
        return std::make_unique<Button>();
    }
    std::unique_ptr<widgets::NativeToggle> createToggle(widgets::NativeSurface &,
                                                        widgets::NativeToggle::Kind) override
    {
        return std::make_unique<Toggle>();
    }
    std::unique_ptr<widgets::NativeTextField> createTextField(widgets::NativeSurface &, bool) override
    {
        return std::make_unique<TextField>();
    }
    std::unique_ptr<widgets::NativeFrame> createFrame(widgets::NativeSurface &) override
    {
        return std::make_unique<Frame>();
    }
    std::unique_ptr<widgets::NativePicture> createPicture(widgets::NativeSurface &) override
    {
        return std::make_unique<Picture>();
    }
    void setTabOrder(const std::vector<widgets::NativeControl *> &order) override { tabOrder = order; }
    // Ten pixels a byte, twenty high.
    widgets::Size measureText(const widgets::Font &, std::string_view utf8) override
    {
        return {int(utf8.size()) * 10, 20};
    }
    // Glyphs reach two pixels above their line.
    widgets::Rect textInk(const widgets::Font &, std::string_view utf8) override
    {
        return {0, -2, int(utf8.size()) * 10, 22};
    }
    void pass(std::optional<Span>) override { ++passes; }
};

// Remembers what was painted, in order, over the whole surface.
class Painter : public widgets::Painter {
public:
    std::vector<std::string> log;
    widgets::Rect clip() const override { return {-10000, -10000, 20000, 20000}; }
    bool repaints(const widgets::Rect &) const override { return true; }
    const std::vector<widgets::Rect> &pieces() const override { return m_whole; }
    void limitTo(const std::vector<widgets::Rect> &) override {}
    void fillRect(const widgets::Rect &r, widgets::Color c) override { add("fill", r, c); }
    void line(widgets::Point a, widgets::Point b, int, widgets::Color c, bool, bool) override
    {
        add("line", widgets::Rect::spanning(a, b), c);
    }
    void rect(const widgets::Rect &r, std::optional<widgets::Color>,
              std::optional<widgets::Color> fill) override
    {
        add("rect", r, fill.value_or(widgets::Color{}));
    }
    void ellipse(const widgets::Rect &r, std::optional<widgets::Color>,
                 std::optional<widgets::Color> fill) override
    {
        add("ellipse", r, fill.value_or(widgets::Color{}));
    }
    void text(const widgets::Rect &r, std::string_view utf8, const widgets::Font &, widgets::Color c,
              widgets::Align, std::optional<widgets::Color>) override
    {
        add("text " + std::string(utf8), r, c);
    }

private:
    std::vector<widgets::Rect> m_whole{{-10000, -10000, 20000, 20000}};
    void add(const std::string &what, const widgets::Rect &r, widgets::Color c)
    {
        log.push_back(what + " " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                      std::to_string(r.width) + "x" + std::to_string(r.height) + " #" +
                      std::to_string(c.value()));
    }
};

} // namespace fake
