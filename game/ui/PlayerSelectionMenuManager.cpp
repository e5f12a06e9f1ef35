/*
 * Lets the player try on textures and start the level, with UserPrefs::playerID as the shared
 * selection. A tap stores its index there at once; an unlocked texture is then worn and marked,
 * while a locked one opens the pop-up. TextureUnlockReward later reads the same playerID to know
 * what to unlock, so the selection must still be the tapped texture when the reward arrives.
 */
#include "game/ui/PlayerSelectionMenuManager.h"

#include <string>

#include "engine/services/analytics.h"
#include "game/core/GameManager.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/ui/MenuCamera.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

constexpr int kPlaySceneIndex = 2;
constexpr const char* kChosenAnimation = "Bite1";  // a fresh bite on every tap

void SetChildShown(engine::Button& button, const char* child, bool shown) {
  if (engine::Transform* t = button.transform().Find(child)) t->gameObject().SetActive(shown);
}

}  // namespace

void PlayerSelectionMenuManager::Start() {
  Instance = engine::Ref<PlayerSelectionMenuManager>(this);
  engine::Ref<PlayerSelectionMenuManager> self(this);
  for (int i = 0; i < static_cast<int>(playerButtons.size()); ++i) {
    engine::Button* button = playerButtons[i].get();
    if (!button) continue;
    // The handler holds a reference and tests it first, so a press does nothing once the reference
    // is empty.
    button->onClick.Add(this, [self, i] {
      if (self) self->OnTextureButtonClick(i);
    });
    // Every texture can be had by video, so no lock mark is drawn.
    SetChildShown(*button, "LockedImage", false);
  }
  Wear();
  Highlight(UserPrefs::playerID);
}

void PlayerSelectionMenuManager::OnEnable() { MountMenuCamera(cameraObj, cameraParent); }

void PlayerSelectionMenuManager::OnTextureButtonClick(int i) {
  GameManager::Instance()->SetSoundState(SoundState::BUTTONCLICKSOUND);
  // Stored before the lock test on purpose of the reward path, which takes its texture from here.
  // A locked index can therefore stay selected after the pop-up closes.
  UserPrefs::playerID = i;
  if (UserPrefs::IsPlayerUnlocked(i)) {
    if (engine::Animator* model = crocoAnimator.get()) model->Play(kChosenAnimation, -1, 0.0f);
    Wear();
    Highlight(i);
    return;
  }
  if (UIManager* ui = UIManager::Instance.get()) ui->SubMenu("MassacreModePopup");
  Variables::currentButtonClick = Variables::ButtonClick::UNLOCK_TEXTURE;
}

void PlayerSelectionMenuManager::onBtnClick(engine::GameObject* sender) {
  if (sender && sender->name() == "btn_Play") {
    // Falls back to texture 0 if a locked one is still selected: tapping locked texture 3 and then
    // Play starts with 0, which is also what gets saved and reported.
    if (!UserPrefs::IsPlayerUnlocked(UserPrefs::playerID)) UserPrefs::playerID = 0;
    GameManager::Instance()->LoadLoadingScreen(kPlaySceneIndex);
    UserPrefs::Save();
  }
  engine::Analytics::NewDesignEvent("PlayerSelection:" + std::to_string(UserPrefs::playerID));
}

void PlayerSelectionMenuManager::BackButton() {
  if (UIManager* ui = UIManager::Instance.get()) ui->SwitchMenu("Levels", true);
}

void PlayerSelectionMenuManager::TextureUnlockReward() {
  const int id = UserPrefs::playerID;
  // The id indexes the unlock array next, so one outside it gives no reward and saves nothing.
  if (id < 0 || id >= UserPrefs::kPlayerCount) return;
  UserPrefs::playerUnlockArray[id] = true;
  Highlight(id);
  UserPrefs::Save();
  Wear();
}

void PlayerSelectionMenuManager::Highlight(int selected) {
  // Goes through all the buttons so that the earlier mark is cleared as the new one is set.
  for (int i = 0; i < static_cast<int>(playerButtons.size()); ++i)
    if (engine::Button* button = playerButtons[i].get()) SetChildShown(*button, "Selection", i == selected);
}

void PlayerSelectionMenuManager::Wear() {
  if (textureHandler) textureHandler->setTexture();
}

}  // namespace game
