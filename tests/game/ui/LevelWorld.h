// Test fixture for the end of a level: a start scene with only the game manager and the menu
// framework (store and notification overlays), an empty menu scene, and a play scene with just
// the pieces the level end needs — the menu registry with the result screens and pop-ups, the
// manager object, three HUD buttons with canvas groups, and a crocodile with an animator.
// Sounds and ads are recorded by small fakes (named for this fixture: the test binary is shared).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/menus/level_end.h"
#include "content/menus/menus.h"
#include "engine/animation/animator.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/core/GameManager.h"
#include "game/core/ProfileFormat.h"
#include "game/core/ServiceLink.h"
#include "tests/support/recording_sounds.h"
#include "game/ui/GameOverManager.h"
#include "game/ui/GameplayUIManager.h"
#include "game/ui/StarsLogic.h"
#include "game/ui/UIManager.h"
#include "tests/game/core/TempDataFolder.h"

namespace game::testing {

// Stands in for the ad service: it registers with AdsLink as it wakes and from then on counts the
// requests. It shows no ad and reports nothing back, so code that waits for a reward will not get
// one from it.
class LevelEndAds : public engine::Component, public AdRequests {
 public:
  void Awake() override { AdsLink::Register(this, this); }
  void ShowRewardedAd() override { ++rewarded; }
  void ShowInterstitialAd() override { ++interstitials; }
  int rewarded = 0, interstitials = 0;
};

// Gives each test a fresh engine with three scenes, of which the start scene is loaded first and
// the play scene once per StartLevel. The object with the game manager and the fakes comes from
// the start scene and outlives the loads, so counts of sounds and ads run on across levels. The
// manager object, HUD and crocodile are built anew each time. Time moves only when a test steps
// it, through Run, RunGameTime, StartLevel or Click.
class LevelWorld : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 64;  // exact in binary, so timed limits land exactly

  // The order matters. Global engine state is cleared first, the analytics provider is in place
  // before the start scene loads so that the launch event is caught, and the prefabs are
  // registered before BuildStart instantiates two of them.
  void SetUp() override {
    engine::Engine::Reset();
    engine::SceneManager::Clear();
    engine::Resources::Clear();
    engine::Analytics::Reset();
    auto provider = std::make_unique<engine::RecordingAnalyticsProvider>();
    // Taken before the move: the provider then belongs to engine::Analytics, and this pointer
    // merely looks into it.
    analytics = provider.get();
    engine::Analytics::SetProvider(std::move(provider));
    // Holds just the four flags that the end of a level touches. With one state and no
    // transitions, setting a flag changes nothing but the flag.
    engine::AnimatorController::Register("TestCrocodile", std::string_view(R"({
      "parameters": [{"name": "Run", "type": "bool"}, {"name": "Swim", "type": "bool"},
                     {"name": "Walk", "type": "bool"}, {"name": "Death", "type": "bool"}],
      "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "length": 1, "loop": true}]}]})"));
    content::RegisterMenuPrefabs();
    engine::SceneManager::Register(0, "Start", [] { BuildStart(); });
    engine::SceneManager::Register(1, "Plugins", [] { engine::GameObject::Create("MenuSceneMarker"); });
    engine::SceneManager::Register(2, "GamePlayScene", [this] { BuildPlayScene(); });
    // Episodes count from 1, levels from 0.
    UserPrefs::currentEpisode = 1;
    UserPrefs::currentLevel = 0;
    engine::SceneManager::LoadNow(0);
    Run(0.1f);
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Analytics::Reset();
  }

  // Sets the session for a level and loads the play scene, as the level screen would.
  void StartLevel(GameMode mode, int episode, int level) {
    // The session has to be complete before the load, since the scene is built and runs its first
    // frames inside this method.
    Variables::_gameMode = mode;
    UserPrefs::currentEpisode = episode;
    UserPrefs::currentLevel = level;
    GameManager::Instance()->SetMissionType();
    engine::SceneManager::LoadNow(2);
    Run(0.1f);
  }

