// The leaves of a behaviour tree: actions and conditions that game code registers by name
// before it registers the trees that use them. A tree instance makes its own action objects
// (one per leaf), so an action may keep state between the ticks of a run; conditions are plain
// tests. Leaf parameters come from the tree document; a parameter written {"var": "name"}
// reads the blackboard variable of that name instead of a literal.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/ai/blackboard.h"

namespace engine {

enum class TaskStatus { Success, Failure, Running };
std::string_view ToString(TaskStatus s);

// What a leaf sees while it runs.
class TaskContext {
 public:
  TaskContext(GameObject& owner, Blackboard& blackboard, const nlohmann::json& params, float deltaTime, double time)
      : owner_(owner), blackboard_(blackboard), params_(params), deltaTime_(deltaTime), time_(time) {}

  GameObject& gameObject() const { return owner_; }
  Blackboard& blackboard() const { return blackboard_; }
  const nlohmann::json& params() const { return params_; }
  float deltaTime() const { return deltaTime_; }  // seconds since the tree's last tick
  double time() const { return time_; }           // seconds the tree has been ticked in all

  // A parameter as a literal or through {"var": name}; `fallback` when absent or of another type.
  float Number(std::string_view key, float fallback = 0.0f) const;
  bool Bool(std::string_view key, bool fallback = false) const;
  Vector3 Vector(std::string_view key, const Vector3& fallback = Vector3(0.0f)) const;
  std::string Text(std::string_view key, std::string_view fallback = {}) const;
  GameObject* Object(std::string_view key) const;         // through {"var": name} only
  const ObjectList* Objects(std::string_view key) const;  // through {"var": name} only

 private:
  const nlohmann::json* Param(std::string_view key) const;
  const std::string* VarName(std::string_view key) const;

  GameObject& owner_;
  Blackboard& blackboard_;
  const nlohmann::json& params_;
  float deltaTime_;
  double time_;
};

// An action leaf. OnStart runs when the leaf is entered, OnUpdate on that tick and every tick
// while it returns Running, OnEnd once when it finishes or when its parent aborts it
// (`aborted` true, status Failure).
class Task {
 public:
  virtual ~Task() = default;
  virtual void OnStart(TaskContext&) {}
  virtual TaskStatus OnUpdate(TaskContext& ctx) = 0;
  virtual void OnEnd(TaskContext&, TaskStatus, bool aborted) {}
};

class BehaviourTasks {
 public:
  using ActionFactory = std::function<std::unique_ptr<Task>()>;
  using ActionFn = std::function<TaskStatus(TaskContext&)>;
  using ConditionFn = std::function<bool(TaskContext&)>;

  static void RegisterAction(std::string name, ActionFactory factory);
  // A stateless action: the function is its OnUpdate.
  static void RegisterActionFn(std::string name, ActionFn fn);
  template <class T>
  static void RegisterAction(std::string name) {
    RegisterAction(std::move(name), [] { return std::make_unique<T>(); });
  }
  static void RegisterCondition(std::string name, ConditionFn fn);

  static bool HasAction(std::string_view name);
  static bool HasCondition(std::string_view name);
  static std::unique_ptr<Task> MakeAction(std::string_view name);  // null when unknown
  static const ConditionFn* FindCondition(std::string_view name);
  static void Clear();  // tests
};

}  // namespace engine
