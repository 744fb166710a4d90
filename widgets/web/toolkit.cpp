#include "widgets/web/toolkit.h"

#include "widgets/ellipse.h"
#include "widgets/painter.h"

#include <algorithm>
#include <cmath>
#include <emscripten.h>
#include <span>
#include <string>
#include <utility>

namespace widgets::web {

namespace {

// What natives.js numbers its kinds and events.
enum Kind {
    Window = 0,
    Button = 1,
    CheckBox = 2,
    Option = 3,
    TextBox = 4,
    Combo = 5,
    FrameKind = 6,
    Picture = 7
};
enum EventKind {
    Click = 1,
    Toggle = 2,
    Press = 3,
    Move = 4,
    Release = 5,
    FontsLoaded = 6,
    Rescale = 7,
    Paint = 8,
    KeyDown = 9,
    Edited = 10, // wakes a wait; the text is read where it is needed
    Face = 11    // a text box's face is to be drawn again (its box lost the focus, its font came)
};

// clang-format off
EM_JS(int, js_create, (int kind, int parent), { return LessonNatives.create(kind, parent); });
EM_JS(void, js_destroy, (int id), { LessonNatives.destroy(id); });
EM_JS(void, js_watch_fonts, (), { LessonNatives.watchFonts(); });
EM_JS(void, js_request_frame, (), { LessonNatives.requestFrame(); });
EM_JS(void, js_write_texts, (int all), { LessonNatives.writeTexts(all !== 0); });
EM_JS(int, js_texts_waiting, (), { return LessonNatives.textsWaiting() ? 1 : 0; });
EM_JS(int, js_paint_fits, (double deadline), { return LessonNatives.paintFits(deadline) ? 1 : 0; });
EM_JS(void, js_painted, (), { LessonNatives.painted(); });
EM_JS(void, js_place, (int id, int x, int y, int w, int h), { LessonNatives.place(id, x, y, w, h); });
EM_JS(void, js_font, (int id, int px, int bold), { LessonNatives.setFont(id, px, bold); });
EM_JS(void, js_colors, (int id, int back, int text), { LessonNatives.setColors(id, back, text); });
EM_JS(void, js_back, (int id, int back), { LessonNatives.setBackColor(id, back); });
EM_JS(void, js_caption_colour, (int id, int text), { LessonNatives.setCaptionColor(id, text); });
EM_JS(void, js_enabled, (int id, int on), { LessonNatives.setEnabled(id, on); });
EM_JS(void, js_visible, (int id, int on), { LessonNatives.setVisible(id, on); });
EM_JS(void, js_caption, (int id, const char *text), { LessonNatives.setCaption(id, UTF8ToString(text)); });
EM_JS(void, js_checked, (int id, int on), { LessonNatives.setChecked(id, on); });
EM_JS(int, js_text_length, (int id), { return lengthBytesUTF8(LessonNatives.text(id)); });
EM_JS(void, js_text, (int id, char *buffer, int size), { stringToUTF8(LessonNatives.text(id), buffer, size); });
EM_JS(void, js_set_text, (int id, const char *text), { LessonNatives.setText(id, UTF8ToString(text)); });
EM_JS(void, js_alignment, (int id, int align), { LessonNatives.setAlignment(id, align); });
EM_JS(void, js_list, (int id, const char *lines), {
    var text = UTF8ToString(lines);
    LessonNatives.setList(id, text === "" ? [] : text.split("\n"));
});
EM_JS(void, js_focus, (int id), { LessonNatives.setFocus(id); });
EM_JS(void, js_tab_stop, (int id, int on), { LessonNatives.setTabStop(id, on); });
EM_JS(void, js_accessible, (int id, const char *name, const char *description), {
    LessonNatives.setAccessible(id, UTF8ToString(name), UTF8ToString(description));
});
EM_JS(void, js_icon, (const unsigned char *png, int size), { LessonNatives.addIcon(HEAPU8.slice(png, png + size)); });
EM_JS(void, js_tab_order, (const int *ids, int count), {
    LessonNatives.setTabOrder(Array.from(HEAP32.subarray(ids >> 2, (ids >> 2) + count)));
});
EM_JS(void, js_show, (int id), { LessonNatives.show(id); });
EM_JS(void, js_keys_taken, (const int *codes, int count), {
    LessonNatives.setKeysTaken(Array.from(HEAP32.subarray(codes >> 2, (codes >> 2) + count)));
});
EM_JS(void, js_begin, (int id, const int *rects, int count), {
    LessonNatives.begin(id, Array.from(HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count)));
});
EM_JS(void, js_limit, (int id, const int *rects, int count), {
    LessonNatives.limit(id, Array.from(HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count)));
});
EM_JS(void, js_end, (int id), { LessonNatives.end(id); });
EM_JS(void, js_ink, (int px, int bold, const char *text, int *out), {
    LessonNatives.ink(px, bold, UTF8ToString(text), out);
});
EM_JS(void, js_fill, (int id, int x, int y, int w, int h, int rgb), { LessonNatives.fillRect(id, x, y, w, h, rgb); });
EM_JS(void, js_spans, (int id, const int *spans, int count, int rgb), { LessonNatives.spans(id, spans, count, rgb); });
EM_JS(void, js_mapping, (int id, double *out), { LessonNatives.mapping(id, out); });
EM_JS(void, js_line, (int id, int ax, int ay, int bx, int by, int width, int rgb, int round, int dashed), {
    LessonNatives.line(id, ax, ay, bx, by, width, rgb, round, dashed);
});
EM_JS(void, js_shape, (int id, int ellipse, int x, int y, int w, int h, int outline, int fill), {
    LessonNatives.shape(id, ellipse, x, y, w, h, outline, fill);
});
EM_JS(void, js_paint_text, (int id, int x, int y, int w, int h, const char *text, int px, int bold, int rgb, int align), {
    LessonNatives.paintText(id, x, y, w, h, UTF8ToString(text), px, bold, rgb, align);
});
EM_JS(void, js_measure, (int px, int bold, const char *text, int *out), {
    LessonNatives.measure(px, bold, UTF8ToString(text), out);
});
EM_JS(void, js_clear_drawing, (int id), { LessonNatives.clearDrawing(id); });
EM_JS(void, js_segment, (int id, int ax, int ay, int bx, int by, int width, int rgb), {
    LessonNatives.segment(id, ax, ay, bx, by, width, rgb);
});
// clang-format on

