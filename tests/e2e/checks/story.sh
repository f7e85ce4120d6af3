#!/usr/bin/env bash
# The sample story "Die stumme Glocke" played as a player plays it, from the menu under a real X
# server: the welcome text, the bell tower, the dialogue with Bruno (both portraits, a nested
# choice, the string he gives), the branch from the forest, string and branch combined into a rod,
# the clapper fished from the well and hung into the bell, the rope, the film of the sunrise, the
# ladder up to the observatory, its portal and the credits, whose window closed starts the program
# again in the menu.   story.sh BUILD_DIR
set -uo pipefail
. "$(dirname "$0")/../lib/check.sh" "$1"
. "$LIB/player.sh"
unset NORVALDE_DRIVES

# ---- From the menu into the village -------------------------------------------------------------
"$BUILD/norvalde" >"$OUT/app.log" 2>&1 &
pids+=($!)
start=$(date +%s)
new_game "${pids[0]}" 01

# ---- The bell tower and Bruno ------------------------------------------------------------------
into_tower 02_turm
click 130 300
text 03_bruno_gruss
# Both faces while Bruno speaks: the player's (green background) in the left frame, Bruno's (blue)
# in the right one, counted as the pixels near their background colours.
blau=$(count 03_bruno_gruss 90x120+520+340 "rgb(70,80,110)" 10)
[ "$blau" -ge 1000 ] || fail "no portrait of Bruno ($blau pixels of his background)"
gruen=$(count 03_bruno_gruss 90x120+30+20 "rgb(110,140,90)" 10)
[ "$gruen" -ge 1000 ] || fail "no portrait of the player while Bruno speaks ($gruen)"
echo "Bruno greets: the portraits show $gruen and $blau pixels of their backgrounds; $n white text pixels"
tap Return
choose 04_wahl_fragen 03_bruno_gruss 1 1
gruen=$(count 04_wahl_fragen 90x120+30+20 "rgb(110,140,90)" 10)
[ "$gruen" -ge 1000 ] || fail "no portrait of the player at the choice ($gruen)"
text 05_bruno_kloeppel 04_wahl_fragen
tap Return
choose 06_wahl_verschachtelt 05_bruno_kloeppel 1 1
text 07_bruno_brunnen 06_wahl_verschachtelt
tap Return
choose 08_wahl_fragen_2 07_bruno_brunnen 2 1
text 09_bruno_schnur 08_wahl_fragen_2
tap Return
choose 10_wahl_fragen_3 09_bruno_schnur 4 1
text 11_bruno_lebwohl 10_wahl_fragen_3
tap Return
room 12_nach_gespraech turm.jpg
echo "dialogue over: the tower shows again without frames (rmse $d)"

# ---- The branch from the forest, and string and branch make a rod ---------------------------
make_rod 13
only_the_rod 17_leiste_angel
click 30 240
room 18_zurueck dorfplatz.jpg

# ---- The clapper from the well into the bell; the rope ----------------------------------------
drag 0 330 300
text 19_brunnen_angel
tap Return
text 20_kloeppel 19_brunnen_angel
tap Return
room 20_dorf dorfplatz.jpg
click 322 130
room 21_turm_wieder turm.jpg
drag 0 320 60
text 22_eingehaengt
tap Return
text 23_zieh_am_seil 22_eingehaengt
tap Return
room 23_turm turm.jpg
click 322 300
text 24_ziehen
tap Return
text 25_bong 24_ziehen
gelb=$(count 25_bong 380x480+130+0 "rgb(255,255,0)")
[ "$gelb" -ge 30 ] || fail "the bell's line is not yellow ($gelb)"
tap Return
# The film of the sunrise plays where the scene was.
film() { shot 26_film; [ "$(pixel 26_film 2,240)" != "0,0,0" ] && ! shows 26_film_x turm.jpg; }
eventually film || fail "no film after the bell"
echo "the film shows: $(pixel 26_film 320,120) in its sky"
retry 60 0.25 band 27_morgen 30 26_film || fail "no text after the film"
tap Return
text 28_sternwarte_offen 27_morgen
tap Return

# ---- Up the ladder into the observatory, through the portal ----------------------------------
room 29_turm_luke_offen turm2.jpg
click 492 200
text 30_sternwarte
tap Return
room 31_sternwarte sternwarte.jpg
click 590 300
text 32_tor
tap Return
echo "played through in $(($(date +%s) - start)) s"

# ---- The credits, and the game leaves for the menu ---------------------------------------------
# The roll types its first page in white onto a black scene (the observatory's portal gone, where
# neither text nor pictures come). It is watched to its end, the game leaving with it, by the
# effects check; here a player who has seen enough closes the window.
abspann() {
  shot 33_abspann
  [ "$(pixel 33_abspann 630,60)" = "0,0,0" ] && [ "$(pixel 33_abspann 600,300)" = "0,0,0" ] &&
    [ "$(count 33_abspann 460x240+0+0 "rgb(255,255,255)")" -gt 300 ]
}
retry 60 0.5 abspann || fail "no credits after the story"
echo "the credits roll: $(count 33_abspann 460x240+0+0 "rgb(255,255,255)") white pixels typed"
close_to_menu "${pids[0]}" 34_menu_wieder "closing the window during the credits did not end the game"
echo "the menu is back as process $menu_pid"
echo "PASS"
