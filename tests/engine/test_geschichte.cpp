// The sample story on the generated content, played headless with the mouse and Return from the
// village square through the bell ringing to the credits, and the world around it followed room
// by room from the square.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <set>
#include <utility>

#include "build_folder.h"
#include "engine/dialog.h"
#include "engine/minispiel.h"
#include "engine/module2.h"
#include "engine/rooms.h"
#include "engine/saves.h"
#include "scratch.h"
#include "szenen_test.h"

namespace {

using szenentest::PumpBeobachter;

std::string Inhalt() {
  return testing_support::BuildFolder() + "\\";
}

class Geschichte : public ::testing::Test {
 protected:
  TForm1& f = Form1();
  std::deque<int> antworten;
  std::vector<std::string> meldungen;
  int beendet = 0, texte = 0;
  bool geklickt = false;
  // The picker: how often it showed, and the name the player types there ("" cancels).
  int picker = 0;
  bool imPicker = false;
  std::string speicherName;
  uint64_t naechsteTaste = 0;
  std::unique_ptr<PumpBeobachter> spieler;

  void SetUp() override {
    rt::UseVirtualClock();
    rt::Randomize(3);
    // The start-up takes the content folders beside the program, the build folder.
    SoundPfad.clear();
    for (auto& m : Merker) m.clear();
    BosheitsPunkte = 0;
    SpielErgebnis = Ergebnis();
    Beschaeftigt = false;
    LeisteOffen = LeisteGesperrt = LeisteSichtbar = false;
    LeisteZu = true;
    rt::SetMsgBoxHook([this](const std::string& t, int, const std::string&) {
      meldungen.push_back(t);
      return rt::vbOK;
    });
    f.Beenden = [this] { ++beendet; };
    // The player: Return for every text (presses while the band opens do not count, so it
    // presses again), and a click on the middle of the next answer of a choice.
    spieler = std::make_unique<PumpBeobachter>([this] {
      TDialog& d = Dialog();
      if (d.Loaded() && d.Visible()) {
        if (imPicker) return;
        imPicker = true;
        ++picker;
        if (speicherName.empty()) {
          d.CancelButton_Click();
          return;
        }
        d.Text1.SetText(speicherName);
        rt::PostKey(d, rt::vbKeyReturn, true);
        rt::PostKey(d, rt::vbKeyReturn, false);
        return;
      }
      imPicker = false;
      if (!Beschaeftigt) return;
      if (AuswahlErgebnis == -1) {
        if (geklickt) return;
        geklickt = true;
        if (antworten.empty()) {
          ADD_FAILURE() << "a choice nobody expected";
          AuswahlErgebnis = 0;
          return;
        }
        const int k = antworten.front();
        antworten.pop_front();
        const int y = 240 - AuswahlHoehe / 2 + (AuswahlGrenzen[size_t(k - 1)] + AuswahlGrenzen[size_t(k)]) / 2;
        rt::PostMouse(f, 1, rt::vbLeftButton, 320, y);
        rt::PostMouse(f, 2, rt::vbLeftButton, 320, y);
        return;
      }
      geklickt = false;
      if (rt::timeGetTime() >= naechsteTaste) {
        naechsteTaste = rt::timeGetTime() + 300;
        rt::PostKey(f, rt::vbKeyReturn, true);
        rt::PostKey(f, rt::vbKeyReturn, false);
      }
    });
  }
  void TearDown() override {
    spieler.reset();
    if (Dialog().Loaded()) Dialog().Unload();
    if (f.Loaded()) f.Unload();
    rt::DoEvents();
    rt::SetMsgBoxHook(nullptr);
    Beschaeftigt = false;
    HotspotMax = -1;
    Hotspots.clear();
    LetzterGegenstand = -1;
    rt::UseRealClock();
  }

