// On the menu model's holder: lets the model (the object tagged "Player") wear a chosen texture.
#pragma once

#include "engine/core/engine.h"
#include "game/ui/PlayerTextureHandler.h"

namespace game {

class PlayerChoiceHandler : public engine::Component {
 public:
  engine::Ref<PlayerTextureHandler> textureHandler;

  void Start() override;
  void onBtnClick(int playerNum);
  void setPlayerOnScreen();
};

}  // namespace game
