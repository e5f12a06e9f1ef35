// The NPC prefabs: three kinds of human ("Enemy") and three of animal ("Animal"), each a prey
// the crocodile can grab — rigid body, body collider, navigation agent, animator, removal
// controller, wandering brain, fleeing trigger and kind marker — plus the ragdolls that replace
// them when a special attack kills them. They start asleep (kinematic, animator and brain off)
// until the level's activation range wakes them.
#include <string>
#include <string_view>
#include <vector>

#include "content/collision_layers.h"
#include "content/prefabs/fighters.h"
#include "content/models/models.h"
#include "content/prefabs/prefabs.h"
#include "content/prefabs/shapes.h"
#include "content/animators/animators.h"
#include "engine/animation/animator.h"
#include "engine/animation/pose_animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/resources.h"
#include "engine/navigation/nav_area.h"
#include "engine/navigation/navmesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/minimap.h"
#include "game/npc/AddForce.h"
#include "game/npc/AnimalBehaviour.h"
#include "game/npc/HumanBehaviour.h"
#include "game/npc/NPCDestroyController.h"
#include "game/npc/NPCStateScripts.h"
#include "game/npc/NavmeshAgentRendererScript.h"
#include "game/npc/OcclusionController.h"
#include "game/fx/HitSound.h"
#include "game/npc/RendererScript.h"
#include "game/npc/WanderingAI.h"
#include "game/player/PlayerDetection.h"

