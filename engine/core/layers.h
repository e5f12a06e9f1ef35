// Layers (0..31) by name and layer masks. The built-in names are always there; content
// defines the game's own layers at start-up.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kEverything = -1;
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static std::string LayerToName(int layer);       // "" when unnamed
  static int GetMask(std::initializer_list<std::string_view> names);
  static void Define(int layer, std::string name);  // content sets up the game's layers
  static bool Contains(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }
};

}  // namespace engine
