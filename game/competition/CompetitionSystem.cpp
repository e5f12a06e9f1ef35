/*
 * Start fills AllCompetitors, and its order then fixes which board row each racer gets. AddScoreTo
 * raises a racer's score, redraws the rows and, when that score beats topScore, hands over to
 * CheckRaceEnd. That settles the winner and ends the race through EndRace, after which
 * isLevelComplete keeps later kills from ending it again. Scores and topScore may still rise
 * afterwards, while winner_ stays.
 */
#include "game/competition/CompetitionSystem.h"

#include <algorithm>
#include <string>

#include "engine/navigation/navmesh_agent.h"
#include "engine/services/device.h"
#include "game/core/Constants.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/missions/QuestModeManager.h"
#include "game/ui/GameOverManager.h"

namespace game {
namespace {

bool InKillRace() { return Variables::_gameMode == GameMode::MaxKill; }

engine::Text* RowText(engine::Transform& row, const char* child) {
  engine::Transform* t = row.Find(child);
  return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

// Episodes count from 1 and levels from 0, so episode 2, level 0 reads totalFoodPerLevel[1][0].
// Outside the table the target is 0, which never ends a race: CheckRaceEnd runs only once topScore
// is at least 1.
int RequiredScoreOfLevel() {
  const int episode = UserPrefs::currentEpisode, level = UserPrefs::currentLevel;
  if (episode < 1 || episode > Constants::kEpisodeCount || level < 0 || level >= Constants::kLevelsPerEpisode) return 0;
  return Constants::totalFoodPerLevel[episode - 1][level];
}

QuestModeManager* QuestSpawner() {
  engine::GameObject* manager = engine::GameObject::FindWithTag("Manager");
  return manager ? manager->GetComponent<QuestModeManager>() : nullptr;
}

}  // namespace

int CompetitionSystem::RivalsInLevel() const {
  const int level = UserPrefs::currentLevel;
  if (level < 0 || level >= static_cast<int>(CompetitorInEachLevel.size())) return 0;
  return CompetitorInEachLevel[static_cast<size_t>(level)];
}

void CompetitionSystem::Start() {
  if (InKillRace()) PlaceRivals();
  ListRacers();
  // Set before ShowBoard, whose rows print it as the target.
  requiredScore = RequiredScoreOfLevel();
  ShowBoard();
}

void CompetitionSystem::PlaceRivals() {
  engine::GameObject* head = CompetitorHead.get();
  if (!head) return;
  head->SetActive(true);
  // Level index 0 looks for "L 1". Without that object the rivals are still activated, just not
  // moved.
  const engine::GameObject* start =
      engine::GameObject::Find(kStartObjectPrefix + std::to_string(UserPrefs::currentLevel + 1));
  // A table entry of 5 with 3 children under the head places 3.
  const int count = std::min(RivalsInLevel(), head->transform().childCount());
  for (int i = 0; i < count; ++i) {
    engine::Transform* rival = head->transform().GetChild(i);
    if (start) {
      rival->setLocalEulerAngles(start->transform().localEulerAngles());
      if (engine::Transform* spot = start->transform().GetChild(i)) rival->setPosition(spot->position());
    }
    // Activated after the move, so a rival with a start spot is already there when it wakes.
    rival->gameObject().SetActive(true);
  }
}

// Rivals are listed in the order the tag search returns them, so they must be active by now.
void CompetitionSystem::ListRacers() {
  if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
    AllCompetitors.push_back({player, 0, player->name()});
  for (engine::GameObject* rival : engine::GameObject::FindGameObjectsWithTag("competitor"))
    AllCompetitors.push_back({rival, 0, rival->name()});
}

void CompetitionSystem::ShowBoard() {
  engine::GameObject* board = LeaderBoard.get();
  if (!board) return;
  if (!InKillRace()) {
    board->SetActive(false);
    return;
  }
  board->SetActive(true);
  const int rivals = static_cast<int>(AllCompetitors.size()) - 1;
  // A player and two rivals show rows 0 to 2, six rivals stop at row 3, and an empty list gives
  // -1, raised to 0.
  const int last = std::clamp(rivals, 0, kMaxRivalRows);
  for (int k = 0; k <= last; ++k)
    if (engine::Transform* row = board->transform().GetChild(k)) row->gameObject().SetActive(true);
  UpdateScoreCard();
  UpdateScoreCard();
}

void CompetitionSystem::UpdateScoreCard() {
  engine::GameObject* board = LeaderBoard.get();
  if (!board) return;
  // Racers past the fourth still score; they only have no row.
  const int shown = std::min(static_cast<int>(AllCompetitors.size()), kMaxRivalRows + 1);
  for (int k = 0; k < shown; ++k)
    if (engine::Transform* row = board->transform().GetChild(k)) DrawRow(*row, AllCompetitors[static_cast<size_t>(k)]);
}

void CompetitionSystem::DrawRow(engine::Transform& row, const PlayerSystem& entry) const {
  // Before the first kill all scores equal topScore, so the test for 0 keeps the rows white.
  const engine::Color color = entry.Score >= topScore && topScore != 0 ? kLeaderColor : engine::Color::White();
  const std::string name = entry.Player ? entry.Player->name() : entry.name;
  const std::pair<const char*, std::string> texts[] = {
      {"Position", "#" + std::to_string(row.GetSiblingIndex() + 1)},
      {"Name", name},
      {"Kills", std::to_string(entry.Score) + "/" + std::to_string(requiredScore)}};
  for (const auto& [child, text] : texts)
    if (engine::Text* label = RowText(row, child)) {
      label->text = text;
      label->color = color;
    }
}

void CompetitionSystem::AddScoreTo(engine::GameObject& obj) {
  const std::string name = obj.name();  // a copy: the spawn below may create objects
  for (PlayerSystem& entry : AllCompetitors) {
    const std::string entryName = entry.Player ? entry.Player->name() : entry.name;
    // Racers are matched by object name, so a kill by an unlisted name changes nothing.
    if (entryName != name) continue;
    ++entry.Score;
    if (QuestModeManager* spawner = QuestSpawner()) spawner->SpawnEnemy();
    // Drawn before the top score rises: a new leader shows green beside the previous ones.
    UpdateScoreCard();
    // A tie leaves the earlier leader in topScoreName. If A leads with 3 and B goes from 3 to 4,
    // the redraw above compares both with 3 and paints both green; A turns white at the next
    // redraw.
    if (entry.Score > topScore) {
      topScore = entry.Score;
      topScoreName = entry.Player;
      CheckRaceEnd();
      return;
    }
  }
}

void CompetitionSystem::CheckRaceEnd() {
  // Equality is enough because topScore climbs one point at a time and each rise is checked here.
  if (isLevelComplete || topScore != requiredScore) return;
  const engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  const engine::GameObject* leader = topScoreName.get();
  winner_ = WinnerName();
  EndRace(player && leader && leader->name() == player->name());
  isLevelComplete = true;
}

void CompetitionSystem::EndRace(bool playerWon) {
  engine::Device::Vibrate();
  engine::GameObject* manager = engine::GameObject::FindWithTag("Manager");
  if (auto* end = manager ? manager->GetComponent<GameOverManager>() : nullptr) {
    if (playerWon)
      end->LevelComplete();
    else
      end->LevelFail();
  }
  // Done with or without a GameOverManager, so the rivals' agents are switched off either way.
  for (engine::GameObject* rival : engine::GameObject::FindGameObjectsWithTag("competitor"))
    if (auto* agent = rival->GetComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
}

std::string CompetitionSystem::WinnerName() const {
  for (const PlayerSystem& entry : AllCompetitors)
    if (entry.Player == topScoreName) return entry.Player ? entry.Player->name() : entry.name;
  return {};
}

std::string CompetitionSystem::Winner() const { return isLevelComplete ? winner_ : std::string(); }

std::vector<KillScoreboard::Standing> CompetitionSystem::Standings() const {
  std::vector<Standing> out;
  for (const PlayerSystem& entry : AllCompetitors)
    out.push_back({entry.Player ? entry.Player->name() : entry.name, entry.Score});
  return out;
}

}  // namespace game
