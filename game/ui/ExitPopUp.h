// The exit prompt, on the special menu "Exit": cancel closes the overlays, confirm quits.
#pragma once

#include "engine/core/engine.h"

namespace game {

class ExitPopUp : public engine::Component {
 public:
  void ClosePopUp();
  void ExitGame();
};

}  // namespace game
