// One update of a layer, in this order:
//   1. a pending Play/CrossFade request (Play: old state(s) exit, new one enters)
//   2. the Enter of a state that has not had it yet (the default state after a bind)
//   3. time advances for the current state (and the next one during a transition); events
//      whose time the advance passed are sent; then the scripts' Update runs
//   4. during a transition: its cross-fade advances; when done, the old state exits
//      otherwise: the first transition that holds (Any State first) starts — the destination
//      enters now and starts advancing at the next update; a zero-length fade ends at once
// A layer takes at most one transition per update, and a transition is never interrupted
// except by Play/CrossFade.
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// How often a point t (0..1 of a pass) lies in the window lo..hi of normalised time; lo is
// included only for a state's first window. Looping states pass it once per loop.
int Passes(double lo, double hi, bool includeLo, double t, bool loop) {
  if (hi < lo) return 0;
  // Counts the whole numbers k for which t + k lies in the window. With lo 0.75, hi 2.5 and t 0.25
  // on a loop, kMin is 1 and kMax is 2, for the points 1.25 and 2.25. Leaving lo out stops a point
  // on the border of two updates from counting twice; including it in the first window lets an
  // event at time 0 fire.
  double kMin = includeLo ? std::ceil(lo - t) : std::floor(lo - t) + 1;
  double kMax = std::floor(hi - t);
  kMin = std::max(kMin, 0.0);
  // Without a loop only k = 0 counts, so time running on past the end passes nothing again.
  if (!loop) kMax = std::min(kMax, 0.0);
  return kMax >= kMin ? static_cast<int>(kMax - kMin + 1) : 0;
}

// Negative infinity as a start time means no time was given: a state that is already current
// carries on, and another one starts at 0.
bool IsKeepTime(float t) { return std::isinf(t) && t < 0; }

// What animators let go of while an update runs, freed once no update runs.
std::vector<std::shared_ptr<const void>>& Parked() {
  static std::vector<std::shared_ptr<const void>> parked;
  return parked;
}
// Shared by all animators, so what one of them parks outlives the updates of others that are still
// on the call stack.
int g_updating = 0;  // Evaluate calls in progress (an event receiver may update another animator)

}  // namespace

// An event receiver or state script may destroy the animator in the middle of its own update. The
// callers on the stack still look at the liveness record through a raw pointer and at the
// controller's states and events, so both are parked until those calls have returned.
Animator::~Animator() {
  if (evaluating_) {
    Parked().push_back(liveness());
    Parked().push_back(controller_);
  }
  // Leaves a null slot that the stage loop skips; does nothing if the animator was already removed
  // by being disabled.
  AnimationSystem::Get().Remove(this);
}

void Animator::OnEnable() { AnimationSystem::Get().Add(this); }
void Animator::OnDisable() { AnimationSystem::Get().Remove(this); }

// ---- controller ----------------------------------------------------------------------------

void Animator::SetController(AnimatorController::Ptr controller) {
  if (evaluating_ && controller_) Parked().push_back(controller_);  // its data may be in use
  controller_ = std::move(controller);
  Bind();
}

// An unknown name leaves the present controller and its running states untouched.
bool Animator::SetController(std::string_view registeredName) {
  auto c = AnimatorController::Find(registeredName);
  if (!c) {
    Log::Errorf("Animator on \"{}\": no animator controller is registered as \"{}\"", gameObject().name(),
                registeredName);
    return false;
  }
  SetController(std::move(c));
  return true;
}

void Animator::Rebind() { Bind(); }

