// The shared sprite list, on the object tagged "Referrer" (made from the resource "Referrer"
// when the scene has none). Screens look sprites up by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace game {

class ReferenceScript : public engine::Component {
 public:
  std::vector<std::string> sprites;  // sprite names

  // The first sprite with that name, or nullptr.
  const std::string* GetSprite(std::string_view name) const;

  // The scene's sprite list, created from the resource "Referrer" when there is none.
  static ReferenceScript* FindOrCreate();
};

}  // namespace game
