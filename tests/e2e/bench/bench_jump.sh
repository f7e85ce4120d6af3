#!/bin/bash
# What the jump-and-run game costs under a private X server: the recorded way through the level
# with all twelve enemies, scrolling frame after frame up to the door. Fails when the game needs
# 10% of a core or more, or when the median frame comes more than 1 ms off its 20 ms mark (single
# late frames come from a busy machine's scheduler).
#   bench_jump.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"
prog="$BUILD/e2e_jump_play"
need "$prog"
touch "$work/los"
out=$("$prog" "$work" bench 2>"$OUT/err.log") || fail "the game did not run: $(cat "$OUT/err.log")"
echo "$out"
pct=$(echo "$out" | sed -n 's/.* \([0-9.]*\)% of a core.*/\1/p')
median=$(echo "$out" | sed -n 's/.*lateness median \(-*[0-9.]*\) ms.*/\1/p')
[ -n "$pct" ] && below "$pct" 10 || fail "too much processor time"
awk -v m="$median" 'BEGIN { exit !(m != "" && m <= 1 && m >= -1) }' || fail "frames off their marks"
