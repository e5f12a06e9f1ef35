// The kill-race score card of the result screens.
#include "game/ui/ScoreCard.h"

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "game/ui/LevelCompleteListener.h"
#include "game/ui/LevelFailListener.h"

namespace game {
namespace {

using Strings = std::vector<std::string>;
const engine::Color kGreen{0, 1, 0, 1};

// Builds the panel shape the score card code works on: four rows, each with Position, Name and
// Kills texts as children. A row keeps its object name when it moves, while the order of the
// panel's children is the order on screen, so the helpers below can tell the two apart.
class ScoreCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    panel = engine::GameObject::Create("LeaderBoardPanel");
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* row = engine::GameObject::Create("Row" + std::to_string(i + 1));
      row->transform().SetParent(&panel->transform(), false);
      for (const char* text : {"Position", "Name", "Kills"}) {
        engine::GameObject* t = engine::GameObject::Create(text);
        t->transform().SetParent(&row->transform(), false);
        t->AddComponent<engine::Text>();
      }
      // Only the first row starts visible, which is also what a screen that never fills its card
      // has to leave behind.
      row->SetActive(i == 0);
    }
  }
  void TearDown() override { engine::Engine::Reset(); }

  // place is the row's current position among the children. After a row has moved to the top,
  // place 0 is no longer Row1.
  engine::Text& Cell(int place, const char* text) const {
    return *panel->transform().GetChild(place)->Find(text)->gameObject().GetComponent<engine::Text>();
  }
  // Each row as "Position Name Kills", in the panel's order.
  Strings Rows() const {
    Strings out;
    // Hidden rows are read too, so the texts can be checked whether or not a row is shown.
    for (int i = 0; i < panel->transform().childCount(); ++i)
      out.push_back(Cell(i, "Position").text + " " + Cell(i, "Name").text + " " + Cell(i, "Kills").text);
    return out;
  }
  Strings ShownRows() const {
    Strings out;
    for (engine::Transform* row : panel->transform().children())
      if (row->gameObject().activeSelf()) out.push_back(row->gameObject().name());
    return out;
  }

  engine::GameObject* panel = nullptr;
  const std::vector<ScoreCardEntry> rivalWins = {{"Player", 3}, {"Rival A", 5}, {"Rival B", 1}, {"Rival C", 0}};
};

// The visible rows are the player's plus one per rival, capped at the four that exist: 1 rival
// shows 2 rows, and 5 rivals still show 4.
TEST_F(ScoreCardTest, RowsShowForThePlayerAndAtMostThreeRivals) {
  struct Case {
    int rivals;
    Strings shown;
  };
  for (Case c : {Case{0, {"Row1"}}, Case{1, {"Row1", "Row2"}}, Case{3, {"Row1", "Row2", "Row3", "Row4"}},
                 Case{5, {"Row1", "Row2", "Row3", "Row4"}}}) {
    // Hides everything first, so a row shown by the previous case cannot pass for one shown by
    // this case.
    for (engine::Transform* row : panel->transform().children()) row->gameObject().SetActive(false);
    scorecard::ShowRows(*panel, c.rivals);
    EXPECT_EQ(ShownRows(), c.shown) << c.rivals;
  }
}

// Positions are written in entry order before the move. Rival A is the second entry and keeps its
// 2 on top, and the others stay in entry order without being sorted by kills.
TEST_F(ScoreCardTest, TheRacerWhoReachedTheTargetMovesToTheTopKeepingThePlaceItWasWrittenWith) {
  scorecard::Fill(*panel, rivalWins, 5);
  EXPECT_EQ(Rows(), (Strings{"2 Rival A 5/5", "1 Player 3/5", "3 Rival B 1/5", "4 Rival C 0/5"}));
}

