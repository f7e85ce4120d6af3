#!/usr/bin/env bash
# The jump-and-run game under a real X server, as a player plays it.
# 1. The program started on the sample room "JumpTest.lsd", whose start script opens the game:
#    holding Right walks the player to the first wall, holding Esc gives up; the game window
#    closes, the arcade room shows again, and a click on its machine opens the game anew.
# 2. The whole level, its keys pressed on the X server between frames along a recorded way:
#    screenshots when the view has scrolled, when an enemy has just been stomped and when the
#    door is reached; the game hands back a win.
#   jump_play.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/../lib/check.sh" "$1"

# The game window: no caption, 624 by 433; while the program ($child) runs.
game_window() {
  alive "$child" || fail "the program ended: $(cat "$OUT/app.log")"
  tree_window '\(has no name\): \(".* 624x433\+'
}
game_closed() { ! tree_window '\(has no name\): \(".* 624x433\+' >/dev/null; }

# ---- 1. The program and the room's start script, real keys -----------------------------------
(cd /tmp && exec "$BUILD/norvalde" JumpTest.lsd) >"$OUT/app.log" 2>&1 &
child=$!
WID=$(retry 300 0.1 game_window) || fail "no game window from JumpTest.lsd"
sleep 2  # the player drops in and lands
xdotool windowfocus "$WID"
shot start
tap Right 1.5
shot rechts
# The player stood at x 0 and now stands at the wall at x 48: the red shirt moved right.
d=$(rmse start rechts 48x40+0+290 48x40+48+290)
below "$d" 0.05 || fail "the player did not walk right to the wall (rmse $d)"
echo "Right held: the player walked from x 0 to the wall at x 48 (rmse $d)"
tap Escape 0.3
# Lost: after the fall the game window closes and the room shows.
retry 100 0.1 game_closed || fail "the game window did not close after Esc"
SZENE=$(tree_window '\(has no name\): \(".* 640x480\+') || fail "no scene window after the game"
sleep 0.5
shot raum "$SZENE"
# The top of the room (a text band about the outcome may stand across the middle).
d=$(rmse raum "$BUILD/graphics/spielhalle.jpg" 640x200+0+0)
below "$d" 0.05 || fail "the arcade room does not show after the game (rmse $d)"
echo "Esc held: the game closed lost and the arcade room shows again (rmse $d)"
# A click on the machine starts the game again (a key first answers a text about the outcome,
# should the room show one).
xdotool windowfocus "$SZENE"
tap Return
sleep 0.5
click 320 220 "$SZENE"
WID=$(retry 300 0.1 game_window) || fail "a click on the machine did not start the game"
echo "a click on the arcade machine opened the game again"
kill -KILL "$child"
wait "$child" 2>/dev/null || true
child=""

# ---- 2. The whole level ------------------------------------------------------------------------
mkfifo "$OUT/fifo"
"$BUILD/e2e_jump_play" "$OUT" >"$OUT/fifo" 2>"$OUT/play.log" &
child=$!
exec 4<"$OUT/fifo"
read -r -t 30 zeile <&4 || fail "the player program did not start: $(cat "$OUT/play.log")"
[ "$zeile" = "FENSTER" ] || fail "unexpected: $zeile"
WID=$(retry 300 0.1 game_window) || fail "no game window"
sleep 0.5
xdotool windowfocus "$WID"
sleep 0.3
touch "$OUT/los"

ergebnis=""
while read -r -t 300 wort name bild <&4; do
  case "$wort" in
    MOMENT)
      sleep 0.3  # the held frame is painted
      shot "$name"
      echo "frame $bild: $name (screenshot $name.png)"
      case "$name" in
        gescrollt)
          # The first view's columns 0 and 1 are gone: the stone at the bottom left is no
          # longer where it was.
          d=$(rmse start gescrollt)
          below 0.05 "$d" || fail "the view did not scroll (rmse to the first view $d)"
          ;;
        gestampft)
          # The stomped enemy crumbles into red blocks.
          n=$(count gestampft "" "rgb(255,0,0)")
          [ "$n" -ge 30 ] || fail "no red blocks after the stomp ($n red pixels)"
          echo "  $n pixels of red blocks"
          ;;
        tuer)
          # The star above the player's head, the door beside.
          n=$(count tuer "" "rgb(255,220,60)")
          [ "$n" -ge 200 ] || fail "no goal star above the player ($n star pixels)"
          echo "  $n pixels of the goal star"
          ;;
      esac
      touch "$OUT/$name.done"
      ;;
    ENDE) ergebnis=$name; break ;;
    FEHLER) fail "$name $bild" ;;
  esac
done
wait "$child" || true
child=""
[ "$ergebnis" = "True" ] || fail "the game did not hand back a win: ${ergebnis:-nothing} ($(cat "$OUT/play.log"))"
for m in gescrollt gestampft tuer; do
  [ -e "$OUT/$m.done" ] || fail "no moment $m"
done
echo "the door was reached; the game handed back a win"
echo "PASS"
