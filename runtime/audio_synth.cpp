// MIDI songs through FluidSynth's own library, rendered on the song channel. The synthesizer
// loads the samples of an instrument only when a channel selects it, so a song costs the
// soundfont's table of contents and its own instruments, not the whole font. Every instrument
// the song will choose is selected ahead, on channels of its own above the sixteen the song
// plays on: the samples are read while the song loads, never on the mixer's thread, and stay
// loaded while the song is rewound and played again.
#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "runtime/audio_internal.h"

namespace rt::audio_detail {
namespace {

constexpr int kSongChannels = 16;
constexpr int kMaxChannels = 256;  // the most the synthesizer takes
// Events a song may hold: the player keeps each in memory, and no real song comes near this.
constexpr size_t kMaxEvents = 500000;

thread_local std::string* t_lastError = nullptr;

// The library prints warnings about ordinary songs; only an error says why a song cannot play.
void Log(int level, const char* message, void*) {
  if (level <= FLUID_ERR && t_lastError && t_lastError->empty() && message) *t_lastError = message;
}

void QuietLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, Log, nullptr);
  });
}

// The soundfonts to load: SDL_SOUNDFONTS when set (as the mixer's own MIDI reader took it),
// else the system's General MIDI soundfont.
std::vector<std::string> SoundFonts() {
  std::vector<std::string> out;
  const char* env = std::getenv("SDL_SOUNDFONTS");
  std::string list = env && *env ? env : "/usr/share/sounds/sf2/FluidR3_GM.sf2";
  size_t at = 0;
  while (at <= list.size()) {
    size_t end = list.find_first_of(":;", at);
    if (end == std::string::npos) end = list.size();
    struct stat st {};
    std::string path = list.substr(at, end - at);
    if (!path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(path);
    at = end + 1;
  }
  return out;
}

enum class Reset { None, Gm, Gs, Xg };

// A system reset message: the synthesizer would answer it by choosing every channel's
// instrument anew, which drops the instruments selected ahead.
Reset ResetIn(const std::string& bytes, const MidiEvent& e) {
  if (e.status != 0xF0) return Reset::None;
  size_t p = e.offset + 1;
  while (p < e.offset + e.length && (uint8_t(bytes[p]) & 0x80)) ++p;  // the length
  std::string d = bytes.substr(p + 1, e.offset + e.length - p - 1);
  auto is = [&](std::initializer_list<int> want, std::initializer_list<int> skip = {}) {
    if (d.size() < want.size()) return false;
    size_t i = 0;
    for (int w : want) {
      bool any = std::find(skip.begin(), skip.end(), int(i)) != skip.end();
      if (!any && uint8_t(d[i]) != w) return false;
      ++i;
    }
    return true;
  };
  if (is({0x7E, 0, 0x09, 0x01}, {1}) || is({0x7E, 0, 0x09, 0x03}, {1})) return Reset::Gm;
  if (is({0x41, 0, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00}, {1})) return Reset::Gs;
  if (is({0x43, 0, 0x4C, 0x00, 0x00, 0x7E, 0x00}, {1})) return Reset::Xg;
  return Reset::None;
}

// An instrument choice as a channel makes it: drum channel or not, bank select and program.
struct Choice {
  bool drum;
  int msb, lsb, program;
  bool operator==(const Choice&) const = default;
};

}  // namespace

struct MidiSong::Impl {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  std::string bytes;  // the song as the player reads it
  std::array<bool, kSongChannels> needsDefault{};
  std::array<std::array<int, 128>, kSongChannels> freshCc{};
  std::array<int, kSongChannels> freshBend{}, freshSens{};
  std::vector<int16_t> scratch;

  ~Impl() {
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }

