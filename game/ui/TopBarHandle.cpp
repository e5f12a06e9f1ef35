#include "game/ui/TopBarHandle.h"

#include <string>

#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLink.h"
#include "game/core/UserPrefs.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

void ApplySoundSettings() {
  if (SoundEventSink* sound = SoundManagerLink::Get()) sound->SetSounds();
}

}  // namespace

void TopBarHandle::Awake() {
  if (auto* rect = MagicScript ? MagicScript->GetComponent<engine::RectTransform>() : nullptr) {
    shownPosition_ = rect->anchoredPosition;
    shownSize_ = rect->sizeDelta;
  }
}

void TopBarHandle::Start() { ShowFaces(); }

// The faces follow the profile each time the bar is shown again: another screen's bar may have
// switched a setting meanwhile (the store's bar lives for the whole run).
void TopBarHandle::OnEnable() {
  GameManager::OnUpdateCurrency.Add(this, [this] { ShowCoins(); });
  ShowFaces();
}

void TopBarHandle::OnDisable() {
  GameManager::OnUpdateCurrency.Remove(this);
  MenuIsChanging();  // the screen went away: its pop-up goes with it, at once
}

void TopBarHandle::ShowCoins() {
  if (CoinsText) CoinsText->text = std::to_string(UserPrefs::totalCoins);
}

void TopBarHandle::ShowFaces() {
  SetShown(musicOn, UserPrefs::isMusic);
  SetShown(musicOff, !UserPrefs::isMusic);
  SetShown(soundOn, UserPrefs::isSound);
  SetShown(soundOff, !UserPrefs::isSound);
}

void TopBarHandle::SoundChange(bool on) {
  UserPrefs::isSound = on;
  // The setting is saved first, then the sound service is told to apply the settings. With no
  // service linked, the choice is still kept in the profile.
  UserPrefs::Save();
  ApplySoundSettings();
}

void TopBarHandle::MusicChange(bool on) {
  UserPrefs::isMusic = on;
  UserPrefs::Save();
  ApplySoundSettings();
}

void TopBarHandle::SettingBtnClick() {
  if (_isSettingPopUpEnabled) {
    _isSettingPopUpEnabled = false;
    slide_ = StartCoroutine(SlideAway());
    return;
  }
  _isSettingPopUpEnabled = true;
  StopCoroutine(slide_);
  Place(0.0f);
  SetShown(openSettingBtn, false);
  SetShown(settingPopUp, true);
}

// The reverse slide and scale: the panel moves by slideOffset and shrinks to nothing, then goes.
// In real time: the HUD's store, where this bar also sits, holds the game nearly still.
engine::Coroutine TopBarHandle::SlideAway() {
  for (float t = 0.0f; t < kCloseSeconds; t += engine::Time::unscaledDeltaTime()) {
    Place(t / kCloseSeconds);
    co_await engine::NextFrame();
  }
  Place(1.0f);
  HidePopUp();
}

void TopBarHandle::Place(float closed) {
  auto* rect = MagicScript ? MagicScript->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  // Halfway, at 0.25 s, `closed` is 0.5: with the default offset the panel has moved 60 units and
  // has half its size. Working from the recorded pose keeps errors from adding up over repeated
  // slides.
  rect->anchoredPosition = shownPosition_ + closed * slideOffset;
  rect->sizeDelta = (1.0f - closed) * shownSize_;
}

void TopBarHandle::HidePopUp() {
  SetShown(settingPopUp, false);
  SetShown(openSettingBtn, true);
}

void TopBarHandle::MenuIsChanging() {
  // Open or still sliding away, it goes at once.
  if (!_isSettingPopUpEnabled && !(settingPopUp && settingPopUp->activeSelf())) return;
  _isSettingPopUpEnabled = false;
  StopCoroutine(slide_);
  Place(0.0f);
  HidePopUp();
}

void TopBarHandle::OpenStoreFromTopBar() {
  if (UIManager* ui = UIManager::Instance.get()) ui->SpecialMenus("Shop");
}

}  // namespace game
