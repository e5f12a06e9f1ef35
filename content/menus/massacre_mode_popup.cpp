// "MassacreModePopup": the texture-unlock offer over the character screen. Both buttons destroy
// the pop-up; the menu framework loads a fresh copy next time.
#include "content/menus/menus.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "game/ui/MassacreModePopup.h"

namespace content {

namespace {

engine::GameObject* BuildMassacreModePopup() {
  using namespace ui;
  GameObject* root = MenuRoot("MassacreModePopup", colors::kDim);
  auto* popup = root->AddComponent<game::MassacreModePopup>();
  GameObject* panel = Node("Panel", root, {0, 0}, {700, 420});
  AddImage(panel, colors::kPanel, "panel");
  // The pop-up component keeps the heading, so "Unlock" is only the starting text and can be
  // replaced while the menu is open.
  popup->headingTxt = Label("Heading", panel, "Unlock", {0, 150}, {640, 70}, 44, colors::kSand);
  engine::Text* text =
      Label("UnlockTextureText", panel, "Watch a video to unlock this crocodile.", {0, 40}, {640, 120}, 28);
  // The message starts hidden. The component gets its object rather than the text, so it can
  // switch the whole label on when it is wanted.
  text->gameObject().SetActive(false);
  popup->UNLOCK_TEXTURE_TEXT = &text->gameObject();

  // Since a click can destroy the pop-up, the handlers hold a Ref and test it before each call
  // instead of keeping the raw pointer.
  engine::Ref<game::MassacreModePopup> self(popup);
  MakeButton("btn_PopupOk", panel, "OK", {-170, -140}, {260, 72})->onClick.Add([self] {
    if (self) self->ButtonOk();
  });
  MakeButton("btn_WatchVideo", panel, "WATCH VIDEO", {170, -140}, {260, 72})->onClick.Add([self] {
    if (self) self->OnWatchVideoMassacreModeButtonClick();
  });
  return root;
}

}  // namespace

void RegisterMassacreModePopup() {
  engine::Resources::Register(MenuPath("MassacreModePopup"), BuildMassacreModePopup);
}

}  // namespace content
