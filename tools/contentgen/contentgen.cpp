/*
 * Draws pictures into an in-memory pixel grid (rectangles, ellipses, scanline polygons, thick
 * lines, gradients, repeatable noise, blended text) and writes them as BMP, JPEG or 32-bit icon
 * files. It also writes scripts and rooms as CRLF text with quoted Windows-1252 strings. Content
 * parts register through static Teil objects into one shared list. main creates the eight content
 * folders first and then runs every registered part in list order, stopping at the first
 * exception.
 */
#include "tools/contentgen/contentgen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "runtime/picture_save.h"

namespace cg {

namespace {

// One registered content part: its name and the function that writes its files into a Ziel.
struct Eintrag {
  const char* name;
  void (*erzeuge)(const Ziel&);
};
// The list is a function-local static so that Teil objects built during static initialisation in
// other source files always find it constructed, whatever order those files are initialised in.
std::vector<Eintrag>& Teile() {
  static std::vector<Eintrag> t;
  return t;
}

// Colours are 0x00BBGGRR, so red is the lowest byte and blue the third.
int R(rt::Color c) { return c & 255; }
int G(rt::Color c) { return (c >> 8) & 255; }
int B(rt::Color c) { return (c >> 16) & 255; }

// Appends the low 16 bits little-endian, as the BMP and ICO headers need; Le32 writes the low half
// first.
void Le16(std::string& s, uint32_t v) {
  s += char(v & 255);
  s += char((v >> 8) & 255);
}
void Le32(std::string& s, uint32_t v) {
  Le16(s, v & 0xFFFF);
  Le16(s, v >> 16);
}

}  // namespace

Teil::Teil(const char* name, void (*erzeuge)(const Ziel&)) { Teile().push_back({name, erzeuge}); }

// All w*h pixels start as farbe; alpha stays empty until Durchsichtig fills it.
Bild::Bild(int w_, int h_, rt::Color farbe) : w(w_), h(h_), px(size_t(w_) * h_, farbe) {}

// Out-of-range points are dropped, so every shape may extend past the edges without checks.
void Bild::Punkt(int x, int y, rt::Color c) {
  if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
}

// The corners may come in either order; both edges are filled.
void Bild::Rechteck(int x1, int y1, int x2, int y2, rt::Color c) {
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) Punkt(x, y, c);
}

// A pixel is set when its centre (x+0.5, y+0.5) lies inside the normalised ellipse. The loop
// bounds run one past the truncated extent so that rounding toward zero cannot lose the last row
// or column.
void Bild::Ellipse(float cx, float cy, float rx, float ry, rt::Color c) {
  for (int y = int(cy - ry); y <= int(cy + ry) + 1; ++y)
    for (int x = int(cx - rx); x <= int(cx + rx) + 1; ++x) {
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1) Punkt(x, y, c);
    }
}

// Even-odd scanline fill sampled at each row's pixel centre. Fewer than three corners draw
// nothing.
void Bild::Polygon(const std::vector<std::array<float, 2>>& e, rt::Color c) {
  if (e.size() < 3) return;
  float oben = e[0][1], unten = e[0][1];
  for (auto& p : e) oben = std::min(oben, p[1]), unten = std::max(unten, p[1]);
  for (int y = int(oben); y <= int(unten); ++y) {
    float py = y + 0.5f;
    std::vector<float> xs;
    for (size_t i = 0; i < e.size(); ++i) {
      auto a = e[i], b = e[(i + 1) % e.size()];
      // The half-open test counts an edge only when exactly one end lies at or above py. A vertex
      // on the scanline is then counted once, and horizontal edges never divide by zero.
      if ((a[1] <= py) != (b[1] <= py)) xs.push_back(a[0] + (py - a[1]) / (b[1] - a[1]) * (b[0] - a[0]));
    }
    // Crossings pair up left to right. A pixel is filled when its centre lies in [xs[i], xs[i+1]),
    // e.g. crossings 2.3 and 5.6 fill x = 2, 3, 4, 5.
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = int(std::ceil(xs[i] - 0.5f)); x < int(std::ceil(xs[i + 1] - 0.5f)); ++x) Punkt(x, y, c);
  }
}

// Stamps round dots of diameter dicke at about two per pixel of length, e.g. length 10 gives 20
// steps and 21 dots. A zero-length line still draws one dot at each end.
void Bild::Linie(float x1, float y1, float x2, float y2, float dicke, rt::Color c) {
  float len = std::hypot(x2 - x1, y2 - y1);
  int schritte = std::max(1, int(len * 2));
  for (int i = 0; i <= schritte; ++i) {
    float t = float(i) / schritte;
    Ellipse(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, dicke / 2, dicke / 2, c);
  }
}

