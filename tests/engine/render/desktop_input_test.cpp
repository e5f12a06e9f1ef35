// The desktop's device mapping: keys and stick to the joystick, bound keys to HUD buttons,
// the mouse to the primary touch. No window involved.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/desktop_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace {

class DesktopInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Input::Reset();
    // A fixed size makes the anchored positions below land on the same pixels in each run.
    Screen::SetSize(1280, 720);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  void TearDown() override {
    // The input object is a member of the fixture and dies with it, so Input must not hold a
    // pointer to it after this.
    Input::RemoveSource(&input);
    Engine::Reset();
  }

  // Polling does more than fill the frame: it also drives the joystick and clicks buttons, which
  // is why many tests call it and drop the result.
  InputFrame Poll() {
    InputFrame f;
    input.Poll(f);
    return f;
  }
  // Each button in its own spot: keys reach what a touch at the button's place would.
  Button* MakeButton(const char* name, int* clicks) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&canvas->transform());
    // The counter moves on with each button, giving x = -300, -190, -80 and so on. Buttons on one
    // spot would cover each other, and the key for a covered one would not get through.
    go->AddComponent<RectTransform>()->anchoredPosition = {-300.0f + 110.0f * float(buttons++), 200.0f};
    go->AddComponent<Image>();
    auto* b = go->AddComponent<Button>();
    // Keeps only the pointer, so the caller's counter must live as long as the button can be
    // clicked.
    b->onClick.Add([clicks] { ++*clicks; });
    return b;
  }
  Joystick* MakeJoystick() {
    GameObject* go = GameObject::Create("Joystick");
    go->transform().SetParent(&canvas->transform());
    // Placed low and to the left, away from the row of buttons at y = 200, so that neither covers
    // the other.
    go->AddComponent<RectTransform>()->anchoredPosition = {-400.0f, -200.0f};
    go->AddComponent<Image>();
    GameObject* handle = GameObject::Create("Handle");
    handle->transform().SetParent(&go->transform());
    handle->AddComponent<RectTransform>()->sizeDelta = {40.0f, 40.0f};
    handle->AddComponent<Image>();  // a touch on the handle still goes to the joystick
    return go->AddComponent<Joystick>();
  }
  // A full-screen widget drawn over everything made so far.
  GameObject* MakeOverlay(const char* name) {
    // Drawing order follows creation order, so when a test calls this is part of what it tests:
    // controls made earlier end up underneath.
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&canvas->transform());
    go->AddComponent<RectTransform>()->Stretch();
    go->AddComponent<Image>();
    return go;
  }

  int buttons = 0;
  DeviceInput input;
  GameObject* canvas = nullptr;
};

TEST_F(DesktopInputTest, KeysAndStickDriveTheJoystick) {
  Joystick* j = MakeJoystick();
  struct Case {
    std::vector<const char*> keys;
    Vector2 want;
  };
  // Opposite keys cancel out, and a diagonal is scaled back to length 1, hence 0.7071 on each axis
  // instead of 1.
  const Case cases[] = {
      {{"w"}, {0, 1}},          {{"up"}, {0, 1}},   {{"s"}, {0, -1}},
      {{"a"}, {-1, 0}},         {{"right"}, {1, 0}},
      {{"w", "up"}, {0, 1}},    // the same way twice is no harder
      {{"w", "s"}, {0, 0}},
      {{"w", "d"}, {0.70710678f, 0.70710678f}},
  };
  for (const Case& c : cases) {
    for (const char* k : c.keys) input.KeyDown(k);
    Poll();
    EXPECT_NEAR(j->Horizontal(), c.want.x, 1e-5f) << c.keys[0];
    EXPECT_NEAR(j->Vertical(), c.want.y, 1e-5f) << c.keys[0];
    // Letting go and polling again brings the stick to zero, so no key of one case is still held
    // in the next.
    for (const char* k : c.keys) input.KeyUp(k);
    Poll();
    EXPECT_EQ(j->Direction(), Vector2(0.0f)) << "released after " << c.keys[0];
  }

  input.PadStick(0.1f, 0.1f);  // inside the dead zone
  Poll();
  EXPECT_EQ(j->Direction(), Vector2(0.0f));
  input.PadStick(0.0f, 1.0f);
  Poll();
  EXPECT_NEAR(j->Vertical(), 1.0f, 1e-5f);
  // The range from the dead zone to the rim is stretched to 0 to 1. With a dead zone of 0.2, 0.6
  // becomes (0.6 - 0.2) / (1 - 0.2) = 0.5, so the stick starts from zero without a jump.
  input.PadStick(0.0f, 0.6f);  // halfway between the dead zone and the rim
  Poll();
  EXPECT_NEAR(j->Vertical(), 0.5f, 1e-5f);
}

