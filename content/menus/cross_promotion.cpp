// "CP_Interstitial" (full screen: large picture, small icon, title, install, info and close) and
// the "CP_Single" tile. The built-in pictures are painted here: a sky-to-sea gradient with the
// game's own colour band, so each entry is told apart at a glance.
#include "content/menus/cross_promotion.h"

#include <cmath>

#include "content/ui_kit.h"
#include "engine/render/painter.h"
#include "game/core/GameSettings.h"
#include "game/services/CP_Interstitial.h"
#include "game/services/CP_Single.h"

namespace content {
namespace {

struct EntryLook {
  const char* name;
  const char* id;  // empty: this very game's identifier
  unsigned top, bottom, band;
};

const EntryLook kLooks[] = {
    {"Crocodile Coast", "", 0x6fc3e8, 0x0b3d5c, 0x2f6b3a},
    {"Shark Reef Rush", "com.crocodilecoast.sharkreef", 0x2a8fbd, 0x06223a, 0xe0e6ea},
    {"Jungle Truck Run", "com.crocodilecoast.jungletruck", 0xf2c46d, 0x6b3a1d, 0x2f8f3a},
    {"Island Kart Cup", "com.crocodilecoast.islandkart", 0xff9b6a, 0x5c1b4a, 0xffe066},
};

engine::Color Mix(unsigned a, unsigned b, float t) {
  engine::Color ca = engine::Color::Hex(a), cb = engine::Color::Hex(b);
  return {ca.r + (cb.r - ca.r) * t, ca.g + (cb.g - ca.g) * t, ca.b + (cb.b - ca.b) * t, 1};
}

std::string PaintPicture(const std::string& name, const EntryLook& look, int w, int h) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float fy = static_cast<float>(y) / (h - 1);
      engine::Color c = Mix(look.top, look.bottom, fy);
      // A wavy band across the lower third, and a sun in the upper right.
      float wave = 0.62f + 0.05f * std::sin(x * 12.0f / w);
      if (fy > wave && fy < wave + 0.12f) c = engine::Color::Hex(look.band);
      float dx = x - w * 0.78f, dy = y - h * 0.25f;
      if (dx * dx + dy * dy < (h * 0.12f) * (h * 0.12f)) c = engine::Color::Hex(0xfff3b0);
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(c.r * 255);
      p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = 255;
    }
  }
  engine::Painter::RegisterTexture(name, rgba.data(), w, h);
  return name;
}

}  // namespace

const std::vector<game::CPDownloadData>& BuiltInPromotionEntries() {
  static const std::vector<game::CPDownloadData> entries = [] {
    std::vector<game::CPDownloadData> out;
    int i = 0;
    for (const EntryLook& look : kLooks) {
      game::CPDownloadData d;
      d.gameName = look.name;
      d.bundleID = look.id[0] ? look.id : game::GameSettings::applicationIdentifier;
      d.isCurrentGame = look.id[0] == 0;
      std::string base = "promo/" + std::to_string(i++);
      d.largeCP = PaintPicture(base + "/large", look, 512, 256);
      d.smallCP = PaintPicture(base + "/small", look, 192, 192);
      out.push_back(std::move(d));
    }
    return out;
  }();
  return entries;
}

engine::GameObject* AddPromotionTile(engine::GameObject* parent, engine::Vector2 position) {
  using namespace ui;
  GameObject* tile = Node("CP_Single", parent, position, {200, 230});
  GameObject* pulse = Node("Ad", tile, {0, 0}, {200, 230});
  AddImage(pulse, colors::kPanel, "panel");
  GameObject* picture = Node("CPImage", pulse, {0, 20}, {170, 170});
  auto* image = picture->AddComponent<engine::RawImage>();
  auto* button = picture->AddComponent<engine::Button>();
  engine::Text* title = Label("GameName", pulse, "", {0, -90}, {196, 36}, 20, colors::kSand);
  auto* single = tile->AddComponent<game::CP_Single>();
  single->backupCP = BuiltInPromotionEntries();
  single->cpImage = engine::Ref<engine::RawImage>(image);
  single->gameNameText = engine::Ref<engine::Text>(title);
  single->ad = engine::Ref<engine::GameObject>(pulse);
  single->animationSpeed = 0.8f;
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
  auto onClick = [self](void (game::CP_Interstitial::*op)()) {
    return [self, op] {
      if (self) (self.get()->*op)();
    };
  };
  install->onClick.Add(onClick(&game::CP_Interstitial::OnInterstitialCPClick));
  play->onClick.Add(onClick(&game::CP_Interstitial::OnInterstitialCPClick));
  close->onClick.Add(onClick(&game::CP_Interstitial::OnInterstitialCPClose));
  infoButton->onClick.Add(onClick(&game::CP_Interstitial::OnInfoClick));
  return root;
}

}  // namespace content
