// Picture files: .bmp, .jpg and .ico in, .bmp out.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// After <cstdio>: the header needs FILE.
#include <jpeglib.h>

#include "runtime/internal.h"
#include "runtime/surface.h"
#include "runtime/system.h"

namespace rt {

namespace {

// A decoded picture may have this many pixels (24 MB as colours). A decoder holds as much again
// beside it while it works, and no picture file may make the game (some 35 MB of its own) take
// more than 100 MB; the scene is 640 by 480. A JPEG photo beyond it is decoded at a reduced scale.
constexpr long long kMaxPixels = 6LL << 20;
constexpr int kMaxIconSide = 1024;
// The most pixels a JPEG may claim, at whatever scale it is decoded (16384 by 8192): its
// decoder reads every one of them.
constexpr long long kMaxJpegPixels = 1LL << 27;
// What a JPEG's decoder may hold beside the file: the decoded picture and, for a file of several
// scans (progressive, or one scan per component), all coefficients of the whole picture (36 MB
// for 12 megapixels).
constexpr long kMaxJpegWork = 48L << 20;
// Every scan takes the decoder over all blocks of its components: thousands of scans of next to
// nothing are minutes of work. Real progressive files have about ten, the library's own scripts
// at most 60 (for ten components).
constexpr int kMaxJpegScans = 100;
// An icon's largest image (1024 by 1024 at 32 bits) takes 4 MB; with its smaller ones beside it a
// real icon file stays well below this. What lies beyond is not read.
constexpr long kMostIconBytes = 8L << 20;
// A picture file holds at least a byte for every 1024 pixels it claims: the most compressed real
// ones (a JPEG of one colour: a bit for each 8 by 8 block) hold twice that. Fewer bytes are a
// header claiming a large picture over next to nothing.
constexpr long long kMostPixelsPerByte = 1024;

bool Fits(long long w, long long h, long long most = kMaxPixels) {
  return w > 0 && h > 0 && w <= most / h;
}

// Why a picture is refused for its size, with the size: empty when it is not, and for no size at
// all (the decoder refuses that).
std::string SizeRefusal(long long w, long long h, long long fileBytes, long long most = kMaxPixels) {
  const std::string size = std::to_string(w) + " x " + std::to_string(h) + " pixels";
  if (w <= 0 || h <= 0) return "";
  // Sides are 32-bit fields: their product fits unsigned.
  if ((unsigned long long)std::max(fileBytes, 0LL) < (unsigned long long)w * (unsigned long long)h / kMostPixelsPerByte)
    return "claims " + size + " in " + std::to_string(fileBytes) + " bytes, too few for a picture of that size";
  if (!Fits(w, h, most)) return "is " + size + ", too large a picture";
  return "";
}

// Into a picture's colours (and its alpha, for icons) with one conversion and no copy beside it.
std::shared_ptr<Picture> FromSdlSurface(SDL_Surface* loaded, bool keepAlpha) {
  auto pic = std::make_shared<Picture>();
  pic->width = loaded->w;
  pic->height = loaded->h;
  const size_t n = size_t(loaded->w) * loaded->h;
  pic->pixels.resize(n);
  // ABGR8888 is one 32-bit word per pixel: A in the top byte, then B, G, R - our colour order.
  SDL_Surface* into = SDL_CreateRGBSurfaceWithFormatFrom(pic->pixels.data(), loaded->w, loaded->h, 32,
                                                         loaded->w * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!into) return nullptr;
  SDL_SetSurfaceBlendMode(loaded, SDL_BLENDMODE_NONE);
  SDL_SetColorKey(loaded, SDL_FALSE, 0);
  const bool ok = SDL_BlitSurface(loaded, nullptr, into, nullptr) == 0;
  SDL_FreeSurface(into);
  if (!ok) return nullptr;
  std::vector<uint8_t> alpha(keepAlpha ? n : 0);
  bool translucent = false;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t v = uint32_t(pic->pixels[i]);
    pic->pixels[i] = Color(v & 0xFFFFFF);
    if (!keepAlpha) continue;
    alpha[i] = uint8_t(v >> 24);
    translucent |= alpha[i] != 255;
  }
  if (keepAlpha && translucent) pic->alpha = std::move(alpha);
  return pic;
}

// Icons and cursors are decoded here: the library's loader drops the alpha channel of
// 32-bit icons. Returns nullptr for anything malformed.
PicturePtr DecodeIcon(const std::string& f, std::string& why) {
  auto u16 = [&](size_t at) { return at + 2 <= f.size() ? uint32_t(uint8_t(f[at]) | uint8_t(f[at + 1]) << 8) : 0u; };
  auto u32 = [&](size_t at) { return at + 4 <= f.size() ? u16(at) | u16(at + 2) << 16 : 0u; };
  const uint32_t count = u16(4);
  if (f.size() < 6 || u16(0) != 0 || (u16(2) != 1 && u16(2) != 2) || count == 0) return nullptr;
  // The image a desktop takes for a pointer: the one nearest to 32 by 32 (the larger of two
  // as near), of those the one with most colours. Colours are counted from the image itself:
  // a cursor file keeps its hot spot where an icon's directory has them.
  auto side = [&](size_t at) { return uint8_t(f[at]) ? int(uint8_t(f[at])) : 256; };  // 0 stands for 256
  size_t best = 0;
  long long bestScore = -1;
  for (uint32_t i = 0; i < count && 6 + 16 * (i + 1) <= f.size(); ++i) {
    const size_t e = 6 + 16 * size_t(i);
    const int w = side(e), h = side(e + 1);
    const size_t at = u32(e + 12);
    const bool png = at < f.size() && f.compare(at, 4, "\x89PNG") == 0;
    const long long bits = png ? 32 : std::min<uint32_t>(u16(at + 14), 32);
    const long long score = (1000 - std::abs(w - 32) - std::abs(h - 32)) * 1000000LL + (w + h) * 100 + bits;
    if (score > bestScore) bestScore = score, best = e;
  }
  if (bestScore < 0) return nullptr;
  const size_t size = u32(best + 8), at = u32(best + 12);
  if (at >= f.size() || size > f.size() - at) return nullptr;
  // A cursor's hot spot counts in the directory's size of its image; an image of another size
  // is shown as it is, so the spot moves with it. It must lie on the picture for a pointer.
  auto withHotSpot = [&](std::shared_ptr<Picture> pic) -> PicturePtr {
    if (!pic || u16(2) != 2) return pic;
    pic->hotX = std::clamp(int(u16(best + 4)) * pic->width / side(best), 0, pic->width - 1);
    pic->hotY = std::clamp(int(u16(best + 6)) * pic->height / side(best + 1), 0, pic->height - 1);
    return pic;
  };

  if (f.compare(at, 4, "\x89PNG") == 0) {  // newer icons hold a PNG image
    // Its size is in the header chunk that must come first; checked before anything decodes.
    auto be32 = [&](size_t p) {
      uint32_t v = 0;
      for (size_t i = 0; i < 4; ++i) v = v << 8 | uint8_t(f[p + i]);
      return v;
    };
    if (size < 24 || f.compare(at + 12, 4, "IHDR") != 0) return nullptr;
    const long long pw = be32(at + 16), ph = be32(at + 20);
    if (pw > kMaxIconSide || ph > kMaxIconSide || !Fits(pw, ph)) {
      why = SizeRefusal(pw, ph, (long long)size, 0);
      return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(f.data() + at, int(size));
    SDL_Surface* png = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!png) return nullptr;
    std::shared_ptr<Picture> pic = png->w == pw && png->h == ph ? FromSdlSurface(png, true) : nullptr;
    SDL_FreeSurface(png);
    return withHotSpot(pic);
  }
  const uint32_t hdr = u32(at);
  const int w = int(u32(at + 4)), h2 = int(u32(at + 8)), bpp = int(u16(at + 14));
  if (hdr < 40 || u32(at + 16) != 0 || w <= 0 || h2 <= 0) return nullptr;
  if (w > kMaxIconSide || h2 > 2 * kMaxIconSide) {
    why = SizeRefusal(w, h2 / 2, (long long)size, 0);
    return nullptr;
  }
  const int h = h2 / 2;
  if (h <= 0 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)) return nullptr;
  uint32_t colors = u32(at + 32);
  if (bpp <= 8 && (colors == 0 || colors > (1u << bpp))) colors = 1u << bpp;
  if (bpp > 8) colors = 0;
  const size_t palette = at + hdr;
  const size_t xorAt = palette + 4 * size_t(colors);
  const size_t xorRow = (size_t(w) * bpp + 31) / 32 * 4, andRow = (size_t(w) + 31) / 32 * 4;
  const size_t andAt = xorAt + xorRow * h;
  if (andAt > at + size || andAt > f.size()) return nullptr;
  const bool hasMask = andAt + andRow * h <= f.size();