// Each row spans the full width. When y2 equals y1 the single row takes the top colour.
void Bild::Verlauf(int y1, int y2, rt::Color oben, rt::Color unten) {
  for (int y = y1; y <= y2; ++y)
    Rechteck(0, y, w - 1, y, Mische(oben, unten, y2 > y1 ? float(y - y1) / float(y2 - y1) : 0));
}

// Adds one random offset in [-staerke, staerke] to all three channels, clamped to 0..255. The
// rectangle is clipped to the picture first.
void Bild::Rauschen(int x1, int y1, int x2, int y2, int staerke, uint32_t saat, rt::Color nur) {
  for (int y = std::max(0, y1); y <= std::min(h - 1, y2); ++y)
    for (int x = std::max(0, x1); x <= std::min(w - 1, x2); ++x) {
      // Zufall advances for every pixel before the nur test. The pattern for a given saat
      // therefore does not depend on which pixels get skipped.
      int d = int(Zufall(saat) % uint32_t(2 * staerke + 1)) - staerke;
      rt::Color c = An(x, y);
      if (nur >= 0 && c != nur) continue;
      auto k = [d](int v) { return std::clamp(v + d, 0, 255); };
      px[size_t(y) * w + x] = rt::RGB(k(R(c)), k(G(c)), k(B(c)));
    }
}

// Every pixel becomes opaque except those equal to the key colour. Those get alpha 0 and are set
// to black.
void Bild::Durchsichtig(rt::Color schluessel) {
  alpha.assign(px.size(), 255);
  for (size_t i = 0; i < px.size(); ++i)
    if (px[i] == schluessel) alpha[i] = 0, px[i] = 0;
}

rt::Color Mische(rt::Color a, rt::Color b, float t) {
  // Per-channel linear blend rounded to nearest: t = 0 gives a, t = 1 gives b.
  auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  return rt::RGB(m(R(a), R(b)), m(G(a), G(b)), m(B(a), B(b)));
}

void Beschriften(Bild& b, std::string_view utf8, float cx, float cy, float groesse, rt::Color farbe) {
  // Text is converted to Windows-1252 before rendering with the bold font, so any character Cp1252
  // rejects throws here.
  const rt::TextRun t = rt::RenderTextLine(rt::Font{"Arial", groesse, true}, Cp1252(utf8));
  // The box is centred by rounding, e.g. a 40-pixel-wide line at cx 100 starts at x 80.
  const int x0 = int(std::lround(cx - t.width / 2.0f)), y0 = int(std::lround(cy - t.height / 2.0f));
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      const int px = x0 + x, py = y0 + y;
      const uint8_t deckung = t.coverage[size_t(y) * t.width + x];
      // Coverage is the blend weight, so edges fade into the existing pixels; zero coverage and
      // off-picture pixels are skipped.
      if (deckung && px >= 0 && py >= 0 && px < b.w && py < b.h)
        b.Punkt(px, py, Mische(b.An(px, py), farbe, deckung / 255.0f));
    }
}

void Schild(Bild& b, int x1, int y1, int x2, int y2, std::string_view name, float groesse) {
  // The frame sits two pixels outside the given corners, and the board is drawn over it.
  b.Rechteck(x1 - 2, y1 - 2, x2 + 2, y2 + 2, rt::RGB(90, 60, 30));
  b.Rechteck(x1, y1, x2, y2, rt::RGB(236, 222, 190));
  Beschriften(b, name, (x1 + x2) / 2.0f, (y1 + y2) / 2.0f, groesse, rt::RGB(60, 40, 20));
}

void Tuer(Bild& b, int x1, int y1, int x2, int y2, rt::Color holz, std::string_view name, float groesse) {
  // rand is a tenth of the width but at least 3. For the door 28..110 it is 8, and mitte for rows
  // 130..330 is 230.
  const int rand = std::max(3, (x2 - x1) / 10), mitte = (y1 + y2) / 2;
  const rt::Color feld = Mische(holz, 0xFFFFFF, 0.12f);
  b.Rechteck(x1, y1, x2, y2, holz);
  b.Rechteck(x1 + rand, y1 + rand, x2 - rand, mitte - rand / 2, feld);
  b.Rechteck(x1 + rand, mitte + rand / 2, x2 - rand, y2 - rand, feld);
  // The knob sits two margins in from the right edge with a radius of 0.6 margins, e.g. at x 94
  // with radius 4.8.
  b.Ellipse(float(x2 - 2 * rand), float(mitte), rand * 0.6f, rand * 0.6f, rt::RGB(220, 190, 60));
  const int h = int(groesse * 1.8f);
  // The sign is about 1.8 font sizes tall and ends four pixels above the door's inset margin, e.g.
  // rows 97..118 for size 12 at y1 130.
  Schild(b, x1 - rand, y1 - h - rand - 4, x2 + rand, y1 - rand - 4, name, groesse);
}

