/*
 * Maps the name of a pressed button to an action on the player's progress or coins. Most actions
 * end by loading the menu scene, where the stored level and unlocks are read again, so the profile
 * is changed and saved before that load. A purchase first compares the total with the price and
 * opens the "OutOfCoins" pop-up when it falls short.
 */
#include "game/ui/SubMenusListener.h"

#include <string_view>

#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/Saturating.h"
#include "game/core/UserPrefs.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

// One past the last level index: the menu scene is loaded and a level chosen there again.
constexpr int kLevelLimit = 25;

void LoadMenuScene() { GameManager::Instance()->LoadLoadingScreen(Constants::mainmenuSceneIndex); }

void OpenOutOfCoins() {
  if (UIManager* ui = UIManager::Instance.get()) ui->SubMenu("OutOfCoins");
}

// Episodes count from 1 but the unlock array from 0, so `episodeUnlockArray[currentEpisode]` is
// the entry of the next episode: in episode 1, index 1 stands for episode 2. Episode 3 has no
// successor.
bool HasNextEpisode() { return UserPrefs::currentEpisode >= 1 && UserPrefs::currentEpisode < 3; }

// Destroys just the one object that the tag lookup returns, and does nothing when there is none.
void DestroyTagged(std::string_view tag) {
  if (engine::GameObject* go = engine::GameObject::FindWithTag(tag)) engine::Destroy(go);
}

}  // namespace

void SubMenusListener::OnClick() {
  // The names must match the scene objects exactly; renaming a button there disconnects it, as an
  // unlisted name does nothing.
  const std::string& n = gameObject().name();
  if (n == "btnHome" || n == "btnRestart" || n == "btnLevelEndOk" || n == "btnLevelUnlockEpisodeOk") {
    LoadMenuScene();
  } else if (n == "btnSkip" || n == "btnNext") {
    NextLevel();
  } else if (n == "btnLevelSkipCancel" || n == "btnLevelEndCancel") {
    if (UIManager* ui = UIManager::Instance.get()) ui->CloseSubMenu();
  } else if (n == "btnLevelSkipSkip") {
    SkipForCoins();
  } else if (n == "btnFuel25") {
    BuyFuel(25);
  } else if (n == "btnFuel50") {
    BuyFuel(50);
  } else if (n == "btnFuel75") {
    BuyFuel(75);
  }
}

void SubMenusListener::NextLevel() {
  // Level indexes run from 0 to 24: from 23 the player moves on to 24, while from 24 the sum is 25
  // and the episode branch is tried.
  if (UserPrefs::currentLevel + 1 < kLevelLimit) {
    ++UserPrefs::currentLevel;
    UserPrefs::Save();
    LoadMenuScene();
  } else if (HasNextEpisode()) {
    UserPrefs::episodeUnlockArray[UserPrefs::currentEpisode] = true;
    UserPrefs::Save();
  } else {
    LoadMenuScene();
  }
}

void SubMenusListener::SkipForCoins() {
  // Exactly 500 coins are enough here, unlike in BuyFuel, where the total must exceed the price.
  if (UserPrefs::totalCoins < kSkipPrice) {
    OpenOutOfCoins();
    UserPrefs::Save();
    return;
  }
  GameManager::Instance()->SubtractCoins(kSkipPrice);
  if (UserPrefs::currentLevel + 1 < kLevelLimit) {
    // The range check protects the array index, as the current episode's unlock count sits at
    // episode - 1.
    if (UserPrefs::currentEpisode >= 1 && UserPrefs::currentEpisode <= UserPrefs::kEpisodeCount)
      UserPrefs::unlockLevelsArrays[UserPrefs::currentEpisode - 1] =
          SaturatingAdd(UserPrefs::unlockLevelsArrays[UserPrefs::currentEpisode - 1], 1);
    UserPrefs::Save();
    // NextLevel takes no coins itself, so the price is charged once; it advances the level, saves
    // and loads the menu scene.
    NextLevel();
  } else if (HasNextEpisode() && !UserPrefs::episodeUnlockArray[UserPrefs::currentEpisode]) {
    UserPrefs::episodeUnlockArray[UserPrefs::currentEpisode] = true;
    UserPrefs::Save();
  } else {
    LoadMenuScene();
  }
  UserPrefs::Save();
}

// The total must be larger than the price.
void SubMenusListener::BuyFuel(int price) {
  // With a price of 25, a total of 25 is refused and 26 is accepted.
  if (UserPrefs::totalCoins <= price) {
    OpenOutOfCoins();
    return;
  }
  GameManager::Instance()->SubtractCoins(price);
  UserPrefs::Save();
  DestroyTagged("LevelOutOfFuel");
  DestroyTagged("Hud");
  LoadMenuScene();
}

}  // namespace game
