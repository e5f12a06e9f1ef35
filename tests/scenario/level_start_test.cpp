// Whole-game runs into the coastal level, in-process and headless, driven through the scenario
// console the way `crocodile --level E:L --exec "..."` drives it: which NPCs a level brings,
// where the crocodile starts, the HUD, the briefing and the kill race's fresh prey.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/console.h"
#include "content/content.h"
#include "content/settings.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "game/core/Variables.h"
#include "game/missions/MissionObjectiveController.h"
#include "game/missions/QuestModeManager.h"
#include "game/missions/References.h"
#include "game/ui/LevelStart.h"
#include "game/ui/UIManager.h"
#include "tests/game/core/TempDataFolder.h"
#include "tests/support/fresh_runtime.h"

namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

class FixedHost : public app::ConsoleHost {
 public:
  // Console commands advance the game through this, at a fixed 1/60 s per frame, so a scripted
  // "run" gives the same game time on any machine.
  void Step(int n) override {
    for (int i = 0; i < n && !engine::Engine::Get().quitRequested; ++i) engine::Engine::Get().Frame(frameTime());
  }
  float frameTime() const override { return 1.0f / 60.0f; }
  std::string Screenshot(const std::string&) override { return "no screen here"; }
};

// These tests share one process, so SetUp has to clear the static state that earlier tests left
// behind. It can also be called again in the middle of a test to start the game over, which
// EachModeBringsItsGroups relies on.
class Coast : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetRuntime();
    engine::Analytics::Reset();
    // The event is static and outlives a test. A listener left by an earlier one may hold
    // references to that test's local variables, so it must be gone before the event fires again.
    game::MissionObjectiveController::OnTimeInitilize.Clear();
    app::RegisterBuiltinTopics();
    content::RegisterAll();
    content::ApplySettings(R"({"ads": {"appOpen": false}})");  // keeps the timings free of app-open ads
    // Only matters when SetUp runs a second time within a test: the old console is about to be
    // replaced, and Input would keep a pointer to its destroyed source.
    if (console) engine::Input::RemoveSource(&console->input());
    console = std::make_unique<app::Console>(host, out, err);
    engine::SceneManager::LoadNow(0);
  }
  void TearDown() override {
    // The console signs its input source in for good; sign it out before it goes.
    engine::Input::RemoveSource(&console->input());
    // The console goes before the engine is reset, while the streams and host it was given still
    // exist.
    console.reset();
    engine::Engine::Reset();
    engine::Analytics::Reset();
  }

  bool StepUntilScene(int index) {
    // Gives up after 600 frames, 10 s of game time. The comparison below also accepts a scene that
    // was reached on the last of them.
    for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene().buildIndex != index; ++i) host.Step(1);
    return engine::SceneManager::GetActiveScene().buildIndex == index;
  }
  // As --level does: from the menu scene into the level.
  void Start(int episode, int level) {
    // A failed ASSERT returns from this helper only; the calling test records the failure but
    // carries on.
    ASSERT_TRUE(StepUntilScene(1));
    game::StartLevel(episode, level);
    ASSERT_TRUE(StepUntilScene(2));
  }
  // Runs a console script; returns its printed objects.
  std::vector<json> Console(const std::string& script) {
    // Both streams are emptied first, so the result holds this script's objects alone, in the
    // order of its print commands. Each output line must be one complete JSON value, or parsing
    // throws. Errors are noticed through the error stream, not through the status that Run
    // returns.
    out.str("");
    err.str("");
    console->Run(script);
    EXPECT_EQ(err.str(), "");
    std::vector<json> printed;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) printed.push_back(json::parse(line));
    return printed;
  }
  // The groups the NPCs with that tag belong to.
  // The NPC groups holding objects of `tag`; the beach's people, there in every mode, aside.
  static std::set<std::string> Groups(const char* tag) {
    // An object without a parent adds an empty name, so prey outside any group shows up as a
    // mismatch instead of being passed over.
    std::set<std::string> parents;
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag))
      parents.insert(go->transform().parent() ? go->transform().parent()->gameObject().name() : "");
    parents.erase("BeachLife");
    return parents;
  }
  // The largest distance on the ground any one object covered; height is ignored. A move from x 0,
  // z 0 to x 3, z 4 gives 5. Objects are paired by their place in the list, so both prints must
  // list the same objects in the same order.
  static double Moved(const json& before, const json& after) {
    double most = 0;
    for (size_t i = 0; i < before["objects"].size(); ++i) {
      const json& a = before["objects"][i]["position"];
      const json& b = after["objects"][i]["position"];
      most =
          std::max(most, std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>()));
    }
    return most;
  }

  game::testing::TempDataFolder data;
  FixedHost host;
  std::ostringstream out, err;
  std::unique_ptr<app::Console> console;
};

