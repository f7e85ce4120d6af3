#!/bin/bash
# Runs the surface benchmark: every full-scene copy on average under a millisecond.
#   bench_surface.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/base.sh" "$1"
prog="$BUILD/e2e_bench_surface"
need "$prog"
"$prog"
