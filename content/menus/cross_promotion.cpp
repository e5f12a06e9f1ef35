// "CP_Interstitial" (full screen: large picture, small icon, title, install, info and close) and
// the "CP_Single" tile.
#include "content/menus/cross_promotion.h"

#include "content/ui_kit.h"
#include "game/core/GameSettings.h"
#include "game/services/CP_Interstitial.h"
#include "game/services/CP_Single.h"

namespace content {

// Converts the promotion entries in the settings into the form both promotion views take as their
// backup list, in the same order. An empty settings list gives an empty result.
std::vector<game::CPDownloadData> BuiltInPromotionEntries() {
  std::vector<game::CPDownloadData> out;
  for (const game::PromotionEntry& e : game::GameSettings::promotionEntries) {
    game::CPDownloadData d;
    d.gameName = e.title;
    d.bundleID = e.storeId;
    d.largeCP = e.picture;
    d.smallCP = e.icon;
    // Marks the entry whose store id equals this application's own identifier, so the views can
    // tell the running game from the others.
    d.isCurrentGame = e.storeId == game::GameSettings::applicationIdentifier;
    out.push_back(std::move(d));
  }
  return out;
}

// Builds the tile in two layers: the outer node carries the CP_Single component, and the inner
// "Ad" node holds everything visible. The component gets the inner node as its ad, so it can
// animate or hide that while its own object stays as it is.
engine::GameObject* AddPromotionTile(engine::GameObject* parent, engine::Vector2 position) {
  using namespace ui;
  GameObject* tile = Node("CP_Single", parent, position, {200, 230});
  GameObject* pulse = Node("Ad", tile, {0, 0}, {200, 230});
  AddImage(pulse, colors::kPanel, "panel");
  GameObject* picture = Node("CPImage", pulse, {0, 20}, {170, 170});
  auto* image = picture->AddComponent<engine::RawImage>();
  // The button shares the picture's node, so the picture itself is what the player clicks.
  auto* button = picture->AddComponent<engine::Button>();
  engine::Text* title = Label("GameName", pulse, "", {0, -90}, {196, 36}, 20, colors::kSand);
  auto* single = tile->AddComponent<game::CP_Single>();
  single->backupCP = BuiltInPromotionEntries();
  single->cpImage = engine::Ref<engine::RawImage>(image);
  single->gameNameText = engine::Ref<engine::Text>(title);
  single->ad = engine::Ref<engine::GameObject>(pulse);
  single->animationSpeed = 0.8f;
  // Smoothstep from 0 to 1, flat at both ends: 0.25 gives about 0.16, 0.5 gives 0.5 and 0.75 gives
  // about 0.84.
  single->curve = [](float t) { return t * t * (3 - 2 * t); };
  engine::Ref<game::CP_Single> self(single);
  button->onClick.Add([self] {
    if (self) self->OnSingleCPClick();
  });
  return tile;
}

engine::GameObject* BuildInterstitialPromotion(engine::GameObject* parent) {
  using namespace ui;
  GameObject* root = Stretched("CP_Interstitial", parent);
  AddImage(root, colors::kDim);
  // The root is switched off before its contents are added and is returned that way, so the caller
  // gets a hidden screen that has to be activated.
  root->SetActive(false);
  GameObject* panel = Node("Panel", root, {0, 0}, {900, 600});
  AddImage(panel, colors::kPanel, "panel");
  Label("Heading", panel, "MORE GAMES FROM THE COAST", {0, 255}, {860, 50}, 30, colors::kSand);
  GameObject* large = Node("LargeCP", panel, {0, 40}, {760, 380});
  auto* largeImage = large->AddComponent<engine::RawImage>();
  auto* install = large->AddComponent<engine::Button>();
  GameObject* small = Node("SmallCP", panel, {-300, -215}, {110, 110});
  auto* smallImage = small->AddComponent<engine::RawImage>();
  engine::Text* title = Label("GameName", panel, "", {-40, -200}, {400, 50}, 32);
  title->alignment = engine::Text::Align::MiddleLeft;
  engine::Button* play = MakeButton("btn_CPInstall", panel, "PLAY NOW", {270, -215}, {260, 80});
  engine::Button* close = MakeButton("btn_CPClose", panel, "X", {420, 270}, {72, 72});
  engine::Button* infoButton = MakeButton("btn_CPInfo", panel, "i", {-420, 270}, {72, 72});
  // Same position and size as LargeCP, so the info text covers exactly the picture's area.
  GameObject* info = Node("Info", panel, {0, 40}, {760, 380});
  AddImage(info, colors::kDim);
  Label("InfoText", info, "A game by the makers of Crocodile Coast.\nTap the picture to open its store page.",
        {0, 0}, {720, 200}, 28);
  auto* view = root->AddComponent<game::CP_Interstitial>();
  view->backupCP = BuiltInPromotionEntries();
  view->smallCPImage = engine::Ref<engine::RawImage>(smallImage);
  view->largeCPImage = engine::Ref<engine::RawImage>(largeImage);
  view->gameNameText = engine::Ref<engine::Text>(title);
  view->info = engine::Ref<engine::GameObject>(info);
  engine::Ref<game::CP_Interstitial> self(view);
  // Makes a click handler from a member function pointer, so the four buttons share one check of
  // the Ref. Each handler holds its own copy of the Ref and the pointer, and so does not depend on
  // this function's locals after it returns.
  auto onClick = [self](void (game::CP_Interstitial::*op)()) {
    return [self, op] {
      if (self) (self.get()->*op)();
    };
  };
  // The large picture and the PLAY NOW button run the same action.
  install->onClick.Add(onClick(&game::CP_Interstitial::OnInterstitialCPClick));
  play->onClick.Add(onClick(&game::CP_Interstitial::OnInterstitialCPClick));
  close->onClick.Add(onClick(&game::CP_Interstitial::OnInterstitialCPClose));
  infoButton->onClick.Add(onClick(&game::CP_Interstitial::OnInfoClick));
  return root;
}

}  // namespace content
