#include "content/animators/animators.h"

#include <string>
#include <string_view>

#include "engine/animation/animator_controller.h"
#include "game/fx/MessageBehaviour.h"
#include "game/player/CrocodileStateScripts.h"

namespace content {

std::string_view CrocodileControllerJson();  // content/animators/crocodile.json, compiled in

void RegisterAnimators() {
  game::RegisterCrocodileStateScripts();
  game::MessageBehaviour::RegisterScript();
  engine::AnimatorController::Register(std::string(kCrocodileController), CrocodileControllerJson());
}

}  // namespace content
