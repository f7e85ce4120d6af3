#!/bin/bash
# Runs the media start-up benchmark: a speech stream on a long mp3 is made at once, and the first
# MIDI song neither stalls a 16 ms frame loop nor reads a position before it began; films larger
# than the scene stay under 100 MB (or are refused), and a 1 GB stream opens in under a second.
#   bench_media.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"
prog="$BUILD/e2e_bench_media"
need "$prog"
"$prog" "$work"
