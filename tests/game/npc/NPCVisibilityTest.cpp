// The renderer-bound switches on an NPC: its animator and navigation agent rest while no
// camera sees it (the agent keeps going in the kill race), and the camera culling that makes
// the NPC layer disappear beyond 90 m.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/npc/NavmeshObstacleRendererScript.h"
#include "game/npc/OcclusionController.h"
#include "tests/game/npc/NPCWorld.h"

namespace game {
namespace {

using testing::NPCWorld;

// Moves NPCs and a prop in front of, behind and far away from a fixed camera and checks what gets
// switched off while unseen. Visibility is the only link between camera and object: the camera
// decides what it sees, and the scripts on the object react by resting the animator, agent or
// obstacle. Each test therefore needs a camera first, then some frames after each move before it
// looks at the result.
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
  // Two frames after each move leave room for the camera to notice the change and for the switch
  // to follow it.
  Frame(2);
  EXPECT_TRUE(animator->enabled()) << "seen: animated";
  EXPECT_FALSE(agent->isStopped);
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
  // The mode is global and is set before the NPC is spawned, so it holds from the NPC's first
  // frame.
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
  // The agent was seen and running until now, so isStopped is false. It must stay false out of
  // view, which shows that the switch does not touch a disabled agent.
  agent->setEnabled(false);  // as the prey grab leaves it
  npc->transform().setPosition({0, 0, -40});
  Frame(2);
  EXPECT_FALSE(agent->isStopped);
}

TEST_F(NPCVisibility, TheCameraCullsPropsAt70AndNPCsAt90Metres) {
  engine::Camera* camera = AddCamera();
  engine::GameObject::Create("Manager")->AddComponent<OcclusionController>();
  Frame(1);
  EXPECT_EQ(camera->depthTextureMode, engine::DepthTextureMode::Depth);
  for (int layer = 0; layer < 32; ++layer) {
    // Only layers 8 and 10 get a distance of their own; the other 30 must stay at 0.
    const float expected = layer == 8 ? 70.0f : layer == 10 ? 90.0f : 0.0f;
    EXPECT_EQ(camera->layerCullDistances[static_cast<size_t>(layer)], expected) << "layer " << layer;
  }
  // The camera stands at z = -10, so this NPC is 80 m away and the next one 120 m. At 80 m it
  // would vanish under the 70 m prop limit, so seeing it proves that the NPC limit applies.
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
  // The renderer and script sit on a child, while the obstacle they control is on the parent.
  // Parenting comes before the script is added, and the child moves with the prop, so moving the
  // prop changes what the camera sees.
  look->transform().SetParent(&prop->transform(), false);
  look->AddComponent<engine::MeshRenderer>();
  look->AddComponent<NavmeshObstacleRendererScript>();
  Frame(2);
  EXPECT_TRUE(obstacle->enabled());
  prop->transform().setPosition({0, 0, -40});
  Frame(2);
  EXPECT_FALSE(obstacle->enabled());
  prop->transform().setPosition({0, 0, 5});
  Frame(2);
  EXPECT_TRUE(obstacle->enabled());
}

}  // namespace
}  // namespace game
