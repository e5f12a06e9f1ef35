// The fighters' prefabs under "NPC/Fighter_" + kind:
//   ArmedGuard  a human pursuer (UnicornController) with a machete it drops when grabbed
//   Brawler     a human pursuer without a weapon
//   Bull        an animal pursuer ("Animal"), charging with its horns
//   Lifeguard   a human patroller on a way-point list (AIController)
//   Thug, Wolf  attackers run by the behaviour tree "Attacker" (AttackingAi)
//   Hunter      a shotgun hunter (HunterAI) that falls into the sea, swims ashore and fires
// and the hunter's effects "Effects/MuzzleFlash", "Effects/Shell" and "Effects/ShotHit" (particle
// bursts that remove themselves when done).
// Every one is prey like the others: tag, body, agent, animator, removal controller, kind marker.
#include "content/prefabs/fighters.h"

#include <map>

#include "content/collision_layers.h"
#include "content/prefabs/particle_effects.h"
#include "content/prefabs/prefabs.h"
#include "content/models/models.h"
#include "content/prefabs/shapes.h"
#include "engine/ai/behaviour_tree.h"
#include "engine/animation/animator.h"
#include "engine/core/resources.h"
#include "engine/navigation/nav_area.h"
#include "engine/navigation/navmesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/fx/ParticleCleanup.h"
#include "game/fx/ParticleEffect.h"
#include "game/npc/AIController.h"
#include "game/npc/AttackerTasks.h"
#include "game/npc/AttackingAi.h"
#include "game/npc/HunterAI.h"
#include "game/npc/HunterPlayerDetector.h"
#include "game/npc/UnicornController.h"

namespace content {

std::string_view AttackerTreeJson();  // content/prefabs/attacker_tree.json, compiled in

namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshShape;

enum class Brain { Pursuer, Patroller, Tree, Hunter };

constexpr float kHunterDetectionRadius = 12.0f;  // metres: the crocodile this near a swimming hunter draws fire

struct FighterKind {
  FighterLooks looks;
  Brain brain;
  bool weapon;
};

const FighterKind kFighters[] = {
    {{"ArmedGuard", true, Color::Hex(0x1b3d2f), Color::Hex(0xd9a57a), 2.0f}, Brain::Pursuer, true},
    {{"Brawler", true, Color::Hex(0x6a1b9a), Color::Hex(0xc68b59), 2.0f}, Brain::Pursuer, false},
    // The animal levels have no guns: the bull's horns carry their threat.
    {{"Bull", false, Color::Hex(0x2b1d14), Color::Hex(0xe0e0e0), 2.0f}, Brain::Pursuer, false},
    {{"Lifeguard", true, Color::Hex(0xd32f2f), Color::Hex(0xf2c29b), 1.5f}, Brain::Patroller, false},
    {{"Thug", true, Color::Hex(0x263238), Color::Hex(0xb0795a), 1.6f}, Brain::Tree, false},
    {{"Wolf", false, Color::Hex(0x616161), Color::Hex(0x9e9e9e), 1.6f}, Brain::Tree, false},
    {{"Hunter", true, Color::Hex(0x795548), Color::Hex(0xd9a57a), 1.5f, false}, Brain::Hunter, true},
};

const char* const kMuzzleFlash = "Effects/MuzzleFlash";
const char* const kShell = "Effects/Shell";
const char* const kShotHit = "Effects/ShotHit";

GameObject* Effect(const char* name, float seconds) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<game::ParticleEffect>()->duration = seconds;
  return go;
}

// Particle bursts that remove themselves once their particles are gone.
GameObject* Burst(const char* name, float seconds, const engine::ParticleSettings& look) {
  GameObject* go = Effect(name, seconds);
  particles::Add(go, look);
  go->AddComponent<game::DestroyParticles>();
  return go;
}

void RegisterHunterEffects() {
  engine::Resources::Register(kMuzzleFlash, [] { return Burst("MuzzleFlash", 0.15f, particles::MuzzleFlash()); });
  engine::Resources::Register(kShell, [] { return Burst("Shell", 1.5f, particles::ShellCasing()); });
  engine::Resources::Register(kShotHit, [] { return Burst("ShotHit", 0.4f, particles::HitSparks()); });
}

std::string PathOf(const FighterKind& k) { return std::string("NPC/Fighter_") + k.looks.kind; }

GameObject* AddWeapon(GameObject* npc) {
  GameObject* machete = GameObject::Create("Machete");
  machete->transform().SetParent(&npc->transform(), false);
  machete->transform().setLocalPosition({0.35f, 1.0f, 0.25f});
  machete->setLayer(npc->layer());
  machete->AddComponent<engine::MeshRenderer>()->SetModel(models::Machete());
  models::DrawInRightHand(machete, npc, models::Grip::OutOfFist);
  return machete;
}

