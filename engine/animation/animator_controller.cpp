// Controller documents, checked once at load. The shape (unknown keys are errors):
//
// {
//   "parameters": [ {"name": "Walk", "type": "bool", "default": false},     // float|int|bool|trigger
//                   {"name": "Fly", "type": "trigger"} ],
//   "layers": [ {
//     "name": "Base Layer", "weight": 1, "default": "Idle",                 // default: first state
//     "states": [ {
//       "name": "Idle", "length": 1.2, "speed": 1, "loop": true, "tag": "",  // length in seconds
//       "scripts": ["Idle", {"name": "Swim", "params": {}}],
//       "events": [ {"time": 0.5, "message": "Footstep", "int": 1, "oncePerEntry": false} ],
//       "transitions": [ {"to": "Walk", "conditions": [ {"param": "Walk", "mode": "true"} ],
//                         "exitTime": 0.9, "duration": 0.1, "offset": 0} ]
//     } ],
//     "anyState": [ {"to": "GetHit", "conditions": [ {"param": "GetHit", "mode": "true"} ],
//                    "canTransitionToSelf": false} ]
//   } ]
// }
//
// Condition modes: bool "true"/"false"; trigger "true" (the default); float "greater"/"less";
// int "greater"/"less"/"equals"/"notEqual"; float and int take a "value". A transition has
// conditions, an "exitTime", or both; "duration" is seconds of cross-fade.
#include "engine/animation/animator_controller.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>

#include "engine/animation/state_machine_behaviour.h"
#include "engine/animation/string_hash.h"
#include "engine/core/log.h"

namespace engine {

using nlohmann::json;

namespace {

// Carries a finished message from Fail up to AnimatorController::Parse, which turns it into a
// result.
struct ParseError {
  std::string message;
};

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

// Checks a document and fills the controller in place. The first problem ends the parse by
// exception and leaves the controller half filled, so the caller has to drop it, as
// AnimatorController::Parse does.
class ControllerParser {
 public:
  explicit ControllerParser(AnimatorController& c) : c_(c) {}

  void Parse(const json& doc) {
    if (!doc.is_object()) Fail("the document is not a JSON object");
    CheckKeys(doc, {"parameters", "layers"});
    // Parameters are optional but must be read before the layers, because conditions look them up
    // in the controller while the layers are parsed.
    if (doc.contains("parameters")) {
      const json& params = Array(doc, "parameters");
      for (size_t i = 0; i < params.size(); ++i) {
        Scope s(*this, "parameter " + std::to_string(i));
        ParseParameter(params[i]);
      }
    }
    // Tested first for a clear message; Array would otherwise fail with the JSON library's own
    // error.
    if (!doc.contains("layers")) Fail("\"layers\" is missing");
    const json& layers = Array(doc, "layers");
    if (layers.empty()) Fail("\"layers\" is empty");
    for (size_t i = 0; i < layers.size(); ++i) {
      Scope s(*this, "layer " + std::to_string(i));
      ParseLayer(layers[i]);
    }
  }

 private:
  // Names the part being parsed for as long as the object lives. Fail builds its text before it
  // throws, so the pops during unwinding don't shorten the message.
  struct Scope {
    Scope(ControllerParser& p, std::string where) : p(p) { p.where_.push_back(std::move(where)); }
    ~Scope() { p.where_.pop_back(); }
    ControllerParser& p;
  };

  // Joins the open scopes in front of the message, for example: layer 0 "Base Layer", state
  // "Idle", event 2: the message is empty. With no scope open the message stands alone.
  [[noreturn]] void Fail(const std::string& what) const {
    std::string at;
    for (const auto& w : where_) at += w + ", ";
    // Turns the last ", " into ": ".
    if (!at.empty()) at.replace(at.size() - 2, 2, ": ");
    throw ParseError{at + what};
  }

  // An unknown key is an error so that a misspelt optional key doesn't quietly fall back to its
  // default.
  void CheckKeys(const json& obj, std::initializer_list<std::string_view> allowed) const {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool known = false;
      for (auto a : allowed) known = known || it.key() == a;
      if (!known) Fail("unknown key " + Quote(it.key()));
    }
  }