  auto pic = std::make_shared<Picture>();
  pic->width = w;
  pic->height = h;
  pic->pixels.resize(size_t(w) * h);
  pic->alpha.assign(size_t(w) * h, 255);
  bool anyAlpha = false;
  for (int y = 0; y < h; ++y) {
    const size_t row = xorAt + xorRow * size_t(h - 1 - y);  // rows are stored bottom-up
    for (int x = 0; x < w; ++x) {
      uint32_t bgr = 0, a = 255;
      if (bpp == 32) {
        const uint32_t v = u32(row + 4 * size_t(x));
        bgr = v & 0xFFFFFF;
        a = v >> 24;
        anyAlpha |= a != 0;
      } else if (bpp == 24) {
        bgr = u16(row + 3 * size_t(x)) | uint32_t(uint8_t(f[row + 3 * size_t(x) + 2])) << 16;
      } else {
        const size_t bit = size_t(x) * bpp;
        const int byte = uint8_t(f[row + bit / 8]);
        const uint32_t index = (byte >> (8 - bpp - int(bit % 8))) & ((1 << bpp) - 1);
        bgr = index < colors ? u32(palette + 4 * index) & 0xFFFFFF : 0;
      }
      const size_t i = size_t(y) * w + x;
      // Files keep blue, green, red from the lowest byte; colours are red first.
      pic->pixels[i] = Color(((bgr & 255) << 16) | (bgr & 0xFF00) | (bgr >> 16));
      pic->alpha[i] = uint8_t(a);
    }
  }
  if (!anyAlpha) {  // no alpha channel in use: the mask says which pixels are transparent
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t i = size_t(y) * w + x;
        pic->alpha[i] = 255;
        if (hasMask && (uint8_t(f[andAt + andRow * size_t(h - 1 - y) + size_t(x) / 8]) >> (7 - x % 8)) & 1)
          pic->alpha[i] = 0;
      }
  }
  if (std::all_of(pic->alpha.begin(), pic->alpha.end(), [](uint8_t v) { return v == 255; }))
    pic->alpha.clear();
  return withHotSpot(pic);
}

