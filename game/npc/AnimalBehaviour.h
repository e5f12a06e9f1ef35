// Marks an NPC as animal prey for the quest spawner and the activation range. No behaviour of
// its own: the activation range switches it with the rest of the NPC's brain.
#pragma once

#include "engine/core/engine.h"

namespace game {

class AnimalBehaviour : public engine::Component {};

}  // namespace game
