// The browser build's pacing: steps that each fill a small canvas rectangle and then wait the
// step's delay through the event loop, as a run does. bench/web/run-web-bench.js times it
// against bench/web/minimal.html, which does the same with a plain setTimeout.
//   pacing_bench.html?ms=20&steps=200
#include "widgets/web/eventloop.h"

#include <algorithm>
#include <cstddef>
#include <emscripten.h>
#include <vector>

namespace {

using widgets::web::Event;
using widgets::web::EventLoop;

// clang-format off
EM_JS(int, bench_parameter, (const char *name, int fallback), {
    var v = new URLSearchParams(location.search).get(UTF8ToString(name));
    return v === null ? fallback : Number(v) | 0;
});
EM_JS(void, bench_setup, (), {
    var canvas = document.createElement("canvas");
    document.getElementById("stage").appendChild(canvas);
    globalThis.benchCanvas = LessonStage.canvas(canvas, 0, 0, 200, 100);
    // The runner starts the run with a click, as a teacher would.
    canvas.addEventListener("pointerdown", function() { LessonEvents.queue(1, 0, 0, 0, 0, 0, 0); });
    globalThis.benchReady = performance.now();
});
EM_JS(void, bench_fill, (int step), {
    var c = globalThis.benchCanvas;
    c.fillStyle = step % 2 ? "#FF0000" : "#0000FF";
    c.fillRect(step % 180, 10, 20, 20);
});
EM_JS(void, bench_done, (double elapsed, int steps, int ms, double lateMedian, double late95), {
    globalThis.benchResult = {elapsed: elapsed, steps: steps, ms: ms, lateMedian: lateMedian, late95: late95};
});
// clang-format on

} // namespace

int main()
{
    const int ms = bench_parameter("ms", 20);
    const int steps = bench_parameter("steps", 200);
    bool started = false;
    EventLoop loop([&started](const Event &) { started = true; });
    bench_setup();
    while (!started)
        loop.waitForAnyEvent();
    // How late each wait ended after its deadline.
    std::vector<double> late;
    late.reserve(static_cast<std::size_t>(steps));
    const double start = EventLoop::now();
    for (int step = 0; step < steps; ++step) {
        bench_fill(step);
        const double deadline = EventLoop::now() + ms;
        while (EventLoop::now() < deadline)
            loop.waitForEvents(deadline);
        late.push_back(EventLoop::now() - deadline);
    }
    const double elapsed = EventLoop::now() - start;
    std::sort(late.begin(), late.end());
    const auto at = [&late](double share) {
        return late[static_cast<std::size_t>(share * (late.size() - 1))];
    };
    bench_done(elapsed, steps, ms, late.empty() ? 0.0 : at(0.5), late.empty() ? 0.0 : at(0.95));
    for (;;)
        loop.waitForAnyEvent();
}
