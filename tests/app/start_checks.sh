#!/usr/bin/env bash
# start_checks.sh PROGRAM MODE: the real program started where something it needs is missing.
#   display-unset   DISPLAY not set: one line "cannot open display ..." and status 1, before
#                   the toolkit starts (so nothing else is written)
#   display-dead    DISPLAY naming a display no server answers: the same
#   font-missing    no Japanese face on the machine (the font folders hidden in a private
#                   mount namespace): one line naming the package to install, and the window
#                   still appears; with the fonts in place, no such line
# The font check needs root or user namespaces and a real X server (run it under
# tests/run-under-xvfb.sh); without a namespace it is skipped (status 77).
set -uo pipefail

program=$1 mode=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/start-checks.XXXXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The tests' offscreen platform would hide what the program does on a desktop.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

failures=0
check() {
    if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}

# no_display ENV...: starts the program with the given environment changes, expects it to
# end by itself at once with status 1 and one line on standard error.
no_display() {
    local status=0 start end
    start=$(date +%s%N)
    timeout 10 env "$@" "$program" >"$scratch/out" 2>"$scratch/err" || status=$?
    end=$(date +%s%N)
    echo "standard error: $(cat "$scratch/err")"
    check "it ends with status 1 (status $status)" '((status == 1))'
    check "within a second ($(((end - start) / 1000000)) ms)" '(((end - start) < 1000000000))'
    check "standard error holds one line" '[[ $(wc -l <"$scratch/err") -eq 1 ]]'
    check "which says it cannot open the display" 'grep -q "^proportion-lesson: cannot open display" "$scratch/err"'
    check "and nothing is written to standard output" '[[ ! -s $scratch/out ]]'
}

# started_window LOG [unshare...]: starts the program, waits for its window, ends it.
started_window() {
    local log=$1 pid found=
    shift
    "$@" "$program" 2>"$log" &
    pid=$!
    for _ in $(seq 1 100); do
        if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then found=1; break; fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [[ -n $found ]]
}

case $mode in
    display-unset)
        no_display -u DISPLAY
        check "it names no display" 'grep -q "DISPLAY is not set" "$scratch/err"'
        ;;
    display-dead)
        # A display number with no server: no socket for it.
        n=4711
        while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
        no_display DISPLAY=:$n
        check "it names the display :$n" 'grep -q "cannot open display :$n\$" "$scratch/err"'
        ;;
    font-missing)
        if [[ -z ${DISPLAY:-} ]]; then
            echo "needs an X server: run under tests/run-under-xvfb.sh" >&2
            exit 2
        fi
        hide=(unshare --mount --propagation private)
        ((EUID == 0)) || hide=(unshare --map-root-user --mount --propagation private)
        if ! "${hide[@]}" true 2>/dev/null; then
            echo "skipped: no mount namespace for hiding the fonts"
            exit 77
        fi
        # Every folder the program reads fonts from, covered by an empty one.
        cat >"$scratch/hidden.sh" <<'EOF_HIDE'
for dir in /usr/share/fonts /usr/local/share/fonts "${XDG_DATA_HOME:-$HOME/.local/share}/fonts" "$HOME/.fonts"; do
    if [[ -d $dir ]]; then mount -t tmpfs none "$dir" || exit 1; fi
done
exec "$@"
EOF_HIDE
        check "with the fonts in place the window appears" 'started_window "$scratch/with-fonts.log"'
        check "and no font line is written" '! grep -q fonts-ipafont-gothic "$scratch/with-fonts.log"'
        check "with the fonts hidden the window still appears" \
            'started_window "$scratch/no-fonts.log" "${hide[@]}" bash "$scratch/hidden.sh"'
        echo "standard error: $(cat "$scratch/no-fonts.log")"
        check "one line on standard error names the package to install" \
            '[[ $(grep -c "fonts-ipafont-gothic" "$scratch/no-fonts.log") -eq 1 ]]'
        ;;
    *)
        echo "usage: $0 PROGRAM display-unset|display-dead|font-missing" >&2
        exit 2
        ;;
esac
((failures == 0))
