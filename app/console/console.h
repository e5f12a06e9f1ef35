// The scenario console: runs commands against the live game and prints one JSON object per
// line on its output. Commands are separated by ';' or new lines; an argument with spaces is
// written in double quotes. A bad command or value prints one line naming it and ends the
// script with exit code 2; a failed `expect` ends it with exit code 1.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/console/script_input.h"

namespace app {

// What the console drives: the headless or the desktop runner.
class ConsoleHost {
 public:
  virtual ~ConsoleHost() = default;
  virtual void Step(int frames) = 0;        // run frames; stops early once the game quits
  virtual float frameTime() const = 0;      // seconds per frame in `run`
  virtual std::string Screenshot(const std::string& path) = 0;  // "" or what went wrong
};

enum class ConsoleStatus { Continue, Quit, Failed, BadCommand };

class Console {
 public:
  using Args = std::vector<std::string>;
  // A command handler: returns "" or an error message (a bad value: exit code 2).
  using Command = std::function<std::string(const Args&)>;
  // Longer runs are refused rather than wrapped into a frame count that means something else.
  static constexpr float kMaxRunSeconds = 86400.0f;
  static constexpr long kMaxFrames = 10'000'000;
  static constexpr float kMaxDragSeconds = 60.0f;

  Console(ConsoleHost& host, std::ostream& out, std::ostream& err);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Adds or replaces a command (later modules add theirs, e.g. `autopilot`).
  void Register(std::string name, Command c);
  ScriptInput& input() { return input_; }

  // Runs a whole script. Returns the status of the last command that ended it.
  ConsoleStatus Run(const std::string& script);
  int exitCode() const { return exitCode_; }

  // Splits a script into commands and their arguments (quotes group, ';' and '\n' separate).
  static std::vector<Args> Parse(const std::string& script, std::string* error);
  // Compares like `expect` does; returns "" when it holds or the reason it does not.
  static std::string Compare(const nlohmann::json& actual, const std::string& op, const std::string& expected);
  // Walks a dotted key ("hud.health", "objects.0.name") through a JSON value; null if absent.
  static nlohmann::json Lookup(const nlohmann::json& root, const std::string& path);

 private:
  ConsoleStatus RunOne(const Args& a);
  std::string CmdRun(const Args& a);
  std::string CmdFrames(const Args& a);
  std::string CmdClick(const Args& a);
  std::string CmdStick(const Args& a);
  std::string CmdTap(const Args& a);
  std::string CmdDrag(const Args& a);
  std::string CmdPrint(const Args& a);
  std::string CmdSet(const Args& a);
  ConsoleStatus CmdExpect(const Args& a);
  void DrainInput();

  ConsoleHost& host_;
  std::ostream& out_;
  std::ostream& err_;
  ScriptInput input_;
  std::map<std::string, Command> commands_;
  int exitCode_ = 0;
};

// Registers the console's built-in inspector topics: time, scene, objects.
void RegisterBuiltinTopics();

}  // namespace app
