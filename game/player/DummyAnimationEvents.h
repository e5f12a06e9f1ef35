// A receiver for animation events that need no handling: it answers the names it is given, so
// such events neither act nor warn. On a model whose clips carry events meant for other set-ups.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace game {

class DummyAnimationEvents : public engine::Component {
 public:
  std::vector<std::string> eventNames;  // scene value: the events to swallow

  void Awake() override {
    for (const std::string& n : eventNames) RegisterMessage(n, [] {});
  }
};

}  // namespace game
