// The level start in its order — the player spawned, the routes bound, then the HUD — and the
// opening cut-scene's placement and its 3 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "game/core/GameManager.h"
#include "game/core/UserPrefs.h"
#include "game/missions/References.h"
#include "game/ui/GameplayUIManager.h"
#include "game/ui/PlayerSpawnManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/core/TempDataFolder.h"

namespace game {
namespace {

// On the stand-in HUD: notes what the level had when the HUD was shown.
class HUDProbe : public engine::Component {
 public:
  // Takes its notes at the moment of enabling. When the test looks later, player and routes exist
  // in any case, and the order in which they came could no longer be told.
  void OnEnable() override {
    const References* refs = References::Instance.get();
    playerWhenShown = refs && refs->player;
    routeWhenShown = refs ? refs->RunningPoints.size() : 0;
    // Counts the enablings, so that a HUD shown twice during the start is noticed.
    ++shown;
  }
  bool playerWhenShown = false;
  size_t routeWhenShown = 0;
  int shown = 0;
};

class LevelStart : public ::testing::Test {
 protected:
  // Only registers the level; each test loads it itself with LoadNow(2). The level number is set
  // here, ahead of the load, because it chooses the start point.
  void SetUp() override {
    engine::Engine::Reset();
    engine::SceneManager::Clear();
    engine::Resources::Clear();
    UserPrefs::ResetToDefaults();
    UserPrefs::currentLevel = 2;
    // Stands in under the name that PlayerSpawnManager loads, with the "Player" tag, so the level
    // start needs no real player content.
    engine::Resources::Register(PlayerSpawnManager::kPlayerResource, [] {
      engine::GameObject* croc = engine::GameObject::Create("PlayerCrocodile");
      croc->setTag("Player");
      return croc;
    });
    engine::Resources::Register("uGUIMenus/HUD", [] {
      engine::GameObject* hud = engine::GameObject::Create("HUD");
      hud->AddComponent<HUDProbe>();
      // Handed over inactive, so that showing the menu is what enables the probe.
      hud->SetActive(false);
      return hud;
    });
    engine::SceneManager::Register(2, "GamePlayScene", [this] { BuildLevel(); });
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::SceneManager::Clear();
  }

  void BuildLevel() {
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
    // The entry "HUD" goes with the resource registered above as "uGUIMenus/HUD"; the two names
    // must change together.
    engine::GameObject::Create("GameplayCanvas")->AddComponent<GameplayUIManager>()->allMenus = {{"HUD", {}}};
    engine::GameObject* manager = engine::GameObject::Create("Manager");
    auto* spawn = manager->AddComponent<PlayerSpawnManager>();
    for (int i = 0; i < 24; ++i) {
      engine::GameObject* p = engine::GameObject::Create("StartPoint " + std::to_string(i));
      // Start point i stands at x = i, so the player's position gives the level index it was
      // placed for.
      p->transform().setPosition({float(i), 0, 0});
      spawn->CrocodilePositionPerLevel.emplace_back(p);
    }
    // The fields are filled in after the component is added, and the test still expects routes
    // bound from them. The binding must therefore happen later than this line.
    refs = manager->AddComponent<References>();
    refs->playerSpawnManager = spawn;
    // The children are deliberately not in alphabetical order, so sorting them by name would fail
    // the test.
    refs->RunningPointsParent = Parent("RunningPointsParent", {"c", "a", "b"});
    // A parent without children; together with the animal route, which has no parent at all, it
    // covers both ways to an empty route.
    refs->RunningPointsParent1 = Parent("RunningPointsParent1", {});
    refs->JetSkiMovePointsParent = Parent("JetSkiMovePointsParent", {"j0", "j1"});
  }
  static engine::GameObject* Parent(const char* name, const std::vector<const char*>& children) {
    engine::GameObject* parent = engine::GameObject::Create(name);
    for (const char* c : children) engine::GameObject::Create(c)->transform().SetParent(&parent->transform());
    return parent;
  }
  // An unset reference turns into "?", so a gap in a list shows as a mismatch and is not followed
  // as a null pointer.
  static std::vector<std::string> Names(const std::vector<engine::Ref<engine::GameObject>>& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r ? r->name() : "?");
    return out;
  }

