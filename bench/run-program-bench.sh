#!/bin/sh
# The program benchmark: bench/run-program-bench.sh build/vantusav [--runs N] [--drift-seconds S]
# Needs Xvfb, openbox, libX11 and libXtst (the end-to-end tests' packages) and Python 3.
exec python3 -B "$(dirname "$0")/program_bench.py" "$@"
