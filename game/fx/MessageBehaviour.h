// A state script that calls named methods on the animated object: a list on entering the
// state, a list on leaving it, and timed items sent once per entry when the state's normalised
// time reaches theirs (its fraction, with NormalizeTime, so a looping state sends a timed item
// once per entry, not once per loop). Set up in a controller's JSON:
//   {"name": "MessageBehaviour", "params": {"onTime": true,
//     "onTimeMessage": [{"message": "TurnOnGravity", "time": 0.0}]}}
#pragma once

#include <string>
#include <vector>

#include "engine/animation/state_machine_behaviour.h"

namespace game {

enum class TypeMessage { Void = 0, Bool = 1, Int = 2, Float = 3, String = 4 };

struct MesssageItem {
  std::string message;  // the method to call
  TypeMessage typeM = TypeMessage::Void;
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
  float time = 0.0f;  // normalised state time of a timed item
  bool sent = false;
};

class MessageBehaviour : public engine::StateMachineBehaviour {
 public:
  static constexpr const char* kScriptName = "MessageBehaviour";

  bool onEnter = false, onExit = false, onTime = false;
  std::vector<MesssageItem> onEnterMessage, onExitMessage, onTimeMessage;
  bool NormalizeTime = true;
  bool debug = false;

  std::string Configure(const nlohmann::json& params) override;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

  static void RegisterScript();  // as "MessageBehaviour"

 private:
  void Deliver(engine::Animator& animator, const MesssageItem& item) const;
};

}  // namespace game
