# Sourced by every end-to-end check and benchmark, with the build folder as its argument (through
# lib/check.sh where the script needs an X server). Sets BUILD, LIB (this folder), DRIVERS and OUT:
# the folder the script's screenshots and logs go to and stay in, build/e2e_out/<script>, emptied
# as the script starts.
BUILD=$(cd "${1:?build folder}" && pwd) || exit 1
LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
DRIVERS=$(cd "$LIB/../drivers" && pwd)
OUT="$BUILD/e2e_out/$(basename "$0" .sh)"
rm -rf "$OUT"
mkdir -p "$OUT"
export OUT

# Ends the script as failed: the message, then the file FAIL_LOG names (a program's output), if
# any, and where the screenshots are. On standard error, so that it shows from inside $(...) too.
FAIL_LOG=""
fail() {
  {
    echo "FAIL: $*"
    [ -z "$FAIL_LOG" ] || { echo "--- $FAIL_LOG:"; cat "$FAIL_LOG"; }
    echo "screenshots and logs in $OUT"
  } >&2
  exit 1
}
# A fault noted on the way; the script goes on and fails at its end where wrongs > 0.
wrongs=0
wrong() { echo "WRONG: $*"; wrongs=$((wrongs + 1)); }
need() {  # commands or program paths
  local c
  for c; do command -v "$c" >/dev/null || fail "$c is needed"; done
}

below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
# Runs a command until it succeeds, at most n times s seconds apart, and then once more, whose
# status counts: a busy machine may take a while to show a change. No locals: the command may set
# variables of any name for its caller.
retry() {  # n s command...
  for _ in $(seq "$1"); do "${@:3}" && return 0; sleep "$2"; done
  "${@:3}"
}
eventually() { retry 40 0.25 "$@"; }
# Clock ticks (user and system) a process has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
