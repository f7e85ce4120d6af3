// The fight: planning with undo and the potion, the counters, the rules of chance and damage,
// and whole fights on a seeded generator and the virtual clock, down to each ending.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "build_folder.h"
#include "engine/minispiel.h"
#include "engine/module2.h"
#include "engine/shared.h"
#include "engine/state.h"
#include "minigames/fight/pruegel.h"
#include "minigames/fight/regeln.h"
#include "runtime/audio.h"
#include "runtime/forms.h"
#include "runtime/system.h"
#include "scratch.h"

namespace {

// ---- Rules -------------------------------------------------------------------------------

// Hands out the given numbers in order and fails the test when asked for more.
struct Folge {
  // Numbers handed out front first; a test may refill the queue between calls.
  std::deque<float> zahlen;
  // Counts every call, including ones made after the queue ran dry, so a test can tell whether a
  // choice drew at all.
  int gezogen = 0;
  // The returned source captures this Folge, so the Folge must outlive every call made through it.
  Zufallsquelle Quelle() {
    return [this] {
      ++gezogen;
      // An exhausted queue is a test failure, but the source still returns a value so the code
      // under test runs on rather than stopping mid-call.
      if (zahlen.empty()) {
        ADD_FAILURE() << "one random number too many";
        return 0.5f;
      }
      const float r = zahlen.front();
      zahlen.pop_front();
      return r;
    };
  }
};

TEST(PruegelRegeln, ThePlayersMove) {
  Folge f;
  EXPECT_EQ(WaehleSpielerZug(Zaubertrank, f.Quelle()), SpielerZug::Trank);
  EXPECT_EQ(f.gezogen, 0);  // the potion is never blocked, so no number is drawn
  // The draws sit around one third: 0.33333331 and 0.0 block, while exactly 1.0f / 3.0f and 0.99
  // hit, whatever attack is chosen. So the expectations below put the blocking line at one third,
  // not at the attack's index.
  f.zahlen = {0.33333331f, 1.0f / 3.0f, 0.0f, 0.99f};
  EXPECT_EQ(WaehleSpielerZug(0, f.Quelle()), SpielerZug::Geblockt);
  EXPECT_EQ(WaehleSpielerZug(1, f.Quelle()), SpielerZug::Schlag);
  EXPECT_EQ(WaehleSpielerZug(2, f.Quelle()), SpielerZug::Geblockt);
  EXPECT_EQ(WaehleSpielerZug(2, f.Quelle()), SpielerZug::Schlag);
}

TEST(PruegelRegeln, TorvikAnswersWithFireballsUnblockablesAndTechniques) {
  Folge f;
  // A potion round or a lead of more than 750 gives the fireball without a draw.
  EXPECT_EQ(WaehleTorvikZug(100, 2000, Zaubertrank, 0, f.Quelle()).art, TorvikZug::Feuerball);
  // 1000 minus 249 is 751, just over the line of 750, so no number is drawn here either.
  EXPECT_EQ(WaehleTorvikZug(1000, 249, 0, 0, f.Quelle()).art, TorvikZug::Feuerball);
  EXPECT_EQ(f.gezogen, 0);
  f.zahlen = {0.5f, 0.1f};  // a lead of exactly 750 is not enough
  // The draw 0.5 is not below 0.25, so this is no unblockable move. The draw 0.1 then picks
  // technique 0, which the planned defence 2 does not match.
  EXPECT_EQ(WaehleTorvikZug(1000, 250, 0, 2, f.Quelle()).art, TorvikZug::Technik);

  // Unblockable below 0.25, then heavy below 0.25.
  f.zahlen = {0.2499999f, 0.25f, 0.1f, 0.2499999f};
  // Each unblockable move takes two draws. The first call gets 0.2499999 (unblockable) and 0.25
  // (not heavy), so light. The second gets 0.1 and 0.2499999, so heavy.
  EXPECT_EQ(WaehleTorvikZug(1467, 2434, 0, 0, f.Quelle()).art, TorvikZug::Leicht);
  EXPECT_EQ(WaehleTorvikZug(1467, 2434, 0, 0, f.Quelle()).art, TorvikZug::Schwer);

  // Techniques: a second number picks one of three; the planned defence blocks a match.
  struct Fall { float r; int abwehr; TorvikZug::Art art; int technik; };
  // The boundaries tested are thirds: below 1/3 picks technique 0, from 1/3 to just under 2/3
  // picks 1, and from 0.6666667 picks 2. A matching defence turns the move into Geblockt but keeps
  // the technique number.
  for (const Fall& c : {Fall{0.25f, 0, TorvikZug::Geblockt, 0}, Fall{0.33333331f, 1, TorvikZug::Technik, 0},
                        Fall{1.0f / 3.0f, 1, TorvikZug::Geblockt, 1}, Fall{0.6666666f, 2, TorvikZug::Technik, 1},
                        Fall{0.6666667f, 2, TorvikZug::Geblockt, 2}, Fall{0.99999994f, 0, TorvikZug::Technik, 2}}) {
    // The first draw 0.25 steers away from the unblockable moves, and the second picks the
    // technique.
    f.zahlen = {0.25f, c.r};
    const TorvikZug z = WaehleTorvikZug(1467, 2434, 1, c.abwehr, f.Quelle());
    EXPECT_EQ(z.art, c.art) << c.r;
    EXPECT_EQ(z.technik, c.technik) << c.r;
  }
  // Every case took exactly its two numbers, so none is left over.
  EXPECT_TRUE(f.zahlen.empty());
}

TEST(PruegelRegeln, DamageRoundsHalvesToEven) {
  EXPECT_EQ(Schaden(480, 0.0f), 480);
  // 480 + 0.125 * 100 = 492.5, which rounds to the even 492. Below, 517.5 rounds up to the even
  // 518.
  EXPECT_EQ(Schaden(480, 0.125f), 492);  // 492.5
  EXPECT_EQ(Schaden(480, 0.375f), 518);  // 517.5
  EXPECT_EQ(Schaden(1100, 0.5f), 1150);
  // The largest float below 1 gives 99.999994 extra, which rounds to the full 100.
  EXPECT_EQ(Schaden(10, 0.99999994f), 110);
  for (int basis : {480, 1100, 950, 10, 300, 280}) {
    EXPECT_EQ(Schaden(basis, 0.0f), basis);
    EXPECT_EQ(Schaden(basis, 0.99999994f), basis + 100);
  }
}

TEST(PruegelRegeln, CountersStepByFiveThenByOne) {
  std::vector<int32_t> hoch;
  // Each pass records the next value and then advances a by the same step, so hoch holds every
  // value after 1317 up to 1467.
  for (int32_t a = 1317; a != 1467; a = ZaehlSchritt(a, 1467)) hoch.push_back(ZaehlSchritt(a, 1467));
  // The gap of 150 is closed by 5 while more than 5 remains (1317 up to 1462, 29 steps), then by 1
  // for the last 5.
  ASSERT_EQ(hoch.size(), 34u);  // 29 steps of 5 and 5 of 1
  EXPECT_EQ(hoch[0], 1322);
  EXPECT_EQ(hoch[28], 1462);
  EXPECT_EQ(hoch[29], 1463);
  EXPECT_EQ(hoch.back(), 1467);
  // Counting down follows the same rule: a gap of 5 moves by 1 (5 to 4), and a gap of 6 still
  // moves by 5 (6 to 1).
  EXPECT_EQ(ZaehlSchritt(100, 0), 95);
  EXPECT_EQ(ZaehlSchritt(5, 0), 4);
  EXPECT_EQ(ZaehlSchritt(6, 0), 1);
}

// ---- The window --------------------------------------------------------------------------

std::string Spieldaten() {
  return testing_support::BuildFolder() + "\\games\\";
}

// Compares pixels only, against the file loaded anew from DatenPfad; false when either picture is
// missing.
bool Zeigt(const rt::PicturePtr& bild, const std::string& datei) {
  rt::PicturePtr soll = rt::LoadPicture(DatenPfad + datei);
  return bild && soll && bild->pixels == soll->pixels;
}

class Pruegel : public ::testing::Test {
 protected:
  // Entries start with a kind letter: "B" a picture, "S" a sound, "T" a text, "W" a pause in
  // milliseconds.
  std::vector<std::string> spur;    // pictures, sounds and texts
  std::vector<std::string> ablauf;  // and the pauses between them
  std::string altDaten;