TEST_F(DesktopInputTest, IdleKeysLeaveAPointerDragOnTheJoystickAlone) {
  Joystick* j = MakeJoystick();
  input.KeyDown("d");
  Poll();
  input.KeyUp("d");
  Poll();  // lets go once
  j->SetInput(0.3f, 0.4f);  // as a mouse drag would
  // With no key held, polls must not keep writing zero, or they would wipe out a drag made with
  // the pointer. Two polls show that the release was sent once and not again.
  Poll();
  Poll();
  EXPECT_NEAR(j->Horizontal(), 0.3f, 1e-5f);
}

TEST_F(DesktopInputTest, HeldKeysFeedTheKeyboardAxes) {
  input.KeyDown("a");
  input.KeyDown("space");
  // Poll only collects the state. Apply makes it the current frame, and the Input queries read
  // from there.
  Input::Apply(Poll());
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  EXPECT_TRUE(Input::GetKey("space"));
  // A key pressed and released between two frames still shows for one frame.
  input.KeyUp("a");
  input.KeyUp("space");
  input.KeyDown("p");
  input.KeyUp("p");
  Input::Apply(Poll());
  EXPECT_TRUE(Input::GetKeyDown("p"));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  // The short press was used up by the frame before, so a frame without new events must no longer
  // show it.
  Input::Apply(Poll());
  EXPECT_FALSE(Input::GetKey("p"));
}

TEST_F(DesktopInputTest, BoundKeysPressHudButtonsByName) {
  int bite = 0, run = 0, fire = 0, projectile = 0, pause = 0;
  MakeButton("BiteButton", &bite);
  MakeButton("RunButton", &run);
  MakeButton("FireAttackButton", &fire);
  MakeButton("ProjectileAttackButton", &projectile);
  MakeButton("PauseButton", &pause);
  // All six keys go down and up before a single poll, so each press must be remembered until then.
  // Space and pad a both lead to the bite button, which is why it counts 2.
  for (const char* k : {"space", "left shift", "f", "g", "p", "pad a"}) {
    input.KeyDown(k);
    input.KeyUp(k);
  }
  Poll();
  EXPECT_EQ(bite, 2);
  EXPECT_EQ(run, 1);
  EXPECT_EQ(fire, 1);
  EXPECT_EQ(projectile, 1);
  EXPECT_EQ(pause, 1);

  // Held keys press once, not every frame.
  input.KeyDown("space");
  // The key is down in both polls, but only the change from up to down clicks: the count goes from
  // 2 to 3 and not to 4.
  Poll();
  Poll();
  EXPECT_EQ(bite, 3);
}

TEST_F(DesktopInputTest, EscapeGoesBackWhereThereIsABackButtonElsePauses) {
  int back = 0, pause = 0;
  Button* backButton = MakeButton("BackButton", &back);
  MakeButton("PauseButton", &pause);
  input.KeyDown("escape");
  input.KeyUp("escape");
  // One key has two candidate buttons here. The back button comes first and uses up the press, so
  // the pause button must not be clicked as well.
  Poll();
  EXPECT_EQ(back, 1);
  EXPECT_EQ(pause, 0);

  backButton->interactable = false;  // not clickable: the next candidate takes the key
  // Counts as a new press only because the key was released above.
  input.KeyDown("escape");
  Poll();
  EXPECT_EQ(back, 1);
  EXPECT_EQ(pause, 1);
}

