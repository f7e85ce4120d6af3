#!/usr/bin/env bash
# A game saved with F2 and loaded with F1 in a new process, played as a player under a real X
# server: from the menu into the sample story, Bruno's dialogue (he gives the string), the branch
# from the forest made a rod with the string, F2 in the tower saves under a typed name, the window
# closed (the program starts again in its menu), a new game, and F1 takes the save from the
# picker's list: the tower comes back with the rod in the item bar. The program runs from a
# folder of its own, so its saves folder starts empty.   saves.sh BUILD_DIR
set -uo pipefail
. "$(dirname "$0")/../lib/check.sh" "$1"
. "$LIB/player.sh"
unset NORVALDE_DRIVES
schliesse_meldung() {  # window
  xdotool windowfocus "$1" 2>/dev/null
  sleep 0.2
  tap Return
  retry 50 0.1 window_gone "$1" || fail "the message box stays"
}

PROG=$work/prog
mkdir -p "$PROG"
cp "$BUILD/norvalde" "$PROG/"
for d in rooms sounds graphics movies cursors items musics games; do ln -s "$BUILD/$d" "$PROG/$d"; done

# ---- A new game from the menu ------------------------------------------------------------------
"$PROG/norvalde" >"$OUT/app.log" 2>&1 &
pids+=($!)
new_game "${pids[0]}" 01

# ---- Bruno gives the string --------------------------------------------------------------------
into_tower 02_turm
click 130 300
text 03_bruno_gruss
tap Return
choose 04_wahl 03_bruno_gruss 2 1
text 05_schnur 04_wahl
tap Return
choose 06_wahl 05_schnur 4 1
text 07_lebwohl 06_wahl
tap Return
room 08_turm turm.jpg

# ---- The branch, and the string dropped on it makes a rod --------------------------------------
make_rod 09
click 30 240
room 13_dorf dorfplatz.jpg
click 322 130
room 14_turm turm.jpg

# ---- F2 in the tower (no countdown there) ------------------------------------------------------
tap F2
PICK=$(wait_window "Spiel speichern") || fail "no picker after F2"
sleep 0.5
shot 15_picker_speichern root
xdotool type --delay 60 "Glocke"
sleep 0.3
shot 16_name root
tap Return
MSG=$(eventually message_box) || fail "no message after saving"
sleep 0.3
shot 17_gespeichert root
datei="$PROG/saves/Glocke.xtc"
[ -f "$datei" ] || fail "no save file: $(ls -la "$PROG/saves" 2>&1)"
[ "$(sed -n 1p "$datei")" = $'zOZovIrav-File v1.1\r' ] || fail "the save file's first line"
[ "$(sed -n 2p "$datei")" = $'Turm.lsd\r' ] || fail "the save file's room: $(sed -n 2p "$datei")"
[ "$(wc -l <"$datei")" -ge 1006 ] || fail "the save file is short"
schliesse_meldung "$MSG"
room 18_nach_speichern turm.jpg
echo "saved: $(wc -c <"$datei") bytes in $(wc -l <"$datei") lines"

# ---- Leaving: the window closes, the program starts again in its menu --------------------------
close_to_menu "${pids[0]}" 19_menu_wieder "the game did not end when its window closed"

# ---- A new process: a new game, then F1 ---------------------------------------------------------
new_game "$menu_pid" 20
tap F1
PICK=$(wait_window "Spiel laden") || fail "no picker after F1"
sleep 0.5
shot 21_picker_laden root
# The list's first entry (its only one), then OK.
click 30 9 "$PICK"
sleep 0.3
shot 22_gewaehlt root
click 264 252 "$PICK"
room 23_geladen turm.jpg
# The keyboard is back with the scene once the picker has closed: Space opens the bar.
move 320 5
only_the_rod 24_leiste
room 25_turm turm.jpg
echo "PASS"