  // The sixteen channels as a new synthesizer has them, with the instrument each one plays
  // before its first program change.
  void ResetChannels() {
    for (int c = 0; c < kSongChannels; ++c) {
      fluid_synth_all_sounds_off(synth, c);
      fluid_synth_set_channel_type(synth, c, c == 9 ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
      for (int n = 0; n < 128; ++n) {
        // Mode messages, and the parameter numbers and data entry that act on others.
        if (n == 6 || n == 38 || (n >= 96 && n <= 101) || n >= 120) continue;
        int now = 0;
        if (fluid_synth_get_cc(synth, c, n, &now) == FLUID_OK && now != freshCc[c][n])
          fluid_synth_cc(synth, c, n, freshCc[c][n]);
      }
      fluid_synth_pitch_bend(synth, c, freshBend[c]);
      fluid_synth_pitch_wheel_sens(synth, c, freshSens[c]);
      fluid_synth_channel_pressure(synth, c, 0);
      if (needsDefault[c]) fluid_synth_program_change(synth, c, 0);
    }
  }

  static int OnEvent(void* data, fluid_midi_event_t* event) {
    auto* self = static_cast<Impl*>(data);
    int type = fluid_midi_event_get_type(event);
    // A second port's channels would land on the instruments selected ahead.
    if (type >= 0x80 && type < 0xF0 && fluid_midi_event_get_channel(event) >= kSongChannels) return FLUID_OK;
    return fluid_synth_handle_midi_event(self->synth, event);
  }
};

MidiSong::MidiSong() : p_(std::make_unique<Impl>()) {}
MidiSong::~MidiSong() = default;

std::unique_ptr<MidiSong> MidiSong::Load(const std::string& bytes, int rate, std::string* why) {
  auto fail = [&](const std::string& text) -> std::unique_ptr<MidiSong> {
    if (why) *why = text;
    return nullptr;
  };
  std::vector<MidiEvent> events;
  uint32_t division = 0;
  bool tooMany = false;
  bool ok = WalkMidi(bytes, division, [&](const MidiEvent& e) {
    if (events.size() >= kMaxEvents) tooMany = true;
    else if (e.status == 0xF0 || (e.status >= 0x90 && e.status < 0xA0) || (e.status >= 0xB0 && e.status < 0xD0))
      events.push_back(e);
  });
  if (!ok) return fail("it is no MIDI file");
  if (tooMany) return fail("it holds more events than a song could");
  std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });

  auto song = std::unique_ptr<MidiSong>(new MidiSong());
  Impl& s = *song->p_;
  s.bytes = bytes;

  // Which instruments the song will choose, channel by channel in time order.
  struct State { int msb = 0, lsb = 0; bool atDefault = true; };
  std::array<State, kSongChannels> ch{};
  std::vector<Choice> choices;
  auto choose = [&](const Choice& c) {
    if (std::find(choices.begin(), choices.end(), c) == choices.end()) choices.push_back(c);
  };
  Reset style = Reset::None;
  for (const MidiEvent& e : events) {
    if (e.status == 0xF0) {
      Reset r = ResetIn(bytes, e);
      if (r == Reset::None) continue;
      if (style == Reset::None) style = r;
      // Taken out of the song (a meta event of the same length in its place): the channels
      // are reset at every start instead, without dropping the instruments selected ahead.
      if (e.length >= 3 && e.length - 3 < 128) {
        std::string meta = "\xFF\x7F";
        meta += char(e.length - 3);
        meta.append(e.length - 3, '\0');
        s.bytes.replace(e.offset, e.length, meta);
      }
      continue;
    }
    const int c = e.status & 0x0F;
    State& st = ch[c];
    switch (e.status & 0xF0) {
      case 0xB0:
        if (e.data1 == 0) st.msb = e.data2;
        if (e.data1 == 32) st.lsb = e.data2;
        break;
      case 0xC0:
        choose({c == 9, st.msb, st.lsb, e.data1});
        st.atDefault = false;
        break;
      case 0x90:
        if (e.data2 > 0 && st.atDefault) {
          s.needsDefault[c] = true;
          choose({c == 9, 0, 0, 0});
          st.atDefault = false;
        }
        break;
    }
  }
  if (choices.size() > size_t(kMaxChannels - kSongChannels)) choices.resize(kMaxChannels - kSongChannels);

  QuietLibrary();
  std::vector<std::string> fonts = SoundFonts();
  if (fonts.empty()) return fail("no General MIDI soundfont is installed for the MIDI synthesizer");
  s.settings = new_fluid_settings();
  if (!s.settings) return fail("the MIDI synthesizer cannot start");
  const int channels = kSongChannels + int((choices.size() + 15) / 16) * 16;
  fluid_settings_setnum(s.settings, "synth.sample-rate", rate);
  fluid_settings_setint(s.settings, "synth.midi-channels", channels);
  fluid_settings_setint(s.settings, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(s.settings, "synth.lock-memory", 0);
  // One thread renders, and nothing else touches the synthesizer while it does.
  fluid_settings_setint(s.settings, "synth.threadsafe-api", 0);
  fluid_settings_setstr(s.settings, "player.timing-source", "sample");
  fluid_settings_setint(s.settings, "player.reset-synth", 0);
  if (style == Reset::Gm) fluid_settings_setstr(s.settings, "synth.midi-bank-select", "gm");
  if (style == Reset::Xg) fluid_settings_setstr(s.settings, "synth.midi-bank-select", "xg");

  std::string error;
  t_lastError = &error;
  s.synth = new_fluid_synth(s.settings);
  bool loaded = false;
  if (s.synth)
    for (const std::string& font : fonts) loaded |= fluid_synth_sfload(s.synth, font.c_str(), 0) != FLUID_FAILED;
  t_lastError = nullptr;
  if (!loaded) return fail("the MIDI synthesizer cannot load its soundfont" + (error.empty() ? "" : " (" + error + ")"));

  for (int c = 0; c < kSongChannels; ++c) {
    for (int n = 0; n < 128; ++n) fluid_synth_get_cc(s.synth, c, n, &s.freshCc[c][n]);
    fluid_synth_get_pitch_bend(s.synth, c, &s.freshBend[c]);
    fluid_synth_get_pitch_wheel_sens(s.synth, c, &s.freshSens[c]);
  }
  for (size_t i = 0; i < choices.size(); ++i) {
    const int c = kSongChannels + int(i);
    fluid_synth_set_channel_type(s.synth, c, choices[i].drum ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    fluid_synth_cc(s.synth, c, 0, choices[i].msb);
    fluid_synth_cc(s.synth, c, 32, choices[i].lsb);
    fluid_synth_program_change(s.synth, c, choices[i].program);
  }
  song->Rewind();
  if (!s.player) return fail("the MIDI synthesizer cannot play it");
  return song;
}

void MidiSong::Rewind() {
  Impl& s = *p_;
  if (s.player) {
    fluid_player_stop(s.player);
    delete_fluid_player(s.player);
    s.player = nullptr;
  }
  s.ResetChannels();
  fluid_player_t* player = new_fluid_player(s.synth);
  if (!player) return;
  fluid_player_set_playback_callback(player, Impl::OnEvent, &s);
  if (fluid_player_add_mem(player, s.bytes.data(), s.bytes.size()) != FLUID_OK ||
      fluid_player_play(player) != FLUID_OK) {
    delete_fluid_player(player);
    return;
  }
  s.player = player;
}

void MidiSong::Fill(void* song, int16_t* out, int frames) {
  Impl& s = *static_cast<MidiSong*>(song)->p_;
  const int channels = OutputChannels();
  if (channels == 2) {
    fluid_synth_write_s16(s.synth, frames, out, 0, 2, out, 1, 2);
    return;
  }
  s.scratch.resize(size_t(frames) * 2);
  int16_t* st = s.scratch.data();
  fluid_synth_write_s16(s.synth, frames, st, 0, 2, st, 1, 2);
  for (int i = 0; i < frames; ++i) {
    int16_t* o = out + size_t(i) * channels;
    if (channels == 1) {
      o[0] = int16_t((st[2 * i] + st[2 * i + 1]) / 2);
    } else {
      o[0] = st[2 * i];
      o[1] = st[2 * i + 1];
      std::fill(o + 2, o + channels, int16_t(0));
    }
  }
}

}  // namespace rt::audio_detail