  void Pumpe() {
    rt::DoEvents();
    rt::WaitForEvent(rt::timeGetTime() + 20);
    rt::DoEvents();
  }
  void Klicke(int x, int y, std::deque<int> wahl = {}) {
    antworten = std::move(wahl);
    rt::PostMouse(f, 0, 0, x, y);
    rt::PostMouse(f, 1, rt::vbLeftButton, x, y);
    rt::PostMouse(f, 2, rt::vbLeftButton, x, y);
    Pumpe();
    EXPECT_TRUE(antworten.empty()) << "choices left unasked";
  }
  // Opens the bar and drags item k onto the point (the bar closes when the item leaves it).
  void Ziehe(int k, int x, int y) {
    rt::PostKey(f, rt::vbKeySpace, true);
    rt::PostKey(f, rt::vbKeySpace, false);
    Pumpe();
    ASSERT_TRUE(LeisteOffen);
    const int bx = (k % 10) * 64 + 32, by = 480 - LeisteHoehe + (k / 10) * 64 + 32;
    rt::PostMouse(f, 0, 0, bx, by);
    rt::PostMouse(f, 1, rt::vbLeftButton, bx, by);
    rt::PostMouse(f, 0, rt::vbLeftButton, x, y);
    Pumpe();
    rt::PostMouse(f, 2, rt::vbLeftButton, x, y);
    Pumpe();
  }
  void Taste(int code) {
    rt::PostKey(f, code, true);
    rt::PostKey(f, code, false);
    Pumpe();
  }
  // Pixels of the scene inside the box whose colour is within d of c in every channel.
  int Zaehle(int x1, int y1, int x2, int y2, rt::Color c, int d = 40) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) {
        const rt::Color p = f.Picture1.Point(float(x), float(y));
        bool nah = true;
        for (int k = 0; k < 24; k += 8) nah = nah && std::abs(int((p >> k) & 255) - int((c >> k) & 255)) <= d;
        n += nah;
      }
    return n;
  }
  static std::vector<std::string> Getragen() {
    std::vector<std::string> v;
    for (int32_t i = 0; i <= LetzterGegenstand; ++i) v.push_back(DateiName(Gegenstaende[size_t(i)]));
    return v;
  }
  using V = std::vector<std::string>;
};

TEST_F(Geschichte, VomDorfplatzBisZumAbspann) {
  f.Show();
  Pumpe();
  ASSERT_EQ(AktuelleRaumdatei, "Start.lsd");
  EXPECT_TRUE(MerkerTesten("DORF_BESUCHT"));  // the welcome text was closed

  Klicke(322, 130);  // the tower
  ASSERT_EQ(AktuelleRaumdatei, "Turm.lsd");
  EXPECT_EQ(AktuelleMusik, MusikPfad + "Turm.mid");
  EXPECT_FALSE(Hotspots[2].Aktiv);  // the rope waits for the clapper

  // Why the bell is silent, who took the clapper, a request for help, goodbye.
  Klicke(130, 300, {1, 1, 2, 4});
  EXPECT_TRUE(MerkerTesten("SPUR_BRUNNEN"));
  EXPECT_TRUE(MerkerTesten("AUFTRAG"));
  EXPECT_EQ(Getragen(), V({"schnur.bmp"}));
  EXPECT_EQ(f.Picture1.Point(75, 80), f.Picture2.Point(75, 80)) << "the portrait frames are gone";

  Klicke(600, 300);  // out of the door
  ASSERT_EQ(AktuelleRaumdatei, "Start.lsd");
  Klicke(620, 420);  // the path into the forest
  ASSERT_EQ(AktuelleRaumdatei, "Wald.lsd");
  EXPECT_EQ(f.CountDown.Interval(), 0);
  Klicke(380, 440);  // the branch
  EXPECT_EQ(Getragen(), V({"schnur.bmp", "stock.bmp"}));
  EXPECT_FALSE(Hotspots[3].Aktiv);

  Ziehe(0, 96, 448);  // the string onto the branch
  EXPECT_EQ(Getragen(), V({"angel.bmp"}));
  Klicke(30, 240);  // back to the village
  ASSERT_EQ(AktuelleRaumdatei, "Start.lsd");
  Ziehe(0, 330, 300);  // the rod into the well
  EXPECT_EQ(Getragen(), V({"kloeppel.bmp"}));

  Klicke(322, 130);
  ASSERT_EQ(AktuelleRaumdatei, "Turm.lsd");
  Ziehe(0, 320, 60);  // the clapper onto the bell
  EXPECT_EQ(Getragen(), V({}));
  EXPECT_TRUE(Hotspots[2].Aktiv);
  EXPECT_EQ(Hotspots[2].CursorName, "hand1.ico");

  Klicke(322, 300);  // the rope: the bell rings, Bruno opens the observatory
  EXPECT_FALSE(MerkerTesten("AUFTRAG"));
  EXPECT_EQ(beendet, 0);
  Klicke(492, 200);  // up the ladder
  ASSERT_EQ(AktuelleRaumdatei, "Sternwarte.lsd");
  Klicke(590, 300);  // the portal: the credits, and the game leaves
  EXPECT_EQ(beendet, 1);
  EXPECT_TRUE(meldungen.empty()) << meldungen.front();
}

