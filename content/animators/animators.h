// The animator controllers of the game's models, kept by name for the prefabs that use them.
// RegisterAnimators() registers the state scripts first, then loads every controller.
#pragma once

#include <string_view>

namespace content {

inline constexpr std::string_view kCrocodileController = "Crocodile";
// The rivals' crocodile: the same, and the bite their prey grab raises starts the bite itself.
inline constexpr std::string_view kRivalCrocodileController = "RivalCrocodile";
// The character screen's model: it idles, and bites when a texture is chosen.
inline constexpr std::string_view kMenuCrocodileController = "MenuCrocodile";
// The pose sets (engine::PoseSet) the models' PoseAnimators play.
inline constexpr std::string_view kCrocodilePoses = "Crocodile";
inline constexpr std::string_view kHumanPoses = "Human";
inline constexpr std::string_view kAnimalPoses = "Animal";
inline constexpr std::string_view kBirdPoses = "Bird";

void RegisterAnimators();

}  // namespace content
