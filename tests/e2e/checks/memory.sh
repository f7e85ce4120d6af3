#!/usr/bin/env bash
# Memory under a real X server, as a player plays it: in the sample game room "Spiele.lsd" a
# click on the card table opens the game against Wendra. A player who looks at the cards (see
# drivers/denkspieler.py) plays once to lose, turning cards it knows to differ, and then to win,
# taking every pair it knows, until it has won (a loss or a draw can happen to a good player
# too). The flag the outcome leaves is checked.
#   memory.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/../lib/check.sh" "$1"
. "$LIB/game_room.sh"

spiele() {  # mode
  open_game 150 360 Memory
  # A deal lasts about a minute (two, with a draw's new deal); one that never ends, because no
  # pair leaves the table, fails here rather than at the test's time limit.
  timeout 200 python3 "$PLAYER" memory "$1" >>"$OUT/memory.txt" 2>&1 || {
    rc=$?
    cat "$OUT/memory.txt"
    [ $rc -ne 124 ] || fail "the game of Memory played to $1 did not end within 200 s"
    fail "the Memory player failed"
  }
  after_game Memory "memory_$1" 30
}

echo "room open at ${SECONDS} s"
spiele verlieren
has_flag MEMORY_GEWONNEN && fail "losing set MEMORY_GEWONNEN"
echo "lost on purpose: $(tail -1 "$OUT/memory.txt") (at ${SECONDS} s)"

for versuch in 1 2 3; do
  spiele gewinnen
  echo "playing to win, game $versuch: $(tail -1 "$OUT/memory.txt") (at ${SECONDS} s)"
  has_flag MEMORY_GEWONNEN && break
done
has_flag MEMORY_GEWONNEN || fail "three games played to win did not set MEMORY_GEWONNEN"
echo "flags at the end: '$(flags)'"
echo PASS