// Throws away all run-time state: parameters return to their defaults, requests and transitions
// are dropped, and every layer begins its default state with new script objects. States left this
// way get no OnStateExit.
void Animator::Bind() {
  // Evaluate copies this number into its guard, so raising it marks an update in progress as
  // belonging to the old binding.
  ++generation_;
  values_.clear();
  // The script that caused this rebind may itself live in these layers. Moving them aside keeps it
  // alive until the outermost Evaluate ends.
  if (evaluating_) retired_.push_back(std::move(layers_));
  layers_.clear();
  if (!controller_) return;
  // Kept in the controller's parameter order, so one index serves both lists.
  for (const auto& p : controller_->parameters()) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  const auto& layers = controller_->layers();
  layers_.resize(layers.size());
  for (size_t l = 0; l < layers.size(); ++l) {
    Layer& L = layers_[l];
    // The first layer has full weight whatever default its data gives.
    L.weight = l == 0 ? 1.0f : layers[l].defaultWeight;
    L.current = MakePlaying(static_cast<int>(l), layers[l].defaultState, 0.0);
    // Enter is left for the next update, so no script runs inside Bind.
    L.enterPending = true;
    L.scripts.resize(layers[l].states.size());
    for (size_t s = 0; s < layers[l].states.size(); ++s)
      for (const auto& entry : layers[l].states[s].scripts) {
        // Each animator makes its own script objects, so scripts may keep state without sharing it
        // through the controller.
        auto script = StateScripts::Create(entry.name);
        if (!script) continue;  // unregistered since the controller loaded
        script->Configure(entry.params);
        L.scripts[s].push_back(std::move(script));
      }
  }
}

// ---- parameters ----------------------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, const std::string& line) const {
  // The key is compared rather than the text, which keeps a bad call made every frame from filling
  // the log. Bind does not clear the list, so a rebind does not repeat the warnings.
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Log::Warning(line);
}

// Turns a parameter id into an index for values_, or -1 after a warning. The flags name the types
// the caller accepts; the name only serves the log text, and the id stands in for it when it is
// empty.
int Animator::Resolve(int id, std::string_view name, bool asFloat, bool asInt, bool asBool, bool asTrigger) const {
  auto label = [&] { return name.empty() ? std::to_string(id) : "\"" + std::string(name) + "\""; };
  if (!controller_) {
    WarnOnce("controller", "Animator on \"" + gameObject().name() + "\" has no controller");
    return -1;
  }
  int index = controller_->FindParameter(id);
  if (index < 0) {
    WarnOnce("param " + label(), "Animator on \"" + gameObject().name() + "\": parameter " + label() + " does not exist");
    return -1;
  }
  auto type = controller_->parameters()[index].type;
  bool ok = (type == AnimatorParameterType::Float && asFloat) || (type == AnimatorParameterType::Int && asInt) ||
            (type == AnimatorParameterType::Bool && asBool) || (type == AnimatorParameterType::Trigger && asTrigger);
  if (!ok) {
    WarnOnce("type " + label(), "Animator on \"" + gameObject().name() + "\": parameter " + label() + " has another type");
    return -1;
  }
  return index;
}

void Animator::SetBool(int id, bool v, std::string_view name) {
  // Triggers are accepted too, since both types keep their value in the b field.
  if (int i = Resolve(id, name, false, false, true, true); i >= 0) values_[i].b = v;
}
bool Animator::GetBool(int id, std::string_view name) const {
  int i = Resolve(id, name, false, false, true, true);
  return i >= 0 && values_[i].b;
}
void Animator::SetFloat(int id, float v, std::string_view name) {
  if (int i = Resolve(id, name, true, false, false, false); i >= 0) values_[i].f = v;
}
float Animator::GetFloat(int id, std::string_view name) const {
  int i = Resolve(id, name, true, false, false, false);
  // An Int parameter is not converted: asking for it as a float warns and gives 0.
  return i >= 0 ? values_[i].f : 0.0f;
}
void Animator::SetInteger(int id, int v, std::string_view name) {
  if (int i = Resolve(id, name, false, true, false, false); i >= 0) values_[i].i = v;
}
int Animator::GetInteger(int id, std::string_view name) const {
  int i = Resolve(id, name, false, true, false, false);
  return i >= 0 ? values_[i].i : 0;
}
void Animator::SetTriggerValue(int id, bool v, std::string_view name) {
  if (int i = Resolve(id, name, false, false, false, true); i >= 0) values_[i].b = v;
}