namespace content {

std::string_view NpcAnimatorJson();  // content/prefabs/npc_animator.json, compiled in

namespace {

using engine::Color;
using engine::MeshShape;
using engine::Vector3;

struct NPCKind {
  const char* kind;
  bool human;
  Color body, detail;
  float walkSpeed, runSpeed;  // metres/second
  float eatAngle;             // degrees of yaw in the jaws
};

const NPCKind kKinds[] = {
    {"Tourist", true, Color::Hex(0x2f80ed), Color::Hex(0xf2c29b), 1.3f, 4.2f, 90.0f},
    {"Fisherman", true, Color::Hex(0xf2c94c), Color::Hex(0xd9a57a), 1.1f, 3.8f, 90.0f},
    {"Surfer", true, Color::Hex(0xeb5757), Color::Hex(0xc68b59), 1.5f, 4.6f, 90.0f},
    {"Deer", false, Color::Hex(0xa0522d), Color::Hex(0xf5deb3), 1.6f, 6.0f, 90.0f},
    {"Boar", false, Color::Hex(0x4e342e), Color::Hex(0x8d6e63), 1.2f, 5.0f, 90.0f},
    {"Goat", false, Color::Hex(0xeeeeee), Color::Hex(0x9e9e9e), 1.2f, 4.5f, 90.0f},
};

constexpr float kDetectionRadius = 7.0f;  // metres: the crocodile this close makes the NPC run
constexpr float kHumanHeight = 1.75f;     // metres
constexpr float kHumanRadius = 0.3f;
constexpr float kAnimalRadius = 0.35f;
constexpr float kAnimalLength = 1.5f;
constexpr float kGroundClearance = 0.1f;  // the body floats this far above the walked mesh
constexpr float kBodyDrag = 4.0f;         // per second

std::string PathOf(const NPCKind& k) { return std::string(k.human ? "NPC/Human_" : "NPC/Animal_") + k.kind; }
std::string RagdollPath(bool human) { return human ? "NPC/Ragdoll_Human" : "NPC/Ragdoll_Animal"; }

// The visible body: the renderer the visibility switches watch (the torso), with the model's
// other parts on their joints under it.
void AddBody(engine::GameObject* npc, const NPCKind& k, bool restsUnseen) {
  engine::GameObject* body = engine::GameObject::Create("Body");
  body->transform().SetParent(&npc->transform(), false);
  body->setLayer(game::OcclusionController::kNPCDetailLayer);
  if (k.human)
    models::AddHuman(body, models::DressFor(k.kind));
  else
    models::AddAnimal(body, k.kind);
  if (!restsUnseen) return;
  body->AddComponent<game::RendererScript>();
  body->AddComponent<game::NavmeshAgentRendererScript>();
}

void AddDetectionTrigger(engine::GameObject* npc, const NPCKind& k) {
  engine::GameObject* go = engine::GameObject::Create("PlayerDetectionSphere");
  go->transform().SetParent(&npc->transform(), false);
  go->setTag("PlayerDetectionSphere");
  go->setLayer(kPlayerSensorLayer);
  auto* sphere = go->AddComponent<engine::SphereCollider>();
  sphere->setIsTrigger(true);
  sphere->setRadius(kDetectionRadius);
  sphere->setCenter({0, 1.0f, 0});
  auto* detection = go->AddComponent<game::PlayerDetection>();
  detection->WalkSpeed = k.walkSpeed;
  detection->RunSpeed = k.runSpeed;
}

void AddBodyCollider(engine::GameObject* npc, bool human) {
  auto* capsule = npc->AddComponent<engine::CapsuleCollider>();
  if (human) {
    capsule->setRadius(kHumanRadius);
    capsule->setHeight(kHumanHeight);
    capsule->setCenter({0, kHumanHeight * 0.5f + kGroundClearance, 0});
  } else {
    capsule->setDirection(2);
    capsule->setRadius(kAnimalRadius);
    capsule->setHeight(kAnimalLength);
    capsule->setCenter({0, 0.6f + kGroundClearance, 0});
  }
}

// `wanderer`: the wandering brain and the fleeing trigger; the fighters bring brains of their own.
engine::GameObject* BuildNPC(const NPCKind& k, bool wanderer = true, bool restsUnseen = true) {
  engine::GameObject* npc = engine::GameObject::Create(std::string(k.human ? "Human_" : "Animal_") + k.kind);
  npc->setTag(k.human ? "Enemy" : "Animal");
  npc->setLayer(game::OcclusionController::kNPCDetailLayer);

  auto* body = npc->AddComponent<engine::Rigidbody>();  // asleep until the activation range wakes it
  body->setIsKinematic(true);
  body->setUseGravity(false);
  body->setMass(k.human ? 70.0f : 50.0f);
  body->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
  // Awake, the body floats without gravity, so nothing would stop a push from a passer-by: a
  // standing NPC would glide off across the beach for good.
  body->setDrag(kBodyDrag);
  AddBodyCollider(npc, k.human);

  auto* agent = npc->AddComponent<engine::NavMeshAgent>();
  agent->speed = k.walkSpeed;
  agent->angularSpeed = 240.0f;
  agent->acceleration = 6.0f;
  agent->radius = k.human ? kHumanRadius : kAnimalRadius;
  agent->height = k.human ? kHumanHeight : 1.1f;
  agent->areaMask = engine::NavAreaMask::Land;

  auto* animator = npc->AddComponent<engine::Animator>();
  animator->SetController(kNPCController);
  animator->setEnabled(false);
  npc->AddComponent<engine::PoseAnimator>()->SetPoses(engine::PoseSet::Find(k.human ? kHumanPoses : kAnimalPoses));

  auto* removal = npc->AddComponent<game::NPCDestroyController>();
  removal->playerEatAngle = k.eatAngle;
  removal->ragdollObject = engine::Resources::Load(RagdollPath(k.human));
  removal->setEnabled(false);

  if (wanderer) npc->AddComponent<game::WanderingAI>();
  if (k.human)
    npc->AddComponent<game::HumanBehaviour>()->setEnabled(false);
  else
    npc->AddComponent<game::AnimalBehaviour>()->setEnabled(false);

  AddBody(npc, k, restsUnseen);
  if (wanderer) AddDetectionTrigger(npc, k);
  npc->AddComponent<engine::MinimapMarker>()->color = k.human ? Color::Hex(0xffeb3b) : Color::Hex(0xffa726);
  return npc;
}

// What flies when a special attack kills an NPC: a loose body that falls and tumbles.
engine::GameObject* BuildRagdoll(bool human) {
  engine::GameObject* go = engine::GameObject::Create(human ? "Ragdoll_Human" : "Ragdoll_Animal");
  go->setLayer(game::OcclusionController::kNPCDetailLayer);
  auto* ragdollBody = go->AddComponent<engine::Rigidbody>();
  ragdollBody->setMass(human ? 70.0f : 50.0f);
  // ---- the hunt: the launch on the ragdoll's first frame ----
  go->AddComponent<game::AddForce>()->rig = ragdollBody;
  // ---- end of the hunt ----
  auto* capsule = go->AddComponent<engine::CapsuleCollider>();
  capsule->setRadius(human ? kHumanRadius : kAnimalRadius);
  capsule->setHeight(human ? kHumanHeight : kAnimalLength);
  capsule->setCenter({0, 0.9f, 0});
  // The limp body keeps its limbs, sprawled.
  engine::GameObject* body = engine::GameObject::Create("Body");
  body->transform().SetParent(&go->transform(), false);
  body->setLayer(go->layer());
  if (human) {
    models::AddHuman(body, models::Dress::Ragdoll);
    for (auto [name, euler] : {std::pair{"ArmL", Vector3(0, 0, -70)}, {"ArmR", Vector3(20, 0, 80)}, {"LegL", Vector3(0, 0, -20)},
                               {"LegR", Vector3(-25, 0, 15)}, {"Head", Vector3(25, 20, 0)}})
      if (engine::Transform* t = body->transform().Find(name)) t->setLocalEulerAngles(euler);
  } else {
    models::AddAnimal(body, "Boar");
    for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"})
      if (engine::Transform* t = body->transform().Find(leg)) t->setLocalEulerAngles({leg[3] == 'F' ? -60.0f : 60.0f, 0, 0});
  }
  go->AddComponent<game::HitSound>();  // a flung body that lands on the crocodile thuds
  return go;
}

}  // namespace

engine::GameObject* BuildFighterBody(const FighterLooks& looks) {
  const NPCKind k{looks.kind, looks.human, looks.body, looks.detail, looks.walkSpeed, looks.walkSpeed, 90.0f};
  return BuildNPC(k, false, looks.restsUnseen);
}

const std::vector<std::string>& HumanNPCPaths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> p;
    for (const NPCKind& k : kKinds)
      if (k.human) p.push_back(PathOf(k));
    return p;
  }();
  return paths;
}

const std::vector<std::string>& AnimalNPCPaths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> p;
    for (const NPCKind& k : kKinds)
      if (!k.human) p.push_back(PathOf(k));
    return p;
  }();
  return paths;
}

std::string NPCPathFor(std::string_view kind) {
  for (const NPCKind& k : kKinds)
    if (kind == k.kind) return PathOf(k);
  return {};
}

void RegisterNPCAnimator() {
  game::RegisterNPCStateScripts();
  engine::AnimatorController::Register(std::string(kNPCController), NpcAnimatorJson());
}

void RegisterNPCPrefabs() {
  engine::Resources::Register(RagdollPath(true), [] { return BuildRagdoll(true); });
  engine::Resources::Register(RagdollPath(false), [] { return BuildRagdoll(false); });
  for (const NPCKind& k : kKinds) engine::Resources::Register(PathOf(k), [&k] { return BuildNPC(k); });
}

}  // namespace content
