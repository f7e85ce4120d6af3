/*
 * Writes pictures as JPEG files in two ways. SavePictureJpg converts a whole in-memory Picture to
 * packed RGB bytes and passes it to SDL_image. WriteJpegRows drives libjpeg directly and asks a
 * caller's callback for one row at a time, so the full image is never held. A libjpeg error during
 * the row writer jumps back to a setjmp point and turns into a false return.
 */
#include "runtime/picture_save.h"

#include <SDL.h>
#include <SDL_image.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

// After <cstdio>: the header needs FILE.
#include <jpeglib.h>

namespace rt {

bool SavePictureJpg(const Picture& pic, const std::string& hostpath, int quality) {
  // A picture whose pixel vector is shorter than width times height is refused rather than read
  // past its end.
  if (pic.width <= 0 || pic.height <= 0 || pic.pixels.size() < size_t(pic.width) * pic.height)
    return false;
  // Packed as plain R, G, B bytes so the byte order of the host does not matter.
  std::vector<uint8_t> rgb(size_t(pic.width) * pic.height * 3);
  for (size_t i = 0; i < size_t(pic.width) * pic.height; ++i) {
    Color c = pic.pixels[i];
    // Color is 0x00BBGGRR, so red is the low byte: 0x0000FF becomes the bytes FF 00 00.
    rgb[i * 3] = uint8_t(c & 255);
    rgb[i * 3 + 1] = uint8_t((c >> 8) & 255);
    rgb[i * 3 + 2] = uint8_t((c >> 16) & 255);
  }
  // Rows are tightly packed, so the pitch is width times three; the surface reads from rgb, which
  // lives until the function returns.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), pic.width, pic.height, 24,
                                                      pic.width * 3, SDL_PIXELFORMAT_RGB24);
  if (!s) return false;
  int rc = IMG_SaveJPG(s, hostpath.c_str(), quality);
  SDL_FreeSurface(s);
  return rc == 0;
}

namespace {
struct JpegWriteError {
  jpeg_error_mgr mgr;
  jmp_buf back;
};
void JpegWriteFail(j_common_ptr c) { longjmp(reinterpret_cast<JpegWriteError*>(c->err)->back, 1); }
}  // namespace

bool WriteJpegRows(const std::string& hostpath, int width, int height, const JpegRow& row, int quality,
                   bool progressive) {
  // 65500 is the largest image dimension libjpeg accepts.
  if (width <= 0 || height <= 0 || width > 65500 || height > 65500) return false;
  std::FILE* f = std::fopen(hostpath.c_str(), "wb");
  if (!f) return false;
  std::vector<uint8_t> rgb(size_t(width) * 3);
  jpeg_compress_struct c{};
  JpegWriteError err{};
  c.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegWriteFail;
  // A nonzero return means JpegWriteFail jumped back after a libjpeg error; the compressor and
  // file are released and false is returned.
  if (setjmp(err.back)) {
    jpeg_destroy_compress(&c);
    std::fclose(f);
    return false;
  }
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = JDIMENSION(width);
  c.image_height = JDIMENSION(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < height; ++y) {
    // One width*3 buffer is reused for every row, and rows are requested in order from 0.
    row(y, rgb.data());
    JSAMPROW r = rgb.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // fclose's result also reports a failed final flush of the written data.
  return std::fclose(f) == 0;
}

}  // namespace rt