int rgb(Color c)
{
    return static_cast<int>(c.value());
}

int alignCode(Align a)
{
    return a == Align::Center ? 1 : a == Align::Right ? 2 : 0;
}

} // namespace

// Every native part: one element (or the stage) in natives.js, known there by its number.
class WebNative {
public:
    WebNative(WebToolkit &toolkit, int kind, int parent) : m_toolkit(toolkit), m_id(js_create(kind, parent))
    {
        m_toolkit.enrol(m_id, this);
    }
    virtual ~WebNative()
    {
        m_toolkit.withdraw(m_id);
        js_destroy(m_id);
    }
    WebNative(const WebNative &) = delete;
    WebNative &operator=(const WebNative &) = delete;
    virtual void event(const Event &) {}
    int id() const { return m_id; }

protected:
    WebToolkit &m_toolkit;
    int m_id;
};

int idOf(NativeSurface &surface)
{
    auto *native = dynamic_cast<WebNative *>(&surface);
    return native ? native->id() : 0;
}

// A container's surface: its light canvas, repainted in the parts the layer asks for.
class WebSurface {
public:
    WebSurface(WebToolkit &toolkit, NativeSurface &owner, int id)
        : m_toolkit(toolkit), m_owner(owner), m_id(id)
    {
        m_toolkit.adopt(*this);
    }
    ~WebSurface() { m_toolkit.forget(*this); }
    WebSurface(const WebSurface &) = delete;
    WebSurface &operator=(const WebSurface &) = delete;

    NativeSurface &owner() { return m_owner; }
    int id() const { return m_id; }
    Size size() const { return m_size; }
    void setSize(Size s) { m_size = s; }
    void repaint(const Rect &r) { m_toolkit.repaintLater(*this, r); }
    void repaintAll() { repaint(Rect{0, 0, m_size.width, m_size.height}); }

    void mouse(const Event &e)
    {
        if (!m_owner.mouse)
            return;
        MouseEvent m;
        m.kind = e.kind == Press     ? MouseEvent::Kind::Press
                 : e.kind == Release ? MouseEvent::Kind::Release
                                     : MouseEvent::Kind::Move;
        m.button = static_cast<std::int16_t>(e.button);
        m.buttons = static_cast<std::int16_t>(e.buttons);
        m.shift = static_cast<std::int16_t>(e.shift);
        m.position = PointF{e.x, e.y};
        m_owner.mouse(m);
    }

private:
    WebToolkit &m_toolkit;
    NativeSurface &m_owner;
    int m_id;
    Size m_size;
};

