#!/usr/bin/env bash
# Installs what is missing, builds, and runs every check, in stages: the unit, window and
# end-to-end tests, the same under AddressSanitizer and UndefinedBehaviorSanitizer, then the
# settings reader's fuzzer for a short while.
#
# Each stage's whole output goes to build/test-logs/STAGE.log; the console gets one result line
# per stage (and why tests were skipped), the output of a stage that failed, and a last line
# with the verdict. The exit status is 0 only when every stage passed.
#
# VANTUSAV_FUZZ_SECONDS sets how long the fuzzer runs (60 s).
set -u
. "$(dirname "$0")/setup.sh"

logs=$VANTUSAV_BUILD/test-logs
# Lines of a failed stage's log shown on the console; the log has the rest.
shown_lines=120
results=()
failed=0
broken=0 # a stage the later ones need has failed

# stage [--needed] NAME COMMAND [ARG...]: runs COMMAND with its output in NAME.log. The last
# line COMMAND prints is the stage's result; lines it writes to "$notes" are shown as they are.
# A --needed stage that fails stops the stages after it.
stage() {
    local needed=0
    if [ "$1" = --needed ]; then
        needed=1
        shift
    fi
    local name=$1
    shift
    local log=$logs/$name.log
    notes=$logs/$name.notes
    : >"$notes"
    if [ "$broken" -ne 0 ]; then
        record "$name: not run"
        return
    fi
    local start=$SECONDS status=0
    "$@" >"$log" 2>&1 </dev/null || status=$?
    local result
    result=$(grep -v '^[[:space:]]*$' "$log" | tail -n 1)
    if [ "$status" -ne 0 ]; then
        echo "---- $name failed (exit status $status); the end of $log:"
        case $result in
        "$name"*) grep -v '^[[:space:]]*$' "$log" | sed '$d' | tail -n "$shown_lines" ;;
        *)
            tail -n "$shown_lines" "$log"
            result="$name: failed"
            ;;
        esac
        failed=1
        [ "$needed" -eq 0 ] || broken=1
    fi
    record "$result ($((SECONDS - start)) s)"
    sed 's/^/    /' "$notes"
}

record() {
    echo "$1"
    results+=("$1")
}

set_up() {
    vantusav_install "${VANTUSAV_RUN_PACKAGES[@]}" "${VANTUSAV_TEST_PACKAGES[@]}" &&
        echo "set-up: ok"
}

build() {
    vantusav_build -DVANTUSAV_TESTS=ON -DVANTUSAV_BENCH=ON -DVANTUSAV_WERROR=ON &&
        echo "build: ok"
}

tests() {
    local junit=$logs/tests.xml status=0
    rm -f "$junit"
    ctest --test-dir "$VANTUSAV_BUILD" --output-on-failure -j "$(nproc)" \
        --output-junit "$junit" || status=1
    python3 "$VANTUSAV_ROOT/scripts/test-summary.py" "$junit" "$notes" || status=1
    return "$status"
}

fuzzing() {
    local seconds=${VANTUSAV_FUZZ_SECONDS:-60} status=0 output
    output=$("$VANTUSAV_ROOT/tests/fuzz/run-fuzz.sh" "$seconds" 2>&1) || status=$?
    printf '%s\n' "$output"
    if [ "$status" -ne 0 ]; then
        local found
        found=$(printf '%s\n' "$output" | sed -n 's/.*Test unit written to \(.*\)/\1/p' | tail -n 1)
        echo "fuzzing: FAILED${found:+, the input is in $found}"
        return "$status"
    fi
    local inputs
    inputs=$(printf '%s\n' "$output" | sed -n 's/^stat::number_of_executed_units: *//p' | tail -n 1)
    echo "fuzzing: no failure in $seconds s, ${inputs:-?} inputs"
}

mkdir -p "$logs"
stage --needed set-up set_up
stage --needed build build
stage tests tests
stage sanitizers "$VANTUSAV_ROOT/scripts/sanitize.sh"
stage fuzzing fuzzing

verdict=PASSED
[ "$failed" -eq 0 ] || verdict=FAILED
summary=$(printf '%s\n' "${results[@]}" | grep -v '^\(set-up\|build\): ok' | sed 's/ ([0-9]* s)$//' |
    paste -sd ';' | sed 's/;/; /g')
echo "$verdict: $summary"
exit "$failed"
