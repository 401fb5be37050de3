#!/usr/bin/env bash
# Builds the program with its unit, window and end-to-end tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build directory of its own, and runs them. Fails on a failed
# test and on any sanitizer report, even one from a test that passed (the end-to-end tests run
# the program as a child, whose reports go to files). Ends with one line:
#   sanitizers: N passed, N failed, N skipped
# Assumes what scripts/test.sh installs. VANTUSAV_SANITIZE_BUILD overrides the build directory.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTUSAV_SANITIZE_BUILD:-$root/build-sanitize}
reports=$build/sanitizer-reports
log=$build/sanitize.log
supp=$root/tests/sanitizers

# One build for both: -O1 keeps it quick and the stacks readable.
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
mkdir -p "$build"
# CMAKE_BUILD_TYPE=None: no flags of a build type of its own after ours.
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DVANTUSAV_TESTS=ON -DVANTUSAV_BENCH=OFF &&
    cmake --build "$build"; } >"$log" 2>&1; then
    cat "$log"
    echo "sanitizers: build failed"
    exit 1
fi

rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp"
# The end-to-end harness passes these on to the program and skips what sanitizers distort.
export VANTUSAV_E2E_SANITIZED=1

status=0
junit=$build/sanitize-results.xml
rm -f "$junit"
# The package tests build and install the release package: nothing to sanitize there.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE packaging \
    --output-junit "$junit" >>"$log" 2>&1 || status=1
found=$(find "$reports" -type f | sort)
if [ "$status" -ne 0 ] || [ -n "$found" ]; then
    sed -n '/tests passed\|The following tests FAILED/,$p' "$log"
    grep -B2 -A40 -E '\*\*\*(Failed|Timeout|Exception)' "$log" | head -400 || true
    for report in $found; do
        echo "---- $report"
        head -60 "$report"
    done
    [ -z "$found" ] || echo "sanitizers: $(echo "$found" | wc -l) reports in $reports"
    status=1
fi

# Counted as the tests stage counts them; the failed tests' output is shown above already.
if ! summary=$(python3 "$root/scripts/test-summary.py" "$junit" "$build/skipped.txt" sanitizers); then
    summary="$summary (see $log)"
    status=1
fi
echo "${summary##*$'\n'}"
exit "$status"
