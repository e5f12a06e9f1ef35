// Animator: plays an AnimatorController on its object — parameters, one state machine per
// layer, layer weights, state scripts and animation events. The controller is shared; the
// parameter values, playing states and script instances are this Animator's own.
// It advances in the frame loop's animation stage (AnimationSystem, after timed sequences),
// in game time by default, while it is enabled and its object active; disabling it pauses it
// where it is. Play/CrossFade requests take effect at its next update.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_state_info.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/animation/string_hash.h"
#include "engine/core/component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator final : public Component {
 public:
  // Play/CrossFade without a time: keep a state that already plays, else start it at 0.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  static constexpr int StringToHash(std::string_view name) { return engine::StringToHash(name); }

  Animator() = default;
  ~Animator() override;

  float speed = 1.0f;  // multiplies every state's speed; negative counts as 0
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // The controller; setting one starts it from its defaults (states enter at the next update).
  void SetController(AnimatorController::Ptr controller);
  bool SetController(std::string_view registeredName);  // false (and an error line) if unknown
  const AnimatorController::Ptr& controller() const { return controller_; }
  void Rebind();  // back to default parameters, states and weights

  // Parameters, by name or by StringToHash id. Unknown names and type mismatches log a
  // warning once per name and change nothing; getters then return 0/false.
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
  void SetBool(int id, bool value) { SetBool(id, value, {}); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
  bool GetBool(int id) const { return GetBool(id, {}); }
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
  void SetFloat(int id, float value) { SetFloat(id, value, {}); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
  float GetFloat(int id) const { return GetFloat(id, {}); }
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
  void SetInteger(int id, int value) { SetInteger(id, value, {}); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
  int GetInteger(int id) const { return GetInteger(id, {}); }
  // A trigger stays set until a transition that tests it is taken, or it is reset.
  void SetTrigger(std::string_view name) { SetTriggerValue(StringToHash(name), true, name); }
  void SetTrigger(int id) { SetTriggerValue(id, true, {}); }
  void ResetTrigger(std::string_view name) { SetTriggerValue(StringToHash(name), false, name); }
  void ResetTrigger(int id) { SetTriggerValue(id, false, {}); }
  bool HasParameter(int id) const;
  int parameterCount() const;

  // Jumps to a state ("State" or "Layer.State", or its hash); layer -1: the first layer that
  // has it. The old state exits and the new one enters at the next update.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
  // Cross-fades into a state over a fraction of the current state's length, or over seconds.
  void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                 float normalizedTimeOffset = kKeepTime);
  void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1,
                            float normalizedTimeOffset = kKeepTime);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // zero unless in transition
  AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
  bool IsInTransition(int layer) const;
  // In a transition from the current state into that same state (a re-entry).
  bool IsNextStateSame(int layer) const;
  bool HasState(int layer, int stateHash) const;

  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view layerName) const;  // -1 when unknown
  std::string GetLayerName(int layer) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);  // clamped to 0..1

  void OnEnable() override;
  void OnDisable() override;

  // Advances every layer by `dt` seconds of animation time (the system has applied the
  // update mode and `speed`). Public for the animation system and tests.
  void Evaluate(float dt);

 private:
  friend class AnimationSystem;
  struct Playing {
    int state = -1;
    double time = 0, prevTime = 0;  // normalised; the last update covered prevTime..time
    bool fresh = false;             // not advanced yet: its first window includes its start
    bool lastWindowInclusive = false;
    std::vector<char> sent;         // once-per-entry events already sent
  };
  struct Request {
    enum Kind { None, Play, CrossFade } kind = None;
    int state = -1;
    float time = kKeepTime;
    float duration = 0;
    bool normalizedDuration = false;
  };
  struct Layer {
    float weight = 1;
    Playing current, next;
    bool inTransition = false;
    double transElapsed = 0;
    float transDuration = 0;
    bool enterPending = false;  // the current state has not had its Enter yet
    Request request;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> scripts;  // per state
  };
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  enum class Slot { Current, Next };
  enum class Call { Enter, Update, Exit };
  // Scripts and event receivers may destroy the object or swap the controller; an update in
  // progress checks this after every callback and stops. What such a callback lets go of (the
  // liveness token, the old controller) is parked until the outermost update returns, so the
  // guard needs no reference of its own.
  struct Guard {
    const detail::Liveness* life;
    uint64_t generation;
  };
  static bool Ok(const Animator* self, const Guard& g) { return g.life->alive && self->generation_ == g.generation; }

  void SetBool(int id, bool v, std::string_view name);
  bool GetBool(int id, std::string_view name) const;
  void SetFloat(int id, float v, std::string_view name);
  float GetFloat(int id, std::string_view name) const;
  void SetInteger(int id, int v, std::string_view name);
  int GetInteger(int id, std::string_view name) const;
  void SetTriggerValue(int id, bool v, std::string_view name);
  // Index of the parameter, checked against the accepted types; -1 (after a warning) if not.
  int Resolve(int id, std::string_view name, bool asFloat, bool asInt, bool asBool, bool asTrigger) const;
  void WarnOnce(const std::string& key, const std::string& line) const;

  void Enqueue(int layer, int stateHash, std::string_view nameForLog, Request r);
  Playing MakePlaying(int layer, int state, double time) const;
  const AnimatorState& StateOf(int layer, const Playing& p) const;
  AnimatorStateInfo Info(int layer, const Playing& p) const;

  void Bind();
  // Each returns false when the update must stop (see Guard).
  bool UpdateLayer(int layer, float dt, const Guard& g);
  bool ApplyRequest(int layer, const Guard& g);
  bool Advance(int layer, Slot slot, float dt, const Guard& g);
  bool CallScripts(int layer, const Playing& p, Call call, const Guard& g);
  const AnimatorTransition* FindTransition(int layer) const;
  bool ExitTimeReached(const Playing& p, const AnimatorState& st, const AnimatorTransition& t) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool StartTransition(int layer, AnimatorTransition t, const Guard& g);
  bool FinishTransition(int layer, const Guard& g);

  AnimatorController::Ptr controller_;
  std::vector<Value> values_;
  std::vector<Layer> layers_;
  uint64_t generation_ = 0;  // bumped on rebind, so an update in progress stops
  bool evaluating_ = false;
  std::vector<std::vector<Layer>> retired_;  // rebound mid-update: its scripts may still be running
  mutable std::vector<std::string> warned_;
  int systemSlot_ = -1;
};

}  // namespace engine
