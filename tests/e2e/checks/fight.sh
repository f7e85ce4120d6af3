#!/usr/bin/env bash
# The fight as a player meets it, on a private Xvfb display: a room's start script opens it with
# the potion; clicks plan six attacks (one of them the potion, one pick undone) and six
# defences; "Let's fight!" plays the fight to its ending, after which the window closes and the
# room is back and answers that ending. The generator is seeded as the fight opens (the driver
# e2e_fight_room), so the same plan is lost in one fight and won in another in every run. A
# third fight, in the game itself and closed from outside while it runs, ends at once.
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

# With these seeds the plan below loses by knock-out and wins.
lose_seed=22
win_seed=221

start_fight() {  # n [seed]: without a seed, the game itself
  if [ -n "${2:-}" ]; then
    (cd /tmp && exec "$BUILD/e2e_fight_room" FightTest.lsd "$2") >"$OUT/app$1.log" 2>&1 &
  else
    (cd /tmp && exec "$BUILD/norvalde" FightTest.lsd) >"$OUT/app$1.log" 2>&1 &
  fi
  app=$!
  pids+=("$app")
  WID=$(wait_window '^Fight$') || fail "no fight window: $(cat "$OUT/app$1.log")"
  sleep 0.5
}

# The plan: six attacks, the potion second and the third pick undone, then six defences.
attacks() {
  for i in 0 3 2; do pick "$i"; done
  pick 4  # undo the third pick
  for i in 1 2 0 1; do pick "$i"; done
}
defences() { for i in 0 1 2 2 1 0; do pick "$i"; done; }

# "Let's fight!", then screenshots until the window closes: $last is the last one, $best the
# ending it shows (its text covers the middle band).
play_to_end() {  # n
  click 552 436
  local n=0 name d d1 d2 ende
  last=""
  for _ in $(seq 400); do
    sleep 0.5
    fighting || break
    n=$((n + 1))
    name=$(printf 'kampf%s_%03d' "$1" "$n")
    shot "$name" 2>/dev/null && last=$name
  done
  fighting && fail "the fight did not end within 200 s"
  alive "$app" || fail "the program ended with the fight: $(cat "$OUT/app$1.log")"
  [ -n "$last" ] || fail "no screenshot of the fight"
  echo "the fight took about $((n / 2)) s ($n screenshots)"
  best=""
  bestd=1
  for ende in KampfG KampfV KampfTK34; do
    d1=$(rmse "$last" "$games/$ende.jpg" 641x150+0+0)
    d2=$(rmse "$last" "$games/$ende.jpg" 641x130+0+290)
    d=$(awk -v a="$d1" -v b="$d2" 'BEGIN { print (a > b ? a : b) }')
    if below "$d" "$bestd"; then bestd=$d; best=$ende; fi
  done
  below "$bestd" 0.05 || fail "the fight's last screenshot shows no ending (closest $best, rmse $bestd)"
  cp "$OUT/$last.png" "$OUT/ende$1.png"
}

# Back in the room the script started from, which heard the outcome: Torvik lies in the ring
# after Krakix's win only (seen above the text band that tells it).
answers() { shot "raum$1" "$scene" && d=$(rmse "raum$1" "$BUILD/graphics/$2" 200x100+380+110) && below "$d" 0.05; }
room_answers() {  # n room-picture
  scene=$(scene_window "$app")
  [ -n "$scene" ] || fail "no scene window after the fight"
  retry 20 0.25 answers "$1" "$2" || fail "after the ending $best the room does not show Torvik as $2 does (rmse $d)"
  echo "after the fight the scene window is still there and shows Torvik as $2 does (rmse $d)"
  { kill -9 "$app" && wait "$app"; } 2>/dev/null
}

# ---- A fight planned and lost ------------------------------------------------------------
start_fight 1 $lose_seed
shot planung_leer
[ "$(size planung_leer)" = "640 460" ] || fail "the window is not 640 x 460"
d=$(rmse planung_leer "$games/prügels4.bmp" 65x65+8+256 65x65+0+0)
below "$d" 0.02 || fail "the potion button is not offered (rmse $d)"
echo "planning panel: potion button shown (rmse $d against its picture)"

attacks
shot planung_angriffe
# The second attack slot (Left 200, Top 80) holds the potion.
d=$(rmse planung_angriffe "$games/prügels4.bmp" 65x65+200+80 65x65+0+0)
below "$d" 0.02 || fail "the potion is not the second attack (rmse $d)"
d=$(rmse planung_angriffe "$games/prügelb1.bmp" 65x65+8+16 65x65+0+0)
below "$d" 0.02 || fail "after six attacks the buttons are not the defences (rmse $d)"
defences
shot planung_fertig
# "Let's fight!" has appeared where the panel was empty.
d=$(rmse planung_angriffe planung_fertig 145x25+480+424)
below 0.05 "$d" || fail "no button to start the fight after twelve picks (rmse $d)"
echo "six attacks (one undone on the way) and six defences planned; the start button shows"

play_to_end 1
[ "$best" = KampfV ] || fail "seed $lose_seed: the fight ended with $best, not with Torvik's knock-out ($last, rmse $bestd)"
echo "ending: Torvik wins by knock-out ($last, rmse $bestd)"
room_answers 1 kampfplatz.jpg

# ---- The same plan won -------------------------------------------------------------------
start_fight 2 $win_seed
attacks
defences
play_to_end 2
[ "$best" = KampfG ] || fail "seed $win_seed: the fight ended with $best, not with Krakix's win ($last, rmse $bestd)"
echo "ending: Krakix wins ($last, rmse $bestd)"
room_answers 2 kampfplatz_sieg.jpg

# ---- A fight closed from outside ---------------------------------------------------------
start_fight 3
for i in 0 1 2 0 1 2 0 1 2 0 1 2; do pick "$i"; done
click 552 436
sleep 4
shot vor_dem_schliessen
close_window "$WID"
retry 40 0.1 fight_over || fail "closing from outside did not end the fight"
sleep 3
alive "$app" || fail "closing the fight ended the program: $(cat "$OUT/app3.log")"
echo "closed from outside during the fight: the window went away and the program goes on"
echo "PASS"
