#!/usr/bin/env bash
# Runs the benchmarks, one line each; every one prints its ratios measured side by side.
# Usage: scripts/bench.sh [BUILD_DIR]   (default: build, configured with -DLESSON_BENCH=ON)
# Each runs against a private Xvfb when tests/run-under-xvfb.sh and Xvfb are there, else on
# Qt's offscreen platform.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
xvfb="$root/tests/run-under-xvfb.sh"

run_bench() {
    local bench="$build/bench/$1"
    if [[ ! -x $bench ]]; then
        echo "bench.sh: $bench is not built (cmake --build $build --target $1)" >&2
        return 1
    fi
    echo "== $1"
    if [[ -x $xvfb ]] && command -v Xvfb >/dev/null; then
        "$xvfb" "$bench"
    else
        QT_QPA_PLATFORM=offscreen "$bench"
    fi
}

run_bench startup_bench
run_bench pacing_bench
run_bench step_bench
run_bench pad_bench
