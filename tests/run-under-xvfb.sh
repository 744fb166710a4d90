#!/usr/bin/env bash
# run-under-xvfb.sh COMMAND [ARG...]
# Runs COMMAND against a private Xvfb server and exits with COMMAND's status.
# Xvfb picks a free display number itself (-displayfd), so tests running in parallel never collide.
# The server only accepts clients holding a fresh cookie, and is stopped when this script ends.
set -euo pipefail

if (($# == 0)); then
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 2
fi

workdir=$(mktemp -d "${TMPDIR:-/tmp}/xvfb.XXXXXXXX")
xvfb_pid=
watchdog_pid=

# shellcheck disable=SC2317  # called through the EXIT trap
cleanup() {
    if [[ -n $watchdog_pid ]]; then kill "$watchdog_pid" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The server reads every cookie in its -auth file whatever display the entry names;
# the client's entry is added once the display number is known.
cookie=$(mcookie)
export XAUTHORITY=$workdir/Xauthority
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 MIT-MAGIC-COOKIE-1 "$cookie"

# Xvfb writes its display number to the pipe once it accepts connections.
mkfifo "$workdir/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$XAUTHORITY" \
    3>"$workdir/displayfd" >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!

display=
read -r -t 30 display <"$workdir/displayfd" || true
if [[ ! $display =~ ^[0-9]+$ ]]; then
    echo "run-under-xvfb.sh: Xvfb did not start; its output:" >&2
    cat "$workdir/xvfb.log" >&2
    exit 1
fi
xauth -q -f "$XAUTHORITY" add ":$display" MIT-MAGIC-COOKIE-1 "$cookie"

# Stop the server even if this script is killed with SIGKILL (e.g. by a test timeout).
parent=$$
(
    while kill -0 "$parent" 2>/dev/null; do sleep 1; done
    kill "$xvfb_pid" 2>/dev/null
    rm -rf "$workdir"
) </dev/null >/dev/null 2>&1 &
watchdog_pid=$!

export DISPLAY=:$display
unset QT_QPA_PLATFORM
# No D-Bus session on this display. Left unset, the D-Bus library would start one of its own
# for the display (through dbus-launch, where dbus-x11 is installed), which outlives the program
# and keeps a tracer waiting for it. A test that needs a session brings its own.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$workdir/no-session-bus

status=0
"$@" || status=$?
exit "$status"