namespace {

// Where a surface's design pixels land on its canvas's device pixels: design x at device
// x * ratio + dx (likewise y), as the canvas's transform has it.
struct DeviceMap {
    double ratio = 1, dx = 0, dy = 0;

    static DeviceMap of(int id)
    {
        double m[3] = {1, 0, 0};
        js_mapping(id, m);
        return {m[0], m[1], m[2]};
    }
    // (a position a hair off a whole device pixel, from the ratio's rounding, counts as on it)
    static int down(double v) { return static_cast<int>(std::floor(v + 1e-6)); }
    static int up(double v) { return static_cast<int>(std::ceil(v - 1e-6)); }
    static int nearest(double v) { return static_cast<int>(std::lround(v)); }

    // Every device pixel the design rectangle touches, if only in part.
    Rect touched(const Rect &r) const
    {
        const int l = down(r.x * ratio + dx), t = down(r.y * ratio + dy);
        return {l, t, up((r.x + r.width) * ratio + dx) - l, up((r.y + r.height) * ratio + dy) - t};
    }
    // Every design pixel that touches the device rectangle, if only in part.
    Rect covering(const Rect &d) const
    {
        const int l = down((d.x - dx) / ratio), t = down((d.y - dy) / ratio);
        return {l, t, up((d.x + d.width - dx) / ratio) - l, up((d.y + d.height - dy) / ratio) - t};
    }
    // The device pixels whose middles the design pixels cover: where a figure of whole design
    // pixels lands as one of whole device pixels.
    Rect nearestPixels(const Rect &r) const
    {
        const int l = nearest(r.x * ratio + dx), t = nearest(r.y * ratio + dy);
        return {l, t, nearest((r.x + r.width) * ratio + dx) - l, nearest((r.y + r.height) * ratio + dy) - t};
    }
};

// Paints on a surface's light canvas, within the parts being repainted: `parts` in design
// pixels, each with the device pixels (`device`) that are cleared and repainted for it.
class WebPainter : public Painter {
public:
    WebPainter(int id, std::vector<Rect> parts, std::vector<Rect> device, DeviceMap map)
        : m_id(id), m_parts(std::move(parts)), m_device(std::move(device)), m_map(map), m_active(m_parts)
    {
        m_clip = spanOf(m_active);
    }
    Rect clip() const override { return m_clip; }
    bool repaints(const Rect &r) const override
    {
        return std::any_of(m_active.begin(), m_active.end(), [&r](const Rect &p) { return p.intersects(r); });
    }
    const std::vector<Rect> &pieces() const override { return m_parts; }
    void limitTo(const std::vector<Rect> &somePieces) override
    {
        m_active = somePieces;
        m_clip = spanOf(m_active);
        std::vector<int> flat;
        for (const Rect &r : m_active) {
            const auto at = std::find(m_parts.begin(), m_parts.end(), r);
            const Rect d = at != m_parts.end() ? m_device[static_cast<std::size_t>(at - m_parts.begin())]
                                               : m_map.touched(r);
            flat.insert(flat.end(), {d.x, d.y, d.width, d.height});
        }
        js_limit(m_id, flat.data(), static_cast<int>(m_active.size()));
    }
    void fillRect(const Rect &r, Color colour) override
    {
        js_fill(m_id, r.x, r.y, r.width, r.height, rgb(colour));
    }
    void line(Point a, Point b, int width, Color colour, bool roundEnds, bool dashed) override
    {
        js_line(m_id, a.x, a.y, b.x, b.y, width, rgb(colour), roundEnds, dashed);
    }
    void rect(const Rect &r, std::optional<Color> outline, std::optional<Color> fill) override
    {
        js_shape(m_id, 0, r.x, r.y, r.width, r.height, outline ? rgb(*outline) : -1, fill ? rgb(*fill) : -1);
    }
    // Painted in whole device pixels, row by row, so that a circle has the desktop's
    // unsmoothed edge at every scale instead of the canvas's smoothed one: the ellipse of the
    // size it has on the screen, its ring as many device pixels wide as a design pixel is
    // (rounded). Rows of design pixels would land between device pixels at a fractional scale
    // and leave seams of half-covered pixels. At one device pixel a design pixel this is the
    // desktop's own figure.
    void ellipse(const Rect &r, std::optional<Color> outline, std::optional<Color> fill) override
    {
        if (r.width < 0 || r.height < 0)
            return;
        const Rect d = m_map.nearestPixels({r.x, r.y, r.width + 1, r.height + 1});
        const int ring = std::max(1, DeviceMap::nearest(m_map.ratio));
        const EllipseSpans outer = ellipseSpans({d.x, d.y, d.width - 1, d.height - 1});
        const int in = ring - 1;
        const EllipseSpans inner =
            ellipseSpans({d.x + in, d.y + in, d.width - 1 - 2 * in, d.height - 1 - 2 * in});
        std::vector<Span> inside = inner.inside;
        std::vector<Span> edge;
        if (ring == 1) {
            edge = outer.outline;
        } else {
            // Per row, the outer figure's extent less what the inner one fills.
            std::vector<Span> whole;
            for (const Span &s : outer.outline) {
                if (!whole.empty() && whole.back().y == s.y)
                    whole.back().x1 = std::max(whole.back().x1, s.x1);
                else
                    whole.push_back(s);
            }
            auto filled = inside.begin();
            for (const Span &w : whole) {
                while (filled != inside.end() && filled->y < w.y)
                    ++filled;
                if (filled == inside.end() || filled->y != w.y) {
                    edge.push_back(w);
                    continue;
                }
                if (filled->x0 > w.x0)
                    edge.push_back({w.y, w.x0, filled->x0 - 1});
                if (filled->x1 < w.x1)
                    edge.push_back({w.y, filled->x1 + 1, w.x1});
            }
        }
        if (fill)
            paintSpans(inside, *fill);
        if (outline)
            paintSpans(edge, *outline);
    }
    // The canvas draws text fast enough that the plain colour beneath it need not be used.
    void text(const Rect &r, std::string_view utf8, const Font &font, Color colour, Align align,
              std::optional<Color>) override
    {
        const std::string s(utf8);
        js_paint_text(m_id, r.x, r.y, r.width, r.height, s.c_str(), font.pixelSize(), font.bold, rgb(colour),
                      alignCode(align));
    }

private:
    void paintSpans(const std::vector<Span> &spans, Color colour)
    {
        std::vector<int> flat;
        flat.reserve(spans.size() * 3);
        for (const Span &s : spans)
            flat.insert(flat.end(), {s.x0, s.y, s.x1 - s.x0 + 1});
        js_spans(m_id, flat.data(), static_cast<int>(spans.size()), rgb(colour));
    }

