#!/usr/bin/env bash
# Remakes docs/screenshot.png: the program's window right after start-up, as a real X server
# (a private Xvfb) shows it, read off the server by the test driver, which then quits the
# program with "終了" as a teacher would.
# Usage: scripts/screenshot.sh [BUILD_DIR]   (default: build, a configured build tree)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"

cmake --build "$build" --target proportion-lesson lesson-xvfb-driver
mkdir -p "$root/docs"
"$root/tests/run-under-xvfb.sh" "$build/tests/app/lesson-xvfb-driver" "$build/app/proportion-lesson" \
    screenshot "$root/docs/screenshot.png"
echo "wrote $root/docs/screenshot.png"
