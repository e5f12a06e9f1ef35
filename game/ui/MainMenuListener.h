// The main menu screen, on the root of "MainMenu": play (the tutorial level until the tutorial
// is finished, then the mode screen), store, the two web pages and the exit prompt.
// Its buttons pass their own object name to BtnOnClick.
#pragma once

#include <string_view>

#include "engine/core/engine.h"

namespace game {

class MainMenuListener : public engine::Component {
 public:
  engine::Ref<engine::GameObject> cameraObj;     // the menu camera's pivot
  engine::Ref<engine::GameObject> cameraParent;  // the main menu's camera mount point

  void Awake() override;
  void OnEnable() override;

  void BtnOnClick(std::string_view name);
  void OpenStore();

 private:
  void PlayTutorialLevel();
};

}  // namespace game
