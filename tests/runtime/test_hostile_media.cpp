// Damaged sound and video files and process exits: whatever a file holds, the media calls
// answer with an error and the process goes on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "runtime/audio.h"
#include "runtime/forms.h"
#include "picture_samples.h"
#include "runtime/system.h"
#include "scratch.h"

using namespace rt;

namespace {

// The exit status of a child, or -1 when it has not ended within the time (it is killed then).
int WaitForChild(pid_t pid, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

void Le(std::string& s, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 255);
}

// A wave file of so many bytes of sound with the given format fields; a second format chunk
// when `second` channels are given (the mixer reads the last one).
std::string Wave(uint32_t channels, uint32_t rate, uint32_t bits, int second = -1, uint32_t bytes = 64) {
  auto fmt = [&](uint32_t ch) {
    std::string f = "fmt ";
    Le(f, 16, 4), Le(f, 1, 2), Le(f, ch, 2), Le(f, rate, 4);
    Le(f, rate * ch * bits / 8, 4), Le(f, ch * bits / 8, 2), Le(f, bits, 2);
    return f;
  };
  std::string body = "WAVE" + fmt(channels) + (second >= 0 ? fmt(uint32_t(second)) : "") + "data";
  Le(body, bytes, 4);
  body += std::string(bytes, '\x10');
  std::string s = "RIFF";
  Le(s, uint32_t(body.size()), 4);
  return s + body;
}

// Runs f in a child process; its exit status, or -1 when it hung.
template <class F>
int InChild(F f) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) _exit(f());
  return pid < 0 ? -1 : WaitForChild(pid, std::chrono::seconds(30));
}

// The child must have ended by itself with exit code 0.
void ExpectCleanExit(int status, const char* hung = "hung") {
  ASSERT_NE(status, -1) << hung;
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A sound server of the test's own with a null sink: only a real output has something that a
// forked child shares with its parent (the server's connection, the memory the samples go
// through); the silent output has nothing.
class EigenerTonServer {
 public:
  const std::string dir = testing_support::MakeScratchFolder("ton");
  pid_t pid = -1;

  EigenerTonServer() {
    std::ofstream(dir + "/server.pa") << "load-module module-null-sink\nload-module module-native-protocol-unix socket="
                                      << dir << "/native auth-anonymous=1\n";
    std::fflush(nullptr);
    pid = fork();
    if (pid != 0) return;
    // Its own folders, no session bus, no display: nothing of another server is found or started.
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"})
      setenv(v, dir.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    unsetenv("DISPLAY");
    execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
           "--realtime=no", "--high-priority=no", "--log-level=error", "-F", (dir + "/server.pa").c_str(), nullptr);
    _exit(127);
  }
  ~EigenerTonServer() {
    if (pid > 0 && kill(pid, SIGTERM) == 0) WaitForChild(pid, std::chrono::seconds(10));
    testing_support::RemoveScratchFolder(dir);
  }
  // Opens this process's sound output on the server once it listens (false after 10 s).
  bool Oeffne() const {
    setenv("PULSE_SERVER", ("unix:" + dir + "/native").c_str(), 1);
    setenv("PULSE_COOKIE", (dir + "/cookie").c_str(), 1);
    for (int i = 0; i < 100; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
      AudioClose();
      setenv("SDL_AUDIODRIVER", "pulseaudio", 1);  // a failed try leaves the silent output chosen
      if (AudioHasDevice()) return true;
    }
    return false;
  }
};

}  // namespace

