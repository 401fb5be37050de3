#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit, window and end-to-end
# tests, then the settings reader's fuzzer for a short while.
set -eu
. "$(dirname "$0")/setup.sh"
vantusav_install "${VANTUSAV_RUN_PACKAGES[@]}" "${VANTUSAV_TEST_PACKAGES[@]}"
vantusav_build -DVANTUSAV_TESTS=ON -DVANTUSAV_BENCH=ON -DVANTUSAV_WERROR=ON
ctest --test-dir "$VANTUSAV_BUILD" --output-on-failure -j "$(nproc)"
if [ -x "$VANTUSAV_ROOT/tests/fuzz/run-fuzz.sh" ]; then
    "$VANTUSAV_ROOT/tests/fuzz/run-fuzz.sh" "${VANTUSAV_FUZZ_SECONDS:-60}"
fi
