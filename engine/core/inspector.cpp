/*
 * Holds three tables of callbacks, for printing state, setting single keys and running commands,
 * and dispatches console requests to them by name. Modules register first; a later request looks
 * up its name and forwards the arguments. Unknown names don't throw: Print gives a null JSON
 * value, Set and RunCommand a message.
 */
#include "engine/core/inspector.h"

#include <map>

namespace engine {
namespace {
// std::less<> allows lookup by string_view without making a std::string.
struct Topics {
  std::map<std::string, Inspector::Printer, std::less<>> printers;
  std::map<std::string, Inspector::Setter, std::less<>> setters;
  std::map<std::string, Inspector::Command, std::less<>> commands;
};
Topics& T() {
  // Built on first use, so registering from another file's static initialiser works.
  static Topics t;
  return t;
}
}  // namespace

// Registering a topic again replaces its earlier printer.
void Inspector::RegisterPrint(std::string topic, Printer p) { T().printers[std::move(topic)] = std::move(p); }
void Inspector::RegisterSet(std::string topic, Setter s) { T().setters[std::move(topic)] = std::move(s); }
bool Inspector::HasPrint(std::string_view t) { return T().printers.find(t) != T().printers.end(); }
bool Inspector::HasSet(std::string_view t) { return T().setters.find(t) != T().setters.end(); }

nlohmann::json Inspector::Print(std::string_view topic, std::string_view arg) {
  auto it = T().printers.find(topic);
  return it == T().printers.end() ? nlohmann::json() : it->second(arg);
}

std::string Inspector::Set(std::string_view topic, std::string_view key, std::string_view value) {
  auto it = T().setters.find(topic);
  if (it == T().setters.end()) return "unknown set topic '" + std::string(topic) + "'";
  return it->second(key, value);
}

std::vector<std::string> Inspector::PrintTopics() {
  std::vector<std::string> out;
  // The map is ordered, so topics come out sorted by name.
  for (auto& [k, v] : T().printers) out.push_back(k);
  return out;
}

void Inspector::RegisterCommand(std::string name, Command c) { T().commands[std::move(name)] = std::move(c); }
bool Inspector::HasCommand(std::string_view name) { return T().commands.find(name) != T().commands.end(); }

std::string Inspector::RunCommand(const std::vector<std::string>& args) {
  if (args.empty()) return "no command";
  auto it = T().commands.find(args[0]);
  if (it == T().commands.end()) return "unknown command '" + args[0] + "'";
  return it->second(args);
}

}  // namespace engine
