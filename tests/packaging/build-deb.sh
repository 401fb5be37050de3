#!/usr/bin/env bash
# Makes the Debian package of the build afresh in OUT_DIR, for the package tests that follow.
#
#   build-deb.sh BUILD_DIR CPACK OUT_DIR
set -euo pipefail

build=${1:?usage: build-deb.sh BUILD_DIR CPACK OUT_DIR}
cpack=${2:?usage: build-deb.sh BUILD_DIR CPACK OUT_DIR}
out=${3:?usage: build-deb.sh BUILD_DIR CPACK OUT_DIR}

rm -rf "$out"
mkdir -p "$out"
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log" >&2
    echo "FAIL: cpack failed" >&2
    exit 1
fi
# The scratch tree cpack leaves beside the package is of no further use.
rm -rf "$out/_CPack_Packages"
debs=("$out"/*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: cpack made no .deb in $out" >&2; exit 1; }
echo "made ${debs[*]}"
