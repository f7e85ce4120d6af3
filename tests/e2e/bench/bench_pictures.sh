#!/bin/bash
# Loads each hostile picture in a process of its own and checks that none is decoded and that
# each load stays under 100 MB of peak memory.
#   bench_pictures.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/base.sh" "$1"
prog="$BUILD/e2e_bench_pictures"
need "$prog"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DISPLAY= "$prog" 2>/dev/null
