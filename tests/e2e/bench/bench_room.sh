#!/bin/bash
# Runs the room-entry benchmark: a room file with 50 hotspots read, its picture decoded and drawn,
# up to the first instruction of its start script, in a median under 5 ms.
#   bench_room.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/base.sh" "$1"
prog="$BUILD/e2e_bench_room"
need "$prog"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DISPLAY= "$prog" "$OUT"
