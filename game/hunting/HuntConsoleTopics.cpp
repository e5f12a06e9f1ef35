/*
 * Reads the state of the hunt into JSON for the console and changes none of it. Each print looks
 * up the hub or the scoreboard afresh, so nothing is held between calls and a print made outside a
 * level still answers. The small helpers above the printers turn unset references into empty text,
 * false or zero, which lets a partly wired HUD be printed too.
 */
#include "game/hunting/HuntConsoleTopics.h"

#include <cmath>
#include <string>

#include "engine/core/inspector.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/hunting/EventHandler.h"
#include "game/hunting/NPCDetectionManager.h"
#include "game/hunting/PreyGrabLinks.h"
#include "game/missions/TutorialTrigger.h"
#include "game/player/PlayerController.h"

namespace game {
namespace {

using nlohmann::json;

// Four decimals hide the noise of widening a float: 0.3f becomes 0.3000000119 as a double and
// prints as 0.3.
double Round(double v) { return std::round(v * 1e4) / 1e4; }

std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : std::string(); }
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

// The list can hold entries whose prey has been destroyed; they are passed over but not removed,
// since a print must not alter what GetEnemy will choose from.
int LivePreyInRange(const EventHandler& hub) {
  const PlayerController* p = hub._playerController.get();
  const TutorialTrigger* range = p ? p->playerTrigger.get() : nullptr;
  int n = 0;
  if (range)
    for (const auto& e : range->enemysInRange) n += e ? 1 : 0;
  return n;
}

// The HUD's buttons a press would reach, by object name, in tree order.
json PressableButtons(const EventHandler& hub) {
  json names = json::array();
  for (engine::Button* b : hub.gameObject().GetComponentsInChildren<engine::Button>())
    if (b->IsClickable() && engine::EventSystem::TouchReaches(b->gameObject())) names.push_back(b->gameObject().name());
  return names;
}

}  // namespace

// Without a hub the object holds "active" alone, so a reader must test that before asking for
// another key.
json PrintHud() {
  const EventHandler* hub = EventHandler::Instance.get();
  if (!hub) return {{"active", false}};
  // A hub switched off by death or starvation still prints in full, with "active" false. Text left
  // in a hidden notification or bubble is given as empty.
  return {{"active", hub->isActiveAndEnabled()},
          {"health", Round(hub->health())},
          {"stamina", Round(hub->stamina())},
          {"preyLabel", TextOf(hub->preyCountLabel)},
          {"coinLabel", TextOf(hub->coinsText)},
          {"notification", Shown(hub->notificationPanel) ? TextOf(hub->notificationText) : std::string()},
          {"tutorialBubble", Shown(hub->TutorialPopup) ? TextOf(hub->tutorialPopupText) : std::string()},
          {"isRun", hub->isRun},
          {"isBoost", hub->isBoost},
          {"isPlayerAllive", hub->isPlayerAllive},
          {"eating", hub->_npcDetectionManager && hub->_npcDetectionManager->isCollided},
          {"enemysInRange", LivePreyInRange(*hub)},
          {"currentMissionCount", Variables::currentMissionCount},
          {"fireballAttack", UserPrefs::fireballAttack},
          {"projectileAttack", UserPrefs::projectileAttack},
          {"buttons", PressableButtons(*hub)}};
}

json PrintScoreboard() {
  json racers = json::array();
  int required = 0;
  std::string winner;
  engine::GameObject* manager = engine::GameObject::FindWithTag("Manager");
  const KillScoreboard* board = manager ? manager->GetComponent<KillScoreboard>() : nullptr;
  // Outside the race the same three keys come back with an empty list, 0 and an empty name, even
  // if the manager carries a board.
  if (board && Variables::_gameMode == GameMode::MaxKill) {
    for (const KillScoreboard::Standing& s : board->Standings())
      racers.push_back({{"name", s.name}, {"kills", s.score}});
    required = board->RequiredScore();
    winner = board->Winner();
  }
  return {{"racers", racers}, {"requiredScore", required}, {"winner", winner}};
}

void RegisterHuntConsoleTopics() {
  engine::Inspector::RegisterPrint("hud", [](std::string_view) { return PrintHud(); });
  engine::Inspector::RegisterPrint("scoreboard", [](std::string_view) { return PrintScoreboard(); });
}

}  // namespace game
