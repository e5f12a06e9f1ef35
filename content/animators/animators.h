// The animator controllers of the game's models, kept by name for the prefabs that use them.
// RegisterAnimators() registers the state scripts first, then loads every controller.
#pragma once

#include <string_view>

namespace content {

inline constexpr std::string_view kCrocodileController = "Crocodile";

void RegisterAnimators();

}  // namespace content
