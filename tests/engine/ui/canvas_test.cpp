// A canvas shows the whole of its reference area on a window of any shape: what the menus lay
// out from the middle of the 1280x720 area stays on screen on a 4:3 or a 20:9 window.
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

TEST(Canvas, TheWholeReferenceAreaIsOnScreenWhateverTheWindowsShape) {
  struct Case {
    int w, h;
    float scale;
  } cases[] = {{1280, 720, 1.0f}, {2560, 1440, 2.0f}, {1600, 720, 1.0f}, {1024, 768, 0.8f}, {640, 720, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Engine::Reset();
    Screen::SetSize(c.w, c.h);
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
    // The reference area's corners, each a widget laid out from the middle.
    for (Vector2 at : {Vector2(-630, 350), Vector2(630, 350), Vector2(-630, -350), Vector2(630, -350)}) {
      GameObject* go = GameObject::Create("Corner");
      go->transform().SetParent(&root->transform(), false);
      auto* rect = go->AddComponent<RectTransform>();
      rect->anchoredPosition = at;
      rect->sizeDelta = {20, 20};
      const Rect r = rect->ScreenRect();
      EXPECT_GE(r.x, -0.01f) << at.x << "," << at.y;
      EXPECT_GE(r.y, -0.01f) << at.x << "," << at.y;
      EXPECT_LE(r.x + r.width, c.w + 0.01f) << at.x << "," << at.y;
      EXPECT_LE(r.y + r.height, c.h + 0.01f) << at.x << "," << at.y;
    }
  }
  Engine::Reset();
}

}  // namespace
}  // namespace engine