bool Animator::HasParameter(int id) const { return controller_ && controller_->FindParameter(id) >= 0; }
int Animator::parameterCount() const { return controller_ ? static_cast<int>(controller_->parameters().size()) : 0; }

// ---- requests ------------------------------------------------------------------------------

void Animator::Enqueue(int layer, int stateHash, std::string_view nameForLog, Request r) {
  const std::string& who = gameObject().name();
  if (!controller_) {
    WarnOnce("controller", "Animator on \"" + who + "\" has no controller");
    return;
  }
  if (layer >= layerCount()) {
    WarnOnce("layer " + std::to_string(layer), "Animator on \"" + who + "\": no layer " + std::to_string(layer));
    return;
  }
  // A negative layer searches all layers in order, and the first one that has the state takes the
  // request.
  int first = layer < 0 ? 0 : layer, last = layer < 0 ? layerCount() - 1 : layer;
  for (int l = first; l <= last; ++l) {
    int s = controller_->FindState(l, stateHash);
    if (s < 0) continue;
    r.state = s;
    // A layer has one request slot, so of several calls before its next update the last one wins.
    layers_[l].request = r;
    return;
  }
  std::string label = nameForLog.empty() ? std::to_string(stateHash) : "\"" + std::string(nameForLog) + "\"";
  WarnOnce("state " + label, "Animator on \"" + who + "\": state " + label + " could not be found");
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Enqueue(layer, StringToHash(stateName), stateName, {Request::Play, -1, normalizedTime, 0, false});
}
void Animator::Play(int stateHash, int layer, float normalizedTime) {
  Enqueue(layer, stateHash, {}, {Request::Play, -1, normalizedTime, 0, false});
}
void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer, float offset) {
  // The final true marks the duration as a fraction of the length of the state being left;
  // CrossFadeInFixedTime passes false for plain seconds.
  Enqueue(layer, StringToHash(stateName), stateName,
          {Request::CrossFade, -1, offset, std::max(0.0f, normalizedDuration), true});
}
void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer, float offset) {
  Enqueue(layer, StringToHash(stateName), stateName, {Request::CrossFade, -1, offset, std::max(0.0f, seconds), false});
}

// ---- queries -------------------------------------------------------------------------------

Animator::Playing Animator::MakePlaying(int layer, int state, double time) const {
  Playing p;
  p.state = state;
  // Equal times make an empty window until the first Advance, and fresh makes that first window
  // include its starting point.
  p.time = p.prevTime = time;
  p.fresh = true;
  // One mark per event for those sent once per entry. A new Playing has them all clear, so
  // entering the state again allows them again.
  p.sent.assign(controller_->layers()[layer].states[state].events.size(), 0);
  return p;
}

