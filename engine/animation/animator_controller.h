// AnimatorController: one model's state machine as data — parameters, layers, states with their
// clip length, speed and loop flag, transitions with conditions, animation events and the
// names of the state scripts. Loaded from JSON and checked once at load; everything after the
// load trusts it. Controllers are immutable and shared by every Animator that plays them; the
// registry keeps them by name for the whole run. The JSON shape is written out at the top of
// animator_controller.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  int nameHash = 0;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index into AnimatorController::parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  int destination = 0;  // state index in the same layer
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;   // normalised time of the source state; below 1 on a loop: every loop
  float duration = 0.0f;   // seconds of cross-fade
  float offset = 0.0f;     // normalised time the destination starts at
  bool canTransitionToSelf = true;  // "Any State" transitions only
};

// A message sent to the animated object's components when the state's normalised time passes
// `time` (0..1): once per pass, so once per loop on a looping state, or at most once per entry
// with `oncePerEntry`.
struct AnimationEvent {
  float time = 0.0f;
  std::string message;
  MessageArg argument;
  bool oncePerEntry = false;
};

struct StateScriptSpec {
  std::string name;        // registered factory name
  nlohmann::json params;   // handed to the script's Configure
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;      // hash of the name
  int fullPathHash = 0;  // hash of "Layer.State"
  std::string tag;
  int tagHash = 0;
  float length = 1.0f;   // seconds of the clip at speed 1
  float speed = 1.0f;
  bool loop = false;
  std::vector<AnimatorTransition> transitions;  // checked in order
  std::vector<AnimationEvent> events;
  std::vector<StateScriptSpec> scripts;
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1.0f;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;  // checked before the state's own
};

class AnimatorController {
 public:
  using Ptr = std::shared_ptr<const AnimatorController>;

  struct LoadResult {
    Ptr controller;
    std::string error;  // empty on success; names the place of the fault
    explicit operator bool() const { return controller != nullptr; }
  };

  // Builds a controller from its JSON document. State scripts must already be registered.
  static LoadResult Parse(const nlohmann::json& doc, std::string name);

  // Parses and keeps the controller under `name` (replacing an earlier one). A bad document
  // logs an error naming the controller and the fault, and keeps nothing.
  static LoadResult Register(std::string name, const nlohmann::json& doc);
  static LoadResult Register(std::string name, std::string_view jsonText);
  static LoadResult LoadFromFile(std::string name, const std::string& path);
  static Ptr Find(std::string_view name);  // null when unknown
  static std::vector<std::string> Names();
  static void Clear();  // tests

  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorLayer>& layers() const { return layers_; }

  int FindParameter(int nameHash) const;  // index, or -1
  int FindLayer(std::string_view name) const;  // index, or -1
  // The state named `name` ("State" or "Layer.State") or with that short or full-path hash;
  // -1 when the layer has none.
  int FindState(int layer, int hash) const;

 private:
  friend class ControllerParser;
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorLayer> layers_;
};

}  // namespace engine
