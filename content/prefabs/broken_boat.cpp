/*
 * Supplies both ends of a boat's breaking. RegisterBrokenBoat files the plank heap under the path
 * constant of PlayerTriggersWithBoat, the component MakeBreakable puts on each boat, so prefab and
 * component share one name.
 */
#include "content/prefabs/broken_boat.h"

#include <string>

#include "content/models/models.h"
#include "content/prefabs/shapes.h"
#include "engine/core/resources.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/player/PlayerTriggersWithBoat.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshShape;
using engine::Vector3;

constexpr float kTriggerMargin = 0.3f;  // metres beyond the hull: the crocodile stops at the hull
const Color kPlank = Color::Hex(0x8d6e4c);

// Loose planks in a small heap; the breaking boat lets them fall.
GameObject* BuildBrokenWood() {
  GameObject* wood = GameObject::Create("wood_animation_for_boat_ 1");
  auto* box = wood->AddComponent<engine::BoxCollider>();
  box->setSize({1.6f, 0.3f, 2.4f});
  auto* body = wood->AddComponent<engine::Rigidbody>();
  // One kinematic body on the root holds the heap still: gravity does not move it until the flag
  // is cleared.
  body->setIsKinematic(true);
  body->setMass(20.0f);
  const struct {
    Vector3 at, euler;
  } planks[] = {
      {{-0.4f, 0.0f, 0.2f}, {0, 25, 0}}, {{0.3f, 0.1f, -0.3f}, {0, -40, 10}}, {{0.0f, 0.15f, 0.6f}, {15, 80, 0}}};
  for (const auto& p : planks) {
    engine::GameObject* plank = models::Joint(wood, "Plank", p.at, models::Plank({0.3f, 0.08f, 1.8f}));
    plank->transform().setLocalEulerAngles(p.euler);
  }
  return wood;
}

}  // namespace

void RegisterBrokenBoat() {
  engine::Resources::Register(std::string(game::PlayerTriggersWithBoat::kBrokenBoatPath), BuildBrokenWood);
}

void MakeBreakable(GameObject* boat, Vector3 hullSize, Vector3 hullCenter) {
  auto* trigger = boat->AddComponent<engine::BoxCollider>();
  trigger->setIsTrigger(true);
  // The margin counts twice because a box's size spans both sides: a hull of 2 x 1 x 4 gets a
  // trigger of 2.6 x 1.6 x 4.6 around the same centre, 0.3 out on each face.
  trigger->setSize(hullSize + Vector3(2.0f * kTriggerMargin));
  trigger->setCenter(hullCenter);
  boat->AddComponent<game::PlayerTriggersWithBoat>();
}

}  // namespace content