TEST(AudioExit, AForkedHelperThatExitsLeavesTheOutputToItsOwner) {
  const EigenerTonServer server;
  const std::string kurz = server.dir + "/kurz.wav";
  ASSERT_TRUE(WriteWaveFile(kurz, std::vector<int16_t>(2 * 4410, 1000), 44100, 2));
  // The output's owner in a process of its own, so that what the child does to it is seen.
  const int status = InChild([&] {
    const auto fehler = [](const char* was) { return std::fprintf(stderr, "%s\n", was), 1; };
    if (!server.Oeffne()) return fehler("no output through the sound server");
    // Like the message box's helper process ending through exit() on an X error.
    const int kind = InChild([] { std::exit(3); return 0; });
    if (kind == -1) return fehler("the child hung in the audio teardown");
    if (!WIFEXITED(kind) || WEXITSTATUS(kind) != 3) return fehler("the child did not end with its own status");
    // The owner's output still plays: a tenth of a second of sound runs to its end.
    PlayWaveEffect(WinPath(kurz));
    for (int i = 0; i < 1000 && WaveEffectPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return WaveEffectPlaying() ? fehler("after the child's end the output no longer plays") : 0;
  });
  SCOPED_TRACE("the output's owner, after its forked child ended");
  ExpectCleanExit(status);
}

TEST(DamagedMedia, WaveHeadersTheMixerCannotPlayGiveTheMediaError) {
  const std::string dir = testing_support::MakeScratchFolder("media");
  ASSERT_FALSE(dir.empty());
  struct Fall {
    const char* name;
    std::string bytes;
    int open;  // what "open" answers
  };
  const std::vector<Fall> faelle = {
      {"gut.wav", Wave(2, 22050, 16), 0},
      {"null_kanaele.wav", Wave(0, 44100, 16), MCIERR_INVALID_FILE},
      {"null_rate.wav", Wave(2, 0, 16), MCIERR_INVALID_FILE},
      {"neun_kanaele.wav", Wave(9, 44100, 16), MCIERR_INVALID_FILE},
      {"null_bits.wav", Wave(1, 44100, 0), MCIERR_INVALID_FILE},
      {"zweites_fmt.wav", Wave(2, 44100, 16, 0), MCIERR_INVALID_FILE},
      {"kanaele_256.wav", Wave(256, 44100, 16), MCIERR_INVALID_FILE},
  };
  for (const Fall& f : faelle) std::ofstream(dir + "/" + f.name, std::ios::binary) << f.bytes;
  // Opened and played as music (by its extension, as a named type, as an MPEG file would be),
  // as an effect and as speech, with the mixer running meanwhile.
  const int status = InChild([&] {
    int fehler = 0;
    for (const Fall& f : faelle) {
      const std::string w = WinPath(dir + "/" + f.name);
      for (const std::string typ : {"", " type waveaudio", " type MPEGVideo"}) {
        const int e = mciSendString("open " + w + typ + " alias vbSong", nullptr, 0);
        if (e != f.open) {
          std::fprintf(stderr, "%s%s: open gave %d\n", f.name, typ.c_str(), e);
          ++fehler;
        }
        mciSendString("play vbSong", nullptr, 0);
        PlayWaveEffect(w);
        const uint32_t h = BASS_StreamCreateFile(0, w, 0, 0, 0);
        if (h) BASS_StreamPlay(h, 0, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        DoEvents();
        if (h) BASS_StreamFree(h);
        mciSendString("close vbSong", nullptr, 0);
      }
    }
    AudioClose();
    return fehler ? 1 : 0;
  });
  testing_support::RemoveScratchFolder(dir);
  ExpectCleanExit(status);
}

TEST(DamagedMedia, EffectsAndSpeechTakeOnlyWaveAndMp3Files) {
  const std::string dir = testing_support::MakeScratchFolder("media-kind");
  ASSERT_FALSE(dir.empty());
  // A MIDI file named like a wave file, one note after a pause of hundreds of hours: the
  // mixer's own loader would render all of it into memory.
  std::string midi = "MThd";
  Le(midi, 0x06000000, 4), midi += std::string("\0\0\0\1\0\x60", 6);
  midi += "MTrk";
  const std::string track = std::string("\xff\xff\xff\x7f\x90\x3c\x64\x00\xff\x2f\x00", 11);
  Le(midi, uint32_t(track.size()) << 24, 4);
  midi += track;
  std::ofstream(dir + "/effekt.wav", std::ios::binary) << midi;
  // A second long: the mixer's thread may take a shorter one to its end before it is asked about.
  std::ofstream(dir + "/gut.wav", std::ios::binary) << Wave(1, 22050, 16, -1, 44100);
  // Five samples a second: made into the output's rate, every byte becomes thousands.
  std::ofstream(dir + "/langsam.wav", std::ios::binary) << Wave(2, 5, 16);
  const int status = InChild([&] {
    if (BASS_Init(-1, 44100, 0, 0) == 0) return 2;
    for (const char* name : {"effekt.wav", "langsam.wav"}) {
      PlayWaveEffect(WinPath(dir + "/" + name));
      if (WaveEffectPlaying()) return 1;
      if (BASS_StreamCreateFile(0, WinPath(dir + "/" + name), 0, 0, 0) != 0) return 3;
    }
    PlayWaveEffect(WinPath(dir + "/gut.wav"));
    if (!WaveEffectPlaying()) return 4;
    if (BASS_StreamCreateFile(0, WinPath(dir + "/gut.wav"), 0, 0, 0) == 0) return 5;
    BASS_Free();
    AudioClose();
    return 0;
  });
  testing_support::RemoveScratchFolder(dir);
  ExpectCleanExit(status, "the loader rendered the file for more than 30 s");
}

// Sound frames of a video that turn from stereo to mono half way: a damaged file can change
// its sound's layout from one frame to the next.
TEST(DamagedMedia, AVideoWhoseSoundChangesLayoutPlaysOn) {
  const std::string dir = testing_support::MakeScratchFolder("media-layout");
  ASSERT_FALSE(dir.empty());
  ASSERT_TRUE(WriteVideoFile(dir + "/film.mpg", 32, 24, 25, 25, [](int, int, int, std::vector<int32_t>&) {}, 440));
  std::string film;
  {
    std::ifstream in(dir + "/film.mpg", std::ios::binary);
    film.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  int frames = 0;
  for (size_t i = 0; i + 4 < film.size(); ++i)  // MPEG-1 layer II headers: the mode bits to mono
    if (uint8_t(film[i]) == 0xFF && uint8_t(film[i + 1]) == 0xFD && (uint8_t(film[i + 2]) & 0xF0) != 0xF0 &&
        ++frames > 2)
      film[i + 3] = char(film[i + 3] | 0xC0);
  ASSERT_GT(frames, 10);
  std::ofstream(dir + "/mono.mpg", std::ios::binary) << film;
  const int status = InChild([&] {
    struct Szene : Form {
      PictureBox bild{this};
      void InitializeComponent() override { bild.Move(0, 0, 32, 24); }
    } szene;
    szene.Show();
    if (mciSendString("open " + WinPath(dir + "/mono.mpg") + " alias vbVideo parent " +
                          std::to_string(szene.bild.hWnd()), nullptr, 0) != 0)
      return 1;
    mciSendString("play vbVideo", nullptr, 0);
    const uint64_t ende = timeGetTime() + 1200;
    while (timeGetTime() < ende) {
      DoEvents();
      WaitForEvent(ende);
    }
    mciSendString("close vbVideo", nullptr, 0);
    AudioClose();
    return 0;
  });
  testing_support::RemoveScratchFolder(dir);
  ExpectCleanExit(status);
}

// Files a story's author put in the wrong place or format: each is named on standard error with
// why it cannot be used, once however often the game tries it, and nothing else stops.
TEST(DamagedMedia, ARefusedFileIsNamedOnceOnStandardError) {
  const std::string dir = testing_support::MakeScratchFolder("media-refused");
  ASSERT_FALSE(dir.empty());
  std::string rifx = Wave(1, 22050, 16);  // the big-endian kind: its fields read backwards here
  rifx.replace(0, 4, "RIFX");
  std::ofstream(dir + "/rifx.wav", std::ios::binary) << rifx;
  std::ofstream(dir + "/text.mp3") << "no sound in here, only words";
  std::ofstream(dir + "/lied.mid") << "no tune in here";
  std::ofstream(dir + "/lied.ogg") << "no tune in here";
  std::ofstream(dir + "/bild.mpg", std::ios::binary) << samples::Jpeg();
  ASSERT_TRUE(WriteVideoFile(dir + "/film.m1v", 32, 24, 25, 5, [](int, int, int, std::vector<int32_t>&) {}));
  ASSERT_EQ(std::rename((dir + "/film.m1v").c_str(), (dir + "/film.mpv").c_str()), 0);
  const std::string w = WinPath(dir) + "\\";
  ASSERT_NE(BASS_Init(-1, 44100, 0, 0), 0);
  testing::internal::CaptureStderr();
  for (int runde = 0; runde < 3; ++runde) {
    PlayWaveEffect(w + "rifx.wav");
    EXPECT_EQ(BASS_StreamCreateFile(0, w + "text.mp3", 0, 0, 0), 0u);
    for (const char* lied : {"lied.mid", "lied.ogg"}) {
      EXPECT_NE(mciSendString("open " + w + lied + " alias vbSong", nullptr, 0), 0);
      mciSendString("play vbSong", nullptr, 0);
      mciSendString("close vbSong", nullptr, 0);
      mciSendString("open F alias vbSong", nullptr, 0);  // how music is stopped
    }
    for (const char* film : {"bild.mpg", "film.mpv"}) {  // as the game opens a video
      if (mciSendString("open " + w + film + " alias vbVideo", nullptr, 0) == MCIERR_INVALID_DEVICE_NAME)
        mciSendString("open " + w + film + " type MPEGVideo alias vbVideo", nullptr, 0);
      mciSendString("play vbVideo", nullptr, 0);
      mciSendString("close vbVideo", nullptr, 0);
    }
  }
  const std::string meldungen = testing::internal::GetCapturedStderr();
  BASS_Free();
  AudioClose();
  testing_support::RemoveScratchFolder(dir);
  auto zeilen = [&](const std::string& name) {
    int n = 0;
    for (size_t at = meldungen.find(dir + "/" + name); at != std::string::npos; at = meldungen.find(dir + "/" + name, at + 1)) ++n;
    return n;
  };
  for (const char* name : {"rifx.wav", "text.mp3", "lied.mid", "lied.ogg", "bild.mpg"}) EXPECT_EQ(zeilen(name), 1) << name << "\n" << meldungen;
  EXPECT_EQ(zeilen("film.mpv"), 0) << meldungen;
  EXPECT_EQ(meldungen.find("/F"), std::string::npos) << meldungen;
}

// ADPCM wave files whose block align cannot hold a block's header for their channels, or holds
// other samples than the format says, and one whose coding FFmpeg does not take: each played
// seconds of silence as music (and as speech) with nothing said. Now each is refused as both
// with one line naming it, and the intact ones play on.
TEST(DamagedMedia, AdpcmWavesTheirHeaderCannotDescribeAreRefusedAsMusicAndSpeech) {
  const std::string dir = testing_support::MakeScratchFolder("media-adpcm");
  ASSERT_FALSE(dir.empty());
  struct Fall {
    const char* name;
    WaveCoding art;
    int kanaele;
    int feld;  // the format field changed: 12 the block align, 14 the bits per sample
    uint16_t wert;
  };
  const Fall faelle[] = {
      {"ms_mono.wav", WaveCoding::MsAdpcm, 1, 0, 0},        {"ms_stereo.wav", WaveCoding::MsAdpcm, 2, 0, 0},
      {"ima_stereo.wav", WaveCoding::ImaAdpcm, 2, 0, 0},    {"ms_block1.wav", WaveCoding::MsAdpcm, 1, 12, 1},
      {"ms_block7.wav", WaveCoding::MsAdpcm, 1, 12, 7},     {"ms_stereo_block7.wav", WaveCoding::MsAdpcm, 2, 12, 7},
      {"ima_block3.wav", WaveCoding::ImaAdpcm, 1, 12, 3},   {"ima_6bit.wav", WaveCoding::ImaAdpcm, 1, 14, 6},
  };
  for (const Fall& f : faelle) {
    const std::string datei = dir + "/" + f.name;
    ASSERT_TRUE(WriteWaveFile(datei, std::vector<int16_t>(size_t(22050) * f.kanaele, 3000), 22050, f.kanaele, f.art));
    if (!f.feld) continue;
    std::string bytes;
    {
      std::ifstream in(datei, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t fmt = bytes.find("fmt ");
    ASSERT_NE(fmt, std::string::npos);
    bytes[fmt + 8 + size_t(f.feld)] = char(f.wert & 255);
    bytes[fmt + 9 + size_t(f.feld)] = char(f.wert >> 8);
    std::ofstream(datei, std::ios::binary) << bytes;
  }
  ASSERT_NE(BASS_Init(-1, 44100, 0, 0), 0);
  ASSERT_NE(BASS_Start(), 0);
  testing::internal::CaptureStderr();
  std::vector<std::pair<const Fall*, int>> musik;
  std::vector<std::pair<const Fall*, uint32_t>> sprache;
  for (const Fall& f : faelle) {
    const std::string w = WinPath(dir + "/" + f.name);
    musik.emplace_back(&f, mciSendString("open " + w + " alias vbSong", nullptr, 0));
    mciSendString("play vbSong", nullptr, 0);
    DoEvents();
    mciSendString("close vbSong", nullptr, 0);
    const uint32_t h = BASS_StreamCreateFile(0, w, 0, 0, 0);
    sprache.emplace_back(&f, h);
    BASS_StreamFree(h);
  }
  const std::string meldungen = testing::internal::GetCapturedStderr();
  BASS_Free();
  AudioClose();
  testing_support::RemoveScratchFolder(dir);
  for (const auto& [f, e] : musik) EXPECT_EQ(e, f->feld ? MCIERR_INVALID_FILE : 0) << f->name << " as music";
  for (const auto& [f, h] : sprache) EXPECT_EQ(h != 0, !f->feld) << f->name << " as speech";
  for (const Fall& f : faelle) {
    int zeilen = 0;
    for (size_t at = meldungen.find(dir + "/" + f.name + " "); at != std::string::npos;
         at = meldungen.find(dir + "/" + f.name + " ", at + 1))
      ++zeilen;
    EXPECT_EQ(zeilen, f.feld ? 1 : 0) << f.name << "\n" << meldungen;
  }
}
