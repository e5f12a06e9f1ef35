// State scripts: small behaviours attached to animation states by name in a controller's JSON.
// Each Animator owns one instance per script per state (so per-entry flags stay per model);
// the Animator calls Enter when its state starts, Update on each animation update while it
// plays (also while it fades out or in during a transition) and Exit when it has fully left.
// Factories are registered by name before the controllers that use them are loaded.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;

  // Reads the script's settings from the controller ("params"); returns "" or what is wrong.
  // Called once at controller load to check them, and for every instance an Animator makes.
  virtual std::string Configure(const nlohmann::json& params) { return {}; }

  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {}
};

class StateScripts {
 public:
  using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

  static void Register(std::string name, Factory factory);
  template <class T>
  static void Register(std::string name) {
    Register(std::move(name), [] { return std::make_unique<T>(); });
  }
  static bool Exists(std::string_view name);
  static std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);  // null if unknown
  static void Clear();  // tests
};

}  // namespace engine
