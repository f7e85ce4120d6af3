// Writing sound and video files for the content generator and the tests.
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "runtime/audio.h"

#include "runtime/ffmpeg_api.h"

namespace rt {

namespace {
// A file of one sound stream in the container its name gives.
bool WriteSound(const std::string& hostpath, const std::vector<int16_t>& samples, int rate, int channels,
                AVCodecID codec);
}  // namespace

// Pcm16 is written here byte by byte as a plain RIFF wave file; every other coding is handed to
// WriteSound and its encoder. Both paths refuse a rate or channel count of zero or less.
bool WriteWaveFile(const std::string& hostpath, const std::vector<int16_t>& samples, int rate,
                   int channels, WaveCoding coding) {
  if (rate <= 0 || channels <= 0) return false;
  switch (coding) {
    case WaveCoding::Pcm16: break;
    case WaveCoding::Pcm8: return WriteSound(hostpath, samples, rate, channels, AV_CODEC_ID_PCM_U8);
    case WaveCoding::Pcm24: return WriteSound(hostpath, samples, rate, channels, AV_CODEC_ID_PCM_S24LE);
    case WaveCoding::Float32: return WriteSound(hostpath, samples, rate, channels, AV_CODEC_ID_PCM_F32LE);
    case WaveCoding::MuLaw: return WriteSound(hostpath, samples, rate, channels, AV_CODEC_ID_PCM_MULAW);
    case WaveCoding::ALaw: return WriteSound(hostpath, samples, rate, channels, AV_CODEC_ID_PCM_ALAW);
    case WaveCoding::MsAdpcm: return WriteSound(hostpath, samples, rate, channels, AV_CODEC_ID_ADPCM_MS);
    case WaveCoding::ImaAdpcm: return WriteSound(hostpath, samples, rate, channels, AV_CODEC_ID_ADPCM_IMA_WAV);
  }
  std::string out;
  // Appends the n low bytes of v, least significant first, as the RIFF format requires.
  auto le = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out += char((v >> (8 * i)) & 0xFF);
  };
  // The data chunk's size in bytes, two per sample: 1000 samples give 2000.
  uint32_t data = uint32_t(samples.size() * 2);
  out += "RIFF";
  // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk header and body (8
  // + 16) and the data chunk header (8) make 36, plus the data.
  le(36 + data, 4);
  out += "WAVEfmt ";
  le(16, 4);
  // Format tag 1 is integer PCM; the fmt body is 16 bytes long.
  le(1, 2);
  le(channels, 2);
  le(rate, 4);
  // Bytes per second, then bytes per sample frame: 44100 Hz stereo gives 176400 and 4.
  le(rate * channels * 2, 4);
  le(channels * 2, 2);
  le(16, 2);
  out += "data";
  le(data, 4);
  // The cast to uint16_t keeps the two's-complement bits, so -1 is written as FF FF.
  for (int16_t s : samples) le(uint16_t(s), 2);
  FILE* f = std::fopen(hostpath.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose can fail while flushing buffered bytes, so its result counts as much as fwrite's.
  return std::fclose(f) == 0 && ok;
}

namespace {

// The codec context belongs to this Encoder and is freed with it; the stream belongs to the
// Muxer's format context.
struct Encoder {
  AVCodecContext* ctx = nullptr;
  AVStream* stream = nullptr;
  ~Encoder() { avcodec_free_context(&ctx); }
};

// An output file with its streams; everything is released whatever happens.
struct Muxer {
  AVFormatContext* oc = nullptr;
  AVPacket* pkt = av_packet_alloc();
  bool headerWritten = false;
  // Closes the output file only if Start opened it. The trailer is written only by Finish.
  ~Muxer() {
    if (oc) {
      if (oc->pb) avio_closep(&oc->pb);
      avformat_free_context(oc);
    }
    av_packet_free(&pkt);
  }

  bool Open(const std::string& path) {
    // The container is chosen by ffmpeg from the extension of the path.
    return pkt && avformat_alloc_output_context2(&oc, nullptr, nullptr, path.c_str()) >= 0 && oc;
  }

