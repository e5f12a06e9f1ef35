/*
 * Scales the rate by the frame time, so the turning speed does not depend on frame rate.
 */
#include "game/fx/RotateBehaviour.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void RotateBehaviour::Update() { transform().Rotate(RotationAmount * engine::Time::deltaTime()); }

}  // namespace game