// Linear congruential step, wrapping modulo 2^32. It returns the upper 24 bits, whose low bits
// vary more than the state's own low bits.
uint32_t Zufall(uint32_t& z) {
  z = z * 1664525u + 1013904223u;
  return z >> 8;
}

// ASCII passes through and two-byte UTF-8 sequences become their code point if below 256,
// otherwise '?'. Any longer or stray lead byte throws with the whole text in the message.
std::string Cp1252(std::string_view u) {
  std::string out;
  for (size_t i = 0; i < u.size(); ++i) {
    unsigned char c = u[i];
    if (c < 0x80) {
      out += char(c);
    } else if ((c & 0xE0) == 0xC0 && i + 1 < u.size()) {
      unsigned cp = ((c & 0x1F) << 6) | (u[i + 1] & 0x3F);
      out += cp < 256 ? char(cp) : '?';
      ++i;
    } else {
      throw std::runtime_error("content text outside Latin-1: " + std::string(u));
    }
  }
  return out;
}

void SchreibeDatei(const std::string& pfad, const std::string& bytes) {
  // Missing parent folders are created first, so parts can write into subfolders.
  std::filesystem::create_directories(std::filesystem::path(pfad).parent_path());
  std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
  // The stream state is checked after the write, so both open and write failures throw.
  if (!f) throw std::runtime_error("cannot write " + pfad);
}

void SpeichereBmp(const Bild& b, const std::string& pfad) {
  // BMP rows are padded to a multiple of four bytes, e.g. width 97 gives 291 bytes padded to 292.
  int zeile = (b.w * 3 + 3) & ~3;
  std::string s = "BM";
  // File size is the 14-byte file header plus the 40-byte info header (54) plus the pixel data.
  Le32(s, uint32_t(54 + zeile * b.h));
  Le32(s, 0);
  Le32(s, 54);
  Le32(s, 40);
  Le32(s, uint32_t(b.w));
  Le32(s, uint32_t(b.h));
  Le16(s, 1);
  Le16(s, 24);
  // Of the six remaining info-header fields only the image size is non-zero.
  for (int i = 0; i < 6; ++i) Le32(s, i == 1 ? uint32_t(zeile * b.h) : 0);
  // Rows are written bottom-up, as BMP expects for a positive height, with blue, green and red per
  // pixel.
  for (int y = b.h - 1; y >= 0; --y) {
    std::string r;
    for (int x = 0; x < b.w; ++x) {
      rt::Color c = b.An(x, y);
      r += char(B(c));
      r += char(G(c));
      r += char(R(c));
    }
    r.resize(size_t(zeile), '\0');
    s += r;
  }
  SchreibeDatei(pfad, s);
}

void SpeichereJpg(const Bild& b, const std::string& pfad, int qualitaet) {
  std::filesystem::create_directories(std::filesystem::path(pfad).parent_path());
  rt::Picture p;
  p.width = b.w;
  p.height = b.h;
  p.pixels = b.px;
  if (!rt::SavePictureJpg(p, pfad, qualitaet)) throw std::runtime_error("cannot write " + pfad);
}

