// The beach's prefabs:
//   "NPC/Swimmer"          a human ("Enemy") that falls into the sea, swims to its running route and
//                          walks it; a detector that makes it run and scream, a front trigger
//   "NPC/JetSki"           a jet ski ("Enemy", named for the grab's no-blood rule) circling the
//                          jet-ski route, with a riding model and the full rider, inactive, on board
//   "NPC/BeachBallPlayer"  a standing human with a catch trigger, the ball in hand (hidden) and its
//                          catch point; it wanders once the crocodile breaks up the game
//   "Props/BeachBall"      the flying ball ("Beach_Ball")
//   "Props/BirdFlock"      four birds that fly off ("BirdFlock")
//   "Props/Buoy"           a bobbing buoy ("Buoy")
#include "content/prefabs/beach_life.h"

#include "content/animators/animators.h"
#include "content/collision_layers.h"
#include "content/models/models.h"
#include "content/prefabs/fighters.h"
#include "content/prefabs/prefabs.h"
#include "content/prefabs/shapes.h"
#include "engine/animation/animator.h"
#include "engine/animation/pose_animator.h"
#include "engine/animation/pose_set.h"
#include "engine/core/resources.h"
#include "engine/navigation/nav_area.h"
#include "engine/navigation/navmesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/npc/BeachBall.h"
#include "game/npc/BeachBallGameHandler.h"
#include "game/npc/EagleAI.h"
#include "game/npc/IdleTransformation.h"
#include "game/npc/JetSkyCharacter.h"
#include "game/npc/Jet_Ski_Move.h"
#include "game/npc/NPCDestroyController.h"
#include "game/npc/OcclusionController.h"
#include "game/npc/StartSwimming.h"
#include "game/npc/SwimChangePathTriggerCollider.h"
#include "game/npc/SwimmerPlayerDetector.h"
#include "game/npc/WanderingAI.h"
#include "game/player/PlayerDetection.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshShape;
using engine::Vector3;
using shapes::Part;

constexpr float kSwimmerDetection = 6.0f;  // metres
constexpr float kFleeRadius = 7.0f;        // metres: a beach-ball player runs from the crocodile this near
constexpr float kCatchRadius = 0.9f;       // metres around the hands

GameObject* Child(GameObject* parent, const char* name, Vector3 local, bool active = true) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent->transform(), false);
  go->transform().setLocalPosition(local);
  go->setLayer(parent->layer());
  go->SetActive(active);
  return go;
}

// A trigger reports through a kinematic body of its own.
template <class C>
C* Trigger(GameObject* go) {
  auto* c = go->AddComponent<C>();
  c->setIsTrigger(true);
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->setIsKinematic(true);
  body->setUseGravity(false);
  return c;
}

GameObject* AddSplash(GameObject* npc) {
  GameObject* splash = Child(npc, "WaterEffect", {0, 0.05f, 0});
  Part(splash, "Ring", MeshShape::Box, {}, {1.4f, 0.04f, 1.4f}, Color::Hex(0xe1f5fe, 0.6f));
  return splash;
}

// The swimmer's body: falls under gravity onto the sea; its agent walks water and land.
GameObject* BuildSwimmerBody(const char* kind, Color suit) {
  GameObject* npc = BuildFighterBody({kind, true, suit, Color::Hex(0xf2c29b), 1.1f});
  npc->setName(kind);
  auto* body = npc->GetComponent<engine::Rigidbody>();
  body->setUseGravity(true);
  npc->GetComponent<engine::NavMeshAgent>()->areaMask = engine::NavAreaMask::All;
  auto* swim = npc->AddComponent<game::StartSwimming>();
  swim->waterEffect = AddSplash(npc);
  return npc;
}

GameObject* BuildSwimmer() {
  GameObject* npc = BuildSwimmerBody("Swimmer", Color::Hex(0x00acc1));
  GameObject* detector = Child(npc, "SwimmerPlayerDetector", {0, 1.0f, 0});
  detector->setLayer(kBodySensorLayer);
  Trigger<engine::SphereCollider>(detector)->setRadius(kSwimmerDetection);
  npc->transform().Find("SwimmerPlayerDetector")->gameObject().AddComponent<game::SwimmerPlayerDetector>();
  GameObject* front = Child(npc, "FrontTrigger", {0, 1.0f, 1.6f});
  front->setLayer(kBodySensorLayer);
  Trigger<engine::BoxCollider>(front)->setSize({1.6f, 1.8f, 2.0f});
  front->AddComponent<game::SwimChangePathTriggerCollider>();
  return npc;
}

