// On a child trigger of a rival crocodile: any prey that walks into it becomes the rival's
// target at once, without being claimed. The trigger carries its own kinematic body so that its
// contacts stay its own and never reach the rival's ground checks.
#pragma once

#include "engine/core/engine.h"

namespace game {

class ChangeTarget : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
