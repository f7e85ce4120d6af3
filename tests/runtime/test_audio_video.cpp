#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <thread>

#include "runtime/audio.h"
#include "runtime/forms.h"
#include "runtime/system.h"
#include "scratch.h"

using namespace rt;

namespace {

// 160 by 120: four coloured quarters for the first half second, then all blue.
void Quarters(int index, int w, int h, std::vector<int32_t>& px) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c;
      if (index >= 12) c = RGB(0, 0, 255);
      else if (y < h / 2) c = x < w / 2 ? RGB(255, 0, 0) : RGB(0, 255, 0);
      else c = x < w / 2 ? RGB(0, 0, 255) : RGB(255, 255, 255);
      px[size_t(y) * w + x] = c;
    }
}

class Scene : public Form {
 public:
  PictureBox Picture1{this};
  void InitializeComponent() override {
    SetClientSize(640, 480);
    Picture1.Move(0, 0, 640, 480);
    Picture1.BackColor = RGB(10, 20, 30);
    Picture1.SetAutoRedraw(true);
    Picture1.Cls();
  }
};

bool Near(Color c, int r, int g, int b) {
  return std::abs((c & 255) - r) < 48 && std::abs(((c >> 8) & 255) - g) < 48 &&
         std::abs(((c >> 16) & 255) - b) < 48;
}

class Video : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = testing_support::MakeScratchFolder("video");
    ASSERT_FALSE(dir.empty());
    // 25 frames a second: 24 frames = 960 ms.
    ASSERT_TRUE(WriteVideoFile(dir + "/clip.mpg", 160, 120, 25, 24, Quarters, 440));
    ASSERT_TRUE(WriteVideoFile(dir + "/clip.avi", 160, 120, 25, 24, Quarters, 0));
    ASSERT_TRUE(WriteVideoFile(dir + "/clip.m1v", 160, 120, 25, 24, Quarters, 0));
  }
  static void TearDownTestSuite() { testing_support::RemoveScratchFolder(dir); }
  void SetUp() override {
    UseVirtualClock(10000);
    scene.InitializeComponent();
  }
  void TearDown() override {
    mciSendString("close vbVideo", nullptr, 0);
    AudioClose();
    UseRealClock();
  }
  static std::string Win(const std::string& name) { return WinPath(dir + "/" + name); }
  // Opens a film as the scene does: by its extension, else as an MPEG film.
  int OpenAsTheScene(const std::string& name) {
    const std::string h = " alias vbVideo parent " + std::to_string(scene.Picture1.hWnd());
    const int e = mciSendString("open " + Win(name) + h, nullptr, 0);
    return e == MCIERR_INVALID_DEVICE_NAME ? mciSendString("open " + Win(name) + " type MPEGVideo" + h, nullptr, 0) : e;
  }
  long Query(const std::string& item) {
    std::string buf(200, ' ');
    EXPECT_EQ(mciSendString("status vbVideo " + item, &buf, 200), 0);
    return std::stol(buf);
  }
  Color Screen(int x, int y) { return scene.Picture1.ScreenPixels()[size_t(y) * 640 + x]; }

  static inline std::string dir;
  Scene scene;
};

}  // namespace

TEST_F(Video, FramesLandScaledAtThePlacementOnTheScreenOnly) {
  const std::string h = std::to_string(scene.Picture1.hWnd());
  ASSERT_EQ(mciSendString("open " + Win("clip.mpg") + " alias vbVideo parent " + h + " Style 1073741824",
                          nullptr, 0), 0);
  ASSERT_EQ(mciSendString("put vbVideo window at 100 50 320 240", nullptr, 0), 0);
  ASSERT_EQ(mciSendString("play vbVideo", nullptr, 0), 0);
  const std::vector<Color> image = scene.Picture1.ImagePixels();

  AdvanceClock(100);
  DoEvents();
  EXPECT_TRUE(Near(Screen(100 + 80, 50 + 60), 255, 0, 0));
  EXPECT_TRUE(Near(Screen(100 + 240, 50 + 60), 0, 255, 0));
  EXPECT_TRUE(Near(Screen(100 + 80, 50 + 180), 0, 0, 255));
  EXPECT_TRUE(Near(Screen(100 + 240, 50 + 180), 255, 255, 255));
  EXPECT_EQ(Screen(99, 60), RGB(10, 20, 30)) << "drawn outside its placement";
  EXPECT_EQ(Screen(200, 291), RGB(10, 20, 30));
  EXPECT_EQ(scene.Picture1.ImagePixels(), image) << "the retained scene must stay";

  AdvanceClock(600);
  DoEvents();
  EXPECT_TRUE(Near(Screen(100 + 80, 50 + 60), 0, 0, 255)) << "later frames did not follow the clock";

  // Closing repaints the scene from its retained image.
  ASSERT_EQ(mciSendString("close vbVideo", nullptr, 0), 0);
  EXPECT_EQ(scene.Picture1.ScreenPixels(), image);
}

