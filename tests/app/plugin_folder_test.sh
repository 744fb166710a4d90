#!/usr/bin/env bash
# plugin_folder_test.sh PROGRAM: the program, copied into a folder that also holds a qt.conf
# sending Qt elsewhere and plugin folders with a would-be window-system plugin, starts as
# usual and never looks into that folder: every file system call it makes (traced with
# strace) names the folder itself or the program, nothing inside. Run under run-under-xvfb.sh.
set -euo pipefail

program=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plugin-folder.XXXXXXXX")
trap 'rm -rf "$scratch"' EXIT
unset QT_QPA_PLATFORM
if ! command -v strace >/dev/null; then
    echo "strace is missing (package strace, listed in scripts/packages.txt)" >&2
    exit 1
fi

folder=$(cd "$scratch" && pwd -P)/beside
mkdir -p "$folder"/{platforms,platformthemes,styles,plugins/platforms,plugins/styles}
cp "$program" "$folder/proportion-lesson"
printf '[Paths]\nPrefix=%s\nPlugins=plugins\n' "$folder" >"$folder/qt.conf"
cp "$folder/qt.conf" "$folder/qt6.conf"
for dir in platforms plugins/platforms; do
    printf 'not a plugin' >"$folder/$dir/libqxcb.so"
done

trace=$scratch/trace
# The shell between strace and the program writes the program's process id (kept through exec).
strace -f -qq -I waiting -e trace=%file -o "$trace" \
    sh -c 'echo $$ >"$1"; exec "$2"' sh "$scratch/pid" "$folder/proportion-lesson" 2>"$scratch/err" &
strace_pid=$!
for _ in $(seq 1 100); do
    [[ -s $scratch/pid ]] && break
    sleep 0.05
done
pid=$(cat "$scratch/pid")
shown=
for _ in $(seq 1 100); do
    if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then shown=1; break; fi
    sleep 0.1
done
sleep 0.5
kill "$pid" 2>/dev/null || true
# strace follows children too, and the session bus helper that the toolkit's accessibility
# may start lives until the X server ends: stop tracing once the program is gone.
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill "$strace_pid" 2>/dev/null || true
wait "$strace_pid" 2>/dev/null || true

failures=0
if [[ -n $shown ]]; then
    echo "ok   the window appears"
else
    echo "FAIL the window does not appear; standard error:"
    cat "$scratch/err"
    failures=1
fi
# Every quoted path in the trace that lies inside the folder, other than the program itself.
inside=$(grep -oE '"'"$folder"'/[^"]*"' "$trace" | sort -u | grep -vxF "\"$folder/proportion-lesson\"" || true)
calls=$(grep -cE '^[0-9]+ +[a-z0-9_]+\(' "$trace" || true)
if [[ -z $inside ]]; then
    echo "ok   of $calls traced calls, none named anything inside the program's folder"
else
    echo "FAIL the program looked beside itself:"
    grep -F "\"$folder/" "$trace" | grep -vF "\"$folder/proportion-lesson\"" | head -n 20 | sed 's/^/    /'
    failures=1
fi
((failures == 0))