    static Rect spanOf(const std::vector<Rect> &rects)
    {
        Rect span;
        for (const Rect &r : rects) {
            if (span.isEmpty()) {
                span = r;
                continue;
            }
            const int l = std::min(span.x, r.x), t = std::min(span.y, r.y);
            const int rr = std::max(span.x + span.width, r.x + r.width);
            const int b = std::max(span.y + span.height, r.y + r.height);
            span = {l, t, rr - l, b - t};
        }
        return span;
    }

    int m_id;
    std::vector<Rect> m_parts;
    std::vector<Rect> m_device;
    DeviceMap m_map;
    std::vector<Rect> m_active;
    Rect m_clip;
};

// The parts to repaint as rectangles that do not overlap: overlapping ones are joined into the
// rectangle spanning both, until none overlap.
std::vector<Rect> separateParts(std::vector<Rect> parts)
{
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < parts.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                if (parts[i].intersects(parts[j])) {
                    const Rect &a = parts[i], &b = parts[j];
                    const int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
                    const int r = std::max(a.x + a.width, b.x + b.width);
                    const int bottom = std::max(a.y + a.height, b.y + b.height);
                    parts[i] = {l, t, r - l, bottom - t};
                    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
    }
    return parts;
}

template <class Interface>
class WebControl : public Interface, public WebNative {
public:
    WebControl(WebToolkit &toolkit, int kind, int parent) : WebNative(toolkit, kind, parent) {}
    void place(const Rect &r) override
    {
        m_rect = r;
        js_place(m_id, r.x, r.y, r.width, r.height);
    }
    // A control's state is what the key hook may look at: its answer is asked again.
    void setEnabled(bool enabled) override
    {
        m_toolkit.keysMayChange();
        js_enabled(m_id, enabled);
    }
    void setVisible(bool visible) override
    {
        m_toolkit.keysMayChange();
        js_visible(m_id, visible);
    }
    void setFont(const Font &font) override { js_font(m_id, font.pixelSize(), font.bold); }
    void setColors(Color back, Color text) override { js_colors(m_id, rgb(back), rgb(text)); }
    void setFocus() override
    {
        m_toolkit.keysMayChange();
        js_focus(m_id);
    }
    void setTabStop(bool stop) override { js_tab_stop(m_id, stop); }
    void setAccessibleName(std::string_view utf8) override
    {
        m_name = utf8;
        js_accessible(m_id, m_name.c_str(), m_description.c_str());
    }
    void setAccessibleDescription(std::string_view utf8) override
    {
        m_description = utf8;
        js_accessible(m_id, m_name.c_str(), m_description.c_str());
    }

protected:
    Rect m_rect;
    std::string m_name;
    std::string m_description;
};

class WebButton : public WebControl<NativeButton> {
public:
    WebButton(WebToolkit &toolkit, int parent) : WebControl(toolkit, Button, parent) {}
    void setCaption(std::string_view utf8) override { js_caption(m_id, std::string(utf8).c_str()); }
    void setEnabled(bool enabled) override
    {
        m_enabled = enabled;
        WebControl::setEnabled(enabled);
    }
    void click() override
    {
        if (m_enabled && clicked)
            clicked();
    }
    void event(const Event &e) override
    {
        if (e.kind == Click && clicked)
            clicked();
    }

private:
    bool m_enabled = true;
};

class WebToggle : public WebControl<NativeToggle> {
public:
    WebToggle(WebToolkit &toolkit, int parent, bool option)
        : WebControl(toolkit, option ? Option : CheckBox, parent)
    {}
    void setCaption(std::string_view utf8) override { js_caption(m_id, std::string(utf8).c_str()); }
    void setChecked(bool checked) override
    {
        m_toolkit.keysMayChange();
        js_checked(m_id, checked);
    }
    void event(const Event &e) override
    {
        if (e.kind == Toggle && clicked)
            clicked(e.button != 0);
    }
};

class WebTextField : public WebControl<NativeTextField> {
public:
    WebTextField(WebToolkit &toolkit, int parent, bool withList)
        : WebControl(toolkit, withList ? Combo : TextBox, parent), m_parent(parent), m_faced(!withList)
    {}
    // A text box without the focus shows its text by a face its container paints beneath it
    // (natives.js): whatever changes where it is or how it looks repaints its rectangle there,
    // where it was and where it is.
    void place(const Rect &r) override
    {
        repaintFace();
        WebControl::place(r);
        repaintFace();
    }
    void setVisible(bool visible) override
    {
        WebControl::setVisible(visible);
        repaintFace();
    }
    void setFont(const Font &font) override
    {
        WebControl::setFont(font);
        repaintFace();
    }
    void setColors(Color back, Color text) override
    {
        WebControl::setColors(back, text);
        repaintFace();
    }
    // (a box whose face could not be drawn by itself: its container repaints it)
    void event(const Event &e) override
    {
        if (e.kind == Face)
            repaintFace();
    }
    std::string text() const override
    {
        std::string s(static_cast<std::size_t>(js_text_length(m_id)) + 1, '\0');
        js_text(m_id, s.data(), static_cast<int>(s.size()));
        s.pop_back();
        return s;
    }
    // A new text redraws the face alone, with the frame's paint (natives.js).
    void setText(std::string_view utf8) override { js_set_text(m_id, std::string(utf8).c_str()); }
    void setAlignment(Align align) override
    {
        js_alignment(m_id, alignCode(align));
        repaintFace();
    }
    void setList(const std::vector<std::string> &entries) override
    {
        std::string lines;
        for (const std::string &entry : entries) {
            if (!lines.empty())
                lines.push_back('\n');
            lines += entry;
        }
        js_list(m_id, lines.c_str());
    }
    // The element is its own edit field.
    void setFieldAccessibleName(std::string_view utf8) override { setAccessibleName(utf8); }

private:
    void repaintFace()
    {
        if (m_faced)
            m_toolkit.repaintOn(m_parent, m_rect);
    }
    int m_parent;
    bool m_faced;
};

// A key press as the page's key listener numbers it: the key, the character it types and the
// flags (1 modified, 2 repeat, 4 in a text field).
int keyCode(const KeyPress &press)
{
    return static_cast<int>(press.key) << 24 | static_cast<int>(press.character) << 3 |
           (press.modified ? 1 : 0) | (press.repeat ? 2 : 0) | (press.inTextField ? 4 : 0);
}

class WebWindow : public NativeWindow, public WebNative {
public:
    explicit WebWindow(WebToolkit &toolkit) : WebNative(toolkit, Window, 0), m_surface(toolkit, *this, m_id)
    {
        m_toolkit.takeKeysFrom([this] { return keysTaken(); });
    }
    ~WebWindow() override { m_toolkit.takeKeysFrom({}); }
    // The presses the program's key hook would keep from the focused control now. The page
    // meets keys while the program waits, so it cannot ask then: it is told before. Every
    // key the layer names and every printable ASCII character, with each set of flags.
    std::vector<int> keysTaken() const
    {
        std::vector<int> codes;
        if (!takesKey)
            return codes;
        auto offer = [&](Key key, char32_t character) {
            for (int flags = 0; flags < 8; ++flags) {
                KeyPress press;
                press.key = key;
                press.character = character;
                press.modified = (flags & 1) != 0;
                press.repeat = (flags & 2) != 0;
                press.inTextField = (flags & 4) != 0;
                if (takesKey(press))
                    codes.push_back(keyCode(press));
            }
        };
        for (int k = static_cast<int>(Key::PageDown); k <= static_cast<int>(Key::Tab); ++k)
            offer(static_cast<Key>(k), static_cast<Key>(k) == Key::Space ? U' ' : 0);
        for (char32_t c = U'!'; c <= U'~'; ++c)
            offer(Key::Other, c);
        return codes;
    }
    void setBackColor(Color colour) override { js_back(m_id, rgb(colour)); }
    void repaint(const Rect &r) override { m_surface.repaint(r); }
    void requestFlush() override { m_toolkit.flushLater(m_surface); }
    bool shown() const override { return m_shown; }
    void setCaption(std::string_view utf8) override { js_caption(m_id, std::string(utf8).c_str()); }
    void setClientSize(Size size) override { m_surface.setSize(size); }
    void setFont(const Font &font) override { js_font(m_id, font.pixelSize(), font.bold); }
    // The page's icon in the browser's tab, at every size given.
    void setIcon(std::span<const IconImage> images) override
    {
        for (const IconImage &image : images)
            js_icon(image.png.data(), static_cast<int>(image.png.size()));
    }
    void event(const Event &e) override
    {
        if (e.kind != KeyDown || !keyPressed)
            return;
        KeyPress press;
        press.key = static_cast<Key>(e.button);
        press.character = static_cast<char32_t>(e.buttons);
        press.modified = (e.shift & 1) != 0;
        press.repeat = (e.shift & 2) != 0;
        press.inTextField = (e.shift & 4) != 0;
        keyPressed(press);
    }
    void show() override
    {
        m_shown = true;
        js_show(m_id);
        m_toolkit.windowShown();
    }
    void repaintNow() override { m_toolkit.paintPending(); }

private:
    WebSurface m_surface;
    bool m_shown = false;
};

class WebFrame : public WebControl<NativeFrame> {
public:
    WebFrame(WebToolkit &toolkit, int parent)
        : WebControl(toolkit, FrameKind, parent), m_surface(toolkit, *this, m_id)
    {}
    void place(const Rect &r) override
    {
        WebControl::place(r);
        m_surface.setSize({r.width, r.height});
        m_surface.repaintAll();
    }
    void setBackColor(Color colour) override { js_back(m_id, rgb(colour)); }
    void repaint(const Rect &r) override { m_surface.repaint(r); }
    void requestFlush() override { m_toolkit.flushLater(m_surface); }
    bool shown() const override { return true; }
    void setCaption(std::string_view utf8) override { js_caption(m_id, std::string(utf8).c_str()); }
    // The back colour comes through setBackColor; the text colour is the caption's.
    void setColors(Color, Color text) override { js_caption_colour(m_id, rgb(text)); }

private:
    WebSurface m_surface;
};

class WebPicture : public WebControl<NativePicture> {
public:
    WebPicture(WebToolkit &toolkit, int parent)
        : WebControl(toolkit, Picture, parent), m_surface(toolkit, *this, m_id)
    {}
    void place(const Rect &r) override
    {
        WebControl::place(r);
        m_surface.setSize({std::max(0, r.width - 2 * border), std::max(0, r.height - 2 * border)});
        m_surface.repaintAll();
    }
    void setBackColor(Color colour) override { js_back(m_id, rgb(colour)); }
    void repaint(const Rect &r) override { m_surface.repaint(r); }
    void requestFlush() override { m_toolkit.flushLater(m_surface); }
    bool shown() const override { return true; }
    void clear() override { js_clear_drawing(m_id); }
    void drawSegment(Point a, Point b, int width, Color colour) override
    {
        js_segment(m_id, a.x, a.y, b.x, b.y, width, rgb(colour));
    }
    void event(const Event &e) override { m_surface.mouse(e); }

private:
    WebSurface m_surface;
};

} // namespace