// The full rider on board: inactive and still until the first ram throws it off.
GameObject* BuildRider() {
  GameObject* rider = BuildSwimmerBody("JetSkiRider", Color::Hex(0xff6f00));
  rider->GetComponent<game::StartSwimming>()->setEnabled(false);
  rider->GetComponent<engine::CapsuleCollider>()->setEnabled(false);
  auto* box = rider->AddComponent<engine::BoxCollider>();
  box->setSize({0.6f, 1.75f, 0.4f});
  box->setCenter({0, 0.9f, 0});
  box->setEnabled(false);
  rider->AddComponent<game::JetSkyCharacter>();
  return rider;
}

// The rider drawn on the moving ski: a person sitting astride the seat, hands on the bars.
void AddSeatedRider(GameObject* mount) {
  GameObject* body = Child(mount, "Rider", {0, -1.12f, 0});
  models::AddHuman(body, models::Dress::Rider);
  for (const char* leg : {"LegL", "LegR"})
    if (engine::Transform* t = body->transform().Find(leg)) t->setLocalEulerAngles({-80, 0, leg[3] == 'L' ? -12.0f : 12.0f});
  for (const char* arm : {"ArmL", "ArmR"})
    if (engine::Transform* t = body->transform().Find(arm)) t->setLocalEulerAngles({-60, 0, 0});
}

GameObject* BuildJetSki() {
  GameObject* ski = GameObject::Create("JetSki");
  ski->setTag("Enemy");
  ski->setLayer(game::OcclusionController::kNPCDetailLayer);
  auto* body = ski->AddComponent<engine::Rigidbody>();
  body->setIsKinematic(true);
  body->setUseGravity(false);
  body->setMass(250.0f);
  body->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
  auto* hull = ski->AddComponent<engine::BoxCollider>();
  hull->setSize({1.1f, 0.8f, 2.8f});
  hull->setCenter({0, 0.3f, 0});
  auto* agent = ski->AddComponent<engine::NavMeshAgent>();
  agent->speed = 5.0f;
  agent->angularSpeed = 90.0f;
  agent->acceleration = 3.0f;
  agent->radius = 0.8f;
  agent->areaMask = engine::NavAreaMask::Water;
  ski->AddComponent<engine::Animator>()->SetController(kNPCController);
  ski->AddComponent<game::NPCDestroyController>()->setEnabled(false);

  models::Joint(ski, "Body", {0, 0, 0}, models::JetSki());
  GameObject* model = Child(ski, "CharacterChildSimple", {0, 0.8f, -0.2f});
  AddSeatedRider(model);

  auto* move = ski->AddComponent<game::Jet_Ski_Move>();
  move->agent = agent;
  move->CharacterChildSimple = model;
  GameObject* rider = engine::Instantiate(engine::Resources::Load(std::string(kJetSki) + "Rider"), {}, engine::math::kIdentity,
                                          &ski->transform());
  rider->transform().setLocalPosition({0, 0.9f, -0.2f});
  rider->SetActive(false);
  move->CharacterAI = rider;
  return ski;
}

GameObject* BuildBeachBallPlayer() {
  GameObject* npc = BuildFighterBody({"BeachBallPlayer", true, Color::Hex(0xec407a), Color::Hex(0xf2c29b), 1.3f});
  npc->setName("BeachBallPlayer");
  npc->AddComponent<game::WanderingAI>()->isMove = false;
  GameObject* flee = Child(npc, "PlayerDetectionSphere", {0, 1.0f, 0});
  flee->setTag("PlayerDetectionSphere");
  flee->setLayer(kPlayerSensorLayer);
  auto* sphere = flee->AddComponent<engine::SphereCollider>();
  sphere->setIsTrigger(true);
  sphere->setRadius(kFleeRadius);
  auto* detection = flee->AddComponent<game::PlayerDetection>();
  detection->WalkSpeed = 1.3f;
  detection->RunSpeed = 4.2f;

  auto* hands = npc->AddComponent<engine::SphereCollider>();
  hands->setIsTrigger(true);
  hands->setRadius(kCatchRadius);
  hands->setCenter({0, 1.6f, 0.35f});
  GameObject* held = Child(npc, "BeachBallInHand", {0, 1.75f, 0.4f}, false);
  models::Joint(held, "Ball", {}, models::BeachBall());
  Child(npc, "CatchPoint", {0, 1.6f, 0.35f});
  auto* handler = npc->AddComponent<game::BeachBallGameHandler>();
  handler->BeachBallInHand = held;
  return npc;
}

