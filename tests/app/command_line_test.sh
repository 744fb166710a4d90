#!/usr/bin/env bash
# command_line_test.sh PROGRAM VERSION
# The real program's command line. Run with no display at all and Qt's X11 platform asked
# for, so that a program which went on to open its window would fail at once: every answer
# below must come before the toolkit starts.
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 PROGRAM VERSION" >&2
    exit 2
fi
program=$(realpath "$1")
version=$2

scratch=$(mktemp -d "${TMPDIR:-/tmp}/command-line-test.XXXXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
ulimit -c 0

failures=0
check() { # check OK WHAT
    if [[ $1 == yes ]]; then
        echo "ok   $2"
    else
        echo "FAIL $2"
        failures=$((failures + 1))
    fi
}
is() { if [[ $1 == "$2" ]]; then echo yes; else echo no; fi; }

# run ARG...: the program's status, standard output and standard error in $status, out, err.
# The subshell keeps bash's own note of a program that aborted out of the log.
run() {
    status=0
    (
        env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 "$program" "$@" >out 2>err
        exit $?
    ) 2>/dev/null || status=$?
}

# The control: with no option the program goes on to open its window, and without a display
# it says so and fails. Were this to pass, the checks below could not tell an answer from a window.
run
check "$( ((status != 0)) && grep -q 'cannot open display' err && echo yes)" \
    "with no option and no display the program tries to open its window and fails (status $status)"

run --help
help_text=$(cat out)
check "$(is "$status" 0)" "--help: status 0 (got $status)"
check "$(is "$(head -n 1 out)" "Usage: proportion-lesson [--help | --version]")" "--help: the usage on standard output"
check "$(is "$(wc -c <err)" 0)" "--help: nothing on standard error"

run --version
check "$(is "$status" 0)" "--version: status 0 (got $status)"
check "$(is "$(head -n 1 out)" "proportion-lesson $version")" "--version: \"proportion-lesson $version\" first"
check "$(is "$(wc -c <err)" 0)" "--version: nothing on standard error"

# Mistakes: arguments, message. Each answers with the message and the whole usage on standard
# error, nothing on standard output, status 2.
mistakes=(
    "--bogus|unknown option '--bogus'"
    "-platform offscreen|unknown option '-platform'"
    "-style=windows|unknown option '-style=windows'"
    "-h|unknown option '-h'"
    "--help --version|unexpected argument '--version' after '--help'"
    "lesson.txt|unexpected argument 'lesson.txt'"
)
for row in "${mistakes[@]}"; do
    IFS=' ' read -r -a arguments <<<"${row%%|*}"
    message="proportion-lesson: ${row#*|}"
    run "${arguments[@]}"
    what="${arguments[*]}:"
    check "$(is "$status" 2)" "$what status 2 (got $status)"
    check "$(is "$(head -n 1 err)" "$message")" "$what \"$message\" on standard error"
    check "$(is "$(tail -n +2 err)" "$help_text")" "$what the usage after it"
    check "$(is "$(wc -c <out)" 0)" "$what nothing on standard output"
done

# An answer that cannot be written fails.
status=0
env -u DISPLAY QT_QPA_PLATFORM=xcb timeout 20 "$program" --version >/dev/full 2>err || status=$?
check "$(is "$status" 1)" "--version onto a full disk: status 1 (got $status)"

echo "$failures failed"
((failures == 0))