  // Order matters: the global-header flag must be set before avcodec_open2, and the stream's
  // parameters can only be copied from an opened context.
  bool AddStream(Encoder& e, const AVCodec* codec, void (*setup)(AVCodecContext*, void*),
                 void* arg) {
    if (!codec) return false;
    e.stream = avformat_new_stream(oc, nullptr);
    e.ctx = avcodec_alloc_context3(codec);
    if (!e.stream || !e.ctx) return false;
    setup(e.ctx, arg);
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) e.ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e.ctx, codec, nullptr) < 0) return false;
    if (avcodec_parameters_from_context(e.stream->codecpar, e.ctx) < 0) return false;
    // avformat_write_header may replace this time base, which is why Send rescales every packet.
    e.stream->time_base = e.ctx->time_base;
    return true;
  }

  bool Start(const std::string& path) {
    // Formats flagged AVFMT_NOFILE do their own I/O and get no file opened for them.
    if (!(oc->oformat->flags & AVFMT_NOFILE) && avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
      return false;
    headerWritten = avformat_write_header(oc, nullptr) >= 0;
    return headerWritten;
  }

  // Sends a frame (nullptr flushes) and writes whatever packets come out.
  bool Send(Encoder& e, AVFrame* frame) {
    if (avcodec_send_frame(e.ctx, frame) < 0) return false;
    for (;;) {
      int r = avcodec_receive_packet(e.ctx, pkt);
      // EAGAIN means the encoder wants more input; EOF follows a flush. Both end the draining loop
      // without error.
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      av_packet_rescale_ts(pkt, e.ctx->time_base, e.stream->time_base);
      pkt->stream_index = e.stream->index;
      if (av_interleaved_write_frame(oc, pkt) < 0) return false;
    }
  }

  // Valid only after a successful Start.
  bool Finish() { return av_write_trailer(oc) >= 0; }
};

struct AudioSetup { int rate, channels, bitrate; };
// Chooses S16 when the encoder lists it, else the first format it lists, else S16 when it lists
// none. An encoder offering only FLTP gets FLTP, which EncodeAudio converts to.
void SetupAudio(AVCodecContext* c, void* arg) {
  auto* a = static_cast<AudioSetup*>(arg);
  c->sample_rate = a->rate;
  av_channel_layout_default(&c->ch_layout, a->channels);
  c->bit_rate = a->bitrate;
  // With a time base of 1/rate, pts count sample frames.
  c->time_base = AVRational{1, a->rate};
  const enum AVSampleFormat* fmts = c->codec->sample_fmts;
  c->sample_fmt = fmts ? fmts[0] : AV_SAMPLE_FMT_S16;
  for (int i = 0; fmts && fmts[i] != AV_SAMPLE_FMT_NONE; ++i)
    if (fmts[i] == AV_SAMPLE_FMT_S16) c->sample_fmt = AV_SAMPLE_FMT_S16;
}

