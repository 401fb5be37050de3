#!/bin/sh
# The saver beside the least-work reference saver:
#   bench/run-side-by-side.sh build/vantusav build/bench/reference_saver [--rounds N] ...
# Needs Xvfb, libX11 and libXtst (the end-to-end tests' packages) and Python 3.
exec python3 -B "$(dirname "$0")/side_by_side.py" "$@"