// A rude answer sets the evil flag; Bruno greets the player differently the next time.
TEST_F(Geschichte, EineFrecheAntwortMachtBoese) {
  f.Show();
  Pumpe();
  Klicke(322, 130);
  Klicke(130, 300, {1, 2, 4});
  EXPECT_EQ(BosheitsPunkte, 1);
  EXPECT_TRUE(MerkerTesten("B\xD6SE"));
  Klicke(130, 300, {4});
  EXPECT_TRUE(Getragen().empty());
}

// Bruno's game of Memory opens over the dialogue: both faces stand in their frames behind it,
// not the empty black frames that the choice's band leaves when it closes.
int schwarzHinterMemory = -1;

TEST_F(Geschichte, BrunosMemoryVorBeidenGesichtern) {
  const Minispiele alt = MinispielFenster();
  MinispielFenster().MEMORY = [] {
    const std::vector<rt::Color>& schirm = Form1().Picture1.ScreenPixels();
    schwarzHinterMemory = 0;
    for (const auto& [x0, y0] : {std::pair{30, 20}, std::pair{520, 340}})
      for (int y = y0; y < y0 + 120; ++y)
        for (int x = x0; x < x0 + 90; ++x) schwarzHinterMemory += schirm[size_t(y) * 640 + size_t(x)] == rt::vbBlack;
    SpielErgebnis = std::string("L");
  };
  f.Show();
  Pumpe();
  Klicke(322, 130);
  Klicke(130, 300, {3, 4});  // a round of Memory, then goodbye
  MinispielFenster() = alt;
  EXPECT_FALSE(MerkerTesten("MEMORY_BRUNO"));
  ASSERT_GE(schwarzHinterMemory, 0) << "no game of Memory";
  EXPECT_LT(schwarzHinterMemory, 2 * 90 * 120 / 10) << "black pixels in the two frames";
}

// The square is where a player saves first, and the forest follows: neither times anything, so
// F2 opens the picker in both and the game is saved.
TEST_F(Geschichte, F2SpeichertAufDemDorfplatzUndImWald) {
  struct Ordner {
    std::string pfad = testing_support::MakeScratchFolder("geschichte");
    ~Ordner() {
      SetzeSpeicherOrdner("");
      testing_support::RemoveScratchFolder(pfad);
    }
  } saves;
  const std::string& ordner = saves.pfad;
  ASSERT_FALSE(ordner.empty());
  SetzeSpeicherOrdner(rt::WinPath(ordner) + "\\");
  f.Show();
  Pumpe();
  ASSERT_EQ(AktuelleRaumdatei, "Start.lsd");
  speicherName = "platz";
  Taste(rt::vbKeyF2);
  Klicke(620, 420);  // the path into the forest
  ASSERT_EQ(AktuelleRaumdatei, "Wald.lsd");
  speicherName = "wald";
  Taste(rt::vbKeyF2);
  EXPECT_EQ(picker, 2);
  EXPECT_EQ(meldungen, V({"Speichern erfolgreich unter platz.xtc!", "Speichern erfolgreich unter wald.xtc!"}));
  for (const char* name : {"platz.xtc", "wald.xtc"}) EXPECT_TRUE(std::filesystem::exists(ordner + "/" + name)) << name;
}