  const json& Object(const json& v) const {
    if (!v.is_object()) Fail("expected a JSON object");
    return v;
  }
  const json& Array(const json& obj, const char* key) const {
    // at() throws a json::exception when the key is absent, so callers test optional keys with
    // contains() first.
    const json& v = obj.at(key);
    if (!v.is_array()) Fail(Quote(key) + " must be an array");
    return v;
  }
  std::string String(const json& obj, const char* key, bool required, std::string def = {}) const {
    if (!obj.contains(key)) {
      if (required) Fail(Quote(key) + " is missing");
      // Reached just for optional keys; a required one has already failed, so its default plays no
      // part.
      return def;
    }
    if (!obj.at(key).is_string()) Fail(Quote(key) + " must be a string");
    return obj.at(key).get<std::string>();
  }
  float Number(const json& obj, const char* key, float def, float lo, float hi, bool required = false) const {
    if (!obj.contains(key)) {
      if (required) Fail(Quote(key) + " is missing");
      return def;
    }
    const json& v = obj.at(key);
    if (!v.is_number()) Fail(Quote(key) + " must be a number");
    double d = v.get<double>();
    // Checked as a double, before narrowing, so the message shows the value as written. Both
    // limits are allowed values.
    if (!std::isfinite(d) || d < lo || d > hi) {
      std::ostringstream o;
      o << Quote(key) << " is " << d << ", outside " << lo << ".." << hi;
      Fail(o.str());
    }
    return static_cast<float>(d);
  }
  bool Bool(const json& obj, const char* key, bool def) const {
    if (!obj.contains(key)) return def;
    // Numbers are not taken as booleans: 0 or 1 is an error.
    if (!obj.at(key).is_boolean()) Fail(Quote(key) + " must be true or false");
    return obj.at(key).get<bool>();
  }

  void ParseParameter(const json& v) {
    Object(v);
    CheckKeys(v, {"name", "type", "default"});
    AnimatorParameter p;
    p.name = String(v, "name", true);
    if (p.name.empty()) Fail("the name is empty");
    // Adds the name to the label of the caller's Scope, so later errors read: parameter 0 "Walk".
    // A Scope must therefore be open whenever this is called.
    where_.back() += " " + Quote(p.name);
    p.nameHash = StringToHash(p.name);
    // Hashes are compared, since FindParameter looks up by hash alone. Two different names with
    // the same hash are refused as well.
    for (const auto& q : c_.parameters_)
      if (q.nameHash == p.nameHash) Fail("the name is used twice");
    std::string type = String(v, "type", true);
    if (type == "float") p.type = AnimatorParameterType::Float;
    else if (type == "int") p.type = AnimatorParameterType::Int;
    else if (type == "bool") p.type = AnimatorParameterType::Bool;
    else if (type == "trigger") p.type = AnimatorParameterType::Trigger;
    else Fail("unknown type " + Quote(type) + " (float, int, bool or trigger)");
    // Without a default the parameter keeps the initial value of its type's struct field.
    if (v.contains("default")) {
      const json& d = v.at("default");
      switch (p.type) {
        case AnimatorParameterType::Float:
          p.defaultFloat = Number(v, "default", 0, -1e30f, 1e30f);
          break;
        case AnimatorParameterType::Int:
          // A number written with a decimal point, such as 1.0, is refused too.
          if (!d.is_number_integer()) Fail("\"default\" must be an integer");
          p.defaultInt = d.get<int>();
          break;
        case AnimatorParameterType::Bool:
          p.defaultBool = Bool(v, "default", false);
          break;
        case AnimatorParameterType::Trigger:
          Fail("a trigger has no default");
      }
    }
    // The position in this list is the index that conditions store and Animator uses for its
    // values, so the order must not change afterwards.
    c_.parameters_.push_back(std::move(p));
  }

