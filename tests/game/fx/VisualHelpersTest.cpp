// The small visual helpers of the hunt: the material flash, the tap marker over a prey and the
// ragdoll's launch.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/fx/AnimateMaterial.h"
#include "game/fx/Billboard.h"
#include "game/npc/AddForce.h"
#include "game/player/PlayerController.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector3;

class VisualHelpers : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 64;
  void SetUp() override {
    engine::Engine::Reset();
    // Input is reset separately from the engine, before and after each test, so a tap left down by
    // one test does not reach the next.
    engine::Input::Reset();
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Input::Reset();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine::Engine::Get().Frame(kDt);
  }
  void Run(float seconds) { Frame(static_cast<int>(seconds / kDt + 0.5f)); }
  // Compares red, green and blue only; a difference in alpha goes unnoticed.
  static void Near(const Color& a, const Color& b, float eps = 0.02f) {
    EXPECT_NEAR(a.r, b.r, eps);
    EXPECT_NEAR(a.g, b.g, eps);
    EXPECT_NEAR(a.b, b.b, eps);
  }
  AnimateMaterial* Flasher() {
    engine::GameObject* go = engine::GameObject::Create("Body");
    renderer = go->AddComponent<engine::MeshRenderer>();
    auto* flash = go->AddComponent<AnimateMaterial>();
    // One frame lets the new component settle before it is used; the first test checks that it has
    // found the renderer on its own object.
    Frame();
    return flash;
  }
  // A primary-pointer press at a screen pixel, seen as "went down" from the next frame.
  static void Tap(engine::Vector2 at) {
    // An empty input frame comes first, so the pointer is up before it goes down. Without that
    // change a second tap could look like a pointer that is still held.
    engine::Input::Apply({});
    engine::InputFrame f;
    f.pointerDown = true;
    f.pointerPosition = at;
    engine::Input::Apply(f);
  }
  engine::MeshRenderer* renderer = nullptr;
};

TEST_F(VisualHelpers, AFlashStartsAtTheHitColourAndFadesToWhiteInOneSecond) {
  AnimateMaterial* flash = Flasher();
  EXPECT_EQ(flash->m.get(), renderer);
  flash->ShowHitFX(AnimateMaterial::kHitRed);
  EXPECT_TRUE(flash->isFlashing());
  Near(renderer->color, {1, 0, 0, 1});
  // Half way from red to white: red stays at 1 while green and blue have climbed to 0.5.
  Run(0.5f);
  Near(renderer->color, {1, 0.5f, 0.5f, 1}, 0.04f);
  Run(0.55f);
  Near(renderer->color, Color::White(), 0.04f);
  Frame(2);
  EXPECT_FALSE(flash->isFlashing());
}

TEST_F(VisualHelpers, ASecondHitDuringAFlashOnlyChangesTheColourItFadesFrom) {
  AnimateMaterial* flash = Flasher();
  flash->ShowHitFX(AnimateMaterial::kHitRed);
  // Nineteen frames, and the one after the second hit makes twenty, or 0.31 s; hence the 0.32 in
  // the expected blend.
  Run(0.3f);
  flash->ShowHitFX(AnimateMaterial::kProjectileBlue);
  Frame();
  // About 0.3 s into the one flash, now fading from blue.
  Near(renderer->color, AnimateMaterial::Lerp(AnimateMaterial::kProjectileBlue, Color::White(), 0.32f), 0.04f);
  // This ends about 1.06 s after the first hit but only 0.77 s after the second, so a flash
  // restarted by the second hit would still be running.
  Run(0.75f);
  EXPECT_FALSE(flash->isFlashing()) << "still the one-second flash of the first hit";
}

TEST_F(VisualHelpers, AFlashCutOffByHidingTheBodyLetsTheNextHitFlash) {
  AnimateMaterial* flash = Flasher();
  flash->ShowHitFX(AnimateMaterial::kHitRed);
  Run(0.2f);
  // Hiding the body cuts the flash off midway. If it still counted as flashing, the next hit would
  // only change the colour and nothing would be left to fade it back to white.
  flash->gameObject().SetActive(false);
  flash->gameObject().SetActive(true);
  EXPECT_FALSE(flash->isFlashing());
  flash->ShowHitFX(AnimateMaterial::kFireballYellow);
  Near(renderer->color, AnimateMaterial::kFireballYellow);
}