// What a text says has happened shows in the room's picture, and still shows when the player
// comes back: the door the key opens, the blackboard the pi game wipes, the mirror the heads
// leave quiet.
TEST_F(Geschichte, DieBilderFolgenIhrenTexten) {
  struct Gewinne {
    const Minispiele alt = MinispielFenster();
    ~Gewinne() { MinispielFenster() = alt; }
  } gewinne;
  MinispielFenster().PI = MinispielFenster().WUMPEL = [] { SpielErgebnis = true; };
  f.Show();
  Pumpe();
  const rt::Color holz = rt::RGB(102, 62, 30), kreide = rt::RGB(230, 230, 220), kopf = rt::RGB(90, 200, 70);
  auto tuerZu = [&] { return Zaehle(122, 260, 150, 320, holz, 24); };
  ASSERT_GT(tuerZu(), 1000);
  Klicke(330, 300);  // the key at the well
  Ziehe(0, 130, 290);  // onto the door
  ASSERT_TRUE(MerkerTesten("T\xDCR_OFFEN"));
  EXPECT_LT(tuerZu(), 100) << "the door still shows closed";
  Klicke(620, 420);
  Klicke(30, 240);
  ASSERT_EQ(AktuelleRaumdatei, "Start.lsd");
  EXPECT_LT(tuerZu(), 100) << "the door shows closed again on the way back";

  Klicke(620, 420);
  Klicke(460, 270);  // the hut
  ASSERT_EQ(AktuelleRaumdatei, "Zauberstube.lsd");
  auto ziffern = [&] { return Zaehle(50, 110, 270, 215, kreide); };
  auto koepfe = [&] { return Zaehle(420, 100, 560, 290, kopf); };
  ASSERT_GT(ziffern(), 200);
  ASSERT_GT(koepfe(), 1000);
  Klicke(150, 180);  // the blackboard: the pi game, won
  ASSERT_TRUE(MerkerTesten("PI_GEMEISTERT"));
  EXPECT_EQ(ziffern(), 0) << "the board was not wiped";
  EXPECT_GT(koepfe(), 1000);
  Klicke(490, 200);  // the mirror: the heads, all hit
  ASSERT_TRUE(MerkerTesten("WUMPEL_GEMEISTERT"));
  EXPECT_EQ(koepfe(), 0) << "the mirror still shows heads";
  EXPECT_EQ(ziffern(), 0);
  Klicke(610, 240);  // out into the forest and back
  Klicke(460, 270);
  ASSERT_EQ(AktuelleRaumdatei, "Zauberstube.lsd");
  EXPECT_EQ(ziffern(), 0);
  EXPECT_EQ(koepfe(), 0);
}

// Every room that a click, an item or a dialogue answer leads to from the village square, and
// what their scripts and the scripts of the items taken on the way start: every mini-game and
// the credits are reached, no test room is on the way, and between them the scripts use every
// command.
TEST(GeschichteInhalt, DieWeltVomDorfplatzAus) {
  const std::string b = Inhalt();
  std::set<int32_t> befehle;
  std::set<std::string> raeume = {"Start.lsd"}, gegenstaende, spiele, system;
  std::deque<std::string> offeneRaeume = {"Start.lsd"}, offeneGegenstaende;
  auto folge = [&](const Skript& s) {
    for (int32_t i = 0; i <= s.Letzter; ++i) {
      const std::string& arg = s.Parameter[size_t(i)];
      const int32_t op = s.Befehle[size_t(i)];
      befehle.insert(op);
      if (op == Befehl::Raum && raeume.insert(arg).second) offeneRaeume.push_back(arg);
      if (op == Befehl::NimmGegenstand && gegenstaende.insert(arg).second) offeneGegenstaende.push_back(arg);
      if (op == Befehl::Minispiel) spiele.insert(rt::UCase(rt::Trim(HoleFeld(arg, ",", 1))));
      if (op == Befehl::System) system.insert(arg);
    }
  };
  while (!offeneRaeume.empty() || !offeneGegenstaende.empty()) {
    if (!offeneRaeume.empty()) {
      const std::string name = offeneRaeume.front();
      offeneRaeume.pop_front();
      EXPECT_EQ(name.find("Test.lsd"), std::string::npos) << "the world leads into the test room " << name;
      ::Raum r;
      std::string fehler;
      ASSERT_TRUE(LeseRaumDatei(b + "rooms\\" + name, r, fehler)) << name << ": " << fehler;
      folge(r.StartSkript);
      folge(r.CountDownSkript);
      for (const auto& h : r.Hotspots)
        for (size_t k = 0; k < 3; ++k)
          if (h.SkriptAktiv[k]) folge(h.Skripte[k]);
      continue;
    }
    const std::string datei = offeneGegenstaende.front();
    offeneGegenstaende.pop_front();
    const std::string stamm = b + "items\\" + datei.substr(0, datei.size() - 4);
    for (const char* art : {"0", "1", "2"}) folge(LadeSkript(stamm + art + ".skp"));
  }
  EXPECT_TRUE(raeume.count("Sternwarte.lsd"));
  EXPECT_EQ(spiele, std::set<std::string>({"PI", "JUMP", "ESEL", "HDW", "PR\xDCGEL", "WUMPEL", "PONG", "MEMORY"}));
  EXPECT_TRUE(system.count("Abspann")) << "no way to the credits";
  for (int32_t op = 0; op < Befehl::Anzahl; ++op) EXPECT_TRUE(befehle.count(op)) << "opcode " << op << " unused";
}

}  // namespace
