// The not-enough-coins pop-up, on the sub-menu "OutOfCoins" (root tagged "LevelOutOfCoins").
// Cancel destroys the pop-up so the next request loads a fresh copy.
#pragma once

#include "engine/core/engine.h"

namespace game {

class LevelOutofCoinsListener : public engine::Component {
 public:
  void OnCancelBtnClick();
};

}  // namespace game
