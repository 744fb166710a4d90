#!/usr/bin/env bash
# deb_install_test.sh DEB_DIR XVFB_DRIVER
# Installs the package with apt-get as an administrator would, starts the installed program
# under a private Xvfb (caption, class, icon, "終了" ends it with status 0), then purges the
# package and checks that none of its files or folders is left. Needs root or sudo without a
# password; exits 77 (skipped) where neither is allowed, or where the package is already
# installed by someone else, which is not the test's to remove.
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 DEB_DIR XVFB_DRIVER" >&2
    exit 2
fi
debs=("$1"/*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then
    echo "FAIL $1 holds ${#debs[@]} packages, not one"
    exit 1
fi
deb=$(realpath "${debs[0]}")
driver=$(realpath "$2")
root=$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../.." && pwd)
package=proportion-lesson
app_id=io.github.proportionlesson.ProportionLesson

as_root=()
if ((EUID != 0)); then
    if ! command -v sudo >/dev/null || ! sudo -n true 2>/dev/null; then
        echo "skipped: installing a package needs root or sudo without a password"
        exit 77
    fi
    as_root=(sudo -n)
fi
apt() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -q -y "$@"
}
installed() {
    [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true) == "install ok installed" ]]
}

# One run at a time on the machine, whichever build tree it comes from.
exec 9>"${TMPDIR:-/tmp}/$package-install-test.lock"
flock -w 900 9

# A run that was killed before it could clean up leaves its mark; the package it installed
# is removed now. A package installed without the mark belongs to someone else.
mark=/var/tmp/$package-install-test.installed
if installed; then
    if [[ -e $mark ]]; then
        echo "removing the package a killed earlier run left installed"
        apt purge "$package" >/dev/null
        "${as_root[@]}" rm -f "$mark"
    else
        echo "skipped: $package is installed on this machine, and not by this test"
        exit 77
    fi
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/deb-install-test.XXXXXXXX")
cleanup() {
    if installed; then
        echo "removing the package after a failure"
        apt purge "$package" >/dev/null 2>&1 || true
    fi
    "${as_root[@]}" rm -f "$mark"
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

failures=0
check() { # check yes|no WHAT [DETAILS FILE]
    if [[ $1 == yes ]]; then
        echo "ok   $2"
    else
        echo "FAIL $2"
        if [[ -n ${3:-} && -s $3 ]]; then sed 's/^/    /' "$3"; fi
        failures=$((failures + 1))
    fi
}

# What the package puts on the machine, and which of those paths were there before.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/\?$' >"$scratch/paths"
: >"$scratch/present-before"
while read -r path; do
    if [[ -e $path || -L $path ]]; then
        if [[ -d $path && ! -L $path ]]; then
            echo "$path" >>"$scratch/present-before"
        else
            echo "FAIL $path is on the machine before the package is installed"
            exit 1
        fi
    fi
done <"$scratch/paths"

"${as_root[@]}" touch "$mark"
if ! apt install --no-install-recommends "$deb" >"$scratch/apt-install" 2>&1; then
    check no "apt-get install $(basename "$deb")" "$scratch/apt-install"
    exit 1
fi
check "$(installed && echo yes)" "apt-get install $(basename "$deb"): the package is installed"

missing=$(while read -r path; do [[ -e $path ]] || echo "$path"; done <"$scratch/paths")
check "$([[ -z $missing ]] && echo yes)" "every file of the package is in place${missing:+: missing $missing}"
check "$([[ $(command -v "$package") == /usr/bin/$package ]] && echo yes)" "$package is on the PATH as /usr/bin/$package"
version_line=$("/usr/bin/$package" --version | head -n 1)
check "$([[ $version_line == "$package $(dpkg-query -W -f='${Version}' "$package")" ]] && echo yes)" \
    "the installed program tells the package's version (\"$version_line\")"

# The menu entry finds the program and the icon, and names the window class the program
# gives its window (the driver below checks that class on the window itself).
desktop=/usr/share/applications/$app_id.desktop
entry() { sed -n "s/^$1=//p" "$desktop"; }
check "$([[ $(entry Exec) == "$package" && $(entry StartupWMClass) == "$package" ]] && echo yes)" \
    "the menu entry starts $package and expects its windows in class $package"
check "$([[ -f /usr/share/icons/hicolor/scalable/apps/$(entry Icon).svg ]] && echo yes)" \
    "the menu entry's icon $(entry Icon) is in the hicolor theme"

# The installed program, as the menu would start it: the driver finds its window, checks
# caption, class and icon, and clicks "終了".
if "$root/tests/run-under-xvfb.sh" "$driver" "/usr/bin/$package" quit >"$scratch/driver" 2>&1; then
    check yes "the installed program runs under Xvfb and \"終了\" ends it with status 0"
    grep -E '^(ok|FAIL) ' "$scratch/driver" | sed 's/^/     /'
else
    check no "the installed program runs under Xvfb and \"終了\" ends it with status 0" "$scratch/driver"
fi

if ! apt purge "$package" >"$scratch/apt-purge" 2>&1; then
    check no "apt-get purge $package" "$scratch/apt-purge"
    exit 1
fi
"${as_root[@]}" rm -f "$mark"
check "$(! installed && echo yes)" "apt-get purge $package: the package is gone"
left=$(while read -r path; do
    if [[ -e $path || -L $path ]] && ! grep -qxF "$path" "$scratch/present-before"; then echo "$path"; fi
done <"$scratch/paths")
check "$([[ -z $left ]] && echo yes)" "no file or folder of the package is left${left:+: left $left}"

echo "$failures failed"
((failures == 0))
