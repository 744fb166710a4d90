#pragma once
// The layer in the browser: native parts made of HTML elements and canvases (widgets/web/
// natives.js), text measured on a canvas in the page's embedded face, and passes over the page's
// event queue that suspend the program through Asyncify while they wait (widgets/web/
// eventloop.h).

#include "widgets/toolkit.h"
#include "widgets/web/eventloop.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace widgets::web {

class WebSurface;

class WebToolkit : public Toolkit {
public:
    WebToolkit();
    ~WebToolkit() override;
    WebToolkit(const WebToolkit &) = delete;
    WebToolkit &operator=(const WebToolkit &) = delete;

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

    // Whether the page's embedded face has loaded (text is measured in it).
    bool fontsReady() const { return m_fontsReady; }

    // For the natives: events to them by number, and the surfaces that need painting.
    void enrol(int id, class WebNative *native);
    void withdraw(int id);
    void adopt(WebSurface &surface);
    void forget(WebSurface &surface);
    void repaintLater(WebSurface &surface, const Rect &r);
    // The same on the surface of the container numbered `surfaceId` (none: nothing).
    void repaintOn(int surfaceId, const Rect &r);
    // The surface's layer names its changes just before the next paint.
    void flushLater(WebSurface &surface);
    void windowShown();
    // Paints every surface with parts waiting to be repainted.
    void paintPending();
    // Where the page learns, before a key comes, which presses the window's key hook takes
    // (none: no keys taken).
    void takeKeysFrom(std::function<std::vector<int>()> keysTaken);
    // Something the key hook's answer may depend on has changed: before the next wait it is
    // asked again.
    void keysMayChange() { m_keysMayChange = true; }

private:
    void handle(const Event &e);
    void tellKeysTaken();
    // Whether anything waits to be painted or written.
    bool changed() const;
    EventLoop m_loop;
    std::map<int, class WebNative *> m_natives;
    std::map<WebSurface *, std::vector<Rect>> m_dirty;
    std::vector<WebSurface *> m_surfaces;
    std::vector<WebSurface *> m_flush;
    bool m_fontsReady = false;
    bool m_shown = false;
    std::function<std::vector<int>()> m_keysTakenNow;
    std::vector<int> m_keysTaken; // as the page was last told
    bool m_keysMayChange = true;
};

} // namespace widgets::web