const AnimatorState& Animator::StateOf(int layer, const Playing& p) const {
  return controller_->layers()[layer].states[p.state];
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
  AnimatorStateInfo info;
  if (p.state < 0) return info;
  const AnimatorState& st = StateOf(layer, p);
  info.fullPathHash = st.fullPathHash;
  info.shortNameHash = st.nameHash;
  info.tagHash = st.tagHash;
  // Not wrapped on loops: 2.25 means a quarter of the way through the third pass.
  info.normalizedTime = static_cast<float>(p.time);
  // Seconds for one pass at the state's own speed: length 1 at speed 2 gives 0.5. The animator's
  // speed is not counted.
  info.length = st.speed > 0 ? st.length / st.speed : st.length;
  info.speed = st.speed;
  info.loop = st.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return Info(layer, layers_[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (!IsInTransition(layer)) return {};
  return Info(layer, layers_[layer].next);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
  if (!IsInTransition(layer)) return {};
  const Layer& L = layers_[layer];
  AnimatorTransitionInfo t;
  t.destinationFullPathHash = StateOf(layer, L.next).fullPathHash;
  t.duration = L.transDuration;
  // A fade without length reports itself complete, which also avoids dividing by zero.
  t.normalizedTime = L.transDuration > 0 ? static_cast<float>(std::min(1.0, L.transElapsed / L.transDuration)) : 1.0f;
  return t;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].inTransition;
}

bool Animator::IsNextStateSame(int layer) const {
  return IsInTransition(layer) && layers_[layer].next.state == layers_[layer].current.state;
}

bool Animator::HasState(int layer, int stateHash) const {
  return controller_ && controller_->FindState(layer, stateHash) >= 0;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  return controller_ ? controller_->FindLayer(layerName) : -1;
}

std::string Animator::GetLayerName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return controller_->layers()[layer].name;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.0f;
  return layers_[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    WarnOnce("layer " + std::to_string(layer), "Animator on \"" + gameObject().name() + "\": no layer " + std::to_string(layer));
    return;
  }
  // Holds until the next Bind, which puts the starting weight back.
  layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

// ---- the update ----------------------------------------------------------------------------

void Animator::Evaluate(float dt) {
  if (!controller_) return;
  // Everything that can run outside code below reports back through this guard. It lives on the
  // stack, so it can still be read if the animator is destroyed.
  Guard g{liveness().get(), generation_};
  // A callback may evaluate this same animator again. Only the outermost call may clear the flag
  // and free the retired layers, because the outer frames still use them.
  const bool outer = !evaluating_;
  ++g_updating;
  evaluating_ = true;
  for (int l = 0; l < layerCount(); ++l)
    if (!UpdateLayer(l, std::max(0.0f, dt), g)) break;
  // Asks the guard first, because evaluating_ and retired_ are gone if a callback destroyed the
  // animator.
  if (g.life->alive && outer) {
    evaluating_ = false;
    retired_.clear();
  }
  if (--g_updating == 0) Parked().clear();
}

// False means a callback destroyed or rebound the animator, and the caller must return without
// touching its layers. Layers are looked up by index again after callbacks instead of keeping a
// reference across them.
bool Animator::UpdateLayer(int l, float dt, const Guard& g) {
  if (layers_[l].request.kind != Request::None && !ApplyRequest(l, g)) return false;
  if (layers_[l].enterPending) {
    layers_[l].enterPending = false;
    if (!CallScripts(l, layers_[l].current, Call::Enter, g)) return false;
  }
  if (layers_[l].inTransition) {
    // Both clocks advance before either state's Update scripts run, so those scripts see matching
    // times.
    if (!Advance(l, Slot::Current, dt, g) || !Advance(l, Slot::Next, dt, g)) return false;
    if (!CallScripts(l, layers_[l].current, Call::Update, g)) return false;
    if (layers_[l].inTransition && !CallScripts(l, layers_[l].next, Call::Update, g)) return false;
    Layer& L = layers_[l];
    if (!L.inTransition) return true;  // a script's Play ended it
    L.transElapsed += dt;
    // The small tolerance absorbs rounding in the summed steps, so a fade that should end on this
    // update does not last one more.
    if (L.transElapsed + 1e-6 >= L.transDuration) return FinishTransition(l, g);
    return true;
  }
  if (!Advance(l, Slot::Current, dt, g)) return false;
  if (!CallScripts(l, layers_[l].current, Call::Update, g)) return false;
  if (layers_[l].inTransition) return true;
  // Searched after the advance, because exit times are tested against the window this update just
  // covered.
  if (const AnimatorTransition* t = FindTransition(l)) return StartTransition(l, *t, g);
  return true;
}

bool Animator::ApplyRequest(int l, const Guard& g) {
  Layer& L = layers_[l];
  Request r = L.request;
  // Cleared before any script runs, so a Play made from a callback below is kept for the next
  // update instead of being wiped.
  L.request = {};
  if (L.enterPending && r.kind == Request::Play) {  // nothing has entered yet: just start elsewhere
    // The replaced state never had its Enter, so it gets no Exit. enterPending stays set, and
    // UpdateLayer sends the new state's Enter straight afterwards.
    L.current = MakePlaying(l, r.state, IsKeepTime(r.time) ? 0.0 : r.time);
    return true;
  }
  if (L.enterPending) {  // a fade needs a state to fade from
    L.enterPending = false;
    if (!CallScripts(l, L.current, Call::Enter, g)) return false;
  }
  if (r.kind == Request::Play) {
    // Calling Play every frame without a time therefore does not restart the state. An explicit
    // time does restart it, with Exit and Enter.
    if (IsKeepTime(r.time) && !L.inTransition && L.current.state == r.state) return true;
    // The old states are moved to locals and the layer is switched before any script is called, so
    // an Exit script that asks for the current state sees the new one.
    Playing oldCurrent = std::move(L.current), oldNext = std::move(L.next);
    bool hadNext = L.inTransition;
    L.inTransition = false;
    L.next = {};
    L.current = MakePlaying(l, r.state, IsKeepTime(r.time) ? 0.0 : r.time);
    if (!CallScripts(l, oldCurrent, Call::Exit, g)) return false;
    // The destination of a cut-off fade had its Enter when the fade began, so it is owed an Exit
    // as well.
    if (hadNext && !CallScripts(l, oldNext, Call::Exit, g)) return false;
    return CallScripts(l, layers_[l].current, Call::Enter, g);
  }
  // A fade still running is completed at once, so the new one starts from its destination and a
  // layer never blends more than two states.
  if (L.inTransition && !FinishTransition(l, g)) return false;
  Layer& M = layers_[l];
  if (IsKeepTime(r.time) && M.current.state == r.state) return true;
  AnimatorTransition t;
  t.destination = r.state;
  t.offset = IsKeepTime(r.time) ? 0.0f : r.time;
  float length = Info(l, M.current).length;
  // A normalised 0.25 from a state lasting 2 seconds makes a fade of 0.5 seconds.
  t.duration = r.normalizedDuration ? r.duration * length : r.duration;
  return StartTransition(l, t, g);
}

bool Animator::Advance(int l, Slot slot, float dt, const Guard& g) {
  Layer& L = layers_[l];
  Playing& p = slot == Slot::Current ? L.current : L.next;
  const AnimatorState& st = StateOf(l, p);
  p.prevTime = p.time;
  // Time counts passes, not seconds: 0.5 seconds at speed 2 in a state of length 4 adds 0.25. The
  // length must not be zero.
  p.time += static_cast<double>(dt) * st.speed / st.length;
  p.lastWindowInclusive = p.fresh;
  p.fresh = false;
  // Copied, because a receiver may change the layer while the events are still being sent.
  const double lo = p.prevTime, hi = p.time;
  const bool inclusive = p.lastWindowInclusive;
  for (size_t i = 0; i < st.events.size(); ++i) {
    const AnimationEvent& e = st.events[i];
    int n = Passes(lo, hi, inclusive, e.time, st.loop);
    if (n == 0) continue;
    if (e.oncePerEntry) {
      Playing& q = slot == Slot::Current ? layers_[l].current : layers_[l].next;
      if (q.sent[i]) continue;
      // Marked before sending, so an update started by the receiver does not send it again. A step
      // that spans several loops still sends it once.
      q.sent[i] = 1;
      n = 1;
    }
    // Other events are sent once per pass covered. All passes of one event go out before the next
    // event in the list, so a long step does not interleave them by time.
    for (int k = 0; k < n; ++k) {
      bool received = gameObject().SendMessage(e.message, e.argument);
      // Must come straight after the send: the receiver may have destroyed this animator, and the
      // warning below uses its members.
      if (!Ok(this, g)) return false;
      if (!received)
        WarnOnce("event " + e.message,
                 "Animation event \"" + e.message + "\" on \"" + gameObject().name() + "\" has no receiver");
    }
  }
  return true;
}

bool Animator::CallScripts(int l, const Playing& p, Call call, const Guard& g) {
  if (p.state < 0) return true;
  // Taken once before the calls, so every script on the state gets the same snapshot.
  AnimatorStateInfo info = Info(l, p);
  const size_t n = layers_[l].scripts[p.state].size();
  for (size_t i = 0; i < n; ++i) {
    StateMachineBehaviour* s = layers_[l].scripts[p.state][i].get();
    switch (call) {
      case Call::Enter: s->OnStateEnter(*this, info, l); break;
      case Call::Update: s->OnStateUpdate(*this, info, l); break;
      case Call::Exit: s->OnStateExit(*this, info, l); break;
    }
    if (!Ok(this, g)) return false;
  }
  return true;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  const auto& params = controller_->parameters();
  // All conditions must hold; a transition without any passes, leaving its exit time to decide.
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[c.parameter];
    bool isInt = params[c.parameter].type == AnimatorParameterType::Int;
    float number = isInt ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: holds = v.b; break;
      case AnimatorConditionMode::IfNot: holds = !v.b; break;
      case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
      case AnimatorConditionMode::Less: holds = number < c.threshold; break;
      // Equality compares the integer field with the threshold cut to a whole number, so 3.0
      // matches 3.
      case AnimatorConditionMode::Equals: holds = v.i == static_cast<int>(c.threshold); break;
      case AnimatorConditionMode::NotEqual: holds = v.i != static_cast<int>(c.threshold); break;
    }
    if (!holds) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const Playing& p, const AnimatorState& st, const AnimatorTransition& t) const {
  if (!t.hasExitTime) return true;
  // Stays true once reached, so the transition can wait here for its conditions.
  if (!st.loop) return p.time >= t.exitTime;
  // On a loop an exit time below 1 comes round every loop; a later one comes once.
  bool everyLoop = t.exitTime < 1.0f;
  // On a loop the exit time must fall inside this very update's window, and the conditions must
  // hold in the same update. For exit time 0.75 a window from 1.5 to 1.8 passes 1.75 and counts;
  // the next one, from 1.8 to 2.1, does not.
  return Passes(p.prevTime, p.time, p.lastWindowInclusive, t.exitTime, everyLoop) > 0;
}