WebToolkit::WebToolkit() : m_loop([this](const Event &e) { handle(e); })
{
    js_watch_fonts();
}

WebToolkit::~WebToolkit() = default;

void WebToolkit::enrol(int id, WebNative *native)
{
    m_natives[id] = native;
}

void WebToolkit::withdraw(int id)
{
    m_natives.erase(id);
}

void WebToolkit::adopt(WebSurface &surface)
{
    m_surfaces.push_back(&surface);
}

void WebToolkit::repaintLater(WebSurface &surface, const Rect &r)
{
    if (!r.isEmpty())
        m_dirty[&surface].push_back(r);
}

void WebToolkit::repaintOn(int surfaceId, const Rect &r)
{
    for (WebSurface *surface : m_surfaces) {
        if (surface->id() == surfaceId) {
            repaintLater(*surface, r);
            return;
        }
    }
}

void WebToolkit::windowShown()
{
    m_shown = true;
    keysMayChange();
    for (WebSurface *surface : m_surfaces)
        surface->repaintAll();
    paintPending();
}

void WebToolkit::flushLater(WebSurface &surface)
{
    if (std::find(m_flush.begin(), m_flush.end(), &surface) == m_flush.end())
        m_flush.push_back(&surface);
}

void WebToolkit::forget(WebSurface &surface)
{
    m_dirty.erase(&surface);
    m_flush.erase(std::remove(m_flush.begin(), m_flush.end(), &surface), m_flush.end());
    m_surfaces.erase(std::remove(m_surfaces.begin(), m_surfaces.end(), &surface), m_surfaces.end());
}

