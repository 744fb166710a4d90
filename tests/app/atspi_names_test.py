#!/usr/bin/python3
# What a screen reader finds in the real program's window, read over AT-SPI as Orca would:
# every control that can take the focus has a name, no two share one, and the time box
# exposes its text. Run under run-under-xvfb.sh and run-with-atspi.sh:
#   atspi_names_test.py PROGRAM
import subprocess
import sys
import time

CAPTION = "４.比例と反比例 (by z.Quorin)"
# 26 controls of the layout, the 12 pens, and the edit field inside the speed box.
FOCUSABLE = 39

failures = 0


def check(ok, what):
    global failures
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures += 1


def bus_ready():
    # Asking for the accessibility bus's address starts it on the private session.
    r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.a11y.Bus.GetAddress"], capture_output=True)
    return r.returncode == 0


def main():
    program = sys.argv[1]
    deadline = time.monotonic() + 20
    while not bus_ready():
        if time.monotonic() > deadline:
            check(False, "the accessibility bus starts")
            return 1
        time.sleep(0.1)
    lesson = subprocess.Popen([program])
    try:
        return inspect(lesson)
    finally:
        lesson.terminate()
        lesson.wait(10)


def find_window(pyatspi):
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None:
                continue
            for j in range(app.childCount):
                window = app.getChildAtIndex(j)
                if window is not None and window.name == CAPTION:
                    return window
        time.sleep(0.1)
    return None


def focusable(pyatspi, node, out):
    # Only what is on the screen: the speed box's list is there only while it drops down.
    states = node.getState()
    if not states.contains(pyatspi.STATE_SHOWING):
        return
    if states.contains(pyatspi.STATE_FOCUSABLE):
        out.append(node)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            focusable(pyatspi, child, out)


def inspect(lesson):
    import pyatspi  # connects to the accessibility bus, so only once it runs
    window = find_window(pyatspi)
    check(window is not None, "the window \"%s\" is on the accessibility bus" % CAPTION)
    if window is None:
        return 1
    controls = []
    focusable(pyatspi, window, controls)
    for c in controls:
        print("     %-12s %-24s %s" % (c.getRoleName(), c.name, c.description))
    check(len(controls) == FOCUSABLE, "%d controls take the focus (%d expected)" % (len(controls), FOCUSABLE))
    unnamed = [c.getRoleName() for c in controls if not c.name.strip()]
    check(not unnamed, "every one has a name (unnamed: %s)" % ", ".join(unnamed))
    names = [c.name for c in controls]
    twice = sorted({n for n in names if names.count(n) > 1})
    check(not twice, "no two share a name (shared: %s)" % ", ".join(twice))
    leftovers = [n for n in names if n.startswith("Check") or n in ("Ａさん", "赤", "20")]
    check(not leftovers, "no design caption, bare caption or value stands for a name (%s)" % ", ".join(leftovers))
    time_box = [c for c in controls if c.name == "時間（分）"]
    text = None
    if len(time_box) == 1:
        t = time_box[0].queryText()
        text = t.getText(0, t.characterCount)
    check(text == "0.0", "the time box \"時間（分）\" reads its text \"0.0\" (%r)" % text)
    graph = [c for c in controls if c.name == "グラフ（描画面）"]
    check(len(graph) == 1 and graph[0].description != "", "the graph area is named and described")
    check(lesson.poll() is None, "the program runs on")
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
