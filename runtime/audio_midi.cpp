// Standard MIDI Files: their events, the length from the tempo map (the synthesizer keeps a song
// "playing" while its last notes ring out, so the file is the only reliable measure), and a small
// writer.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "runtime/audio.h"
#include "runtime/audio_internal.h"

namespace rt {
namespace {

// A cursor over bytes [pos, end) of s. A read past end clears ok and yields 0, so callers can
// check ok once after a group of reads instead of after each byte.
struct Reader {
  const std::string& s;
  size_t pos, end;
  bool ok = true;
  uint8_t Byte() {
    if (pos >= end) { ok = false; return 0; }
    return uint8_t(s[pos++]);
  }
  uint32_t Be(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | Byte();
    return v;
  }
  // Seven bits per byte, high bit set while more bytes follow, at most four bytes: for example
  // 0x83 0x60 reads as 3 * 128 + 0x60 = 480.
  uint32_t VarLen() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b = Byte();
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    ok = false;  // longer than the format allows
    return 0;
  }
  void Skip(uint32_t n) {
    // Written as n > end - pos so that a huge n cannot overflow pos + n.
    if (n > end - pos) { ok = false; pos = end; return; }
    pos += n;
  }
};

// Walks one track, handing each event to `seen`; false when the track is damaged.
bool ReadTrack(Reader r, uint16_t track, const std::function<void(const audio_detail::MidiEvent&)>& seen) {
  // One event is reused for the whole track, so tick keeps adding up the delta times, while the
  // other fields are reset for each event.
  audio_detail::MidiEvent e{};
  e.track = track;
  uint8_t running = 0;
  while (r.ok && r.pos < r.end) {
    e.tick += r.VarLen();
    // The offset and length cover the status byte through the last data byte, not the delta time.
    e.offset = r.pos;
    uint8_t status = r.Byte();
    e.status = status;
    e.data1 = e.data2 = 0;
    e.tempo = 0;
    if (status == 0xFF) {
      uint8_t type = r.Byte();
      uint32_t len = r.VarLen();
      e.data1 = type;
      if (type == 0x51 && len == 3) e.tempo = r.Be(3);
      else r.Skip(len);
      // Meta and sysex events cancel running status, so a bare data byte after one fails the
      // track.
      running = 0;
      if (!r.ok) break;
      e.length = r.pos - e.offset;
      seen(e);
      // End of track stops the walk even when bytes remain in the chunk.
      if (type == 0x2F) break;
    } else if (status == 0xF0 || status == 0xF7) {
      r.Skip(r.VarLen());
      running = 0;
      if (!r.ok) break;
      e.length = r.pos - e.offset;
      seen(e);
    } else if (status > 0xF0) {  // system common and real-time messages: fixed sizes
      // Song position (F2) takes two data bytes, F1 and F3 take one, and the rest take none.
      int need = (status == 0xF2) ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
      for (int i = 0; i < need; ++i) r.Byte();
      running = 0;
      if (!r.ok) break;
      e.length = r.pos - e.offset;
      seen(e);
    } else {
      uint8_t data[2] = {0, 0};
      int have = 0;
      if (status & 0x80) {
        running = status;
      } else {
        if (!running) return false;  // data byte with no status to run on
        // After 0x90 0x3C 0x40, the bytes 0x3E 0x40 form a second note-on with data1 0x3E.
        data[have++] = status;       // the byte read was already the first data byte
      }
      // Program change and channel pressure carry one data byte; every other channel message
      // carries two.
      int need = ((running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0) ? 1 : 2;
      while (have < need) data[have++] = r.Byte();
      if (!r.ok) break;
      e.status = running;
      e.data1 = data[0];
      e.data2 = data[1];
      e.length = r.pos - e.offset;
      seen(e);
    }
  }
  return r.ok;
}

}  // namespace

// Events come track by track in file order, not merged by time, so callers that need time order
// must sort them.
bool audio_detail::WalkMidi(const std::string& bytes, uint32_t& division,
                            const std::function<void(const MidiEvent&)>& seen) {
  Reader r{bytes, 0, bytes.size()};
  if (bytes.compare(0, 4, "MThd") != 0) return false;
  r.pos = 4;
  uint32_t headerLen = r.Be(4);
  // With ok still set, at least eight bytes were read, so bytes.size() - 8 cannot wrap.
  if (!r.ok || headerLen < 6 || headerLen > bytes.size() - 8) return false;
  r.Be(2);  // format: type 0, 1 and 2 are all walked the same way
  uint32_t tracks = r.Be(2);
  division = r.Be(2);
  if (division == 0) return false;
  // Any header bytes beyond the six read here are skipped.
  r.pos = 8 + headerLen;

  uint32_t found = 0;
  // Chunks not named MTrk are stepped over and do not count toward tracks.
  while (found < tracks && r.pos + 8 <= bytes.size()) {
    std::string id = bytes.substr(r.pos, 4);
    r.pos += 4;
    uint32_t len = r.Be(4);
    if (len > bytes.size() - r.pos) return false;
    if (id == "MTrk") {
      // Each track gets a reader bounded to its own chunk, so a damaged track cannot read into the
      // next one.
      if (!ReadTrack(Reader{bytes, r.pos, r.pos + len}, uint16_t(found), seen)) return false;
      ++found;
    }
    r.pos += len;
  }
  return found > 0;
}

int64_t audio_detail::MidiLengthMs(const std::string& bytes) {
  std::vector<std::pair<uint64_t, uint32_t>> tempos;
  uint64_t lastTick = 0;
  uint32_t division = 0;
  bool ok = WalkMidi(bytes, division, [&](const MidiEvent& e) {
    lastTick = std::max(lastTick, e.tick);
    if (e.status == 0xFF && e.tempo) tempos.emplace_back(e.tick, e.tempo);
  });
  if (!ok) return -1;

  // The high byte is minus the frames per second. For example, 0xE728 gives 25 fps times 40 ticks
  // per frame, which is 1000 ticks per second.
  if (division & 0x8000) {  // SMPTE time: frames per second times ticks per frame
    int fps = -int(int8_t(division >> 8));
    double rate = (fps == 29 ? 29.97 : fps) * (division & 0xFF);
    if (rate <= 0) return -1;
    return int64_t(lastTick * 1000.0 / rate + 0.5);
  }
  // A stable sort keeps file order among tempos on the same tick, so the last one read wins.
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  double us = 0;
  uint64_t at = 0;
  uint32_t tempo = 500000;  // 120 beats per minute until told otherwise
  for (const auto& [tick, t] : tempos) {
    if (tick >= lastTick) break;
    // At division 480 and tempo 500000, 960 ticks add 1,000,000 us, which is 1000 ms.
    us += double(tick - at) * tempo / division;
    at = tick;
    tempo = t;
  }
  us += double(lastTick - at) * tempo / division;
  return int64_t(us / 1000.0 + 0.5);
}

// Writes format 1: track 0 holds only the tempo, then one track per part.
bool WriteMidiSong(const std::string& hostpath, const std::vector<MidiPart>& parts, int beatsPerMinute) {
  if (beatsPerMinute <= 0) return false;
  const int division = 480;
  auto be = [](std::string& out, uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) out += char((v >> (8 * i)) & 0xFF);
  };
  // Groups are stored lowest first and emitted in reverse, with the continuation bit on all but
  // the last.
  auto varlen = [](std::string& out, uint32_t v) {
    char buf[5];
    int n = 0;
    buf[n++] = char(v & 0x7F);
    while (v >>= 7) buf[n++] = char(0x80 | (v & 0x7F));
    while (n) out += buf[--n];
  };
  std::vector<std::string> tracks(1);
  uint32_t usPerQuarter = uint32_t(60000000 / beatsPerMinute);
  tracks[0] += '\0';
  tracks[0] += "\xFF\x51\x03";
  be(tracks[0], usPerQuarter, 3);
  tracks[0] += std::string("\0\xFF\x2F\0", 4);

