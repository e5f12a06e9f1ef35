// "Player/PlayerCrocodile": the player's crocodile as the play scene spawns it — character mover,
// rigid body, animator, the model with its texture handler, the camera point "EmptyBody", the
// jaw, the mouth trigger, the range triggers and the effect objects its behaviours switch.
// The behaviours themselves (locomotion, contacts, prey grab) are added in AddBehaviours.
#include <string>
#include <utility>

#include "content/animators/animators.h"
#include "content/collision_layers.h"
#include "content/hud/hunt_content.h"
#include "content/prefabs/particle_effects.h"
#include "content/models/models.h"
#include "content/prefabs/prefabs.h"
#include "content/prefabs/shapes.h"
#include "engine/animation/animator.h"
#include "engine/animation/pose_animator.h"
#include "engine/core/resources.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/minimap.h"
#include "game/player/CameraRotation.h"
#include "game/player/PlayerCollisionController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerGroundSeaController.h"
#include "game/ui/PlayerSpawnManager.h"
#include "game/ui/PlayerTextureHandler.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Capsule centre on land; the contact handling moves it up in the water and back.
const Vector3 kLandCentre{0.0f, 0.55f, 0.2f};
const Vector3 kWaterCentre{0.0f, 1.05f, 0.2f};
constexpr float kMoverRadius = 0.5f;  // metres
constexpr float kMoverHeight = 1.1f;  // metres, end to end
constexpr const char* kCameraPivotName = "CameraPivot";  // carries the camera point "EmptyBody"

GameObject* Child(GameObject* parent, const char* name, Vector3 local, bool active = true) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent->transform(), false);
  go->transform().setLocalPosition(local);
  go->SetActive(active);
  return go;
}

engine::SphereCollider* Trigger(GameObject* go, float radius) {
  go->setLayer(kPreySensorLayer);
  auto* sphere = go->AddComponent<engine::SphereCollider>();
  sphere->setIsTrigger(true);
  sphere->setRadius(radius);
  return sphere;
}

// The body as the swimmers' and hunters' detectors see it, which keep the mover out: a trigger
// on a kinematic body of its own, so it keeps its own layer, and inside the mover on land and in
// water, so whatever meets it meets the mover no later.
void AddBodyTrigger(GameObject* croc) {
  GameObject* go = Child(croc, "BodyTrigger", {0, 0.8f, 0.2f});
  go->setTag("Player");
  go->setLayer(kCrocodileBodyLayer);
  auto* sphere = go->AddComponent<engine::SphereCollider>();
  sphere->setIsTrigger(true);
  sphere->setRadius(0.25f);
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->setIsKinematic(true);
  body->setUseGravity(false);
}

// Points and triggers the behaviours look up by name.
void AddRig(GameObject* croc) {
  Child(Child(croc, kCameraPivotName, {0, 0, 0}), game::PlayerSpawnManager::kCameraTargetName, {0, 1.0f, 0.4f});
  Child(croc, "Jaw", {0, 0.5f, 2.1f});
  Trigger(Child(croc, "MouthTrigger", {0, 0.5f, 2.0f}), 0.9f);
  Trigger(Child(croc, "PlayerTrigger", {0, 0.5f, 0}), 20.0f);  // prey within reach of the attacks
  Trigger(Child(croc, "DetectionTrigger", {0, 0.5f, 0}, false), 30.0f);
  AddBodyTrigger(croc);
}

// Effects: particle emitters shown while they play, hidden otherwise. "Water Fountain Mod" (the
// wake) is found by name and switched off when the crocodile starts.
void AddEffects(GameObject* croc) {
  particles::Add(Child(croc, "Water Fountain Mod", {0, 0.05f, -2.4f}), particles::Wake());
  particles::Add(Child(croc, "WaterSplash", {0, 0.05f, 0}, false), particles::WaterSplash());
  particles::Add(Child(croc, "ScaleEffect", {0, 1.0f, 0}, false), particles::GrowPower());
  particles::Add(Child(croc, "HitEffect", {0, 0.8f, 0.5f}, false), particles::HitSparks());
  particles::Add(Child(croc, "HealingEffect", {0, 0.8f, 0}, false), particles::Healing());
  // One emitter under each foot; its prints stay where they were pressed and fade.
  const std::pair<const char*, Vector3> feet[] = {{"FootPrintFrontLeft", {-0.72f, 0.03f, 0.94f}},
                                                  {"FootPrintFrontRight", {0.72f, 0.03f, 0.94f}},
                                                  {"FootPrintRearLeft", {-0.74f, 0.03f, -0.38f}},
                                                  {"FootPrintRearRight", {0.74f, 0.03f, -0.38f}}};
  for (const auto& [name, at] : feet) particles::Add(Child(croc, name, at, false), particles::FootPrint());
}

// ---- locomotion, land and water contacts, the camera point ----
GameObject* Named(GameObject* croc, const char* name) {
  engine::Transform* t = croc->transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}

