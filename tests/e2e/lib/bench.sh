# Sourced by benchmark scripts after lib/check.sh: shares of one core, and a benchmark program run
# while the X server's own share is measured.
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { print b - a }'; }  # start: seconds since
# The share of one core (in percent) a process has used since it had used so many clock ticks.
share() {  # pid ticks seconds
  awk -v t="$(($(cpu_ticks "$1") - $2))" -v hz="$(getconf CLK_TCK)" -v s="$3" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}
# Runs a benchmark program with its arguments and reports what the X server itself spent
# meanwhile; returns the program's status.
bench_with_xserver() {
  local ticks0 t0 status
  ticks0=$(cpu_ticks "$xpid")
  t0=$(now)
  "$@"
  status=$?
  echo "X server meanwhile: $(share "$xpid" "$ticks0" "$(since "$t0")")% of one core"
  return $status
}