GameObject* BuildBeachBall() {
  GameObject* ball = GameObject::Create("BeachBall");
  ball->setTag(game::BeachBallGameHandler::kBallTag);
  Trigger<engine::SphereCollider>(ball)->setRadius(0.2f);
  models::Joint(ball, "Ball", {}, models::BeachBall());
  ball->AddComponent<game::BeachBall>();
  ball->setLayer(kBeachBallLayer);  // after its parts, which keep the render layer
  return ball;
}

GameObject* BuildBirdFlock() {
  GameObject* flock = GameObject::Create("BirdFlock");
  flock->setTag("BirdFlock");
  Trigger<engine::SphereCollider>(flock)->setRadius(9.0f);
  auto* eagles = flock->AddComponent<game::EagleAI>();
  const Vector3 places[] = {{0, 0.2f, 0}, {1.2f, 0.2f, 0.8f}, {-1.0f, 0.2f, 1.1f}, {0.4f, 0.2f, -1.2f}};
  for (const Vector3& at : places) {
    GameObject* bird = Child(flock, "Bird", at);
    models::Joint(bird, "Body", {}, models::Bird());
    for (float side : {-1.0f, 1.0f})
      models::Joint(bird, side < 0 ? "WingL" : "WingR", {side * 0.05f, 0.03f, 0.02f}, models::BirdWing(side));
    auto* anim = bird->AddComponent<engine::Animator>();
    anim->SetController(kNPCController);
    bird->AddComponent<engine::PoseAnimator>()->SetPoses(engine::PoseSet::Find(kBirdPoses));
    eagles->birdsAnimators.emplace_back(anim);
  }
  flock->setLayer(kPlayerSensorLayer);  // after the birds, which keep the render layer
  return flock;
}

GameObject* BuildBuoy() {
  GameObject* buoy = GameObject::Create("Buoy");
  buoy->setTag("Buoy");
  buoy->setLayer(game::OcclusionController::kPropsLayer);
  Trigger<engine::SphereCollider>(buoy)->setRadius(3.0f);
  models::Joint(buoy, "Float", {}, models::Buoy());
  buoy->AddComponent<game::IdleTransformation>();
  buoy->setLayer(kBuoyLayer);  // after its parts, which keep the render layer
  return buoy;
}

}  // namespace

void ChooseSwimmerRoute(GameObject& npc, int path) {
  if (auto* swim = npc.GetComponent<game::StartSwimming>()) swim->path = path;
  if (auto* ski = npc.GetComponent<game::Jet_Ski_Move>())
    if (GameObject* rider = ski->CharacterAI.get()) ChooseSwimmerRoute(*rider, path);
}

void PairBeachBallPlayers(GameObject& ball, GameObject& first, GameObject& second) {
  auto* flight = ball.GetComponent<game::BeachBall>();
  auto* a = first.GetComponent<game::BeachBallGameHandler>();
  auto* b = second.GetComponent<game::BeachBallGameHandler>();
  if (!flight || !a || !b) return;
  flight->point1 = first.transform().Find("CatchPoint");
  flight->point2 = second.transform().Find("CatchPoint");
  a->BeachBallToPlayWith = &ball;
  b->BeachBallToPlayWith = &ball;
}

void RegisterBeachLife() {
  engine::Resources::Register(std::string(kSwimmer), BuildSwimmer);
  engine::Resources::Register(std::string(kJetSki) + "Rider", BuildRider);
  engine::Resources::Register(std::string(kJetSki), BuildJetSki);
  engine::Resources::Register(std::string(kBeachBallPlayer), BuildBeachBallPlayer);
  engine::Resources::Register(std::string(kBeachBall), BuildBeachBall);
  engine::Resources::Register(std::string(kBirdFlock), BuildBirdFlock);
  engine::Resources::Register(std::string(kBuoy), BuildBuoy);
}

}  // namespace content
