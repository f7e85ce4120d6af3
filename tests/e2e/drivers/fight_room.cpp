// The scene window as the game starts it with a room on the command line, for the fight check:
// the random generator is seeded again as each fight opens, so that the check's plan meets the
// same chances and the fight ends the same way in every run (the game seeds from the clock).
//   e2e_fight_room ROOM SEED
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/form1.h"
#include "engine/minispiel.h"
#include "minigames/fight/pruegel.h"
#include "runtime/forms.h"
#include "runtime/system.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s ROOM SEED\n", argv[0]);
    return 2;
  }
  char* args[] = {argv[0], argv[1], nullptr};
  rt::SetCommandLine(2, args);
  MinispieleAnmelden();
  const double saat = std::atof(argv[2]);
  // The opening picture comes before the fight's first draw.
  Prügel().Protokoll = [saat](const std::string& e) {
    if (e == "B Kampfs0.jpg") rt::Randomize(saat);
  };
  Form1().Show();
  while (Form1().Loaded()) {
    rt::DoEvents();
    rt::WaitForEvent(rt::timeGetTime() + 1000);
  }
  return 0;
}
