// What waiting costs: a two-second event-pumping wait with nothing happening (CPU time of one
// core, from getrusage) and the accuracy of 16 ms frame waits (DoEvents + WaitForEvent to a
// mark, as the frame loops do). Needs a display (runs under Xvfb in the end-to-end check).
//   e2e_bench_wait [frames]
// Exit 0 when the idle wait stays under 5% of a core and the median frame wait returns within
// 1 ms of its mark (single late frames come from a busy machine's scheduler, not the wait).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "runtime/forms.h"
#include "runtime/system.h"
#include "tests/e2e/bench/messung.h"

namespace {

// The frame loops' wait: pump, then sleep until the mark or the next event.
void PumpUntil(uint64_t mark) {
  rt::DoEvents();
  while (rt::timeGetTime() < mark) {
    rt::WaitForEvent(mark);
    rt::DoEvents();
  }
}

struct Window : rt::Form {
  rt::Label Label1{this};
  void InitializeComponent() override {
    Caption = "Warten";
    SetClientSize(320, 200);
    Label1.Move(10, 10, 200, 20);
    Label1.Caption = "Nichts geschieht.";
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 200;
  Window w;
  w.Show();
  PumpUntil(rt::timeGetTime() + 300);

  const double cpu0 = CpuSeconds(), wall0 = NowMs();
  PumpUntil(rt::timeGetTime() + 2000);
  const double cpu = CpuSeconds() - cpu0, wall = (NowMs() - wall0) / 1e3;
  const double percent = 100.0 * cpu / wall;
  std::printf("idle wait: %.2f%% of one core (%.3f s CPU over %.2f s)\n", percent, cpu, wall);

  std::vector<double> late;
  for (int i = 0; i < frames; ++i) {
    const uint64_t mark = rt::timeGetTime() + 16;
    PumpUntil(mark);
    late.push_back(NowMs() - double(mark));
  }
  std::sort(late.begin(), late.end());
  double sum = 0;
  for (double l : late) sum += l;
  const auto within = std::count_if(late.begin(), late.end(), [](double l) { return l >= 0 && l < 1.0; });
  std::printf("16 ms frame wait: returned %.3f ms after the mark on average, median %.3f, worst %.3f; "
              "%ld of %d within 1 ms\n",
              sum / double(late.size()), late[late.size() / 2], late.back(), long(within), frames);
  w.Unload();
  rt::ShutdownRuntime();
  const double median = late[late.size() / 2];
  const bool ok = percent < 5.0 && median >= 0 && median < 1.0;
  return ok ? 0 : 1;
}
