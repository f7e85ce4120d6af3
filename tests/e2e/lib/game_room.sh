# Sourced after lib/check.sh by the end-to-end checks of the thinking games: the game in the sample
# game room "Spiele.lsd" (through e2e_denkspiel_raum, which reports game windows and flags and
# texts on its output, REPORT) with WID its scene window, and what a player does there: open a
# game, answer the room's texts, read the flags.
PLAYER="$DRIVERS/denkspieler.py"
PROG="$BUILD/e2e_denkspiel_raum"
need "$PROG"
REPORT="$OUT/raum.log"
FAIL_LOG=$REPORT
(cd /tmp && exec "$PROG" Spiele.lsd) >"$REPORT" 2>&1 &
child=$!
WID=$(scene_window "$child")
[ -n "$WID" ] || fail "no scene window"
sleep 0.5

# How often the program has reported a line, and a wait until it reports it once more.
seen() { grep -cx "$1" "$REPORT" || true; }
more_than() { alive "$child" || fail "the program ended"; [ "$(seen "$1")" -gt "$2" ]; }
wait_for() {  # line, count it must exceed, seconds[, failure]
  retry $(($3 * 10)) 0.1 more_than "$1" "$2" || fail "${4:-no further \"$1\" within $3 s}"
}

# The flags as last reported.
flags() { grep '^MERKER' "$REPORT" | tail -1 | cut -c8-; }
has_flag() { case ",$(flags)," in *",$1,"*) return 0 ;; *) return 1 ;; esac; }

# The room's texts wait for a key: waits until the text after the first n stands (a key that
# comes while the band still opens is not taken, from a player neither), takes a screenshot of
# it when one is named, and presses Return once: the text must go.
answer_text() {  # n [screenshot]
  wait_for STEHT "$1" 20
  [ -z "${2:-}" ] || { sleep 0.3; shot "$2" root; }
  focus "$WID" || fail "the scene does not take the keyboard"
  tap Return
  wait_for WEG "$1" 5 "the text did not go on one Return"
}
answer_text 0

# Opens a game by clicking the room at x y and waits for its window.
open_game() {  # x y game-window name
  texts_before=$(seen TEXT)
  closed_before=$(seen "ZU $3")
  local before
  before=$(seen "AUF $3")
  click "$1" "$2"
  wait_for "AUF $3" "$before" 10
}
# Waits until the game window has closed and the script answers the outcome with a text, takes a
# screenshot of it and sends it the key it waits for.
after_game() {  # game-window name, screenshot name, seconds
  wait_for "ZU $1" "$closed_before" "${3:-60}"
  answer_text "$texts_before" "$2"
}
