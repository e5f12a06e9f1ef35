// The ad service's screens: the full-screen house-ad panel (a promotion entry's picture, its
// title and line, the countdown and the close button "btn_CloseAd"), drawn over every canvas;
// the no-video pop-up "NoMoreAds" (a persistent sub-menu, over the store); and the short-lived
// "AdsLoadPannel" strip.
#include "content/menus/ads_menus.h"

#include "content/menus/menus.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "engine/render/painter.h"
#include "game/services/DestroyAdsLoadPannel.h"
#include "game/services/HouseAdPanel.h"
#include "game/ui/NoMoreAds.h"

namespace content {

namespace {

constexpr int kAdSortingOrder = 200;  // over the persistent menus

// The component goes on the menu's root and the OK handler captures a Ref to it, tested at click
// time, so a click that finds the Ref empty does nothing.
engine::GameObject* BuildNoMoreAds() {
  using namespace ui;
  GameObject* root = MenuRoot("NoMoreAds", colors::kDim);
  engine::Ref<game::NoMoreAds> self(root->AddComponent<game::NoMoreAds>());
  GameObject* panel = Node("Panel", root, {0, 0}, {720, 380});
  AddImage(panel, colors::kPanel, "panel");
  Label("Title", panel, "NO VIDEO RIGHT NOW", {0, 120}, {660, 70}, 44, colors::kSand);
  Label("Message", panel, "There is no video to watch at the moment.\nPlease try again in a little while.", {0, 20},
        {660, 110}, 28);
  MakeButton("btn_NoMoreAdsClose", panel, "OK", {0, -120}, {240, 72})->onClick.Add([self] {
    if (self) self->Close();
  });
  return root;
}

engine::GameObject* BuildAdsLoadPannel() {
  using namespace ui;
  GameObject* root = Node("AdsLoadPannel", nullptr, {0, -300}, {520, 64});
  // The strip sits straight on its own root, without the dimmed full-screen root the other menus
  // get, and gives up raycasts so that it does not take clicks meant for what lies under it.
  AddImage(root, colors::kPanel)->raycastTarget = false;
  Label("Text", root, "Loading video...", {0, 0}, {500, 56}, 28, colors::kSand);
  root->AddComponent<game::DestroyAdsLoadPannel>();
  return root;
}

}  // namespace

// Builds the overlay at once, unlike the two prefabs, which are only registered. The HouseAdPanel
// component sits on the canvas root, which stays active, while the visible parts hang under one
// child panel; hiding that child hides the ad without deactivating the component.
void BuildHouseAdOverlay() {
  using namespace ui;
  GameObject* canvasRoot = Stretched("HouseAds", nullptr);
  canvasRoot->DontDestroyOnLoad();
  canvasRoot->AddComponent<engine::Canvas>()->sortingOrder = kAdSortingOrder;
  auto* view = canvasRoot->AddComponent<game::HouseAdPanel>();

  GameObject* panel = Stretched("HouseAdPanel", canvasRoot);
  AddImage(panel, Color::Hex(0x04121d));
  view->panel = panel;

  // The frame is 16 units larger than the picture on each side: (800 - 768) / 2 and (464 - 432) /
  // 2. The painted "frame" has a rim 14 pixels wide at this very size, so resize the frame, the
  // picture and the painting together.
  GameObject* frame = Node("PictureFrame", panel, {0, 50}, {800, 464});
  AddImage(frame, colors::kSand, "frame");
  view->picture = AddImage(Node("Picture", frame, {0, 0}, {768, 432}), Color::White(), "promo_crocodile_coast");

  // This text, like the "AD" and "5" below, is only a starting value; the component keeps pointers
  // to the labels.
  view->title = Label("Title", panel, "Crocodile Coast", {0, -236}, {900, 64}, 48, colors::kSand);
  view->title->bold = true;
  view->tagline = Label("Tagline", panel, "", {0, -290}, {900, 40}, 26);

  GameObject* badge = Node("KindBadge", panel, {-520, 310}, {200, 48});
  AddImage(badge, Color::Hex(0xffc107));
  view->kindLabel = Label("Kind", badge, "AD", {0, 0}, {200, 44}, 24, Color::Hex(0x1b2a38));

  GameObject* timer = Node("Countdown", panel, {470, 310}, {64, 64});
  AddImage(timer, Color::Hex(0x1d7a4f), "circle");
  view->countdown = Label("Seconds", timer, "5", {0, 0}, {64, 60}, 34);
  view->countdownBadge = timer;

  engine::Ref<game::HouseAdPanel> self(view);
  MakeButton("btn_CloseAd", panel, "X", {560, 310}, {72, 72})->onClick.Add([self] {
    if (self) self->CloseAd();
  });
  // Hidden last, once each field of the view is set, so the overlay starts out showing nothing.
  panel->SetActive(false);
}

void RegisterAdsMenus() {
  for (const char* round : {"coin", "circle"}) engine::Painter::RegisterSprite(round, {engine::Color::White(), 0.5f});
  // Only the builder functions are handed over here; no menu object is created by registering.
  engine::Resources::Register(MenuPath("NoMoreAds"), BuildNoMoreAds);
  engine::Resources::Register(kAdsLoadPannelPath, BuildAdsLoadPannel);
}

}  // namespace content
