// The generated sample music and film must open in the media layer with sensible lengths.
#include <gtest/gtest.h>

#include <string>

#include "build_folder.h"
#include "runtime/audio.h"
#include "runtime/system.h"
#include "runtime/text.h"

TEST(SampleMedia, MusicAndFilmOpenWithTheirLengths) {
  std::string basis = testing_support::BuildFolder();
  struct Fall { std::string datei; double min_ms, max_ms; };
  // Each case pairs a file under the build folder with its accepted length window in milliseconds:
  // 10 to 30 seconds for the music, 2.5 to 3.5 seconds for the film.
  for (const Fall& f : {Fall{basis + "\\musics\\Dorf.mid", 10000, 30000},
                        Fall{basis + "\\movies\\Sonnenaufgang.mpg", 2500, 3500}}) {
    SCOPED_TRACE(f.datei);
    // ASSERT leaves the whole test when opening fails, so the later cases and the close are
    // skipped.
    ASSERT_EQ(rt::mciSendString("open \"" + f.datei + "\" alias probe", nullptr, 0), 0);
    // The reply buffer is sized to the 200 characters passed as the limit.
    std::string antwort(200, ' ');
    EXPECT_EQ(rt::mciSendString("status probe length", &antwort, 200), 0);
    double ms = rt::Val(antwort);
    EXPECT_GE(ms, f.min_ms);
    EXPECT_LE(ms, f.max_ms);
    // Closing releases the alias so the next case can open under the same name.
    rt::mciSendString("close probe", nullptr, 0);
  }
}
