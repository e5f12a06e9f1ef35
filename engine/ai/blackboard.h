// Blackboard: the named variables of one behaviour-tree instance — numbers, flags, vectors,
// object references, lists of objects and texts. Game code and the tree's tasks read and write
// them by name; a tree document declares its variables with their starting values. Object
// values are weak references, so a destroyed object reads as absent.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

using ObjectList = std::vector<Ref<GameObject>>;
using BlackboardValue = std::variant<std::monostate, float, bool, Vector3, Ref<GameObject>, ObjectList, std::string>;

enum class BlackboardType { None, Number, Bool, Vector, Object, Objects, Text };

class Blackboard {
 public:
  // Replaces the variable's value (a new name is added).
  void Set(std::string_view name, BlackboardValue value);
  void SetNumber(std::string_view name, float v) { Set(name, v); }
  void SetBool(std::string_view name, bool v) { Set(name, v); }
  void SetVector(std::string_view name, const Vector3& v) { Set(name, v); }
  void SetObject(std::string_view name, GameObject* go) { Set(name, Ref<GameObject>(go)); }
  void SetObjects(std::string_view name, ObjectList list) { Set(name, std::move(list)); }

  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  BlackboardType TypeOf(std::string_view name) const;
  // Null when the variable is missing or holds another type.
  const float* Number(std::string_view name) const { return GetIf<float>(name); }
  const bool* Bool(std::string_view name) const { return GetIf<bool>(name); }
  const Vector3* Vector(std::string_view name) const { return GetIf<Vector3>(name); }
  GameObject* Object(std::string_view name) const;
  const ObjectList* Objects(std::string_view name) const { return GetIf<ObjectList>(name); }
  const std::string* Text(std::string_view name) const { return GetIf<std::string>(name); }

  size_t size() const { return vars_.size(); }

 private:
  struct Var {
    std::string name;
    BlackboardValue value;
  };
  const BlackboardValue* Find(std::string_view name) const;
  template <class T>
  const T* GetIf(std::string_view name) const {
    const BlackboardValue* v = Find(name);
    return v ? std::get_if<T>(v) : nullptr;
  }
  std::vector<Var> vars_;  // few per tree: a flat list beats a map
};

}  // namespace engine
