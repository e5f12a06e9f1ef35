// The whole game started in a window: its first frames are the intro movie, full-screen, and
// the menu follows once it ends. Runs under Xvfb (its own CTest entry); skipped without a window.
// The picture stays in the data folder when CROC_KEEP_SHOTS is set, to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "content/content.h"
#include "content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/desktop.h"
#include "engine/services/device.h"
#include "engine/services/video.h"
#include "tests/support/png_picture.h"

using namespace engine;

namespace {

using testing_support::Picture;

TEST(IntroMovieScreenshot, ADesktopStartShowsTheMovieThenTheMenu) {
  auto data = std::filesystem::temp_directory_path() / ("croc_intro_shot_" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  Device::SetPersistentDataPath(data.string());
  Desktop desktop;
  if (!desktop.Open({1280, 720, false})) {
    if (std::getenv("CROC_REQUIRE_DISPLAY")) FAIL() << "the window did not open";
    GTEST_SKIP() << "no display to open a window on";
  }
  const std::string file = (data / "intro.png").string();
  int shown = 0;
  bool shot = false;
  Video::SetFrameListener([&](double at) {
    ++shown;
    if (!shot && at >= 2.0) shot = desktop.Screenshot(file);
  });
  content::RegisterAll();
  content::ApplySettings(R"({"ads": {"appOpen": false}})");  // no app-open ad over the pictures
  SceneManager::LoadNow(0);
  for (int i = 0; i < 120 && SceneManager::GetActiveScene().buildIndex != 1; ++i) {
    desktop.PumpEvents();
    Engine::Get().Frame(1.0f / 60.0f);
    desktop.RenderFrame();
  }
  Video::SetFrameListener({});
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Plugins");
  EXPECT_GE(shown, 90) << "about four seconds of frames at 25 a second";
  ASSERT_TRUE(shot);

  // Filled edge to edge (no black bars: the 16:9 movie fills the 16:9 window), sky above sea.
  Picture pic = Picture::Load(file);
  ASSERT_GT(pic.w, 0);
  const Vector3 sky = pic.Mean({0, float(pic.h) - 60, float(pic.w), 60});
  const Vector3 sea = pic.Mean({0, 0, 200, 150});
  EXPECT_GT(sky.z, 0.5f) << "a blue morning sky";
  EXPECT_GT(sea.z, sea.x) << "the sea at the bottom left";
  EXPECT_GT(glm::length(pic.Mean({0, 0, 8, float(pic.h)})), 0.1f) << "no black bar at the side";
  // The title's capitals over the sky: bright cream pixels in the upper half.
  int cream = 0;
  for (int y = pic.h / 2; y < pic.h; ++y)
    for (int x = 0; x < pic.w; ++x) {
      Vector3 c = pic.At(x, y);
      cream += c.x > 0.9f && c.y > 0.85f && c.z > 0.65f && c.z < 0.9f;
    }
  EXPECT_GT(cream, 2000) << "the title";

  desktop.Close();
  Engine::Reset();
  if (!std::getenv("CROC_KEEP_SHOTS")) std::filesystem::remove_all(data);
}

}  // namespace
