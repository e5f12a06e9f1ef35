/*
 * Builds the bar across a screen and wires its clicks to one TopBarHandle. AddTopBar creates that
 * handle first, because the switches and buttons capture a Ref to it and test the Ref on each
 * click. As the pieces are made, it stores them in the handle's fields, then returns pointers for
 * the screen's own use. A screen calls RaiseSettingsPopUp after adding its other children, since
 * sibling order decides what covers what.
 */
#include "content/menus/top_bar.h"

#include "content/ui_kit.h"
#include "game/ui/UpdateCurrency.h"

namespace content {

namespace {

using namespace ui;

// A toggle pair: the "on" face shown when the setting is on; pressing a face flips it.
void Switch(GameObject* bar, const char* name, const char* caption, Vector2 at, engine::Ref<game::TopBarHandle> topBar,
            bool music) {
  // Both faces sit at the holder's centre with the same size, so they overlap exactly and a click
  // swaps which one is active.
  GameObject* holder = Node(name, bar, at, {150, 60});
  engine::Button* on = MakeButton(std::string(name) + "On", holder, std::string(caption) + " ON", {0, 0}, {150, 60});
  engine::Button* off = MakeButton(std::string(name) + "Off", holder, std::string(caption) + " OFF", {0, 0}, {150, 60});
  off->GetComponent<engine::Image>()->color = Color::Hex(0x6d4c41);
  // "SOUND OFF" at the buttons' usual size is wider than the face and wraps onto two lines.
  for (engine::Button* face : {on, off}) face->GetComponentInChildren<engine::Text>(true)->fontSize = 24;
  engine::Ref<engine::GameObject> onFace(&on->gameObject()), offFace(&off->gameObject());
  // The value sent is the new state, not the current one: pressing the ON face sends false, then
  // shows OFF.
  on->onClick.Add([topBar, onFace, offFace, music] {
    if (!topBar) return;
    music ? topBar->MusicChange(false) : topBar->SoundChange(false);
    onFace->SetActive(false);
    offFace->SetActive(true);
  });
  off->onClick.Add([topBar, onFace, offFace, music] {
    if (!topBar) return;
    music ? topBar->MusicChange(true) : topBar->SoundChange(true);
    offFace->SetActive(false);
    onFace->SetActive(true);
  });
  if (music) {
    topBar->musicOn = &on->gameObject();
    topBar->musicOff = &off->gameObject();
  } else {
    topBar->soundOn = &on->gameObject();
    topBar->soundOff = &off->gameObject();
  }
}

}  // namespace

TopBar AddTopBar(GameObject* root, const std::string& title) {
  TopBar out;
  // Measured from the centre of a canvas 720 high, 312 plus half of 96 gives 360, the top edge.
  GameObject* bar = Node("TopBar", root, {0, 312}, {1280, 96});
  AddImage(bar, Color::Hex(0x0b2a3f, 0.98f), "bar");
  auto* topBar = bar->AddComponent<game::TopBarHandle>();
  engine::Ref<game::TopBarHandle> self(topBar);
  if (!title.empty()) Label("Title", bar, title, {-440, 0}, {360, 70}, 46, colors::kSand)->bold = true;

  GameObject* coins = Node("CoinTotal", bar, {-60, 0}, {260, 64});
  AddImage(coins, Color::Hex(0x000000, 0.35f));
  GameObject* icon = Node("CoinIcon", coins, {-96, 0}, {48, 48});
  AddImage(icon, Color::White(), "coin");
  engine::Text* total = Label("lbl_Coins", coins, "0", {30, 0}, {180, 56}, 36, Color::Hex(0xffe082));
  total->gameObject().AddComponent<game::UpdateCurrency>();
  topBar->CoinsText = total;

  Switch(bar, "Sound", "SOUND", {190, 0}, self, false);
  Switch(bar, "Music", "MUSIC", {350, 0}, self, true);

  engine::Button* settings = MakeButton("btn_Settings", bar, "...", {460, 0}, {64, 60});
  settings->onClick.Add([self] {
    if (self) self->SettingBtnClick();
  });
  topBar->openSettingBtn = &settings->gameObject();
  // The pop-up hangs from the root, not the bar, so it can be reordered against the screen's other
  // children.
  GameObject* popUp = Node("SettingsPopUp", root, {400, 160}, {420, 230});
  GameObject* card = Stretched("Card", popUp);
  AddImage(card, colors::kPanel);
  Label("Heading", card, "SETTINGS", {0, 70}, {380, 50}, 32, colors::kSand);
  Label("Help", card, "Sound and music are saved\nwith your progress.", {0, 0}, {380, 70}, 22);
  MakeButton("btn_SettingsClose", card, "CLOSE", {0, -70}, {200, 56})->onClick.Add([self] {
    if (self) self->SettingBtnClick();
  });
  popUp->SetActive(false);
  // The "..." button and CLOSE both go through SettingBtnClick, which finds the pop-up in this
  // field.
  topBar->settingPopUp = popUp;
  topBar->MagicScript = card;

  out.bar = bar;
  out.handle = topBar;
  out.coins = total;
  out.coinIcon = RectOf(icon);
  return out;
}

void RaiseSettingsPopUp(const TopBar& bar) {
  if (bar.handle && bar.handle->settingPopUp) bar.handle->settingPopUp->transform().SetAsLastSibling();
}

}  // namespace content
