// "Competitor/RivalCrocodile": a rival crocodile (tag "competitor") — navigation agent over land
// and sea, kinematic body with a trigger capsule for its ground contacts, the crocodile animator
// and look (a random texture), the jaw, the mouth trigger in its rival form, the wider trigger
// that retargets it to prey it brushes past, and its red minimap marker. The kill race places
// copies under "CompetitorHead"; the menu scene's background uses the same crocodile.
#include "content/animators/animators.h"
#include "content/collision_layers.h"
#include "content/levels/coast_level.h"
#include "content/prefabs/prefabs.h"
#include "engine/animation/animator.h"
#include "engine/core/layers.h"
#include "engine/core/resources.h"
#include "engine/navigation/nav_area.h"
#include "engine/navigation/navmesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/minimap.h"
#include "game/competition/ChangeTarget.h"
#include "game/competition/Competitor.h"
#include "game/hunting/NPCDetectionManager.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kMouthRadius = 0.9f;      // metres, as the player's
constexpr float kRetargetRadius = 2.5f;   // metres around the head
const Vector3 kMouthAt{0, 0.5f, 2.0f};

GameObject* Child(GameObject* parent, const char* name, Vector3 local) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent->transform(), false);
  go->transform().setLocalPosition(local);
  return go;
}

// A trigger with its own kinematic body, so its contacts are heard on its own object only.
template <class Component>
Component* OwnTrigger(GameObject* go, float radius) {
  go->setLayer(kPreySensorLayer);
  auto* sphere = go->AddComponent<engine::SphereCollider>();
  sphere->setIsTrigger(true);
  sphere->setRadius(radius);
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->setIsKinematic(true);
  body->setUseGravity(false);
  return go->AddComponent<Component>();
}

GameObject* BuildRival() {
  GameObject* croc = GameObject::Create("RivalCrocodile");
  croc->setTag("competitor");
  croc->setLayer(kGroundProbeLayer);  // its body trigger tells land from sea

  auto* body = croc->AddComponent<engine::Rigidbody>();
  body->setIsKinematic(true);
  body->setUseGravity(false);
  auto* ground = croc->AddComponent<engine::CapsuleCollider>();  // touches "Land" and "Water"
  ground->setIsTrigger(true);
  ground->setDirection(2);
  ground->setRadius(0.45f);
  ground->setHeight(3.6f);
  ground->setCenter({0, 0.4f, 0});

  auto* agent = croc->AddComponent<engine::NavMeshAgent>();
  agent->speed = game::Competitor::kFollowSpeed;
  agent->angularSpeed = 360.0f;
  agent->acceleration = 10.0f;
  agent->radius = 0.5f;
  agent->height = 1.0f;
  agent->areaMask = engine::NavAreaMask::All;
  croc->AddComponent<engine::Animator>()->SetController(kRivalCrocodileController);

  AddCrocodileModel(croc);
  GameObject* jaw = Child(croc, "Jaw", {0, 0.5f, 2.1f});
  AddCrocodilePoses(croc, jaw);
  auto* mouth = OwnTrigger<game::NPCDetectionManager>(Child(croc, "MouthTrigger", kMouthAt), kMouthRadius);
  mouth->isCompetitor = true;
  OwnTrigger<game::ChangeTarget>(Child(croc, "ChangeTargetTrigger", kMouthAt), kRetargetRadius);

  auto* brain = croc->AddComponent<game::Competitor>();
  brain->jaw = jaw;
  brain->_layerMask = 1 << level::kNPCLayer;
  croc->AddComponent<engine::MinimapMarker>()->size = 1.3f;
  return croc;
}

}  // namespace

void RegisterRivalCrocodile() { engine::Resources::Register(kRivalCrocodile, BuildRival); }

}  // namespace content
