/*
 * Keeps one process-wide map from script name to factory: Register fills it, replacing an earlier
 * factory of the same name, and Create looks a name up and calls what it finds.
 */
#include "engine/animation/state_machine_behaviour.h"

#include <map>

namespace engine {

namespace {
// Built on first use, so a registration made during static initialisation finds the map ready.
std::map<std::string, StateScripts::Factory, std::less<>>& Factories() {
  static std::map<std::string, StateScripts::Factory, std::less<>> f;
  return f;
}
}  // namespace

void StateScripts::Register(std::string name, Factory factory) { Factories()[std::move(name)] = std::move(factory); }

bool StateScripts::Exists(std::string_view name) { return Factories().find(name) != Factories().end(); }

std::unique_ptr<StateMachineBehaviour> StateScripts::Create(std::string_view name) {
  auto it = Factories().find(name);
  if (it == Factories().end()) return nullptr;
  return it->second();
}

void StateScripts::Clear() { Factories().clear(); }

}  // namespace engine
