// The character screen, on the root of "PlayerSelectionMenu": one button per crocodile texture
// beside the menu model; a locked texture offers the unlock pop-up; Play starts the chosen level.
#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "game/ui/PlayerTextureHandler.h"

namespace game {

class PlayerSelectionMenuManager : public engine::Component {
 public:
  static inline engine::Ref<PlayerSelectionMenuManager> Instance;

  // Button i selects texture i; each has the child images "Selection" and "LockedImage".
  std::vector<engine::Ref<engine::Button>> playerButtons;
  engine::Ref<PlayerTextureHandler> textureHandler;  // the menu model's
  engine::Ref<engine::Animator> crocoAnimator;       // the menu model's animation state machine
  engine::Ref<engine::GameObject> cameraObj;         // the menu camera's pivot
  engine::Ref<engine::GameObject> cameraParent;      // this screen's camera mount point

  void Start() override;
  void OnEnable() override;

  void OnTextureButtonClick(int i);
  void onBtnClick(engine::GameObject* sender);
  void BackButton();
  // The reward of a watched unlock video: texture playerID becomes unlocked and worn.
  void TextureUnlockReward();

 private:
  void Highlight(int selected);
  void Wear();
};

}  // namespace game