// The land probe trails the crocodile on its own kinematic body so its trigger reports.
void AddLandProbe(GameObject* croc) {
  GameObject* probe = Child(croc, "LandProbe", {0, 0.5f, -4.0f});
  probe->setLayer(kGroundProbeLayer);
  auto* box = probe->AddComponent<engine::BoxCollider>();
  box->setIsTrigger(true);
  box->setSize({1.0f, 2.0f, 1.0f});
  auto* body = probe->AddComponent<engine::Rigidbody>();
  body->setIsKinematic(true);
  body->setUseGravity(false);
  probe->AddComponent<game::PlayerGroundSeaController>();
}

void AddLocomotion(GameObject* croc) {
  auto* player = croc->AddComponent<game::PlayerController>();
  player->jaw = Named(croc, "Jaw");
  player->scaleEffect = Named(croc, "ScaleEffect");
  player->DetectionTrigger = Named(croc, "DetectionTrigger");
  player->hitEffect = Named(croc, "HitEffect");
  player->healingEffect = Named(croc, "HealingEffect");

  auto* contacts = croc->AddComponent<game::PlayerCollisionController>();
  contacts->LandValueForCharacterController = kLandCentre;
  contacts->WaterValueForCharacterController = kWaterCentre;
  contacts->WaterSplashForIdle = Named(croc, "WaterSplash");
  contacts->frontLeft = Named(croc, "FootPrintFrontLeft");
  contacts->frontRight = Named(croc, "FootPrintFrontRight");
  contacts->rearLeft = Named(croc, "FootPrintRearLeft");
  contacts->rearRight = Named(croc, "FootPrintRearRight");
  AddLandProbe(croc);

  // The camera point sits behind and above, looking down at the animal. Drags turn the pivot
  // at the animal's origin, so the point swings round the crocodile; turning the point itself
  // would swing the view round a spot 8 m behind it and lose the animal.
  GameObject* pivot = Named(croc, kCameraPivotName);
  if (GameObject* point = pivot ? Named(pivot, game::PlayerSpawnManager::kCameraTargetName) : nullptr) {
    point->transform().setLocalPosition({-0.13f, 5.766f, -8.279f});
    point->transform().setLocalEulerAngles({33.5f, 0.0f, 0.0f});
    pivot->AddComponent<game::CameraRotation>();
  }
}
// ---- end of locomotion ----

// The crocodile's own behaviours (locomotion, land and water contacts with kLandCentre and
// kWaterCentre, the prey grab on "MouthTrigger") join here; they find the parts above by type
// and name.
void AddBehaviours(GameObject* croc) {
  AddLocomotion(croc);
  // ---- the hunt: prey grab, range and marking triggers, body flash (content/hud) ----
  hud::AddPlayerHunting(*croc);
  // ---- end of the hunt ----
}

GameObject* BuildPlayerCrocodile() {
  GameObject* croc = GameObject::Create("PlayerCrocodile");
  croc->setTag("Player");
  croc->setLayer(kPlayerLayer);

  auto* mover = croc->AddComponent<engine::CharacterController>();
  mover->setRadius(kMoverRadius);
  mover->setHeight(kMoverHeight);
  mover->setCenter(kLandCentre);
  mover->setStepOffset(0.35f);
  auto* body = croc->AddComponent<engine::Rigidbody>();
  body->setIsKinematic(true);
  body->setUseGravity(false);
  croc->AddComponent<engine::Animator>()->SetController(kCrocodileController);
  AddCrocodileModel(croc);
  AddRig(croc);
  AddCrocodilePoses(croc, Named(croc, "Jaw"));
  AddEffects(croc);
  AddBehaviours(croc);
  croc->AddComponent<engine::MinimapMarker>()->color = Color::Hex(0xffffff);
  return croc;
}

}  // namespace

// The model (content/models): body, jaws, legs and tail on their joints. Every part wears the
// chosen texture.
void AddCrocodileModel(engine::GameObject* croc) {
  engine::GameObject* model = engine::GameObject::Create("Model");
  model->transform().SetParent(&croc->transform(), false);
  engine::MeshRenderer* body = models::AddCrocodile(model);
  auto* texture = model->AddComponent<game::PlayerTextureHandler>();
  texture->material = {"Croc_Swamp", "Croc_Sand", "Croc_Night", "Croc_Albino", "Croc_Gold", "Croc_Lava", "Croc_Reef"};
  texture->skinnedMesh = body;
}

void AddCrocodilePoses(engine::GameObject* croc, engine::GameObject* jaw) {
  auto* poses = croc->AddComponent<engine::PoseAnimator>();
  poses->SetPoses(engine::PoseSet::Find(kCrocodilePoses));
  poses->Follow(jaw, "Head", {0, 0.08f, 0.8f});  // what the jaws hold moves with the head
}

void RegisterPlayerCrocodile() {
  engine::Resources::Register(game::PlayerSpawnManager::kPlayerResource, BuildPlayerCrocodile);
}

}  // namespace content
