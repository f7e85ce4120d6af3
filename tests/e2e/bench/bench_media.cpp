// What starting speech and music costs a frame loop: creating a speech stream on a two-minute
// mp3, and the first play of a MIDI song (the synthesizer loads its soundfont then) with a 16 ms
// frame loop running on. Real clock, the output as SDL_AUDIODRIVER says.
// Before them, films as the scene plays them, each in a process of its own whose peak resident
// size is the figure: 3 frames at 4095x4095 (MPEG-1, no container), 1920x1080 H.264, 4096x2160
// H.264 (too large: refused), and a stream of about 1 GB (MPEG-1, no container) whose open is
// timed.
//   e2e_bench_media <scratch folder>
// Exit 0 when the stream is made in under 50 ms, the first play returns in under 100 ms with its
// position near 0, and no frame waits more than 150 ms meanwhile; when the films that can play
// show a frame and the large one is refused, each process stays under 100 MB, and the long
// stream opens in under a second.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/audio.h"
#include "runtime/forms.h"
#include "runtime/system.h"
#include "tests/e2e/bench/film_scene.h"

namespace {

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::vector<int16_t> Tone(double seconds, double hz) {
  std::vector<int16_t> s(size_t(seconds * 44100) * 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(5000 * std::sin(2 * M_PI * hz * double(i / 2) / 44100));
  return s;
}

std::string Position(const std::string& alias) {
  std::string buf(200, ' ');
  if (rt::mciSendString("status " + alias + " position", &buf, 200) != 0) return "-";
  return buf.substr(0, buf.find('\0'));
}

// Runs f in a child process: its exit code, or -1 when it died; `peakKb` gets its peak
// resident size.
int InChild(const std::function<int()>& f, long* peakKb = nullptr) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) _exit(f());
  int status = 0;
  rusage ru{};
  if (pid < 0 || wait4(pid, &status, 0, &ru) != pid) return -1;
  if (peakKb) *peakKb = ru.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Stripes(int index, int w, int h, std::vector<int32_t>& px) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = rt::RGB((x + index * 8) & 255, (y / 4) & 255, 128);
}

