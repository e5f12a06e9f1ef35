// The renderer-bound switches on an NPC: its animator and navigation agent rest while no
// camera sees it (the agent keeps going in the kill race), and the camera culling that makes
// the NPC layer disappear beyond 90 m.
#include <gtest/gtest.h>

#include "content/animators/animators.h"
#include "engine/animation/pose_animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/npc/NavmeshObstacleRendererScript.h"
#include "game/npc/OcclusionController.h"
#include "tests/game/npc/NPCWorld.h"

namespace game {
namespace {

using testing::NPCWorld;

// Moves objects in and out of a camera's sight and checks which of their parts rest. The camera
// stands at z = -10 facing +Z, so positive z is in view, z = -40 is behind it, and distances are
// measured from -10. Tests change a transform, step two frames so the new visibility can reach the
// switches, then read the animator, agent or obstacle. The last test compares the bounds of the
// watched body, because these decide what counts as seen.
class NPCVisibility : public NPCWorld {
 protected:
  engine::Camera* AddCamera() {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    go->transform().setPosition({0, 1, -10});  // looking along +Z
    return go->AddComponent<engine::Camera>();
  }
};

TEST_F(NPCVisibility, AnUnseenNPCRestsItsAnimatorAndAgent) {
  AddCamera();
  engine::GameObject* npc = Spawn("NPC/Human_Tourist", {0, 0, 10});
  auto* animator = npc->GetComponent<engine::Animator>();
  auto* agent = npc->GetComponent<engine::NavMeshAgent>();
  Frame(2);
  EXPECT_TRUE(animator->enabled()) << "seen: animated";
  EXPECT_FALSE(agent->isStopped);
  // Moved by the transform, with the agent still enabled, so its stopped flag shows what the
  // switch did.
  npc->transform().setPosition({0, 0, -40});  // behind the camera
  Frame(2);
  EXPECT_FALSE(animator->enabled());
  EXPECT_TRUE(agent->isStopped);
  npc->transform().setPosition({0, 0, 20});
  Frame(2);
  EXPECT_TRUE(animator->enabled());
  EXPECT_FALSE(agent->isStopped);
}

TEST_F(NPCVisibility, InTheKillRaceUnseenAgentsKeepMoving) {
  // Set before the NPC is spawned, so it lives in the kill race from its first frame. The fixture
  // resets the mode afterwards.
  Variables::_gameMode = GameMode::MaxKill;
  AddCamera();
  engine::GameObject* npc = Spawn("NPC/Animal_Boar", {0, 0, 10});
  auto* agent = npc->GetComponent<engine::NavMeshAgent>();
  Frame(2);
  npc->transform().setPosition({0, 0, -40});
  Frame(2);
  EXPECT_FALSE(agent->isStopped);
  EXPECT_FALSE(npc->GetComponent<engine::Animator>()->enabled()) << "the animator still rests";
}

TEST_F(NPCVisibility, ADisabledAgentIsLeftAlone) {
  AddCamera();
  engine::GameObject* npc = Spawn("NPC/Human_Surfer", {0, 0, 10});
  auto* agent = npc->GetComponent<engine::NavMeshAgent>();
  Frame(2);
  agent->setEnabled(false);  // as the prey grab leaves it
  npc->transform().setPosition({0, 0, -40});
  Frame(2);
  // An enabled agent would be stopped here, as in the first test, so false shows that the switch
  // passed over the disabled one.
  EXPECT_FALSE(agent->isStopped);
}

TEST_F(NPCVisibility, TheCameraCullsPropsAt70AndNPCsAt90Metres) {
  engine::Camera* camera = AddCamera();
  // The controller sits on an object of its own, so it has to find the camera, which is created
  // first.
  engine::GameObject::Create("Manager")->AddComponent<OcclusionController>();
  Frame(1);
  EXPECT_EQ(camera->depthTextureMode, engine::DepthTextureMode::Depth);
  for (int layer = 0; layer < 32; ++layer) {
    const float expected = layer == 8 ? 70.0f : layer == 10 ? 90.0f : 0.0f;
    EXPECT_EQ(camera->layerCullDistances[static_cast<size_t>(layer)], expected) << "layer " << layer;
  }
  // From the camera at z = -10 this NPC is 80 m away, within the 90 m limit, while the one at z =
  // 110 is 120 m away.
  engine::GameObject* near = Spawn("NPC/Human_Tourist", {0, 0, 70});
  engine::GameObject* far = Spawn("NPC/Human_Tourist", {0, 0, 110});
  Frame(2);
  EXPECT_TRUE(near->GetComponent<engine::Animator>()->enabled());
  EXPECT_FALSE(far->GetComponent<engine::Animator>()->enabled()) << "beyond 90 m the NPC is never seen";
}

TEST_F(NPCVisibility, AnObstacleCarvesOnlyWhileSeen) {
  AddCamera();
  engine::GameObject* prop = engine::GameObject::Create("Crate");
  prop->transform().setPosition({0, 0, 10});
  auto* obstacle = prop->AddComponent<engine::NavMeshObstacle>();
  engine::GameObject* look = engine::GameObject::Create("Look");
  look->transform().SetParent(&prop->transform(), false);
  look->AddComponent<engine::MeshRenderer>();
  // The script sits beside the renderer on the child while the obstacle is on the parent, so it
  // must switch a component further up the hierarchy.
  look->AddComponent<NavmeshObstacleRendererScript>();
  Frame(2);
  EXPECT_TRUE(obstacle->enabled());
  // Moving the parent carries the child's renderer out of view with it.
  prop->transform().setPosition({0, 0, -40});
  Frame(2);
  EXPECT_FALSE(obstacle->enabled());
  prop->transform().setPosition({0, 0, 5});
  Frame(2);
  EXPECT_TRUE(obstacle->enabled());
}

// The body the switches watch leans, lies and bobs with the clip: its box must be the same
// headless as in a window, or what a window draws would change where the NPCs go.
TEST_F(NPCVisibility, TheWatchedBodyIsPosedTheSameHeadlessAndInAWindow) {
  struct Case {
    const char* path;
    const char* state;
  } cases[] = {{"NPC/Human_Tourist", "Swim"}, {"NPC/Human_Tourist", "Run"}, {"NPC/Animal_Boar", "Run"}};
  content::RegisterAnimators();  // the poses
  // The fixture has already registered prefabs, so they are cleared and registered again now that
  // the poses exist.
  engine::Resources::Clear();
  content::RegisterPlayPrefabs();
  AddCamera();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.state);
    engine::Bounds box[2];
    for (bool draw : {false, true}) {
      // Set before the spawn, so the NPC's whole life runs under one setting. The bool also picks
      // the slot: box[0] is headless, box[1] drawn.
      engine::PoseAnimator::drawPoses = draw;
      engine::GameObject* npc = Spawn(c.path, {0, 0, 10});
      Frame(2);
      npc->GetComponent<engine::Animator>()->SetBool(c.state, true);
      // Both runs step the same 2 + 30 frames, so the clip is compared at the same moment, half a
      // second after the state was requested.
      Frame(30);
      engine::Transform* body = npc->transform().Find("Body");
      ASSERT_TRUE(body);
      box[draw] = body->gameObject().GetComponent<engine::MeshRenderer>()->bounds();
      // Removed at once, so the next NPC starts alone on the same spot.
      engine::DestroyImmediate(npc);
    }
    // The flag is static and would otherwise carry over into the next case and later tests.
    engine::PoseAnimator::drawPoses = false;
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_FLOAT_EQ(box[0].center[axis], box[1].center[axis]) << "axis " << axis;
      EXPECT_FLOAT_EQ(box[0].extents[axis], box[1].extents[axis]) << "axis " << axis;
    }
  }
}

}  // namespace
}  // namespace game
