// The whole game in a window: after start-up the main menu is drawn, with its buttons and
// their labels visible. Runs under Xvfb (its own CTest entry); skipped when no window opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <tuple>

#include <unistd.h>

#include "content/content.h"
#include "content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/desktop.h"
#include "engine/services/device.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/png_picture.h"

using namespace engine;

namespace {

using testing_support::Picture;

TEST(MenuScreenshot, TheMainMenuIsDrawnWithItsButtons) {
  // Per process: the Xvfb entry and the plain entry of this test may run at the same time.
  auto data = std::filesystem::temp_directory_path() / ("croc_menu_shot_" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  Device::SetPersistentDataPath(data.string());
  Desktop desktop;
  if (!desktop.Open({1280, 720, false})) {
    if (std::getenv("CROC_REQUIRE_DISPLAY")) FAIL() << "the window did not open";
    GTEST_SKIP() << "no display to open a window on";
  }
  content::RegisterAll();
  content::ApplySettings(R"({"ads": {"appOpen": false}})");  // keeps the timings free of app-open ads
  SceneManager::LoadNow(0);
  for (int i = 0; i < 300; ++i) {  // five seconds of frames
    desktop.PumpEvents();
    Engine::Get().Frame(1.0f / 60.0f);
    desktop.RenderFrame();
  }
  ASSERT_EQ(SceneManager::GetActiveScene().name, "Plugins");
  std::string file = (data / "menu.png").string();
  ASSERT_TRUE(desktop.Screenshot(file));

  Picture pic = Picture::Load(file);
  ASSERT_GT(pic.w, 0);
  EXPECT_GE(pic.Colours({0, 0, float(pic.w), float(pic.h)}).size(), 6u) << "a blank or flat picture";

  Button* play = EventSystem::FindClickableButton("Play");
  ASSERT_NE(play, nullptr);
  Rect r = play->GetComponent<RectTransform>()->ScreenRect();
  Vector3 inside = pic.Mean(r);
  Vector3 corner = pic.Mean({0, 0, 8, 8});
  EXPECT_GT(glm::length(inside - corner), 0.1f) << "the Play button does not stand out from the background";

  desktop.Close();
  Engine::Reset();
  std::filesystem::remove_all(data);
}

}  // namespace
