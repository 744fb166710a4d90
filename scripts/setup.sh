#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are not installed yet.
# Prints one line and does nothing else when everything is already there.
set -euo pipefail

list="$(dirname "${BASH_SOURCE[0]}")/packages.txt"

# One package name per line; '#' starts a comment.
mapfile -t wanted < <(awk '{ sub(/#.*/, "") } NF { print $1 }' "$list")

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    if [[ $status != "install ok installed" ]]; then
        missing+=("$pkg")
    fi
done

if ((${#missing[@]} == 0)); then
    echo "all packages present"
    exit 0
fi

echo "installing missing packages: ${missing[*]}"
sudo=()
if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
        echo "setup.sh: not root and sudo is not available; install as root: ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
