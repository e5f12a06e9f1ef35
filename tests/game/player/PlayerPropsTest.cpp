// The small pieces around the player: boats that break when a crocodile rams them, the hunger
// overlay's pulse, the camera's bubbles below the sea, the HUD hook and the impact shake.
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "game/player/DummyAnimationEvents.h"
#include "game/player/FeedPlayerController.h"
#include "game/player/HideHud.h"
#include "game/player/PlayerTriggersWithBoat.h"
#include "game/player/PunchAnimation.h"
#include "game/player/UnderWater.h"
#include "tests/game/player/PlayerWorld.h"

namespace game::testing {
namespace {

using engine::Vector3;

// Builds small scenes around the crocodile and checks how the props react over a few frames or
// seconds. The boat tests share helpers that make a boat, throw a body at it, register the wreck
// that replaces it and count objects by name; the wreck has to be registered before anything hits
// the boat. The remaining tests attach one component to a bare object, change its input and read
// the result after a frame or more.
class PlayerPropsTest : public PlayerWorld {
 protected:
  // A boat as the level has it: a solid hull and a slightly larger trigger around it.
  engine::GameObject* Boat(Vector3 at) {
    engine::GameObject* boat = Box("Boat", "Untagged", at, {2.0f, 1.0f, 3.0f});
    // Added after the hull, so it comes second in the boat's collider list; the test that wants
    // the hull alone disables index 1 and depends on this order.
    auto* trigger = boat->AddComponent<engine::BoxCollider>();
    trigger->setIsTrigger(true);
    trigger->setSize({2.6f, 1.6f, 3.6f});
    boat->AddComponent<PlayerTriggersWithBoat>();
    return boat;
  }
  // A body thrown at the boat.
  engine::GameObject* Thrown(const std::string& tag, Vector3 at, Vector3 velocity) {
    engine::GameObject* go = Box("Thrown", tag, at, Vector3(1.0f));
    auto* rb = go->AddComponent<engine::Rigidbody>();
    // Without gravity the body keeps its height and flies level into the boat.
    rb->setUseGravity(false);
    rb->setVelocity(velocity);
    return go;
  }
  void RegisterWood() {
    engine::Resources::Register(std::string(PlayerTriggersWithBoat::kBrokenBoatPath), [] {
      engine::GameObject* wood = engine::GameObject::Create("Wood");
      wood->AddComponent<engine::BoxCollider>()->setSize(Vector3(0.3f));
      // The wood starts kinematic, so a test can tell that breaking the boat released it to
      // physics.
      wood->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
      return wood;
    });
  }
  // Walks the world's objects and adds one for each exact name match, so zero means that none is
  // left.
  int Count(const std::string& name) const {
    int n = 0;
    engine::GameObject::ForEachObject([&](engine::GameObject& go) { n += go.name() == name; });
    return n;
  }
};

TEST_F(PlayerPropsTest, ARammedBoatBreaksIntoWoodThatGoesAfterTwoSeconds) {
  for (const char* tag : {"Player", "competitor"}) {
    SetUp();
    // SetUp runs again for each tag, and the wood is registered anew after it.
    RegisterWood();
    SpawnCrocodile({0, 0, -30});
    player->gameObject().setTag(tag);
    // The Ref turns false once the boat is destroyed, which lets the loop below stop at the break
    // and the check after it read the result without touching a dead object.
    engine::Ref<engine::GameObject> boat = Boat({0, 0.5f, -26});
    Stick(0, 1);
    for (int i = 0; i < 90 && boat; ++i) Frame();
    EXPECT_FALSE(boat) << tag << " breaks the boat";
    ASSERT_EQ(Count("Wood"), 1) << tag;
    engine::GameObject* wood = nullptr;
    // The assertion above guarantees exactly one piece of wood, so the search cannot pick the
    // wrong one.
    engine::GameObject::ForEachObject([&](engine::GameObject& go) {
      if (go.name() == "Wood") wood = &go;
    });
    EXPECT_FALSE(wood->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_LT(engine::math::Distance(wood->transform().position(), Position()), 2.0f) << "where the crocodile hit";
    Stick(0, 0);
    // Slightly more than the two seconds the wood lasts, with the stick centred so the animal
    // stays where it is.
    Run(2.1f);
    EXPECT_EQ(Count("Wood"), 0) << tag;
  }
}

TEST_F(PlayerPropsTest, ABodyTaggedAsACrocodileBreaksTheBoatOthersDoNot) {
  const std::pair<const char*, bool> cases[] = {
      {"competitor", true}, {"Player", true}, {"Untagged", false}, {"Enemy", false}};
  for (const auto& [tag, breaks] : cases) {
    SetUp();
    RegisterWood();
    engine::Ref<engine::GameObject> boat = Boat({0, 0.5f, -26});
    // With the trigger off, only a solid collision with the hull can break the boat, so this
    // covers a different path from the trigger contact.
    boat->GetComponents<engine::BoxCollider>()[1]->setEnabled(false);  // the hull alone
    // The centres start 4 m apart and close at 5 m/s, at most 0.8 s, so the contact falls within
    // the one-second run.
    Thrown(tag, {0, 0.5f, -22}, {0, 0, -5});
    Run(1.0f);
    EXPECT_EQ(!boat, breaks) << tag;
    EXPECT_EQ(Count("Wood"), breaks ? 1 : 0) << tag;
  }
}

// A rival's body is a trigger capsule on a kinematic body, moved by its agent: ramming a boat
// with it breaks the boat as the player's mover does.
TEST_F(PlayerPropsTest, ARivalsTriggerBodyBreaksTheBoatItSwimsInto) {
  RegisterWood();
  engine::Ref<engine::GameObject> boat = Boat({0, 0.5f, -26});
  engine::GameObject* rival = engine::GameObject::Create("RivalCrocodile");
  rival->setTag("competitor");
  rival->transform().setPosition({0, 0.5f, -20});
  auto* body = rival->AddComponent<engine::Rigidbody>();
  body->setIsKinematic(true);
  body->setUseGravity(false);
  auto* capsule = rival->AddComponent<engine::CapsuleCollider>();
  capsule->setIsTrigger(true);
  // Direction 2 lays the capsule along z, the way the rival travels, so its front end reaches the
  // boat first.
  capsule->setDirection(2);
  capsule->setRadius(0.45f);
  capsule->setHeight(3.6f);
  for (int i = 0; i < 120 && boat; ++i) {
    // A kinematic body is not moved by forces, so the test shifts it 5 cm per frame. Over 120
    // frames that is 6 m, the full distance to the boat's centre.
    rival->transform().setPosition(rival->transform().position() + Vector3(0, 0, -0.05f));
    Frame();
  }
  EXPECT_FALSE(boat);
  EXPECT_EQ(Count("Wood"), 1);
}

TEST_F(PlayerPropsTest, TheCrocodilesWideTriggersDoNotBreakBoats) {
  RegisterWood();
  SpawnCrocodile({0, 0, -35});
  engine::GameObject* range = engine::GameObject::Create("PlayerTrigger");
  range->transform().SetParent(&player->transform(), false);
  auto* sphere = range->AddComponent<engine::SphereCollider>();
  sphere->setIsTrigger(true);
  // The boat is 9 m away, inside this 10 m sphere but well clear of the animal's body. The stick
  // is never pushed, so the wide trigger is the only thing that reaches the boat.
  sphere->setRadius(10.0f);
  engine::Ref<engine::GameObject> boat = Boat({0, 0.5f, -26});
  Run(0.5f);
  EXPECT_TRUE(boat);
}

TEST_F(PlayerPropsTest, TheHungerOverlayPulsesBetweenItsBoundsWhileStarving) {
  engine::GameObject* overlay = engine::GameObject::Create("FeedPlayer");
  auto* group = overlay->AddComponent<engine::CanvasGroup>();
  auto* feed = overlay->AddComponent<FeedPlayerController>();
  Frame();
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  feed->startFade = true;
  Run(0.5f);
  // Half a second at 0.8 per second gives 0.4, counted from the zero checked above.
  EXPECT_NEAR(group->alpha, 0.4f, 0.02f) << "rising at 0.8 per second";
  // The extremes start at the opposite ends of the range, so the first sample replaces both. Ten
  // or so seconds of sampling has to cover a full rise and fall.
  float low = 1.0f, high = 0.0f;
  for (int i = 0; i < 600; ++i) {
    Frame();
    low = std::min(low, group->alpha);
    high = std::max(high, group->alpha);
  }
  EXPECT_NEAR(high, FeedPlayerController::kTop, 0.02f);
  EXPECT_NEAR(low, FeedPlayerController::kBottom, 0.02f);
  feed->startFade = false;
  Frame();
  // Switching the fade off clears the overlay within one frame instead of letting it fade down.
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

TEST_F(PlayerPropsTest, BubblesPlayWhileTheCameraRigIsBelowTheSea) {
  engine::GameObject* rig = engine::GameObject::Create("CameraRig");
  rig->setTag("MainCamera");
  auto* cam = rig->AddComponent<engine::Camera>();
  engine::GameObject* bubbles = engine::GameObject::Create("Bubbles");
  bubbles->transform().SetParent(&rig->transform(), false);
  // The bubbles start hidden, so seeing them active later shows that the component switched them
  // on.
  bubbles->SetActive(false);
  auto* under = rig->AddComponent<UnderWater>();
  under->underwaterLevel = 0;
  rig->transform().setPosition({0, 3, 0});
  Frame();
  EXPECT_FLOAT_EQ(cam->backgroundColor.b, 0.4f);
  EXPECT_FALSE(bubbles->activeSelf());
  rig->transform().setPosition({0, -0.5f, 0});
  Frame();
  EXPECT_TRUE(bubbles->activeSelf());
  rig->transform().setPosition({0, 0.0f, 0});
  Frame();
  // The comparison is strict: with the level at 0, a height of -0.5 shows the bubbles and exactly
  // 0 hides them.
  EXPECT_FALSE(bubbles->activeSelf()) << "at the level is not below it";
}

TEST_F(PlayerPropsTest, SmallHooksHideTheHudShakeAndSwallowEvents) {
  engine::GameObject* hud = engine::GameObject::Create("HUD");
  hud->setTag("Hud");
  engine::GameObject* hooks = engine::GameObject::Create("Hooks");
  hooks->AddComponent<HideHud>();
  auto* dummy = hooks->AddComponent<DummyAnimationEvents>();
  (void)dummy;
  // The message name must match in its lower-case spelling. The HUD object is a separate one, not
  // a child of the sender.
  EXPECT_TRUE(hooks->SendMessage("hidehud"));
  EXPECT_FALSE(hud->activeSelf());

  engine::CreationBatch* batch = new engine::CreationBatch();
  engine::GameObject* quiet = engine::GameObject::Create("Quiet");
  // The names are filled in while the batch is open, and the batch ends before any message goes to
  // this object.
  quiet->AddComponent<DummyAnimationEvents>()->eventNames = {"Step", "Splash"};
  delete batch;
  EXPECT_TRUE(quiet->SendMessage("Splash"));
  // Only listed names are swallowed; an unlisted one finds no receiver, so the send reports false.
  EXPECT_FALSE(quiet->SendMessage("Other"));

  engine::GameObject* hit = engine::GameObject::Create("Impact");
  hit->AddComponent<PunchAnimation>();
  Frame();
  EXPECT_EQ(engine::Tween::Count(*hit), 1);
  Run(1.1f);
  // An exact comparison: once the tween has run out, the scale must be back at one with no
  // leftover offset.
  EXPECT_EQ(hit->transform().localScale(), Vector3(1.0f)) << "the shake ends where it began";
}

}  // namespace
}  // namespace game::testing
