#!/usr/bin/env bash
# The start menu as a new user meets it, on a private Xvfb display: it types its help text and
# moves its bars; Return on "Spiel beginnen" opens the start room; closing the scene window brings
# the menu back as a new process; Esc there ends the program.
#   menu.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"
unset NORVALDE_DRIVES
xdotool mousemove 0 0
# Sets X Y WIDTH HEIGHT of a window's client area (a frame around it moves it).
geometry() { read -r X Y WIDTH HEIGHT <<<"$(where "$1" 2>/dev/null | grep . || echo 0 0 0 0)"; }

# ---- 1. The menu types and animates -----------------------------------------------------------
"$BUILD/norvalde" &
first=$!
pids+=("$first")
menu=$(wait_window "Norvalde - Men") || fail "the menu window did not appear"
sleep 1
menu=$(wait_window "Norvalde - Men") || fail "the menu window went away"
geometry "$menu"
[ "$WIDTH" -eq 501 ] && [ "$HEIGHT" -eq 397 ] || fail "menu client area ${WIDTH}x${HEIGHT}"
mx=$X; my=$Y
sleep 2
shot 1-menu root
sleep 0.5
shot 2-menu-later root
help="257x273+$((mx + 184))+$((my + 120))"
bars="50x281+$((mx + 445))+$((my + 120))"
entries="160x240+$((mx + 10))+$((my + 120))"
h1=$(mean 1-menu "$help")
h2=$(mean 2-menu-later "$help")
echo "help box brightness: $h1 then $h2"
awk "BEGIN{exit !($h1 > 0.005 && $h2 > $h1)}" || fail "the help text is not being typed"
b1=$(mean 1-menu "$bars")
b2=$(mean 2-menu-later "$bars")
echo "bar column brightness: $b1 then $b2"
awk "BEGIN{exit !($b1 > 0 && $b1 != $b2)}" || fail "the bars do not move"
yellow=$(count 1-menu "$entries" "rgb(255,255,0)")
echo "yellow entry pixels: $yellow"
[ "$yellow" -gt 200 ] || fail "the entries are not shown"
banner=$(mean 1-menu "501x100+$mx+$my")
echo "banner brightness: $banner"
awk "BEGIN{exit !($banner > 0.02)}" || fail "no banner"

# ---- 2. Return on "Spiel beginnen" opens the start room ---------------------------------------
xdotool windowfocus "$menu"
sleep 0.2
tap Return
menu_gone() { ! xdotool search --onlyvisible --name "Norvalde - Men" >/dev/null 2>&1; }
retry 100 0.1 menu_gone || fail "the menu did not close"
scene=""
for _ in $(seq 100); do
  for w in $(xdotool search --onlyvisible --pid "$first" 2>/dev/null); do
    geometry "$w"
    if [ "$WIDTH" -ge 640 ] && [ "$HEIGHT" -ge 480 ]; then scene=$w; break 2; fi
  done
  sleep 0.1
done
[ -n "$scene" ] || fail "no scene window"
sleep 1.5
shot 3-scene root
geometry "$scene"
room=$(mean 3-scene "640x480+$((X + (WIDTH - 640) / 2))+$((Y + (HEIGHT - 480) / 2))")
echo "start room brightness: $room"
awk "BEGIN{exit !($room > 0.05)}" || fail "the start room is not shown"

# ---- 3. Closing the scene brings the menu back in a new process -------------------------------
close_window "$scene"
wait_gone "$first" || fail "the scene's process did not end"
menu=$(wait_window "Norvalde - Men") || fail "the menu did not come back"
second=$(xdotool getwindowpid "$menu")
[ -n "$second" ] && [ "$second" != "$first" ] || fail "the menu came back in the old process"
pids+=("$second")
sleep 1.5
shot 4-menu-again root
geometry "$menu"
h3=$(mean 4-menu-again "257x273+$((X + 184))+$((Y + 120))")
echo "help box brightness after the return: $h3"
awk "BEGIN{exit !($h3 > 0.005)}" || fail "the returned menu is not typing"

# ---- 4. Esc quits ----------------------------------------------------------------------------
xdotool windowfocus "$menu"
sleep 0.2
tap Escape
wait_gone "$second" || fail "Esc did not end the program"
sleep 0.3
shot 5-after-esc root
left=$(xdotool search --onlyvisible --name "Norvalde" 2>/dev/null | wc -l)
[ "$left" -eq 0 ] || fail "$left window(s) left after Esc"
echo "menu e2e: ok"
