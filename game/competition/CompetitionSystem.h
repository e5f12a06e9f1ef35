// The kill-race scoreboard, on the level's manager object (tag "Manager"): on the level's first
// frame it places and activates the rivals, lists the racers (the player first, then the rivals)
// and shows the HUD board; every kill scores one point, and the first racer to reach the target
// decides the race for everybody. Outside the kill race it only hides the board.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "game/hunting/PreyGrabLinks.h"

namespace game {

class CompetitionSystem : public engine::Component, public KillScoreboard {
 public:
  struct PlayerSystem {
    engine::Ref<engine::GameObject> Player;
    std::int32_t Score = 0;
    std::string name;  // kept so a racer that left the scene still reads on the board
  };

  static constexpr int kMaxRivalRows = 3;  // rows 1..3 of the board; row 0 is the player's
  static inline const engine::Color kLeaderColor{0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr const char* kStartObjectPrefix = "L ";

  // Scene values.
  engine::Ref<engine::GameObject> CompetitorHead;  // i-th child is rival i; inactive outside the race
  engine::Ref<engine::GameObject> LeaderBoard;     // rows 0..3, each with "Position", "Name", "Kills"
  std::vector<std::int32_t> CompetitorInEachLevel;  // rivals per level index

  std::vector<PlayerSystem> AllCompetitors;
  bool isLevelComplete = false;
  std::int32_t topScore = 0;
  engine::Ref<engine::GameObject> topScoreName;
  std::int32_t requiredScore = 0;

  void Start() override;

  void AddScoreTo(engine::GameObject& obj) override;
  void UpdateScoreCard();

  std::vector<Standing> Standings() const override;
  int RequiredScore() const override { return requiredScore; }
  std::string Winner() const override;
  // Rivals of the current level by the table; 0 where it has no entry.
  int RivalsInLevel() const;

 private:
  void PlaceRivals();
  void ListRacers();
  void ShowBoard();
  void DrawRow(engine::Transform& row, const PlayerSystem& entry) const;
  std::string WinnerName() const;
  void CheckRaceEnd();
  void EndRace(bool playerWon);

  // Who reached the target first; the top score may change hands after that, the winner not.
  std::string winner_;
};

}  // namespace game
