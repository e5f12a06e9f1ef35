// A weapon drawn in the hand: the drawn place follows the hand's pose, the game's place of the
// weapon stays where it is, and once dropped it is drawn where it lies.
#include <gtest/gtest.h>

#include "content/models/models.h"
#include "engine/render/mesh_renderer.h"

namespace content::models {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::Vector4;

GameObject* Child(GameObject* parent, const char* name, Vector3 at) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent->transform(), false);
  go->transform().setLocalPosition(at);
  return go;
}

TEST(HeldWeapon, IsDrawnInTheHandWhileHeldAndWhereItLiesOnceDropped) {
  engine::Engine::Reset();
  GameObject* npc = GameObject::Create("Hunter");
  npc->transform().setPosition({10, 0, 5});
  AddHuman(Child(npc, "Body", {}), Dress::Hunter);
  GameObject* gun = Child(npc, "Shotgun", {0.25f, 1.2f, 0.35f});
  auto* r = gun->AddComponent<engine::MeshRenderer>();
  r->SetModel(Shotgun());
  DrawInRightHand(gun, npc, Grip::AlongArm);
  engine::Transform* arm = npc->transform().Find("Body/ArmR");
  ASSERT_TRUE(arm);
  arm->setLocalRotation(engine::math::AngleAxis(-85.0f, {1, 0, 0}));  // aiming: the arm points forward
  const Vector3 hand = arm->Find("HandR")->position();

  const engine::Matrix4 drawn = r->drawnMatrix();
  EXPECT_LT(glm::distance(Vector3(drawn[3]), hand), 0.1f) << "the grip is in the hand";
  EXPECT_GT(Vector3(drawn * Vector4(0, 0, 1, 0)).z, 0.95f) << "the barrel runs on along the aiming arm";
  EXPECT_EQ(gun->transform().localPosition(), Vector3(0.25f, 1.2f, 0.35f)) << "game state keeps its place";

  gun->transform().SetParent(nullptr, true);  // dropped
  EXPECT_EQ(r->drawnMatrix(), gun->transform().localToWorldMatrix());
  engine::Engine::Reset();
}

}  // namespace
}  // namespace content::models
