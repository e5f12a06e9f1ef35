/*
 * Adds the race's leader board and minimap to the HUD root. The board is built hidden with empty
 * rows, then handed to the CompetitionSystem on the object tagged "Manager"; the minimap needs no
 * such link.
 */
#include "content/hud/race_hud.h"

#include <string>

#include "content/ui_kit.h"
#include "engine/ui/minimap.h"
#include "game/competition/CompetitionSystem.h"
#include "game/hunting/HudMinimap.h"

namespace content::hud {
namespace {

using namespace content::ui;

constexpr int kRows = 4;  // the player and up to three rivals
constexpr float kRowHeight = 34.0f;
const Vector2 kTopLeft{0, 1}, kTopRight{1, 1};
const Color kRival = Color::Hex(0xff1f1f);

GameObject* BuildLeaderBoard(GameObject* root) {
  // The offset is -150 - 4 * 34 / 2 = -218. Taking half the rows' height into it keeps the top
  // edge in place when kRows changes.
  GameObject* board = Anchored("LeaderBoard", root, kTopLeft, {190, -150 - kRows * kRowHeight * 0.5f},
                               {340, kRows * kRowHeight + 8});
  AddImage(board, Color::Hex(0x000000, 0.4f))->raycastTarget = false;
  for (int i = 0; i < kRows; ++i) {
    // Rows run downwards, evenly about the board's middle: y is 51, 17, -17 and -51 for Row1 to
    // Row4.
    GameObject* row = Node("Row" + std::to_string(i + 1), board, {0, (kRows - 1) * kRowHeight * 0.5f - i * kRowHeight},
                           {330, kRowHeight});
    Label("Position", row, "", {-135, 0}, {56, kRowHeight}, 22);
    Label("Name", row, "", {-10, 0}, {190, kRowHeight}, 22);
    Label("Kills", row, "", {125, 0}, {76, kRowHeight}, 22);
    row->SetActive(false);
  }
  board->SetActive(false);
  return board;
}

void BuildMinimap(GameObject* root) {
  // The tint is set by tag through a static call, not on the map made below.
  engine::Minimap::SetTagTint("competitor", kRival);
  GameObject* disc = Anchored("Minimap", root, kTopRight, {-130, -200}, {210, 210});
  auto* map = disc->AddComponent<engine::Minimap>();
  map->color = Color::Hex(0x0b2e1e, 0.55f);
  map->range = 60.0f;
  disc->AddComponent<game::HudMinimap>();
}

}  // namespace

void AddRaceHud(engine::GameObject& hudRoot) {
  GameObject* board = BuildLeaderBoard(&hudRoot);
  BuildMinimap(&hudRoot);
  // The HUD is built when first shown, after the level: hand the board to its scoreboard.
  GameObject* manager = GameObject::FindWithTag("Manager");
  // Without a manager or its CompetitionSystem nothing is assigned and the board is left as built.
  if (auto* race = manager ? manager->GetComponent<game::CompetitionSystem>() : nullptr) race->LeaderBoard = board;
}

}  // namespace content::hud
