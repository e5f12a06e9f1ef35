// Every picture the menus and the HUD name is painted: a name with no picture falls back to a
// plain rounded panel, which is how the joystick, the locks and the frames went unnoticed.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "content/menus/pictures.h"
#include "engine/core/resources.h"
#include "engine/render/painter.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/ui/ReferenceScript.h"
#include "tests/game/ui/MenuWorld.h"

namespace game::testing {
namespace {

class MenuPictures : public MenuWorld {
 protected:
  // The sprites of the booted screens, of every prefab and of the shared sprite list, by name,
  // with an object that names each.
  std::map<std::string, std::string> NamedSprites() {
    Boot();
    for (const std::string& path : engine::Resources::Paths()) engine::Resources::Load(path).Build();
    std::map<std::string, std::string> named;
    for (engine::Image* image : engine::GameObject::FindObjectsOfType<engine::Image>(true))
      if (!image->sprite.empty()) named.emplace(image->sprite, image->gameObject().name());
    for (ReferenceScript* list : engine::GameObject::FindObjectsOfType<ReferenceScript>(true))
      for (const std::string& sprite : list->sprites) named.emplace(sprite, list->gameObject().name());
    return named;
  }
};

TEST_F(MenuPictures, EverySpriteThePrefabsNameHasAPaintedPicture) {
  content::RegisterMenuPictures();
  ASSERT_GT(engine::Painter::LoadPictureFolder(CROC_PICTURES_DIR), 0) << "the generated pictures";
  std::map<std::string, std::string> named = NamedSprites();
  // The screens the audit found drawn as plain panels, so the walk must reach them.
  for (const char* seen : {"joystick_base", "joystick_handle", "lock", "plus", "bar", "bubble", "frame", "selected_frame"})
    EXPECT_TRUE(named.count(seen)) << seen << " is no longer named: the walk misses a screen";
  for (const auto& [sprite, where] : named)
    EXPECT_NE(engine::Painter::FindTexture(sprite), nullptr) << "\"" << sprite << "\" (" << where << ") is not painted";
}

uint8_t AlphaAt(const engine::PainterTexture& t, float u, float v) {
  const size_t x = size_t(u * float(t.width - 1)), y = size_t(v * float(t.height - 1));
  return t.rgba[(y * size_t(t.width) + x) * 4 + 3];
}

// The frames lie over what they frame (a chosen button, the promotion's picture).
TEST_F(MenuPictures, FramesAreOpenInTheMiddleAndAnEmptyStatSegmentIsFainterThanAFullOne) {
  content::RegisterMenuPictures();
  for (const char* name : {"frame", "selected_frame"}) {
    const engine::PainterTexture* frame = engine::Painter::FindTexture(name);
    ASSERT_NE(frame, nullptr) << name;
    EXPECT_EQ(AlphaAt(*frame, 0.5f, 0.5f), 0) << name;
    EXPECT_EQ(AlphaAt(*frame, 0.3f, 0.7f), 0) << name;
    EXPECT_GT(AlphaAt(*frame, 0.5f, 0.02f), 0) << name << ": its rim";
  }
  const engine::PainterTexture* full = engine::Painter::FindTexture("enable");
  const engine::PainterTexture* empty = engine::Painter::FindTexture("disable");
  ASSERT_TRUE(full && empty);
  EXPECT_LT(AlphaAt(*empty, 0.5f, 0.5f) * 2, AlphaAt(*full, 0.5f, 0.5f));
}

}  // namespace
}  // namespace game::testing
