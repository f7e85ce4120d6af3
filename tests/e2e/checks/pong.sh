#!/usr/bin/env bash
# The table tennis game under a private X server, as a player meets it: the test room starts a
# match, the ball drops and bounces for the serve, the player's paddle follows Up and Down, "p"
# pauses and "o" resumes, a whole match is played with the keys to its end animation, "Neues
# Spiel" starts again, the close box returns to the room, whose table starts another match, and
# "Ende" ends the program outright.
#   pong.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"

title() { xdotool getwindowname "$1" 2>/dev/null; }
has_title() { title "$1" | grep -q -- "$2"; }  # window pattern
pong_gone() { ! xdotool search --onlyvisible --name "Chance" >/dev/null 2>&1; }

(cd /tmp && exec "$BUILD/norvalde" PongTest.lsd) >"$OUT/app.log" 2>&1 &
app=$!
pids+=("$app")
pong=$(wait_window "Du hast keine Chance") || fail "no Pong window: $(cat "$OUT/app.log")"
xdotool windowfocus "$pong" 2>/dev/null
read -r w h < <(xdotool getwindowgeometry "$pong" | awk '/Geometry/ { split($2, a, "x"); print a[1], a[2] }')
[ "$w $h" = "640 480" ] || fail "the Pong window is $w x $h, not 640 x 480"

spieler() { python3 "$DRIVERS/pong_spieler.py" "$pong" "$@"; }

# The serve: the first ball in sight falls at the computer's side; the paddles wait mid-court.
aufschlag=$(spieler serve 2>&1) || fail "the serve: $aufschlag"
shot 1_aufschlag "$pong"
read -r bx by py <<<"$aufschlag"
echo "serve: the ball at ($bx, $by), the player's paddle centre at $py"
awk -v p="$py" 'BEGIN { exit !(p > 190 && p < 240) }' || fail "the player's paddle is not at the middle ($py)"

# The rally: as soon as the ball flies, Down moves the paddle down, the longer the faster, and
# Up moves it back up.
halte() {  # key, seconds, screenshot name, minimum move (signed): holds the key, checks the move
  local vorher nachher
  read -r vorher nachher < <(spieler hold "$1" "$2")
  shot "$3" "$pong"
  echo "paddle centre $vorher before, $nachher after holding $1 for $2 s"
  awk -v a="$vorher" -v b="$nachher" -v m="$4" 'BEGIN { exit !(m > 0 ? b > a + m : b < a + m) }'
}
halte Down 0.5 2_runter 40 || fail "Down did not move the paddle down"
halte Up 0.3 3_hoch -20 || fail "Up did not move the paddle up"

# "p" pauses the rally (the caption says how to go on), "o" resumes it. Keys are read once a
# rally tick, so each is held as long as a finger would.
spieler flies 10 || fail "the ball did not fly for the pause"
tap p 0.1
retry 30 0.1 has_title "$pong" "!Pause!" || fail "no pause caption: $(title "$pong")"
shot 4_pause_a "$pong"
sleep 0.5
shot 4_pause_b "$pong"
cmp -s <($IM "$OUT/4_pause_a.png" -crop 640x440+0+0 +repage rgb:-) \
  <($IM "$OUT/4_pause_b.png" -crop 640x440+0+0 +repage rgb:-) || fail "the court moved while paused"
tap o 0.1
retry 30 0.1 has_title "$pong" "^Du hast keine Chance!!!   'p'=Pause" || fail "no resume: $(title "$pong")"

# A whole match with the keys: the player runs into the ball with a key held, which puts spin
# on it, for half a minute, and then lets the computer take the points until the match ends.
spieler play 150 30 | tee "$OUT/spieler.txt"
grep -q "Freu\|schlecht" "$OUT/spieler.txt" || fail "the match did not end: $(title "$pong")"
grep -q "returns [1-9]" "$OUT/spieler.txt" || fail "the player's paddle never returned the ball"
# The winner's picture spins: wait for a moment when it is turned toward the player.
end_picture() { shot 5_ende "$pong"; [ "$(count_if 5_ende 640x440+0+0 'r > 0.4 || g > 0.4')" -gt 4000 ]; }
retry 30 0.1 end_picture || fail "no end picture on the court"
echo "end of the match: $(title "$pong")"

# "Neues Spiel" with the mouse (the pointer is invisible over the window, the click is not).
click 40 468 "$pong"
retry 30 0.1 has_title "$pong" "^ Du hast keine Chance" || fail "Neues Spiel did not start a match: $(title "$pong")"
sleep 0.3
shot 6_neu "$pong"
[ "$(count_if 6_neu 560x440+40+0 'r > 0.4 || g > 0.4')" -lt 300 ] || fail "the court was not cleared for the new match"

# The close box hands back to the room (a text the room's script may show about the outcome is
# clicked away).
# Once in many runs the first request went unanswered, for reasons not yet seen; a player clicks
# again, and so does this check, but it says so with what the game was doing (its threads, and
# their stacks where gdb is at hand) so that the next time shows why. A game that ignores both
# requests fails.
for versuch in 1 2; do
  close_window "$pong" || echo "NOTE: the close request was not sent ($?)"
  retry 50 0.1 pong_gone && break
  if [ "$versuch" = 1 ]; then
    echo "NOTE: the first close request did not close the game within 5 s; its threads:"
    ps -L -o tid,stat,wchan:32,comm -p "$app"
    xwininfo -id "$pong" | grep 'Map State'
    if command -v gdb >/dev/null; then
      timeout 60 gdb -p "$app" -batch -ex 'thread apply all bt' >"$OUT/threads.txt" 2>&1
      echo "their stacks: $OUT/threads.txt"
    fi
  fi
done
pong_gone || fail "the close box did not close the game"
alive "$app" || fail "closing the game ended the program"
scene=$(scene_window "$app")
[ -n "$scene" ] || fail "no scene window after the game"
zurueck_im_raum() {
  shot 7_raum "$scene"
  d=$(rmse 7_raum "$BUILD/graphics/pongraum.jpg")
  below "$d" 0.05 && return 0
  click 20 20 "$scene"
  return 1
}
retry 20 0.25 zurueck_im_raum || fail "the scene does not show the room after the game (rmse $d)"
echo "closed: back in the room (rmse $d against its picture)"

# The table starts another match; its "Ende" ends the whole program at once, and nothing starts
# again.
click 200 350 "$scene"
pong=$(wait_window "Du hast keine Chance") || fail "the table did not start a match"
sleep 0.5
shot 8_vom_tisch "$pong"
click 120 468 "$pong"
retry 50 0.1 gone "$app" || fail "Ende did not end the program"
wait "$app"
rc=$?
sleep 1
# Only this check's X server counts: other checks run the same program side by side.
exe=$(readlink -f "$BUILD/norvalde")
for p in $(display_pids); do
  [ "$(readlink -f "/proc/$p/exe" 2>/dev/null)" = "$exe" ] && fail "something started the program again ($p)"
done
echo "Ende: the program ended with status $rc"
echo "PASS"
