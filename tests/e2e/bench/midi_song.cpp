// Plays MIDI songs through the media commands as the game's music does, each after a second and
// a half of silence, or writes the benchmark's own songs:
//   e2e_midi_song SECONDS FILE...   prints "song <file> <wall ms at play> <wall ms at close>"
//                                   per song, then "peak <KB>" (this process's peak memory)
//   e2e_midi_song --write DIR       writes DIR/band.mid (several instruments and drums) and
//                                   DIR/laut.mid (chords at full velocity on four channels)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "runtime/audio.h"
#include "runtime/forms.h"
#include "runtime/system.h"

namespace {

long long WallMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch()).count();
}

void Pump(int ms) {
  const uint64_t end = rt::timeGetTime() + uint64_t(ms);
  while (rt::timeGetTime() < end) {
    rt::DoEvents();
    rt::WaitForEvent(std::min<uint64_t>(end, rt::timeGetTime() + 20));
  }
}

bool WriteSongs(const std::string& dir) {
  using rt::MidiNote;
  // Sixteen bars: piano chords, a bass, strings, a flute tune and a drum kit.
  std::vector<rt::MidiPart> band;
  const int roots[] = {48, 53, 55, 48};
  for (int stimme : {0, 4, 7}) {
    std::vector<MidiNote> akkorde;
    for (int bar = 0; bar < 16; ++bar) akkorde.push_back({roots[bar % 4] + 12 + stimme, 4});
    band.push_back({0, 0, 80, akkorde});
    band.push_back({2, 48, 60, akkorde});
  }
  std::vector<MidiNote> bass, tune, drums, hihat;
  for (int bar = 0; bar < 16; ++bar)
    for (int beat = 0; beat < 4; ++beat) {
      bass.push_back({roots[bar % 4] - 12 + (beat == 2 ? 7 : 0), 1});
      tune.push_back({72 + (bar * 5 + beat * 3) % 12, 1});
      drums.push_back({beat % 2 ? 38 : 36, 1});
      hihat.push_back({42, 0.5});
      hihat.push_back({42, 0.5});
    }
  band.push_back({1, 33, 90, bass});
  band.push_back({3, 73, 85, tune});
  band.push_back({9, 0, 90, drums});
  band.push_back({9, 0, 70, hihat});
  if (!rt::WriteMidiSong(dir + "/band.mid", band, 112)) return false;

  std::vector<rt::MidiPart> laut;
  const int programme[] = {0, 48, 61, 19};
  for (int k = 0; k < 4; ++k)
    for (int stimme : {0, 4, 7}) {
      std::vector<MidiNote> noten;
      for (int bar = 0; bar < 8; ++bar) noten.push_back({48 + 12 * (k % 2) + roots[bar % 4] - 48 + stimme, 2});
      laut.push_back({k, programme[k], 127, noten});
    }
  return rt::WriteMidiSong(dir + "/laut.mid", laut, 120);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--write") return WriteSongs(argv[2]) ? 0 : 1;
  if (argc < 3) {
    std::fprintf(stderr, "usage: e2e_midi_song SECONDS FILE... | --write DIR\n");
    return 2;
  }
  const int seconds = std::atoi(argv[1]);
  for (int i = 2; i < argc; ++i) {
    Pump(1500);
    const std::string alias = "vbSong";
    if (rt::mciSendString("open " + rt::WinPath(argv[i]) + " alias " + alias, nullptr, 0) != 0) {
      std::fprintf(stderr, "cannot open %s\n", argv[i]);
      return 1;
    }
    const long long play = WallMs();
    rt::mciSendString("play " + alias, nullptr, 0);
    Pump(seconds * 1000);
    rt::mciSendString("close " + alias, nullptr, 0);
    std::printf("song %s %lld %lld\n", argv[i], play, WallMs());
    std::fflush(stdout);
  }
  Pump(500);
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("peak %ld\n", ru.ru_maxrss);
  return 0;
}
