// The one long-lived game object: starts analytics, loads the profile, changes coins, forwards
// sound events to the sound manager, carries the texts and flags screens share, computes a
// level's type and mission count, and loads scenes behind the "Loading" menu. Persistent
// singleton; everything runs on the main thread.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "game/core/GameMode.h"
#include "game/core/SingeltonBase.h"
#include "game/core/SoundState.h"

namespace game {

class GameManager : public SingeltonBase<GameManager> {
 public:
  static constexpr std::string_view kSingletonName = "GameManager";
  using GameMode = game::GameMode;
  using SoundState = game::SoundState;
  using UpdateCurrencyDelegate = engine::Event<>;
  using UpdateCurrencyText = engine::Event<>;

  SoundState currentSoundState = SoundState::BUTTONCLICKSOUND;
  std::string popUpTxt = "Congratulations!";  // the next notification pop-up's message
  bool isGameplay = false;                     // true from the first level start on

  static inline UpdateCurrencyDelegate updateCoins;       // raised by UpdateCoins()
  static inline UpdateCurrencyText OnUpdateCurrency;      // raised by InvokeUpdateCurrencyDelegate()

  void Start() override;

  void SetSoundState(SoundState state);
  SoundState GetSoundState() const { return currentSoundState; }

  // No balance check and no coin event: callers check affordability and refresh their labels.
  void AddCoins(int coins);
  void SubtractCoins(int coins);
  void UpdateCoins();
  void InvokeUpdateCurrencyDelegate();

  // Level type and mission count of the chosen episode, level and mode.
  void SetMissionType();

  static constexpr int kGamePlaySceneIndex = 2;

  // Shows "Loading", then loads the scene in place of the current ones and restores time scale 1.
  // The play scene is refused while the session's episode and level are outside the tables.
  void LoadLoadingScreen(int sceneIndex);
  // True when the session's episode and level have no row in the tables; then it logs and
  // returns to "MainMenu" (at once in the menu scene, else by loading the menu scene).
  static bool RefuseLevelOutsideTables();
  void LoadMainMenu();
};

}  // namespace game