void WebToolkit::paintPending()
{
    // The text boxes' new texts land in the same frame as the canvases' new pixels.
    const bool texts = js_texts_waiting() != 0;
    js_write_texts(0);
    // Nothing shows before the window does; everything is painted at its show.
    if (!m_shown)
        return;
    // First the layer names what changed on the surfaces that asked.
    auto flushing = std::move(m_flush);
    m_flush.clear();
    for (WebSurface *surface : flushing)
        if (surface->owner().flush)
            surface->owner().flush();
    if (m_dirty.empty()) {
        if (texts)
            js_painted();
        return;
    }
    js_painted();
    auto dirty = std::move(m_dirty);
    m_dirty.clear();
    for (auto &[surface, rawParts] : dirty) {
        std::vector<Rect> parts = separateParts(std::move(rawParts));
        // At a fractional scale a part's edges fall inside device pixels that the controls
        // beside it touch too: the whole of each such pixel is cleared and repainted, by every
        // control that touches it, or a smoothed edge would be left half there.
        const DeviceMap map = DeviceMap::of(surface->id());
        std::vector<Rect> device;
        std::vector<int> flat;
        for (Rect &r : parts) {
            device.push_back(map.touched(r));
            r = map.covering(device.back());
            const Rect &d = device.back();
            flat.insert(flat.end(), {d.x, d.y, d.width, d.height});
        }
        js_begin(surface->id(), flat.data(), static_cast<int>(parts.size()));
        if (surface->owner().paint) {
            WebPainter painter(surface->id(), std::move(parts), std::move(device), map);
            surface->owner().paint(painter);
        }
        js_end(surface->id());
    }
}