  for (const MidiPart& part : parts) {
    std::string& t = tracks.emplace_back();
    const char channel = char(part.channel & 0x0F);
    t += '\0';
    t += char(0xC0 | channel);
    t += char(part.program & 0x7F);
    uint32_t pending = 0;  // rest ticks before the next event
    for (const MidiNote& n : part.notes) {
      // Rounded to ticks: 1.5 quarters become 720.
      uint32_t ticks = uint32_t(n.quarters * division + 0.5);
      // A key of zero or less is a rest; its ticks become the delta before the next note or the
      // end of the track.
      if (n.key <= 0) {
        pending += ticks;
        continue;
      }
      varlen(t, pending);
      t += char(0x90 | channel);
      t += char(n.key & 0x7F);
      // A note-on with velocity 0 would act as a note-off, hence the floor of 1.
      t += char(std::clamp(part.velocity, 1, 127));
      varlen(t, ticks);
      t += char(0x80 | channel);
      t += char(n.key & 0x7F);
      t += char(0);
      pending = 0;
    }
    varlen(t, pending);
    t += std::string("\xFF\x2F\0", 3);
  }

  std::string file = "MThd";
  be(file, 6, 4);
  be(file, 1, 2);
  be(file, uint32_t(tracks.size()), 2);
  be(file, division, 2);
  for (const std::string& t : tracks) {
    file += "MTrk";
    be(file, uint32_t(t.size()), 4);
    file += t;
  }
  FILE* f = std::fopen(hostpath.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // A write that fails only when the buffer is flushed at close still reports false.
  return std::fclose(f) == 0 && ok;
}

bool WriteMidiFile(const std::string& hostpath, const std::vector<MidiNote>& notes,
                   int beatsPerMinute, int program) {
  return WriteMidiSong(hostpath, {MidiPart{0, program, 100, notes}}, beatsPerMinute);
}

}  // namespace rt
