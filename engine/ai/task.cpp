/*
 * Keeps two process-wide tables, actions and conditions, from registered name to callable, and
 * resolves a leaf's parameters while it runs. The typed getters try a blackboard variable first
 * through VarName, and those with a fallback then try the literal found by Param. A name must be
 * registered before it is looked up, since MakeAction and FindCondition return null for an unknown
 * one.
 */
#include "engine/ai/task.h"

#include <map>

namespace engine {

namespace {

struct Registry {
  std::map<std::string, BehaviourTasks::ActionFactory, std::less<>> actions;
  std::map<std::string, BehaviourTasks::ConditionFn, std::less<>> conditions;
};

// Built on the first call, so registering from another file's static initialisers works whatever
// order they run in.
Registry& Tasks() {
  static Registry r;
  return r;
}

class FnTask final : public Task {
 public:
  explicit FnTask(std::shared_ptr<const BehaviourTasks::ActionFn> fn) : fn_(std::move(fn)) {}
  TaskStatus OnUpdate(TaskContext& ctx) override { return (*fn_)(ctx); }

 private:
  std::shared_ptr<const BehaviourTasks::ActionFn> fn_;  // shared: re-registering keeps running trees valid
};

}  // namespace

std::string_view ToString(TaskStatus s) {
  switch (s) {
    case TaskStatus::Success: return "Success";
    case TaskStatus::Failure: return "Failure";
    case TaskStatus::Running: return "Running";
  }
  return "?";
}

const nlohmann::json* TaskContext::Param(std::string_view key) const {
  if (!params_.is_object()) return nullptr;
  auto it = params_.find(key);
  return it == params_.end() ? nullptr : &*it;
}

const std::string* TaskContext::VarName(std::string_view key) const {
  const nlohmann::json* p = Param(key);
  if (!p || !p->is_object()) return nullptr;
  auto it = p->find("var");
  // get_ptr points into the params document, so the name is not copied and stays valid only as
  // long as that document does.
  return it != p->end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// Once the parameter has the {"var": name} form the literal branch is not reached: a variable that
// is missing or of another type, say a Bool, gives the fallback. An integer literal such as 3 is
// accepted and read as 3.0.
float TaskContext::Number(std::string_view key, float fallback) const {
  if (const std::string* var = VarName(key)) {
    const float* v = blackboard_.Number(*var);
    return v ? *v : fallback;
  }
  const nlohmann::json* p = Param(key);
  return p && p->is_number() ? p->get<float>() : fallback;
}

bool TaskContext::Bool(std::string_view key, bool fallback) const {
  if (const std::string* var = VarName(key)) {
    const bool* v = blackboard_.Bool(*var);
    return v ? *v : fallback;
  }
  const nlohmann::json* p = Param(key);
  return p && p->is_boolean() ? p->get<bool>() : fallback;
}

Vector3 TaskContext::Vector(std::string_view key, const Vector3& fallback) const {
  if (const std::string* var = VarName(key)) {
    const Vector3* v = blackboard_.Vector(*var);
    return v ? *v : fallback;
  }
  const nlohmann::json* p = Param(key);
  // Exactly three numbers are needed; [1, 2] or [1, 2, "x"] gives the whole fallback, not a partly
  // filled vector.
  if (!p || !p->is_array() || p->size() != 3) return fallback;
  for (const auto& c : *p)
    if (!c.is_number()) return fallback;
  return {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>()};
}

std::string TaskContext::Text(std::string_view key, std::string_view fallback) const {
  if (const std::string* var = VarName(key)) {
    const std::string* v = blackboard_.Text(*var);
    return v ? *v : std::string(fallback);
  }
  const nlohmann::json* p = Param(key);
  return p && p->is_string() ? p->get<std::string>() : std::string(fallback);
}

GameObject* TaskContext::Object(std::string_view key) const {
  const std::string* var = VarName(key);
  return var ? blackboard_.Object(*var) : nullptr;
}

const ObjectList* TaskContext::Objects(std::string_view key) const {
  const std::string* var = VarName(key);
  return var ? blackboard_.Objects(*var) : nullptr;
}

void BehaviourTasks::RegisterAction(std::string name, ActionFactory factory) {
  Tasks().actions[std::move(name)] = std::move(factory);
}

void BehaviourTasks::RegisterActionFn(std::string name, ActionFn fn) {
  auto shared = std::make_shared<const ActionFn>(std::move(fn));
  // Each task the factory makes holds the same function through the shared pointer, so state
  // captured in it is common to every leaf using the name.
  RegisterAction(std::move(name), [shared] { return std::make_unique<FnTask>(shared); });
}

void BehaviourTasks::RegisterCondition(std::string name, ConditionFn fn) {
  Tasks().conditions[std::move(name)] = std::move(fn);
}

bool BehaviourTasks::HasAction(std::string_view name) { return Tasks().actions.contains(name); }
bool BehaviourTasks::HasCondition(std::string_view name) { return Tasks().conditions.contains(name); }

std::unique_ptr<Task> BehaviourTasks::MakeAction(std::string_view name) {
  auto it = Tasks().actions.find(name);
  return it == Tasks().actions.end() ? nullptr : it->second();
}

const BehaviourTasks::ConditionFn* BehaviourTasks::FindCondition(std::string_view name) {
  auto it = Tasks().conditions.find(name);
  // Points into the map, whose entries stay put when others are added; Clear makes the pointer
  // dangle, and re-registering the name changes the function behind it.
  return it == Tasks().conditions.end() ? nullptr : &it->second;
}

void BehaviourTasks::Clear() {
  Tasks().actions.clear();
  Tasks().conditions.clear();
}

}  // namespace engine
