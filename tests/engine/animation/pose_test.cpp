// Poses from data: clip sampling, cross-fades over the animator's transition, and which joints
// move headless.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/pose_animator.h"
#include "engine/animation/pose_set.h"
#include "engine/core/engine.h"
#include "engine/core/state_hash.h"

namespace engine {
namespace {

// Frame counts below turn into seconds with this step: 30 frames are half a second, 90 are one and
// a half.
constexpr float kDt = 1.0f / 60.0f;

float Pitch(const Transform& t) {
  float x = math::EulerAngles(t.localRotation()).x;
  // Angles above 180 become negative, so 350 reads as -10. Without this a jaw a hair below zero
  // would read near 360 and fail a comparison with 0.
  return x > 180.0f ? x - 360.0f : x;
}

// Shut leaves for Gape as soon as Open is true, as the transition has a condition and no exit
// time. Gape has no transition back, so a test that opens the jaw stays there.
const char* kController = R"({
  "parameters": [{"name": "Open", "type": "bool"}],
  "layers": [{"name": "Base Layer", "default": "Shut", "states": [
    {"name": "Shut", "length": 1.0, "loop": true,
     "transitions": [{"to": "Gape", "conditions": [{"param": "Open", "mode": "true"}], "duration": 0.5}]},
    {"name": "Gape", "length": 1.0, "loop": false}]}]
})";

// A key is a time followed by three angles, so [0.5, 40, 0, 0] is a pitch of 40 at 0.5. Jaw is
// listed as a carrier and Tail is not, which decides what still moves when drawing is off. Grip
// belongs to no controller state; it is reached through "whileHolding".
const char* kPoses = R"({
  "carriers": ["Jaw"],
  "clips": {
    "Shut": {"joints": {"Jaw": [[0, 0, 0, 0]], "Tail": {"swing": [0, 20, 0], "phase": 0.25, "shift": [0, 0.5, 0]}}},
    "Gape": {"loop": false, "joints": {"Jaw": [[0, 0, 0, 0], [0.5, 40, 0, 0], [1, 40, 0, 0]]}},
    "Grip": {"joints": {"Jaw": {"base": [25, 0, 0]}}}
  },
  "aliases": {"Yawn": "Gape"},
  "whileHolding": "Grip"
})";

// Plain pointers into the scene that MakeRig builds. Read what you need from them before the next
// Engine::Reset.
struct Rig {
  GameObject* root;
  Transform* jaw;
  Transform* tail;
  Transform* held;
};

// Builds the same small crocodile for each PoseAnimator test. The reset comes first so that
// objects of an earlier test are gone, and drawPoses is static, so it is set each time rather than
// trusted to be at some default.
Rig MakeRig(bool draw) {
  Engine::Reset();
  PoseAnimator::drawPoses = draw;
  GameObject* root = GameObject::Create("Croc");
  auto* animator = root->AddComponent<Animator>();
  animator->SetController(AnimatorController::Parse(nlohmann::json::parse(kController), "test").controller);
  auto* poses = root->AddComponent<PoseAnimator>();
  // Body, Jaw and Tail do not exist yet at this point, so the poses must find their joints by name
  // later than this call.
  poses->SetPoses(PoseSet::Parse(kPoses));
  GameObject* body = GameObject::Create("Body");
  body->transform().SetParent(&root->transform(), false);
  GameObject* jaw = GameObject::Create("Jaw");
  jaw->transform().SetParent(&body->transform(), false);  // found at any depth
  jaw->transform().setLocalEulerAngles({0, 10, 0});        // a rest rotation the pose adds to
  GameObject* tail = GameObject::Create("Tail");
  tail->transform().SetParent(&root->transform(), false);
  GameObject* held = GameObject::Create("Held");
  // Held is not a child of Jaw. The pose animator moves it to the point one unit along the jaw's z
  // axis.
  poses->Follow(held, "Jaw", {0, 0, 1});
  return {root, &jaw->transform(), &tail->transform(), &held->transform()};
}

