// Writing pictures as .jpg (host tools and tests).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/surface.h"

namespace rt {

// quality 1..100; false when the file could not be written.
bool SavePictureJpg(const Picture& pic, const std::string& hostpath, int quality = 90);
// A picture too large to hold, written a row at a time: `row` fills width R, G, B bytes of row y.
// Progressive, it is written in the library's usual scans, as photos for the web are.
using JpegRow = std::function<void(int y, uint8_t* rgb)>;
bool WriteJpegRows(const std::string& hostpath, int width, int height, const JpegRow& row, int quality = 90,
                   bool progressive = false);

}  // namespace rt
