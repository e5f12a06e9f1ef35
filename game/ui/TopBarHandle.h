// The top bar of a screen: coin total, sound and music switches, the settings pop-up (slides and
// shrinks away when closed) and the store button. The coin text follows the coin-changed event
// while the bar is shown; the switch faces follow the profile when the bar starts and each time
// it is shown again.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace game {

class TopBarHandle : public engine::Behaviour {
 public:
  static constexpr float kCloseSeconds = 0.5f;

  engine::Ref<engine::Text> CoinsText;
  engine::Ref<engine::GameObject> musicOn, musicOff, soundOn, soundOff;
  engine::Ref<engine::GameObject> openSettingBtn, settingPopUp;
  engine::Ref<engine::GameObject> MagicScript;  // what the slide and scale tweens move: the pop-up's panel
  engine::Vector2 slideOffset{0.0f, 120.0f};  // canvas units the closing slide moves it by
  bool _isSettingPopUpEnabled = false;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void SoundChange(bool on);
  void MusicChange(bool on);
  void SettingBtnClick();
  void MenuIsChanging();
  void OpenStoreFromTopBar();

 private:
  void ShowCoins();
  void ShowFaces();
  void HidePopUp();
  engine::Coroutine SlideAway();
  void Place(float closed);  // 0 shown, 1 slid away and shrunk
  engine::Vector2 shownPosition_{0.0f}, shownSize_{0.0f};
  engine::CoroutineHandle slide_;
};

}  // namespace game
