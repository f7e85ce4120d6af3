#!/bin/bash
# Starts a private X server, opens a runtime window with known contents, takes a screenshot
# from the X server and compares the window's pixels with what the program composed.
#   window_shot.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"
prog="$BUILD/e2e_window_shot"
need "$prog"
FAIL_LOG="$OUT/err.txt"

"$prog" "$OUT/expected.bmp" "$work/done" >"$OUT/out.txt" 2>"$OUT/err.txt" &
child=$!
is_ready() { alive "$child" && ready=$(grep '^READY' "$OUT/out.txt"); }
retry 100 0.1 is_ready || fail "the program did not get its window up"
read -r _ _ _ w h <<<"$ready"
WID=$(xdotool search --onlyvisible --pid "$child" 2>/dev/null | head -n1)
[ -n "$WID" ] || fail "the program's window is not on the screen"
read -r x y _ <<<"$(where "$WID")"
sleep 0.3
shot shot root || fail "screenshot failed"
touch "$work/done"
wait "$child"
rc=$?
child=""
[ $rc -eq 0 ] || fail "the program failed ($rc)"

$IM "$OUT/shot.png" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 "rgb:$work/shot.rgb"
$IM "$OUT/expected.bmp" -depth 8 "rgb:$work/expected.rgb"
cmp "$work/shot.rgb" "$work/expected.rgb" | head -3
cmp -s "$work/shot.rgb" "$work/expected.rgb" || fail "window pixels differ from the composed frame"
echo "window pixels match the composed frame (${w}x${h} at $x,$y)"
