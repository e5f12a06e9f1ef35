// What the crocodile asks of the gameplay hub that owns the HUD: its joystick, the run and boost
// flags, and the tutorial hints the first stick movement closes. The hub registers itself here
// when it wakes; while none is registered the player reads the scene's joystick and never runs.
#pragma once

#include "engine/ui/joystick.h"
#include "game/core/ServiceLink.h"

namespace game {

class PlayerHub {
 public:
  virtual ~PlayerHub() = default;
  virtual engine::Joystick* joystick() const = 0;  // may be null
  virtual bool IsRun() const = 0;
  virtual void IsRun(bool on) = 0;
  virtual bool IsBoost() const = 0;
  virtual void IsBoost(bool on) = 0;
  virtual bool isFirstTutorialActive() const = 0;
  virtual void CloseTutorialBg() = 0;
  virtual void ShowHandForOtherTutorial() = 0;  // the second hand pointer
};
using PlayerHubLink = ServiceLink<PlayerHub>;

}  // namespace game
