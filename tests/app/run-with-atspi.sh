#!/usr/bin/env bash
# run-with-atspi.sh COMMAND [ARG...]
# Runs COMMAND on a private D-Bus session with the accessibility bus of at-spi2-core on it, as
# a desktop with a screen reader has them; both end with COMMAND. Run it under
# run-under-xvfb.sh: the accessibility bus also announces itself on the X display.
set -euo pipefail

if (($# == 0)); then
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 2
fi

# The buses' sockets go into a folder of this run's own, not into the user's home.
runtime=$(mktemp -d "${TMPDIR:-/tmp}/atspi.XXXXXXXX")
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
# Qt offers its accessibility tree on the bus only when asked to, or when a screen reader runs.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

status=0
dbus-run-session -- "$@" || status=$?
exit "$status"
