/*
 * Drives GameManager through its single instance and checks what it leaves in the static game
 * state: the mission's type and count, the saved coins, the last sound event and the loaded scene.
 * Most tests set UserPrefs and Variables, call one method and read the statics back. Since statics
 * outlive objects, the fixture resets the engine, scenes, resources and analytics before each test
 * and keeps saved data in a temporary folder. Work such as starting, destroying and changing
 * scenes needs a Frame() before its result can be checked.
 */
#include "game/core/GameManager.h"

#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/services/analytics.h"
#include "game/core/ServiceLink.h"
#include "tests/support/recording_sounds.h"
#include "game/core/SubMenuManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/core/TempDataFolder.h"

namespace game {
namespace {

using testing::TempDataFolder;
using LevelType = Constants::LevelType;

class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::SceneManager::Clear();
    // Scenes and resources are registered by name or index in shared tables, so one test's entries
    // would otherwise still be found by the next.
    engine::Resources::Clear();
    engine::Analytics::Reset();
    auto rec = std::make_unique<engine::RecordingAnalyticsProvider>();
    // Analytics takes ownership of the recorder. The plain pointer is kept for reading its events
    // and is valid only as long as that provider stays installed.
    analytics = rec.get();
    engine::Analytics::SetProvider(std::move(rec));
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Analytics::Reset();
  }
  void Frame() { engine::Engine::Get().Frame(1.0f / 60.0f); }

  // As a member it is built before SetUp and destroyed after TearDown, so the folder is there for
  // everything a test saves.
  TempDataFolder data;
  engine::RecordingAnalyticsProvider* analytics = nullptr;
};

struct MissionCase {
  GameMode mode;
  int episode, level;
  LevelType type;
  int count;
};

TEST_F(GameManagerTest, SetMissionTypeMapsTheChosenLevelToItsTypeAndCount) {
  const MissionCase cases[] = {
      {GameMode::CAREER, 1, 0, LevelType::HUMAN_KILLING, 1},   {GameMode::CAREER, 1, 1, LevelType::Other_Target, 2},
      {GameMode::CAREER, 1, 2, LevelType::Other_Target, 2},    {GameMode::CAREER, 1, 20, LevelType::ANIMAL_KILLING, 14},
      {GameMode::CAREER, 1, 23, LevelType::HUMAN_KILLING, 17}, {GameMode::MASSACRE, 2, 1, LevelType::HUMAN_KILLING, 3},
      {GameMode::MASSACRE, 2, 6, LevelType::ANIMAL_KILLING, 5}, {GameMode::MaxKill, 3, 14, LevelType::ANIMAL_KILLING, 12},
      {GameMode::MaxKill, 3, 2, LevelType::HUMAN_KILLING, 3},
      // The type follows the mode, the count the episode: career rules on an episode-3 table row.
      {GameMode::CAREER, 3, 1, LevelType::Other_Target, 2},
  };
  // One manager serves every case, which works because each case sets all three inputs: mode,
  // episode and level.
  GameManager* gm = GameManager::Instance();
  for (const auto& c : cases) {
    Variables::_gameMode = c.mode;
    UserPrefs::currentEpisode = c.episode;
    UserPrefs::currentLevel = c.level;
    gm->SetMissionType();
    EXPECT_EQ(Constants::currentLevelType, c.type) << ToString(c.mode) << " " << c.episode << "/" << c.level;
    EXPECT_EQ(Variables::currentMissionCount, c.count) << ToString(c.mode) << " " << c.episode << "/" << c.level;
  }
}

TEST_F(GameManagerTest, SetMissionTypeLogsTheCareerBranch) {
  GameManager* gm = GameManager::Instance();
  UserPrefs::currentEpisode = 1;
  UserPrefs::currentLevel = 7;
  gm->SetMissionType();
  // Episode and level are logged in the same form, so this finds the episode and the next line the
  // level. It has to come before the call for level 13, whose text also begins with
  // "SetMissionType : 1".
  EXPECT_TRUE(engine::Log::Contains("SetMissionType : 1"));
  EXPECT_TRUE(engine::Log::Contains("SetMissionType : 7"));
  EXPECT_TRUE(engine::Log::Contains("totalFoodPerLevel is : 2"));
  EXPECT_TRUE(engine::Log::Contains("totalFoodPerLevel Variables.currentMissionCount is : 2"));
  UserPrefs::currentLevel = 13;
  gm->SetMissionType();
  EXPECT_TRUE(engine::Log::Contains("SetMissionType : 13"));
}