TEST_F(Coast, CareerLevelFourStartsAtItsPointWithTheHumansOfItsArea) {
  Start(1, 4);
  auto printed = Console(
      "run 5; print scene; print menus; print player; print objects Enemy; print level; run 2; "
      "print objects Enemy; print objects Animal");
  // One result per print command: 0 scene, 1 menus, 2 player, 3 the humans, 4 level, 5 the humans
  // two seconds later, 6 the animals. Adding a print to the script shifts these indices.
  ASSERT_EQ(printed.size(), 7u) << out.str();
  EXPECT_EQ(printed[0]["name"], "GamePlayScene");
  EXPECT_EQ(printed[1]["menus"], json::array({"HUD"}));
  const json& level = printed[4];
  EXPECT_EQ(level["startPoint"]["name"], "StartPoint 4");
  const json& at = printed[2]["position"];
  const json& start = level["startPoint"]["position"];
  // Position across the ground and yaw must match exactly, while height gets a tolerance because
  // the crocodile settles on the terrain.
  EXPECT_EQ(at[0], start[0]) << "the crocodile stands at start point 4";
  EXPECT_EQ(at[2], start[2]);
  EXPECT_NEAR(at[1].get<double>(), start[1].get<double>(), 0.1) << "on the ground below it";
  EXPECT_EQ(printed[2]["yaw"], level["startPoint"]["yaw"]);
  EXPECT_EQ(level["areaIndex"], 1);
  EXPECT_EQ(level["groups"], json::array({"HumansArea1"}));
  EXPECT_GE(printed[3]["count"].get<int>(), 6);
  EXPECT_EQ(Groups("Enemy"), (std::set<std::string>{"HumansArea1"}));
  EXPECT_GT(Moved(printed[3], printed[5]), 1.0) << "the humans wander";
  EXPECT_EQ(printed[6]["count"], 0) << "no animals on a human level";
}

TEST_F(Coast, TheFirstPlayGoesToLevelZeroWithItsOwnHumansAndNoCutScene) {
  ASSERT_TRUE(StepUntilScene(1));
  host.Step(2);  // the main menu opens on the menu scene's first frame
  ASSERT_NE(engine::EventSystem::FindClickableButton("Play"), nullptr);
  // Pressed directly on the button, so this takes the same way into a level as a player's click on
  // Play, without the StartLevel call the other tests use.
  engine::EventSystem::FindClickableButton("Play")->Press();
  ASSERT_TRUE(StepUntilScene(2));
  auto printed = Console("frames 2; print level; print objects Enemy");
  EXPECT_EQ(printed[0]["groups"], json::array({"Level1Human"}));
  EXPECT_EQ(printed[0]["cutScene"], false);
  EXPECT_EQ(printed[0]["cutSceneTarget"], nullptr);
  EXPECT_EQ(Groups("Enemy"), (std::set<std::string>{"Level1Human"}));
}

