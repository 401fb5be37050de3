#!/usr/bin/env bash
# Installs what is missing, builds, and runs vantusav with the arguments given.
set -eu
. "$(dirname "$0")/setup.sh"
vantusav_install "${VANTUSAV_RUN_PACKAGES[@]}"
vantusav_build -DVANTUSAV_TESTS=OFF -DVANTUSAV_BENCH=OFF
exec "$VANTUSAV_BUILD/vantusav" "$@"
