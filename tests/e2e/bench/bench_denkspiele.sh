#!/bin/bash
# The thinking games' windows under a private X server: Memory, the capitals quiz and the donkey
# riddle waiting for the player must each stay under 1% of one core, Memory's flying cards and
# the quiz's blinking verdict under 10%.
#   bench_denkspiele.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"
prog="$BUILD/e2e_denkspiele_cpu"
need "$prog"
out=$("$prog" 2>/dev/null) || fail "the benchmark failed"
echo "$out"
while read -r zeile; do
  pct=$(echo "$zeile" | sed -n 's/.* cpu \([0-9.]*\)%.*/\1/p')
  case "$zeile" in
    *waiting*) grenze=1 ;;
    *) grenze=10 ;;
  esac
  [ -n "$pct" ] && below "$pct" "$grenze" || wrong "too much processor time: $zeile (limit $grenze%)"
done <<<"$out"
[ "$(echo "$out" | grep -c cpu)" -eq 5 ] || wrong "not every phase was measured"
[ "$wrongs" = 0 ] || fail "$wrongs phases above their targets"