// The AND-mask row is padded to 32 bits, e.g. width 32 gives 4 bytes. The image size counts the
// header, 4 bytes per pixel and the mask.
void SpeichereIco(const Bild& b, const std::string& pfad) {
  int maskZeile = ((b.w + 31) / 32) * 4;
  uint32_t groesse = uint32_t(40 + b.w * b.h * 4 + maskZeile * b.h);
  std::string s;
  Le16(s, 0);
  Le16(s, 1);  // icon
  Le16(s, 1);  // one image
  // A size of 256 or more is stored as 0 in the one-byte directory field.
  s += char(b.w >= 256 ? 0 : b.w);
  s += char(b.h >= 256 ? 0 : b.h);
  s += '\0';
  s += '\0';
  Le16(s, 1);
  Le16(s, 32);
  Le32(s, groesse);
  // The image data starts right after the 6-byte header and one 16-byte directory entry.
  Le32(s, 6 + 16);
  Le32(s, 40);
  Le32(s, uint32_t(b.w));
  Le32(s, uint32_t(b.h * 2));  // colour and mask rows together
  Le16(s, 1);
  Le16(s, 32);
  for (int i = 0; i < 6; ++i) Le32(s, 0);
  // Without Durchsichtig every pixel counts as fully opaque.
  auto a = [&](int x, int y) { return b.alpha.empty() ? 255 : b.alpha[size_t(y) * b.w + x]; };
  for (int y = b.h - 1; y >= 0; --y)
    for (int x = 0; x < b.w; ++x) {
      rt::Color c = b.An(x, y);
      s += char(B(c));
      s += char(G(c));
      s += char(R(c));
      s += char(a(x, y));
    }
  for (int y = b.h - 1; y >= 0; --y) {
    std::string r(size_t(maskZeile), '\0');
    for (int x = 0; x < b.w; ++x)
      if (a(x, y) < 128) r[size_t(x / 8)] = char(r[size_t(x / 8)] | (0x80 >> (x % 8)));
    s += r;
  }
  SchreibeDatei(pfad, s);
}

// 64 by 48 cells of 10 pixels each cover a 640 by 480 room, and each cell tests its centre, e.g.
// cell (0,0) tests (5,5). The mask is indexed [x][y].
Maske MaskeAus(const std::function<bool(int, int)>& drin) {
  Maske m{};
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 48; ++y) m[x][y] = drin(x * 10 + 5, y * 10 + 5) ? 255 : 0;
  return m;
}

Maske MaskeRechteck(int x1, int y1, int x2, int y2) {
  return MaskeAus([=](int x, int y) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; });
}

HotspotDef Klickbar(const std::string& name, const std::string& cursor, Maske m, Skr links, Skr rechts) {
  HotspotDef h;
  h.name = name;
  h.cursor = cursor;
  h.maske = m;
  // Slot 0 takes the right-button script and slot 1 the left, while slot 2 stays empty and
  // inactive.
  h.skripte = {std::move(rechts), std::move(links), {}};
  h.aktiv = {true, true, false};
  return h;
}

namespace {

std::string Quote(const std::string& utf8) {
  // Texts are written between plain quotes with no escaping, so a quote inside one throws.
  if (utf8.find('"') != std::string::npos) throw std::runtime_error("quote inside a text: " + utf8);
  return "\"" + Cp1252(utf8) + "\"";
}

void SkriptZeilen(std::string& s, const Skr& skr) {
  // The count line holds the number of commands minus one, so an empty script writes -1 and three
  // commands write 2.
  s += std::to_string(int(skr.size()) - 1) + "\r\n";
  for (auto& b : skr) s += std::to_string(b.op) + "," + Quote(b.arg) + "\r\n";
}

}  // namespace

std::string SkriptText(const Skr& s) {
  std::string out;
  SkriptZeilen(out, s);
  return out;
}

std::string RaumText(const RaumDef& r) {
  // The picture name, the start script, the hotspot count minus one, the hotspots, and the
  // countdown script follow each other in this order.
  std::string s = Quote(r.bild) + "\r\n";
  SkriptZeilen(s, r.start);
  s += std::to_string(int(r.hotspots.size()) - 1) + "\r\n";
  for (auto& h : r.hotspots) {
    for (int k = 0; k < 3; ++k) {
      // Each of the three slots writes its flag (-1 on, 0 off) and then its script, even when
      // empty.
      s += h.aktiv[k] ? "-1\r\n" : "0\r\n";
      SkriptZeilen(s, h.skripte[k]);
    }
    s += Quote(h.cursor) + "\r\n" + (h.an ? "-1" : "0") + "\r\n" + Quote(h.name) + "\r\n";
    for (int x = 0; x < 64; ++x) {
      // 64 lines, one per x column, each listing its 48 cell values separated by commas.
      for (int y = 0; y < 48; ++y) s += std::to_string(h.maske[x][y]) + (y < 47 ? "," : "\r\n");
    }
  }
  SkriptZeilen(s, r.countdown);
  return s;
}

}  // namespace cg

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: contentgen <build folder>\n");
    return 2;
  }
  cg::Ziel ziel{argv[1]};
  // All eight folders exist before any part runs, so parts need not create them.
  for (const char* ordner : {"rooms", "graphics", "cursors", "items", "sounds", "musics", "movies", "games"})
    std::filesystem::create_directories(ziel.Ordner(ordner));
  try {
    // Parts run in registration order. The first exception stops the run with exit code 1 after
    // printing its message.
    for (auto& t : cg::Teile()) t.erzeuge(ziel);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contentgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