  void ParseLayer(const json& v) {
    Object(v);
    CheckKeys(v, {"name", "weight", "default", "states", "anyState"});
    AnimatorLayer layer;
    layer.name = String(v, "name", true);
    if (layer.name.empty()) Fail("the name is empty");
    // Extends the caller's label, as in ParseParameter, so errors in states and transitions name
    // the layer.
    where_.back() += " " + Quote(layer.name);
    for (const auto& l : c_.layers_)
      if (l.name == layer.name) Fail("the name is used twice");
    layer.defaultWeight = Number(v, "weight", 1.0f, 0.0f, 1.0f);
    if (!v.contains("states")) Fail("\"states\" is missing");
    const json& states = Array(v, "states");
    if (states.empty()) Fail("\"states\" is empty");

    // Names first, so transitions can point at states further down.
    for (size_t i = 0; i < states.size(); ++i) {
      // Labelled by number because the name is not known yet; the second pass uses the name.
      Scope s(*this, "state " + std::to_string(i));
      Object(states[i]);
      AnimatorState st;
      st.name = String(states[i], "name", true);
      if (st.name.empty()) Fail("the name is empty");
      st.nameHash = StringToHash(st.name);
      // Hash of "Layer.State", for example "Base Layer.Idle". It lets a request pick out a state
      // whose short name also occurs in another layer.
      st.fullPathHash = StringToHash(layer.name + "." + st.name);
      // Names need to be unique within one layer only. As with parameters, equal hashes count as
      // the same name.
      for (const auto& o : layer.states)
        if (o.nameHash == st.nameHash) Fail("the name " + Quote(st.name) + " is used twice");
      layer.states.push_back(std::move(st));
    }
    // The list of states no longer grows here, so the reference handed to ParseState stays valid.
    for (size_t i = 0; i < states.size(); ++i) {
      Scope s(*this, "state " + Quote(layer.states[i].name));
      ParseState(states[i], layer, layer.states[i]);
    }
    // front() is valid because an empty list was refused above.
    std::string def = String(v, "default", false, layer.states.front().name);
    layer.defaultState = StateIndex(layer, def);
    if (v.contains("anyState")) {
      Scope s(*this, "Any State");
      const json& ts = Array(v, "anyState");
      for (size_t i = 0; i < ts.size(); ++i) {
        Scope t(*this, "transition " + std::to_string(i));
        layer.anyStateTransitions.push_back(ParseTransition(ts[i], layer, true));
      }
    }
    // Added once complete, so the duplicate check above compares with finished layers and not with
    // this one.
    c_.layers_.push_back(std::move(layer));
  }

  // Matches the exact name within the given layer, so a transition can't lead into another layer.
  // Fail doesn't return, so no value is needed after it.
  int StateIndex(const AnimatorLayer& layer, const std::string& name) const {
    for (size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == name) return static_cast<int>(i);
    Fail("no state named " + Quote(name) + " in this layer");
  }

  void ParseState(const json& v, const AnimatorLayer& layer, AnimatorState& st) {
    // ParseLayer's first pass has already checked that this is an object and read its name.
    CheckKeys(v, {"name", "length", "speed", "loop", "tag", "scripts", "events", "transitions"});
    // Required, and kept above zero because Animator::Advance divides by it.
    st.length = Number(v, "length", 1.0f, 1e-4f, 1e6f, true);
    // 0 is allowed and holds the state at its start time. Negative speeds are refused, so time in
    // a state does not run backwards.
    st.speed = Number(v, "speed", 1.0f, 0.0f, 1e3f);
    st.loop = Bool(v, "loop", false);
    st.tag = String(v, "tag", false);
    // A state without a tag gets 0 instead of a hash.
    st.tagHash = st.tag.empty() ? 0 : StringToHash(st.tag);
    if (v.contains("scripts")) {
      const json& scripts = Array(v, "scripts");
      for (size_t i = 0; i < scripts.size(); ++i) {
        Scope s(*this, "script " + std::to_string(i));
        st.scripts.push_back(ParseScript(scripts[i]));
      }
    }
    if (v.contains("events")) {
      const json& events = Array(v, "events");
      for (size_t i = 0; i < events.size(); ++i) {
        Scope s(*this, "event " + std::to_string(i));
        st.events.push_back(ParseEvent(events[i]));
      }
    }
    if (v.contains("transitions")) {
      const json& ts = Array(v, "transitions");
      for (size_t i = 0; i < ts.size(); ++i) {
        Scope s(*this, "transition " + std::to_string(i));
        st.transitions.push_back(ParseTransition(ts[i], layer, false));
      }
    }
  }

  StateScriptSpec ParseScript(const json& v) {
    StateScriptSpec entry;
    // A bare string is the short form for a script without params.
    if (v.is_string()) {
      entry.name = v.get<std::string>();
    } else {
      Object(v);
      CheckKeys(v, {"name", "params"});
      entry.name = String(v, "name", true);
      if (v.contains("params")) entry.params = v.at("params");
    }
    // A trial instance, dropped on return, so an unknown name or bad params fail at load and not
    // when an Animator binds. The registration must therefore come before the controller is
    // parsed.
    auto probe = StateScripts::Create(entry.name);
    if (!probe) Fail("no state script is registered as " + Quote(entry.name));
    // Configure returns a description of what is wrong, or an empty string when it accepts the
    // params.
    std::string problem = probe->Configure(entry.params);
    if (!problem.empty()) Fail(Quote(entry.name) + ": " + problem);
    return entry;
  }

