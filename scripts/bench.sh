#!/usr/bin/env bash
# Runs the benchmarks; every one prints its figures as ratios measured side by side in one run,
# each with its goal and whether today's code meets it.
# Usage: scripts/bench.sh [BUILD_DIR]   (default: build, configured with -DLESSON_BENCH=ON)
# Each runs against a private Xvfb when tests/run-under-xvfb.sh and Xvfb are there, else on
# Qt's offscreen platform. The instruction counts of step_bench need valgrind (callgrind).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
xvfb="$root/tests/run-under-xvfb.sh"
failed=()

# run_bench NAME [PREFIX...] -- [ARG...]: one benchmark, run through PREFIX (valgrind, say).
run_bench() {
    local name=$1 bench="$build/bench/$1"
    shift
    local prefix=()
    while (($#)) && [[ $1 != -- ]]; do
        prefix+=("$1")
        shift
    done
    (($#)) && shift
    if [[ ! -x $bench ]]; then
        echo "bench.sh: $bench is not built (cmake --build $build --target $name)" >&2
        failed+=("$name")
        return 0
    fi
    echo "== $name${prefix:+ (under ${prefix[0]})}"
    local status=0
    if [[ -x $xvfb ]] && command -v Xvfb >/dev/null; then
        "$xvfb" "${prefix[@]}" "$bench" "$@" || status=$?
    else
        QT_QPA_PLATFORM=offscreen "${prefix[@]}" "$bench" "$@" || status=$?
    fi
    # A goal not met is a figure, not a failure; a benchmark that could not measure is one.
    if ((status > 1)); then failed+=("$name"); fi
}

run_bench startup_bench
run_bench pacing_bench
run_bench step_bench
if command -v valgrind >/dev/null; then
    counts=$(mktemp -d "${TMPDIR:-/tmp}/step-counts.XXXXXXXX")
    run_bench step_bench valgrind --quiet --tool=callgrind --instr-atstart=no --collect-atstart=no \
        "--callgrind-out-file=$counts/steps" -- --callgrind "$counts"
    rm -rf "$counts"
else
    echo "== step_bench (instruction counts): skipped, valgrind is not installed"
fi
run_bench cpu_bench
run_bench pad_bench
run_bench pen_bench

if ((${#failed[@]})); then
    echo "bench.sh: could not measure: ${failed[*]}" >&2
    exit 1
fi