  void SetUp() override {
    rt::UseVirtualClock();
    rt::Randomize(1);
    // DatenPfad is shared engine state, so the old value is restored in TearDown for the other
    // tests.
    altDaten = DatenPfad;
    DatenPfad = Spieldaten();
    ASSERT_FALSE(DatenPfad.empty());
    // Every test's fight reports through this hook, which fills both logs. Each entry is expected
    // to be non-empty, since its first character is read.
    Prügel().Protokoll = [this](const std::string& e) {
      ablauf.push_back(e);
      if (e[0] != 'W') spur.push_back(e);
    };
  }
  void TearDown() override {
    Prügel().Unload();
    Prügel().Protokoll = nullptr;
    DatenPfad = altDaten;
    // Clears the outcome the fight left, so the next test starts from an empty result.
    SpielErgebnis = Ergebnis();
  }

  // The window reads its parameter from SpielErgebnis when it loads, so the value must be set
  // before Show. Unloading first makes each Show a fresh load.
  static TPrügel& Oeffne(const std::string& parameter) {
    SpielErgebnis = parameter;
    Prügel().Unload();
    Prügel().Show();
    return Prügel();
  }
  // Picks go through Image1 by index: 0 to 2 are moves, 3 is the potion, and 4 takes back the last
  // pick, as the tests below use them. Defences follow the six attacks as further picks.
  static void Plane(const std::vector<int>& angriffe, const std::vector<int>& abwehren) {
    for (int a : angriffe) Prügel().Image1_Click(a);
    for (int a : abwehren) Prügel().Image1_Click(a);
  }
  bool Gesehen(const std::string& eintrag) const {
    for (const auto& e : spur)
      if (e == eintrag) return true;
    return false;
  }
  // "G" won, "V" lost, "S" the final attack, "" none.
  std::string Ende() const {
    for (const auto& e : spur) {
      if (e == "B KampfG.jpg") return "G";
      if (e == "B KampfV.jpg") return "V";
      if (e == "B KampfTK34.jpg") return "S";
    }
    return "";
  }
};

TEST_F(Pruegel, ThePotionIsOfferedOnlyForTheParameter) {
  EXPECT_FALSE(Oeffne("").Image1[3].Visible());
  EXPECT_FALSE(Oeffne("ZAUBERTRANK X").Image1[3].Visible());
  // Only the potion's visibility and HatZaubertrank are checked for a numeric parameter.
  EXPECT_FALSE(Oeffne("1").HatZaubertrank);
  for (const char* p : {"ZAUBERTRANK", "  zauberTrank "}) {
    TPrügel& f = Oeffne(p);
    EXPECT_TRUE(f.Image1[3].Visible()) << p;
    EXPECT_TRUE(f.HatZaubertrank);
    // Read before the outcome starts out as a loss.
    EXPECT_TRUE(SpielErgebnis.IstWahrheit());
    EXPECT_FALSE(SpielErgebnis.AlsWahrheit());
  }
  TPrügel& f = Oeffne("ZAUBERTRANK");
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(Zeigt(f.Image1[i - 1].Picture, "pr\xFCgels" + std::to_string(i) + ".bmp")) << i;
  EXPECT_FALSE(f.Command1.Visible());
  EXPECT_FALSE(f.Frame1.Visible());
}

TEST_F(Pruegel, PlanningWithUndoAtTheTurningPoints) {
  TPrügel& f = Oeffne("");
  // Undo with no pick leaves the count at 0 and does not go negative.
  f.Image1_Click(4);  // nothing to undo
  EXPECT_EQ(f.AnzahlGewaehlt, 0);

  Plane({0, 1, 2, 0, 1}, {});
  EXPECT_TRUE(Zeigt(f.Image2[4].Picture, "pr\xFCgels2.bmp"));
  // At six picks the buttons switch to the defence pictures, and the potion button is hidden while
  // defences are planned.
  f.Image1_Click(2);  // the sixth attack: the defences come
  EXPECT_EQ(f.AnzahlGewaehlt, 6);
  EXPECT_EQ(f.Angriffe, (std::array<int32_t, 6>{0, 1, 2, 0, 1, 2}));
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(Zeigt(f.Image1[i - 1].Picture, "pr\xFCgelb" + std::to_string(i) + ".bmp"));
  EXPECT_TRUE(Zeigt(f.Image1[4].Picture, "pr\xFCgels5.bmp"));
  EXPECT_FALSE(f.Image1[3].Visible());

  // Undo across the turning point clears the sixth attack to -1 and its picture, and restores the
  // attack pictures.
  f.Image1_Click(4);  // 6 -> 5: back to the attacks
  EXPECT_EQ(f.AnzahlGewaehlt, 5);
  EXPECT_EQ(f.Angriffe[5], -1);
  EXPECT_FALSE(f.Image2[5].Picture);
  EXPECT_TRUE(Zeigt(f.Image1[0].Picture, "pr\xFCgels1.bmp"));
  EXPECT_FALSE(f.Image1[3].Visible());  // no potion in this game

  // One more attack makes six, then five defences make 11, one short of showing the start button.
  Plane({2}, {2, 1, 0, 0, 1});
  EXPECT_FALSE(f.Command1.Visible());
  f.Image1_Click(2);
  EXPECT_EQ(f.AnzahlGewaehlt, 12);
  EXPECT_TRUE(f.Command1.Visible());
  EXPECT_EQ(f.Abwehren, (std::array<int32_t, 6>{2, 1, 0, 0, 1, 2}));
  EXPECT_TRUE(Zeigt(f.Image3[5].Picture, "pr\xFCgelb3.bmp"));

  f.Image1_Click(0);  // a thirteenth pick changes nothing
  EXPECT_EQ(f.AnzahlGewaehlt, 12);
  EXPECT_EQ(f.Abwehren[5], 2);

  // The eleventh pick stays; only the twelfth defence is cleared to -1.
  f.Image1_Click(4);  // 12 -> 11: the button goes, the defences stay
  EXPECT_EQ(f.AnzahlGewaehlt, 11);
  EXPECT_FALSE(f.Command1.Visible());
  EXPECT_EQ(f.Abwehren[5], -1);
  EXPECT_FALSE(f.Image3[5].Picture);
  EXPECT_TRUE(Zeigt(f.Image1[0].Picture, "pr\xFCgelb1.bmp"));
}

TEST_F(Pruegel, ThePotionIsPickedOnceAndUndoBringsItBack) {
  TPrügel& f = Oeffne("ZAUBERTRANK");
  // The potion as second pick is stored as Zaubertrank in Angriffe[1], and HatZaubertrank drops at
  // once.
  Plane({1, 3}, {});
  EXPECT_FALSE(f.Image1[3].Visible());
  EXPECT_FALSE(f.HatZaubertrank);
  EXPECT_EQ(f.Angriffe[1], Zaubertrank);
  EXPECT_TRUE(Zeigt(f.Image2[1].Picture, "pr\xFCgels4.bmp"));

  // Four attacks bring the count to six and into the defences; undo brings it back to five without
  // restoring the potion.
  Plane({0, 0, 0, 0}, {});  // into the defences and back: still gone
  EXPECT_FALSE(f.Image1[3].Visible());
  f.Image1_Click(4);
  EXPECT_EQ(f.AnzahlGewaehlt, 5);
  EXPECT_FALSE(f.Image1[3].Visible());

  // Three more undos bring the count to two, with the potion still the latest remaining pick.
  for (int i = 0; i < 3; ++i) f.Image1_Click(4);
  EXPECT_EQ(f.AnzahlGewaehlt, 2);
  EXPECT_FALSE(f.Image1[3].Visible());
  f.Image1_Click(4);  // the potion's own pick taken back
  EXPECT_TRUE(f.Image1[3].Visible());
  EXPECT_TRUE(f.HatZaubertrank);
  EXPECT_EQ(f.Angriffe[1], -1);

  // Undoing the sixth pick brings back the potion button with the attacks when it is unused.
  Plane({0, 0, 0, 0, 0}, {});
  EXPECT_FALSE(f.Image1[3].Visible());
  f.Image1_Click(4);
  EXPECT_TRUE(f.Image1[3].Visible());
}

TEST_F(Pruegel, CountersPaceTheirStepsAndNeverGoBelowZero) {
  TPrügel& f = Oeffne("");
  f.AnzeigeK = 1317;
  f.EnergieK = 1467;
  WarteFrame(0);
  uint64_t start = rt::timeGetTime();
  f.ShowEnergieK();
  EXPECT_EQ(f.AnzeigeK, 1467);
  EXPECT_EQ(f.Label1[0].Caption, "Krakel 1467");
  // 34 steps (29 of 5 and 5 of 1), each paced 20 ms on the virtual clock.
  EXPECT_EQ(rt::timeGetTime() - start, 34u * 20);

  f.AnzeigeT = 100;
  // A negative energy is clamped to 0 first, so the display counts 100 down to 0 rather than to
  // -40.
  f.EnergieT = -40;
  start = rt::timeGetTime();
  f.ShowEnergieT();
  EXPECT_EQ(f.EnergieT, 0);
  EXPECT_EQ(f.AnzeigeT, 0);
  EXPECT_EQ(f.Label1[1].Caption, "0 Torvik");
  EXPECT_EQ(rt::timeGetTime() - start, 24u * 20);  // 19 steps of 5, then 5 of 1

  start = rt::timeGetTime();
  // With display equal to energy, no step runs and no time passes, and the caption is not
  // rewritten, as the "x" check below shows.
  f.ShowEnergieT();  // equal: at once, the caption untouched
  EXPECT_EQ(rt::timeGetTime(), start);
  f.Label1[1].Caption = "x";
  f.ShowEnergieT();
  EXPECT_EQ(f.Label1[1].Caption, "x");
}

TEST_F(Pruegel, TextsStandCentredOverTheirShadow) {
  TPrügel& f = Oeffne("");
  f.Picture1.SetPicture(nullptr);
  f.PrintText("Fight!", 2);
  EXPECT_EQ(f.Picture1.font.size, 48.0f);
  EXPECT_EQ(f.Picture1.font.name, "Arial");
  std::set<rt::Color> farben;
  // Starts outside the 641 by 425 box so the first inked pixel sets both edges.
  int links = 641, rechts = -1;
  for (int y = 0; y < 425; ++y)
    for (int x = 0; x < 641; ++x) {
      const rt::Color c = f.Picture1.Point(float(x), float(y));
      // Colour 0 is the background after clearing the picture; everything else is text or shadow.
      if (c == 0) continue;
      farben.insert(c);
      links = std::min(links, x), rechts = std::max(rechts, x);
    }
  EXPECT_TRUE(farben.count(rt::RGB(255, 255, 255)));
  EXPECT_TRUE(farben.count(rt::RGB(128, 128, 128)));
  // Centred, with the shadow 5 pixels further right.
  EXPECT_NEAR((links + rechts - 5) / 2.0, 320, 6);

  f.Picture1.SetPicture(nullptr);
  // Two kinds of text drawn on the same cleared picture: the scan below must find bright and half
  // tones of both red and blue.
  f.PrintText("MMMMMM", 0);
  f.PrintText("i", 1);  // narrow, so the red stays in sight around it
  farben.clear();
  for (int y = 0; y < 425; ++y)
    for (int x = 0; x < 641; ++x) farben.insert(f.Picture1.Point(float(x), float(y)));
  for (rt::Color c : {rt::RGB(255, 0, 0), rt::RGB(128, 0, 0), rt::RGB(0, 0, 255), rt::RGB(0, 0, 128)})
    EXPECT_TRUE(farben.count(c)) << std::hex << c;
}

// A fight to its end: the plan goes in, the trail of pictures, sounds and texts comes out.
TEST_F(Pruegel, EveryEndingComesWithItsOutcome) {
  std::set<std::string> enden;
  // Tries up to 60 seeds and stops early once all three endings have occurred.
  for (int saat = 1; saat <= 60 && enden.size() < 3; ++saat) {
    SCOPED_TRACE("seed " + std::to_string(saat));
    spur.clear();
    TPrügel& f = Oeffne("");
    // Seeded after the window has loaded, so the fight's draws start from this seed.
    rt::Randomize(saat);
    Plane({0, 1, 2, 0, 1, 2}, {1, 1, 0, 2, 0, 1});
    // The whole fight runs inside this call and unloads the window at its end, so the checks below
    // see the final state.
    f.Command1_Click();
    const std::string ende = Ende();
    enden.insert(ende);
    EXPECT_FALSE(f.Loaded());
    EXPECT_FALSE(f.RM.Enabled());
    ASSERT_GE(spur.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(spur.begin(), spur.begin() + 6),
              (std::vector<std::string>{"B Kampfs0.jpg", "B Kampfs1.jpg", "T Get Ready!", "B Kampf0.jpg",
                                        "T Fight!", "B Kampf0.jpg"}));
    // Both counters have caught up with their energies by the time the fight ends.
    EXPECT_EQ(f.AnzeigeT, f.EnergieT);
    EXPECT_EQ(f.AnzeigeK, f.EnergieK);
    if (ende == "G") {
      EXPECT_EQ(f.EnergieT, 0);
      EXPECT_GT(f.EnergieK, 0);
      EXPECT_TRUE(SpielErgebnis.AlsWahrheit());
      EXPECT_EQ(spur.back(), "T Krakix wins!");
    } else if (ende == "V") {
      EXPECT_EQ(f.EnergieK, 0);
      EXPECT_GT(f.EnergieT, 0);
      EXPECT_FALSE(SpielErgebnis.AlsWahrheit());
      EXPECT_EQ(spur.back(), "S TorvikF24a.wav");
    } else {
      ASSERT_EQ(ende, "S");
      EXPECT_GT(f.EnergieK, 0);
      EXPECT_GT(f.EnergieT, 0);
      EXPECT_FALSE(SpielErgebnis.AlsWahrheit());
      EXPECT_TRUE(Gesehen("S Tesla.wav"));
      EXPECT_EQ(spur.back(), "T Torvik wins!");
      // The final attack must leave the picture box's draw mode back at copy pen.
      EXPECT_EQ(f.Picture1.DrawMode, rt::vbCopyPen);
    }
    // A guard never costs energy: the next texts are no hits.
    for (size_t i = 0; i + 1 < spur.size(); ++i)
      if (spur[i] == "T Guard") {
        EXPECT_EQ(spur[i + 1].substr(0, 2), "B ") << i;
      }
  }
  EXPECT_EQ(enden, (std::set<std::string>{"G", "V", "S"}));
}

// Steps of the fight as the trail shows them. "{n}" stands for a damage from n to n + 100.
using Schritte = std::vector<std::string>;

// A "{n}" in the expected text matches a whole number from n to n + 100 between the same prefix
// and suffix. For example, "T 517 HP" matches "T {480} HP": prefix "T ", suffix " HP", 517 lies in
// 480..580.
bool Gleich(const std::string& ist, const std::string& soll) {
  const size_t auf = soll.find('{');
  if (auf == std::string::npos) return ist == soll;
  const size_t zu = soll.find('}');
  const std::string vor = soll.substr(0, auf), nach = soll.substr(zu + 1);
  // Requires at least one character between prefix and suffix, so an empty number never reaches
  // stoi.
  if (ist.size() <= vor.size() + nach.size() || ist.compare(0, vor.size(), vor) != 0 ||
      ist.compare(ist.size() - nach.size(), nach.size(), nach) != 0)
    return false;
  const std::string zahl = ist.substr(vor.size(), ist.size() - vor.size() - nach.size());
  // Only digits pass, so stoi below never sees a sign or other text.
  if (zahl.find_first_not_of("0123456789") != std::string::npos) return false;
  const int basis = std::stoi(soll.substr(auf + 1, zu - auf - 1)), d = std::stoi(zahl);
  return d >= basis && d <= basis + 100;
}

// Moves pos past the steps when the trail goes on with exactly them.
bool Folgt(const Schritte& ablauf, size_t& pos, const Schritte& soll) {
  // pos must not exceed the log's size; otherwise the unsigned difference wraps.
  if (ablauf.size() - pos < soll.size()) return false;
  for (size_t k = 0; k < soll.size(); ++k)
    if (!Gleich(ablauf[pos + k], soll[k])) return false;
  // Only a full match advances pos; a failed one leaves it for the next alternative.
  pos += soll.size();
  return true;
}

// Concatenates step lists, so sequences can be built from pieces.
Schritte operator+(Schritte a, const Schritte& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// n copies of one step, for the runs of equal pauses.
Schritte Mal(int n, const std::string& s) { return Schritte(size_t(n), s); }

// Every move, ending and pause of the fight in its order, whatever chance picks; seeds are
// tried until each kind of move has been seen.
TEST_F(Pruegel, EveryMoveShowsItsPicturesSoundsAndPausesInOrder) {
  const Schritte eroeffnung = {"W 1", "B Kampfs0.jpg", "B Kampfs1.jpg", "T Get Ready!", "W 2000",
                               "B Kampf0.jpg", "T Fight!", "W 2000"};
  const Schritte zugbeginn = {"B Kampf0.jpg", "W 2000"};
  Schritte trank = {"T Zaubertrank", "W 2000", "B KampfKK0.jpg", "W 500", "S schluck.wav", "W 1500", "S s_kampf2.wav"};
  for (int j = 1; j <= 9; ++j) trank = trank + Schritte{"B KampfKK" + std::to_string(j) + ".jpg", "W 500"};
  // trank.end() - 4 lands just before "B KampfKK8.jpg" in the list built so far.
  trank.insert(trank.end() - 4, "S bionic.wav");  // after the eighth picture's pause
  trank = trank + Schritte{"B KampfKK10.jpg", "S schlag2.wav", "T ULTIMATE! {1100} HP"};
  // The picture number is 1 to 3 for the player's moves (attack + 1) and 4 to 6 for Torvik's
  // (defence + 4).
  auto abgewehrt = [](int bild) {
    return Schritte{"B Kampf" + std::to_string(bild) + "1.jpg", "S block.wav", "W 2000", "B Kampf0.jpg", "T Guard",
                    "W 2000"};
  };
  auto schlag = [](int a) {
    return Schritte{"B Kampf" + std::to_string(a + 1) + "0.jpg", "S schlag2.wav", "W 2000", "B KampfT.jpg",
                    "S TorvikF22a.wav", "T {480} HP"};
  };
  const Schritte feuerball = Schritte{"T Fireball", "W 2000", "B KampfTK0.jpg", "S hadoken.wav"} + Mal(41, "W 15") +
                             Mal(34, "W 10") + Schritte{"B KampfH.jpg", "S s_kampf1.wav", "T AWESOME! {950} HP"};
  const Schritte leicht = {"T Unblockable", "W 2000", "B KampfTK1.jpg", "S boing.wav", "W 2000", "S s_kampf1.wav",
                           "T NICE! {10} HP", "W 1800"};
  const Schritte schwer = {"T Unblockable", "W 2000", "B KampfTK20.jpg", "W 2000", "B KampfTK21.jpg", "S schlag.wav",
                           "W 2000", "S s_kampf1.wav", "T WOW! {300} HP", "W 1200"};
  // Techniques 0 and 1 show Kampf40 and Kampf50 and the hit picture; technique 2 has its own two
  // pictures and shorter pauses.
  auto technik = [](int k) {
    const std::string n = std::to_string(k + 4);
    const Schritte ende = {"S s_kampf1.wav", "T {280} HP"};
    if (k == 2) return Schritte{"B Kampf600.jpg", "W 1000", "B Kampf601.jpg", "S Schlag.wav", "W 1000"} + ende;
    return Schritte{"B Kampf" + n + "0.jpg", "S Schlag.wav", "W 2000", "B KampfH.jpg"} + ende;
  };
  const Schritte gewonnen = {"B KampfG.jpg", "S TorvikF23a.wav", "W 2000", "T Krakix wins!", "W 2000"};
  const Schritte verloren = {"B KampfV.jpg", "S s_kampf1.wav", "W 2000", "T Torvik wins!", "S TorvikF24a.wav", "W 2000"};
  const Schritte schluss = Schritte{"B KampfTK30.jpg", "T Final Attack!", "W 2000", "S Tesla.wav", "W 1000",
                                    "B KampfTK31.jpg"} +
                           Mal(10, "W 100") +
                           Schritte{"B KampfTK32.jpg", "W 2000", "B KampfTK33.jpg", "W 1000", "B KampfTK34.jpg",
                                    "S TorvikF25a.wav", "W 2000", "T Torvik wins!", "W 2000"};

  // The thirteen kinds of step the seeds must show between them before the loop stops.
  const std::set<std::string> alle = {"trank", "abgewehrt", "schlag", "feuerball", "leicht", "schwer",
                                      "torvik abgewehrt", "technik 0", "technik 1", "technik 2",
                                      "gewonnen", "verloren", "schluss"};
  std::set<std::string> gesehen;
  for (int saat = 1; saat <= 80 && gesehen != alle; ++saat) {
    SCOPED_TRACE("seed " + std::to_string(saat));
    // Even seeds plan the potion as second attack and odd seeds plan none, so both kinds of fight
    // are covered.
    const bool mitTrank = saat % 2 == 0;
    const std::array<int32_t, 6> angriffe = mitTrank ? std::array<int32_t, 6>{0, 3, 1, 2, 0, 1}
                                                     : std::array<int32_t, 6>{0, 1, 2, 0, 1, 2};
    const std::array<int32_t, 6> abwehren = {1, 1, 0, 2, 0, 1};
    ablauf.clear();
    TPrügel& f = Oeffne(mitTrank ? "ZAUBERTRANK" : "");
    rt::Randomize(saat);
    Plane(std::vector<int>(angriffe.begin(), angriffe.end()), std::vector<int>(abwehren.begin(), abwehren.end()));
    f.Command1_Click();
    // The counters' paced steps are theirs, not the fight's.
    std::erase(ablauf, "W 20");

    size_t pos = 0;
    // Which of the steps the trail goes on with; none is a failure shown from there.
    auto eines = [&](const std::vector<std::pair<std::string, Schritte>>& moeglich) {
      for (const auto& [name, schritte] : moeglich)
        if (Folgt(ablauf, pos, schritte)) {
          gesehen.insert(name);
          return true;
        }
      std::string rest;
      for (size_t k = pos; k < ablauf.size() && k < pos + 12; ++k) rest += ablauf[k] + " | ";
      ADD_FAILURE() << "unexpected at step " << pos << ": " << rest;
      return false;
    };
    ASSERT_TRUE(Folgt(ablauf, pos, eroeffnung));
    bool ende = false;
    // At most six rounds: the player's move and a possible win, then Torvik's answer and a
    // possible loss.
    for (int i = 0; i <= 5 && !ende; ++i) {
      const int a = angriffe[size_t(i)], b = abwehren[size_t(i)];
      ASSERT_TRUE(Folgt(ablauf, pos, zugbeginn)) << "round " << i;
      if (a == Zaubertrank) {
        ASSERT_TRUE(eines({{"trank", trank}}));
      } else {
        ASSERT_TRUE(eines({{"abgewehrt", abgewehrt(a + 1)}, {"schlag", schlag(a)}}));
      }
      if (Folgt(ablauf, pos, gewonnen)) {
        gesehen.insert("gewonnen");
        ende = true;
        break;
      }
      ASSERT_TRUE(Folgt(ablauf, pos, zugbeginn)) << "round " << i;
      // A potion round allows only the fireball, matching the rule tested in PruegelRegeln.
      std::vector<std::pair<std::string, Schritte>> torvik = {{"feuerball", feuerball}};
      if (a != Zaubertrank) {
        torvik.push_back({"leicht", leicht});
        torvik.push_back({"schwer", schwer});
        torvik.push_back({"torvik abgewehrt", abgewehrt(b + 4)});
        // The technique equal to the planned defence shows as "torvik abgewehrt" instead, so it is
        // left out here.
        for (int k = 0; k < 3; ++k)
          if (k != b) torvik.push_back({"technik " + std::to_string(k), technik(k)});
      }
      ASSERT_TRUE(eines(torvik)) << "round " << i;
      if (Folgt(ablauf, pos, verloren)) {
        gesehen.insert("verloren");
        ende = true;
      }
    }
    // Six rounds with both still standing end in the final attack.
    if (!ende) {
      ASSERT_TRUE(eines({{"schluss", schluss}}));
    }
    // Nothing may be logged after the ending.
    EXPECT_EQ(pos, ablauf.size()) << "steps after the ending";
  }
  EXPECT_EQ(gesehen, alle);
}

TEST_F(Pruegel, APotionRoundAlwaysDrawsTheFireball) {
  for (int saat = 1; saat <= 4; ++saat) {
    spur.clear();
    TPrügel& f = Oeffne("ZAUBERTRANK");
    rt::Randomize(saat);
    Plane({0, 3, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0});
    f.Command1_Click();
    size_t i = 0;
    while (i < spur.size() && spur[i] != "T Zaubertrank") ++i;
    ASSERT_LT(i, spur.size());
    std::vector<std::string> texte;
    for (size_t j = i; j < spur.size() && texte.size() < 3; ++j)
      if (spur[j][0] == 'T') texte.push_back(spur[j]);
    ASSERT_EQ(texte.size(), 3u);
    EXPECT_EQ(texte[1].substr(0, 12), "T ULTIMATE! ");
    EXPECT_EQ(texte[2], "T Fireball");
    EXPECT_TRUE(Gesehen("S bionic.wav"));
    EXPECT_TRUE(Gesehen("B KampfKK10.jpg"));
  }
}

TEST_F(Pruegel, ClosingTheWindowStopsTheFightAsALoss) {
  TPrügel& f = Oeffne("");
  Plane({0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0});
  // Replaces the fixture's hook for this test only: the close is posted when "T Fight!" is logged
  // and is taken up during the next pause.
  f.Protokoll = [this, &f](const std::string& e) {
    spur.push_back(e);
    if (e == "T Fight!") rt::PostClose(f);
  };
  SpielErgebnis = true;  // whatever stood there, a closed fight is lost
  f.Command1_Click();
  EXPECT_FALSE(f.Loaded());
  EXPECT_FALSE(f.RM.Enabled());
  EXPECT_FALSE(SpielErgebnis.AlsWahrheit());
  // Nothing after the close reached the log, so the fight stopped at that point.
  EXPECT_EQ(spur.back(), "T Fight!");
  // The music is closed: its device answers no more.
  std::string antwort(200, ' ');
  // A nonzero answer from mciSendString is an error, so the alias no longer exists.
  EXPECT_NE(rt::mciSendString("status vbSong position", &antwort, 200), 0);
}

// Through the hand-over, as a script starts it: clicks plan the fight, the button starts it.
TEST_F(Pruegel, AScriptStartsTheFightAndGetsItsOutcome) {
  // The registered minigame windows are shared, so they are saved here and restored at the end.
  const Minispiele alt = MinispielFenster();
  MinispieleAnmelden();
  // Loading once places the controls at their design positions, which the clicks below aim at.
  Oeffne("").Unload();  // the design places the buttons where the clicks go
  auto klick = [](rt::Control& c) {
    int x = c.Left() + c.Width() / 2, y = c.Top() + c.Height() / 2;
    rt::PostMouse(Prügel(), 1, rt::vbLeftButton, x, y);
    rt::PostMouse(Prügel(), 2, rt::vbLeftButton, x, y);
  };
  // Queued clicks, handled once the script runs the window: attacks 0, potion, 1, 2, 0, 1, then
  // defences 0, 1, 2, 0, 1, 2.
  for (int i : {0, 3, 1, 2, 0, 1, 0, 1, 2, 0, 1, 2}) klick(Prügel().Image1[i]);
  klick(Prügel().Command1);
  Merker.fill("");
  rt::Randomize(3);
  // Game name, flag and parameter, separated by commas, with stray spaces and lower case that must
  // still be accepted.
  const bool gewonnen = StarteMinispiel("pr\xFCgel , sieg, zaubertrank ");
  EXPECT_EQ(Prügel().Angriffe, (std::array<int32_t, 6>{0, 3, 1, 2, 0, 1}));
  EXPECT_EQ(Prügel().Abwehren, (std::array<int32_t, 6>{0, 1, 2, 0, 1, 2}));
  EXPECT_FALSE(Prügel().Loaded());
  EXPECT_FALSE(Ende().empty());
  EXPECT_EQ(gewonnen, Ende() == "G");
  // The flag is set exactly when the fight is won.
  EXPECT_EQ(MerkerTesten("SIEG"), gewonnen);

  // Closed while planning: lost, and the flag is cleared.
  MerkerSetzen("SIEG");
  // The close is queued before the start, so it arrives while the fight is still being planned.
  rt::PostClose(Prügel());
  EXPECT_FALSE(StarteMinispiel("PR\xDCGEL,SIEG,ZAUBERTRANK"));
  EXPECT_FALSE(MerkerTesten("SIEG"));
  Merker.fill("");
  MinispielFenster() = alt;
}

TEST_F(Pruegel, MissingPicturesAndSoundsEndNothing) {
  // An empty scratch folder, so no picture or sound can be found.
  const std::string leer = testing_support::MakeScratchFolder("pruegel");
  ASSERT_FALSE(leer.empty());
  // DatenPfad takes a Windows-style path, so the host path is converted.
  DatenPfad = rt::WinPath(leer + "/");
  TPrügel& f = Oeffne("ZAUBERTRANK");
  for (const rt::ImageBox& b : f.Image1) {
    ASSERT_TRUE(b.Picture);  // a plain stand-in, still there to click
    EXPECT_EQ(b.Width(), 65);
  }
  // Potion first, then a full plan; the fight must still reach an ending with every file missing.
  Plane({3, 0, 1, 2, 0, 1}, {0, 1, 2, 0, 1, 2});
  f.Command1_Click();
  EXPECT_FALSE(f.Loaded());
  EXPECT_FALSE(Ende().empty());
  testing_support::RemoveScratchFolder(leer);
}

}  // namespace