// Feeds interleaved 16-bit samples [from, to) (in sample frames) to an audio encoder, in the
// encoder's frame size and sample format. `next` counts the frames sent so far.
bool EncodeAudio(Muxer& m, Encoder& e, const std::vector<int16_t>& samples, int channels,
                 int64_t to, int64_t& next, bool last) {
  // A frame_size of 0 means the encoder takes any size; 1024-frame chunks are used then.
  int frameSize = e.ctx->frame_size > 0 ? e.ctx->frame_size : 1024;
  int64_t total = int64_t(samples.size()) / channels;
  std::unique_ptr<AVFrame, void (*)(AVFrame*)> fr(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
  if (!fr) return false;
  // Unless this is the last call, a partial frame waits for later samples. With frameSize 1152,
  // next 0 and to 2000, one frame is sent, next becomes 1152, and 848 frames stay for a later
  // call.
  while (next < to && (to - next >= frameSize || last)) {
    int n = int(std::min<int64_t>(frameSize, to - next));
    if (e.ctx->frame_size > 0 && !(e.ctx->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
      n = frameSize;  // fixed-size encoders get a padded last frame
    av_frame_unref(fr.get());
    fr->nb_samples = n;
    fr->format = e.ctx->sample_fmt;
    fr->sample_rate = e.ctx->sample_rate;
    if (av_channel_layout_copy(&fr->ch_layout, &e.ctx->ch_layout) < 0) return false;
    if (av_frame_get_buffer(fr.get(), 0) < 0) return false;
    for (int i = 0; i < n; ++i) {
      for (int c = 0; c < channels; ++c) {
        int64_t at = next + i;
        // Frames past the end of the samples are zero, which is the padding of the last fixed-size
        // frame.
        int16_t s = at < total ? samples[size_t(at * channels + c)] : 0;
        switch (e.ctx->sample_fmt) {
          case AV_SAMPLE_FMT_S16: reinterpret_cast<int16_t*>(fr->data[0])[i * channels + c] = s; break;
          case AV_SAMPLE_FMT_S16P: reinterpret_cast<int16_t*>(fr->data[c])[i] = s; break;
          // The top 8 bits are offset to unsigned: -32768 becomes 0 and 0 becomes 128.
          case AV_SAMPLE_FMT_U8: fr->data[0][i * channels + c] = uint8_t((s >> 8) + 128); break;
          case AV_SAMPLE_FMT_S32: reinterpret_cast<int32_t*>(fr->data[0])[i * channels + c] = int32_t(s) << 16; break;
          case AV_SAMPLE_FMT_S32P: reinterpret_cast<int32_t*>(fr->data[c])[i] = int32_t(s) << 16; break;
          // Scales to the range [-1, 1).
          case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(fr->data[c])[i] = s / 32768.0f; break;
          case AV_SAMPLE_FMT_FLT: reinterpret_cast<float*>(fr->data[0])[i * channels + c] = s / 32768.0f; break;
          default: return false;
        }
      }
    }
    // The pts is the index of the frame's first sample, which matches the 1/rate time base.
    fr->pts = next;
    next += n;
    if (!m.Send(e, fr.get())) return false;
  }
  return true;
}

// Each step needs the one before it: open, add the stream, write the header, encode everything as
// the last batch, flush, then write the trailer.
bool WriteSound(const std::string& hostpath, const std::vector<int16_t>& samples, int rate, int channels,
                AVCodecID codec) {
  if (!ffmpeg::Available()) return false;
  Muxer m;
  Encoder e;
  AudioSetup a{rate, channels, 128000};
  if (!m.Open(hostpath) || !m.AddStream(e, avcodec_find_encoder(codec), SetupAudio, &a)) return false;
  if (!m.Start(hostpath)) return false;
  int64_t next = 0;
  // A trailing partial sample frame (an odd count in stereo) is dropped.
  int64_t total = int64_t(samples.size()) / channels;
  if (!EncodeAudio(m, e, samples, channels, total, next, true)) return false;
  return m.Send(e, nullptr) && m.Finish();
}

}  // namespace

bool WriteMp3File(const std::string& hostpath, const std::vector<int16_t>& samples, int rate,
                  int channels) {
  // MP3 is written only as mono or stereo.
  if (rate <= 0 || channels <= 0 || channels > 2) return false;
  return WriteSound(hostpath, samples, rate, channels, AV_CODEC_ID_MP3);
}

namespace {

struct VideoSetup { int width, height, fps; bool bFrames; };
void SetupVideo(AVCodecContext* c, void* arg) {
  auto* v = static_cast<VideoSetup*>(arg);
  c->width = v->width;
  c->height = v->height;
  // With a time base of 1/fps, each video pts is a frame index. There is a keyframe at least every
  // 12 frames, and B-frames are used only when bFrames is set.
  c->time_base = AVRational{1, v->fps};
  c->framerate = AVRational{v->fps, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->gop_size = 12;
  c->bit_rate = 2000000;
  c->max_b_frames = v->bFrames ? 2 : 0;
}

bool EndsWith(const std::string& s, const char* end) {
  const size_t n = std::strlen(end);
  // Case-insensitive, so "CLIP.MP4" matches ".mp4".
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, end) == 0;
}

}  // namespace

bool WriteVideoFile(const std::string& hostpath, int width, int height, int fps, int frames,
                    FramePainter frame, double toneHz) {
  if (width <= 0 || height <= 0 || fps <= 0 || frames <= 0 || !frame || !ffmpeg::Available()) return false;
  // This sets ffmpeg's log level for the whole process, not just for this file.
  av_log_set_level(AV_LOG_FATAL);  // the H.264 encoder reports on every file it writes
  const bool avi = EndsWith(hostpath, ".avi"), mp4 = EndsWith(hostpath, ".mp4");
  // avi gets MPEG-4 video with 16-bit PCM sound, mp4 gets H.264 with AAC, and any other name gets
  // MPEG-1 video with MP2.
  const AVCodecID video = avi ? AV_CODEC_ID_MPEG4 : mp4 ? AV_CODEC_ID_H264 : AV_CODEC_ID_MPEG1VIDEO;
  const AVCodecID audio = avi ? AV_CODEC_ID_PCM_S16LE : mp4 ? AV_CODEC_ID_AAC : AV_CODEC_ID_MP2;
  Muxer m;
  Encoder ve, ae;
  // B-frames are turned off only for avi.
  VideoSetup vs{width, height, fps, !avi};
  if (!m.Open(hostpath)) return false;
  if (!m.AddStream(ve, avcodec_find_encoder(video), SetupVideo, &vs)) return false;
  const int rate = 44100, channels = 2;
  AudioSetup as{rate, channels, 128000};
  // A tone of 0 Hz or below writes a file with no audio stream.
  bool sound = toneHz > 0;
  if (sound && !m.AddStream(ae, avcodec_find_encoder(audio), SetupAudio, &as)) return false;
  if (!m.Start(hostpath)) return false;

  std::vector<int16_t> tone;
  if (sound) {
    // One tone sample per output sample over the whole video: 30 frames at 25 fps give 30 * 44100
    // / 25 = 52920 frames per channel.
    int64_t n = int64_t(frames) * rate / fps;
    tone.resize(size_t(n * channels));
    for (int64_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        tone[size_t(i * channels + c)] = int16_t(8000 * std::sin(2 * M_PI * toneHz * i / rate));
  }
  // Converts the painter's 4-byte RGB0 pixels, whose fourth byte is ignored, into the encoder's
  // YUV420P.
  SwsContext* sws = sws_getContext(width, height, AV_PIX_FMT_RGB0, width, height,
                                   AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  std::unique_ptr<AVFrame, void (*)(AVFrame*)> fr(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
  bool ok = sws && fr;
  if (ok) {
    fr->format = AV_PIX_FMT_YUV420P;
    fr->width = width;
    fr->height = height;
    ok = av_frame_get_buffer(fr.get(), 0) >= 0;
  }
  std::vector<int32_t> pixels(size_t(width) * height);
  int64_t audioNext = 0;
  for (int i = 0; ok && i < frames; ++i) {
    // The painter always starts from black, since the buffer is reused for every frame.
    std::fill(pixels.begin(), pixels.end(), 0);
    frame(i, width, height, pixels);
    // The encoder may still hold a reference to the last frame's buffer; this gives the frame its
    // own buffer before it is overwritten.
    ok = av_frame_make_writable(fr.get()) >= 0;
    const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(pixels.data())};
    int srcStride[1] = {width * 4};
    if (ok) sws_scale(sws, src, srcStride, 0, height, fr->data, fr->linesize);
    fr->pts = i;
    ok = ok && m.Send(ve, fr.get());
    if (ok && sound)
      ok = EncodeAudio(m, ae, tone, channels, int64_t(i + 1) * rate / fps, audioNext, i + 1 == frames);
  }
  sws_freeContext(sws);
  // Both encoders are flushed before the trailer, and the audio one only when it exists.
  ok = ok && m.Send(ve, nullptr) && (!sound || m.Send(ae, nullptr));
  return ok && m.Finish();
}

}  // namespace rt