std::unique_ptr<NativeWindow> WebToolkit::createWindow()
{
    return std::make_unique<WebWindow>(*this);
}

std::unique_ptr<NativeButton> WebToolkit::createButton(NativeSurface &parent)
{
    return std::make_unique<WebButton>(*this, idOf(parent));
}

std::unique_ptr<NativeToggle> WebToolkit::createToggle(NativeSurface &parent, NativeToggle::Kind kind)
{
    return std::make_unique<WebToggle>(*this, idOf(parent), kind == NativeToggle::Kind::OptionButton);
}

std::unique_ptr<NativeTextField> WebToolkit::createTextField(NativeSurface &parent, bool withList)
{
    return std::make_unique<WebTextField>(*this, idOf(parent), withList);
}

std::unique_ptr<NativeFrame> WebToolkit::createFrame(NativeSurface &parent)
{
    return std::make_unique<WebFrame>(*this, idOf(parent));
}

std::unique_ptr<NativePicture> WebToolkit::createPicture(NativeSurface &parent)
{
    return std::make_unique<WebPicture>(*this, idOf(parent));
}

void WebToolkit::setTabOrder(const std::vector<NativeControl *> &order)
{
    std::vector<int> ids;
    for (NativeControl *control : order) {
        if (auto *native = dynamic_cast<WebNative *>(control))
            ids.push_back(native->id());
    }
    js_tab_order(ids.data(), static_cast<int>(ids.size()));
}