TEST_F(GameManagerTest, SetMissionTypeKeepsTheLastLevelForOtherTargetAndForLevelsOutsideTheTables) {
  GameManager* gm = GameManager::Instance();
  UserPrefs::currentEpisode = 1;
  // Leaves ANIMAL_KILLING and 14 behind as a marker. The calls below must not touch either value.
  UserPrefs::currentLevel = 20;
  gm->SetMissionType();
  ASSERT_EQ(Constants::currentLevelType, LevelType::ANIMAL_KILLING);

  Variables::_gameMode = GameMode::OtherTarget;
  // In career mode this level would give HUMAN_KILLING and a count of 1, so the unchanged values
  // show that the tables were not applied.
  UserPrefs::currentLevel = 0;
  gm->SetMissionType();
  EXPECT_EQ(Constants::currentLevelType, LevelType::ANIMAL_KILLING);
  EXPECT_EQ(Variables::currentMissionCount, 14);

  // Episodes run from 1 to 3 and levels from 0 to 23. The pairs step just past each end, and the
  // last one is wrong in both.
  const std::pair<int, int> outside[] = {{0, 5}, {4, 5}, {1, -1}, {1, 24}, {-3, 100}};
  for (GameMode mode : {GameMode::CAREER, GameMode::MASSACRE, GameMode::MaxKill}) {
    Variables::_gameMode = mode;
    for (auto [episode, level] : outside) {
      // A new capture for each case, because the same refusal text comes up again under every mode
      // and an older line could pass for this one.
      engine::Log::StartCapture();
      UserPrefs::currentEpisode = episode;
      UserPrefs::currentLevel = level;
      gm->SetMissionType();
      EXPECT_EQ(Constants::currentLevelType, LevelType::ANIMAL_KILLING) << episode << "/" << level;
      EXPECT_EQ(Variables::currentMissionCount, 14) << episode << "/" << level;
      EXPECT_TRUE(engine::Log::Contains("SetMissionType: no level " + std::to_string(level) + " in episode " +
                                        std::to_string(episode)))
          << episode << "/" << level;
      for (const auto& line : engine::Log::Captured())
        EXPECT_EQ(line.level, engine::LogLevel::Info) << "an ordinary line: " << line.text;
    }
  }
}

TEST_F(GameManagerTest, ASecondGameManagerInALaterSceneDestroysItsWholeObject) {
  engine::SceneManager::Register(0, "First", [] { engine::GameObject::Create("GM")->AddComponent<GameManager>(); });
  engine::SceneManager::Register(1, "Second", [] {
    // The copy has a child, so the test can tell whether the whole object goes or only the
    // component.
    engine::GameObject* copy = engine::GameObject::Create("GM copy");
    copy->AddComponent<GameManager>();
    engine::GameObject::Create("Child of copy")->transform().SetParent(&copy->transform(), false);
  });
  engine::SceneManager::LoadNow(0);
  Frame();
  GameManager* first = GameManager::Instance();
  // Marks the first manager, so a replacement with default values would be noticed.
  first->popUpTxt = "kept";
  // Drops the first manager's own start events; whatever is recorded from here on would come from
  // the copy.
  analytics->events.clear();

  engine::SceneManager::LoadNow(1);
  engine::Ref<engine::GameObject> copy(engine::GameObject::Find("GM copy"));
  EXPECT_FALSE(copy) << "the copy is switched off at once";
  // The destruction needs a frame to go through, and a copy that was wrongly kept would have
  // started and sent its event by then.
  Frame();
  Frame();
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_EQ(GameManager::Instance()->popUpTxt, "kept");
  // Passing true includes inactive objects; without it the switched-off copy would be missed even
  // if it were still there.
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<GameManager>(true).size(), 1u);
  bool childLeft = false;
  engine::GameObject::ForEachObject([&](engine::GameObject& go) { childLeft |= go.name() == "Child of copy"; });
  EXPECT_FALSE(childLeft);
  EXPECT_TRUE(analytics->events.empty()) << "the copy never started";
}

