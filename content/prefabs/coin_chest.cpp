// The level's collectibles: the coin chest the player spawn drops at every start point
// ("Props/CoinChest": opens when the crocodile walks in, pays 10 coins a second later, turns to
// face the player) and a pile of bones that breaks into a sparkle when the crocodile finds it
// ("Props/BonesPile").
#include "content/prefabs/coin_chest.h"

#include "content/collision_layers.h"
#include "content/prefabs/shapes.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/resources.h"
#include "engine/physics/box_collider.h"
#include "game/missions/Chest.h"
#include "game/missions/GenericTrigger.h"
#include "game/missions/TriggerEnterScript.h"

namespace content {

namespace {

using shapes::Color;
using shapes::MeshShape;
using shapes::Part;
using shapes::Vector3;

// OpenChest is the sole way from Closed, the default state, to Open. Open has no transition of its
// own, so clearing the parameter later does not shut the chest again, and it does not loop.
constexpr const char* kChestController = R"({
  "parameters": [{"name": "OpenChest", "type": "bool"}],
  "layers": [{"name": "Base Layer", "weight": 1, "default": "Closed", "states": [
    {"name": "Closed", "length": 1.0, "loop": true,
     "transitions": [{"to": "Open", "conditions": [{"param": "OpenChest", "mode": "true"}], "duration": 0.1}]},
    {"name": "Open", "length": 1.0, "loop": false}
  ]}]
})";

// Assembles the chest closed, with its coins hidden, and leaves the reaction to
// TriggerEnterScript. The root sits at ground level, so every part's height is measured from the
// ground.
engine::GameObject* BuildCoinChest() {
  engine::GameObject* chest = engine::GameObject::Create("CoinChest");
  auto* box = chest->AddComponent<engine::BoxCollider>();
  box->setIsTrigger(true);
  box->setSize({2.4f, 2.0f, 2.4f});
  // Half the box's height, so the trigger stands on the ground and reaches from 0 to 2. Sideways
  // it extends 1.2 from the middle, 0.7 past the body, which is 1.0 wide.
  box->setCenter({0, 1.0f, 0});
  chest->AddComponent<engine::Animator>()->SetController("CoinChest");
  Part(chest, "Body", MeshShape::Box, {0, 0.35f, 0}, {1.0f, 0.7f, 0.7f}, Color::Hex(0x8d5a2b));
  // The lid's underside is at 0.78 - 0.09 = 0.69, just below the body's top at 0.7, so no gap
  // shows between them.
  Part(chest, "Lid", MeshShape::Box, {0, 0.78f, 0}, {1.05f, 0.18f, 0.75f}, Color::Hex(0xa86b32));
  Part(chest, "Lock", MeshShape::Box, {0, 0.55f, 0.37f}, {0.16f, 0.2f, 0.04f}, Color::Hex(0xffc107));
  engine::GameObject* coins = engine::GameObject::Create("Coins");
  coins->transform().SetParent(&chest->transform(), false);
  Part(coins, "Heap", MeshShape::Sphere, {0, 0.85f, 0}, Vector3(0.6f), Color::Hex(0xffd54f));
  // The heap hangs under its own object so that one switch hides or shows it; the script gets that
  // object as objectToEnable.
  coins->SetActive(false);
  auto* script = chest->AddComponent<game::TriggerEnterScript>();
  script->TagFilter = "Player";
  script->actionToPerform = game::TriggerEnterScript::Mode::CollectCoins;
  script->objectToEnable = coins;
  script->timeForChestDeactivate = 2.0f;
  chest->AddComponent<game::Chest>();
  chest->setLayer(kPlayerSensorLayer);  // after its parts, which keep the render layer
  return chest;
}

// Same pattern as the chest: a ground-level root with a trigger box, a visible child and a hidden
// one, here the sparkle. The root needs no animator.
engine::GameObject* BuildBonesPile() {
  engine::GameObject* pile = engine::GameObject::Create("BonesPile");
  auto* box = pile->AddComponent<engine::BoxCollider>();
  box->setIsTrigger(true);
  box->setSize({2.0f, 1.5f, 2.0f});
  box->setCenter({0, 0.75f, 0});
  engine::GameObject* bones = engine::GameObject::Create("Bones");
  bones->transform().SetParent(&pile->transform(), false);
  Part(bones, "Bone1", MeshShape::Capsule, {0, 0.1f, 0}, {0.12f, 0.9f, 0}, Color::Hex(0xf5f5dc));
  Part(bones, "Skull", MeshShape::Sphere, {0.35f, 0.18f, 0.1f}, Vector3(0.35f), Color::Hex(0xeeeeee));
  engine::GameObject* sparkle = engine::GameObject::Create("Sparkle");
  sparkle->transform().SetParent(&pile->transform(), false);
  Part(sparkle, "Glow", MeshShape::Sphere, {0, 0.8f, 0}, Vector3(0.9f), Color::Hex(0xfff59d, 0.8f));
  sparkle->SetActive(false);
  auto* trigger = pile->AddComponent<game::GenericTrigger>();
  trigger->tagsToDetect = {"Player"};
  // The callbacks are stored in the very trigger they call, so they hold a Ref and test it before
  // use; if the component is gone, they do nothing.
  engine::Ref<game::GenericTrigger> self(trigger);
  trigger->onEnteringTrigger = {[self] {
                                  if (self) self->CollectBones();
                                },
                                [self] {
                                  if (self) self->PlayAppreciationSound();
                                }};
  pile->setLayer(kPlayerSensorLayer);  // after its parts, which keep the render layer
  return pile;
}

}  // namespace

void RegisterCollectibles() {
  // The name must equal the one BuildCoinChest gives to SetController. Registering a prefab only
  // hands over its builder.
  engine::AnimatorController::Register("CoinChest", std::string_view(kChestController));  // logs a fault itself
  engine::Resources::Register(kCoinChestPath, BuildCoinChest);
  engine::Resources::Register(kBonesPilePath, BuildBonesPile);
}

}  // namespace content
