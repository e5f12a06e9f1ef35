// What the scenario console can print and set, by topic. Modules and content register a
// topic ("profile", "session", "hud", "player"…) with a function that returns its state as a
// JSON object (keys named as in the game) and, optionally, a setter for single keys.
// Topics taking an argument (`print objects Enemy`) get it as `arg`. Modules may also add
// whole commands.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Inspector {
 public:
  using Printer = std::function<nlohmann::json(std::string_view arg)>;
  // Sets one key from its console text; returns "" on success or a message naming the problem.
  using Setter = std::function<std::string(std::string_view key, std::string_view value)>;

  static void RegisterPrint(std::string topic, Printer p);
  static void RegisterSet(std::string topic, Setter s);
  static bool HasPrint(std::string_view topic);
  static bool HasSet(std::string_view topic);
  static nlohmann::json Print(std::string_view topic, std::string_view arg = {});  // null if unknown
  static std::string Set(std::string_view topic, std::string_view key, std::string_view value);
  static std::vector<std::string> PrintTopics();

  // Console commands a module offers (`ads watch`): args[0] is the command's name; returns ""
  // or a message naming the problem.
  using Command = std::function<std::string(const std::vector<std::string>& args)>;
  static void RegisterCommand(std::string name, Command c);
  static bool HasCommand(std::string_view name);
  static std::string RunCommand(const std::vector<std::string>& args);
};

}  // namespace engine