TEST_F(GameManagerTest, InstanceWithoutAGameManagerMakesAHiddenPersistentOne) {
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->gameObject().persistent());
  EXPECT_EQ(gm->currentSoundState, SoundState::BUTTONCLICKSOUND);
  EXPECT_EQ(gm->popUpTxt, "Congratulations!");
  EXPECT_FALSE(gm->isGameplay);
  EXPECT_EQ(GameManager::Instance(), gm);

  engine::SceneManager::Register(2, "GamePlayScene", [] {});
  // An empty scene replaces the current one, so only an object marked persistent can still be
  // there afterwards.
  engine::SceneManager::LoadNow(2);
  EXPECT_EQ(GameManager::Instance(), gm) << "it survives scene loads";
}

TEST_F(GameManagerTest, AnObjectFoundByInstanceBeforeItWokeKeepsItsRegistration) {
  engine::GameObject* go = nullptr;
  SubMenuManager* early = nullptr;
  {
    engine::CreationBatch batch;  // as inside a scene load: components wake when it closes
    go = engine::GameObject::Create("SubMenuManager");
    go->AddComponent<SubMenuManager>();
    // Instance() registers the component before it has woken. When the batch closes, its waking
    // must recognise itself as the registered one; taking itself for a second copy, it would
    // destroy its own object.
    early = SubMenuManager::Instance();
  }
  EXPECT_EQ(SubMenuManager::Instance(), early);
  engine::Ref<engine::GameObject> alive(go);
  // A mistaken destruction would only show after a frame, when the reference turns empty.
  Frame();
  EXPECT_TRUE(alive);
  EXPECT_TRUE(go->activeSelf());
}

TEST_F(GameManagerTest, StartingUpLoadsTheProfileAndSendsTheSplashEvent) {
  // Written before the manager exists, because the profile is read while it starts.
  data.Write("PlayerPrefs.txt", "totalCoins : 1200 : System.Int32 ; isSound : False : System.Boolean");
  // Created ahead of the manager, so there is something to mute when the loaded profile says that
  // sound is off.
  engine::GameObject::Create("Sound")->AddComponent<testing_support::RecordingSounds>();
  engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  Frame();
  EXPECT_EQ(UserPrefs::totalCoins, 1200);
  EXPECT_EQ(analytics->initializeCount, 1);
  EXPECT_EQ(analytics->events, std::vector<std::string>{"design GameLaunch:Splash"});
  EXPECT_GT(Variables::currentDeviceMemorySize, 0);
  EXPECT_EQ(engine::GameObject::FindObjectOfType<testing_support::RecordingSounds>()->Count("MuteMusic"), 1) << "sound off starts muted";
}

TEST_F(GameManagerTest, SoundEventsAreStoredAndForwardedWhenASoundManagerExists) {
  GameManager* gm = GameManager::Instance();
  gm->SetSoundState(SoundState::HITSOUND);  // no sound manager: stored only
  EXPECT_EQ(gm->GetSoundState(), SoundState::HITSOUND);

  auto* sound = engine::GameObject::Create("Sound")->AddComponent<testing_support::RecordingSounds>();
  gm->SetSoundState(SoundState::GRABEATSOUND);
  gm->SetSoundState(SoundState::BUTTONCLICKSOUND);
  // Only the two later events arrive: the hit sound stored earlier is not replayed once a sound
  // manager appears.
  EXPECT_EQ(sound->calls, (std::vector<std::string>{"GRABEATSOUND", "BUTTONCLICKSOUND"}));

  // Destroyed at once, with no frame in between, so the next call meets a sound manager that has
  // just gone.
  engine::DestroyImmediate(&sound->gameObject());
  gm->SetSoundState(SoundState::SCREAMSOUND);  // a destroyed sound manager is skipped
  EXPECT_EQ(gm->GetSoundState(), SoundState::SCREAMSOUND);
}

