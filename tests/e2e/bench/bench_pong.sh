#!/usr/bin/env bash
# The processor time of table tennis under a private X server: the test room starts a match, a
# player returns the ball with the keys, and the game's process (and the X server's) is measured
# over ten seconds of rallies, then over five seconds of pause (when nothing on the court moves).
# Fails when the rallies need 10% of a core or more.
#   bench_pong.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"
. "$LIB/bench.sh"
FAIL_LOG="$OUT/app.log"
spieler() { python3 "$DRIVERS/pong_spieler.py" "$pong" "$@"; }

(cd /tmp && exec "$BUILD/norvalde" PongTest.lsd) >"$OUT/app.log" 2>&1 &
child=$!
pong=$(wait_window "Du hast keine Chance") || fail "no Pong window"
spieler flies 10 || exit 1

g0=$(cpu_ticks "$child"); x0=$(cpu_ticks "$xpid"); t0=$(now)
spieler play 10 >"$OUT/spieler.txt"
s=$(since "$t0")
game=$(share "$child" "$g0" "$s")
xserver=$(share "$xpid" "$x0" "$s")
alive "$child" || fail "the game ended"
echo "rallies: game ${game}% of one core, X server ${xserver}% ($(cat "$OUT/spieler.txt"))"

spieler flies 10 || exit 1
tap p 0.1
sleep 0.5
g0=$(cpu_ticks "$child"); x0=$(cpu_ticks "$xpid")
sleep 5
echo "paused: game $(share "$child" "$g0" 5)% of one core, X server $(share "$xpid" "$x0" 5)% ($(xdotool getwindowname "$pong"))"
below "$game" 10 || fail "the game takes too much processor time"
