// "Shop": the store over any screen of both scenes. A top bar (title, coin total, sound and music
// switches, the settings pop-up, back), four coin-pack cards named "CoinsPack0" to "CoinsPack3"
// with their video counters, and the flying-coin layer that carries a pack's coins to the total.
#include "content/menus/store.h"

#include <string>

#include "content/menus/ads_menus.h"
#include "content/menus/menus.h"
#include "content/menus/top_bar.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "game/fx/CoinMove.h"
#include "game/fx/MovableTextEffect.h"
#include "game/ui/StoreListener.h"

namespace content {

namespace {

using namespace ui;

// Shared by the registration and by the load in BuildShop, so the two cannot drift apart.
constexpr const char* kFlyingCoinPath = "Effects/FlyingCoin";
const Color kGold = Color::Hex(0xffc107);
const Color kCard = Color::Hex(0x1f4f6e);
const Color kInk = Color::Hex(0x1b2a38);

// The text one card shows. The name also becomes the card's object name, and counter must never be
// null because BuildPack reads its first character.
struct PackCard {
  const char* name;
  const char* coins;
  const char* videos;
  const char* picture;
  const char* counter;  // "" for the pack without a counter
};
// The order is the left-to-right order on screen. The captions and the "0/n" counters are plain
// text kept in step by hand: "3 VIDEOS" goes with "0/3".
const PackCard kPacks[] = {
    {"CoinsPack0", "200", "1 VIDEO", "coins_pack_0", ""},
    {"CoinsPack1", "500", "2 VIDEOS", "coins_pack_1", "0/2"},
    {"CoinsPack2", "1,000", "3 VIDEOS", "coins_pack_2", "0/3"},
    {"CoinsPack3", "2,000", "4 VIDEOS", "coins_pack_3", "0/4"},
};

// Built without a parent, as a template for the coin effect. Its images ignore touches, so a coin
// in flight does not catch a press meant for a card.
engine::GameObject* BuildFlyingCoin() {
  GameObject* coin = Node("FlyingCoin", nullptr, {0, 0}, {44, 44});
  AddImage(coin, kGold, "coin")->raycastTarget = false;
  AddImage(Node("Shine", coin, {-6, 6}, {16, 16}), Color::Hex(0xfff8e1), "coin")->raycastTarget = false;
  auto* move = coin->AddComponent<game::CoinMove>();
  move->directionFactor = 0.12f;
  return coin;
}

// Hands the bar's coin text to the store and returns the bar, because BuildShop still needs the
// coin icon as the flight's target and the handle to raise the settings pop-up.
TopBar BuildTopBar(GameObject* root, engine::Ref<game::StoreListener> store) {
  TopBar bar = AddTopBar(root, "COIN STORE");
  store->coinText = bar.coins;
  MakeButton("btn_ShopBack", bar.bar, "BACK", {kTopBarEndX, 0}, {120, 60})->onClick.Add([store] {
    if (store) store->BackButtonClick();
  });
  return bar;
}

// Writes *counter just for a pack that has a counter, so the caller must set it to null beforehand
// and test it afterwards.
void BuildPack(GameObject* row, const PackCard& pack, float x, engine::Ref<game::StoreListener> store,
               engine::Text** counter) {
  engine::Button* card = MakeButton(pack.name, row, "", {x, 0}, {250, 400});
  card->GetComponent<engine::Image>()->color = kCard;
  engine::GameObject& go = card->gameObject();
  // The card is a button with an empty caption. Its own text object is switched off because the
  // labels below take its place.
  if (engine::Transform* caption = go.transform().Find("Text")) caption->gameObject().SetActive(false);
  AddImage(Node("Picture", &go, {0, 80}, {200, 160}), Color::White(), pack.picture)->raycastTarget = false;
  Label("Coins", &go, pack.coins, {0, -26}, {230, 60}, 48, kGold)->bold = true;
  Label("CoinsWord", &go, "COINS", {0, -66}, {230, 30}, 22, colors::kSand);
  GameObject* watch = Node("Watch", &go, {0, -150}, {210, 64});
  AddImage(watch, Color::Hex(0x2e9d5b), "button")->raycastTarget = false;
  Label("WatchText", watch, std::string("WATCH ") + pack.videos, {0, 0}, {200, 56}, 22);
  // An empty string means no badge, as for "CoinsPack0". The badge's right edge is at 84 + 39 =
  // 123 and its top at 176 + 20 = 196, just inside the card's 125 and 200.
  if (*pack.counter) {
    GameObject* badge = Node("CounterBadge", &go, {84, 176}, {78, 40});
    AddImage(badge, Color::Hex(0xfff8e1))->raycastTarget = false;
    *counter = Label("VideoCounter", badge, pack.counter, {0, 0}, {78, 36}, 24, kInk);
  }
  engine::Ref<engine::GameObject> self(&go);
  // The row's parent is the shop's root. The loading panel goes there so that it belongs to the
  // whole screen and not to the row of cards; a row without a parent gets no panel.
  engine::Ref<engine::GameObject> shopRoot(row->transform().parent() ? &row->transform().parent()->gameObject() : nullptr);
  // The loading panel is put up before the ad is asked for, so it is already there when PlayCoinAd
  // runs. The card's own object goes along to tell the store which pack was pressed.
  card->onClick.Add([store, self, shopRoot] {
    if (shopRoot) engine::Instantiate(engine::Resources::Load(kAdsLoadPannelPath), &shopRoot->transform());
    if (store) store->PlayCoinAd(self.get());
  });
}

engine::GameObject* BuildShop() {
  GameObject* root = MenuRoot("Shop", Color::Hex(0x03101a, 0.9f));
  auto* store = root->AddComponent<game::StoreListener>();
  engine::Ref<game::StoreListener> self(store);
  AddImage(Node("Backdrop", root, {0, -30}, {1200, 600}), colors::kPanel);
  const TopBar topBar = BuildTopBar(root, self);

  Label("Offer", root, "Watch a short video, earn free coins!", {0, 220}, {1000, 50}, 32, colors::kSand);
  GameObject* row = Node("Packs", root, {0, -20}, {1160, 420});
  const float xs[] = {-420, -140, 140, 420};
  // The bound must match both kPacks and xs. Centres 280 apart with cards 250 wide leave gaps of
  // 30.
  for (int i = 0; i < 4; ++i) {
    engine::Text* counter = nullptr;
    BuildPack(row, kPacks[i], xs[i], self, &counter);
    // Packs without a counter add nothing, so positions in this list are shifted by one: entry 0
    // belongs to "CoinsPack1" and entry 2 to "CoinsPack3".
    if (counter) store->videoCounterTexts.emplace_back(counter);
  }
  Label("Footer", root, "Pack progress is kept between sessions.", {0, -300}, {900, 36}, 22, Color::Hex(0xb0c4d4));

  // Created after the cards so that the coins fly over them.
  GameObject* layer = Stretched("CoinLayer", root);
  GameObject* effect = Node("CoinEffect", root, {0, 0}, {10, 10});
  auto* fx = effect->AddComponent<game::MovableTextEffect>();
  fx->finalTransform = topBar.coinIcon;
  fx->parent = layer;
  // Loaded when the shop is built, so the coin's path must be registered by then; RegisterStore
  // does both.
  fx->cashPrefab = engine::Resources::Load(kFlyingCoinPath);
  effect->SetActive(false);
  store->effet = fx;
  // Has to stay last: the pop-up was created with the top bar, and the cards added since would
  // otherwise draw over it.
  RaiseSettingsPopUp(topBar);
  return root;
}

}  // namespace

void RegisterStore() {
  engine::Resources::Register(kFlyingCoinPath, BuildFlyingCoin);
  engine::Resources::Register(MenuPath("Shop"), BuildShop);
}

}  // namespace content
