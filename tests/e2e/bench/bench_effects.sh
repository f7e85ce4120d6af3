#!/bin/bash
# Runs the effects benchmark under a private X server: zooms, fades, shake and the credits roll
# must each stay under 15% of a core, their median frame within 1 ms of 16 ms. Also reports what
# the X server itself spent meanwhile.
#   bench_effects.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"
prog="$BUILD/e2e_bench_effects"
need "$prog"
. "$LIB/bench.sh"
bench_with_xserver "$prog" 5
