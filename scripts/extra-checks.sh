#!/usr/bin/env bash
# Checks beyond the tests, run by ./lesson test after both ctest runs:
#   hardening          the program's binary carries the usual hardening (hardening-check), and
#                      every unit of ours was compiled with the stack clash and CET flags
#   fuzz               the walk model's fuzz targets (fuzz/) run for a bounded time each
#   working directory  the program reads nothing from the directory it is started in
# Prints one PASS or FAIL line per check, runs every check even after a failure, and exits
# non-zero when any failed.
#
# Environment (all optional):
#   FUZZ_SECONDS          seconds each fuzz target runs (default 60; the targets run side by side)
#   LESSON_BUILD_DIR      the program's build tree (default build, RelWithDebInfo)
#   LESSON_FUZZ_BUILD_DIR where the fuzz targets are built (default build-fuzz)
#   CI=true               warnings are errors in the fuzz build too
set -euo pipefail

root=$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.." && pwd)
cd "$root"

build=$(realpath -m "${LESSON_BUILD_DIR:-build}")
fuzz_build=$(realpath -m "${LESSON_FUZZ_BUILD_DIR:-build-fuzz}")
fuzz_seconds=${FUZZ_SECONDS:-60}
program=$build/app/proportion-lesson
if [[ ${CI:-} == true ]]; then werror=ON; else werror=OFF; fi

if [[ ! $fuzz_seconds =~ ^[0-9]+$ ]] || ((fuzz_seconds < 1)); then
    echo "extra-checks.sh: FUZZ_SECONDS must be a whole number of seconds, not '$fuzz_seconds'" >&2
    exit 2
fi

# indent [N]: the input, each line indented by N blanks (default 4).
indent() {
    local blanks
    printf -v blanks '%*s' "${1:-4}" ''
    sed "s/^/$blanks/"
}

# require TOOL PACKAGE: fails the check at hand when TOOL is missing.
require() {
    if ! command -v "$1" >/dev/null; then
        echo "  $1 is missing (package $2, listed in scripts/packages.txt; ./lesson installs it)" >&2
        return 1
    fi
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/extra-checks.XXXXXXXX")
trap 'rm -rf "$scratch"' EXIT

# ---------------------------------------------------------------------------------------------
# Hardening
# ---------------------------------------------------------------------------------------------

# Every call to a libc function that has a checked (_chk) twin but was linked unchecked must
# come from a place where fortification has had its say:
#   - glibc's own fortify wrappers (/usr/include/.../bits/string_fortified.h, unistd.h, ...):
#     the compiler saw the wrapper and found the size either proven safe (read into a variable
#     of exactly that size) or unknowable (a heap block inside a Qt container), so it kept the
#     plain call; this is how a fortified build looks;
#   - libstdc++ (/usr/include/c++/...), which copies with __builtin_memcpy and friends, out of
#     fortification's reach whatever the flags.
# A call located anywhere else (our sources, Qt's headers) went to libc without the wrapper:
# its translation unit was built without _FORTIFY_SOURCE or without optimisation.
# Reads the debug line table, so the program must be built with -g (RelWithDebInfo).
check_unfortified_calls() {
    local functions=$1 pattern listing
    pattern="<($(tr ' ' '|' <<<"$functions"))@plt>"
    listing=$scratch/unfortified-calls
    objdump -d -l --no-show-raw-insn "$program" |
        awk -v pattern="$pattern" '
            /^\/.*:[0-9]+/ { where = $1 }
            $0 ~ "call.*" pattern {
                match($0, pattern)
                print substr($0, RSTART + 1, RLENGTH - 6), (where == "" ? "(no line information)" : where)
            }' >"$listing"
    if [[ ! -s $listing ]]; then
        echo "  no calls to $functions found in the disassembly" >&2
        return 1
    fi
    local outside
    outside=$(grep -vE ' (/usr/include/([^/]+/)?bits/|/usr/include/c\+\+/)' "$listing" || true)
    echo "  unchecked calls, by where they are written:"
    sort "$listing" | uniq -c | sort -rn | indent
    if [[ -n $outside ]]; then
        echo "  these calls bypass glibc's fortify wrappers (built without _FORTIFY_SOURCE?):" >&2
        indent <<<"$outside" >&2
        return 1
    fi
    echo "  every one sits in a glibc fortify wrapper or in libstdc++: fortified as far as it goes"
}

check_hardening() {
    require hardening-check devscripts
    require objdump binutils
    if [[ ! -x $program ]]; then
        echo "  $program is not built" >&2
        return 1
    fi
    local report status=0
    # hardening-check's own exit status also counts the informational lines; each line is
    # judged here instead.
    report=$(hardening-check --verbose "$program" || true)
    indent 2 <<<"$report"

    local check
    for check in "Position Independent Executable" "Stack protected" "Read-only relocations" \
        "Immediate binding"; do
        if ! grep -qE "^ $check: yes" <<<"$report"; then
            echo "  failed: $check" >&2
            status=1
        fi
    done

    local fortify unprotected
    fortify=$(grep -E '^ Fortify Source functions:' <<<"$report" || true)
    unprotected=$(grep -E '^[[:space:]]+unprotected:' <<<"$report" | awk '{ print $2 }' | sort -u | tr '\n' ' ')
    unprotected=${unprotected% }
    case $fortify in
        *": yes"* | *"unknown, no protectable libc functions used"*) ;;
        *"no, only unprotected functions found!"*)
            # hardening-check's documented false alarm: a fortified build in which the compiler
            # needed no runtime check. Decided from where each unchecked call comes from.
            echo "  Fortify Source: hardening-check found only unchecked calls ($unprotected); looking at each"
            check_unfortified_calls "$unprotected" || status=1
            ;;
        *)
            echo "  failed: Fortify Source functions (${fortify:-no line in the report})" >&2
            status=1
            ;;
    esac
    # A fortified binary may still hold unchecked calls beside its checked ones.
    if [[ $fortify == *": yes"* && -n $unprotected ]]; then
        check_unfortified_calls "$unprotected" || status=1
    fi

    check_protection_flags "$report" || status=1
    return "$status"
}