class TapMarker : public VisualHelpers {
 protected:
  void SetUp() override {
    // The base SetUp has to run first, because its resets would wipe out a camera or crocodile
    // made before it.
    VisualHelpers::SetUp();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 2, -10});
    camera = cam->AddComponent<engine::Camera>();
    engine::GameObject* croc = engine::GameObject::Create("Crocodile");
    croc->setTag("Player");
    player = croc->AddComponent<PlayerController>();
  }
  // A prey with a marker over it; its "targetImage" collider at `x` on the screen's plane.
  engine::GameObject* MarkedPrey(const char* name, float x) {
    // Builds three levels: the prey, a marker 2.4 above it that turns to the camera, and under
    // that the tagged collider. A tap lands on the lowest object and has to be traced up to the
    // prey.
    engine::GameObject* prey = engine::GameObject::Create(name);
    prey->transform().setPosition({x, 0, 0});
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    marker->transform().SetParent(&prey->transform(), false);
    marker->transform().setLocalPosition({0, 2.4f, 0});
    marker->AddComponent<Billboard>();
    engine::GameObject* image = engine::GameObject::Create("TargetImage");
    image->transform().SetParent(&marker->transform(), false);
    image->setTag("targetImage");
    auto* sphere = image->AddComponent<engine::SphereCollider>();
    sphere->setIsTrigger(true);
    sphere->setRadius(0.8f);
    return prey;
  }
  engine::Vector2 OnScreen(const engine::GameObject& prey) const {
    // The 2.4 must match the marker's height in MarkedPrey, or taps will miss. The depth that
    // comes with the screen point is dropped.
    const Vector3 p = camera->WorldToScreenPoint(prey.transform().position() + Vector3(0, 2.4f, 0));
    return {p.x, p.y};
  }
  engine::Camera* camera = nullptr;
  PlayerController* player = nullptr;
};

TEST_F(TapMarker, AMarkerFacesTheScreenAndATapOnItSendsTheCrocodileToItsOwner) {
  // The two markers stand 6 units apart and their colliders have a radius of 0.8, so a tap on one
  // cannot also touch the other.
  engine::GameObject* left = MarkedPrey("Left", -3);
  engine::GameObject* right = MarkedPrey("Right", 3);
  // The camera is turned on two axes so that a marker left in its starting pose could not pass as
  // facing the screen.
  camera->transform().setEulerAngles({10, 15, 0});
  Frame();
  engine::Transform* marker = left->transform().Find("Marker");
  EXPECT_LT(engine::math::Angle(marker->forward(), camera->transform().forward()), 0.1f);

  // The camera is straightened before the tap point is worked out, since the same prey lies at
  // another pixel in another view.
  camera->transform().setEulerAngles({0, 0, 0});
  Frame();
  Tap(OnScreen(*right));
  Frame();
  EXPECT_TRUE(player->isFollowTarget);
  EXPECT_EQ(player->targetToFollow.get(), &right->transform()) << "the tapped marker's owner, not another's";
}

TEST_F(TapMarker, ATapBesideEveryMarkerChangesNothing) {
  MarkedPrey("Prey", 0);
  Frame();
  // A pixel close to a corner, while the marker stands almost straight ahead of the camera and so
  // near the middle of the screen.
  Tap({20, 20});
  Frame();
  EXPECT_FALSE(player->isFollowTarget);
  EXPECT_FALSE(player->targetToFollow);
}

TEST_F(VisualHelpers, ARagdollIsThrownUpAndToWorldLeftWhateverItsFacing) {
  for (float yaw : {0.0f, 90.0f, 200.0f}) {
    SCOPED_TRACE(yaw);
    // Clears away the previous round's ragdoll, so each facing starts from an empty world.
    SetUp();
    engine::GameObject* go = engine::GameObject::Create("Ragdoll");
    go->transform().setEulerAngles({0, yaw, 0});
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->setMass(70.0f);
    // With gravity off, the upward speed comes from the impulse alone and can be compared
    // directly.
    body->setUseGravity(false);
    go->AddComponent<engine::BoxCollider>();
    go->AddComponent<AddForce>()->rig = body;
    Frame();
    const Vector3 v = body->velocity();
    // An impulse changes speed by its size divided by the mass, hence the 70. The sideways part
    // must stay on world x at every yaw; an impulse turned with the body would point along z at 90
    // degrees.
    EXPECT_NEAR(v.y, AddForce::kUpImpulse / 70.0f, 0.05f);
    EXPECT_NEAR(v.x, -AddForce::kSideImpulse / 70.0f, 0.05f);
    EXPECT_NEAR(v.z, 0.0f, 0.05f);
  }
}

}  // namespace
}  // namespace game
