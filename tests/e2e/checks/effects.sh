#!/bin/bash
# The observatory played under a real X server with the X server's mouse: the telescope zooms to
# the moon, the bell shakes the tower, the crystal fades to white and back, and the portal ends
# the game in the credits roll. Screenshots are taken while each effect runs and checked, and the
# credits are watched to their fourth page and the game's end (about four minutes: of all the
# checks only this one waits the roll out).
#   effects.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"
prog="$BUILD/e2e_effects_player"
need "$prog"
REPORT="$OUT/bericht.txt"

auge() { python3 "$DRIVERS/auge.py" "$WID" "$@"; }
# In the background from before the report of a page: the scene the moment the page stands
# complete (it stands only a few seconds).
fange() {  # report line, seconds, shot
  auge fang 640x480+0+0 "$REPORT" "$1" "$2" "$OUT/$3.ppm" &
  fang=$!
}
gefangen() {  # shot
  wait "$fang" && $IM "$OUT/$1.ppm" "$OUT/$1.png"
}
# Waits up to 5 s for a report line, then pauses and takes a screenshot.
bei() {  # line failure pause shot
  await "$1" 5 >/dev/null || fail "$2"
  sleep "$3"
  shot "$4"
}
# A click ends the text that stands.
weiter() { click 320 420; await "ENDE 2 " 5 >/dev/null || fail "$1"; }

(cd /tmp && exec "$prog" Sternwarte.lsd) >"$REPORT" 2>"$OUT/fehler.txt" &
child=$!
WID=$(scene_window "$child")
[ -n "$WID" ] || fail "no scene window: $(cat "$OUT/fehler.txt")"
$IM "$BUILD/graphics/sternwarte.jpg" "$OUT/raum.png"

# The start text; a click ends it.
await "BEGINN 2 " 20 >/dev/null || fail "no start text: $(cat "$OUT/fehler.txt")"
sleep 0.6
shot start
weiter "the start text did not end on a click"

# ---- The telescope: zoom to the moon, its text over the zoomed view, back out ----
click 150 300
bei "BEGINN 14 " "the telescope did not zoom" 0.5 zoom_halb
bei "BEGINN 2 " "no text after the zoom" 0.6 fernrohr
mond=$(count fernrohr 640x180+0+0 "#FAF0C8" 6)
[ "$mond" -gt 25000 ] || fail "the zoomed view shows little moon ($mond pixels above the band)"
halb=$(count zoom_halb "" "#FAF0C8" 6)
echo "zoom: half way $halb moon pixels, at the target $mond above the text band"
click 320 420
bei "ENDE 15 " "the telescope did not zoom back out" 0.3 zurueck
z=$($CMP -metric AE -fuzz 6% "$OUT/zurueck.png" "$OUT/raum.png" null: 2>&1)
[ "${z%% *}" -lt 8000 ] || fail "after the zoom out the scene is not the room ($z pixels differ)"

# ---- The bell: the shake, and the shaken frame stays as the scene ----
click 330 220
bei "BEGINN 32 3" "the bell did not shake the scene" 0.3 ruckeln
bei "BEGINN 2 " "no text after the shake" 0.6 glocke
# The moon matches the room's moon shifted by a few pixels (a negative offset squeezes the scene
# from its left or top edge, so over here it may look shifted by up to 7, and by one more in
# part of the rows or columns).
beste=""
$IM "$OUT/glocke.png" -crop "140x110+420+30" +repage "$OUT/g.png"
for dy in $(seq -7 5); do
  for dx in $(seq -7 5); do
    $IM "$OUT/raum.png" -crop "140x110+$((420 - dx))+$((30 - dy))" +repage "$OUT/r.png"
    d=$($CMP -metric AE -fuzz 6% "$OUT/g.png" "$OUT/r.png" null: 2>&1)
    d=${d%% *}
    if [ -z "$beste" ] || [ "$d" -lt "${beste%% *}" ]; then beste="$d $dx $dy"; fi
  done
