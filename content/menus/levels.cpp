// "Levels": 24 level buttons in a container that pages three at a time, arrows that turn its
// pages, a store and a back button. The backdrop art carries the tag "LevelSelectionMenu": the store button drops it to
// free memory before the store opens, and the screen itself stays usable.
#include <string>

#include "content/menus/menus.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "game/ui/LevelSelectionMenuListener.h"

namespace content {

namespace {

constexpr float kButtonPitch = 360.0f;             // canvas units between level buttons
constexpr float kPageWidth = 3 * kButtonPitch;     // three levels per page

engine::Button* LevelButton(ui::GameObject* container, int j) {
  using namespace ui;
  engine::Button* button =
      MakeButton("btn_Level" + std::to_string(j + 1), container, "", {(j - 1) * kButtonPitch, 0}, {300, 300});
  button->interactable = false;  // until the screen opens the level
  GameObject* go = &button->gameObject();
  Label("index", go, "", {0, 60}, {200, 120}, 96, colors::kSand);
  AddImage(Node("Locked", go, {0, 60}, {96, 96}), Color::White(), "lock");
  GameObject* selected = Node("Selected", go, {0, 0}, {300, 300});
  AddImage(selected, Color::Hex(0xffd54a, 0.35f), "selected_frame");
  selected->SetActive(false);
  Label("Status", go, "LOCKED", {0, -100}, {280, 60}, 32);
  return button;
}

engine::GameObject* BuildLevels() {
  using namespace ui;
  GameObject* root = MenuRoot("Levels", colors::kDim);
  GameObject* backdrop = Stretched("LevelsBackdrop", root);
  AddImage(backdrop, colors::kJungle, "levels_backdrop");
  backdrop->setTag("LevelSelectionMenu");

  auto* listener = root->AddComponent<game::LevelSelectionMenuListener>();
  Label("Title", root, "SELECT LEVEL", {0, 280}, {800, 80}, 52, colors::kSand);

  GameObject* viewport = Node("LevelsViewport", root, {0, -10}, {kPageWidth, 340});
  GameObject* container = Node("LevelsContainer", viewport, {0, 0}, {24 * kButtonPitch, 340});
  listener->levelsContainer = RectOf(container);
  for (int j = 0; j < 24; ++j) listener->levelButtons.emplace_back(LevelButton(container, j));
  for (int page = 0; page < 8; ++page) listener->levelContainterPositions[page] = {-page * kPageWidth, 0};

  engine::Ref<game::LevelSelectionMenuListener> self(listener);
  // The page arrows lie over the neighbouring pages' half-shown buttons.
  engine::Button* previous = MakeButton("btn_LevelsPrevious", root, "<", {-590, -10}, {80, 160});
  previous->onClick.Add([self] {
    if (self) self->TurnPage(-1);
  });
  listener->previousPageButton = &previous->gameObject();
  engine::Button* next = MakeButton("btn_LevelsNext", root, ">", {590, -10}, {80, 160});
  next->onClick.Add([self] {
    if (self) self->TurnPage(1);
  });
  listener->nextPageButton = &next->gameObject();
  MakeButton("BackButton", root, "BACK", {-540, 300}, {160, 64})->onClick.Add([self] {
    if (self) self->onBackBtnClick();
  });
  MakeButton("btn_LevelsStore", root, "SHOP", {520, 300}, {200, 64})->onClick.Add([self] {
    if (self) self->onStoreBtnClick();
  });
  return root;
}

}  // namespace

void RegisterLevels() { engine::Resources::Register(MenuPath("Levels"), BuildLevels); }

}  // namespace content
