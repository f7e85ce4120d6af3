#!/usr/bin/env bash
# The fight as a player meets it, on a private Xvfb display: a room's start script opens it with
# the potion; clicks plan six attacks (one of them the potion, one pick undone) and six
# defences; "Let's fight!" plays the fight to one of its endings, after which the window closes
# and the room is back and answers that ending. A second fight, closed from outside while it
# runs, ends at once.
#   fight.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"
xdotool mousemove 0 0
fighting() { xdotool search --onlyvisible --name '^Fight$' >/dev/null 2>&1; }
fight_over() { ! fighting; }
games="$BUILD/games"
# Centres of the choice buttons: techniques 0..2, the potion, undo.
button_y=(48 128 208 288 408)
# Apart by more than the double-click time: a double click on a button counts as one pick.
pick() { click 40 "${button_y[$1]}"; sleep 0.7; }

start_fight() {
  (cd /tmp && exec "$BUILD/norvalde" FightTest.lsd) >"$OUT/app$1.log" 2>&1 &
  app=$!
  pids+=("$app")
  WID=$(wait_window '^Fight$') || fail "no fight window: $(cat "$OUT/app$1.log")"
  sleep 0.5
}

# ---- A fight planned and played to its end -----------------------------------------------
start_fight 1
shot planung_leer
[ "$(size planung_leer)" = "640 460" ] || fail "the window is not 640 x 460"
d=$(rmse planung_leer "$games/prügels4.bmp" 65x65+8+256 65x65+0+0)
below "$d" 0.02 || fail "the potion button is not offered (rmse $d)"
echo "planning panel: potion button shown (rmse $d against its picture)"

for i in 0 3 2; do pick "$i"; done
pick 4  # undo the third pick
for i in 1 2 0 1; do pick "$i"; done
shot planung_angriffe
# The second attack slot (Left 200, Top 80) holds the potion.
d=$(rmse planung_angriffe "$games/prügels4.bmp" 65x65+200+80 65x65+0+0)
below "$d" 0.02 || fail "the potion is not the second attack (rmse $d)"
d=$(rmse planung_angriffe "$games/prügelb1.bmp" 65x65+8+16 65x65+0+0)
below "$d" 0.02 || fail "after six attacks the buttons are not the defences (rmse $d)"
for i in 0 1 2 2 1 0; do pick "$i"; done
shot planung_fertig
# "Let's fight!" has appeared where the panel was empty.
d=$(rmse planung_angriffe planung_fertig 145x25+480+424)
below 0.05 "$d" || fail "no button to start the fight after twelve picks (rmse $d)"
echo "six attacks (one undone on the way) and six defences planned; the start button shows"

click 552 436  # "Let's fight!"
n=0
last=""
for _ in $(seq 400); do
  sleep 0.5
  fighting || break
  n=$((n + 1))
  name=$(printf 'kampf_%03d' "$n")
  shot "$name" 2>/dev/null && last=$name
done
fighting && fail "the fight did not end within 200 s"
alive "$app" || fail "the program ended with the fight: $(cat "$OUT/app1.log")"
[ -n "$last" ] || fail "no screenshot of the fight"
echo "the fight took about $((n / 2)) s ($n screenshots)"

# The last picture shown is one of the three endings (its text covers the middle band).
best=""
bestd=1
for ende in KampfG KampfV KampfTK34; do
  d1=$(rmse "$last" "$games/$ende.jpg" 641x150+0+0)
  d2=$(rmse "$last" "$games/$ende.jpg" 641x130+0+290)
  d=$(awk -v a="$d1" -v b="$d2" 'BEGIN { print (a > b ? a : b) }')
  if below "$d" "$bestd"; then bestd=$d; best=$ende; fi
done
below "$bestd" 0.05 || fail "the fight's last screenshot shows no ending (closest $best, rmse $bestd)"
case $best in
  KampfG) echo "ending: Krakix wins ($last, rmse $bestd)" ;;
  KampfV) echo "ending: Torvik wins by knock-out ($last, rmse $bestd)" ;;
  *) echo "ending: Torvik's final attack ($last, rmse $bestd)" ;;
esac
cp "$OUT/$last.png" "$OUT/ende.png"

# Back in the room the script started from, which heard the outcome: Torvik lies in the ring
# after Krakix's win only (seen above the text band that tells it).
scene=$(scene_window "$app")
[ -n "$scene" ] || fail "no scene window after the fight"
case $best in KampfG) room=kampfplatz_sieg.jpg ;; *) room=kampfplatz.jpg ;; esac
answers() { shot raum "$scene" && d=$(rmse raum "$BUILD/graphics/$room" 200x100+380+110) && below "$d" 0.05; }
retry 20 0.25 answers || fail "after the ending $best the room does not show Torvik as $room does (rmse $d)"
echo "after the fight the scene window is still there and shows Torvik as $room does (rmse $d)"
{ kill -9 "$app" && wait "$app"; } 2>/dev/null

# ---- A fight closed from outside ---------------------------------------------------------
start_fight 2
for i in 0 1 2 0 1 2 0 1 2 0 1 2; do pick "$i"; done
click 552 436
sleep 4
shot vor_dem_schliessen
close_window "$WID"
retry 40 0.1 fight_over || fail "closing from outside did not end the fight"
sleep 3
alive "$app" || fail "closing the fight ended the program: $(cat "$OUT/app2.log")"
echo "closed from outside during the fight: the window went away and the program goes on"
echo "PASS"
