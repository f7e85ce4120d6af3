# Sourced after lib/check.sh by the checks that play the sample adventure as a player: what the
# scene window $WID shows (the room picture, a standing text band, its text lines, the item bar),
# the player's choices and items dragged from the bar, and the ways through the story "Die stumme
# Glocke" that more than one check takes. The callers name the screenshots.

# The item bar stands open (its white top edge at row 416) with an item in its first cell (its
# grey background at x,y: 8,440 unless given), or is gone again.
bar_open() {  # shot [x,y]
  shot "$1"
  [ "$(pixel "$1" 5,416)" = "255,255,255" ] && [ "$(pixel "$1" "${2:-8,440}")" = "30,30,30" ]
}
bar_closed() {  # shot
  shot "$1"
  [ "$(pixel "$1" 5,416)" != "255,255,255" ] && [ "$(pixel "$1" 8,440)" != "30,30,30" ]
}
# A text band that stands (two shots alike 0.3 s apart), black at its edge column, with at least
# that many text pixels (n) of the colour (white) in BAND (between the portraits), and unlike the
# shot before it when one is named (the next text may follow the last one at once).
BAND=380x480+130+0
band() {  # shot [minimum] [shot before] [colour]
  shot "$1"
  sleep 0.3
  shot "$1_2"
  $CMP -metric AE "$OUT/$1.png" "$OUT/$1_2.png" null: >/dev/null 2>&1 || return 1
  if [ -n "${3:-}" ]; then
    local ae
    ae=$($CMP -metric AE "$OUT/$1.png" "$OUT/$3.png" null: 2>&1 | sed 's/[^0-9].*//')
    [ "${ae:-0}" -gt 200 ] || return 1
  fi
  n=$(count "$1" "$BAND" "${4:-rgb(255,255,255)}")
  [ "$(pixel "$1" 2,240)" = "0,0,0" ] && [ "$n" -ge "${2:-30}" ]
}
text() {  # shot [shot before]
  eventually band "$1" 30 "${2:-}" || fail "$1: no text in the band"
}
room() {  # shot picture
  eventually shows "$1" "$2" || fail "$1: the scene does not show $2 (rmse $d)"
}
# The text lines of a standing band between the portraits: the middle row of each, top down
# (runs of rows with white pixels; a run of one or two rows is a descender cut off by the
# antialiasing, not a line).
text_rows() {  # shot
  $IM "$OUT/$1.png" -crop 380x480+130+0 +repage -fill black +opaque white -fill white -opaque white \
    -colorspace Gray -scale '1x480!' -depth 8 txt:- |
    awk -F'[,:() ]+' 'BEGIN { start = -1 }
      NR > 1 { y = $2; v = $3
        if (v > 0 && v < 200) { if (start < 0) start = y; ende = y }
        else if (start >= 0) { if (ende - start >= 2) print int((start + ende) / 2); start = -1 } }'
}
# Picks answer k of a choice whose question takes q lines.
choose() {  # shot shot-before k q
  eventually band "$1" 100 "$2" || fail "$1: no choice in the band"
  mapfile -t z < <(text_rows "$1")
  local i=$(($4 + $3 - 1))
  [ "${#z[@]}" -gt "$i" ] || fail "$1: only ${#z[@]} text lines in the choice"
  echo "$1: ${#z[@]} text lines, answer $3 at row ${z[$i]}"
  click 320 "${z[$i]}"
  move 320 5
}
# Opens the item bar and drags item k onto a point of the scene, or onto item j in the bar.
drag() {  # k x y
  move 320 5
  tap space
  eventually bar_open drag_bar || fail "the bar did not open to drag item $1"
  local bx=$(($1 * 64 + 32))
  move "$bx" 448
  sleep 0.2
  xdotool mousedown 1
  sleep 0.2
  if [ "$3" -lt 416 ]; then
    move "$bx" 300  # out of the bar: it closes
    sleep 0.5
  fi
  move "$2" "$3"
  sleep 0.3
  xdotool mouseup 1
  move 320 5
}

# ---- The ways through the story --------------------------------------------------------------
# A new game from the menu of the program with process id $1: "Spiel beginnen", the welcome text
# closed, the village square shown. Sets WID to the scene window.
new_game() {  # process shot
  local menu
  menu=$(wait_window "Norvalde - Men") || fail "no menu window"
  sleep 1
  xdotool windowfocus "$menu" 2>/dev/null
  tap Return
  WID=$(scene_window "$1")
  [ -n "$WID" ] || fail "no scene window: $(cat "$OUT/app.log")"
  sleep 0.5
  xdotool windowfocus "$WID"
  move 320 5
  text "$2_willkommen"
  tap Return
  room "$2_dorf" dorfplatz.jpg
}
# The scene window closed as a player closes it: the game (process id $1) ends and starts again in
# its menu, whose process goes into pids and menu_pid.
close_to_menu() {  # process shot failure-when-the-game-stays
  close_window "$WID"
  wait_gone "$1" || fail "$3"
  menu_pid=$(new_menu_process "$1")
  [ -n "$menu_pid" ] || fail "the menu did not come back"
  pids+=("$menu_pid")
  shot "$2" root
}
# From the square into the tower the first time: its text closed, the tower shown.
into_tower() {  # shot
  click 322 130
  text "$1"
  tap Return
  room "$1_raum" turm.jpg
}
# From the tower through the square into the forest: the branch taken, the string (item 0)
# dropped on it makes the rod; the forest shows without the branch.
make_rod() {  # shot
  click 600 300
  room "$1_dorf" dorfplatz.jpg
  click 620 420
  text "$1_wald"
  tap Return
  room "$1_wald_raum" wald.jpg
  click 380 440
  text "$1_ast"
  tap Return
  room "$1_ohne_ast" wald2.jpg
  drag 0 96 448
  text "$1_angel"
  tap Return
  room "$1_angel_fertig" wald2.jpg
}
# The item bar opened with Space holds the rod in its first cell and nothing beside it.
only_the_rod() {  # shot
  tap space
  eventually bar_open "$1" || fail "$1: the bar did not open"
  [ "$(pixel "$1" 72,440)" = "0,0,0" ] || fail "more than the rod in the bar"
  tap space
  eventually bar_closed "$1_zu" || fail "$1: the bar did not close"
}
