/*
 * Puts racers' names, places and kill counts into text children that are looked up by name under a
 * panel's rows. EntriesOf turns the scoreboard's standings into entries, Fill writes them and
 * moves rows, and Restyle numbers and colours the rows by their final order, so it belongs after
 * Fill. No state is kept between calls: the order of the panel's children is the ranking.
 */
#include "game/ui/ScoreCard.h"

#include <algorithm>

#include "engine/ui/graphic.h"
#include "game/competition/CompetitionSystem.h"

namespace game::scorecard {
namespace {

constexpr const char* kRowTexts[] = {"Position", "Name", "Kills"};
const engine::Color kLeaderColor{0.0f, 1.0f, 0.0f, 1.0f};

engine::Text* RowText(engine::Transform& row, const char* child) {
  engine::Transform* t = row.Find(child);
  return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

void SetText(engine::Transform& row, const char* child, std::string text) {
  if (engine::Text* label = RowText(row, child)) label->text = std::move(text);
}

}  // namespace

void ShowRows(engine::GameObject& panel, int rivals) {
  const int last = std::min(rivals, kMaxRivalRows);
  for (int i = 0; i <= last; ++i)
    if (engine::Transform* row = panel.transform().GetChild(i)) row->gameObject().SetActive(true);
}

void Fill(engine::GameObject& panel, const std::vector<ScoreCardEntry>& entries, int requiredScore) {
  const bool winnerKnown = std::any_of(entries.begin(), entries.end(), [](const ScoreCardEntry& e) { return e.winner; });
  // A row moved to the front shifts just the rows before it, so child i + 1 is still the next
  // unfilled one. With a target of 5 and kills of 3 and 5, the second row is written as place 2
  // and then moves up, while the first keeps its 1 until Restyle.
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    engine::Transform* row = panel.transform().GetChild(i);
    if (!row) break;
    const ScoreCardEntry& entry = entries[i];
    SetText(*row, "Position", std::to_string(row->GetSiblingIndex() + 1));
    SetText(*row, "Name", entry.name);
    SetText(*row, "Kills", std::to_string(entry.score) + "/" + std::to_string(requiredScore));
    if (entry.score >= requiredScore && (entry.winner || !winnerKnown)) row->SetAsFirstSibling();
  }
}

void Restyle(engine::GameObject& panel) {
  for (int i = 0; i < panel.transform().childCount(); ++i) {
    engine::Transform& row = *panel.transform().GetChild(i);
    SetText(row, "Position", "#" + std::to_string(i + 1));
    for (const char* child : kRowTexts)
      if (engine::Text* label = RowText(row, child)) label->color = i == 0 ? kLeaderColor : engine::Color::White();
  }
}

CompetitionSystem* FindScoreboard() {
  engine::GameObject* manager = engine::GameObject::FindWithTag("Manager");
  return manager ? manager->GetComponent<CompetitionSystem>() : nullptr;
}

std::vector<ScoreCardEntry> EntriesOf(const CompetitionSystem& race) {
  std::vector<ScoreCardEntry> entries;
  const std::string winner = race.Winner();
  // An empty winner name means no winner; without the check a racer with an empty name would be
  // flagged.
  for (const KillScoreboard::Standing& s : race.Standings())
    entries.push_back({s.name, s.score, !winner.empty() && s.name == winner});
  return entries;
}

}  // namespace game::scorecard