// The pause menu covers the pause button; the keys that paused resume from it, and back first
// closes the promotion panel that pausing opens over the menu.
TEST_F(DesktopInputTest, ThePauseKeysResumeFromThePauseMenu) {
  int pause = 0, resume = 0, closePanel = 0;
  MakeButton("PauseButton", &pause);
  GameObject* menu = MakeOverlay("PauseMenu");
  MakeButton("btn_Resume", &resume)->transform().SetParent(&menu->transform());
  GameObject* panel = MakeOverlay("CP_Interstitial");
  MakeButton("btn_CPClose", &closePanel)->transform().SetParent(&panel->transform());
  input.KeyDown("p");
  input.KeyUp("p");
  input.KeyDown("escape");
  input.KeyUp("escape");
  Poll();
  EXPECT_EQ(pause, 0) << "covered by the menu";
  EXPECT_EQ(resume, 0) << "covered by the panel";
  EXPECT_EQ(closePanel, 1);
  panel->SetActive(false);
  for (const char* k : {"p", "escape", "pad start", "pad back"}) {
    input.KeyDown(k);
    input.KeyUp(k);
  }
  Poll();
  EXPECT_EQ(pause, 0);
  EXPECT_EQ(resume, 4);
}

TEST_F(DesktopInputTest, KeysReachOnlyWhatATouchAtTheControlWouldReach) {
  Joystick* j = MakeJoystick();
  int bite = 0;
  MakeButton("BiteButton", &bite);
  // Reads the joystick while the keys are down, then releases them and polls once more so that the
  // next call starts from rest. Without that, space would still count as held and could not click
  // again.
  auto tryKeys = [&] {
    input.KeyDown("w");
    input.KeyDown("space");
    Poll();
    const float moved = j->Vertical();
    input.KeyUp("w");
    input.KeyUp("space");
    Poll();
    return moved;
  };
  // Shows that the controls work while uncovered, so that the later zeros can only come from the
  // overlay.
  ASSERT_EQ(tryKeys(), 1.0f);
  ASSERT_EQ(bite, 1);

  // Widgets that let touches through: an image that is no raycast target, a group that does
  // not block raycasts.
  GameObject* dim = MakeOverlay("TutorialBackground");
  dim->GetComponent<Image>()->raycastTarget = false;
  GameObject* grouped = MakeOverlay("Hint");
  grouped->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(tryKeys(), 1.0f);
  EXPECT_EQ(bite, 2);

  // A pop-up's panel takes the touch, so it takes the keys too; a key held when it opens lets go.
  GameObject* popup = MakeOverlay("PopUpPanel");
  EXPECT_EQ(tryKeys(), 0.0f);
  EXPECT_EQ(bite, 2);
  // The gamepad stick is blocked by the panel just as the keys are. It stays pushed, which the
  // next check relies on.
  input.PadStick(0.0f, 1.0f);
  Poll();
  EXPECT_EQ(j->Direction(), Vector2(0.0f));

  popup->SetActive(false);
  // No new input arrives: closing the panel is enough for the stick that is still pushed to count
  // again.
  Poll();
  EXPECT_NEAR(j->Vertical(), 1.0f, 1e-5f);
  // Centres the stick first, so the full deflection at the end can only come from the key.
  input.PadStick(0.0f, 0.0f);
  popup->SetActive(true);
  input.KeyDown("w");
  Poll();
  popup->SetActive(false);
  Poll();
  EXPECT_EQ(j->Vertical(), 1.0f) << "the held key takes effect once the pop-up is gone";
}

