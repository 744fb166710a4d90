#!/usr/bin/env bash
# check-deb.sh DEB
# Checks a built package as Debian's tools and a desktop see it: lintian with no error or
# warning, the desktop entry (desktop-file-validate) and the metainfo (appstreamcli, offline),
# the control fields, and the files it holds. Prints one line per check and exits non-zero
# when any failed.
set -euo pipefail

if (($# != 1)) || [[ ! -f $1 ]]; then
    echo "usage: $0 DEB" >&2
    exit 2
fi
deb=$(realpath "$1")

package=proportion-lesson
app_id=io.github.proportionlesson.ProportionLesson

scratch=$(mktemp -d "${TMPDIR:-/tmp}/check-deb.XXXXXXXX")
trap 'rm -rf "$scratch"' EXIT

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
succeeds() { if "$@" >"$scratch/output" 2>&1; then echo yes; else echo no; fi; }

# lintian: errors and warnings fail; informational tags are shown. The one to expect,
# hardening-no-fortify-functions, is hardening-check's false alarm for a fortified build in
# which every remaining libc call was proven safe when compiled; scripts/extra-checks.sh
# looks at each of those calls.
lintian_status=0
lintian --fail-on error,warning --display-level '>=info' --tag-display-limit 0 "$deb" \
    >"$scratch/lintian" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$scratch/lintian" >"$scratch/lintian-tags" || true
check "$( ((lintian_status == 0)) && echo yes)" "lintian: no error or warning" "$scratch/lintian-tags"
if ((lintian_status == 0)) && [[ -s $scratch/lintian-tags ]]; then
    echo "     informational:"
    sed 's/^/       /' "$scratch/lintian-tags"
fi

dpkg-deb -x "$deb" "$scratch/root"
dpkg-deb -f "$deb" >"$scratch/control"

desktop=$scratch/root/usr/share/applications/$app_id.desktop
metainfo=$scratch/root/usr/share/metainfo/$app_id.metainfo.xml
check "$(succeeds desktop-file-validate "$desktop")" "desktop-file-validate $app_id.desktop" "$scratch/output"
check "$(succeeds appstreamcli validate --no-net --explain "$metainfo")" \
    "appstreamcli validate --no-net $app_id.metainfo.xml" "$scratch/output"
# The metainfo together with the desktop entry it launches, as they lie once installed.
check "$(succeeds appstreamcli validate-tree --no-net --explain "$scratch/root")" \
    "appstreamcli validate-tree --no-net: the metainfo with its desktop entry" "$scratch/output"

field() { sed -n "s/^$1: //p" "$scratch/control"; }
check "$([[ $(field Package) == "$package" ]] && echo yes)" "Package: $package"
check "$([[ $(field Section) == education ]] && echo yes)" "Section: education ($(field Section))"
depends=$(field Depends)
# Found by dpkg-shlibdeps from the program's libraries, beside the font named by hand.
for needed in fonts-ipafont-gothic libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    check "$([[ ", $depends," == *", $needed"[\ ,]* ]] && echo yes)" "Depends on $needed"
done

# Every file it installs, and nothing else.
(cd "$scratch/root" && find . -type f | sed 's|^\.||' | sort) >"$scratch/files"
cat >"$scratch/expected" <<EOF_FILES
/usr/bin/$package
/usr/share/applications/$app_id.desktop
/usr/share/doc/$package/changelog.gz
/usr/share/doc/$package/copyright
/usr/share/icons/hicolor/scalable/apps/$app_id.svg
/usr/share/man/man1/$package.1.gz
/usr/share/metainfo/$app_id.metainfo.xml
EOF_FILES
sort -o "$scratch/expected" "$scratch/expected"
diff "$scratch/expected" "$scratch/files" >"$scratch/output" || true
check "$([[ ! -s $scratch/output ]] && echo yes)" "it holds exactly the program, its desktop files, manual and copyright" \
    "$scratch/output"

program=$scratch/root/usr/bin/$package
readelf -S -W "$program" >"$scratch/sections"
check "$(! grep -qE ' \.(symtab|debug_[a-z]+|comment) ' "$scratch/sections" && echo yes)" \
    "the program is stripped (no symbol table, debug information or compiler notes)"
check "$(grep -q '^Icon='"$app_id"'$' "$desktop" && echo yes)" "the desktop entry's icon is $app_id"
check "$(grep -q '^Exec='"$package"'$' "$desktop" && echo yes)" "the desktop entry starts $package with no argument"

if ((failures > 0)); then
    echo "$deb: $failures checks failed"
    exit 1
fi
echo "$deb: all checks passed"
