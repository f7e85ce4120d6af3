#!/bin/bash
# Hovering over the sample start room under a private X server: the game's processor time while
# the mouse rests, then while it moves 50 times a second across the sky, the well (an animated
# cursor), the signpost, the tree and the door. Fails when hovering takes 3% of a core or more.
#   bench_hover.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"
prog="$BUILD/norvalde"
need "$prog"
. "$LIB/bench.sh"
FAIL_LOG="$OUT/app.log"

(cd /tmp && exec "$prog" Start.lsd) >"$OUT/app.log" 2>&1 &
child=$!
WID=$(scene_window "$child")
[ -n "$WID" ] || fail "no scene window"
sleep 1
xdotool windowfocus "$WID"
# A start text waits for a key.
tap Return
move 300 40
sleep 2

t0=$(cpu_ticks "$child"); s0=$(now)
sleep 5
ruhe=$(share "$child" "$t0" "$(since "$s0")")

# 500 moves, 20 ms apart, back and forth along a path over the room's hotspots.
path=()
for i in $(seq 0 499); do
  k=$((i % 100)); [ $k -ge 50 ] && k=$((99 - k))
  x=$((40 + k * 11)); y=$((60 + (k * 37) % 360))
  path+=(mousemove --window "$WID" "$x" "$y" sleep 0.02)
done
t2=$(cpu_ticks "$child"); s2=$(now)
xdotool "${path[@]}"
secs=$(since "$s2")
hover=$(share "$child" "$t2" "$secs")
alive "$child" || fail "the game ended"
echo "resting: ${ruhe}% of one core; hovering (500 moves over ${secs} s): ${hover}% of one core"
below "$hover" 3 || fail "hovering takes too much processor time"
echo PASS