bool IsIcon(const std::string& f) {
  return f.size() >= 4 && f[0] == 0 && f[1] == 0 && (f[2] == 1 || f[2] == 2) && f[3] == 0;
}
bool IsBmp(const std::string& f) { return f.size() >= 26 && f[0] == 'B' && f[1] == 'M'; }
bool IsJpeg(const std::string& f) {
  return f.size() >= 3 && uint8_t(f[0]) == 0xFF && uint8_t(f[1]) == 0xD8 && uint8_t(f[2]) == 0xFF;
}

// A file the .bmp decoder reads through, up to where its header says the pixels end: padding
// behind them is never read, nor a run-length stream that goes on without end. The decoder
// reads run-length data a byte at a time: they come from a buffer of its own.
struct BoundedFile {
  int fd;
  Sint64 at, end;
  std::vector<uint8_t> buf = std::vector<uint8_t>(size_t(1) << 16);
  Sint64 bufAt = 0;  // where in the file buf begins
  size_t bufLen = 0;
};
BoundedFile& Bounded(SDL_RWops* rw) { return *static_cast<BoundedFile*>(rw->hidden.unknown.data1); }
Sint64 SDLCALL BoundedSize(SDL_RWops* rw) { return Bounded(rw).end; }
Sint64 SDLCALL BoundedSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  BoundedFile& b = Bounded(rw);
  const Sint64 to = offset + (whence == RW_SEEK_CUR ? b.at : whence == RW_SEEK_END ? b.end : 0);
  if (to < 0) return SDL_SetError("cannot seek before the file");
  return b.at = to;
}
size_t SDLCALL BoundedRead(SDL_RWops* rw, void* into, size_t size, size_t count) {
  BoundedFile& b = Bounded(rw);
  if (size == 0 || b.at >= b.end) return 0;
  size_t want = std::min(count, size_t(b.end - b.at) / size) * size, got = 0;
  while (got < want) {
    if (b.at < b.bufAt || b.at >= b.bufAt + Sint64(b.bufLen)) {
      ssize_t n;
      do n = pread(b.fd, b.buf.data(), b.buf.size(), off_t(b.at));
      while (n < 0 && errno == EINTR);
      if (n <= 0) break;
      b.bufAt = b.at, b.bufLen = size_t(n);
    }
    const size_t from = size_t(b.at - b.bufAt), n = std::min(want - got, b.bufLen - from);
    std::memcpy(static_cast<uint8_t*>(into) + got, b.buf.data() + from, n);
    got += n, b.at += Sint64(n);
  }
  return got / size;
}
size_t SDLCALL NoWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }
int SDLCALL BoundedClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