TEST_F(Coast, EachModeBringsItsGroups) {
  struct Case {
    int episode, level;
    Strings groups;
    const char* tag;
    const char* cutSceneGroup;
  };
  // The mode and level decide both the groups and which of them the cut scene looks at: 3:9
  // expects its second group, 2:6 its first.
  for (const Case& c : {Case{3, 9, {"HumansArea1", "HumansArea2"}, "Enemy", "HumansArea2"},
                        Case{2, 6, {"AttackAnimalsArea1", "AttackAnimalsArea2"}, "Animal", "AttackAnimalsArea1"},
                        Case{1, 7, {"AnimalsArea1"}, "Animal", "AnimalsArea1"},
                        Case{2, 0, {"AttackHumansArea1", "AttackHumansArea2"}, "Enemy", "AttackHumansArea1"}}) {
    // The fixture has already set up once, but each case needs a new game: after the first, the
    // play scene is active and Start would wait in vain for the menu.
    SetUp();
    Start(c.episode, c.level);
    auto printed = Console(std::string("frames 2; print level; print objects ") + c.tag);
    const std::string what = std::to_string(c.episode) + ":" + std::to_string(c.level);
    EXPECT_EQ(printed[0]["groups"], json(c.groups)) << what;
    std::set<std::string> groups(c.groups.begin(), c.groups.end());
    EXPECT_EQ(Groups(c.tag), groups) << what;
    size_t prey = 0;
    // The printed object count covers everything with the tag, so it must equal the groups' prey
    // plus the beach's people. Groups of 5 and 4 with 3 people on the beach would have to give 12.
    for (const json& g : printed[0]["groupPrey"]) prey += g["prey"].get<size_t>();
    EXPECT_EQ(printed[0]["groupPrey"].size(), c.groups.size()) << what;
    size_t beach = 0;  // the beach's own people join every mode
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(c.tag))
      beach += go->transform().parent() && go->transform().parent()->gameObject().name() == "BeachLife";
    EXPECT_EQ(printed[1]["count"].get<size_t>(), prey + beach) << what;
    engine::GameObject* target = game::References::Instance->cutSceneTarget.get();
    // Fatal, because the target is dereferenced right after.
    ASSERT_NE(target, nullptr) << what;
    EXPECT_EQ(target->transform().parent()->gameObject().name(), c.cutSceneGroup) << what;
    EXPECT_EQ(printed[0]["cutScene"], true) << what;
  }
}

TEST_F(Coast, TheBriefingTypesTheMissionAndClosingItStartsTheClock) {
  Start(1, 4);
  int clockStarts = 0;
  // Added after the level has started, so only what follows is counted. The listener refers to a
  // local variable and stays registered until the next SetUp clears the event.
  game::MissionObjectiveController::OnTimeInitilize.Add([&] { ++clockStarts; });
  game::UIManager::Instance->SubMenu("Storyline");
  auto printed = Console("run 4; print menus");
  EXPECT_EQ(printed[0]["subMenus"], json::array({"Storyline"}));
  engine::GameObject* text = engine::GameObject::Find("StoryLineTxt");
  ASSERT_NE(text, nullptr);
  // The text is typed out over time; the 4 s run above lets it finish before the whole sentence is
  // compared.
  EXPECT_EQ(text->GetComponent<engine::Text>()->text, "Kill and eat 6 Humans");
  printed = Console("click btn_StartMission; print menus; print level");
  // Exactly one start: closing the briefing must not fire the event twice.
  EXPECT_EQ(clockStarts, 1);
  EXPECT_EQ(printed[0]["subMenus"], json::array());
  EXPECT_EQ(printed[0]["menus"], json::array({"HUD"}));
  EXPECT_EQ(printed[1]["cutScene"], false);
}

TEST_F(Coast, TheKillRaceSpawnsFreshPreyOnTheLevelsRouteThatWakesAndWanders) {
  Start(3, 5);  // area index 2: the second human route
  Console("frames 2");
  auto* quests = engine::GameObject::FindWithTag("Manager")->GetComponent<game::QuestModeManager>();
  // Called directly instead of waiting for the race to need new prey, so the test holds the very
  // object that was spawned.
  engine::GameObject* npc = quests->SpawnEnemy();
  ASSERT_NE(npc, nullptr);
  EXPECT_TRUE(npc->CompareTag("Enemy"));
  const auto& route = game::References::Instance->RunningPoints1;
  // No frame has run since the spawn, so the position can be compared exactly. numberSpawnPoints
  // is read after the call, when it holds the index of the point just used.
  EXPECT_EQ(npc->transform().position(), route[static_cast<size_t>(quests->numberSpawnPoints)]->transform().position());
  // A copy taken before the run, to measure the movement against.
  const engine::Vector3 start = npc->transform().position();
  Console("run 3");
  EXPECT_FALSE(npc->GetComponent<engine::Rigidbody>()->isKinematic()) << "woken by the activation range";
  EXPECT_GT(engine::math::Distance(start, npc->transform().position()), 0.5f);
}

}  // namespace
