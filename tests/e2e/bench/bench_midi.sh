#!/bin/bash
# MIDI music as a player meets it, against the fluidsynth program's own render of each song with
# the same soundfont:
# - loudness: each song played through the media commands into a private PulseAudio null sink and
#   recorded; within 3 dB of the program's render, and no sample at full scale where the render
#   has none;
# - the time from the play command to the first note heard;
# - memory: the game itself in the tower, once with its own song and once with a song of several
#   instruments in its place, peaks at no more than 80 MB in all.
# The songs: every sample song (music and games), a band (several instruments and drums) and a
# loud one (chords at full velocity on four channels); NORVALDE_MIDI_SONGS may name more (host
# paths, separated by blanks).
#   bench_midi.sh BUILD_DIR
set -u
. "$(dirname "$0")/../lib/check.sh" "$1"
prog="$BUILD/e2e_midi_song"
font=/usr/share/sounds/sf2/FluidR3_GM.sf2
need "$prog" "$BUILD/norvalde" fluidsynth pulseaudio pactl pacat python3
[ -f "$font" ] || fail "the General MIDI soundfont is needed"
. "$LIB/pulse.sh"

"$prog" --write "$work" || fail "cannot write the songs"
songs=("$BUILD"/musics/*.[mM][iI][dD] "$BUILD"/games/*.[mM][iI][dD] "$work/band.mid" "$work/laut.mid")
for s in ${NORVALDE_MIDI_SONGS:-}; do songs+=("$s"); done
seconds=10

pulse_start || fail "no sound server"
pulse_record "$work/aufnahme.raw" || fail "no recording"
"$prog" "$seconds" "${songs[@]}" >"$OUT/zeiten.txt" 2>"$OUT/fehler.txt" || fail "the player failed: $(cat "$OUT/fehler.txt")"
sleep 1
kill "$pulse_rec" 2>/dev/null
wait "$pulse_rec" 2>/dev/null
echo "player: $(grep '^peak' "$OUT/zeiten.txt" | awk '{ printf "peak %.1f MB", $2 / 1024 }')"

i=0
for s in "${songs[@]}"; do
  fluidsynth -ni -q -F "$work/ref$i.raw" -T raw -O s16 -r 44100 "$font" "$s" >/dev/null 2>&1 ||
    fail "the fluidsynth program cannot render $s"
  i=$((i + 1))
done

python3 - "$work/aufnahme.raw" "$pulse_t0" "$OUT/zeiten.txt" "$work" <<'PY' || wrong "MIDI loudness"
import array, math, sys

raw, t0, zeiten, work = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
rate = 44100

def lies(pfad):
    a = array.array("h")
    with open(pfad, "rb") as f:
        d = f.read()
    a.frombytes(d[: len(d) // 4 * 4])
    return a

def einsatz(p, von=0):  # first stereo frame at or above -40 dBFS
    grenze = int(32768 * 10 ** (-40 / 20))
    for i in range(von * 2, len(p)):
        if abs(p[i]) >= grenze:
            return i // 2
    return None

def pegel(p, von, frames):  # RMS in dBFS over stereo frames
    teil = p[2 * von : 2 * (von + frames)]
    if not teil:
        return -120.0
    r = math.sqrt(sum(v * v for v in teil) / len(teil)) / 32768
    return 20 * math.log10(r) if r > 0 else -120.0

def voll(p, von, frames):
    return sum(1 for v in p[2 * von : 2 * (von + frames)] if v >= 32767 or v <= -32768)

spiel = lies(raw)
fehler = 0
zeilen = [z.split() for z in open(zeiten) if z.startswith("song ")]
for n, (_, name, play, zu) in enumerate(zeilen):
    play, zu = int(play), int(zu)
    ref = lies(f"{work}/ref{n}.raw")
    a = einsatz(spiel, max(0, (play - t0) * rate // 1000 - rate // 10))
    ra = einsatz(ref)
    kurz = name.rsplit("/", 1)[-1]
    if a is None or ra is None:
        print(f"{kurz}: not heard (game {a}, program {ra})")
        fehler += 1
        continue
    ende = (zu - t0) * rate // 1000
    frames = min(ende - a, len(ref) // 2 - ra) - rate // 2
    g, r = pegel(spiel, a, frames), pegel(ref, ra, frames)
    gv, rv = voll(spiel, a, frames), voll(ref, ra, frames)
    erster = a * 1000 // rate + t0 - play
    print(f"{kurz}: first note {erster} ms after play; loudness {g:.1f} dBFS, the program's {r:.1f} dBFS "
          f"({g - r:+.1f} dB) over {frames / rate:.1f} s; samples at full scale {gv}, the program's {rv}")
    if abs(g - r) > 3:
        print(f"  FAIL: {kurz} is more than 3 dB away from the program's loudness")
        fehler += 1
    if gv and not rv:
        print(f"  FAIL: {kurz} reaches full scale where the program's render does not")
        fehler += 1
sys.exit(1 if fehler else 0)
PY

# The game itself in the tower, its song replaced by each song in turn: a copy of the program
# beside the content (the content folders are found beside the program).
spiel="$work/spiel"
mkdir -p "$spiel/musics"
cp "$BUILD/norvalde" "$spiel/"
for d in rooms graphics sounds movies cursors items games; do ln -s "$BUILD/$d" "$spiel/$d"; done
for s in "$BUILD/musics/Turm.mid" "$work/band.mid" ${NORVALDE_MIDI_SONGS:-}; do
  cp "$s" "$spiel/musics/Turm.mid"
  "$spiel/norvalde" Turm.lsd >"$OUT/spiel.txt" 2>&1 &
  pid=$!
  pids+=("$pid")
  sleep 10
  kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -n "$kb" ] || { wrong "the game ended before it was measured with $(basename "$s")"; continue; }
  mb=$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')
  echo "the game in the tower with $(basename "$s"): peak $mb MB"
  below "$mb" 80 || wrong "the game with $(basename "$s") peaked at $mb MB, above 80 MB"
done
[ "$wrongs" = 0 ] || fail "$wrongs targets missed"
echo "PASS"