// A video stream without a container: its length in the file's header is a guess from the bit
// rate (a few milliseconds), yet every frame plays and the answers follow them.
TEST_F(Video, LengthAndPositionShareMilliseconds) {
  for (const char* file : {"clip.mpg", "clip.avi", "clip.m1v"}) {
    SCOPED_TRACE(file);
    const std::string h = std::to_string(scene.Picture1.hWnd());
    ASSERT_EQ(mciSendString("open " + Win(file) + " type MPEGVideo alias vbVideo parent " + h, nullptr, 0), 0);
    EXPECT_NEAR(Query("length"), 960, 80);
    EXPECT_EQ(Query("position"), 0);
    ASSERT_EQ(mciSendString("play vbVideo", nullptr, 0), 0);
    AdvanceClock(400);
    DoEvents();
    EXPECT_EQ(Query("position"), 400);
    // The interpreter's wait: pump until the position reaches the length.
    int turns = 0;
    while (Query("position") < Query("length") && turns++ < 100) {
      AdvanceClock(40);
      DoEvents();
    }
    EXPECT_EQ(Query("position"), Query("length"));
    EXPECT_TRUE(Near(Screen(20, 20), 0, 0, 255)) << "no natural-size frame at 0, 0";
    ASSERT_EQ(mciSendString("close vbVideo", nullptr, 0), 0);
  }
}

TEST_F(Video, BrokenOrMissingVideosOpenNothing) {
  EXPECT_EQ(mciSendString("open " + Win("none.mpg") + " alias vbVideo", nullptr, 0), MCIERR_FILE_NOT_FOUND);
  // An unknown extension is an unknown device; the caller retries with the MPEG type.
  {
    std::ifstream in(dir + "/clip.mpg", std::ios::binary);
    std::string head(3000, '\0');
    in.read(head.data(), head.size());
    std::ofstream(dir + "/cut.vid", std::ios::binary) << head;
  }
  EXPECT_EQ(mciSendString("open " + Win("cut.vid") + " alias vbVideo", nullptr, 0), MCIERR_INVALID_DEVICE_NAME);
  {
    std::string noise;
    while (noise.size() < 5000) noise += "no picture here\n";
    std::ofstream(dir + "/noise.mpg", std::ios::binary) << noise.substr(0, 5000);
  }
  EXPECT_EQ(mciSendString("open " + Win("noise.mpg") + " type MPEGVideo alias vbVideo", nullptr, 0), MCIERR_INVALID_FILE);
  // A cut-off file plays what it has and still ends.
  const std::string h = std::to_string(scene.Picture1.hWnd());
  ASSERT_EQ(mciSendString("open " + Win("cut.vid") + " type MPEGVideo alias vbVideo parent " + h, nullptr, 0), 0);
  ASSERT_EQ(mciSendString("play vbVideo", nullptr, 0), 0);
  for (int i = 0; i < 50; ++i) {
    AdvanceClock(40);
    DoEvents();
  }
  EXPECT_EQ(Query("position"), Query("length"));
}

// A film whose frames a decoder cannot decode smaller (H.264) and which are too large for the
// memory a film may take is refused, its size named on standard error; 1920 by 1080 still plays.
TEST_F(Video, AFilmWhoseFramesAreTooLargeIsRefusedNamingTheirSize) {
  ASSERT_TRUE(WriteVideoFile(dir + "/gross.mp4", 2304, 1296, 25, 3, Quarters));
  ASSERT_TRUE(WriteVideoFile(dir + "/hd.mp4", 1920, 1080, 25, 3, Quarters));
  testing::internal::CaptureStderr();
  EXPECT_EQ(OpenAsTheScene("gross.mp4"), MCIERR_INVALID_FILE);
  const std::string meldung = testing::internal::GetCapturedStderr();
  EXPECT_NE(meldung.find(dir + "/gross.mp4 not played: its frames of 2304x1296 are too large"), std::string::npos)
      << meldung;
  EXPECT_EQ(std::count(meldung.begin(), meldung.end(), '\n'), 1) << meldung;

  ASSERT_EQ(OpenAsTheScene("hd.mp4"), 0);
  ASSERT_EQ(mciSendString("put vbVideo window at 0 0 640 480", nullptr, 0), 0);
  ASSERT_EQ(mciSendString("play vbVideo", nullptr, 0), 0);
  AdvanceClock(40);
  DoEvents();
  EXPECT_TRUE(Near(Screen(160, 120), 255, 0, 0));
  EXPECT_TRUE(Near(Screen(480, 360), 255, 255, 255));
}

// A stream without a container has its length counted from its packets: opening it reads the
// file once, not once to probe it and again to play it; the count goes on beside the film.
TEST_F(Video, AStreamWithoutContainerIsReadOnceAsItOpens) {
  std::string clip;
  {
    std::ifstream in(dir + "/clip.m1v", std::ios::binary);
    clip.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_FALSE(clip.empty());
  const size_t runden = (size_t(16) << 20) / clip.size() + 1;
  {
    std::ofstream out(dir + "/lang.m1v", std::ios::binary);
    for (size_t i = 0; i < runden; ++i) out << clip;
  }
  auto gelesen = [] {
    std::ifstream io("/proc/self/io");
    std::string feld;
    long long n = -1;
    while (io >> feld && feld != "rchar:") {}
    io >> n;
    return n;
  };
  const long long vorher = gelesen();
  ASSERT_EQ(OpenAsTheScene("lang.m1v"), 0);
  const long long waehrend = gelesen() - vorher;
  EXPECT_LT(waehrend, (long long)(clip.size() * runden * 3 / 2)) << "bytes read while opening";
  // 24 frames at 25 a second, again and again.
  const long erwartet = long(runden * 960);
  for (int i = 0; i < 200 && Query("length") < erwartet - 40; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NEAR(Query("length"), erwartet, 40);
}