TEST(PoseSet, SamplesKeysAndWavesAndRejectsBadData) {
  PoseSet::Ptr set = PoseSet::Parse(kPoses);
  ASSERT_TRUE(set);
  const PoseClip* gape = set->ForState(StringToHash("Gape"));
  ASSERT_TRUE(gape);
  EXPECT_EQ(set->ForState(StringToHash("Yawn")), gape) << "an alias plays the same clip";
  EXPECT_EQ(set->ForState(StringToHash("Nothing")), nullptr);
  const PoseTrack& jaw = gape->tracks[0];
  // The keys are 0 at time 0 and 40 at time 0.5, so time 0.25 gives 20.
  EXPECT_NEAR(math::EulerAngles(jaw.Sample(0.25f)).x, 20.0f, 0.1f) << "halfway between keys";
  EXPECT_NEAR(math::EulerAngles(jaw.Sample(2.0f)).x, 40.0f, 0.1f) << "held after the last key";
  // Jaw comes before Tail both in the document and in alphabetical order, so Tail is track 1.
  const PoseTrack& tail = set->ForState(StringToHash("Shut"))->tracks[1];
  // A phase of 0.25 is a quarter turn of the sine, its peak: 20 * sin(90 degrees) = 20.
  EXPECT_NEAR(math::EulerAngles(tail.Sample(0.0f)).y, 20.0f, 0.1f) << "a wave starts at its phase";

  std::string error;
  // In turn: no clips, a key with too few numbers, a holding clip that does not exist, a joint
  // that is a bare number, an alias to a missing clip, and text that is not JSON.
  for (const char* bad : {"{}", R"({"clips": {"A": {"joints": {"J": [[0, 1]]}}}})", R"({"clips": {}, "whileHolding": "A"})",
                          R"({"clips": {"A": {"joints": {"J": 3}}}})", R"({"clips": {}, "aliases": {"B": "A"}})", "not json"}) {
    EXPECT_EQ(PoseSet::Parse(bad, &error), nullptr) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(PoseAnimator, CrossFadesOverTheTransitionAndMovesWhatTheCarrierHolds) {
  Rig rig = MakeRig(true);
  // One frame lets the animator enter its default state and the pose be applied before the first
  // check.
  Engine::Get().Frame(kDt);
  EXPECT_NEAR(Pitch(*rig.jaw), 0.0f, 0.1f);
  EXPECT_NEAR(math::EulerAngles(rig.jaw->localRotation()).y, 10.0f, 0.1f) << "the rest rotation stays";
  rig.root->GetComponent<Animator>()->SetBool("Open", true);
  // A quarter into the half-second fade, the jaw is a quarter of the way to Gape's pose.
  for (int i = 0; i < 8; ++i) Engine::Get().Frame(kDt);
  float early = Pitch(*rig.jaw);
  EXPECT_GT(early, 0.5f);
  // After 8 frames, 0.133 s, Gape's own track stands near 10.7 degrees. With a fade weight of
  // about 0.27 the jaw should be near 3, so a jaw that jumped straight to Gape would tend to break
  // this upper bound.
  EXPECT_LT(early, 10.0f);
  // 98 frames since Open was set, about 1.6 s, are past both the fade and Gape's last key.
  for (int i = 0; i < 90; ++i) Engine::Get().Frame(kDt);
  EXPECT_NEAR(Pitch(*rig.jaw), 40.0f, 0.5f) << "Gape's last key once the fade is over";
  Vector3 tip = rig.jaw->TransformPoint({0, 0, 1});
  EXPECT_NEAR(glm::length(rig.held->position() - tip), 0.0f, 1e-4f) << "the follower sits at the joint's point";
  // A pitch of 40 lowers a point one unit ahead by sin(40 degrees), about 0.64. The rest turn
  // about y does not change its height.
  EXPECT_LT(rig.held->position().y, -0.5f) << "the gaping jaw lowered what it holds";
  // The flag outlives the scene, so it is put back for tests that run later.
  PoseAnimator::drawPoses = false;
  Engine::Reset();
}

TEST(PoseAnimator, HeadlessPosesOnlyTheCarriers) {
  Rig rig = MakeRig(false);
  for (int i = 0; i < 10; ++i) Engine::Get().Frame(kDt);
  // Shut's wave would turn the tail within these 10 frames. Exact equality works because the
  // rotation must not be written at all.
  EXPECT_EQ(rig.tail->localRotation(), math::kIdentity) << "a visual joint is left alone";
  rig.root->GetComponent<Animator>()->SetBool("Open", true);
  // 80 frames are 1.33 s, enough for the half-second fade and for Gape's key at 0.5.
  for (int i = 0; i < 80; ++i) Engine::Get().Frame(kDt);
  EXPECT_NEAR(Pitch(*rig.jaw), 40.0f, 0.5f) << "the carrier is posed headless";
  Engine::Reset();
}

TEST(PoseAnimator, OpensIntoTheHoldingClipWhileTheFollowerHoldsSomething) {
  Rig rig = MakeRig(false);
  for (int i = 0; i < 10; ++i) Engine::Get().Frame(kDt);
  EXPECT_NEAR(Pitch(*rig.jaw), 0.0f, 0.1f);
  GameObject* prey = GameObject::Create("Prey");
  // Giving the follower a child is all it takes; the pose animator is not told about the prey.
  prey->transform().SetParent(rig.held, false);
  // The animator stays in Shut all this time, so the 25 degrees can come only from the Grip clip.
  for (int i = 0; i < 30; ++i) Engine::Get().Frame(kDt);
  EXPECT_NEAR(Pitch(*rig.jaw), 25.0f, 0.5f) << "held open, headless too: the jaw is a carrier";
  Destroy(prey);
  for (int i = 0; i < 30; ++i) Engine::Get().Frame(kDt);
  EXPECT_NEAR(Pitch(*rig.jaw), 0.0f, 0.5f) << "and shut once it holds nothing";
  Engine::Reset();
}

// A window poses the visual joints, a headless run leaves them at rest; both are the same state.
TEST(PoseAnimator, VisualJointsMoveAndShiftOnlyWhenDrawnAndStayOutOfTheStateHash) {
  auto run = [](bool draw) {
    Rig rig = MakeRig(draw);
    for (int i = 0; i < 20; ++i) Engine::Get().Frame(kDt);
    // Both values are copied out before the reset removes the scene they were read from.
    std::pair<Vector3, uint64_t> out{rig.tail->localPosition(), StateHash::Compute().total};
    Engine::Reset();
    return out;
  };
  auto [drawnTail, drawnHash] = run(true);
  auto [restTail, restHash] = run(false);
  PoseAnimator::drawPoses = false;
  EXPECT_NEAR(drawnTail.y, 0.5f, 1e-4f) << "the clip's shift moves the joint from its rest place";
  // Exactly zero, the rest place, since an undrawn run must not touch the tail.
  EXPECT_EQ(restTail, Vector3(0.0f));
  // The tails differ by half a unit and the hashes still agree, so a run with a window can be
  // compared with a headless one.
  EXPECT_EQ(drawnHash, restHash);
}

}  // namespace
}  // namespace engine