const AnimatorTransition* Animator::FindTransition(int l) const {
  const AnimatorLayer& layer = controller_->layers()[l];
  const Playing& p = layers_[l].current;
  const AnimatorState& st = layer.states[p.state];
  for (const AnimatorTransition& t : layer.anyStateTransitions) {
    // Without this an Any State transition whose condition stays true would restart its own
    // destination again and again.
    if (t.destination == p.state && !t.canTransitionToSelf) continue;
    if (ExitTimeReached(p, st, t) && ConditionsHold(t)) return &t;
  }
  // List order is priority: the first transition that holds wins.
  for (const AnimatorTransition& t : st.transitions)
    if (ExitTimeReached(p, st, t) && ConditionsHold(t)) return &t;
  return nullptr;
}

bool Animator::StartTransition(int l, AnimatorTransition t, const Guard& g) {
  // Uses up only the triggers this transition names. Other set triggers stay set until a
  // transition that names them starts or they are reset.
  for (const AnimatorCondition& c : t.conditions)
    if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter].b = false;
  Layer& L = layers_[l];
  L.next = MakePlaying(l, t.destination, t.offset);
  L.inTransition = true;
  L.transElapsed = 0;
  L.transDuration = t.duration;
  if (!CallScripts(l, layers_[l].next, Call::Enter, g)) return false;
  // Checked again because the Enter scripts have just run and may have changed the layer.
  if (layers_[l].inTransition && layers_[l].transDuration <= 0) return FinishTransition(l, g);
  return true;
}

bool Animator::FinishTransition(int l, const Guard& g) {
  Layer& L = layers_[l];
  L.inTransition = false;
  Playing old = std::move(L.current);
  // The destination keeps its time, its first-window flag and its sent marks, so it plays on
  // without a second Enter or repeated events.
  L.current = std::move(L.next);
  L.next = {};
  // Sent after the switch, so queries made in OnStateExit already report the new current state and
  // no transition.
  return CallScripts(l, old, Call::Exit, g);
}

}  // namespace engine
