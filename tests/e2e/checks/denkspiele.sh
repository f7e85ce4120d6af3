#!/usr/bin/env bash
# The donkey riddle and the capitals quiz under a real X server, as a player plays them: in the
# sample game room "Spiele.lsd" a click on the donkey painting opens the riddle and a click on
# the globe the quiz; each is played to a loss and to a win, and the flag its outcome leaves is
# checked.
#   denkspiele.sh BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/../lib/check.sh" "$1"
. "$LIB/game_room.sh"
shot raum root
echo "room open at ${SECONDS} s"

# The riddle: a few tries, then giving up.
open_game 530 170 Form2
focus "$(tree_window '"Form2"')" || fail "the riddle does not take the keyboard"
for versuch in "schwamm hinüber" "fällte einen Baum" "sprang und schwamm" "xyz"; do
  xdotool type --delay 20 "$versuch"
  tap Return
  sleep 0.3
done
shot esel_versuche root
xdotool type --delay 20 "Aufgeben"
tap Return
after_game Form2 esel_aufgegeben
has_flag ESEL_GELOEST && fail "giving up solved the riddle"
echo "riddle given up: flags '$(flags)'"

# Solved: he gave up.
open_game 530 170 Form2
focus "$(tree_window '"Form2"')" || fail "the riddle does not take the keyboard"
xdotool type --delay 20 "gab einfach auf"
tap Return
after_game Form2 esel_geloest
has_flag ESEL_GELOEST || fail "the solution did not set ESEL_GELOEST"
echo "riddle solved: flags '$(flags)'"

# The quiz, reading the answers against the capitals list.
SDL_VIDEODRIVER=dummy "$PROG" --hdw-tinte >"$OUT/tinte.txt"
[ -s "$OUT/tinte.txt" ] || fail "no capitals list"
for modus in verlieren gewinnen; do
  open_game 320 290 HDW
  python3 "$PLAYER" quiz "$modus" "$OUT/tinte.txt" >"$OUT/quiz.txt" 2>&1 || { cat "$OUT/quiz.txt"; fail "the quiz player failed"; }
  after_game HDW "quiz_$modus"
  echo "quiz ($modus):"; sed 's/^/  /' "$OUT/quiz.txt"
  if [ "$modus" = gewinnen ]; then
    [ "$(wc -l <"$OUT/quiz.txt")" -eq 4 ] || fail "four right answers were not the end"
    has_flag QUIZ_GEWONNEN || fail "four right answers did not set QUIZ_GEWONNEN"
  else
    [ "$(wc -l <"$OUT/quiz.txt")" -eq 1 ] || fail "a wrong answer was not the end"
    has_flag QUIZ_GEWONNEN && fail "a wrong answer set QUIZ_GEWONNEN"
  fi
done
echo "flags at the end: '$(flags)'"
echo PASS
