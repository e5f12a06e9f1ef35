/*
 * Drives a rival crocodile through a loop of searching, chasing and pausing. Nothing moves until
 * setStartFollow raises StartFollow; then Update calls Follow each frame, which either looks for a
 * target or steers the agent towards the one it has. FindTarget tries nearby colliders first and
 * falls back to the NPC areas, and both ways mark the prey as occupied so that rivals do not claim
 * the same one. BiteAndEat lowers StartFollow and schedules setStartFollow again, which closes the
 * loop. Land and water triggers choose the animation and the agent's height.
 */
#include "game/competition/Competitor.h"

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "game/core/Constants.h"
#include "game/core/UserPrefs.h"
#include "game/hunting/NPCDetectionManager.h"
#include "game/npc/NPCManager.h"
#include "game/npc/WanderingAI.h"

namespace game {
namespace {

using LevelType = Constants::LevelType;

constexpr int kAnimationBools[] = {Competitor::Swim1, Competitor::Death1, Competitor::BiteHigh, Competitor::Low,
                                   Competitor::GetHit, Competitor::Walk1, Competitor::Run, Competitor::Bite};
constexpr int kMinimumAreaSize = 2;  // an area with fewer children is not searched

// On a level of any other type nothing counts as prey here.
bool IsPreyOfLevel(const engine::GameObject& npc) {
  const LevelType type = Constants::currentLevelType;
  return (npc.CompareTag("Enemy") && type == LevelType::HUMAN_KILLING) ||
         (npc.CompareTag("Animal") && type == LevelType::ANIMAL_KILLING);
}

bool BigEnough(const engine::Ref<engine::GameObject>& area) {
  return area && area->transform().childCount() >= kMinimumAreaSize;
}

}  // namespace

Competitor::Competitor() {
  // Invoke and InvokeRepeating name these two methods by string, so the strings here and there
  // must stay the same.
  RegisterMessage("setStartFollow", [this] { setStartFollow(); });
  RegisterMessage("RandomSpeed", [this] { RandomSpeed(); });
  // The crocodile animator's events serve the player's effects; a rival has none of them.
  for (const char* event : {"FootPrintsFront", "FootPrintsRear", "TurnOnGravity", "playAttackSound",
                            "JawPositionAnimationEvent"})
    RegisterMessage(event, [] {});
}

// Level index 3 still gives 4, so speeds from 2 to 4; index 4 gives 6, and index 11 gives 9.
int Competitor::TopSpeedOfLevel(int level) {
  if (level <= 3) return 4;
  if (level <= 10) return 6;
  return 9;
}

void Competitor::Awake() {
  _agent = GetComponent<engine::NavMeshAgent>();
  _anim = GetComponent<engine::Animator>();
  isMenuScenes = engine::SceneManager::GetActiveScene().name == kMenuSceneName;
  if (auto* mouth = GetComponentInChildren<NPCDetectionManager>(true)) mouth->isMenu = isMenuScenes;
  if (isMenuScenes) {
    setStartFollow();
    if (_agent) _agent->speed = kMenuSpeed;
    return;
  }
  Invoke("setStartFollow", kStartWait);
  InvokeRepeating("RandomSpeed", kSpeedChangeEvery, kSpeedChangeEvery);
}

// The buffer starts empty, so the first enable finds nothing here.
void Competitor::OnEnable() {
  if (!isMainMenu) return;
  if (engine::Collider* first = c[0].get()) Target = &first->transform();
}

void Competitor::setStartFollow() {
  // In the menu scene the speed is left alone, so the kMenuSpeed set in Awake also survives the
  // pause after each meal.
  if (!isMenuScenes && _agent) _agent->speed = kFollowSpeed;
  if (onLand)
    SetAnimation(Run);
  else if (onWater)
    SetAnimation(Swim1);
  StartFollow = true;
}

void Competitor::RandomSpeed() {
  // The upper bound is exclusive, hence the + 1: level index 5 draws from 2 to 6.
  if (_agent) _agent->speed = static_cast<float>(engine::Random::Range(2, TopSpeedOfLevel(UserPrefs::currentLevel) + 1));
}

void Competitor::SetAnimation(int id) {
  engine::Animator* anim = _anim.get();
  if (!anim) return;
  // All flags are cleared first so that exactly one animation stays selected.
  for (int b : kAnimationBools) anim->SetBool(b, false);
  anim->SetBool(id, true);
}

void Competitor::DecideAnimation() {
  if (onLand)
    SetAnimation(Run);
  else if (onWater)
    SetAnimation(Swim1);
}

void Competitor::Update() {
  if (engine::NavMeshAgent* agent = _agent.get()) {
    if (onLand) agent->baseOffset = kLandBaseOffset;
    if (onWater) agent->baseOffset = kWaterBaseOffset;
  }
  if (StartFollow) Follow();
}

void Competitor::Follow() {
  engine::Transform* target = Target.get();
  if (!target) {
    // A target found here is chased from the next frame on.
    FindTarget();
    return;
  }
  engine::NavMeshAgent* agent = _agent.get();
  if (!agent || !agent->enabled()) return;
  // Closer than this the agent keeps the last destination it was given.
  if (engine::math::Distance(transform().position(), target->position()) > kKeepDestinationWithin)
    agent->SetDestination(target->position());
}

bool Competitor::TryClaim(engine::GameObject& npc) {
  auto* brain = npc.GetComponent<WanderingAI>();
  if (!brain) return false;
  _wanderingAI = brain;
  if (brain->isOccupied || !IsPreyOfLevel(npc)) return false;
  Target = &npc.transform();
  // Marks the prey as taken, so the check above turns away the other rivals.
  brain->isOccupied = true;
  return true;
}

// Later slots keep what earlier searches left there, destroyed colliders included.
void Competitor::FindTarget() {
  engine::Physics::OverlapSphereNonAlloc(transform().position(), kSearchRadius, c.data(), kSearchSlots, _layerMask,
                                         engine::QueryTriggerInteraction::Ignore);
  for (int i = 0; i < kSearchSlots; ++i) {
    engine::Collider* slot = c[static_cast<size_t>(i)].get();
    if (slot) {
      if (TryClaim(slot->gameObject())) return;
      continue;
    }
    // An empty slot leads to the area search only if slots 0 to 7 are all without a live collider.
    // With slots 0 to 2 live but refused and slot 3 empty, the loop just goes on, and Follow
    // searches again next frame.
    bool anyLive = false;
    for (int k = 0; k < kLiveSlotsBeforeFallback; ++k) anyLive = anyLive || c[static_cast<size_t>(k)];
    if (!anyLive) {
      SearchNewTarget();
      return;
    }
  }
}

void Competitor::SearchNewTarget() {
  const NPCManager* npcs = NPCManager::Instance.get();
  if (!npcs) return;
  const engine::Ref<engine::GameObject>* first = nullptr;
  const engine::Ref<engine::GameObject>* second = nullptr;
  switch (Constants::currentLevelType) {
    case LevelType::ANIMAL_KILLING:
      first = &npcs->AnimalsArea1;
      second = &npcs->AnimalsArea2;
      break;
    case LevelType::HUMAN_KILLING:
      first = &npcs->HumansArea1;
      second = &npcs->HumansArea2;
      break;
    default:
      return;
  }
  // The second area is used only when the first has fewer than two children, not when all the prey
  // in the first is occupied.
  const engine::Ref<engine::GameObject>* area = BigEnough(*first) ? first : BigEnough(*second) ? second : nullptr;
  if (!area) return;
  for (engine::Transform* child : (*area)->transform().children()) {
    auto* brain = child->gameObject().GetComponent<WanderingAI>();
    if (!brain || brain->isOccupied) continue;
    Target = child;
    brain->isOccupied = true;
    return;
  }
}

void Competitor::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Land")) {
    onLand = true;
    onWater = false;
    // During a wait or pause only the flags change; setStartFollow picks the animation from them
    // later.
    if (StartFollow) SetAnimation(Run);
  } else if (other.CompareTag("Water")) {
    onLand = false;
    onWater = true;
    if (StartFollow) SetAnimation(Swim1);
  }
}

void Competitor::BiteAndEat() {
  // Stops both searching and steering until the delayed call; the target itself is not cleared.
  StartFollow = false;
  Invoke("setStartFollow", kEatPause);
}

}  // namespace game
