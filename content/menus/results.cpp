// The result screens of a level: "LevelComplete" and "LevelFail", and their kill-race forms
// "LevelCompleteQuestMode" and "LevelFailQuestMode" with a four-row score card. Each builds its
// tree and binds its buttons by name, as a scene editor would.
#include <string>

#include "content/menus/menus.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "game/ui/LevelCompleteFade.h"
#include "game/ui/LevelCompleteListener.h"
#include "game/ui/LevelFailListener.h"

namespace content {

namespace {

// The panel height (4 * 48) and the first row's y (72) in ScoreCard are worked out for four rows,
// so they must change together with this number.
constexpr int kScoreRows = 4;  // the player and up to three rivals

// A faint-to-opaque ribbon over the complete screen that removes itself once opaque; it never
// takes a touch, so the buttons under it work while it shows.
void FadeRibbon(ui::GameObject* root) {
  using namespace ui;
  GameObject* ribbon = Node("LevelCompleteFade", root, {0, 300}, {1280, 90});
  ribbon->setTag("LevelComplete");
  // The group's flags cover the ribbon's children too, including the label, whose own raycast
  // setting is left alone.
  auto* group = ribbon->AddComponent<engine::CanvasGroup>();
  group->interactable = false;
  group->blocksRaycasts = false;
  AddImage(ribbon, Color::Hex(0xffd54a, 0.85f))->raycastTarget = false;
  Label("Text", ribbon, "WELL DONE!", {0, 0}, {1000, 80}, 56, Color::Hex(0x14324a));
  ribbon->AddComponent<game::LevelCompleteFade>();
}

// Builds star n, counted from 1 to 3, as two pictures in one spot: an empty slot that stays
// visible and a filled star over it that starts hidden. The filled one is returned, so showing it
// is all that is needed to award the star.
ui::GameObject* Star(ui::GameObject* parent, int n) {
  using namespace ui;
  // Gives x = -140, 0 and 140 for n = 1, 2 and 3, with the middle star raised by 15.
  const Vector2 at{(n - 2) * 140.0f, n == 2 ? 165.0f : 150.0f};
  AddImage(Node("StarSlot" + std::to_string(n), parent, at, {120, 120}), Color::White(), "star_empty")->raycastTarget = false;
  GameObject* star = Node("Star" + std::to_string(n), parent, at, {120, 120});
  AddImage(star, Color::White(), "star");
  star->SetActive(false);
  return star;
}

// Rows "Row1".."Row4", each with "Position", "Name" and "Kills"; only the first shows at first.
// The rows stand in the panel's order: the racer moved to the first place shows on top.
ui::GameObject* ScoreCard(ui::GameObject* parent, ui::Vector2 position) {
  using namespace ui;
  constexpr float kTop = 72.0f, kRowStep = 48.0f;
  GameObject* panel = Node("LeaderBoardPanel", parent, position, {560, 4 * kRowStep});
  auto* stack = panel->AddComponent<engine::VerticalLayoutGroup>();
  stack->top = kTop;
  stack->spacing = kRowStep;
  for (int i = 0; i < kScoreRows; ++i) {
    GameObject* row = Node("Row" + std::to_string(i + 1), panel, {0, kTop - i * kRowStep}, {560, 44});
    AddImage(row, Color::Hex(0x000000, 0.35f));
    Label("Position", row, std::to_string(i + 1), {-230, 0}, {80, 40}, 26);
    Label("Name", row, "", {-20, 0}, {320, 40}, 26);
    Label("Kills", row, "", {210, 0}, {120, 40}, 26);
    row->SetActive(i == 0);
  }
  return panel;
}

// Ties a button to a listener's method without a lambda per button. The listener is held through a
// reference and looked up again on each press, so a press after it has gone is ignored. The
// listener type is deduced, and the handler must belong to that same type.
template <class Listener>
void Bind(engine::Button* button, Listener* listener, void (Listener::*handler)()) {
  engine::Ref<Listener> self(listener);
  button->onClick.Add([self, handler] {
    if (Listener* l = self.get()) (l->*handler)();
  });
}

// Both forms share this tree, and questMode adds the score card and sets the listener's flag. In
// the plain form LeaderBoardPanel is left unset, so code that uses it has to go by isQuestMode or
// test it first.
ui::GameObject* BuildComplete(const std::string& name, bool questMode) {
  using namespace ui;
  using L = game::LevelCompleteListener;
  GameObject* root = MenuRoot(name, colors::kDim);
  auto* listener = root->AddComponent<L>();
  listener->isQuestMode = questMode;
  GameObject* panel = Node("Panel", root, {0, -20}, {820, 600});
  AddImage(panel, colors::kPanel, "panel");
  listener->levelCompleteTitle = &Label("Title", panel, "LEVEL COMPLETE", {0, 250}, {700, 80}, 52, colors::kSand)->gameObject();
  listener->Star1 = Star(panel, 1);
  listener->Star2 = Star(panel, 2);
  listener->Star3 = Star(panel, 3);
  listener->megaKillsText = Label("MegaKillsText", panel, "", {0, 10}, {600, 90}, 30);
  // The card is 192 high, so centred at -10 it reaches from 86 down to -106, just clear of the
  // Home button, whose top edge is at -118.
  if (questMode) listener->LeaderBoardPanel = ScoreCard(panel, {0, -10});

  engine::Button* next = MakeButton("Next", panel, "NEXT", {190, -240}, {280, 80});
  next->gameObject().SetActive(false);  // shown by the screen outside the massacre
  listener->btnNext = next;
  engine::Button* retry = MakeButton("Retry", panel, "RETRY", {-190, -240}, {280, 80});
  // The listener gets this button's rect, not the button, so the click has to be bound separately
  // below.
  listener->btnRestart = RectOf(&retry->gameObject());
  engine::Button* home = MakeButton("btnHome", panel, "HOME", {0, -150}, {220, 64});
  listener->btnHome = RectOf(&home->gameObject());
  engine::Button* close = MakeButton("Close", panel, "X", {370, 260}, {64, 64});
  Bind(next, listener, &L::onNextBtnClick);
  Bind(retry, listener, &L::onRetryBtnClick);
  Bind(home, listener, &L::onHomeBtnClick);
  Bind(close, listener, &L::onCloseBtnClick);
  // Added last so that the ribbon draws over the panel.
  FadeRibbon(root);
  return root;
}

// Uses the same panel and button places as the complete screen, with Skip where Next would be, but
// has no stars or ribbon. The listener needs no button fields here, since the handlers are bound
// directly to the buttons as they are made.
ui::GameObject* BuildFail(const std::string& name, bool questMode) {
  using namespace ui;
  using L = game::LevelFailListener;
  GameObject* root = MenuRoot(name, colors::kDim);
  auto* listener = root->AddComponent<L>();
  listener->isQuestMode = questMode;
  GameObject* panel = Node("Panel", root, {0, -20}, {820, 600});
  AddImage(panel, colors::kPanel, "panel");
  Label("Title", panel, questMode ? "RACE LOST" : "LEVEL FAILED", {0, 250}, {700, 80}, 52, Color::Hex(0xe0573c));
  // With no stars above it the card can sit higher than on the complete screen: centred at 60 it
  // spans 156 to -36, below the title's lower edge at 210.
  if (questMode) listener->LeaderBoardPanel = ScoreCard(panel, {0, 60});
  Bind(MakeButton("Retry", panel, "RETRY", {-190, -240}, {280, 80}), listener, &L::onRetryBtnClick);
  Bind(MakeButton("Skip", panel, "SKIP", {190, -240}, {280, 80}), listener, &L::onSkipBtnClick);
  Bind(MakeButton("btnHome", panel, "HOME", {0, -150}, {220, 64}), listener, &L::onHomeBtnClick);
  Bind(MakeButton("Close", panel, "X", {370, 260}, {64, 64}), listener, &L::onCloseBtnClick);
  return root;
}

}  // namespace

void RegisterResultScreens() {
  // The builders take a name and a flag, so small lambdas fix both for each path. The path, the
  // root's name and the flag have to agree, or a quest path would open a screen without its score
  // card.
  engine::Resources::Register(MenuPath("LevelComplete"), [] { return BuildComplete("LevelComplete", false); });
  engine::Resources::Register(MenuPath("LevelCompleteQuestMode"),
                              [] { return BuildComplete("LevelCompleteQuestMode", true); });
  engine::Resources::Register(MenuPath("LevelFail"), [] { return BuildFail("LevelFail", false); });
  engine::Resources::Register(MenuPath("LevelFailQuestMode"), [] { return BuildFail("LevelFailQuestMode", true); });
}

}  // namespace content
