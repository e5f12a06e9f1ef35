// The HUD's bars, counters, buttons and tutorial widgets, and the hub that owns them. Corner
// widgets are anchored to their corner, so the tutorial can copy a button's anchors onto its
// bubble and drop pointer. Taught buttons start hidden; the hub's tutorial switches them on.
#include <algorithm>
#include <functional>

#include "content/hud/hunt_content.h"
#include "content/menus/level_end.h"
#include "content/ui_kit.h"
#include "engine/ui/canvas.h"
#include "game/hunting/EventHandler.h"
#include "game/missions/HintBtnScript.h"
#include "game/missions/TutorialDrop.h"
#include "game/ui/NotifyButton.h"

namespace content::hud {
namespace {

using engine::Vector2;
using namespace content::ui;

// Anchors run from 0 to 1, left to right and bottom to top. A widget pinned to one of these points
// is placed by its offset from it, so x is negative on the right and y is negative at the top:
// {-130, 120} from kBottomRight is 130 in from the right edge and 120 up.
const Vector2 kBottomRight{1, 0}, kTopLeft{0, 1}, kTopRight{1, 1}, kTopCentre{0.5f, 1};
const Color kHealth = Color::Hex(0x4caf50);
const Color kStamina = Color::Hex(0x29b6f6);
const Color kBarBack = Color::Hex(0x000000, 0.45f);
const Color kBubble = Color::Hex(0xfff8e1);
const Color kInk = Color::Hex(0x1b2a38);

// UnderIcon keeps the text in the lower third of the button and shrinks the icon to make room;
// Hidden switches the text object off and gives the icon most of the face.
enum class Caption { UnderIcon, Hidden };

// The button's icon ("icon_" + name) over its caption, or instead of it.
void AddIcon(engine::Button* b, const char* icon, Caption caption) {
  GameObject* go = &b->gameObject();
  engine::RectTransform* iconRect = RectOf(Node("Icon", go));
  engine::Transform* text = go->transform().Find("Text");
  if (caption == Caption::Hidden) {
    iconRect->SetAnchors({0.16f, 0.16f}, {0.84f, 0.84f});
    if (text) text->gameObject().SetActive(false);
  } else {
    iconRect->SetAnchors({0.22f, 0.30f}, {0.78f, 0.90f});
    if (text) {
      RectOf(&text->gameObject())->SetAnchors({0.0f, 0.06f}, {1.0f, 0.34f});
      auto* label = text->gameObject().GetComponent<engine::Text>();
      // The caption's size is 17% of the button's height, cut to a whole number and never below
      // 14: a height of 156 gives 26, one of 84 gives 14. The height is read from sizeDelta, so
      // the button needs its size before the icon is added.
      label->fontSize = std::max(14, int(RectOf(go)->sizeDelta.y * 0.17f));
      label->bold = true;
    }
  }
  // With the anchors apart, sizeDelta is added to the span between them, so zero makes the icon
  // fill exactly its fractions of the button. Above a caption on a 112 by 112 button that is about
  // 63 wide and 67 high.
  iconRect->sizeDelta = {0, 0};
  AddImage(&iconRect->gameObject(), Color::White(), std::string("icon_") + icon)->raycastTarget = false;
}

// Makes the button at the origin, then pins both anchors to one corner point and sets the offset
// from there. The size stays fixed because the anchors coincide. AttackButton passes an empty
// onClick, as its handler needs the NotifyButton that is added afterwards; a null icon leaves just
// the caption.
engine::Button* HudButton(std::string name, GameObject* parent, std::string caption, Vector2 anchor, Vector2 at,
                          Vector2 size, std::function<void()> onClick, const char* icon = nullptr,
                          Caption shown = Caption::UnderIcon) {
  engine::Button* b = MakeButton(std::move(name), parent, std::move(caption), {0, 0}, size);
  engine::RectTransform* rect = RectOf(&b->gameObject());
  rect->SetAnchors(anchor, anchor);
  rect->anchoredPosition = at;
  b->onClick.Add(std::move(onClick));
  if (icon) AddIcon(b, icon, shown);
  return b;
}

// Returns the coloured fill, which the hub keeps; the dark back has the same place and size and is
// made first so that it lies underneath. The back also has to come first because the next line
// moves the name away.
engine::Image* Bar(std::string name, GameObject* parent, Vector2 at, Vector2 size, Color color) {
  AddImage(Anchored(name + "Back", parent, kTopLeft, at, size), kBarBack);
  engine::Image* bar = AddImage(Anchored(std::move(name), parent, kTopLeft, at, size), color);
  bar->type = engine::Image::Type::Filled;
  bar->fillMethod = engine::Image::FillMethod::Horizontal;
  bar->raycastTarget = false;
  return bar;
}

// Same steps as HudButton for a plain text: made at the origin, then pinned to the anchor and
// offset from it.
engine::Text* AnchoredLabel(std::string name, GameObject* parent, std::string text, Vector2 anchor, Vector2 at,
                            Vector2 size, int fontSize, Color color = Color::White()) {
  engine::Text* label = Label(std::move(name), parent, std::move(text), {0, 0}, size, fontSize, color);
  engine::RectTransform* rect = RectOf(&label->gameObject());
  rect->SetAnchors(anchor, anchor);
  rect->anchoredPosition = at;
  return label;
}

using HubRef = engine::Ref<game::EventHandler>;

// An attack button with its charge counter and the add image shown without charges.
game::NotifyButton* AttackButton(const char* name, GameObject* root, const char* caption, const char* icon, Vector2 at,
                                 game::Constants::AttackType type, HubRef hub) {
  // No click handler yet: it is added below, once there is a NotifyButton to hand to the hub.
  engine::Button* b = HudButton(name, root, caption, kBottomRight, at, {104, 104}, {}, icon);
  auto* notify = b->gameObject().AddComponent<game::NotifyButton>();
  notify->_currentAttackType = type;
  notify->NotifyText = Label("Count", &b->gameObject(), "0", {38, 38}, {40, 34}, 24, Color::Hex(0xffeb3b));
  // The add image over the corner opens the attack shop while there are no charges.
  GameObject* add = Node(std::string(name) + "Add", &b->gameObject(), {38, 38}, {44, 44});
  // The add image is 44 by 44 at the same spot as the 40 by 34 count and is made after it, so it
  // covers the number while it is visible.
  notify->AddButton = AddImage(add, Color::Hex(0x43a047), "plus");
  Label("Plus", add, "+", {0, 2}, {44, 44}, 34)->bold = true;
  engine::Ref<game::NotifyButton> self(notify);
  add->AddComponent<engine::Button>()->onClick.Add([self] {
    if (self) self->AddFireBallAttack();
  });
  // Reduced to a flag for the handler: any type other than fireballAttack ends up in
  // PlayProjectileAttack.
  const bool fire = type == game::Constants::AttackType::fireballAttack;
  b->onClick.Add([hub, self, fire] {
    if (!hub) return;
    if (fire)
      hub->PlayFireAttack(self.get());
    else
      hub->PlayProjectileAttack(self.get());
  });
  b->gameObject().SetActive(false);  // taught on tutorial levels 1 and 2
  return notify;
}

// Fills the hub's bar, run button and prey counter fields. The plate is made first so that the
// bars and the counter draw over it.
void AddBars(game::EventHandler& hub, GameObject* root) {
  // A dark plate under the bars and the counter keeps them readable over the sand.
  AddImage(Anchored("StatusPanel", root, kTopLeft, {192, -70}, {372, 124}), Color::Hex(0x0b2236, 0.55f), "panel")
      ->raycastTarget = false;
  hub.playerHealthBar = Bar("HealthBar", root, {190, -36}, {300, 24}, kHealth);
  // Run bar and run button share a parent, hidden as one in the massacre.
  GameObject* run = Stretched("RunPanel", root);
  hub.runBar = Bar("RunBar", run, {190, -68}, {300, 16}, kStamina);
  HubRef h(&hub);
  engine::Button* runButton = HudButton(
      kRunButton, run, "RUN", kBottomRight, {-290, 80}, {112, 112}, [h] {
        if (h) h->OnRunBtnClick();
      },
      "run");
  runButton->gameObject().AddComponent<engine::CanvasGroup>();
  runButton->gameObject().SetActive(false);  // taught on tutorial level 1
  // AddButtons reads this field when it binds the pause buttons, so AddBars has to run before it.
  hub.runButton = &runButton->gameObject();
  hub.preyCountLabel = AnchoredLabel("PreyCounter", root, "Remaining Target : 0", kTopLeft, {190, -104}, {340, 34}, 26);
}

// The click handlers hold the hub through an engine::Ref and test it on each tap, so a tap without
// a hub does nothing. Just the attack buttons and the coin label are stored in the hub here; the
// others are reached by their object names, which must stay unique under the root.
void AddButtons(game::EventHandler& hub, GameObject* root) {
  HubRef h(&hub);
  HudButton(
      kBiteButton, root, "BITE", kBottomRight, {-130, 120}, {156, 156}, [h] {
        if (h) h->OnAttackDown();
      },
      "bite");
  hub.fireAttackBtn = AttackButton(kFireAttackButton, root, "FIRE", "fire", {-300, 232},
                                   game::Constants::AttackType::fireballAttack, h);
  hub.projectileAttackBtn = AttackButton(kProjectileAttackButton, root, "SHOT", "shot", {-170, 290},
                                         game::Constants::AttackType::projectileAttack, h);
  HudButton(
      kSizeButton, root, "GROW", kBottomRight, {-420, 70}, {92, 92},
      [h] {
        if (h) h->ButtonSize();
      },
      "grow")
      ->gameObject()
      .SetActive(false);  // taught on tutorial level 2
  engine::Button* search = HudButton(
      kSearchButton, root, "FIND", kBottomRight, {-52, 262}, {84, 84}, [h] {
        if (h) h->DetectEnemyInRange();
      },
      "find");
  search->gameObject().AddComponent<engine::CanvasGroup>();
  search->gameObject().AddComponent<game::HintBtnScript>();  // pulses to be noticed
  engine::Button* pause = HudButton(
      kPauseButton, root, "II", kTopRight, {-52, -44}, {72, 72}, [h] {
        if (h) h->OnPauseClick();
      },
      "pause", Caption::Hidden);
  pause->gameObject().AddComponent<engine::CanvasGroup>();
  HudButton(
      kStoreButton, root, "+", kTopRight, {-136, -44}, {72, 72}, [h] {
        if (h) h->OpenStore();
      },
      "store", Caption::Hidden);
  AddImage(Anchored("CoinIcon", root, kTopRight, {-316, -44}, {44, 44}), Color::White(), "coin");
  hub.coinsText = AnchoredLabel("CoinLabel", root, "0", kTopRight, {-236, -44}, {120, 40}, 30, Color::Hex(0xffe082));

  // The run button comes from the hub, where AddBars left it; the pause button was made just
  // above.
  content::HudPauseButtons blocked;
  blocked.run = hub.runButton.get();
  blocked.pause = &pause->gameObject();
  content::BindHudPauseButtons(blocked);
}

// The hub gets the text and the panel separately, so it can change the words and show or hide the
// whole strip. The panel starts hidden with an empty text.
void AddNotification(game::EventHandler& hub, GameObject* root) {
  GameObject* panel = Anchored("NotificationPanel", root, kTopCentre, {0, -120}, {620, 64});
  AddImage(panel, colors::kPanel, "panel")->raycastTarget = false;
  hub.notificationText = Label("NotificationText", panel, "", {0, 0}, {600, 56}, 28);
  hub.notificationPanel = panel;
  panel->SetActive(false);
}

// Every widget here starts hidden and is handed to the hub. The joystick may be null; it just
// helps to place the hand.
void AddTutorialWidgets(game::EventHandler& hub, GameObject* root, GameObject* joystick) {
  // Made after the bars and buttons, so without the move to first sibling below it would draw over
  // them as well.
  GameObject* background = Stretched("TutorialBackground", root);
  AddImage(background, Color::Hex(0x000000, 0.35f))->raycastTarget = false;
  background->transform().SetAsFirstSibling();  // dims the scene, not the widgets
  background->SetActive(false);
  hub.tutorialBackgroundImage = background;

  GameObject* bubble = Node("TutorialPopup", root, {0, 0}, {380, 118});
  AddImage(bubble, kBubble, "bubble")->raycastTarget = false;
  hub.tutorialPopupText = Label("TutorialPopupText", bubble, "", {0, 0}, {356, 104}, 22, kInk);
  bubble->SetActive(false);
  hub.TutorialPopup = bubble;

  GameObject* drop = Node("WaterDropTutorial", root, {0, 0}, {96, 96});
  auto* cycle = drop->AddComponent<game::TutorialDrop>();
  const float start[] = {1.0f, 0.5f, 0.0f};  // one step apart, so the drop seems to ripple
  // The rings are 96, 72 and 48 across with opacities 1, 0.5 and 0. They go into dropImages from
  // the largest to the smallest, each smaller one drawn over the one before.
  for (int i = 0; i < 3; ++i) {
    GameObject* ring = Node("Drop" + std::to_string(i), drop, {0, 0}, Vector2(96.0f - 24.0f * i));
    engine::Image* image = AddImage(ring, Color::Hex(0x4fc3f7, start[i]), "drop");
    image->raycastTarget = false;
    cycle->dropImages.emplace_back(image);
  }
  drop->SetActive(false);
  hub.waterDropTutorial = RectOf(drop);

  engine::RectTransform* stick = joystick ? RectOf(joystick) : nullptr;
  // Without a joystick the hand uses a fixed spot: {-460, -190} plus {70, -40} puts it at {-390,
  // -230}.
  const Vector2 stickAt = stick ? stick->anchoredPosition : Vector2(-460, -190);
  GameObject* hand = Node("HandForJoystickTutorial", root, stickAt + Vector2(70, -40), {80, 96});
  AddImage(hand, Color::Hex(0xffe0b2), "hand")->raycastTarget = false;
  // The hint is a child of the hand, so hiding the hand hides it too, whatever the hint's own
  // state.
  GameObject* hint = Node("JoystickTutorialPopup", hand, {150, 90}, {260, 50});
  Label("Text", hint, "Drag to move", {0, 0}, {260, 50}, 24);
  hub.joystickTutorialPopup = hint;
  hand->SetActive(false);
  hub.handForJoysctickTutorial = hand;

  GameObject* other = Anchored("HandForOtherTutorial", root, kBottomRight, {-250, 40}, {80, 96});
  AddImage(other, Color::Hex(0xffe0b2), "hand")->raycastTarget = false;
  other->SetActive(false);
  hub.handForOtherTutorial = other;
}

}  // namespace

// The hub comes first because the helpers write into its fields. AddBars precedes AddButtons,
// which needs the run button, and AddTutorialGroups goes last because it finds the finished
// buttons by name. A null joystick leaves the hub's joystick field untouched.
void AddHuntingHud(engine::GameObject& hudRoot, engine::GameObject* joystick) {
  auto* hub = hudRoot.AddComponent<game::EventHandler>();
  if (joystick) hub->joystick = joystick->GetComponent<engine::Joystick>();
  AddBars(*hub, &hudRoot);
  AddButtons(*hub, &hudRoot);
  AddNotification(*hub, &hudRoot);
  AddTutorialWidgets(*hub, &hudRoot, joystick);
  AddTutorialGroups(*hub, hudRoot);
}

}  // namespace content::hud
