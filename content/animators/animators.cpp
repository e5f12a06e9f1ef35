/*
 * Fills the engine's registries with the animation data of the crocodiles, humans, animals and
 * birds, parsed from JSON text that is compiled into the program. RegisterAnimators is the one
 * entry point: state scripts go in first, then the controllers, then the pose sets, each under a
 * name constant. The rival's controller has no text of its own but is derived from the crocodile's
 * at registration.
 */
#include "content/animators/animators.h"

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/animation/animator_controller.h"
#include "engine/animation/pose_set.h"
#include "engine/core/log.h"
#include "game/fx/MessageBehaviour.h"
#include "game/player/CrocodileStateScripts.h"

namespace content {

std::string_view CrocodileControllerJson();  // content/animators/crocodile.json, compiled in
std::string_view CrocodilePosesJson();       // content/animators/crocodile_poses.json
std::string_view MenuCrocodileControllerJson();  // content/animators/menu_crocodile.json
std::string_view HumanPosesJson();           // content/animators/human_poses.json
std::string_view AnimalPosesJson();          // content/animators/animal_poses.json
std::string_view BirdPosesJson();            // content/animators/bird_poses.json

namespace {

// Parse signals failure with a null pointer and a message, which is logged with the set's name to
// tell which document is bad.
void RegisterPoses(std::string_view name, std::string_view json) {
  std::string error;
  engine::PoseSet::Ptr set = engine::PoseSet::Parse(json, &error);
  if (!set) engine::Log::Error("poses " + std::string(name) + ": " + error);
  engine::PoseSet::Register(std::string(name), std::move(set));
}

// A rival has no bite button: its prey grab sets "Bite", and the bite state (whose script clears
// it again) is all the eating shows.
void RegisterRivalController() {
  // Parsing gives a private copy, so the added transition stays out of the controller registered
  // under kCrocodileController, while edits to the shared JSON reach both.
  nlohmann::json doc = nlohmann::json::parse(CrocodileControllerJson());
  // The extra braces around the condition matter: they make "conditions" an array holding one
  // object, not a bare object.
  doc["layers"][0]["anyState"].push_back({{"to", "BiteHigh"},
                                          {"conditions", {{{"param", "Bite"}, {"mode", "true"}}}},
                                          {"duration", 0.05},
                                          {"canTransitionToSelf", false}});
  engine::AnimatorController::Register(std::string(kRivalCrocodileController), doc);
}

}  // namespace

void RegisterAnimators() {
  game::RegisterCrocodileStateScripts();
  game::MessageBehaviour::RegisterScript();
  engine::AnimatorController::Register(std::string(kCrocodileController), CrocodileControllerJson());
  RegisterRivalController();
  engine::AnimatorController::Register(std::string(kMenuCrocodileController), MenuCrocodileControllerJson());
  RegisterPoses(kCrocodilePoses, CrocodilePosesJson());
  RegisterPoses(kHumanPoses, HumanPosesJson());
  RegisterPoses(kAnimalPoses, AnimalPosesJson());
  RegisterPoses(kBirdPoses, BirdPosesJson());
}

}  // namespace content
