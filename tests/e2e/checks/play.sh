#!/usr/bin/env bash
# Playing the sample start room with the mouse and keys under a real X server, as a player does:
# the start text stands in the band until a key; the well shows its animated cursor and the
# signpost its still one; a click on the signpost shows two coloured lines; Space opens the item
# bar (a tooltip names the item under the mouse) and closes it; the key dragged from the bar onto
# the door runs the door's script, whose text shows.
set -uo pipefail
. "$(dirname "$0")/../lib/check.sh" "$1"
. "$LIB/player.sh"
PROG="$BUILD/e2e_play_scene"
CURSOR="$BUILD/e2e_x_cursor"

(cd /tmp && exec "$PROG" Start.lsd) >"$OUT/app.log" 2>&1 &
child=$!
WID=$(scene_window "$child")
[ -n "$WID" ] || fail "no scene window: $(cat "$OUT/app.log")"
sleep 1
xdotool windowfocus "$WID"
# The start room's texts stand across the scene without portraits.
BAND=640x120+0+180
# The pointer's names over 2.4 s, one a line.
zeiger() {
  for i in $(seq 8); do
    "$CURSOR" "$BUILD/cursors" "$OUT/zeiger_$1_$i.bmp"
    sleep 0.3
  done
}

# The start room's first text: its first line yellow, waiting for a key.
eventually band start 30 "" "rgb(255,255,0)" || fail "no start text in the band ($n yellow pixels)"
sleep 1
band start_noch 30 "" "rgb(255,255,0)" || fail "the start text went away without a key"
echo "start text: $n yellow pixels in the band, still there after a second"
tap Return
eventually shows nach_start dorfplatz.jpg || fail "the band did not close onto the room (rmse $d)"
echo "after Return the room shows again: rmse $d"

# Hover cursors: the well's eye blinks through its frames; the signpost's magnifier stays.
if [ -x "$CURSOR" ]; then
  move 330 300
  sleep 0.5
  zeiger brunnen >"$OUT/brunnen.txt"
  grep -q auge "$OUT/brunnen.txt" || fail "no eye cursor over the well: $(tr '\n' ' ' <"$OUT/brunnen.txt")"
  frames=$(grep auge "$OUT/brunnen.txt" | sort -u | wc -l)
  [ "$frames" -ge 2 ] || fail "the well's cursor does not animate: $(tr '\n' ' ' <"$OUT/brunnen.txt")"
  echo "over the well: $(sort "$OUT/brunnen.txt" | uniq -c | tr -s ' \n' ' ')"
  move 445 300
  sleep 0.5
  zeiger schild >"$OUT/schild.txt"
  [ "$(sort -u "$OUT/schild.txt")" = "lupe.ico" ] || fail "signpost cursor: $(tr '\n' ' ' <"$OUT/schild.txt")"
  echo "over the signpost: $(sort "$OUT/schild.txt" | uniq -c | tr -s ' \n' ' ')"
  move 300 40
  sleep 0.5
  himmel=$("$CURSOR" "$BUILD/cursors")
  case "$himmel" in other*) ;; *) fail "over the sky the pointer is $himmel" ;; esac
  echo "over the sky: $himmel"
else
  echo "SKIP cursor pictures: e2e_x_cursor was not built (no XFixes)"
fi

# The key lies on the well's rim: a click takes it.
click 330 300
eventually band brunnen_klick 30 "" "rgb(255,255,255)" || fail "no text after clicking the well ($n)"
echo "well clicked: the band shows $n white text pixels"
tap Return
eventually shows nach_brunnen dorfplatz.jpg || fail "the well's text did not close (rmse $d)"

# A click on the signpost: two lines, yellow and cyan, until a key.
click 445 300
eventually band wegweiser 30 "" "rgb(255,255,0)" || fail "no yellow line after the click ($n)"
cyan=$(count wegweiser 640x120+0+180 "rgb(0,255,255)")
[ "$cyan" -ge 30 ] || fail "no cyan second line ($cyan)"
echo "signpost text: $n yellow and $cyan cyan pixels"
tap Return
eventually shows nach_wegweiser dorfplatz.jpg || fail "the signpost text did not close (rmse $d)"

# Space opens the bar with the two items; the item under the mouse is named in a tooltip.
move 300 200
tap space
eventually bar_open leiste 12,430 || fail "the bar did not open with the key in it"
move 30 440
sleep 0.2
move 32 442
tipp() { shot tooltip; t=$(count tooltip 640x480+0+0 "rgb(255,255,225)"); [ "$t" -ge 100 ]; }
eventually tipp || fail "no tooltip over the key ($t)"
echo "bar open, tooltip over the key: $t pixels of its background"
move 300 200
tap space
leiste_zu() { shows leiste_zu dorfplatz.jpg && [ "$(pixel leiste_zu 320,479)" = "0,0,0" ]; }
eventually leiste_zu || fail "the bar did not close onto the room (rmse $d)"
echo "bar closed: rmse $d, bottom row black"

# The key dragged from the bar onto the door: the door's script shows its text.
tap space
eventually bar_open leiste 12,430 || fail "the bar did not open again"
move 30 440
xdotool mousedown 1
sleep 0.2
move 60 380
sleep 0.3
move 125 290
sleep 0.3
if [ -x "$CURSOR" ]; then
  zeiger tuer >"$OUT/tuer.txt"
  grep -q werfen "$OUT/tuer.txt" || fail "no throwing cursor over the door: $(tr '\n' ' ' <"$OUT/tuer.txt")"
  echo "dragging over the door: $(sort "$OUT/tuer.txt" | uniq -c | tr -s ' \n' ' ')"
fi
xdotool mouseup 1
eventually band tuer 30 "" "rgb(255,255,255)" || fail "the door's script showed no text ($n)"
echo "key on the door: the band shows $n white text pixels"
tap Return
eventually shows nach_tuer dorfplatz.jpg || fail "the door's text did not close (rmse $d)"
kill -0 "$child" 2>/dev/null || fail "the program ended: $(cat "$OUT/app.log")"
echo "PASS"
