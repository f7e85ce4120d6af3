// Shared between the audio sources only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_RWops;

namespace rt::audio_detail {

// Mixer channels: one for wave effects, one that carries the sound of videos, one for songs the
// mixer's own music reader cannot read, the rest speech.
constexpr int kEffectChannel = 0;
constexpr int kVideoChannel = 1;
constexpr int kSongChannel = 2;
constexpr int kFirstStreamChannel = 3;
constexpr int kStreamSlots = 14;
constexpr int kChannels = kFirstStreamChannel + kStreamSlots;

// Opens the output (a real device, else the silent stand-in) once; false when neither works.
bool EnsureOpen();
// The output's sample rate and channel count (signed 16-bit samples); valid while open.
int OutputRate();
int OutputChannels();

// True while the process exits: windows may already be gone, so closing a video repaints nothing.
bool Exiting();

class SoundStream;
// Writes the next frames of a source at the output's rate and channel count (mixer thread).
using FillFn = void (*)(void* source, int16_t* out, int frames);
// Plays a source on a mixer channel: a silent looping chunk whose sound the source writes over
// on the mixer's thread. A stopped source goes on where it stopped. Nothing happens while the
// channel plays already.
void PlaySourceOn(int channel, FillFn fill, void* source);
// A FillFn for a SoundStream.
void FillStream(void* stream, int16_t* out, int frames);
void PlayStreamOn(int channel, SoundStream* stream);
// Halts the channel; after it the source is off the mixer's thread.
void StopStreamOn(int channel);

// A MIDI song played by the General MIDI synthesizer.
class MidiSong {
 public:
  // Any thread, and it takes a while: reads the soundfont's table of instruments and the
  // samples of every instrument the song chooses. nullptr when the song cannot play; *why then
  // says why, in the words of TellRefused.
  static std::unique_ptr<MidiSong> Load(const std::string& bytes, int rate, std::string* why);
  ~MidiSong();
  // Back to the beginning, as the song first sounds. Only while no channel plays it.
  void Rewind();
  // A FillFn for the song.
  static void Fill(void* song, int16_t* out, int frames);

 private:
  MidiSong();
  struct Impl;
  std::unique_ptr<Impl> p_;
};

// Media-command and speech state, released by AudioClose before the output goes.
void CloseAllMedia();
void FreeAllStreams();

// What a sound file for an effect or for speech holds, by its first bytes. The mixer's loader
// would decode any format it knows into memory: a MIDI file named .wav is rendered, and a
// damaged one can ask for hours of sound.
// A wave file counts only when its header passes WaveHeaderPlayable.
enum class SoundKind { Other, Wave, Mp3 };
SoundKind SoundFileKind(const std::string& hostpath);
// Whether every format chunk of a wave file describes sound that can play: 1 to 8 channels at
// 1000 to 384000 samples a second (0 channels end the process in the mixer; a rate of 1 asks
// for gigabytes when converted), ADPCM blocks that hold what the format says and, for the
// music reader, an encoding it knows.
bool WaveHeaderPlayable(const std::string& hostpath, bool plainEncodingsOnly);

// Why SoundFileKind found no wave or mp3 sound in a file, in the words of TellRefused.
std::string SoundKindFault(const std::string& hostpath);

// A media file that cannot be used (sound, music, speech, video): one line on standard error
// naming it and why, the first time only; the game plays on without it.
void TellRefused(const std::string& hostpath, const std::string& why);

// An ordinary file as a stream for the mixer's loaders (which close it); nullptr for anything
// else, a FIFO included, without waiting.
SDL_RWops* OpenRegularRW(const std::string& hostpath);

// One event of a Standard MIDI File. Channel messages carry their status (running status
// resolved) and data; meta events have status 0xFF, their type in data1 and a tempo change its
// microseconds per quarter in `tempo`; sysex events are 0xF0 or 0xF7. `offset` and `length`
// locate the event's bytes after its delta time in the file.
struct MidiEvent {
  uint64_t tick = 0;
  uint16_t track = 0;
  uint8_t status = 0, data1 = 0, data2 = 0;
  uint32_t tempo = 0;
  size_t offset = 0, length = 0;
};
// Hands every event of every track to `seen`, track by track; false when the bytes are not a
// MIDI file or a track is damaged. `division` gets the header's time division.
bool WalkMidi(const std::string& bytes, uint32_t& division,
              const std::function<void(const MidiEvent&)>& seen);

// Length in milliseconds of a Standard MIDI File's bytes, from its tempo map; -1 when the
// bytes are not a MIDI file.
int64_t MidiLengthMs(const std::string& bytes);

}  // namespace rt::audio_detail
