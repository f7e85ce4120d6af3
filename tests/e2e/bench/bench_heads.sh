#!/bin/bash
# Runs the flying-heads frame-loop benchmark under a private X server: the loop with all heads
# and particles must stay under 10% of a core, its median frame within 1 ms of 20 ms. Also
# reports what the X server itself spent meanwhile.
#   bench_heads.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"
prog="$BUILD/e2e_bench_heads"
need "$prog"
. "$LIB/bench.sh"
bench_with_xserver "$prog" 15