Size WebToolkit::measureText(const Font &font, std::string_view utf8)
{
    int out[2] = {};
    js_measure(font.pixelSize(), font.bold, std::string(utf8).c_str(), out);
    return Size{out[0], out[1]};
}

Rect WebToolkit::textInk(const Font &font, std::string_view utf8)
{
    int out[4] = {};
    js_ink(font.pixelSize(), font.bold, std::string(utf8).c_str(), out);
    return Rect{out[0], out[1], out[2], out[3]};
}

void WebToolkit::handle(const Event &e)
{
    // What the program does on a click, a key or an edit may change the key hook's answer; a
    // pointer moving only draws, and a run wakes to nothing else, so its steps ask nothing.
    if (e.kind != Move && e.kind != Paint)
        keysMayChange();
    if (e.kind == FontsLoaded) {
        m_fontsReady = true;
        return;
    }
    if (e.kind == Paint) {
        paintPending();
        return;
    }
    if (e.kind == Rescale) {
        // The canvases have new backing stores at the new scale: all of them afresh.
        for (WebSurface *surface : m_surfaces)
            surface->repaintAll();
        return;
    }
    auto it = m_natives.find(e.target);
    if (it != m_natives.end())
        it->second->event(e);
}

void WebToolkit::takeKeysFrom(std::function<std::vector<int>()> keysTaken)
{
    m_keysTakenNow = std::move(keysTaken);
    keysMayChange();
}

void WebToolkit::tellKeysTaken()
{
    // The hook is asked about some 800 presses: only when its answer may have changed.
    if (!m_keysMayChange)
        return;
    m_keysMayChange = false;
    std::vector<int> codes = m_keysTakenNow ? m_keysTakenNow() : std::vector<int>();
    if (codes == m_keysTaken)
        return;
    m_keysTaken = std::move(codes);
    js_keys_taken(m_keysTaken.data(), static_cast<int>(m_keysTaken.size()));
}

bool WebToolkit::changed() const
{
    return !m_dirty.empty() || !m_flush.empty() || js_texts_waiting() != 0;
}

void WebToolkit::pass(std::optional<Span> block)
{
    // The wait is measured from the pass's start, the paint below included.
    const double deadline =
        block ? EventLoop::now() + static_cast<double>(block->count()) / 1000.0 : INFINITY;
    // Keys reach the page only while the program waits: before it does, the page learns which
    // of them the program will keep from the focused control, to keep their browser meaning
    // from them too (Space ticking a check box, Right scrolling).
    if (!block || block->count() > 0)
        tellKeysTaken();
    // A step's changes are painted before its wait when the display has taken the last paint,
    // so that they go out with the next frame: a run at 20 ms a step then costs one frame a
    // step, early in its wait, not a frame to ask for the paint and another to show it. In a
    // wait of less than half a frame, only when that frame's work on the page's thread is over
    // by the deadline (the page judges it; widgets/web/natives.js).
    // A pass that does not wait paints nothing here: the last pass of a step's wait comes
    // after its deadline, and a paint there would hold up the next step; the next step's
    // wait takes it.
    const bool waits = !block || block->count() > 0;
    if (m_shown && waits && changed() && js_paint_fits(deadline) != 0)
        paintPending();
    if (block && block->count() <= 0) {
        m_loop.processPendingEvents();
    } else if (block) {
        m_loop.waitForEvents(deadline);
    } else {
        // The program waits for the user: every text box's element holds its text, as a
        // screen reader reads it, and its face shows it first.
        if (m_shown && changed())
            paintPending();
        js_write_texts(1);
        m_loop.waitForAnyEvent();
    }
    // What changed since is painted in the next display frame, all at once.
    if (m_shown && changed())
        js_request_frame();
}

} // namespace widgets::web
