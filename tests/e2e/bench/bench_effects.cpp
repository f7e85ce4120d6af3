// What the scene's effects cost under a real display: the zooms in and out, the fades to white
// and back and the shake, each run several times on the observatory's picture, then the first
// 20 seconds of the credits roll (the title dissolving while the first lines are typed). Reports
// for each the processor time of one core (getrusage) and how well the frames keep their 16 ms
// pace. Needs the sample content beside the program (the build folder).
//   e2e_bench_effects [repeats]
// Exit 0 when everything stays under 15% of a core and the median frame is within 1 ms of 16 ms.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/effects.h"
#include "engine/form1.h"
#include "engine/shared.h"
#include "engine/state.h"
#include "runtime/forms.h"
#include "runtime/pump_hooks.h"
#include "runtime/system.h"
#include "tests/e2e/bench/messung.h"

namespace {

struct Ergebnisse {
  std::string name;
  double prozent = 0, median = 0, p95 = 0, laengster = 0, mittel = 0;
  size_t frames = 0, innen = 0;
};

Ergebnisse Werte(const std::string& name, const std::vector<double>& abstand, double cpu, double wand) {
  Ergebnisse e;
  e.name = name;
  e.prozent = wand > 0 ? 100.0 * cpu / wand : 0;
  e.frames = abstand.size();
  if (abstand.empty()) return e;
  std::vector<double> ab;
  double summe = 0;
  for (double a : abstand) {
    ab.push_back(std::fabs(a - 16));
    summe += a;
    e.laengster = std::max(e.laengster, a);
  }
  std::sort(ab.begin(), ab.end());
  e.median = ab[ab.size() / 2];
  e.p95 = ab[ab.size() * 95 / 100];
  e.innen = size_t(std::count_if(ab.begin(), ab.end(), [](double d) { return d < 1.0; }));
  e.mittel = summe / double(abstand.size());
  return e;
}

void Zeige(const Ergebnisse& e) {
  std::printf("%-14s %6.2f%% of one core; %zu frames %.3f ms apart on average, %zu within 1 ms of 16 ms, "
              "median off by %.3f, 95%% within %.3f, longest %.3f\n",
              e.name.c_str(), e.prozent, e.frames, e.mittel, e.innen, e.median, e.p95, e.laengster);
}

// Runs one effect `mal` times; frames are the effect's own (between its frames' draws).
Ergebnisse Effekt(const std::string& name, int mal, const std::function<void()>& lauf) {
  std::vector<double> abstand;
  double cpu = 0, wand = 0;
  for (int k = 0; k < mal; ++k) {
    double letzter = -1;
    EffektTakt::NachFrame = [&] {
      const double jetzt = NowMs();
      if (letzter >= 0) abstand.push_back(jetzt - letzter);
      letzter = jetzt;
    };
    const double c0 = CpuSeconds(), w0 = NowMs();
    lauf();
    cpu += CpuSeconds() - c0;
    wand += (NowMs() - w0) / 1e3;
    EffektTakt::NachFrame = nullptr;
    // The room again, with a pause between the runs.
    Form1().BildLaden(GrafikPfad + "sternwarte.jpg");
    WarteFrame(0);
    WarteFrame(100);
  }
  return Werte(name, abstand, cpu, wand);
}

}  // namespace

int main(int argc, char** argv) {
  const int mal = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 50) : 5;
  // A room of its own, the observatory's picture without scripts; the sample content for the
  // rest (the scene window keeps folders that are set).
  const std::filesystem::path ordner =
      std::filesystem::temp_directory_path() / ("norvalde_bench_effects_" + std::to_string(::getpid()));
  std::filesystem::create_directories(ordner);
  RaumPfad = SoundPfad = rt::WinPath(ordner.string()) + "\\";
  const std::string b = rt::AppPath() + "\\";
  GrafikPfad = b + "graphics\\";
  DatenPfad = b + "games\\";
  MusikPfad = b + "musics\\";
  rt::WriteFileBytes(RaumPfad + "Bench.lsd", "sternwarte.jpg,-1,-1,-1");
  SpielErgebnis = "Bench.lsd";
  TForm1& f = Form1();
  f.Beenden = [] {};
  f.Show();
  WarteFrame(0);
  WarteFrame(500);

  std::vector<Ergebnisse> alle;
  alle.push_back(Effekt("zoom in", mal, [&] {
    int32_t x1 = 430, y1 = 45, x2 = 550, y2 = 125;
    f.ZoomIN(x1, y1, x2, y2);
  }));
  alle.push_back(Effekt("zoom out", mal, [&] {
    int32_t x1 = 430, y1 = 45, x2 = 550, y2 = 125;
    f.ZoomOUT(x1, y1, x2, y2);
  }));
  alle.push_back(Effekt("fade to white", mal, [&] { f.BlendWeiß(); }));
  alle.push_back(Effekt("fade back", mal, [&] { f.BlendWeißOut(); }));
  alle.push_back(Effekt("shake", mal, [&] { f.Ruckel(); }));

  // The credits: their frames are WarteFrame's, told apart by the frame mark; closed after 20 s.
  {
    std::vector<double> abstand;
    uint64_t marke = LetzterFrame();
    double letzter = -1, c0 = 0, w0 = 0;
    const int haken = rt::AddPumpHook([&](uint64_t) {
      if (LetzterFrame() != marke) {
        marke = LetzterFrame();
        const double jetzt = NowMs();
        if (letzter >= 0) abstand.push_back(jetzt - letzter);
        letzter = jetzt;
        if (jetzt - w0 > 20000) rt::PostClose(Form1());
      }
      return UINT64_MAX;
    });
    c0 = CpuSeconds();
    w0 = NowMs();
    f.Abspann();
    const double cpu = CpuSeconds() - c0, wand = (NowMs() - w0) / 1e3;
    rt::RemovePumpHook(haken);
    alle.push_back(Werte("credits", abstand, cpu, wand));
  }
  rt::ShutdownRuntime();
  std::filesystem::remove_all(ordner);

  bool gut = true;
  for (const Ergebnisse& e : alle) {
    Zeige(e);
    gut = gut && e.frames > 10 && e.prozent < 15.0 && e.median < 1.0;
  }
  return gut ? 0 : 1;
}
