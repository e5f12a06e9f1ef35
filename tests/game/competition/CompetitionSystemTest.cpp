// The kill-race scoreboard: rivals placed from the start objects, the HUD board's rows and
// colours, the spawn per scored kill, and the end of the race for the player or a rival.
#include "game/competition/CompetitionSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/hud/race_hud.h"
#include "engine/navigation/navmesh_agent.h"
#include "game/missions/QuestModeManager.h"
#include "tests/game/ui/LevelWorld.h"

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;
// Runs kill races on a small scene and checks the scores, the board and the result screen.
// StartRace builds the rivals, the start objects, the quest spawner and the HUD, then lets the
// scene run briefly so that the board can be read. Kill feeds scores straight into the race
// without any real prey, and Rows and GreenNames read back what the board shows. The tests follow
// one race through ties, unknown scorers and its end, and check that other modes have no race.
const engine::Color kGreen{0, 1, 0, 1};
constexpr int kRaceEpisode = 3;
constexpr int kTargetOfOneLevel = 0;  // episode 3, level 0 races to a single kill
constexpr int kLongLevel = 23;        // races to 15

class KillRace : public LevelWorld {
 protected:
  // The race's scene values on the play scene of LevelWorld: three rivals under the head, the
  // start objects of every level, a quest spawner counting its spawns, the HUD board.
  void StartRace(GameMode mode, int level, int rivals) {
    StartLevel(mode, kRaceEpisode, level);
    // The tag is set inside the factory so that every copy the quest spawner makes can be counted
    // by Spawned.
    engine::Resources::Register("Test/Spawned", [] {
      engine::GameObject* go = engine::GameObject::Create("Spawned");
      go->setTag("Spawned");
      return go;
    });
    {
      // The components get their fields after AddComponent, so the whole scene is wired inside
      // this scope, and no frame runs until it has closed.
      engine::CreationBatch batch;
      engine::GameObject* head = engine::GameObject::Create("CompetitorHead");
      for (int i = 0; i < 3; ++i) {
        engine::GameObject* rival = engine::GameObject::Create("Rival " + std::to_string(i + 1));
        rival->setTag("competitor");
        rival->transform().SetParent(&head->transform(), false);
        rival->AddComponent<engine::NavMeshAgent>();
        // Rivals start switched off, as does their head, so any active one was switched on by the
        // race itself.
        rival->SetActive(false);
      }
      head->SetActive(false);
      // Levels count from 0 but the start objects from 1: level 23 looks for "L 24".
      engine::GameObject* start = engine::GameObject::Create("L " + std::to_string(level + 1));
      start->transform().setEulerAngles({0, 90, 0});
      for (int i = 0; i < 3; ++i) {
        engine::GameObject* spot = engine::GameObject::Create("Spot");
        spot->transform().SetParent(&start->transform(), false);
        // World positions, so the start object's quarter turn does not move the spots: they stand
        // at x = 10, 20 and 30. The spots' own local angle stays 0, which tells them apart from
        // the start object's 90.
        spot->transform().setPosition({10.0f * (i + 1), 0, 5});
      }
      race = Manager()->AddComponent<CompetitionSystem>();
      race->CompetitorHead = head;
      // One entry for each level index from 0 to 23, all alike, so the rival count does not depend
      // on the level a test picks.
      race->CompetitorInEachLevel.assign(24, rivals);
      auto* quests = Manager()->AddComponent<QuestModeManager>();
      quests->allNPC = {engine::Resources::Load("Test/Spawned")};
      quests->spawningPointsAndMovementPoints = {start};
      hud = engine::GameObject::Create("HUD");
      hud->AddComponent<engine::RectTransform>()->Stretch();
      content::hud::AddRaceHud(*hud);
    }
    // Gives the race time to place its rivals and fill the board before a test reads them.
    Run(0.1f);
  }

