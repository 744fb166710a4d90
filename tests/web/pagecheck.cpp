// A small page that exercises the browser event loop with real input: two run buttons whose
// runs wait step by step as the lesson's runs do, a text box, a button that reads it, and a
// drawing area that marks the design pixel under each press (with a 3 x 3 square around it).
// tests/web/pagecheck.test.js drives it in Chromium with the mouse and the keyboard and reads what it logged.
#include "widgets/web/eventloop.h"

#include <cmath>
#include <emscripten.h>
#include <string>

namespace {

using widgets::web::Event;
using widgets::web::EventLoop;

enum Kind { Press = 1, PadDown = 2 };
enum Button { RunA = 0, RunB = 1, Read = 2 };

// clang-format off
// The page's elements, each placed at its design pixels on the stage. Their listeners only
// queue events.
EM_JS(void, page_build, (), {
    var stage = document.getElementById("stage");
    globalThis.pageLog = [];
    var button = function(id, caption, left, top) {
        var b = document.createElement("button");
        b.id = id;
        b.textContent = caption;
        stage.appendChild(b);
        LessonStage.place(b, left, top, 120, 40, 16);
        return b;
    };
    var text = document.createElement("input");
    text.id = "text";
    text.value = "20";
    stage.appendChild(text);
    LessonStage.place(text, 40, 40, 120, 28, 16);
    var runs = [button("runA", "Ａさん", 40, 100), button("runB", "Ｂさん", 40, 160),
                button("read", "表示速度", 40, 220)];
    runs.forEach(function(b, index) {
        b.addEventListener("click", function() { LessonEvents.queue(1, index, 0, 0, 0, 0, 0); });
    });
    // The drawing area as the lesson's picture box: a container at its design place that takes
    // the presses, with its canvas beneath anything else it would hold.
    var area = document.createElement("div");
    area.id = "area";
    area.style.overflow = "hidden";
    area.style.background = "#FFFFFF";
    stage.appendChild(area);
    LessonStage.place(area, 450, 10, 565, 669);
    var pad = document.createElement("canvas");
    pad.id = "pad";
    area.appendChild(pad);
    var context = LessonStage.canvas(pad, 0, 0, 565, 669, 450, 10);
    context.fillStyle = "#FFFFFF";
    context.fillRect(0, 0, 565, 669);
    globalThis.pagePad = context;
    area.addEventListener("pointerdown", function(e) {
        var p = LessonStage.toDesign(e.clientX, e.clientY);
        LessonEvents.queue(2, 0, e.button, e.buttons, 0, p[0] - 450, p[1] - 10);
    });
    text.focus();
});
EM_JS(void, page_log, (const char *line), { globalThis.pageLog.push(UTF8ToString(line)); });
EM_JS(void, page_mark, (int x, int y), {
    globalThis.pagePad.fillStyle = "#000000";
    globalThis.pagePad.fillRect(x - 1, y - 1, 3, 3);
});
EM_JS(void, page_text, (char *buffer, int size), {
    stringToUTF8(document.getElementById("text").value, buffer, size);
});
// clang-format on

class PageCheck {
public:
    PageCheck() : m_loop([this](const Event &e) { handle(e); }) {}

    [[noreturn]] void serve()
    {
        page_build();
        page_log("ready");
        for (;;)
            m_loop.waitForAnyEvent();
    }

private:
    void handle(const Event &e)
    {
        if (e.kind == Press && e.target == Read) {
            char text[256] = {};
            page_text(text, sizeof text);
            page_log((std::string("text ") + text).c_str());
        } else if (e.kind == Press) {
            run(e.target == RunA ? "A" : "B", e.target == RunA ? 10 : 3);
        } else if (e.kind == PadDown) {
            // A press anywhere on a design pixel belongs to that pixel, at any scale.
            const int x = static_cast<int>(std::floor(e.x + 1e-6));
            const int y = static_cast<int>(std::floor(e.y + 1e-6));
            page_mark(x, y);
            page_log(("down " + std::to_string(e.button) + " " + std::to_string(x) + " " + std::to_string(y))
                         .c_str());
        }
    }

    // Steps of 150 ms that keep handling events, as the lesson's runs do.
    void run(const std::string &name, int steps)
    {
        for (int step = 0; step < steps; ++step) {
            page_log((name + std::to_string(step)).c_str());
            const double deadline = EventLoop::now() + 150.0;
            while (EventLoop::now() < deadline)
                m_loop.waitForEvents(deadline);
        }
        page_log((name + " end").c_str());
    }

    EventLoop m_loop;
};

} // namespace

int main()
{
    PageCheck page;
    page.serve();
}