  testing::TempDataFolder data;
  References* refs = nullptr;
};

TEST_F(LevelStart, SpawnsThePlayerBindsTheRoutesAndThenShowsTheHUD) {
  engine::SceneManager::LoadNow(2);
  EXPECT_EQ(References::Instance.get(), refs);
  EXPECT_EQ(refs->Manager.get(), &refs->gameObject());
  ASSERT_TRUE(refs->player);
  // Level 2 uses the third start point, which stands at x = 2.
  EXPECT_EQ(refs->GetPlayer()->position(), engine::Vector3(2, 0, 0)) << "start point of level 2";
  EXPECT_EQ(Names(refs->RunningPoints), (std::vector<std::string>{"c", "a", "b"})) << "in child order";
  EXPECT_TRUE(refs->RunningPoints1.empty());
  EXPECT_TRUE(refs->AnimalRunningPoints.empty()) << "no parent: an empty route";
  EXPECT_EQ(Names(refs->JetSkiMovePoints), (std::vector<std::string>{"j0", "j1"}));

  engine::GameObject* hud = engine::GameObject::Find("HUD");
  ASSERT_NE(hud, nullptr);
  auto* probe = hud->GetComponent<HUDProbe>();
  EXPECT_EQ(probe->shown, 1);
  EXPECT_TRUE(probe->playerWhenShown);
  // Three is the full route c, a, b, so the binding was complete before the HUD appeared.
  EXPECT_EQ(probe->routeWhenShown, 3u);

  EXPECT_FALSE(GameManager::Existing()->isGameplay) << "set on the holder's first frame";
  engine::Engine::Get().Frame(1.0f / 60);
  EXPECT_TRUE(GameManager::Existing()->isGameplay);
}

TEST_F(LevelStart, TheCutSceneStandsOffItsTargetAndEndsThreeSecondsAfterItFirstStarted) {
  engine::SceneManager::LoadNow(2);
  engine::GameObject* rig = engine::GameObject::Create("StartCutsceneCamera");
  rig->SetActive(false);
  refs->startCutsceneObj = rig;
  // The offset is subtracted from the target's position: (10, 1, 10) less (0, -5, 9) gives (10, 6,
  // 1). The negative y therefore raises the camera by 5.
  refs->cutScenePosition = {0, -5, 9};
  engine::GameObject* first = engine::GameObject::Create("First");
  first->transform().setPosition({10, 1, 10});
  engine::GameObject* second = engine::GameObject::Create("Second");
  second->transform().setPosition({-20, 2, 30});

  refs->cutSceneTarget = first;
  refs->playStartCutScene();
  EXPECT_TRUE(rig->activeSelf());
  EXPECT_EQ(rig->transform().position(), engine::Vector3(10, 6, 1));
  for (int i = 0; i < 60; ++i) engine::Engine::Get().Frame(1.0f / 60);  // 1 s later, a second target
  refs->cutSceneTarget = second;
  refs->playStartCutScene();
  // The second call moves the running cut-scene at once: (-20, 2, 30) less the same offset gives
  // (-20, 7, 21).
  EXPECT_EQ(rig->transform().position(), engine::Vector3(-20, 7, 21));
  // 60 + 110 frames are about 2.83 s after the first call, still within its three seconds.
  for (int i = 0; i < 110; ++i) engine::Engine::Get().Frame(1.0f / 60);
  EXPECT_TRUE(rig->activeSelf());
  // Now 190 frames, about 3.17 s after the first call but only 2.17 s after the second. The second
  // call thus did not extend the time.
  for (int i = 0; i < 20; ++i) engine::Engine::Get().Frame(1.0f / 60);
  EXPECT_FALSE(rig->activeSelf()) << "the first call's stop ends it";

  refs->cutSceneTarget = nullptr;
  refs->playStartCutScene();
  EXPECT_FALSE(rig->activeSelf()) << "no target: no cut-scene";
}

}  // namespace
}  // namespace game