  AnimationEvent ParseEvent(const json& v) {
    Object(v);
    CheckKeys(v, {"time", "message", "int", "float", "string", "oncePerEntry"});
    AnimationEvent e;
    // A fraction of one pass; on a looping state the event comes round in each pass.
    e.time = Number(v, "time", 0, 0.0f, 1.0f, true);
    e.message = String(v, "message", true);
    if (e.message.empty()) Fail("the message is empty");
    // The event has a single argument slot, so a second kind would overwrite the first. They are
    // counted and refused below.
    int args = 0;
    if (v.contains("int")) {
      if (!v.at("int").is_number_integer()) Fail("\"int\" must be an integer");
      e.argument = v.at("int").get<int>();
      ++args;
    }
    if (v.contains("float")) {
      e.argument = Number(v, "float", 0, -1e30f, 1e30f);
      ++args;
    }
    if (v.contains("string")) {
      e.argument = String(v, "string", true);
      ++args;
    }
    if (args > 1) Fail("an event carries at most one of \"int\", \"float\", \"string\"");
    e.oncePerEntry = Bool(v, "oncePerEntry", false);
    return e;
  }

  AnimatorTransition ParseTransition(const json& v, const AnimatorLayer& layer, bool fromAnyState) {
    Object(v);
    // The self-transition switch is accepted on Any State transitions alone; on a state's own it
    // is an unknown key.
    if (fromAnyState) CheckKeys(v, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
    else CheckKeys(v, {"to", "conditions", "exitTime", "duration", "offset"});
    AnimatorTransition t;
    t.destination = StateIndex(layer, String(v, "to", true));
    // Recorded separately, because an exit time of 0 is valid and differs from having none.
    t.hasExitTime = v.contains("exitTime");
    // May be above 1: on a looping state 2.5 means halfway through the third pass, and it comes
    // once.
    t.exitTime = Number(v, "exitTime", 1.0f, 0.0f, 1e6f);
    t.duration = Number(v, "duration", 0.0f, 0.0f, 1e6f);
    // Where the destination starts, as a fraction of its own length: 0.5 enters it halfway.
    t.offset = Number(v, "offset", 0.0f, 0.0f, 1.0f);
    t.canTransitionToSelf = Bool(v, "canTransitionToSelf", true);
    if (v.contains("conditions")) {
      const json& cs = Array(v, "conditions");
      for (size_t i = 0; i < cs.size(); ++i) {
        Scope s(*this, "condition " + std::to_string(i));
        t.conditions.push_back(ParseCondition(cs[i]));
      }
    }
    // With neither, the transition would hold at each test and leave the state in its first
    // update.
    if (t.conditions.empty() && !t.hasExitTime)
      Fail("a transition needs conditions, an \"exitTime\" or both");
    return t;
  }

  AnimatorCondition ParseCondition(const json& v) {
    Object(v);
    CheckKeys(v, {"param", "mode", "value"});
    std::string name = String(v, "param", true);
    AnimatorCondition c;
    // Stored as an index, so testing a condition at run time needs no lookup.
    c.parameter = c_.FindParameter(StringToHash(name));
    if (c.parameter < 0) Fail("unknown parameter " + Quote(name));
    const AnimatorParameter& p = c_.parameters_[c.parameter];
    // Mode may be left out for a trigger, which has just one. For other types it is required, and
    // the "true" default is not used.
    std::string mode = String(v, "mode", p.type == AnimatorParameterType::Trigger ? false : true, "true");
    bool needsValue = false;
    // Ends the parse through Fail, so the code after a call to it does not run.
    auto bad = [&] { Fail("mode " + Quote(mode) + " does not apply to the parameter " + Quote(name)); };
    switch (p.type) {
      case AnimatorParameterType::Trigger:
        if (mode != "true") bad();
        c.mode = AnimatorConditionMode::If;
        break;
      case AnimatorParameterType::Bool:
        if (mode == "true") c.mode = AnimatorConditionMode::If;
        else if (mode == "false") c.mode = AnimatorConditionMode::IfNot;
        else bad();
        break;
      case AnimatorParameterType::Float:
        if (mode == "greater") c.mode = AnimatorConditionMode::Greater;
        else if (mode == "less") c.mode = AnimatorConditionMode::Less;
        else bad();
        needsValue = true;
        break;
      case AnimatorParameterType::Int:
        if (mode == "greater") c.mode = AnimatorConditionMode::Greater;
        else if (mode == "less") c.mode = AnimatorConditionMode::Less;
        else if (mode == "equals") c.mode = AnimatorConditionMode::Equals;
        else if (mode == "notEqual") c.mode = AnimatorConditionMode::NotEqual;
        else bad();
        needsValue = true;
        // Checked here because the threshold is kept as a float and cast back to int for equality:
        // 2.5 would otherwise act as 2. A missing value is reported by Number below.
        if (v.contains("value") && !v.at("value").is_number_integer()) Fail("\"value\" must be an integer");
        break;
    }
    if (needsValue) c.threshold = Number(v, "value", 0, -1e30f, 1e30f, true);
    else if (v.contains("value")) Fail("mode " + Quote(mode) + " takes no \"value\"");
    return c;
  }

  AnimatorController& c_;
  // Labels of the open scopes, outermost first.
  std::vector<std::string> where_;
};

namespace {
// Created on first use, so controllers can be registered during static initialisation in any
// order. std::less<> lets Find search with a string_view without building a string.
std::map<std::string, AnimatorController::Ptr, std::less<>>& Registry() {
  static std::map<std::string, AnimatorController::Ptr, std::less<>> r;
  return r;
}
}  // namespace

AnimatorController::LoadResult AnimatorController::Parse(const json& doc, std::string name) {
  auto c = std::make_shared<AnimatorController>();
  c->name_ = std::move(name);
  try {
    ControllerParser(*c).Parse(doc);
  } catch (const ParseError& e) {
    // A failed parse returns a null controller with the message; the half-filled one is released
    // here.
    return {nullptr, e.message};
  } catch (const json::exception& e) {
    // Catches errors the JSON library raises itself, such as a failed lookup or conversion, so
    // they also come back as a result.
    return {nullptr, e.what()};
  }
  return {std::move(c), {}};
}

AnimatorController::LoadResult AnimatorController::Register(std::string name, const json& doc) {
  // Parse gets a copy of the name because it is still needed for the error text and as the
  // registry key.
  LoadResult r = Parse(doc, name);
  if (!r) {
    r.error = "Animator controller " + Quote(name) + ": " + r.error;
    Log::Error(r.error);
    return r;
  }
  // An existing entry of this name is replaced; Animators already using the old controller keep it
  // through their shared pointer. A failed parse returns above and leaves the old entry in place.
  Registry()[std::move(name)] = r.controller;
  return r;
}

AnimatorController::LoadResult AnimatorController::Register(std::string name, std::string_view jsonText) {
  // The false turns off exceptions: broken text yields a discarded value, which is tested next.
  json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded()) {
    LoadResult r{nullptr, "Animator controller " + Quote(name) + ": not valid JSON"};
    Log::Error(r.error);
    return r;
  }
  return Register(std::move(name), doc);
}

AnimatorController::LoadResult AnimatorController::LoadFromFile(std::string name, const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    LoadResult r{nullptr, "Animator controller " + Quote(name) + ": can't read " + path};
    Log::Error(r.error);
    return r;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The explicit string_view selects the overload that takes text. The temporary string it points
  // to lives until the call has returned.
  return Register(std::move(name), std::string_view(text.str()));
}

AnimatorController::Ptr AnimatorController::Find(std::string_view name) {
  auto it = Registry().find(name);
  // An unknown name gives null with no log line; reporting it is left to the caller.
  return it == Registry().end() ? nullptr : it->second;
}

std::vector<std::string> AnimatorController::Names() {
  std::vector<std::string> out;
  // The map is ordered, so the names come out sorted.
  for (const auto& [n, c] : Registry()) out.push_back(n);
  return out;
}

// Only the registry's references go; an Animator that holds a controller keeps it alive.
void AnimatorController::Clear() { Registry().clear(); }

// Returns -1 when there is no match. The parser's duplicate check makes the first match the sole
// one.
int AnimatorController::FindParameter(int nameHash) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(int layer, int hash) const {
  // A negative layer finds nothing here; the search over all layers for -1 is done by
  // Animator::Enqueue.
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
  const auto& states = layers_[layer].states;
  // Either hash will do, so "Idle" and "Base Layer.Idle" find the same state. The first match in
  // document order is returned.
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
