# Sourced by the end-to-end checks and the benchmarks that need an X server, with the build folder
# as its argument:   . "$(dirname "$0")/../lib/check.sh" "$1"
# lib/base.sh, then a private X server with openbox (lib/xvfb.sh), the screenshots and what they
# show (lib/pixels.sh), and what a player does on that server: find windows, click, press keys.
# The programs a check starts go into `pids` (or `child`) and end with it. WID is the window that
# shot, click and move mean when none is named.
. "$(dirname "${BASH_SOURCE[0]}")/base.sh"
. "$LIB/xvfb.sh"
. "$LIB/pixels.sh"
# The players in drivers/ import their X helpers from here.
export PYTHONPATH="$LIB${PYTHONPATH:+:$PYTHONPATH}"
WID=""

# ---- Windows ------------------------------------------------------------------------------------
# A visible window whose name matches the pattern (up to 15 s): prints its id.
wait_window() {
  local w
  for _ in $(seq 150); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
# The first window whose line in the server's window tree matches the pattern (an awk regular
# expression: its name in quotes, its size as " WxH+"): prints its id, or fails when there is
# none now. awk reads the whole list: a reader that stops early breaks the pipe, and its status.
tree_window() {
  xwininfo -root -tree | P=$1 awk '$0 ~ ENVIRON["P"] && !w { w = $1 } END { if (!w) exit 1; print w }'
}
# The game's message box now (a helper process of its own shows it, which names no class).
message_box() { tree_window '"Norvalde": \(\)'; }
# The scene window (it has no caption) of the program with that process id, up to 30 s: prints
# its id, or nothing when the program ended first. The program's own windows only: a window
# manager has unnamed windows of its own.
scene_window() {
  local w="" c
  for _ in $(seq 300); do
    for c in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
      [ -z "$(xdotool getwindowname "$c" 2>/dev/null)" ] && { w=$c; break; }
    done
    [ -n "$w" ] && break
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  echo "$w"
}
# A window's client area on the screen (a window manager's frame sits around it): "x y w h".
where() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { print x, y, w, $NF }'
}
window_gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }
# The closing request a window manager's close box sends (WM_DELETE_WINDOW).
close_window() { python3 "$LIB/xwindow.py" close "$1"; }
# Whether the window has the keyboard, waiting up to n tenths of a second (30).
has_focus() {  # window [n]
  local f
  for _ in $(seq "${2:-30}"); do
    f=$(xdotool getwindowfocus 2>/dev/null) && [ -n "$f" ] && [ $((f)) -eq $(($1)) ] && return 0
    sleep 0.1
  done
  return 1
}
# Gives a window the keyboard and waits until the server says it has it (up to 10 s): keys sent
# before would go to the window that had it.
focus() {
  for _ in $(seq 100); do
    xdotool windowfocus "$1" 2>/dev/null
    has_focus "$1" 1 && return 0
  done
  return 1
}

# ---- Programs -----------------------------------------------------------------------------------
alive() { kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" | cut -c1)" != Z ]; }
gone() { ! alive "$1"; }
wait_gone() { retry 100 0.1 gone "$1"; }  # pid: up to 10 s
# The menu that a program ending with process id $1 started again: prints the new process's id
# once its menu window shows (up to 30 s), or nothing.
new_menu_process() {
  local neu="" p
  for _ in $(seq 300); do
    for w in $(xdotool search --onlyvisible --name "Norvalde - Men" 2>/dev/null); do
      p=$(xdotool getwindowpid "$w" 2>/dev/null || true)
      [ -n "$p" ] && [ "$p" != "$1" ] && neu=$p
    done
    [ -n "$neu" ] && break
    sleep 0.1
  done
  echo "$neu"
}

# The report a program writes to REPORT as it runs: waits up to s seconds (20) for a line that
# matches the pattern after the line the last wait found (report_line; 0: from the start) while
# $child runs, and prints it. Called in $(...), the next wait starts where this one started.
report_line=0
await() {  # pattern [seconds]
  local z
  for _ in $(seq $((${2:-20} * 20))); do
    z=$(P=$1 awk -v from="$report_line" 'NR > from && $0 ~ ENVIRON["P"] { print NR ":" $0; exit }' "$REPORT" 2>/dev/null)
    if [ -n "$z" ]; then
      report_line=${z%%:*}
      echo "${z#*:}"
      return 0
    fi
    kill -0 "$child" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# ---- Mouse and keys -----------------------------------------------------------------------------
move() { xdotool mousemove --window "${3:-$WID}" "$1" "$2"; }  # x y [window]
click() { xdotool mousemove --window "${3:-$WID}" "$1" "$2" sleep 0.1 click 1; }  # x y [window]
# A key held as long as a player holds it (0.15 s unless given; a text waits for the key to be
# seen down), in one process: split over two, on a busy machine it could outlast the X server's
# auto-repeat delay and count twice.
tap() { xdotool keydown "$1" sleep "${2:-0.15}" keyup "$1"; }  # key [seconds]
