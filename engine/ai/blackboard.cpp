/*
 * Stores variables in a flat list searched by exact name; Set overwrites a match before it would
 * append, so a name has one entry at most.
 */
#include "engine/ai/blackboard.h"

namespace engine {

void Blackboard::Set(std::string_view name, BlackboardValue value) {
  for (Var& v : vars_)
    if (v.name == name) {
      v.value = std::move(value);
      return;
    }
  vars_.push_back({std::string(name), std::move(value)});
}

const BlackboardValue* Blackboard::Find(std::string_view name) const {
  for (const Var& v : vars_)
    if (v.name == name) return &v.value;
  return nullptr;
}

BlackboardType Blackboard::TypeOf(std::string_view name) const {
  const BlackboardValue* v = Find(name);
  if (!v) return BlackboardType::None;
  // Works because the enum lists its values in the variant's order, so index 3, Vector3, becomes
  // Vector.
  return static_cast<BlackboardType>(v->index());
}

GameObject* Blackboard::Object(std::string_view name) const {
  const Ref<GameObject>* r = GetIf<Ref<GameObject>>(name);
  return r ? r->get() : nullptr;
}

}  // namespace engine
