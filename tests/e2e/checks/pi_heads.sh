#!/bin/bash
# The pi typing game and the flying-heads game under a real X server, each started by its room's
# script from the command line and played through the X server's keyboard and mouse: pi typed up
# to its 41st character and then left to run out of time (a win), every head hit, the winning
# trail left to run past the game's 20 seconds and then ended by a click.
#   pi_heads.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"
prog="$BUILD/e2e_minigame_player"
need "$prog"
REPORT="$OUT/bericht.txt"

ms() { echo "$1" | awk '{ print $1 }'; }
spiele() {  # room game args...
  : >"$REPORT"
  report_line=0
  (cd /tmp && exec "$prog" "$@") >"$REPORT" 2>"$OUT/fehler.txt" &
  child=$!
  local offen
  offen=$(await OFFEN 30) || fail "no game window from $1: $(cat "$OUT/fehler.txt")"
  read -r _ _ gx gy gw gh <<<"$offen"
  read -r gx gy _ <<<"$(where "$(tree_window ": \\(\".* ${gw}x${gh}\\+")")"
  game="${gw}x${gh}+${gx}+${gy}"  # where the game window is in a screenshot of the screen
}
beende() { kill "$child" 2>/dev/null; wait "$child" 2>/dev/null; child=""; }

# ---- Pi ----
spiele PiTest.lsd pi 41
[ "$gw $gh" = "369 273" ] || fail "the pi window is $gw x $gh, not 369 x 273"
xwininfo -root -tree | grep -q '"PI-Spiel"' || fail "no window titled PI-Spiel"
# The intro's green "PI" (a busy machine may take a moment to show it).
intro() { sleep 0.2; shot pi_intro root; gruen=$(count pi_intro "$game" "#40FF40"); [ "$gruen" -gt 1000 ]; }
retry 19 0 intro || fail "the intro shows no green PI"
await "PI zeigt 12$" 20 >/dev/null || fail "the typing did not reach the 12th character"
sleep 0.4
shot pi_zeichen12 root
[ "$(count pi_zeichen12 "$game" "#FFFFFF")" -gt 50 ] || fail "no white character at the 12th position"
await "PI zeigt 30$" 20 >/dev/null || fail "the typing did not reach the 30th character"
sleep 0.4
shot pi_zeichen30 root
z42=$(await "PI zeigt 42$" 20) || fail "the typing did not reach the 42nd character"
sleep 2.5
shot pi_ende root
[ "$(count pi_ende "$game" "#00FFFF")" -gt 100 ] || fail "no cyan end screen"
zu=$(await " ZU" 15) || fail "the pi window did not close after its end screen"
# A time-out after 1580 ms, the flash, ten seconds of end screen.
dauer=$(( $(ms "$zu") - $(ms "$z42") ))
[ "$dauer" -ge 11500 ] && [ "$dauer" -le 12500 ] || fail "the end came $dauer ms after the 42nd character"
await "FLAGGE PI_GESCHAFFT" 5 >/dev/null || fail "the room did not get the win: $(cat "$REPORT" | tail -3)"
echo "pi: 41 characters typed, time-out at the 42nd, window closed after $dauer ms, flag set"
beende

# ---- Flying heads ----
spiele WumpelTest.lsd koepfe
[ "$gw $gh" = "649 480" ] || fail "the heads window is $gw x $gh, not 649 x 480"
sleep 0.5
shot koepfe_start root
[ "$(count koepfe_start "$game" "#5AC846" 25)" -gt 5000 ] || fail "no heads over the room"
await "WUMPEL treffer 8$" 20 >/dev/null || fail "the heads were not hit"
shot koepfe_treffer root
# Fewer heads fly now, and the countdown has moved on.
[ "$(count koepfe_treffer "$game" "#5AC846" 25)" -lt "$(count koepfe_start "$game" "#5AC846" 25)" ] || fail "hit heads still show"
zahl="40x17+$((gx + 72))+$((gy + 456))"
cmp -s <($IM "$OUT/koepfe_start.png" -crop "$zahl" +repage rgb:-) <($IM "$OUT/koepfe_treffer.png" -crop "$zahl" +repage rgb:-) &&
  fail "the countdown did not move"
await "WUMPEL treffer 21$" 20 >/dev/null || fail "not every head was hit: $(tail -2 "$REPORT")"
await "WUMPEL animation 20$" 5 >/dev/null || fail "no winning animation"
# A click before the 100th frame changes nothing.
xdotool mousemove $((gx + 300)) $((gy + 200)) click 1
await "WUMPEL animation 60$" 5 >/dev/null || fail "an early click ended the winning trail"
shot koepfe_gewonnen root
[ "$(count koepfe_gewonnen "$game" "#FC0000")" -gt 50 ] || fail "no bright red trail of Gewonnen!"
await "WUMPEL animation 110$" 5 >/dev/null || fail "the winning trail stopped by itself"
# The last head stopped the 20 s countdown: the trail runs on past its end (the report's
# milliseconds count from the window's opening), and the win with it.
past_countdown() {
  alive "$child" && awk '$2 == "WUMPEL" && $3 == "animation" && $1 >= 21500 { f = 1 } END { exit !f }' "$REPORT"
}
retry 250 0.1 past_countdown || fail "the winning trail ended with the game's 20 seconds: $(tail -1 "$REPORT")"
xdotool click 3
zu=$(await " ZU" 5) || fail "a click after the 100th frame did not end the trail"
await "FLAGGE KOEPFE_GETROFFEN" 5 >/dev/null || fail "the room did not get the win"
letzte=$(grep animation "$REPORT" | tail -1 | awk '{ print $4 }')
echo "heads: all 21 hit, the trail ran on past the 20 s and ended by a right click at frame $letzte, flag set"
beende
# ---- The sample room, by clicking ----
# The blackboard starts the pi game and the mirror the heads. A text the room shows first (or
# answers with afterwards) waits for a key: Return goes on.
(cd /tmp && exec "$BUILD/norvalde" Zauberstube.lsd) >"$OUT/raum.txt" 2>&1 &
child=$!
szene=$(retry 100 0.1 tree_window 'has no name\): \(".* 640x480\+') ||
  fail "no scene window for the magic study: $(cat "$OUT/raum.txt")"
sleep 1
klicke_bis() {  # x y window-pattern
  for _ in $(seq 8); do
    tree_window "$3" >/dev/null && return 0
    click "$1" "$2" "$szene"
    sleep 1
    tree_window "$3" >/dev/null && return 0
    tap Return
    sleep 1
  done
  tree_window "$3" >/dev/null
}
klicke_bis 150 180 '"PI-Spiel"' || fail "a click on the blackboard opened no pi game"
sleep 1
shot raum_pi root
close_window "$(tree_window '"PI-Spiel"')"
pi_zu() { ! tree_window '"PI-Spiel"' >/dev/null; }
retry 50 0.1 pi_zu || fail "the pi game did not close on request"
klicke_bis 490 200 '649x480\+' || fail "a click on the mirror opened no heads game"
sleep 1
shot raum_koepfe root
kill -0 "$child" 2>/dev/null || fail "the program ended: $(cat "$OUT/raum.txt")"
echo "magic study: the blackboard opened the pi game, the mirror the heads"
beende
echo "PASS"