long ResidentKb() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Child: opens the film as the scene does and plays it for `playMs`. Exit 0: a frame showed;
// 1: refused; 2: opened but nothing showed; 3: the open took longer than `openMs`.
int PlayFilm(const std::string& host, int playMs, double maxOpenMs) {
  FilmScene scene;
  scene.Show();
  rt::DoEvents();
  const rt::Color scenery = scene.Picture1.ScreenPixels()[size_t(240) * 640 + 320];
  const long before = ResidentKb();
  const std::string w = rt::WinPath(host), h = std::to_string(scene.Picture1.hWnd());
  const double t0 = NowMs();
  int e = rt::mciSendString("open " + w + " alias vbVideo parent " + h + " Style 1073741824", nullptr, 0);
  if (e == rt::MCIERR_INVALID_DEVICE_NAME)
    e = rt::mciSendString("open " + w + " type MPEGVideo alias vbVideo parent " + h + " Style 1073741824", nullptr, 0);
  const double openMs = NowMs() - t0;
  bool shown = false;
  if (e == 0) {
    rt::mciSendString("put vbVideo window at 0 0 640 480", nullptr, 0);
    rt::mciSendString("play vbVideo", nullptr, 0);
    const uint64_t end = rt::timeGetTime() + uint64_t(playMs);
    while (rt::timeGetTime() < end) {
      rt::DoEvents();
      rt::WaitForEvent(end);
      shown = shown || scene.Picture1.ScreenPixels()[size_t(240) * 640 + 320] != scenery;
    }
    rt::mciSendString("close vbVideo", nullptr, 0);
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("  %-16s open %s in %7.1f ms; %s; resident before open %5.1f MB, peak %5.1f MB\n",
              std::filesystem::path(host).filename().c_str(), e == 0 ? "answered 0" : "refused   ", openMs,
              e != 0 ? "nothing played" : shown ? "frames shown" : "NO FRAME SHOWN", before / 1024.0,
              ru.ru_maxrss / 1024.0);
  std::fflush(stdout);
  return openMs > maxOpenMs ? 3 : e != 0 ? 1 : shown ? 0 : 2;
}

// A stream without a container of about `bytes`: a ten-second one, again and again.
bool LongStream(const std::string& host, uintmax_t bytes) {
  const std::string piece = host + ".piece.m1v";
  if (!rt::WriteVideoFile(piece, 320, 240, 25, 250, Stripes)) return false;
  std::string data;
  {
    std::ifstream in(piece, std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove(piece);
  std::ofstream out(host, std::ios::binary);
  for (uintmax_t n = 0; n < bytes && !data.empty(); n += data.size()) out << data;
  return bool(out);
}

// Peaks, outcomes and open times of the films; false when one misses its target.
bool Films(const std::string& dir) {
  struct Film {
    std::string name;
    std::function<bool(const std::string&)> write;
    int expect;  // PlayFilm's exit code
    int playMs;
    double maxOpenMs = 500;
  };
  const std::vector<Film> films = {
      {"tall_4095.m1v", [](const std::string& p) { return rt::WriteVideoFile(p, 4095, 4095, 25, 3, Stripes); }, 0, 500},
      {"film_1080.mp4", [](const std::string& p) { return rt::WriteVideoFile(p, 1920, 1080, 25, 75, Stripes, 440); }, 0, 3000},
      {"film_2160.mp4", [](const std::string& p) { return rt::WriteVideoFile(p, 4096, 2160, 25, 3, Stripes); }, 1, 500},
      {"long_1gb.m1v", [](const std::string& p) { return LongStream(p, uintmax_t(1) << 30); }, 0, 500, 1000},
  };
  bool ok = true;
  std::printf("films, each in a process of its own (peak: its whole resident peak):\n");
  for (const Film& f : films) {
    const std::string host = dir + "/" + f.name;
    if (InChild([&] { return f.write(host) ? 0 : 1; }) != 0) {
      std::printf("FAIL: %s could not be written\n", f.name.c_str());
      ok = false;
      continue;
    }
    long peakKb = 0;
    const int outcome = InChild([&] { return PlayFilm(host, f.playMs, f.maxOpenMs); }, &peakKb);
    std::filesystem::remove(host);
    if (outcome == 3) {
      std::printf("FAIL: %s took more than %.0f ms to open\n", f.name.c_str(), f.maxOpenMs);
      ok = false;
    } else if (outcome != f.expect) {
      std::printf("FAIL: %s %s\n", f.name.c_str(), f.expect == 0 ? "did not play" : "was not refused");
      ok = false;
    }
    if (peakKb >= 100 * 1024) {
      std::printf("FAIL: %s took the process to %.1f MB\n", f.name.c_str(), peakKb / 1024.0);
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  bool ok = Films(dir);

  // Speech: two minutes of mp3.
  if (!rt::WriteMp3File(dir + "/rede.mp3", Tone(120, 220), 44100, 2)) return 2;
  rt::BASS_Init(-1, 44100, 0, 0);
  rt::BASS_Start();
  std::vector<double> create;
  for (int i = 0; i < 3; ++i) {
    const double t0 = NowMs();
    const uint32_t h = rt::BASS_StreamCreateFile(0, rt::WinPath(dir + "/rede.mp3"), 0, 0, 0);
    create.push_back(NowMs() - t0);
    if (!h) return 2;
    rt::BASS_StreamPlay(h, 0, 0);
    rt::BASS_StreamFree(h);
  }
  std::sort(create.begin(), create.end());
  std::printf("speech stream on a two-minute mp3: made in %.1f ms (median of 3)\n", create[1]);
  ok = ok && create[1] < 50;
  rt::BASS_Free();

  // Music: the first song of the process, with a frame loop going on.
  std::vector<rt::MidiNote> noten;
  for (int i = 0; i < 16; ++i) noten.push_back({60 + (i * 5) % 12, 0.5});
  if (!rt::WriteMidiFile(dir + "/lied.mid", noten, 120)) return 2;
  double t0 = NowMs();
  rt::mciSendString("open " + rt::WinPath(dir + "/lied.mid") + " alias vbSong", nullptr, 0);
  rt::mciSendString("play vbSong", nullptr, 0);
  const double playMs = NowMs() - t0;
  const std::string first = Position("vbSong");
  double longest = 0, last = NowMs(), startedAfter = -1;
  t0 = last;
  while (NowMs() - t0 < 3000) {
    const uint64_t mark = rt::timeGetTime() + 16;
    rt::DoEvents();
    while (rt::timeGetTime() < mark) {
      rt::WaitForEvent(mark);
      rt::DoEvents();
    }
    const double now = NowMs();
    longest = std::max(longest, now - last);
    last = now;
    if (startedAfter < 0 && Position("vbSong") != "0") startedAfter = now - t0;
  }
  std::printf("first MIDI song: play returned after %.1f ms, position right after it %s ms, "
              "sound began %.0f ms later; longest frame meanwhile %.1f ms\n",
              playMs, first.c_str(), startedAfter, longest);
  ok = ok && playMs < 100 && first != "-" && std::stoi(first) < 50 && longest < 150;
  rt::mciSendString("close vbSong", nullptr, 0);
  rt::AudioClose();
  return ok ? 0 : 1;
}
