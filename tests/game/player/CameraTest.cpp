// The follow camera and the drag controls: the swing after a turn, the result-screen freeze of
// the shared values, the drag zones, the top-edge drag and the tuning presets.
#include <cmath>

#include "engine/ui/graphic.h"
#include "game/player/CameraRotationController.h"
#include "game/player/CameraSetting.h"
#include "game/player/CameraSettingVR.h"
#include "game/ui/UIManager.h"
#include "tests/game/player/PlayerWorld.h"

namespace game::testing {
namespace {

using engine::Vector2;
using engine::Vector3;

// Checks the camera that trails the crocodile and the controls that steer it. The fixture spawns
// the animal, hangs an "EmptyBody" node on it and lets a SmoothFollow camera chase that node, so
// turning the animal moves the target and leaves the camera to catch up. Stick tests run whole
// frames, while drag tests load one input frame and call the component's update themselves. Much
// of the state is static, such as SmoothFollow::height and CameraRotation::x, and is shared by the
// follow camera, the orbit and the tuning panels.
class CameraTest : public PlayerWorld {
 protected:
  // The crocodile with its "EmptyBody" node behind and above, and the main camera following it.
  void SpawnWithCamera(float yaw = 0.0f) {
    SpawnCrocodile({0, 0, -30}, yaw);
    emptyBody = engine::GameObject::Create("EmptyBody");
    emptyBody->transform().SetParent(&player->transform(), false);
    // This height offset, distance and pitch must match preset 4 of the VR panel: the last test
    // expects View(4) to bring back z -8.279 and pitch 33.5.
    emptyBody->transform().setLocalPosition({-0.13f, 5.766f, -8.279f});
    emptyBody->transform().setLocalEulerAngles({33.5f, 0, 0});
    camera = engine::GameObject::Create("Main Camera");
    camera->setTag("MainCamera");
    follow = camera->AddComponent<SmoothFollow>();
    follow->target = &emptyBody->transform();
    Frame(120);  // settle behind
  }
  // How far the camera's heading is from the crocodile's, in degrees.
  float HeadingLag() const { return std::fabs(engine::math::DeltaAngle(camera->transform().eulerAngles().y, Yaw())); }
  // A touch moving by `delta` pixels at `at` (one frame, as the pointer axes see it).
  void Drag(Vector2 at, Vector2 delta) {
    // The same drag is written both as a touch and as pointer values, so a reader of either source
    // sees it.
    engine::InputFrame f;
    engine::Touch t;
    t.position = at;
    t.deltaPosition = delta;
    t.phase = engine::TouchPhase::Moved;
    f.touches.push_back(t);
    f.pointerDown = true;
    f.pointerPosition = at;
    f.pointerDelta = delta;
    // This only loads the input. No frame runs here, so the caller must invoke the component's
    // update afterwards.
    engine::Input::Apply(f);
  }

