#!/bin/sh
# Builds the fuzz target with clang in its own build directory and runs it for SECONDS.
# New inputs go to a scratch corpus; the seed corpus in the repository is only read.
# Findings are kept in the build directory's fuzz-artifacts/.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 SECONDS" >&2
    exit 2
fi
seconds=$1
case $seconds in
'' | *[!0-9]* | 0)
    # libFuzzer takes 0 (and anything it cannot parse) as "run forever"
    echo "$0: SECONDS must be a positive whole number" >&2
    exit 2
    ;;
esac

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VANTUSAV_FUZZ_BUILD_DIR:-$root/build-fuzz}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DVANTUSAV_FUZZ=ON -DVANTUSAV_TESTS=OFF -DVANTUSAV_BENCH=OFF -DVANTUSAV_WERROR=ON
cmake --build "$build" --target fuzz_profile_reader

# Scratch space for the new inputs and for the fuzzer's settings files, in memory when possible
# (each write ends in an fsync).
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch=$(mktemp -d /dev/shm/vantusav-fuzz.XXXXXX)
else
    scratch=$(mktemp -d)
fi
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/corpus" "$scratch/tmp"
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"

TMPDIR="$scratch/tmp" "$build/tests/fuzz/fuzz_profile_reader" \
    -max_total_time="$seconds" \
    -max_len=65536 \
    -timeout=10 \
    -print_final_stats=1 \
    -artifact_prefix="$artifacts/" \
    "$scratch/corpus" "$root/tests/fuzz/corpus"