TEST_F(DesktopInputTest, TheMouseIsThePrimaryTouch) {
  input.MouseMove({100, 200});
  InputFrame f = Poll();
  // Moving without a button pressed updates the pointer position but creates no touch.
  EXPECT_FALSE(f.pointerDown);
  EXPECT_TRUE(f.touches.empty());
  EXPECT_EQ(f.pointerPosition, Vector2(100, 200));

  input.MouseDown({100, 200});
  f = Poll();
  ASSERT_EQ(f.touches.size(), 1u);
  EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
  EXPECT_TRUE(f.pointerDown);

  // Nothing happened since the last poll, so the held touch reports Stationary and doesn't repeat
  // Began.
  f = Poll();
  ASSERT_EQ(f.touches.size(), 1u);
  EXPECT_EQ(f.touches[0].phase, TouchPhase::Stationary);

  input.MouseMove({110, 190});
  // Two moves within one frame are added up, measured from the last polled position: from (100,
  // 200) to (130, 180) is (30, -20).
  input.MouseMove({130, 180});
  f = Poll();
  ASSERT_EQ(f.touches.size(), 1u);
  EXPECT_EQ(f.touches[0].phase, TouchPhase::Moved);
  EXPECT_EQ(f.touches[0].deltaPosition, Vector2(30, -20));
  EXPECT_EQ(f.pointerDelta, Vector2(30, -20));

  input.MouseUp({130, 180});
  f = Poll();
  ASSERT_EQ(f.touches.size(), 1u);
  // The touch is listed for one more frame as Ended, with the pointer already up, and is gone in
  // the poll after that.
  EXPECT_EQ(f.touches[0].phase, TouchPhase::Ended);
  EXPECT_FALSE(f.pointerDown);
  EXPECT_TRUE(Poll().touches.empty());
}

TEST_F(DesktopInputTest, AClickShorterThanAFrameIsStillAPressThenARelease) {
  input.MouseDown({10, 10});
  input.MouseUp({10, 10});
  input.MouseDown({20, 20});
  input.MouseUp({20, 20});
  std::vector<bool> downs;
  // Each poll hands out at most one press or release, so two quick clicks take four frames: down,
  // up, down, up. The fifth frame is idle.
  for (int i = 0; i < 5; ++i) downs.push_back(Poll().pointerDown);
  EXPECT_EQ(downs, (std::vector<bool>{true, false, true, false, false}));
}

TEST_F(DesktopInputTest, LosingFocusLetsGoOfEverything) {
  Joystick* j = MakeJoystick();
  input.KeyDown("w");
  input.MouseDown({5, 5});
  Poll();
  // No key-up or mouse-up event is sent first, so the held state must be cleared by this call
  // alone, and the joystick has to return to rest too.
  input.ReleaseAll();
  InputFrame f = Poll();
  EXPECT_FALSE(f.pointerDown);
  EXPECT_TRUE(f.keysHeld.empty());
  EXPECT_EQ(j->Direction(), Vector2(0.0f));
}

TEST_F(DesktopInputTest, WindowPointsFlipToABottomLeftOrigin) {
  EXPECT_EQ(WindowToScreen(0, 0, 1280, 720, 1280, 720), Vector2(0, 720));
  // The window counts y from the top, so 700 of 720 becomes 720 - 700 = 20 from the bottom.
  EXPECT_EQ(WindowToScreen(100, 700, 1280, 720, 1280, 720), Vector2(100, 20));
  // A high-density display: the drawable has twice the window's pixels.
  EXPECT_EQ(WindowToScreen(100, 700, 1280, 720, 2560, 1440), Vector2(200, 40));
}

TEST_F(DesktopInputTest, EveryBindingNamesAKnownHudButton) {
  const std::vector<std::string_view> hud = {"BiteButton", "RunButton", "FireAttackButton",
                                             "ProjectileAttackButton", "PauseButton", "BackButton", "btn_CPClose", "btn_Resume"};
  for (const ButtonBinding& b : ButtonBindings()) {
    ASSERT_FALSE(b.buttons[0].empty()) << b.key;
    for (std::string_view name : b.buttons) {
      if (!name.empty()) {
        EXPECT_NE(std::find(hud.begin(), hud.end(), name), hud.end()) << b.key;
      }
    }
  }
}

}  // namespace
