// Shows the application's version in the text label of its own object when it starts.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace game {

class VersionShower : public engine::Component {
 public:
  std::string currentVersion;
  void Start() override;
};

}  // namespace game