// The size a .bmp header gives, read as the decoder reads it: 16-bit fields in the old
// 12-byte header, else 32-bit ones with a negative height for top-down rows. Its pixels are read
// straight from the file into the decoder's surface: a file padded far beyond them costs nothing.
PicturePtr DecodeBmp(const std::string& head, std::FILE* file, long long fileBytes, std::string& why) {
  auto le = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | (at + size_t(i) < head.size() ? uint8_t(head[at + size_t(i)]) : 0);
    return v;
  };
  const bool core = le(14, 4) == 12;
  long long w, h;
  if (core) {
    w = le(18, 2), h = le(20, 2);
  } else {
    w = int32_t(le(18, 4)), h = std::llabs(int32_t(le(22, 4)));
  }
  if (!(why = SizeRefusal(w, h, fileBytes)).empty() || w <= 0 || h <= 0) return nullptr;
  // Rows of stored pixels, or of run-length pairs (two bytes for each pixel at the most, and a
  // row's end), after the headers and the palette, wherever the header puts them.
  const long long bits = core ? le(24, 2) : std::min<uint32_t>(le(28, 2), 32);
  const bool runs = !core && (le(30, 4) == 1 || le(30, 4) == 2);
  const long long row = runs ? 2 * w + 2 : (w * bits + 31) / 32 * 4;
  constexpr long long kHeadersMost = 14 + 124 + 12 + 256 * 4;
  BoundedFile bounded{fileno(file), 0, std::max<long long>(le(10, 4), kHeadersMost) + row * h + 2};
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = BoundedSize;
  rw->seek = BoundedSeek;
  rw->read = BoundedRead;
  rw->write = NoWrite;
  rw->close = BoundedClose;
  rw->hidden.unknown.data1 = &bounded;
  SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
  if (!loaded) return nullptr;
  PicturePtr pic = Fits(loaded->w, loaded->h) ? FromSdlSurface(loaded, false) : nullptr;
  SDL_FreeSurface(loaded);
  return pic;
}

// libjpeg reports fatal errors through a jump back to the decoder and warnings (damaged data,
// which still decodes) to nobody.
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf back;
};
void JpegFail(j_common_ptr c) { longjmp(reinterpret_cast<JpegError*>(c->err)->back, 1); }
void JpegQuiet(j_common_ptr) {}

std::string ScansRefusal() {
  return "has more than " + std::to_string(kMaxJpegScans) + " scans, more than any real picture";
}

// The scans of a JPEG file, counted as its decoder finds them but without decoding any: after a
// marker's segment the next marker is the next 0xFF followed by a byte other than 0 (an 0xFF of
// the data) or 0xFF (filler). Counts no further than one past `most`.
int JpegScans(std::FILE* file, int most) {
  std::vector<uint8_t> chunk(size_t(1) << 16);
  uint8_t* const buf = chunk.data();
  size_t at = 0, end = 0;
  auto more = [&] {
    at = 0;
    end = std::fread(buf, 1, chunk.size(), file);
    return end > 0;
  };
  auto next = [&] { return at < end || more() ? int(buf[at++]) : EOF; };
  std::rewind(file);
  int scans = 0;
  bool marker = false;  // an 0xFF was just read
  while (scans <= most && (at < end || more())) {
    if (!marker) {
      const auto* ff = static_cast<const uint8_t*>(std::memchr(buf + at, 0xFF, end - at));
      at = ff ? size_t(ff - buf) + 1 : end;
      marker = ff != nullptr;
      continue;
    }
    const int code = buf[at++];
    if (code == 0xFF) continue;
    marker = false;
    if (code == 0xD9) break;                                                 // end of the image
    if (code == 0 || code == 0x01 || (code >= 0xD0 && code <= 0xD8)) continue;  // no segment
    const int hi = next(), lo = next();
    if (lo == EOF || (hi << 8 | lo) < 2) break;
    scans += code == 0xDA;
    const size_t skip = size_t(hi << 8 | lo) - 2;
    if (skip <= end - at) {
      at += skip;
    } else {
      if (std::fseek(file, long(skip - (end - at)), SEEK_CUR) != 0) break;
      at = end = 0;
    }
  }
  return scans;
}

