// The menu scene's entry: shows "MainMenu" when the scene starts; OpenStore() is a store button.
#pragma once

#include "engine/core/engine.h"

namespace game {

class MenuManager : public engine::Component {
 public:
  void Start() override;
  void OpenStore();
};

}  // namespace game