// Kills go on in the two seconds before the screen: a racer reaching the target after the race
// was decided must not take the winner's place on top.
TEST_F(ScoreCardTest, WithTwoRacersAtTheTargetOnlyTheWinnerMovesToTheTop) {
  struct Case {
    const char* what;
    std::vector<ScoreCardEntry> entries;
    Strings rows;
  };
  // The third field marks the winner. When one is marked only that row moves; rivalWins above
  // marks nobody, and there reaching the target is enough. In the second case Rival B also stands
  // at 5/5 and still stays third.
  const Case cases[] = {
      {"the player won, a rival caught up",
       {{"Player", 5, true}, {"Rival A", 5}, {"Rival B", 1}, {"Rival C", 0}},
       {"1 Player 5/5", "2 Rival A 5/5", "3 Rival B 1/5", "4 Rival C 0/5"}},
      {"a rival won, a later rival caught up",
       {{"Player", 3}, {"Rival A", 5, true}, {"Rival B", 5}, {"Rival C", 0}},
       {"2 Rival A 5/5", "1 Player 3/5", "3 Rival B 5/5", "4 Rival C 0/5"}},
  };
  for (const Case& c : cases) {
    // Fill reorders the panel's children, so each case gets a newly built panel. SetUp resets the
    // engine first, which drops the old one.
    SetUp();
    scorecard::Fill(*panel, c.entries, 5);
    EXPECT_EQ(Rows(), c.rows) << c.what;
  }
}

// Restyle numbers by the order on screen: the row written as 2 becomes #1 once it stands on top,
// and the player's 1 becomes #2. Names and kills stay as Fill wrote them.
TEST_F(ScoreCardTest, RestylingNumbersThePlacesAndPaintsOnlyTheLeaderGreen) {
  scorecard::Fill(*panel, rivalWins, 5);
  scorecard::Restyle(*panel);
  EXPECT_EQ(Rows(), (Strings{"#1 Rival A 5/5", "#2 Player 3/5", "#3 Rival B 1/5", "#4 Rival C 0/5"}));
  for (int place = 0; place < 4; ++place)
    for (const char* text : {"Position", "Name", "Kills"})
      EXPECT_EQ(Cell(place, text).color, place == 0 ? kGreen : engine::Color::White()) << place << text;
}

// Five entries meet four rows, and the fifth is dropped. The target of 9 is out of everyone's
// reach, so no row moves and the order stays that of the entries.
TEST_F(ScoreCardTest, MoreRacersThanRowsFillOnlyTheRows) {
  std::vector<ScoreCardEntry> many = rivalWins;
  many.push_back({"Rival D", 2});
  scorecard::Fill(*panel, many, 9);
  EXPECT_EQ(Rows(), (Strings{"1 Player 3/9", "2 Rival A 5/9", "3 Rival B 1/9", "4 Rival C 0/9"}));
}

TEST_F(ScoreCardTest, OnlyTheKillRaceScreensFillTheirCard) {
  // Both passes share one panel, so false has to come first: it expects the untouched panel with
  // empty texts and one visible row, which the quest pass then fills.
  for (bool questMode : {false, true}) {
    engine::GameObject* screen = engine::GameObject::Create("Screen");
    screen->SetActive(false);  // a screen never shown: its first-shown steps do not run
    auto* complete = screen->AddComponent<LevelCompleteListener>();
    auto* fail = screen->AddComponent<LevelFailListener>();
    complete->isQuestMode = fail->isQuestMode = questMode;
    complete->LeaderBoardPanel = fail->LeaderBoardPanel = panel;
    complete->ShowScoreCard(rivalWins, 5, 3);
    EXPECT_EQ(ShownRows().size(), questMode ? 4u : 1u);
    EXPECT_EQ(Cell(0, "Name").text, questMode ? "Rival A" : "");
    fail->ShowScoreCard(rivalWins, 5, 3);
    EXPECT_EQ(Cell(0, "Position").text, questMode ? "#1" : "");
  }
}

}  // namespace
}  // namespace game