done
read -r d dx dy <<<"$beste"
[ "$d" -lt 800 ] || fail "the shaken scene matches no small shift of the room (best $beste)"
echo "shake: the scene stays shifted by ($dx, $dy) ($d pixels differ)"
weiter "the bell's text did not end"

# ---- The crystal: to white and back ----
# The sky is read without a pause from before the click to the text after the fades: each fade
# lasts a second, and a screenshot taken once its report is seen may come too late for it.
auge proben 640x180+0+0 "$REPORT" "BEGINN 2 " 30 >"$OUT/blende.txt" &
blick=$!
retry 200 0.05 test -s "$OUT/blende.txt" || fail "the sky could not be read"
click 450 300
await "BEGINN 32 1" 5 >/dev/null || fail "the crystal did not fade"
await "BEGINN 32 2" 5 >/dev/null || fail "the crystal did not fade back"
bei "BEGINN 2 " "no text after the fades" 0.6 kristall
wait "$blick"
# Half way to white every channel is ORed with a grey of about 128: before the first all-white
# reading (the turn), one with every channel in 70..200, which a jump to white never gives.
read -r d1 h1 h2 n < <(awk '$2 >= 250 { weiss = 1 } $3 > hell { hell = $3 }
  !weiss && !halb && $2 >= 70 && $2 <= 200 { halb = $2 " " $3 }
  END { print (halb ? halb : "- -"), hell + 0, NR }' "$OUT/blende.txt")
h0=$(mean kristall 640x180+0+0 255)
[ "$d1" != - ] || fail "no reading half way to white before the turn among $n"
[ "${h2%.*}" -ge 190 ] || fail "the scene is not white at the turn (brightest of $n readings: $h2)"
[ "$h0" -lt 80 ] || fail "after the fade back the sky is not dark again ($h0)"
echo "fades: half way darkest channel $d1 brightness $h1; at the turn $h2 ($n readings); back to $h0"
weiter "the crystal's text did not end"

# ---- The portal: the end of the journey and the credits ----
click 590 300
bei "BEGINN 2 " "the portal shows no text" 0.6 tor
weiter "the portal's text did not end"
await "BEGINN 30 Abspann" 10 >/dev/null || fail "no credits after the portal"
fange "SEITE 1" 120 seite1
sleep 8
shot abspann_anfang
weiss=$(count abspann_anfang 460x240+0+0 "#FFFFFF")
[ "$weiss" -gt 300 ] || fail "the first page shows no white text ($weiss)"
gefangen seite1 || fail "the first page did not complete"
titel=$(count seite1 520x110+0+350 "#FAC846" 12)
bild2=$(count seite1 160x120+470+100 "#C8C8BE" 8)
weiss=$(count seite1 460x240+0+0 "#FFFFFF")
grau=$(count seite1 "" "#808080")
[ "$titel" -gt 3000 ] || fail "no title picture under the first page ($titel gold pixels)"
[ "$bild2" -gt 300 ] || fail "no keyboard picture beside the first page ($bild2)"
[ "$weiss" -gt 3000 ] && [ "$grau" -lt 100 ] || fail "the first page is not typed out in white ($weiss white, $grau dark grey)"
echo "credits: page 1 typed in white ($weiss pixels), title ($titel) and keyboard picture ($bild2) in"

for s in 2 3 4; do
  fange "SEITE $s" 150 "seite$s"
  gefangen "seite$s" || fail "page $s did not complete"
done
portraits=$(count seite3 120x250+520+0 "#000000")
[ "$portraits" -lt 20000 ] || fail "no portraits beside page 3 ($portraits black pixels)"
[ "$(count seite4 280x170+338+295 "#FFFFFF" 10)" -gt 100 ] || fail "no fireworks under page 4"
await "ENDE 30 Abspann" 10 >/dev/null || fail "the credits did not end"
await VERLASSEN 10 >/dev/null || fail "the game did not end after the credits"
echo "credits: all four pages, then the game ended"
exit 0
