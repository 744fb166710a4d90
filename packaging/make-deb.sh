#!/usr/bin/env bash
# make-deb.sh BUILD_DIR OUT_DIR
# Makes the Debian package of a built tree in OUT_DIR (emptied first) with CPack and checks
# it with packaging/check-deb.sh. ./lesson package and the package test both come here.
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 BUILD_DIR OUT_DIR" >&2
    exit 2
fi
build=$1 out=$2
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")

# Only what an earlier run left goes: OUT_DIR may hold other things.
mkdir -p "$out"
rm -rf "$out/_CPack_Packages" "$out"/*.deb "$out/cpack.log"
if ! cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    echo "FAIL cpack could not make the package"
    exit 1
fi
debs=("$out"/*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then
    echo "FAIL cpack made ${#debs[@]} packages in $out, not one"
    exit 1
fi
echo "ok   cpack made $(basename "${debs[0]}")"
exec "$here/check-deb.sh" "${debs[0]}"