void AddPursuer(GameObject* npc, const FighterKind& k) {
  auto* brain = npc->AddComponent<game::UnicornController>();
  brain->navMeshAgent = npc->GetComponent<engine::NavMeshAgent>();
  brain->animator = npc->GetComponent<engine::Animator>();
  brain->walkSpeed = k.looks.walkSpeed;
  brain->randomPatrol = true;
  brain->waypointPauseDuration = 3.0f;
  brain->arriveDistance = 1.0f;  // metres: the agent brakes short of a point within a cell or two
  if (k.weapon) {
    brain->isWeapon = true;
    brain->weapon = AddWeapon(npc);
  }
}

void AddPatroller(GameObject* npc, const FighterKind& k) {
  auto* brain = npc->AddComponent<game::AIController>();
  brain->navMeshAgent = npc->GetComponent<engine::NavMeshAgent>();
  brain->animator = npc->GetComponent<engine::Animator>();
  brain->walkSpeed = k.looks.walkSpeed;
  brain->waypointPauseDuration = 3.0f;
}

GameObject* Child(GameObject* parent, const char* name, engine::Vector3 local) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent->transform(), false);
  go->transform().setLocalPosition(local);
  go->setLayer(parent->layer());
  return go;
}

// Falls onto the sea under gravity; its agent walks water and land once it has touched the sea.
void AddHunter(GameObject* npc) {
  npc->GetComponent<engine::Rigidbody>()->setUseGravity(true);
  npc->GetComponent<engine::NavMeshAgent>()->areaMask = engine::NavAreaMask::All;
  GameObject* gun = Child(npc, "Shotgun", {0.25f, 1.2f, 0.35f});
  gun->AddComponent<engine::MeshRenderer>()->SetModel(models::Shotgun());
  models::DrawInRightHand(gun, npc, models::Grip::AlongArm);
  GameObject* muzzle = Child(gun, "Muzzle", {0, 0, 0.85f});
  GameObject* port = Child(gun, "ShellPort", {0.06f, 0.05f, 0.05f});
  GameObject* splash = Child(npc, "WaterEffect", {0, 0.05f, 0});
  shapes::Part(splash, "Ring", MeshShape::Box, {}, {1.4f, 0.04f, 1.4f}, Color::Hex(0xe1f5fe, 0.6f));

  auto* hunter = npc->AddComponent<game::HunterAI>();
  hunter->shootTransform = &muzzle->transform();
  hunter->shellTransform = &port->transform();
  hunter->waterEffect = splash;
  hunter->MuzzleFlash = engine::Resources::Load(kMuzzleFlash);
  hunter->shell = engine::Resources::Load(kShell);
  hunter->EffectOnPlayer = engine::Resources::Load(kShotHit);

  GameObject* detector = Child(npc, "HunterPlayerDetector", {0, 1.0f, 0});
  detector->setTag("PlayerDetectionSphere");
  detector->setLayer(kBodySensorLayer);
  auto* sphere = detector->AddComponent<engine::SphereCollider>();
  sphere->setIsTrigger(true);
  sphere->setRadius(kHunterDetectionRadius);
  auto* body = detector->AddComponent<engine::Rigidbody>();  // a trigger on its own kinematic body reports
  body->setIsKinematic(true);
  body->setUseGravity(false);
  detector->AddComponent<game::HunterPlayerDetector>();
}

void AddTreeBrain(GameObject* npc) {
  auto* tree = npc->AddComponent<engine::BehaviourTree>();
  tree->SetTree(kAttackerTree);
  npc->AddComponent<game::AttackingAi>();
}

GameObject* BuildFighter(const FighterKind& k) {
  GameObject* npc = BuildFighterBody(k.looks);
  npc->setName(std::string(k.looks.kind));
  switch (k.brain) {
    case Brain::Pursuer: AddPursuer(npc, k); break;
    case Brain::Patroller: AddPatroller(npc, k); break;
    case Brain::Tree: AddTreeBrain(npc); break;
    case Brain::Hunter: AddHunter(npc); break;
  }
  return npc;
}

}  // namespace

std::string FighterPathFor(std::string_view kind) {
  for (const FighterKind& k : kFighters)
    if (kind == k.looks.kind) return PathOf(k);
  return {};
}

void AssignPatrolRoute(GameObject& fighter, const std::vector<engine::Ref<GameObject>>& points) {
  if (auto* u = fighter.GetComponent<game::UnicornController>()) u->waypoints = points;
  if (auto* a = fighter.GetComponent<game::AIController>()) a->waypoints = points;
  if (auto* t = fighter.GetComponent<game::AttackingAi>()) t->wayPoints = points;
}

void ChooseSwimRoute(GameObject& fighter, int path) {
  if (auto* h = fighter.GetComponent<game::HunterAI>()) h->path = path;
}

void RegisterFighters() {
  game::RegisterAttackerTasks();
  engine::BehaviourTreeAsset::Register(std::string(kAttackerTree), AttackerTreeJson());
  RegisterHunterEffects();
  for (const FighterKind& k : kFighters) engine::Resources::Register(PathOf(k), [&k] { return BuildFighter(k); });
}

}  // namespace content
