#!/usr/bin/env bash
# The scene window under a real X server, started as a player starts it (the program, then the
# menu's first entry): it opens on the sample start room, F5 inverts the hotspot cells, a larger
# window keeps the scene centred on black, and closing it starts the program again.
set -euo pipefail
XVFB_SCREEN=1600x1200x24
. "$(dirname "$0")/../lib/check.sh" "$1"

# As a new player starts it: the game's program, through the menu's "Spiel beginnen". Without
# the game's program (the menu not built yet) a stand-in opens the scene window directly.
PROG="$BUILD/norvalde"
ARGS=()
if [ ! -x "$PROG" ]; then
  PROG="$BUILD/e2e_scene_window"
  ARGS=(Start.lsd)
fi

# Started from elsewhere: the content is found beside the program, not in the current folder.
(cd /tmp && exec "$PROG" "${ARGS[@]}") >"$OUT/app.log" 2>&1 &
APP=$!
pids+=("$APP")

# The menu window, while the program runs.
menu_window() { alive "$APP" || fail "the program ended: $(cat "$OUT/app.log")"; tree_window '"Norvalde - Men'; }
if [ ${#ARGS[@]} -eq 0 ]; then
  MENU=$(retry 300 0.1 menu_window) || fail "no menu window"
  sleep 1
  # A busy machine may still be settling the window: find it again until the focus takes.
  for _ in $(seq 20); do
    xdotool windowfocus "$MENU" 2>/dev/null && break
    alive "$APP" || fail "the program ended: $(cat "$OUT/app.log")"
    sleep 0.2
    MENU=$(retry 300 0.1 menu_window) || true
  done
  tap Return  # the first entry, "Spiel beginnen", is selected
fi
# The scene window has no caption.
WID=$(scene_window "$APP")
[ -n "$WID" ] || fail "no scene window"
sleep 1
xdotool windowfocus "$WID"
# A start text (if the room shows one) waits for a key.
tap Return
sleep 0.5

$IM "$BUILD/graphics/dorfplatz.jpg" "$OUT/raum.png"
eventually shows start dorfplatz.jpg 640x480+0+0 || fail "the scene does not show the start room (rmse $d)"
echo "start room vs. its picture: rmse $d"
read -r W H <<<"$(size start)"
[ "$W $H" = "640 480" ] || fail "client area is $W x $H, not 640 x 480"

# F5: the well's cells (256..404, 194..380 rounded to cells) show inverted.
$IM "$OUT/raum.png" -negate "$OUT/negativ.png"
brunnen_invers() {
  shot f5
  d=$(rmse f5 negativ 100x150+270+210)
  below "$d" 0.03
}
tap F5
eventually brunnen_invers || fail "F5 did not invert the well's cells (rmse $d)"
echo "well cells after F5 vs. the inverted picture: rmse $d"
d=$(rmse f5 raum 40x40+0+0)
below "$d" 0.03 || fail "F5 changed the sky outside every hotspot (rmse $d)"
tap F5
eventually shows f5_zurueck dorfplatz.jpg 640x480+0+0 || fail "a second F5 did not restore the scene (rmse $d)"

# A larger window: the scene stays in the middle, black around it.
xdotool windowsize "$WID" 900 700
X=$((900 / 2 - 641 / 2)); Y=$((700 / 2 - 481 / 2))
gewachsen() { shows gross dorfplatz.jpg "640x480+$X+$Y" && [ "$(size gross)" = "900 700" ]; }
eventually gewachsen || fail "the scene is not centred in a 900 x 700 window ($(size gross), rmse ${d:-})"
echo "scene at ($X, $Y) in the 900x700 window: rmse $d"
for p in "5,5" "890,690" "$((X - 3)),$((Y + 100))" "$((X + 645)),$((Y + 100))"; do
  c=$(pixel gross "$p")
  [ "$c" = "0,0,0" ] || fail "not black around the scene at $p: $c"
done

# A smaller window is refused: it grows back to the scene's size.
xdotool windowsize "$WID" 300 200
sleep 1
zurueck_auf_szene() { shows klein dorfplatz.jpg 640x480+0+0 && [ "$(size klein)" = "640 480" ]; }
eventually zurueck_auf_szene || fail "after asking for 300 x 200 the window is $(size klein)"
echo "after asking for 300x200 the window is $(size klein) and shows the scene"

alive "$APP" || fail "the program ended: $(cat "$OUT/app.log")"
kill -KILL "$APP"
wait "$APP" 2>/dev/null || true
APP=""

# A first room that cannot be read: a message names it, then the window closes the usual way,
# which starts the same executable again (a new process) and ends this one.
(cd /tmp && exec "$PROG" Fehlt.lsd) >"$OUT/app2.log" 2>&1 &
APP=$!
pids+=("$APP")
BOX=$(retry 300 0.1 message_box) || fail "no message box for the missing room: $(cat "$OUT/app2.log")"
shot meldung "$BOX"
xdotool windowfocus "$BOX"
tap Return
wait_gone "$APP" || fail "the program did not end after the message"
wait "$APP" 2>/dev/null || true
ALT=$APP
APP=""
EXE=$(readlink -f "$PROG")
for _ in $(seq 300); do
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
    p=$(xdotool getwindowpid "$w" 2>/dev/null || true)
    if [ -n "$p" ] && [ "$p" != "$ALT" ] && [ "$(readlink -f "/proc/$p/exe" 2>/dev/null)" = "$EXE" ]; then
      NEU=$p
    fi
  done
  [ -n "${NEU:-}" ] && break
  sleep 0.1
done
[ -n "${NEU:-}" ] || fail "the program was not started again"
pids+=("$NEU")
echo "closing started $EXE again as process $NEU"
echo "PASS"