  // The player is found by tag and the rivals by object name. The result is null when nothing
  // matches, and Kill dereferences it, so the name has to belong to a racer in the scene.
  engine::GameObject* Racer(const std::string& name) const {
    return name == "Player" ? engine::GameObject::FindWithTag("Player") : engine::GameObject::Find(name);
  }
  void Kill(const std::string& name, int times = 1) {
    for (int i = 0; i < times; ++i) race->AddScoreTo(*Racer(name));
  }
  engine::Transform& Board() const { return race->LeaderBoard->transform(); }
  // Each row must have children named Position, Name and Kills with a Text on them; a missing one
  // is dereferenced as null.
  engine::Text& Cell(int row, const char* text) const {
    return *Board().GetChild(row)->Find(text)->gameObject().GetComponent<engine::Text>();
  }
  // The shown rows as "Position Name Kills".
  Strings Rows() const {
    Strings out;
    for (int i = 0; i < Board().childCount(); ++i)
      if (Board().GetChild(i)->gameObject().activeSelf())
        out.push_back(Cell(i, "Position").text + " " + Cell(i, "Name").text + " " + Cell(i, "Kills").text);
    return out;
  }
  // A row counts as green only when all three of its cells are, so a row coloured in part is left
  // out and fails the comparison.
  Strings GreenNames() const {
    Strings out;
    for (int i = 0; i < Board().childCount(); ++i)
      if (Board().GetChild(i)->gameObject().activeSelf() && Cell(i, "Name").color == kGreen &&
          Cell(i, "Kills").color == kGreen && Cell(i, "Position").color == kGreen)
        out.push_back(Cell(i, "Name").text);
    return out;
  }
  static int Spawned() { return static_cast<int>(engine::GameObject::FindGameObjectsWithTag("Spawned").size()); }
  static int ActiveRivals() { return static_cast<int>(engine::GameObject::FindGameObjectsWithTag("competitor").size()); }

  CompetitionSystem* race = nullptr;
  engine::GameObject* hud = nullptr;
};

TEST_F(KillRace, RivalsStartAtTheirLevelsStartObjectAndTheBoardListsEveryRacerInOrder) {
  StartRace(GameMode::MaxKill, kLongLevel, 3);
  ASSERT_EQ(ActiveRivals(), 3);
  for (int i = 0; i < 3; ++i) {
    const engine::Transform& rival = Racer("Rival " + std::to_string(i + 1))->transform();
    EXPECT_NEAR(rival.position().x, 10.0f * (i + 1), 1e-4f);
    EXPECT_NEAR(rival.localEulerAngles().y, 90.0f, 1e-3f) << "turned like the start object, not its child";
  }
  EXPECT_EQ(Rows(), (Strings{"#1 Player 0/15", "#2 Rival 1 0/15", "#3 Rival 2 0/15", "#4 Rival 3 0/15"}));
  EXPECT_TRUE(GreenNames().empty()) << "before the first kill every row is white";

  // Uneven scores, with the leader last in the list, tell list order from score order: sorting by
  // kills would move Rival 3 to the first row.
  Kill("Rival 3", 2);
  Kill("Player");
  EXPECT_EQ(Rows(), (Strings{"#1 Player 1/15", "#2 Rival 1 0/15", "#3 Rival 2 0/15", "#4 Rival 3 2/15"}))
      << "rows keep list order whatever the scores";
  EXPECT_EQ(GreenNames(), Strings{"Rival 3"});
  EXPECT_EQ(Spawned(), 3) << "one fresh NPC per scored kill";
}

TEST_F(KillRace, FewerRivalsShowFewerRowsAndKeepTheOthersAway) {
  StartRace(GameMode::MaxKill, kLongLevel, 1);
  EXPECT_EQ(ActiveRivals(), 1);
  EXPECT_EQ(Rows(), (Strings{"#1 Player 0/15", "#2 Rival 1 0/15"}));
}

TEST_F(KillRace, ATieAtTheTopIsGreenUntilTheNextRedraw) {
  StartRace(GameMode::MaxKill, kLongLevel, 3);
  Kill("Player", 4);
  Kill("Rival 2", 4);
  EXPECT_EQ(GreenNames(), (Strings{"Player", "Rival 2"}));
  // The fifth kill redraws the board while the top score is still 4, so Player with 4 stays green
  // beside Rival 2 with 5. The top score then becomes 5, and the redraw asked for below leaves
  // only Rival 2 green.
  Kill("Rival 2");
  EXPECT_EQ(GreenNames(), (Strings{"Player", "Rival 2"})) << "drawn before the top score rose";
  race->UpdateScoreCard();
  EXPECT_EQ(GreenNames(), Strings{"Rival 2"});
  EXPECT_EQ(race->topScore, 5);
}