// What the decoder itself finds is bounded too, should it count scans the count above missed.
struct JpegScanLimit {
  jpeg_progress_mgr mgr;
  bool exceeded = false;
};
void JpegCountScans(j_common_ptr c) {
  auto* limit = reinterpret_cast<JpegScanLimit*>(c->progress);
  if (reinterpret_cast<j_decompress_ptr>(c)->input_scan_number <= kMaxJpegScans) return;
  limit->exceeded = true;
  JpegFail(c);
}

// The reduction (1, 2, 4 or 8) a picture of w by h pixels is decoded at: the largest at which
// it still covers what it is shown at, and at least the one at which it fits kMaxPixels.
// 0 when none fits.
int JpegScale(long long w, long long h, int shownW, int shownH) {
  auto scaled = [](long long side, int d) { return (side + d - 1) / d; };
  int d = 1;
  while (d <= 8 && !Fits(scaled(w, d), scaled(h, d))) d *= 2;
  if (d > 8) return 0;
  while (shownW > 0 && shownH > 0 && d < 8 && scaled(w, 2 * d) >= shownW && scaled(h, 2 * d) >= shownH) d *= 2;
  return d;
}

// Decoded from the file as it is read: a large photo's bytes are never held whole. The size
// comes from the decoder's own header read, so it is the size it will decode.
PicturePtr DecodeJpeg(std::FILE* file, long long fileBytes, int shownW, int shownH, std::string& why) {
  if (JpegScans(file, kMaxJpegScans) > kMaxJpegScans) {
    why = ScansRefusal();
    return nullptr;
  }
  std::rewind(file);
  jpeg_decompress_struct cinfo{};
  JpegError err{};
  JpegScanLimit scans{};
  auto pic = std::make_shared<Picture>();
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegFail;
  err.mgr.output_message = JpegQuiet;
  scans.mgr.progress_monitor = JpegCountScans;
  if (setjmp(err.back)) {
    if (scans.exceeded) why = ScansRefusal();
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &scans.mgr;
  cinfo.mem->max_memory_to_use = kMaxJpegWork;
  jpeg_stdio_src(&cinfo, file);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  const long long fullW = cinfo.image_width, fullH = cinfo.image_height;
  const int scale = JpegScale(fullW, fullH, shownW, shownH);
  why = SizeRefusal(fullW, fullH, fileBytes, kMaxJpegPixels);
  if (why.empty() && scale > 0) {
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(scale);
    jpeg_calc_output_dimensions(&cinfo);
  }
  long long work = (long long)cinfo.output_width * cinfo.output_height * long(sizeof(Color));
  const bool scanned = jpeg_has_multiple_scans(&cinfo);
  for (int c = 0; scanned && c < cinfo.num_components; ++c) {  // kept until the last scan
    const jpeg_component_info& k = cinfo.comp_info[c];
    auto roundUp = [](long long n, long long to) { return (n + to - 1) / to * to; };
    work += roundUp(k.width_in_blocks, k.h_samp_factor) * roundUp(k.height_in_blocks, k.v_samp_factor) * long(sizeof(JBLOCK));
  }
  if (why.empty() && (scale == 0 || work > kMaxJpegWork))
    why = SizeRefusal(fullW, fullH, fileBytes, 0) +
          (!scanned ? "" : cinfo.progressive_mode ? " in progressive scans" : " in a scan per component");
  if (!why.empty()) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  const bool cmyk = cinfo.num_components == 4;
#ifdef JCS_EXTENSIONS
  // R, G, B and a filler byte are a Color's bytes in memory: rows decode straight into place.
  const bool direkt = !cmyk;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
#else
  const bool direkt = false;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
#endif
  // The image library's settings before: the quicker transform, plain upsampling.
  cinfo.dct_method = JDCT_FASTEST;
  cinfo.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&cinfo);
  const int w = int(cinfo.output_width), h = int(cinfo.output_height);
  try {
    pic->pixels.assign(size_t(w) * h, 0);  // rows the file lacks stay black
  } catch (const std::bad_alloc&) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  pic->width = w;
  pic->height = h;
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                              JDIMENSION(w) * cinfo.output_components, 1);
  while (cinfo.output_scanline < cinfo.output_height) {
    const size_t y = cinfo.output_scanline;
    if (direkt) {
      JSAMPROW ziel = reinterpret_cast<JSAMPROW>(&pic->pixels[y * size_t(w)]);
      if (jpeg_read_scanlines(&cinfo, &ziel, 1) != 1) break;
      continue;
    }
    if (jpeg_read_scanlines(&cinfo, row, 1) != 1) break;
    const JSAMPLE* p = row[0];
    Color* out = &pic->pixels[y * size_t(w)];
    for (int x = 0; x < w; ++x, p += cinfo.output_components) {
      uint32_t r = p[0], g = p[1], b = p[2];
      if (cmyk) {  // stored inverted, as Adobe writes it
        r = r * p[3] / 255, g = g * p[3] / 255, b = b * p[3] / 255;
      }
      out[x] = Color(r | g << 8 | b << 16);
    }
  }
  jpeg_destroy_decompress(&cinfo);
  if (direkt)
    for (Color& c : pic->pixels) c &= 0xFFFFFF;  // the filler byte
  return pic;
}

}  // namespace

