// A persistent singleton holding the scene-set VR camera reference; it has no behaviour.
#pragma once

#include <string_view>

#include "engine/core/engine.h"
#include "game/core/SingeltonBase.h"

namespace game {

class SubMenuManager : public SingeltonBase<SubMenuManager> {
 public:
  static constexpr std::string_view kSingletonName = "SubMenuManager";
  engine::Ref<engine::GameObject> VrCamera;
};

}  // namespace game
