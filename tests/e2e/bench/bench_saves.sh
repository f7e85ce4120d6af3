#!/bin/bash
# Writing a save and reading one back into the game must each take under 50 ms (the median).
#   bench_saves.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/base.sh" "$1"
prog="$BUILD/e2e_bench_saves"
need "$prog"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DISPLAY= "$prog" "$BUILD" 2>/dev/null
