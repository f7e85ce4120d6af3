#!/bin/bash
# Plays a 640x480 MPEG-1 video with sound in a scene-sized picture box, then a MIDI song with
# nothing else happening, under a private X server, and reports the processor time each takes.
# Fails when either needs more than half a core while it plays (loading a soundfont aside).
#   bench_audio.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"
prog="$BUILD/e2e_audio_cpu"
need "$prog"
for mode in video music; do
  out=$("$prog" "$mode" 6 2>/dev/null) || { wrong "$mode: failed to play"; continue; }
  echo "$out"
  pct=$(echo "$out" | sed -n 's/.*playing \([0-9.]*\)%.*/\1/p')
  [ -n "$pct" ] && below "$pct" 50 || wrong "$mode: too much processor time"
done
[ "$wrongs" = 0 ] || fail "$wrongs of the two above their target"