PicturePtr LoadPicture(const std::string& winpath, int shownWidth, int shownHeight) {
  const std::string host = HostPath(winpath);
  std::FILE* file = FileExists(winpath) ? OpenRegularStream(host) : nullptr;
  struct stat st {};
  const bool read = file && fstat(fileno(file), &st) == 0;
  const long long fileBytes = read ? (long long)st.st_size : 0;
  std::string bytes(34, '\0'), why;
  if (read) bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  PicturePtr pic;
  try {  // no other format is ever handed to a decoder
    if (read && IsJpeg(bytes)) {
      pic = DecodeJpeg(file, fileBytes, shownWidth, shownHeight, why);
    } else if (read && IsBmp(bytes)) {
      pic = DecodeBmp(bytes, file, fileBytes, why);
    } else if (read && IsIcon(bytes)) {
      bytes.resize(size_t(std::min<long long>(fileBytes, kMostIconBytes)));
      std::rewind(file);
      bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
      pic = DecodeIcon(bytes, why);
    }
  } catch (const std::bad_alloc&) {
    pic = nullptr;
  }
  if (file) std::fclose(file);
  if (!read)
    std::fprintf(stderr, "LoadPicture: cannot read %s\n", host.c_str());
  else if (!why.empty())
    std::fprintf(stderr, "LoadPicture: %s %s\n", host.c_str(), why.c_str());
  else if (!pic)
    std::fprintf(stderr, "LoadPicture: %s is not a readable .bmp, .jpg or .ico picture\n", host.c_str());
  return pic;
}

bool SavePictureBmp(const Picture& pic, const std::string& hostpath) {
  if (pic.width <= 0 || pic.height <= 0 || pic.pixels.size() < size_t(pic.width) * pic.height)
    return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pic.width, pic.height, 24, SDL_PIXELFORMAT_BGR24);
  if (!s) return false;
  SDL_LockSurface(s);
  for (int y = 0; y < pic.height; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch;
    for (int x = 0; x < pic.width; ++x) {
      const Color c = pic.At(x, y);
      row[x * 3 + 0] = uint8_t(c >> 16);  // blue
      row[x * 3 + 1] = uint8_t(c >> 8);   // green
      row[x * 3 + 2] = uint8_t(c);        // red
    }
  }
  SDL_UnlockSurface(s);
  const bool ok = SDL_SaveBMP(s, hostpath.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace rt
