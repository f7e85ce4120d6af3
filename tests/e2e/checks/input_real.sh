#!/bin/bash
# Real keyboard and mouse input through the X server: typing into a text box (with an umlaut),
# Return and Back as key presses, a button click, a label press with its own coordinates.
#   input_real.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"
prog="$BUILD/e2e_input_real"
need "$prog"

# The server's US layout has no ä. Given one for a keystroke, xdotool takes it back at once, and
# a program that reads the key after that on a busy machine finds no character on it: the key
# gets a spare code of its own before the program starts, as on a German keyboard.
python3 - <<'PY' || fail "could not map ä to a key"
import ctypes
from xwindow import display, x11 as x
x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
d = ctypes.c_void_p(display())
lo, hi, n = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
x.XDisplayKeycodes(d, ctypes.byref(lo), ctypes.byref(hi))
m = x.XGetKeyboardMapping(d, lo.value, hi.value - lo.value + 1, ctypes.byref(n))
frei = [k for k in range(hi.value, lo.value - 1, -1) if not any(m[(k - lo.value) * n.value + i] for i in range(n.value))]
x.XChangeKeyboardMapping(d, frei[0], 2, (ctypes.c_ulong * 2)(0xE4, 0xC4), 1)  # ä, Ä
x.XSync(d, 0)
PY
"$prog" >"$OUT/out.txt" 2>"$OUT/err.txt" &
child=$!
retry 100 0.1 grep -q '^READY' "$OUT/out.txt"
FAIL_LOG="$OUT/err.txt"
WID=$(xdotool search --sync --name '^Eingabe$' | head -1)
[ -n "$WID" ] || fail "no window"
sleep 0.3
move 50 20
xdotool windowfocus --sync "$WID"
xdotool type --delay 40 'Ab'
xdotool key --delay 40 Return BackSpace
xdotool type --delay 40 'ä'
click 40 60
sleep 0.1
click 160 55
sleep 0.1
sleep 0.6  # apart from the double click below
xdotool click --repeat 2 --delay 80 1
sleep 0.1
tap Escape
wait "$child"
rc=$?
child=""
expect() { grep -qxF "$1" "$OUT/out.txt" || wrong "missing: $1"; }
expect "down 16 1"
expect "down 65 1"
expect "press 65"
expect "press 98"
expect "press 13"
expect "press 8"
expect "click"
expect "label 1 10,5"
expect "label click"
expect "down 27 0"
[ "$(grep -c '^label click$' "$OUT/out.txt")" = 2 ] || wrong "a double click gave a second Click"
expect "label dblclick"
expect "text=Aä"
FAIL_LOG="$OUT/out.txt"
[ $rc -eq 0 ] && [ $wrongs -eq 0 ] || fail "the program ended with $rc; $wrongs handler calls wrong: $(cat "$OUT/err.txt")"
echo "real input reached the handlers"
