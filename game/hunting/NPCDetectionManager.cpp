/*
 * Turns a prey's contact with a crocodile's mouth into a kill, for the player, the rivals and the
 * menu's crocodile. The trigger callback picks a human or animal grab, which stops the prey at
 * once and starts a coroutine; after a short delay that hangs the body in the jaws, updates the
 * hub's health bar and counts the kill. While isCollided is set no further prey is taken. The
 * prey's tag steers both the grab and the count, so it has to survive until the count is done.
 */
#include "game/hunting/NPCDetectionManager.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/navigation/navmesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/device.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLink.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/fx/Billboard.h"
#include "game/hunting/EventHandler.h"
#include "game/hunting/PreyGrabLinks.h"
#include "game/missions/TutorialTrigger.h"
#include "game/npc/NPCDestroyController.h"
#include "game/player/PlayerController.h"

namespace game {
namespace {

constexpr int kBite = engine::StringToHash("Bite");
constexpr int kDeath = engine::StringToHash("Death");
constexpr int kGrabFactor = engine::StringToHash("GrabFactor");

// Matches part of the name, so a suffix added to a spawned copy does no harm, but case matters:
// "boat" is not found.
bool NamesAVehicle(const std::string& name) {
  return name.find("Jet") != std::string::npos || name.find("Boat") != std::string::npos;
}

void RaiseSound(SoundState s) {
  if (GameManager* gm = GameManager::Existing()) gm->SetSoundState(s);
}

void StopRunSound() {
  if (SoundEventSink* sound = SoundManagerLink::Get()) sound->stopRunSound();
}

PlayerController* ThePlayer() {
  engine::GameObject* p = engine::GameObject::FindWithTag("Player");
  return p ? p->GetComponent<PlayerController>() : nullptr;
}

void CountDown() {
  --Variables::currentMissionCount;
  if (EventHandler* hub = EventHandler::Instance.get()) hub->SetPreyCount();
}

}  // namespace

// In career the last kill is not held: with 2 left before the kill the answer is true, with 1 left
// false. In the race it is false at any count.
bool NPCDetectionManager::HoldsInJaws(GameMode mode, int missionCountBeforeKill) {
  return mode == GameMode::MASSACRE || (mode == GameMode::CAREER && missionCountBeforeKill >= 2);
}

void NPCDetectionManager::Awake() {
  // StartEating invokes this message by name, so the two strings must stay equal.
  RegisterMessage("setIsCollided", [this] { setIsCollided(); });
}

void NPCDetectionManager::Start() {
  if (engine::GameObject::FindObjectOfType<MenuTargetChooser>()) return;
  mananger = engine::GameObject::FindWithTag("Manager");
  // The board is found by its interface but kept as a component reference, hence the cast across
  // here and the cast back in scoreboard().
  if (engine::GameObject* m = mananger.get())
    if (auto* board = m->GetComponent<KillScoreboard>()) _competitorSystem = dynamic_cast<engine::Component*>(board);
}

engine::GameObject* NPCDetectionManager::Eater() const {
  engine::Transform* parent = transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

KillScoreboard* NPCDetectionManager::scoreboard() const {
  return dynamic_cast<KillScoreboard*>(_competitorSystem.get());
}

// A dead crocodile's jaws stay shut: after the massacre death (or a starved career level) the
// player's mouth would otherwise go on eating whatever walks into it, healing and counting.
bool NPCDetectionManager::EaterIsDead() const {
  // Rivals and the menu's crocodile don't depend on the hub's state. For the player, a missing hub
  // counts as alive.
  if (isCompetitor || isMenu) return false;
  const EventHandler* hub = EventHandler::Instance.get();
  return hub && (!hub->isPlayerAllive || !hub->enabled());
}

// Runs for as long as the contact lasts, so prey still touching the mouth when a meal ends is
// grabbed then. Of two prey touching at once, the first sets isCollided and the other has to wait.
void NPCDetectionManager::OnTriggerStay(engine::Collider& other) {
  if (isCollided || EaterIsDead()) return;
  engine::GameObject& prey = other.gameObject();
  if (prey.CompareTag("Enemy"))
    GrabHuman(prey);
  else if (prey.CompareTag("Animal"))
    GrabAnimal(prey);
}

void NPCDetectionManager::GrabHuman(engine::GameObject& prey) {
  // The grabbed mark comes first: a human stays on the player's in-range list, and the mark is
  // what makes GetEnemy pass it over.
  if (auto* npc = prey.GetComponent<NPCDestroyController>()) npc->IsGrabbed(true);
  StopRunSound();
  RaiseSound(SoundState::SCREAMSOUND);
  RaiseSound(SoundState::GRABEATSOUND);
  StartEating();
  SetEaterBite();
  if (isCompetitor)
    if (engine::GameObject* eater = Eater())
      if (auto* rival = eater->GetComponent<RivalEater>()) rival->BiteAndEat();
  KillOnTheSpot(prey);
  // Must run before the kill is counted, because HoldsInJaws expects the count before the kill.
  // The countdown comes only later, in wait().
  GrabAnimationSelection(prey);
  if (!NamesAVehicle(prey.name())) BloodSplat(prey);
  if (auto* body = prey.GetComponent<engine::Rigidbody>()) body->setIsKinematic(true);
  StartCoroutine(wait(&prey));
}

// Unlike a human, an animal needs no hold selection: MakeJawsChild puts it in the jaws by its tag
// alone.
void NPCDetectionManager::GrabAnimal(engine::GameObject& prey) {
  if (auto* npc = prey.GetComponent<NPCDestroyController>()) npc->IsGrabbed(true);
  StopRunSound();
  RaiseSound(SoundState::GRABEATSOUND);
  StartEating();
  KillOnTheSpot(prey);
  BloodSplat(prey);
  SetEaterBite();
  if (isCompetitor) {
    if (engine::GameObject* eater = Eater())
      if (auto* rival = eater->GetComponent<RivalEater>()) rival->BiteAndEat();
    // The removal must come later than kAttachDelay: if the prey is gone when wait() resumes,
    // MakeJawsChild returns early and the rival's kill is not counted.
    engine::Destroy(&prey, kRivalAnimalRemoval);
  } else if (PlayerController* player = ThePlayer()) {
    if (TutorialTrigger* range = player->playerTrigger.get()) range->RemoveTargetFromList(prey);
  }
  if (auto* body = prey.GetComponent<engine::Rigidbody>()) body->setIsKinematic(true);
  StartCoroutine(wait(&prey));
}

void NPCDetectionManager::StartEating() {
  isCollided = true;
  Invoke("setIsCollided", kEatSeconds);
}

void NPCDetectionManager::SetEaterBite() {
  engine::GameObject* eater = Eater();
  if (!eater) return;
  if (auto* animator = eater->GetComponent<engine::Animator>()) animator->SetBool(kBite, true);
  // The player's crocodile plays no bite on a grab (its jaws just close on the prey), so the
  // grab ends the stride the bite state would: the walk after the meal starts again, with the
  // run sound the grab stopped, instead of going on in silence.
  if (auto* walker = eater->GetComponent<Player1>()) walker->EndStride();
}

// With its colliders off the body can't set off another mouth, and with its agent off navigation
// no longer moves it. The tag is left alone, since MakeJawsChild and CountKill still read it.
void NPCDetectionManager::KillOnTheSpot(engine::GameObject& prey) {
  for (engine::Collider* c : prey.GetComponents<engine::Collider>()) c->setEnabled(false);
  if (auto* agent = prey.GetComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
  if (auto* animator = prey.GetComponent<engine::Animator>()) animator->SetBool(kDeath, true);
}

void NPCDetectionManager::BloodSplat(engine::GameObject& prey) {
  engine::Prefab splat = engine::Resources::Load("Effects/BloodSplat");
  if (!splat) return;
  engine::GameObject* go = engine::Instantiate(splat, prey.transform().position(), engine::math::kIdentity);
  // As a child the splat follows the body into the jaws and is removed with it. Zeroing the local
  // position then sets it on the prey's origin.
  go->transform().SetParent(&prey.transform(), true);
  go->transform().setLocalPosition(engine::Vector3(0.0f));
}

void NPCDetectionManager::GrabAnimationSelection(engine::GameObject& prey) {
  if (HoldsInJaws(Variables::_gameMode, Variables::currentMissionCount)) SelctAnimation(prey);
}

void NPCDetectionManager::SelctAnimation(engine::GameObject& prey) {
  // This value is also a marker: MakeJawsChild attaches a human only if it reads back exactly 1,
  // so a human without an animator is never attached.
  if (auto* animator = prey.GetComponent<engine::Animator>()) animator->SetFloat(kGrabFactor, 1.0f);
}

// The reference turns null if the prey is destroyed during the delay, so each step tests it again.
engine::Coroutine NPCDetectionManager::wait(engine::Ref<engine::GameObject> prey) {
  co_await engine::WaitForSeconds(kAttachDelay);
  // This only schedules the removal, kBodyRemovalDelay from now, so the body is still there to be
  // attached and counted below.
  DestroyNPC(prey.get());
  MakeJawsChild(prey.get());
  if (engine::GameObject* p = prey.get())
    if (auto* marker = p->GetComponentInChildren<Billboard>(true)) engine::Destroy(&marker->gameObject());
  if (isMenu)
    if (auto* spawner = engine::GameObject::FindObjectOfType<MenuPreySpawner>()) spawner->SpawnAi();
}

void NPCDetectionManager::DestroyNPC(engine::GameObject* prey) {
  if (prey) engine::Destroy(prey, kBodyRemovalDelay);
}

// Health and count are handled even when the body is not attached, as with a career level's last
// human.
void NPCDetectionManager::MakeJawsChild(engine::GameObject* prey) {
  if (!prey) return;
  auto* npc = prey->GetComponent<NPCDestroyController>();
  const float eatAngle = npc ? npc->playerEatAngle : 0.0f;
  auto* animator = prey->GetComponent<engine::Animator>();
  const bool jaws =
      prey->CompareTag("Animal") || (prey->CompareTag("Enemy") && animator && animator->GetFloat(kGrabFactor) == 1.0f);
  if (jaws) Attach(*prey, eatAngle);
  if (EventHandler* hub = EventHandler::Instance.get()) hub->updateHealthBar();
  // A tutorial level's kill after the tutorial keeps its tag; the flag is read before this kill
  // can finish the tutorial.
  const bool keepsTag =
      Constants::currentLevelType == Constants::LevelType::Other_Target && UserPrefs::isTutorialFinished;
  // Has to come before the tag is cleared, because the kill is matched to the level by that tag.
  CountKill(*prey);
  if (!keepsTag) prey->setTag("Untagged");  // nothing treats an eaten NPC as prey again
}

void NPCDetectionManager::Attach(engine::GameObject& prey, float eatAngle) {
  engine::Device::Vibrate();
  PlayerController* player = ThePlayer();
  if (auto* pursuer = prey.GetComponent<ArmedPursuerBrain>()) {
    pursuer->SetRotateAllow(false);
    if (player) pursuer->ThisAiDied(player->transform());
  }
  engine::Transform* jaw = nullptr;
  // A rival supplies its own jaw through RivalEater, while the player's comes from its controller.
  // Either may be missing, and then the prey stays where it died, though a pursuer has already
  // been told of its death.
  if (isCompetitor) {
    engine::GameObject* eater = Eater();
    if (auto* rival = eater ? eater->GetComponent<RivalEater>() : nullptr) jaw = rival->RivalJaw();
  } else if (player && player->jaw) {
    jaw = &player->jaw->transform();
  }
  // An animal lies in the jaws with a roll taken, as it always has been, from its rotation's z.
  const float roll = prey.CompareTag("Animal") ? prey.transform().localRotation().z : 0.0f;
  if (!jaw) return;
  // The roll was read before this, because keeping the world pose under a new parent rewrites the
  // local rotation.
  prey.transform().SetParent(jaw, true);
  prey.transform().setLocalPosition(isCompetitor ? kRivalHold : engine::Vector3(0.0f));
  prey.transform().setLocalEulerAngles({0.0f, eatAngle, roll});
}

void NPCDetectionManager::ScoreFor(engine::GameObject* racer) {
  if (Variables::_gameMode != GameMode::MaxKill || !racer) return;
  if (KillScoreboard* board = scoreboard()) board->AddScoreTo(*racer);
}

// Outside the race only the countdown has an effect, since ScoreFor returns at once.
void NPCDetectionManager::CountForPlayer() {
  PlayerController* player = ThePlayer();
  ScoreFor(player ? &player->gameObject() : nullptr);
  CountDown();
}

void NPCDetectionManager::CountKill(engine::GameObject& prey) {
  using LT = Constants::LevelType;
  const LT type = Constants::currentLevelType;
  // An animal eaten on a HUMAN_KILLING level fails both tests and counts for nobody. On a level of
  // the prey's kind a rival's kill can score in the race but never lowers the mission count.
  const bool levelKind = (type == LT::HUMAN_KILLING && prey.CompareTag("Enemy")) ||
                         (type == LT::ANIMAL_KILLING && prey.CompareTag("Animal"));
  if (levelKind) {
    if (isCompetitor) {
      if (Variables::_gameMode == GameMode::MaxKill && scoreboard()) {
        ScoreFor(Eater());
        engine::Log::Info("MaxKill");
      }
    } else {
      CountForPlayer();
    }
  }
  if (type == LT::Other_Target) CountTutorialKill();
}

// Career levels 1 and 2: on a first pass only the kill the lesson asks for counts; the other
// target falls to the special attack the level teaches.
void NPCDetectionManager::CountTutorialKill() {
  if (UserPrefs::isTutorialFinished || UserPrefs::tutorialLevel >= UserPrefs::currentLevel) {
    CountDown();
    return;
  }
  const int level = UserPrefs::currentLevel;
  const int count = Variables::currentMissionCount;
  // On level 1 the jaws take the count from 2 to 1 and the rest is left to the projectile. On
  // level 2 a jaw kill at 2 changes nothing; once the fire attack has brought it to 1, the jaws
  // finish it.
  if ((level == 1 && count == 2) || (level == 2 && count == 1)) CountDown();
}

}  // namespace game
