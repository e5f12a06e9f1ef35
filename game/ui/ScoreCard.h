// The kill-race score card of the result screens: rows under a panel, each with the child texts
// "Position", "Name" and "Kills". Filled once when a result screen first shows, from the
// racers' standings (the player first, then the rivals) handed over by the caller.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace game {

class CompetitionSystem;

struct ScoreCardEntry {
  std::string name;  // the racer's object name
  int score = 0;     // kills
  bool winner = false;  // reached the target first
};

namespace scorecard {

constexpr int kMaxRivalRows = 3;

// Shows row 0 and rows 1 to min(rivals, 3).
void ShowRows(engine::GameObject& panel, int rivals);
// Entry i goes into the panel's row i in its current order; a row whose racer reached the
// target then moves to the first place, so later entries see the new order. Kills still count
// in the moments before a result screen shows, so a second racer may reach the target too:
// where the winner is known, only the winner's row moves.
void Fill(engine::GameObject& panel, const std::vector<ScoreCardEntry>& entries, int requiredScore);
// Positions as "#" + place; the first row's texts green, every other row's white.
void Restyle(engine::GameObject& panel);

// The kill-race scoreboard on the object tagged "Manager", or null.
CompetitionSystem* FindScoreboard();
// Its racers in list order, the player first.
std::vector<ScoreCardEntry> EntriesOf(const CompetitionSystem& race);

}  // namespace scorecard
}  // namespace game