  engine::GameObject* emptyBody = nullptr;
  engine::GameObject* camera = nullptr;
  SmoothFollow* follow = nullptr;
};

TEST_F(CameraTest, TheCameraSitsBehindTheTargetAndLooksAtIt) {
  SpawnWithCamera();
  const engine::Transform& t = emptyBody->transform();
  Vector3 toTarget = t.position() - camera->transform().position();
  EXPECT_NEAR(engine::math::Magnitude(toTarget), SmoothFollow::kDistance, 0.01f);
  // Together with the next check this puts the node's own forward, the direction to the node and
  // the camera's forward on one line, half a degree apart at most.
  EXPECT_LT(engine::math::Angle(camera->transform().forward(), toTarget), 0.5f);
  EXPECT_LT(engine::math::Angle(camera->transform().forward(), t.forward()), 0.5f);
  EXPECT_FLOAT_EQ(SmoothFollow::height, 9.5f);
  EXPECT_FLOAT_EQ(SmoothFollow::distance, 8.9f);
}

TEST_F(CameraTest, AfterANinetyDegreeTurnTheViewSwingsRoundWithinAboutASecond) {
  SpawnWithCamera();
  Stick(1, 0);
  // Full stick turns at turnSpeed degrees per second, so this lasts just long enough for a quarter
  // turn.
  Run(90.0f / player->turnSpeed);
  Stick(0, 0);
  // The later limits are fractions of this lag. If it were 30 degrees, more than 15 must remain
  // after 0.1 s, less than 3 after 1 s and less than 1 after 2 s.
  const float atStop = HeadingLag();
  EXPECT_GT(atStop, 10.0f) << "the view trails the turn";
  EXPECT_LT(atStop, 45.0f);
  Run(0.1f);
  EXPECT_GT(HeadingLag(), 0.5f * atStop) << "not instantly";
  Run(0.9f);
  EXPECT_LT(HeadingLag(), 0.1f * atStop) << "most of it made up within a second";
  Run(1.0f);
  EXPECT_LT(HeadingLag(), 1.0f);
}

TEST_F(CameraTest, OnTheResultScreensTheSharedValuesAreNoLongerRefreshed) {
  SpawnWithCamera();
  engine::GameObject* ui = engine::GameObject::Create("UIManager");
  UIManager* manager = ui->AddComponent<UIManager>();
  engine::GameObject* complete = engine::GameObject::Create("LevelComplete");
  manager->allMenus.push_back(AllMenus{"LevelComplete", complete});
  manager->SwitchMenu("LevelComplete", true);
  ASSERT_TRUE(manager->GetActiveMenu("LevelComplete"));
  // These values differ from the shared 8.9 and 9.5, so a refresh during the result screen would
  // show up in the checks below.
  follow->myDistance = 20.0f;
  follow->myHeight = 3.0f;
  // The shared values are set up before y is overwritten, so the 0 on the next line is the test's
  // own starting point.
  CameraRotation::EnsureShared();
  CameraRotation::y = 0.0f;
  Run(1.0f);
  EXPECT_FLOAT_EQ(SmoothFollow::distance, 8.9f);
  EXPECT_FLOAT_EQ(SmoothFollow::localHeight, 9.5f);
  // The lower bound is the local height divided by 9, about 1.056, so a pitch of 0 is raised to
  // it.
  EXPECT_NEAR(CameraRotation::y, 9.5f / 9.0f, 1e-4f) << "lifted off the lower bound";
  EXPECT_NEAR(SmoothFollow::height, 9.5f / 9.0f, 0.05f) << "eased toward the drag pitch";
  // With the menu closed, one frame is enough to copy myDistance and myHeight back into the shared
  // values.
  manager->CloseMenu("LevelComplete");
  Frame();
  EXPECT_FLOAT_EQ(SmoothFollow::distance, 20.0f);
  EXPECT_FLOAT_EQ(SmoothFollow::height, 3.0f);
}

struct DragCase {
  const char* where;
  Vector2 at;
  bool turns;
};

TEST_F(CameraTest, DragsOverTheJoystickOrTheButtonsLeaveTheViewAlone) {
  SpawnWithCamera();
  // The zones are judged against this size, with y counted up from the bottom edge: (200, 100) is
  // low on the left.
  engine::Screen::SetSize(1280, 720);
  CameraRotation* orbit = emptyBody->AddComponent<CameraRotation>();
  const DragCase cases[] = {
      {"joystick corner", {200, 100}, false},   {"button corner", {1100, 100}, false},
      {"above the joystick", {200, 400}, true}, {"above the buttons", {1100, 400}, true},
      {"bottom middle", {640, 100}, true},
  };
  for (const auto& c : cases) {
    // The angle accumulates from drag to drag, so it is zeroed to make a nonzero value prove that
    // this very drag turned the view.
    CameraRotation::x = 0.0f;
    Drag(c.at, {30, 0});
    orbit->FixedUpdate();
    EXPECT_EQ(CameraRotation::x != 0.0f, c.turns) << c.where;
  }
  // This comes after the table because the flag blocks drags everywhere, even at a point outside
  // both corner zones.
  CameraRotation::isBtnClicked = true;
  CameraRotation::x = 0.0f;
  Drag({640, 400}, {30, 0});
  orbit->FixedUpdate();
  EXPECT_EQ(CameraRotation::x, 0.0f) << "a button is held";
}

TEST_F(CameraTest, TheDragOrbitTurnsItsObjectWithinThePitchLimits) {
  SpawnWithCamera();
  CameraRotation* orbit = emptyBody->AddComponent<CameraRotation>();
  EXPECT_FLOAT_EQ(orbit->yMinLimit, 0.95f);
  EXPECT_FLOAT_EQ(orbit->yMaxLimit, 9.5f);
  EXPECT_FLOAT_EQ(CameraRotation::y, 4.75f) << "half the height at first use";
  // The first step must stay under the limit and six steps must reach it. At a step of 0.02 s the
  // pitch goes from 4.75 to 6.75, and the later steps stop at 9.5.
  Drag({640, 400}, {10, -200});  // far down: the pitch clamps at the top limit
  orbit->FixedUpdate();
  const float dt = engine::Time::deltaTime();
  EXPECT_NEAR(CameraRotation::x, 100.0f * dt, 1e-4f) << "135 x 1 clamped to 100 per second";
  EXPECT_NEAR(CameraRotation::y, 4.75f + 100.0f * dt, 1e-4f) << "dragging down pitches up, clamped";
  // No new input is applied, so each call reads the same drag again and keeps pushing.
  for (int i = 0; i < 5; ++i) orbit->FixedUpdate();
  EXPECT_FLOAT_EQ(CameraRotation::y, 9.5f);
  Vector3 e = emptyBody->transform().eulerAngles();
  EXPECT_NEAR(e.x, 9.5f, 1e-3f);
  EXPECT_NEAR(e.y, CameraRotation::x, 1e-3f);
  // The drag is still loaded, so only this flag can keep the angle from changing.
  gm->isGameplay = false;
  float x0 = CameraRotation::x;
  orbit->FixedUpdate();
  EXPECT_EQ(CameraRotation::x, x0) << "no level being played";
}

TEST_F(CameraTest, TheTopEdgeDragTurnsOnlyFromTheTopMiddleWithoutTutorial) {
  engine::Screen::SetSize(1280, 720);
  engine::GameObject* rig = engine::GameObject::Create("Rig");
  auto* top = rig->AddComponent<CameraRotationController>();
  auto touch = [](Vector2 at, engine::TouchPhase phase) {
    engine::InputFrame f;
    engine::Touch t;
    t.position = at;
    t.phase = phase;
    f.touches.push_back(t);
    engine::Input::Apply(f);
  };
  touch({640, 650}, engine::TouchPhase::Began);
  // The update after Began lets the controller note where the touch started; the turn is then
  // measured from there.
  top->Update();
  touch({768, 640}, engine::TouchPhase::Moved);
  top->Update();
  // The full screen width is worth 180 degrees, so 128 of 1280 pixels give 18. The 10 pixels
  // downward give a pitch of 1.25.
  EXPECT_NEAR(rig->transform().eulerAngles().y, 128.0f * 180.0f / 1280.0f, 1e-3f);
  EXPECT_NEAR(top->pitch, -10.0f * -90.0f / 720.0f, 1e-4f);

  rig->transform().setEulerAngles({0, 0, 0});
  // The top quarter starts at y 540. This touch later moves up to 650, which shows that the
  // starting point decides, not the current one.
  touch({640, 300}, engine::TouchPhase::Began);  // began below the top quarter
  top->Update();
  touch({700, 650}, engine::TouchPhase::Moved);
  top->Update();
  EXPECT_NEAR(rig->transform().eulerAngles().y, 0.0f, 1e-3f);

  // The touch starts at the same point as the one that turned the rig, so the tagged object alone
  // makes the difference.
  engine::GameObject::Create("Hint")->setTag("Tutorial");
  touch({640, 650}, engine::TouchPhase::Began);
  top->Update();
  touch({700, 650}, engine::TouchPhase::Moved);
  top->Update();
  EXPECT_NEAR(rig->transform().eulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(CameraTest, TuningPanelsChangeTheFollowValuesAndPresetTheTarget) {
  SpawnWithCamera();
  engine::GameObject* panel = engine::GameObject::Create("CameraSetting");
  auto* setting = panel->AddComponent<CameraSetting>();
  setting->SettingControls = true;
  setting->heightText = engine::GameObject::Create("Height")->AddComponent<engine::Text>();
  setting->distanceText = engine::GameObject::Create("Distance")->AddComponent<engine::Text>();
  Frame();
  EXPECT_EQ(setting->heightText->text, "Height = 9.5");
  EXPECT_EQ(setting->distanceText->text, "Distance = 8.9");
  // The argument is added to the current distance: 8.9 + 1 = 9.9.
  setting->Distance(1.0f);
  Frame();
  EXPECT_FLOAT_EQ(SmoothFollow::distance, 9.9f);
  EXPECT_NEAR(engine::math::Distance(camera->transform().position(), emptyBody->transform().position()), 9.9f, 0.01f);

  engine::GameObject* vrPanel = engine::GameObject::Create("CameraSettingVR");
  auto* vr = vrPanel->AddComponent<CameraSettingVR>();
  vr->SettingControls = true;
  Frame();
  vr->View(2);
  EXPECT_NEAR(emptyBody->transform().localPosition().z, 0.21f, 1e-5f);
  EXPECT_NEAR(emptyBody->transform().localEulerAngles().x, 21.3f, 1e-3f);
  // An unknown number must leave the pose of view 2 in place.
  vr->View(7);
  EXPECT_NEAR(emptyBody->transform().localPosition().z, 0.21f, 1e-5f) << "no such view";
  vr->View(4);
  EXPECT_NEAR(emptyBody->transform().localPosition().z, -8.279f, 1e-4f);
  EXPECT_NEAR(emptyBody->transform().localEulerAngles().x, 33.5f, 1e-3f);

  // SettingControls is not switched on here, and such a panel deactivates its own object.
  engine::GameObject* hidden = engine::GameObject::Create("Hidden");
  hidden->AddComponent<CameraSetting>();
  Frame();
  EXPECT_FALSE(hidden->activeSelf());
}

}  // namespace
}  // namespace game::testing
