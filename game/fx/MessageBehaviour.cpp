/*
 * Configure reads the switches and three message lists from JSON and answers with an empty string
 * or the first problem found. The state callbacks then walk those lists and give each item to
 * Deliver, which chooses the argument by type and sends it to the animated object. Timed items
 * also carry a sent mark, cleared on entry when onTime is set and raised by OnStateUpdate when the
 * item goes out.
 */
#include "game/fx/MessageBehaviour.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_state_info.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace game {
namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Indexed by the TypeMessage value, so the order must match the enum.
constexpr const char* kTypeNames[] = {"Void", "Bool", "Int", "Float", "String"};

// Controller settings are outside input: a wrong type is reported, not trusted.
std::string ReadItems(const nlohmann::json& params, const char* key, std::vector<MesssageItem>& out) {
  // An absent key leaves the list empty and counts as success. After a failure the list keeps the
  // items read before the bad one.
  out.clear();
  if (!params.contains(key)) return {};
  const nlohmann::json& list = params.at(key);
  if (!list.is_array()) return std::string(key) + " must be a list";
  for (const nlohmann::json& v : list) {
    if (!v.is_object()) return std::string(key) + " holds a non-object";
    MesssageItem item;
    // value() returns the default for an absent field but throws when a present one cannot be
    // converted; the catch turns that into the returned text.
    try {
      item.message = v.value("message", std::string());
      const int type = v.value("typeM", 0);
      // Checked before the cast because Deliver uses the type as an index into the five names
      // above.
      if (type < 0 || type > 4) return std::string(key) + ": typeM must be 0..4";
      item.typeM = static_cast<TypeMessage>(type);
      item.boolValue = v.value("boolValue", false);
      item.intValue = v.value("intValue", 0);
      item.floatValue = v.value("floatValue", 0.0f);
      item.stringValue = v.value("stringValue", std::string());
      item.time = v.value("time", 0.0f);
    } catch (const nlohmann::json::exception&) {
      return std::string(key) + ": a field has the wrong type";
    }
    out.push_back(std::move(item));
  }
  return {};
}

}  // namespace

void MessageBehaviour::RegisterScript() { engine::StateScripts::Register<MessageBehaviour>(kScriptName); }

std::string MessageBehaviour::Configure(const nlohmann::json& params) {
  // Null stands for no settings and succeeds with the members left as they are; any other
  // non-object is refused.
  if (!params.is_object()) return params.is_null() ? std::string() : "params must be an object";
  try {
    onEnter = params.value("onEnter", false);
    onExit = params.value("onExit", false);
    onTime = params.value("onTime", false);
    NormalizeTime = params.value("NormalizeTime", true);
    debug = params.value("debug", false);
  } catch (const nlohmann::json::exception&) {
    return "onEnter, onExit, onTime, NormalizeTime and debug are true or false";
  }
  // Stops at the first list with a problem; lists read before it have already been replaced.
  for (auto [key, list] : {std::pair{"onEnterMessage", &onEnterMessage}, std::pair{"onExitMessage", &onExitMessage},
                           std::pair{"onTimeMessage", &onTimeMessage}})
    if (std::string problem = ReadItems(params, key, *list); !problem.empty()) return problem;
  return {};
}

void MessageBehaviour::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  engine::Log::Info(fmt::format("{} {} {}", TrueFalse(onEnter), TrueFalse(onExit), TrueFalse(onTime)));
  if (onTime)
    for (MesssageItem& item : onTimeMessage) {
      // Without this reset an item sent during one visit to the state would stay silent on the
      // next.
      item.sent = false;
      engine::Log::Info("onEnterM.Active: " + item.message);
    }
  if (onEnter)
    for (const MesssageItem& item : onEnterMessage)
      if (!item.message.empty()) Deliver(animator, item);
}

void MessageBehaviour::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                                     int layerIndex) {
  if (animator.IsNextStateSame(layerIndex)) return;
  for (MesssageItem& item : onTimeMessage) {
    if (item.message.empty()) continue;
    engine::Log::Debug(fmt::format("NormalizeTime: {}", TrueFalse(NormalizeTime)));
    float t = stateInfo.normalizedTime;
    // Keeps only the position within the current loop: 2.3 becomes 0.3, so an item at 0.5 still
    // waits, while the raw 2.3 would send it at once. The fraction stays below 1, so an item timed
    // at 1 or later is not reached in this mode.
    if (NormalizeTime) t -= std::floor(t);
    if (t >= item.time && !item.sent) {
      // Marked before delivery, so the item already counts as sent while the receiver runs.
      item.sent = true;
      Deliver(animator, item);
    }
  }
}

void MessageBehaviour::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  if (onExit)
    for (const MesssageItem& item : onExitMessage)
      if (!item.message.empty()) Deliver(animator, item);
}

void MessageBehaviour::Deliver(engine::Animator& animator, const MesssageItem& item) const {
  engine::Log::Info(fmt::format("TypeMessage: {}", kTypeNames[static_cast<int>(item.typeM)]));
  engine::MessageArg arg;
  std::string shown;
  switch (item.typeM) {
    // The argument stays default-constructed and the debug line shows an empty value.
    case TypeMessage::Void: break;
    // Messages carry no bool: the receiver gets 1 or 0.
    case TypeMessage::Bool: arg = item.boolValue ? 1 : 0; shown = TrueFalse(item.boolValue); break;
    case TypeMessage::Int: arg = item.intValue; shown = std::to_string(item.intValue); break;
    case TypeMessage::Float: arg = item.floatValue; shown = fmt::format("{}", item.floatValue); break;
    case TypeMessage::String: arg = item.stringValue; shown = item.stringValue; break;
  }
  animator.gameObject().SendMessage(item.message, arg);
  if (debug)
    engine::Log::Info(fmt::format("<b>[Send Msg: {}->] [{}]</b> T:{:.3f}", item.message, shown, engine::Time::time()));
}

}  // namespace game