  // Counts real time, whatever the time scale, and rounds up to whole frames: 0.1 s takes 7
  // frames, 2 s takes 128.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kDt) engine::Engine::Get().Frame(kDt);
  }
  // Advances exactly `seconds` of game time at the current time scale (which must be > 0).
  void RunGameTime(float seconds) {
    // Rounds to the nearest frame: 2 s at scale 0.5 are 256 frames, 0.9 s at scale 1 are 58. The
    // scale is read once, so a change during the run does not alter the number of frames.
    const int frames = static_cast<int>(seconds / (kDt * engine::Time::timeScale()) + 0.5f);
    for (int i = 0; i < frames; ++i) engine::Engine::Get().Frame(kDt);
  }
  // Returns false, without stepping, when no clickable button has that name. Otherwise it presses
  // and runs 7 frames; the press may load another scene, so the button is not touched again.
  bool Click(const std::string& name) {
    engine::Button* b = engine::EventSystem::FindClickableButton(name);
    if (!b) return false;
    b->Press();
    Run(0.1f);
    return true;
  }

  UIManager& ui() const { return *UIManager::Instance; }
  std::vector<std::string> ShownMenus() const { return ui().ShownMenus().menus; }
  std::vector<std::string> ShownSubMenus() const { return ui().ShownMenus().subMenus; }
  std::vector<std::string> ShownSpecialMenus() const { return ui().ShownMenus().specialMenus; }
  std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }

  // Looked up on each call because a scene load replaces the object. A reference from gameOver(),
  // timer() or HudGroup() must not be kept across StartLevel or a button that changes the scene.
  engine::GameObject* Manager() const { return engine::GameObject::Find("Manager"); }
  GameOverManager& gameOver() const { return *Manager()->GetComponent<GameOverManager>(); }
  StarsLogic& timer() const { return *Manager()->GetComponent<StarsLogic>(); }
  engine::CanvasGroup& HudGroup(const char* name) const {
    return *engine::GameObject::Find(name)->GetComponent<engine::CanvasGroup>();
  }
  engine::Animator& PlayerAnimator() const {
    return *engine::GameObject::FindWithTag("Player")->GetComponent<engine::Animator>();
  }
  testing_support::RecordingSounds& sounds() const { return *engine::GameObject::FindObjectOfType<testing_support::RecordingSounds>(); }
  LevelEndAds& ads() const { return *engine::GameObject::FindObjectOfType<LevelEndAds>(); }
  // An integer of the profile file as last saved; -1 when the key is not there.
  std::int32_t SavedInt(const std::string& key) const {
    // Parses the file on disk, so a value changed in memory but not yet saved does not show. A key
    // that holds something other than an integer makes std::get throw.
    auto table = ParseProfile(data.Read("PlayerPrefs.txt")).table;
    const auto* v = table.Find(key);
    return v ? std::get<std::int32_t>(*v) : -1;
  }
  // Picks the entries that begin with "design " and cuts off those 7 characters, so "design
  // GameLaunch:Splash" comes out as "GameLaunch:Splash".
  std::vector<std::string> DesignEvents() const {
    std::vector<std::string> out;
    for (const auto& e : analytics->events)
      if (e.rfind("design ", 0) == 0) out.push_back(e.substr(7));
    return out;
  }

  // As a member it exists before SetUp loads the first scene and goes after TearDown has reset the
  // engine.
  TempDataFolder data;
  engine::RecordingAnalyticsProvider* analytics = nullptr;

 private:
  static void BuildStart() {
    engine::GameObject* services = engine::GameObject::Create("GameManager");
    services->AddComponent<GameManager>();
    services->AddComponent<testing_support::RecordingSounds>();
    services->AddComponent<LevelEndAds>();
    engine::GameObject* root = engine::GameObject::Create("UIManager");
    root->AddComponent<engine::RectTransform>()->Stretch();
    root->AddComponent<engine::Canvas>();
    auto* manager = root->AddComponent<UIManager>();
    manager->allMenus = {{"Loading", {}}};
    for (const char* name : {"Shop", "NotificationPopUp"}) {
      engine::GameObject* overlay =
          engine::Instantiate(engine::Resources::Load(content::MenuPath(name)), &root->transform());
      manager->specialMenus.push_back({name, overlay});
    }
  }

  // Runs on every load of the play scene, which is why a reloaded level has a manager with a new
  // id.
  void BuildPlayScene() {
    engine::GameObject* canvas = engine::GameObject::Create("GameplayCanvas");
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    canvas->AddComponent<engine::Canvas>();
    content::AddLevelEndMenus(*canvas->AddComponent<GameplayUIManager>());

    engine::GameObject* manager = engine::GameObject::Create("Manager");
    manager->setTag("Manager");
    // Brings the GameOverManager and StarsLogic that gameOver() and timer() dereference unchecked.
    content::AddLevelEndComponents(*manager);

    engine::GameObject* hud = engine::GameObject::Create("HUD");
    hud->setTag("Hud");
    content::HudPauseButtons buttons;
    // Slots and names are paired by position, so both lists must stay in the same order.
    engine::GameObject** slots[] = {&buttons.run, &buttons.pause, &buttons.camera};
    const char* names[] = {"RunButton", "PauseButton", "CameraButton"};
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* b = engine::GameObject::Create(names[i]);
      b->transform().SetParent(&hud->transform(), false);
      b->AddComponent<engine::CanvasGroup>();
      *slots[i] = b;
    }
    // Comes after the loop, once the three slots point to finished buttons with their groups.
    content::BindHudPauseButtons(buttons);

    engine::GameObject* player = engine::GameObject::Create("Player");
    player->setTag("Player");
    player->AddComponent<engine::Animator>()->SetController("TestCrocodile");
    // The crocodile test finds this child by its exact name and expects it to be switched off, so
    // it must start active.
    engine::GameObject::Create("Water Fountain Mod")->transform().SetParent(&player->transform(), false);
  }
};

}  // namespace game::testing
