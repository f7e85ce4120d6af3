// Peak memory and time of loading each hostile picture (formats the system does not read, sizes
// claimed far beyond any real picture, tiny files claiming large ones, a JPEG of thousands of
// scans, files padded far beyond their pixels), each in a child process of its own so that every
// figure is that load's own. Real pictures are measured beside them: a 640 by 480 room picture,
// photos of 12 and 48 megapixels (one progressive) shown as room pictures, and the largest .bmp.
//   e2e_bench_pictures
// Exit 0 when every hostile picture is refused, the others load, no load crashes, no load takes a
// second, and none adds more than the game (some 35 MB of its own) may add to stay under 100 MB.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/picture_save.h"
#include "runtime/surface.h"
#include "runtime/system.h"
#include "tests/picture_samples.h"

// The game holds some 35 MB of its own (its windows, fonts, sounds and current room): a picture
// may add what keeps the whole under 100 MB.
constexpr double kMostAdded = 100 - 35;

int main() {
  char tmpl[] = "/tmp/norvalde-bench-pictures-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string dir = tmpl;
  struct Case {
    std::string name, bytes;
    bool hostile;
    bool room = false;  // loaded as a room picture: shown at 640 by 480
  };
  std::vector<Case> cases;
  for (auto& [name, bytes] : samples::HostilePictures()) cases.push_back({name, bytes, true});
  cases.push_back({"rle_4096.bmp", samples::BmpRleBomb(4096, 4096), true});
  cases.push_back({"rle_2048.bmp", samples::BmpRleBomb(2048, 2048), true});
  cases.push_back({"fill_byte_2048.jpg", samples::JpegWithFillByte(2048, 2048), true});
  cases.push_back({"fill_byte_8000.jpg", samples::JpegWithFillByte(8000, 6000), true, true});
  cases.push_back({"png_1024_cursor.ico", samples::IconWithPng(samples::Png(1024, 1024), 0, 0), false});
  cases.push_back({"scans_20000.jpg", samples::JpegInScans(4096, 4096, 1, true, 20000), true, true});
  cases.push_back({"scans_20000_item.jpg", samples::JpegInScans(4096, 4096, 1, true, 20000), true});
  cases.push_back({"scan_per_component.jpg", samples::JpegInScans(2800, 2100, 4, false), true});
  rt::Picture room;
  room.width = 640;
  room.height = 480;
  room.pixels.assign(size_t(640) * 480, rt::RGB(40, 90, 160));
  rt::SavePictureBmp(room, dir + "/room.bmp");
  rt::SavePictureJpg(room, dir + "/room.jpg", 90);
  cases.push_back({"room.bmp", "", false});
  cases.push_back({"room.jpg", "", false, true});
  // Photos with detail in every block, as a camera's are.
  for (auto [w, h, progressive] : {std::tuple{4000, 3000, false}, {8000, 6000, false}, {4000, 3000, true}}) {
    const std::string name = std::string(progressive ? "progressive_" : "photo_") + std::to_string(w) + "x" +
                             std::to_string(h) + ".jpg";
    rt::WriteJpegRows(dir + "/" + name, w, h, [w](int y, uint8_t* rgb) {
      for (int x = 0; x < w; ++x)
        rgb[3 * x] = uint8_t(x * 7 + y), rgb[3 * x + 1] = uint8_t((x ^ y) * 3), rgb[3 * x + 2] = uint8_t(y * 5 - x);
    }, 90, progressive);
    cases.push_back({name, "", false, true});
  }
  // Written a row at a time: the figures of the loads are not to count it. The padded one is a
  // picture as large as a decoded one may be, followed by zeros up to the largest file read.
  for (auto [name, bits, padded] : {std::tuple{"big_3000x2000.bmp", 24, false}, {"padded_3000x2000.bmp", 32, true}}) {
    const uint32_t w = 3000, h = 2000, row = w * uint32_t(bits) / 8;
    std::string head = "BM";
    samples::Le(head, 54 + row * h, 4), samples::Le(head, 0, 4), samples::Le(head, 54, 4);
    samples::Le(head, 40, 4), samples::Le(head, w, 4), samples::Le(head, h, 4), samples::Le(head, 1, 2);
    samples::Le(head, uint32_t(bits), 2), samples::Le(head, 0, 4), samples::Le(head, row * h, 4);
    for (int i = 0; i < 4; ++i) samples::Le(head, 0, 4);
    {
      std::ofstream out(dir + "/" + name, std::ios::binary);
      out << head;
      std::string pixels(row, '\0');
      for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < row; ++x) pixels[x] = char(x * 3 + y);
        out << pixels;
      }
    }
    if (padded) std::filesystem::resize_file(dir + "/" + name, rt::kLargestFileRead);
    cases.push_back({name, "", false, true});
  }
  {  // run-length data without its end mark, on through the padding: the decoder reads until it stops
    std::string rle = samples::BmpRleBomb(2449, 2449);
    cases.push_back({"padded_rle_2449.bmp", rle.substr(0, rle.size() - 2), true});
  }
  cases.push_back({"padded_256.ico", samples::Icon32(256, 256, [](int x, int y) { return 0xFF000000u | uint32_t(x * y); }), false});

  bool ok = true;
  for (const Case& c : cases) {
    const std::string host = dir + "/" + c.name;
    if (!c.bytes.empty()) std::ofstream(host, std::ios::binary) << c.bytes;
    if (c.name.rfind("padded_", 0) == 0) std::filesystem::resize_file(host, rt::kLargestFileRead);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
      rusage before{}, after{};
      getrusage(RUSAGE_SELF, &before);
      const auto start = std::chrono::steady_clock::now();
      rt::PicturePtr p = c.room ? rt::LoadPicture(rt::WinPath(host), 640, 480) : rt::LoadPicture(rt::WinPath(host));
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      getrusage(RUSAGE_SELF, &after);
      const double adds = double(after.ru_maxrss - before.ru_maxrss) / 1024.0;
      std::printf("%-24s %9ld bytes  %-8s %-10s peak %6.1f MB  adds %6.1f MB  %7.1f ms\n", c.name.c_str(),
                  long(std::ifstream(host, std::ios::binary | std::ios::ate).tellg()), p ? "loaded" : "refused",
                  p ? (std::to_string(p->width) + "x" + std::to_string(p->height)).c_str() : "",
                  double(after.ru_maxrss) / 1024.0, adds, ms);
      if (ms > 1000) std::printf("FAIL: %s kept the game from its events for %.0f ms\n", c.name.c_str(), ms);
      if (adds > kMostAdded) std::printf("FAIL: %s adds %.1f MB to the game's own\n", c.name.c_str(), adds);
      std::fflush(stdout);
      _exit(ms > 1000 || adds > kMostAdded ? 4 : p ? (c.hostile ? 2 : 0) : (c.hostile ? 0 : 3));
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::printf("FAIL: %s (status %d)\n", c.name.c_str(), status);
      ok = false;
    }
    if (ru.ru_maxrss >= 100 * 1024) {
      std::printf("FAIL: %s peaked at %ld MB\n", c.name.c_str(), ru.ru_maxrss / 1024);
      ok = false;
    }
  }
  std::filesystem::remove_all(dir);
  std::printf(ok ? "PASS\n" : "FAIL\n");
  return ok ? 0 : 1;
}
