#!/usr/bin/env bash
# Saves a picture of the configuration dialog, window frame included, as PNG.
#
#   scripts/screenshot-dialog.sh [OUT.png] [VANTUSAV]
#
# OUT.png is docs/dialog.png unless given. Without VANTUSAV (the path of a built program), the
# program in the build directory is built first. Runs under a private X server with openbox,
# so it needs no display of its own.
set -eu
. "$(dirname "$0")/setup.sh"
out=${1:-$VANTUSAV_ROOT/docs/dialog.png}
binary=${2:-}

vantusav_install "${VANTUSAV_RUN_PACKAGES[@]}" xvfb x11-apps x11-utils openbox python3
if [ -z "$binary" ]; then
    if [ -f "$VANTUSAV_BUILD/CMakeCache.txt" ]; then
        # Configured already: build the program only, keeping the directory's options.
        cmake --build "$VANTUSAV_BUILD" --target vantusav
    else
        vantusav_build -DVANTUSAV_TESTS=OFF -DVANTUSAV_BENCH=OFF
    fi
    binary=$VANTUSAV_BUILD/vantusav
fi
if [ ! -x "$binary" ]; then
    echo "not an executable program: $binary" >&2
    exit 1
fi
mkdir -p "$(dirname "$out")"
PYTHONDONTWRITEBYTECODE=1 python3 "$VANTUSAV_ROOT/tests/e2e/save_dialog_png.py" "$binary" "$out"
