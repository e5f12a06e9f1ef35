// "PlayerSelectionMenu": seven crocodile textures beside the menu model, the side panel with the
// coin total, lock state and stat bars, Play and back.
#include <string>

#include "content/menus/menus.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "game/ui/PlayerSelectionListener.h"
#include "game/ui/PlayerSelectionMenuManager.h"
#include "game/ui/PlayerTextureHandler.h"

namespace content {

namespace {

// Indices run from 0 to 6, while the captions run from 1 to 7. The row starts at x -520 in steps
// of 110, so the last button sits at x 140; an eighth at x 250 would fall in the columns of the
// side panel, which is 420 wide around x 400.
constexpr int kTextureButtons = 7;

// Builds one entry of the row: index 2 gives "btn_Crocodile2", caption "3", picture "skin_2" and x
// -300. The selection frame and the lock both start out present, whatever the player owns.
engine::Button* TextureButton(ui::GameObject* parent, int i) {
  using namespace ui;
  engine::Button* button =
      MakeButton("btn_Crocodile" + std::to_string(i), parent, std::to_string(i + 1), {-520.0f + i * 110, -280}, {96, 96});
  GameObject* go = &button->gameObject();
  // The skin itself, under the button's number.
  GameObject* swatch = Node("Swatch", go, {0, 0}, {80, 60});
  AddImage(swatch, Color::White(), "skin_" + std::to_string(i));
  // Siblings draw in order, so the swatch, added after the button's own content, has to move to
  // the front of the list or it would cover the number.
  swatch->transform().SetAsFirstSibling();
  GameObject* selection = Node("Selection", go, {0, 0}, {110, 110});
  AddImage(selection, Color::Hex(0xffd54a, 0.5f), "selected_frame");
  AddImage(Node("LockedImage", go, {30, 30}, {40, 40}), Color::White(), "lock");
  return button;
}

// Lays out ten segments named from 1, not 0: "WolfAttackbar_1" at x -162 up to "WolfAttackbar_10"
// at x 162. Each is 30 wide on a step of 36, leaving a gap of 6, and each starts as "enable".
void StatBars(ui::GameObject* parent, const char* panelName, const char* segmentPrefix, float y) {
  using namespace ui;
  GameObject* panel = Node(panelName, parent, {0, y}, {360, 30});
  for (int k = 1; k <= 10; ++k)
    AddImage(Node(segmentPrefix + std::to_string(k), panel, {-162.0f + (k - 1) * 36, 0}, {30, 24}),
             Color::White(), "enable");
}

// The tags set here are separate from the node names and must stay distinct from them: "WolfPrice"
// is tagged "lbl_WolfPrice".
void SidePanel(ui::GameObject* root, game::PlayerSelectionMenuManager* manager) {
  using namespace ui;
  GameObject* panel = Node("SidePanel", root, {400, 20}, {420, 520});
  AddImage(panel, colors::kPanel, "panel");
  Label("WolfName", panel, "CROCODILE", {0, 210}, {380, 60}, 40, colors::kSand)->gameObject().setTag("WolfName");
  Label("WolfDescription", panel, "The king of the coast.", {0, 150}, {380, 50}, 24)
      ->gameObject().setTag("lbl_WolfDescription");
  Label("AttackLabel", panel, "ATTACK", {0, 95}, {380, 30}, 22);
  StatBars(panel, "AttackBarPanel", "WolfAttackbar_", 65);
  Label("HealthLabel", panel, "HEALTH", {0, 25}, {380, 30}, 22);
  StatBars(panel, "HealthBarPanel", "WolfHealthbar_", -5);
  Label("Coins", panel, "", {0, -60}, {380, 50}, 32, colors::kSand)->gameObject().setTag("lbl_CoinsSelectionMenu");
  Label("WolfPrice", panel, "WATCH A VIDEO", {0, -110}, {380, 40}, 24)->gameObject().setTag("lbl_WolfPrice");

  // Matches the panel's size and is added after the labels and bars but before the buttons, so it
  // dims the former while Unlock and Play draw above it.
  GameObject* lock = Node("LockPanel", panel, {0, 0}, {420, 520});
  AddImage(lock, Color::Hex(0x000000, 0.4f), "lock");
  lock->AddComponent<engine::CanvasGroup>();
  lock->setTag("lock_SelectionMenu");

  engine::Button* unlock = MakeButton("btn_Unlock", panel, "UNLOCK", {0, -170}, {300, 72});
  unlock->gameObject().AddComponent<engine::CanvasGroup>();
  auto* unlockListener = unlock->gameObject().AddComponent<game::PlayerSelectionListener>();
  // The callback holds a Ref and tests it at click time instead of keeping the raw pointer.
  engine::Ref<game::PlayerSelectionListener> unlockSelf(unlockListener);
  unlock->onClick.Add([unlockSelf] {
    if (unlockSelf) unlockSelf->BtnOnClick();
  });

  // Play goes through the screen's handler, which also resets a locked texture to the first one.
  engine::Button* play = MakeButton("btn_Play", panel, "PLAY", {0, -245}, {300, 80});
  play->gameObject().AddComponent<game::PlayerSelectionListener>();
  engine::Ref<game::PlayerSelectionMenuManager> self(manager);
  engine::Ref<engine::GameObject> sender(&play->gameObject());
  play->onClick.Add([self, sender] {
    if (self) self->onBtnClick(sender.get());
  });
}

// The manager is added first because the texture buttons are stored in it and the side panel's
// Play callback refers to it.
engine::GameObject* BuildPlayerSelectionMenu() {
  using namespace ui;
  // The clear backdrop leaves the crocodile model visible behind the menu.
  GameObject* root = MenuRoot("PlayerSelectionMenu", Color::Clear());
  auto* manager = root->AddComponent<game::PlayerSelectionMenuManager>();
  Label("Title", root, "CHOOSE YOUR CROCODILE", {-200, 290}, {800, 70}, 44, colors::kSand);

  GameObject* buttons = Node("TextureButtons", root, {0, 0}, {1280, 120});
  // Buttons are appended in index order, so playerButtons[i] belongs to "skin_" + i.
  for (int i = 0; i < kTextureButtons; ++i) manager->playerButtons.emplace_back(TextureButton(buttons, i));
  SidePanel(root, manager);

  engine::Ref<game::PlayerSelectionMenuManager> self(manager);
  MakeButton("BackButton", root, "BACK", {-540, 300}, {160, 64})->onClick.Add([self] {
    if (self) self->BackButton();
  });

  // The model has to be in the scene before the menu is built; otherwise neither field is assigned
  // here.
  if (GameObject* model = GameObject::FindWithTag("Player")) {
    manager->textureHandler = model->GetComponentInChildren<game::PlayerTextureHandler>();
    manager->crocoAnimator = model->GetComponent<engine::Animator>();
  }
  manager->cameraObj = GameObject::Find("MenuCameraPivot");
  manager->cameraParent = GameObject::Find("PlayerSelectionCameraMount");
  return root;
}

}  // namespace

void RegisterPlayerSelectionMenu() {
  engine::Resources::Register(MenuPath("PlayerSelectionMenu"), BuildPlayerSelectionMenu);
}

}  // namespace content