TEST_F(GameManagerTest, CoinChangesAreSavedWithoutABalanceCheck) {
  GameManager* gm = GameManager::Instance();
  int raised = 0;
  // The event is static and the handler refers to a local variable, so it has to be removed under
  // the same key before the test ends.
  GameManager::OnUpdateCurrency.Add(this, [&] { ++raised; });
  gm->AddCoins(50);
  // A new profile starts with 500 coins, so adding 50 gives 550. Taking 600 then leaves -50, as
  // nothing stops the balance at zero.
  EXPECT_EQ(UserPrefs::totalCoins, 550);
  gm->SubtractCoins(600);
  EXPECT_EQ(UserPrefs::totalCoins, -50);
  EXPECT_EQ(raised, 0) << "coin changes raise no event by themselves";
  // Nothing here asks for a save, so finding -50 after the restart shows that the coin methods
  // write the profile themselves.
  TempDataFolder::Restart();
  UserPrefs::Load();
  EXPECT_EQ(UserPrefs::totalCoins, -50);
  gm->InvokeUpdateCurrencyDelegate();
  EXPECT_EQ(raised, 1);
  GameManager::OnUpdateCurrency.Remove(this);
}

TEST_F(GameManagerTest, CoinsStopAtTheirBoundsInsteadOfWrapping) {
  // The minimum is written as a subtraction because 2147483648 does not fit in an int, and the
  // minus sign would be applied only afterwards.
  constexpr int kMax = 2147483647, kMin = -2147483647 - 1;
  struct Case {
    int start, add, subtract, expected;
  };
  // Starting at kMax - 10, adding 50 would pass the limit by 40 and stops at kMax. In the last
  // case, subtracting kMin from 0 would give 2147483648, one more than kMax, so it stops there
  // too.
  const Case cases[] = {{kMax, 50, 0, kMax},      {kMax - 10, 50, 0, kMax}, {kMin, 0, 50, kMin},
                        {kMin + 10, 0, 50, kMin}, {0, kMax, 0, kMax},       {0, 0, kMin, kMax}};
  GameManager* gm = GameManager::Instance();
  for (const Case& c : cases) {
    data.Write("PlayerPrefs.txt", "totalCoins : " + std::to_string(c.start) + " : System.Int32");
    TempDataFolder::Restart();
    UserPrefs::Load();
    if (c.add) gm->AddCoins(c.add);
    if (c.subtract) gm->SubtractCoins(c.subtract);
    EXPECT_EQ(UserPrefs::totalCoins, c.expected) << c.start << " +" << c.add << " -" << c.subtract;
    // Read back once more, since a value limited in memory could still have been saved
    // differently.
    TempDataFolder::Restart();
    UserPrefs::Load();
    EXPECT_EQ(UserPrefs::totalCoins, c.expected) << "saved as it stopped";
  }
}

TEST_F(GameManagerTest, LoadLoadingScreenShowsLoadingThenLoadsTheSceneAtNormalSpeed) {
  engine::Resources::Register("uGUIMenus/Loading", [] {
    engine::GameObject* go = engine::GameObject::Create("LoadingPrefab");
    // The prefab starts switched off, so the menu is active later only because UIManager showed
    // it.
    go->SetActive(false);
    return go;
  });
  engine::SceneManager::Register(0, "Start", [] {
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    auto* ui = engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
    ui->allMenus = {{"Loading", {}}};
  });
  engine::SceneManager::Register(2, "GamePlayScene", [] {});
  engine::SceneManager::LoadNow(0);
  Frame();
  // Half speed stands for a slowed or paused game; the load has to bring the scale back to 1.
  engine::Time::setTimeScale(0.5f);

  GameManager::Instance()->LoadLoadingScreen(2);
  EXPECT_TRUE(UIManager::Instance->GetActiveMenu("Loading"));
  // The call only shows the loading menu and requests the scene. The change comes with the next
  // frame, so the menu is already up while the old scene is still active.
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Start");
  Frame();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 2);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(UIManager::Instance->GetActiveMenu("Loading")) << "it stays up until the new scene switches";
}

}  // namespace
}  // namespace game
