// The whole game in a window: after start-up the main menu is drawn, with its buttons and
// their labels visible. Runs under Xvfb (its own CTest entry); skipped when no window opens.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <tuple>

#include <unistd.h>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/desktop.h"
#include "engine/services/device.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  Vector3 At(int x, int y) const {  // origin bottom left, like the UI's rectangles
    size_t i = (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 3;
    return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f};
  }
  Vector3 Mean(const Rect& r) const {
    Vector3 sum{0.0f};
    int n = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
      for (int x = int(r.x); x < int(r.x + r.width); ++x, ++n) sum += At(x, y);
    return n ? sum / float(n) : sum;
  }
  size_t DistinctColours() const {
    std::set<std::tuple<int, int, int>> seen;
    for (int y = 0; y < h; y += 2)
      for (int x = 0; x < w; x += 2) {
        Vector3 c = glm::round(At(x, y) * 15.0f);
        seen.insert({int(c.x), int(c.y), int(c.z)});
      }
    return seen.size();
  }
};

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
  SceneManager::LoadNow(0);
  for (int i = 0; i < 300; ++i) {  // five seconds of frames
    desktop.PumpEvents();
    Engine::Get().Frame(1.0f / 60.0f);
    desktop.RenderFrame();
  }
  ASSERT_EQ(SceneManager::GetActiveScene().name, "Plugins");
  std::string file = (data / "menu.png").string();
  ASSERT_TRUE(desktop.Screenshot(file));

  Picture pic;
  int n = 0;
  unsigned char* px = stbi_load(file.c_str(), &pic.w, &pic.h, &n, 3);
  ASSERT_NE(px, nullptr);
  pic.rgb.assign(px, px + size_t(pic.w) * size_t(pic.h) * 3);
  stbi_image_free(px);
  EXPECT_GE(pic.DistinctColours(), 6u) << "a blank or flat picture";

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