TEST_F(KillRace, AKillForAnUnknownNameChangesNothing) {
  StartRace(GameMode::MaxKill, kLongLevel, 2);
  // One real kill first, so that the checks compare against a score, a spawn and a top score that
  // are not zero.
  Kill("Player");
  const Strings before = Rows();
  engine::GameObject* stranger = engine::GameObject::Create("Stranger");
  race->AddScoreTo(*stranger);
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(Spawned(), 1);
  EXPECT_EQ(race->topScore, 1);
}

// A target of one: whoever kills first decides the race and the rivals stop.
TEST_F(KillRace, TheFirstKillOfATargetOfOneEndsTheRace) {
  struct Case {
    const char* killer;
    const char* screen;
  };
  for (Case c : {Case{"Player", "LevelCompleteQuestMode"}, Case{"Rival 1", "LevelFailQuestMode"}}) {
    SCOPED_TRACE(c.killer);
    StartRace(GameMode::MaxKill, kTargetOfOneLevel, 1);
    ASSERT_EQ(race->requiredScore, 1);
    Kill(c.killer);
    EXPECT_TRUE(race->isLevelComplete);
    EXPECT_FALSE(Racer("Rival 1")->GetComponent<engine::NavMeshAgent>()->enabled()) << "the rivals stop";
    const std::string other = std::string(c.killer) == "Player" ? "Rival 1" : "Player";
    // Both racers now stand at 1 of 1, so the score alone can't name the winner; the order of the
    // kills has to.
    Kill(other);  // reaches the target too, before the result screen shows
    RunGameTime(GameOverManager::kResultDelay + 0.1f);
    EXPECT_EQ(ShownMenus(), Strings{c.screen});
    // The result screen's card, from the same racers.
    engine::GameObject* screen = engine::GameObject::Find(c.screen);
    ASSERT_NE(screen, nullptr);
    engine::Transform* panel = screen->transform().Find("Panel/LeaderBoardPanel");
    ASSERT_NE(panel, nullptr);
    // Rows as the player reads them: top of the screen first.
    std::vector<std::pair<float, std::string>> onScreen;
    for (engine::Transform* row : panel->children())
      if (row->gameObject().activeSelf())
        onScreen.emplace_back(-row->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().y,
                              row->Find("Name")->gameObject().GetComponent<engine::Text>()->text + " " +
                                  row->Find("Kills")->gameObject().GetComponent<engine::Text>()->text);
    std::sort(onScreen.begin(), onScreen.end());
    ASSERT_EQ(onScreen.size(), 2u);
    EXPECT_EQ(onScreen.front().second, std::string(c.killer) + " 1/1") << "the winner's row shows on top";
    // Prey still walks into the other's jaws behind the result screen; the race stays decided.
    Kill(other, 2);
    // By now the loser has 3 kills to the winner's 1, so a winner picked afresh by score would be
    // the wrong one.
    EXPECT_EQ(race->Winner(), Racer(c.killer)->name());
  }
}

TEST_F(KillRace, OutsideTheKillRaceTheBoardIsHiddenAndNoRivalRuns) {
  for (GameMode mode : {GameMode::CAREER, GameMode::MASSACRE}) {
    // Three rivals are configured here too, so it is the mode and not an empty rival list that
    // keeps them out.
    StartRace(mode, 5, 3);
    EXPECT_FALSE(race->LeaderBoard->activeSelf());
    EXPECT_EQ(ActiveRivals(), 0);
    EXPECT_FALSE(race->CompetitorHead->activeSelf());
    ASSERT_EQ(race->AllCompetitors.size(), 1u) << "only the player races";
  }
}

}  // namespace
}  // namespace game::testing
