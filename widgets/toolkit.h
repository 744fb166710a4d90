#pragma once
// The seam between the layer's rules and a platform. A platform gives each windowed control a
// native control of its kind (create, place, show, focus, text or value, events back), a
// surface for every container on which the layer paints its light controls, the measure of a
// text, and the event source with its waker. Everything above this seam is the same on every
// platform; a platform only carries out what the layer decides.

#include "widgets/keys.h"
#include "widgets/types.h"
#include "widgets/windowicon.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace widgets {

class Painter;

// A mouse event as a platform reports it to the container it arrived at, in that container's
// pixels. button: the one that went down or up (1 left, 2 right, 4 middle; 0 for a move);
// buttons: those held once the event is over; shift: 1 Shift, 2 Ctrl, 4 Alt.
struct MouseEvent {
    enum class Kind { Press, Move, Release };
    Kind kind = Kind::Move;
    std::int16_t button = 0;
    std::int16_t buttons = 0;
    std::int16_t shift = 0;
    PointF position;
};

// Every windowed control's native part.
class NativeControl {
public:
    virtual ~NativeControl() = default;
    // Outer geometry in the container's whole pixels.
    virtual void place(const Rect &r) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setFont(const Font &font) = 0;
    // The background and, where the control has one, the text colour.
    virtual void setColors(Color back, Color text) = 0;
    virtual void setFocus() = 0;
    // Whether the Tab key stops here (it always can be clicked into).
    virtual void setTabStop(bool stop) = 0;
    // What a screen reader says for the control: its name, and a short description.
    virtual void setAccessibleName(std::string_view utf8) = 0;
    virtual void setAccessibleDescription(std::string_view utf8) = 0;
};

// A container's surface: the platform paints its own background (the window's colour, the
// picture box's drawing), then lets the layer paint the light controls through `paint`, then
// shows the windowed controls above. Mouse events that reach the surface go to `mouse`.
class NativeSurface {
public:
    virtual ~NativeSurface() = default;
    virtual void setBackColor(Color colour) = 0;
    // Repaint these pixels soon (at the latest at the next pass over the events).
    virtual void repaint(const Rect &r) = 0;
    // Whether the surface stands on the screen (before the window is first shown it does not).
    virtual bool shown() const = 0;
    // Call `flush` before the next paint of the window, for the layer to name what to repaint.
    virtual void requestFlush() = 0;
    std::function<void()> flush;
    std::function<void(Painter &)> paint;
    std::function<void(const MouseEvent &)> mouse;
};

class NativeWindow : public NativeSurface {
public:
    virtual void setCaption(std::string_view utf8) = 0;
    virtual void setClientSize(Size size) = 0;
    virtual void setFont(const Font &font) = 0;
    // The same picture at several sizes.
    virtual void setIcon(std::span<const IconImage> images) = 0;
    virtual void show() = 0;
    // Paints what has changed at once, without waiting for the next frame.
    virtual void repaintNow() = 0;
    // The window was closed from its frame.
    std::function<void()> closed;
    // A key was pressed while the window has the keyboard, before the control with the focus
    // sees it; returning true keeps the key from that control. Each press comes once.
    std::function<bool(const KeyPress &)> keyPressed;
    // Whether keyPressed would keep this press from the control now, asked without acting on
    // it. A platform that must settle a key's own meaning before the program has seen the key
    // (the browser, whose callbacks only queue events) asks this for the keys it may meet
    // before the program waits, and may keep the answers until a control is enabled, shown,
    // checked or focused, or the program has handled an event other than a pointer move: the
    // answer may depend on those, not on texts written or pictures painted.
    std::function<bool(const KeyPress &)> takesKey;
};

class NativeButton : public NativeControl {
public:
    virtual void setCaption(std::string_view utf8) = 0;
    // Clicks the button as the user would: `clicked` runs if it is enabled.
    virtual void click() = 0;
    // A click the user made on the enabled button (mouse, or a key while it has the focus).
    std::function<void()> clicked;
};

// A check box or an option button.
class NativeToggle : public NativeControl {
public:
    enum class Kind { CheckBox, OptionButton };
    virtual void setCaption(std::string_view utf8) = 0;
    // Shows the state; reports nothing back.
    virtual void setChecked(bool checked) = 0;
    // The user clicked it; `checked` is the state the click left it in.
    std::function<void(bool checked)> clicked;
};

// A single-line text field: a text box, or a combo box's edit field with its list.
class NativeTextField : public NativeControl {
public:
    virtual std::string text() const = 0;
    virtual void setText(std::string_view utf8) = 0;
    virtual void setAlignment(Align align) = 0;
    // The drop-down list of a combo box (a text box has none).
    virtual void setList(const std::vector<std::string> &entries) = 0;
    // What a screen reader calls the edit field inside a combo box (a text box is its field).
    virtual void setFieldAccessibleName(std::string_view utf8) = 0;
};

class NativeFrame : public NativeControl, public NativeSurface {
public:
    virtual void setCaption(std::string_view utf8) = 0;
};

// The picture box: a sunken border around a client surface with a persistent drawing.
class NativePicture : public NativeControl, public NativeSurface {
public:
    static constexpr int border = 2;
    // Erases the drawing: the back colour shows again.
    virtual void clear() = 0;
    // A solid segment into the drawing; the layer asks for the repaint itself.
    virtual void drawSegment(Point a, Point b, int width, Color colour) = 0;
};

class Toolkit {
public:
    virtual ~Toolkit() = default;

    // Controls, each created on its container's surface and shown.
    virtual std::unique_ptr<NativeWindow> createWindow() = 0;
    virtual std::unique_ptr<NativeButton> createButton(NativeSurface &parent) = 0;
    virtual std::unique_ptr<NativeToggle> createToggle(NativeSurface &parent, NativeToggle::Kind kind) = 0;
    virtual std::unique_ptr<NativeTextField> createTextField(NativeSurface &parent, bool withList) = 0;
    virtual std::unique_ptr<NativeFrame> createFrame(NativeSurface &parent) = 0;
    virtual std::unique_ptr<NativePicture> createPicture(NativeSurface &parent) = 0;
    // The Tab key moves through these in this order.
    virtual void setTabOrder(const std::vector<NativeControl *> &order) = 0;

    // The size of one line of text in the font.
    virtual Size measureText(const Font &font, std::string_view utf8) = 0;
    // The pixels its glyphs may touch when drawn with the line's top-left at (0, 0), a pixel to
    // spare on every side: a face may reach above its line or beyond its advance.
    virtual Rect textInk(const Font &font, std::string_view utf8) = 0;

    // The event source: one pass over the pending events, running their handlers. With a
    // limit of 0 the pass returns at once when nothing is pending; with a longer one it may
    // block until an event arrives or the limit is up (the waker); with none, until an event.
    using Span = std::chrono::microseconds;
    virtual void pass(std::optional<Span> block) = 0;
};

} // namespace widgets