# Stack clash and control flow protection, which hardening-check cannot always see:
#   - it finds stack clash probes only in the loop that guards a stack allocation of variable
#     size (alloca, variable-length arrays); the lesson has none, so it says "unknown";
#   - it takes control flow protection from the executable's IBT/SHSTK property note alone,
#     which the linker sets only when every object linked in has it; the C library's start
#     files on Debian 12 (Scrt1.o, crti.o, crtn.o) have none, so the program has none either.
# Where it says "yes" that stands; otherwise the compiler's own record decides: every
# compilation unit of ours names the options it was compiled with (DW_AT_producer), and
# each must name both. Reads the debug information, like the fortify check.
check_protection_flags() {
    local report=$1 status=0 units ours
    units=$scratch/compile-units
    ours=$scratch/our-compile-units
    readelf --debug-dump=info "$program" 2>/dev/null | awk '
        /DW_TAG_compile_unit/ { unit = 1; producer = ""; next }
        unit && /DW_AT_producer/ { sub(/^[^:]*: \([^)]*\): /, ""); producer = $0; next }
        unit && /DW_AT_name/ { sub(/^[^:]*: \([^)]*\): /, ""); print $0 "\t" producer; unit = 0 }
    ' >"$units"
    awk -F'\t' -v root="$root/" -v build="$build/" \
        'index($1, root) == 1 || index($1, build) == 1' "$units" >"$ours"
    if [[ ! -s $ours ]]; then
        echo "  no compilation unit of ours in the debug information of $program (built without -g?)" >&2
        return 1
    fi

    local name line flag pattern missing
    for name in "Stack clash protection" "Control flow integrity"; do
        line=$(grep -E "^ $name:" <<<"$report" | sed 's/^ //')
        if [[ $name == Stack* ]]; then
            flag=-fstack-clash-protection pattern=' -fstack-clash-protection( |$)'
        else
            flag=-fcf-protection pattern=' -fcf-protection(=full)?( |$)'
        fi
        if [[ $line == *": yes"* ]]; then
            echo "  $line"
            continue
        fi
        missing=$(awk -F'\t' -v pattern="$pattern" '$2 !~ pattern { print $1 }' "$ours")
        if [[ -n $missing ]]; then
            echo "  $line, and these units were compiled without $flag:" >&2
            indent <<<"$missing" >&2
            status=1
            continue
        fi
        echo "  hardening-check: $line; yet every one of our $(wc -l <"$ours") compilation units was" \
            "compiled with $flag"
    done

    # The note is missing only because of start files without it: were they all marked, the
    # program's lack of the note would be ours.
    if ! readelf -n "$program" | grep -q 'x86 feature: IBT, SHSTK'; then
        local start unmarked=()
        for start in Scrt1.o crti.o crtn.o crtbeginS.o crtendS.o; do
            start=$(realpath "$(g++ -print-file-name="$start")")
            readelf -n "$start" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK' || unmarked+=("$start")
        done
        if ((${#unmarked[@]} == 0)); then
            echo "  the start files all carry IBT and SHSTK, yet the program does not: one of our objects lacks them" >&2
            status=1
        else
            echo "  the program has no IBT/SHSTK note because these start files have none: ${unmarked[*]}"
        fi
    fi
    return "$status"
}

# ---------------------------------------------------------------------------------------------
# Fuzz targets
# ---------------------------------------------------------------------------------------------

fuzz_targets=(numeric_prefix_fuzz number_text_fuzz)

# Longest input per target: long enough for digit strings past the reader's 800 kept digits;
# sixteen floats for the number texts.
declare -A fuzz_max_len=([numeric_prefix_fuzz]=4096 [number_text_fuzz]=64)

check_fuzz() {
    require clang++ clang
    echo "  building the fuzz targets in $fuzz_build/ with clang"
    if ! { cmake -S fuzz -B "$fuzz_build" -DCMAKE_CXX_COMPILER=clang++ -DLESSON_WERROR="$werror" &&
        cmake --build "$fuzz_build" -j"$(nproc)"; } >"$scratch/fuzz-build.log" 2>&1; then
        cat "$scratch/fuzz-build.log" >&2
        return 1
    fi

    # The fuzzers add what they find to their corpus folder: they get a copy, so the committed
    # seeds stay as they are. Both run at once; each needs one processor.
    local target pids=()
    for target in "${fuzz_targets[@]}"; do
        cp -r "fuzz/corpus/$target" "$scratch/$target-corpus"
        mkdir "$scratch/$target-artifacts"
        "$fuzz_build/$target" -max_total_time="$fuzz_seconds" -max_len="${fuzz_max_len[$target]}" \
            -timeout=10 -print_final_stats=1 -artifact_prefix="$scratch/$target-artifacts/" \
            "$scratch/$target-corpus" >"$scratch/$target.log" 2>&1 &
        pids+=($!)
    done

    local i status=0 target_status done_line seeds found
    for i in "${!fuzz_targets[@]}"; do
        target=${fuzz_targets[i]}
        target_status=0
        wait "${pids[i]}" || target_status=$?
        done_line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$scratch/$target.log" | tail -n 1 || true)
        if ((target_status != 0)) || [[ -z $done_line ]] || [[ -n $(ls -A "$scratch/$target-artifacts") ]]; then
            status=1
            echo "  fuzz $target: FAILED (exit status $target_status):" >&2
            grep -E "^$target: |runtime error:|^==[0-9]+==ERROR" "$scratch/$target.log" | head -n 5 |
                indent >&2 || true
            echo "  the end of its output:" >&2
            tail -n 40 "$scratch/$target.log" | indent >&2
            mkdir -p "$fuzz_build/artifacts"
            local artifact
            for artifact in "$scratch/$target-artifacts"/*; do
                [[ -e $artifact ]] || continue
                cp "$artifact" "$fuzz_build/artifacts/"
                echo "  input kept as $fuzz_build/artifacts/$(basename "$artifact"); replay with" >&2
                echo "    $fuzz_build/$target $fuzz_build/artifacts/$(basename "$artifact")" >&2
                od -A d -c "$artifact" | head -n 20 | indent >&2
            done
            continue
        fi
        [[ $done_line =~ ^Done\ ([0-9]+)\ runs\ in\ ([0-9]+)\ second ]]
        seeds=$(find "fuzz/corpus/$target" -type f | wc -l)
        found=$(find "$scratch/$target-corpus" -type f | wc -l)
        echo "fuzz $target: ${BASH_REMATCH[1]} executions in ${BASH_REMATCH[2]} s, no crash" \
            "(corpus $seeds seeds, $found after the run)"
    done
    return "$status"
}

# ---------------------------------------------------------------------------------------------
# Working directory
# ---------------------------------------------------------------------------------------------

# Paths of the traced file system calls that lie in the working directory, one offending
# line each. A call names a path relative to the working directory when its path is relative
# and it has no directory argument, or its directory argument is AT_FDCWD (strace -y shows
# AT_FDCWD</its/path>); a relative path beside any other directory descriptor is taken
# relative to that directory. Empty paths (AT_EMPTY_PATH: the descriptor itself) name nothing.
# Only what follows the program's own execve counts: the shell that starts it looks at "."
# before it gets there.
working_directory_accesses() {
    local trace=$1 cwd=$2
    awk -v program="$program" -v cwd="$cwd" '
        function inside(path) {
            return path == cwd || substr(path, 1, length(cwd) + 1) == cwd "/"
        }
        !started {
            if (index($0, "execve(\"" program "\"") && $0 ~ /= 0$/) started = 1
            next
        }
        # An interrupted call shows its path on the line that began it; the resumed line holds
        # only what the call returned (a readlink result may well be a relative path).
        /<\.\.\. [a-z0-9_]+ resumed>/ { next }
        {
            if (!match($0, /"([^"\\]|\\.)*"/)) next
            path = substr($0, RSTART + 1, RLENGTH - 2)
            before = substr($0, 1, RSTART - 1)
            if (path == "") next
            if (substr(path, 1, 1) == "/") {
                if (inside(path)) print
                next
            }
            # A relative path: find the directory it is relative to.
            base = cwd
            if (match(before, /\(([0-9]+|AT_FDCWD)<\/[^>]*>, $/)) {
                decorated = substr(before, RSTART, RLENGTH)
                sub(/^\([^<]*</, "", decorated)
                sub(/>, $/, "", decorated)
                base = decorated
            }
            if (inside(base "/" path)) print
        }
        END { if (!started) print "the trace never shows the program starting: execve(\"" program "\") = 0" }
    ' "$trace"
}

check_working_directory() {
    require strace strace
    require Xvfb xvfb
    if [[ ! -x $program ]]; then
        echo "  $program is not built" >&2
        return 1
    fi
    local cwd trace pidfile
    mkdir "$scratch/cwd"
    cwd=$(cd "$scratch/cwd" && pwd -P)
    trace=$scratch/strace.log
    pidfile=$scratch/program.pid

    # The program takes no command line and never ends by itself: it gets two seconds to start
    # and show its window, then SIGTERM. The shell between strace and the program writes its
    # process id (which the program keeps through exec) where the driver can read it.
    cat >"$scratch/traced-run.sh" <<'EOF_DRIVER'
trace=$1 pidfile=$2 program=$3 nobus=$4
# Where the desktop has no session bus, the toolkit has D-Bus start one (dbus-launch), which
# lives as long as the X server does; strace would follow it and never end. The program is
# given a bus address where there is none, so nothing is started.
# $$, $1 and $2 below are the inner sh's own.
DBUS_SESSION_BUS_ADDRESS=unix:path=$nobus strace -f -qq -y -I waiting -e trace=%file -o "$trace" \
    sh -c 'echo $$ >"$1"; exec "$2"' sh "$pidfile" "$program" &
strace_pid=$!
sleep 2
pid=$(cat "$pidfile" 2>/dev/null || true)
if [[ -z $pid ]] || ! kill -0 "$pid" 2>/dev/null; then
    echo "the program was not running after 2 s" >&2
    wait "$strace_pid" || true
    exit 1
fi
kill -TERM "$pid"
# strace follows children too, and a session bus helper that the toolkit's accessibility may
# have started lives until the X server ends: stop tracing once the program is gone.
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill "$strace_pid" 2>/dev/null || true
wait "$strace_pid" || true
EOF_DRIVER
    if ! (cd "$cwd" && timeout 60 "$root/tests/run-under-xvfb.sh" \
        bash "$scratch/traced-run.sh" "$trace" "$pidfile" "$program" "$scratch/no-session-bus") \
        >"$scratch/program.log" 2>&1; then
        echo "  the traced run failed; its output:" >&2
        indent <"$scratch/program.log" >&2
        return 1
    fi

    local offending traced
    offending=$(working_directory_accesses "$trace" "$cwd")
    traced=$(grep -cE '^[0-9]+ +[a-z0-9_]+\(' "$trace" || true)
    if [[ -n $offending ]]; then
        echo "  the program looked into its working directory $cwd:" >&2
        indent <<<"$offending" >&2
        return 1
    fi
    if [[ -n $(find "$cwd" -mindepth 1 -print -quit) ]]; then
        echo "  the program left files in its working directory:" >&2
        find "$cwd" -mindepth 1 -printf '    %P\n' >&2
        return 1
    fi
    echo "  $traced file system calls traced over 2 s under Xvfb; none named a relative path" \
        "or one inside the working directory"
}

# ---------------------------------------------------------------------------------------------

failed=()
run_check() {
    local name=$1 function=$2 status=0
    echo "== $name"
    # Run in a background subshell and wait for it: "set -e" stays in force inside the check,
    # which an "if" or "||" around the call would switch off.
    "$function" &
    wait $! || status=$?
    if ((status == 0)); then
        echo "PASS: $name"
    else
        echo "FAIL: $name"
        failed+=("$name")
    fi
}

run_check "hardening of $program" check_hardening
run_check "fuzz targets, ${fuzz_seconds} s each" check_fuzz
run_check "nothing read from the working directory" check_working_directory

if ((${#failed[@]} > 0)); then
    echo "extra checks: ${#failed[@]} failed: ${failed[*]}"
    exit 1
fi
echo "extra checks: all passed"
