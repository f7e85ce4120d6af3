// The fairground below the village: the arcade tent, the table tennis pavilion and the fighting
// ring, each with its name over the entrance, and the path back up to the square.
#include <array>
#include <string>

#include "tools/contentgen/contentgen.h"

using namespace cg;
using rt::RGB;

namespace {

// Paints the 640 by 480 fairground picture back to front, so each later shape covers the earlier
// ones: sky, hills and grass first, then the bunting, then the three attractions from left to
// right, and the path last.
Bild Festwiese() {
  Bild b(640, 480);
  b.Verlauf(0, 250, RGB(90, 150, 220), RGB(200, 225, 240));
  // The polygon's lower edge at y 260 lies under the grass drawn next, so only its upper outline
  // shows as hills against the sky.
  b.Polygon({{0, 230}, {150, 190}, {330, 215}, {500, 180}, {640, 210}, {640, 260}, {0, 260}}, RGB(110, 140, 120));
  b.Rechteck(0, 250, 639, 479, RGB(96, 150, 70));
  b.Rauschen(0, 250, 639, 479, 14, 61);
  // Bunting across the sky.
  const std::array<rt::Color, 4> wimpel = {RGB(220, 50, 50), RGB(250, 210, 40), RGB(60, 120, 220), RGB(60, 170, 80)};
  for (int i = 0; i < 16; ++i) {
    // Pennants stand 40 pixels apart, from x 10 to 610; positions 1 and 2 of every four hang 12
    // pixels lower, so the string sags. For example, i = 5 gives x = 210 and, since 5 % 4 = 1, y =
    // 52.
    const float x = 10 + i * 40.0f, y = 40 + 12 * float((i % 4 == 1 || i % 4 == 2) ? 1 : 0);
    // The colour follows i % 4, the same cycle as the sag, so each pennant colour keeps the same
    // height along the string.
    b.Polygon({{x, y}, {x + 26, y + 2}, {x + 13, y + 26}}, wimpel[size_t(i) % wimpel.size()]);
  }
  // The string is drawn after the pennants so it lies over their top corners.
  b.Linie(0, 40, 640, 46, 1.5f, RGB(80, 60, 40));

  // The arcade: a striped tent with its entrance.
  for (int i = 0; i < 8; ++i)
    b.Rechteck(24 + i * 24, 170, 47 + i * 24, 340, i % 2 ? RGB(240, 240, 235) : RGB(200, 40, 50));
  // The roof overhangs the stripes by 10 pixels on each side.
  b.Polygon({{14, 172}, {226, 172}, {120, 96}}, RGB(200, 40, 50));
  b.Linie(120, 96, 120, 78, 2, RGB(80, 60, 40));
  b.Polygon({{120, 78}, {140, 84}, {120, 90}}, RGB(250, 210, 40));
  b.Polygon({{84, 340}, {156, 340}, {146, 236}, {94, 236}}, RGB(40, 24, 50));
  Schild(b, 50, 190, 190, 218, "Spielhalle", 15);

  // The table tennis pavilion: a wooden hut, the table seen through its open front.
  b.Rechteck(254, 190, 402, 340, RGB(150, 108, 66));
  // Plank joints every 16 pixels, drawn over the hut before its roof and open front cover parts of
  // them.
  for (int x = 254; x < 402; x += 16) b.Linie(float(x), 190, float(x), 340, 1, RGB(120, 84, 50));
  b.Polygon({{240, 192}, {416, 192}, {328, 128}}, RGB(110, 60, 40));
  b.Rechteck(276, 246, 380, 340, RGB(60, 40, 30));
  b.Polygon({{290, 300}, {366, 300}, {376, 322}, {280, 322}}, RGB(20, 90, 60));
  b.Linie(328, 292, 328, 322, 2, RGB(220, 220, 220));
  b.Rechteck(284, 322, 288, 340, RGB(40, 40, 44));
  b.Rechteck(368, 322, 372, 340, RGB(40, 40, 44));
  Schild(b, 264, 206, 392, 232, "Tischtennis", 14);

  // The fighting ring: a gate in a fence, ropes and posts inside.
  b.Rechteck(430, 260, 639, 340, RGB(150, 110, 60));
  // Pickets every 14 pixels. The gate posts and the ring floor drawn next cover the pickets
  // between them.
  for (int x = 430; x < 640; x += 14) b.Linie(float(x), 258, float(x), 340, 2, RGB(110, 78, 40));
  b.Rechteck(462, 160, 476, 340, RGB(110, 70, 36));
  b.Rechteck(600, 160, 614, 340, RGB(110, 70, 36));
  b.Rechteck(476, 262, 600, 340, RGB(200, 170, 110));
  // Three ropes across the ring, between the inner faces of the two gate posts.
  for (int y : {280, 300, 320}) b.Linie(476, float(y), 600, float(y), 2, RGB(200, 40, 40));
  Schild(b, 454, 156, 622, 186, "Kampfplatz", 15);

  // The path up to the village, and its sign.
  b.Polygon({{270, 480}, {370, 480}, {350, 380}, {300, 380}}, RGB(160, 146, 118));
  b.Rauschen(260, 380, 380, 479, 12, 62, RGB(160, 146, 118));
  b.Rechteck(396, 398, 402, 460, RGB(96, 64, 34));
  Schild(b, 360, 380, 440, 402, "Dorf", 14);
  return b;
}

const Befehl kSonst{9, ""};
const Befehl kEnde{10, ""};
Befehl Text(const std::string& t) { return {2, t}; }
Befehl Raum(const std::string& f) { return {4, f}; }

RaumDef FestwieseRaum() {
  RaumDef r;
  r.bild = "festwiese.jpg";
  // The greeting is shown only while FESTWIESE_BESUCHT is unset, and the script then sets that
  // flag (code 3), so it appears on the first visit only.
  r.start = {{0, "FESTWIESE_BESUCHT"}, kSonst,
             Text("Die Festwiese von Norvalde!#Links die Spielhalle, in der Mitte Tischtennis,#"
                  "rechts der Kampfplatz. Der Weg unten führt ins Dorf."),
             {3, "FESTWIESE_BESUCHT"}, kEnde};
  // Each hotspot's first script changes rooms and its second shows a short description. The
  // rectangle spans the striped walls and most of the roof.
  r.hotspots.push_back(Klickbar("Spielhalle", "tuer1.ico", MaskeRechteck(20, 100, 226, 340), {Raum("Spielhalle.lsd")},
                                {Text("Ein Zelt mit bunten Streifen. Drinnen piept ein Automat.")}));
  r.hotspots.push_back(Klickbar("Tischtennis", "tuer1.ico", MaskeRechteck(244, 130, 412, 340),
                                {Raum("Tischtennis.lsd")}, {Text("Ein Pavillon mit einer Tischtennisplatte.")}));
  r.hotspots.push_back(Klickbar("Kampfplatz", "tuer1.ico", MaskeRechteck(430, 150, 639, 340),
                                {Raum("Kampfplatz.lsd")}, {Text("Der Kampfplatz. Man hört die Menge johlen.")}));
  // The rectangle covers the path and the "Dorf" sign beside it.
  r.hotspots.push_back(Klickbar("Dorf", "pfeil1.ico", MaskeRechteck(260, 370, 440, 479), {Raum("Start.lsd")},
                                {Text("Der Weg hinauf ins Dorf.")}));
  return r;
}

void Erzeuge(const Ziel& z) {
  // The file name must match r.bild above, or the room would name a picture that is never written.
  SpeichereJpg(Festwiese(), z.Ordner("graphics") + "festwiese.jpg");
  SchreibeDatei(z.Ordner("rooms") + "Festwiese.lsd", RaumText(FestwieseRaum()));
}

// A static object that pairs the name with Erzeuge. Because it sits in the anonymous namespace,
// every file can call its own object teil.
Teil teil("Festwiese", Erzeuge);

}  // namespace
