/*
 * Carries out console scripts against the game: the text is parsed into commands, which run in
 * order until one fails, quits or the list ends. Commands that need time to pass queue input in
 * input_ or press a button, then have the host step frames; print, set and expect go through
 * engine::Inspector instead. Handlers return an error text, empty on success, which RunOne turns
 * into a status and a line on err_. JSON results go to out_, messages for people to err_, and
 * exitCode_ keeps the outcome of the command that ended the script.
 */
#include "app/console/console.h"

#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/inspector.h"
#include "engine/core/quote.h"
#include "engine/core/outside_input.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"

namespace app {
namespace {

// The whole string must be used up, so "1.5x" fails. The isfinite test turns down "inf", "nan" and
// values too large for a float, so callers' range checks never meet a NaN, which would slip
// through comparisons such as s < 0.
bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

// Stricter than strtol: from_chars takes no leading blank or plus sign, reports overflow through
// ec, and the ptr test refuses trailing text such as "12a". A minus sign is accepted, so callers
// check for negatives themselves.
bool ParseInt(const std::string& s, long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Topics whose first key is an argument of the printer (`print objects Enemy`).
const std::set<std::string, std::less<>> kTopicsWithArgument = {"objects"};
// Topics with an optional argument, and the one word it may be. Every other topic takes none, so
// a typo (`print hash part`) is refused instead of printing something else.
const std::map<std::string, std::string, std::less<>> kOptionalArgument = {{"hash", "parts"}};

std::string Usage(const std::string& cmd, const std::string& usage) { return cmd + ": usage: " + usage; }

}  // namespace

// The address of input_ is registered here and removed in the destructor, so the console must stay
// at one address for its whole life.
Console::Console(ConsoleHost& host, std::ostream& out, std::ostream& err) : host_(host), out_(out), err_(err) {
  engine::Input::PushSource(&input_);
  engine::EventSystem::Install();
}

Console::~Console() { engine::Input::RemoveSource(&input_); }

// Registering a name again replaces the earlier command. RunOne tests the built-in names first, so
// a command registered as "run" would not be reached.
void Console::Register(std::string name, Command c) { commands_[std::move(name)] = std::move(c); }

// Parsing finishes before anything runs, so an unterminated quote on the last line means that not
// even the first command is carried out. Exit codes are 2 for a bad command, 1 for a failed
// expectation and 0 for quit; a script that runs to its end leaves exitCode_ as it was.
ConsoleStatus Console::Run(const std::string& script) {
  std::string perr;
  auto cmds = Parse(script, &perr);
  if (!perr.empty()) {
    err_ << "crocodile: " << engine::Printable(perr) << "\n";
    exitCode_ = 2;
    return ConsoleStatus::BadCommand;
  }
  for (const auto& c : cmds) {
    ConsoleStatus s = RunOne(c);
    // Flushed after each command, so a reader at the other end of a pipe sees the output before
    // the next command starts.
    out_.flush();
    if (s == ConsoleStatus::Continue) continue;
    if (s == ConsoleStatus::BadCommand) exitCode_ = 2;
    if (s == ConsoleStatus::Failed) exitCode_ = 1;
    if (s == ConsoleStatus::Quit) exitCode_ = 0;
    return s;
  }
  return ConsoleStatus::Continue;
}

// Needs at least one token; Parse keeps that rule by dropping empty commands. Names resolve in a
// fixed order: built-in, registered, then Inspector commands.
ConsoleStatus Console::RunOne(const Args& a) {
  const std::string& cmd = a[0];
  std::string error;
  if (cmd == "quit") return ConsoleStatus::Quit;
  if (cmd == "expect") return CmdExpect(a);
  if (cmd == "run") error = CmdRun(a);
  else if (cmd == "frames") error = CmdFrames(a);
  else if (cmd == "click") error = CmdClick(a);
  else if (cmd == "stick") error = CmdStick(a);
  else if (cmd == "tap") error = CmdTap(a);
  else if (cmd == "drag") error = CmdDrag(a);
  else if (cmd == "print") error = CmdPrint(a);
  else if (cmd == "set") error = CmdSet(a);
  else if (cmd == "screenshot") {
    error = a.size() == 2 ? host_.Screenshot(a[1]) : Usage(cmd, "screenshot FILE");
  } else if (auto it = commands_.find(cmd); it != commands_.end()) {
    error = it->second(a);
  } else if (engine::Inspector::HasCommand(cmd)) {
    error = engine::Inspector::RunCommand(a);
  } else {
    error = "unknown command " + engine::Quote(cmd);
  }
  if (!error.empty()) {
    err_ << "crocodile: " << engine::Printable(error) << "\n";
    return ConsoleStatus::BadCommand;
  }
  // The game may ask to quit while a command steps it, so this is looked at after the command has
  // succeeded; an error takes precedence.
  if (engine::Engine::Get().quitRequested) return ConsoleStatus::Quit;
  return ConsoleStatus::Continue;
}

std::string Console::CmdRun(const Args& a) {
  float s = 0;
  if (a.size() != 2 || !ParseFloat(a[1], s) || s < 0 || s > kMaxRunSeconds)
    return Usage("run", "run SECONDS (a number from 0 to 86400)");
  // Rounds to the nearest whole frame: with a frame time of 0.02, 1 second is 50 frames, while
  // 0.005 seconds rounds to none.
  int frames = static_cast<int>(std::lround(s / host_.frameTime()));
  host_.Step(frames);
  return "";
}

std::string Console::CmdFrames(const Args& a) {
  long n = 0;
  if (a.size() != 2 || !ParseInt(a[1], n) || n < 0 || n > kMaxFrames)
    return Usage("frames", "frames N (a whole number from 0 to 10000000)");
  // The range check above comes first so that narrowing long to int cannot lose digits.
  host_.Step(static_cast<int>(n));
  return "";
}

std::string Console::CmdClick(const Args& a) {
  if (a.size() != 2) return Usage("click", "click NAME");
  engine::Button* b = engine::EventSystem::FindClickableButton(a[1]);
  if (!b) return "click: no shown, interactable button named " + engine::Quote(a[1]);
  {
    engine::Input::SourceScope asPlayerInput;  // recorded like a press by an input source
    b->Press();
  }
  // The scope has closed by now, so only the press itself counts as player input, not the frame
  // that follows it.
  host_.Step(1);
  return "";
}

std::string Console::CmdStick(const Args& a) {
  float x = 0, y = 0;
  if (a.size() != 3 || !ParseFloat(a[1], x) || !ParseFloat(a[2], y) || std::fabs(x) > 1 || std::fabs(y) > 1)
    return Usage("stick", "stick X Y (each in -1..1)");
  // Steps no frame, so a later command such as run or frames has to move the game on.
  input_.SetStick(x, y);
  return "";
}

std::string Console::CmdTap(const Args& a) {
  float x = 0, y = 0;
  if (a.size() != 3 || !ParseFloat(a[1], x) || !ParseFloat(a[2], y)) return Usage("tap", "tap X Y (screen pixels)");
  input_.Tap({x, y});
  DrainInput();
  return "";
}

std::string Console::CmdDrag(const Args& a) {
  float v[5];
  if (a.size() != 6) return Usage("drag", "drag X1 Y1 X2 Y2 SECONDS");
  for (int i = 0; i < 5; ++i)
    if (!ParseFloat(a[static_cast<size_t>(i) + 1], v[i])) return Usage("drag", "drag X1 Y1 X2 Y2 SECONDS");
  if (v[4] < 0 || v[4] > kMaxDragSeconds) return "drag: SECONDS must be from 0 to 60";
  // A drag of 0 seconds still gets one frame; 0.5 seconds at a frame time of 0.02 gets 25.
  int frames = std::max(1, static_cast<int>(std::lround(v[4] / host_.frameTime())));
  input_.Drag({v[0], v[1]}, {v[2], v[3]}, frames);
  DrainInput();
  return "";
}

// Steps as many frames as the gesture has queued, so tap and drag return only after those frames
// have run and the next command sees their effect.
void Console::DrainInput() {
  int n = input_.queuedFrames();
  host_.Step(n);
}

std::string Console::CmdPrint(const Args& a) {
  if (a.size() < 2 || a.size() > 3) return Usage("print", "print WHAT [ARG]");
  const std::string& topic = a[1];
  if (!engine::Inspector::HasPrint(topic)) {
    std::string known;
    for (auto& t : engine::Inspector::PrintTopics()) known += (known.empty() ? "" : ", ") + t;
    return "print: unknown topic " + engine::Quote(topic) + " (known: " + known + ")";
  }
  if (kTopicsWithArgument.count(topic)) {
    if (a.size() != 3) return Usage("print", "print " + topic + " ARG");
  } else if (a.size() == 3) {
    auto optional = kOptionalArgument.find(topic);
    if (optional == kOptionalArgument.end()) return Usage("print", "print " + topic);
    if (a[2] != optional->second) return Usage("print", "print " + topic + " [" + optional->second + "]");
  }
  nlohmann::json j = engine::Inspector::Print(topic, a.size() == 3 ? a[2] : std::string());
  out_ << j.dump() << "\n";
  return "";
}

std::string Console::CmdSet(const Args& a) {
  if (a.size() != 3) return Usage("set", "set WHAT.KEY VALUE");
  // Only the first dot separates, so "a.b.c" is topic "a" with key "b.c".
  size_t dot = a[1].find('.');
  if (dot == std::string::npos) return Usage("set", "set WHAT.KEY VALUE");
  std::string topic = a[1].substr(0, dot), key = a[1].substr(dot + 1);
  if (!engine::Inspector::HasSet(topic)) return "set: unknown topic " + engine::Quote(topic);
  std::string e = engine::Inspector::Set(topic, key, a[2]);
  if (!e.empty()) return "set " + engine::Printable(a[1], 80) + ": " + e;
  // Reached only when the value was accepted, so refused settings are not noted. The JSON array
  // keeps key and value apart even when they contain spaces.
  engine::OutsideInput::Noted("set", nlohmann::json::array({a[1], a[2]}).dump());
  return "";
}

// Follows a dotted path through objects by key and arrays by 0-based index, as in "list.2.name".
// Whatever cannot be followed gives JSON null, so a missing key and a stored null look the same to
// expect.
nlohmann::json Console::Lookup(const nlohmann::json& root, const std::string& path) {
  const nlohmann::json* cur = &root;
  size_t start = 0;
  // The <= lets a trailing dot produce one last empty part, which is looked up like any other key.
  while (start <= path.size()) {
    size_t dot = path.find('.', start);
    std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (cur->is_object()) {
      auto it = cur->find(part);
      if (it == cur->end()) return nullptr;
      cur = &*it;
    } else if (cur->is_array()) {
      long i = 0;
      if (!ParseInt(part, i) || i < 0 || static_cast<size_t>(i) >= cur->size()) return nullptr;
      cur = &(*cur)[static_cast<size_t>(i)];
    } else {
      return nullptr;
    }
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return *cur;
}

// Returns an empty string when the comparison holds, otherwise the reason it does not.
std::string Console::Compare(const nlohmann::json& actual, const std::string& op, const std::string& expectedText) {
  // Parsing without exceptions: 5 becomes a number and true a boolean, while text that is not JSON
  // is kept as a string by the next line.
  nlohmann::json expected = nlohmann::json::parse(expectedText, nullptr, false);
  if (expected.is_discarded()) expected = expectedText;  // a bare word is a string
  if (op == "contains") {
    if (actual.is_string() && expected.is_string())
      return actual.get<std::string>().find(expected.get<std::string>()) != std::string::npos ? "" : "does not contain";
    if (actual.is_array()) {
      for (auto& e : actual)
        if (e == expected) return "";
      return "does not contain";
    }
    return "is not a text or a list";
  }
  if (actual.is_number() && expected.is_number()) {
    double x = actual.get<double>(), y = expected.get<double>();
    // The tolerance is relative above 1 and absolute below: 2e-4 for an expected 200, 1e-6 for
    // 0.5. Strict < and > ignore it, so 200.0001 satisfies both == 200 and > 200.
    double eps = 1e-6 * std::max(1.0, std::fabs(y));
    bool ok = op == "==" ? std::fabs(x - y) <= eps
            : op == "!=" ? std::fabs(x - y) > eps
            : op == "<"  ? x < y
            : op == "<=" ? x <= y + eps
            : op == ">"  ? x > y
            : op == ">=" ? x >= y - eps
                         : false;
    return ok ? "" : "comparison does not hold";
  }
  // Reached unless both sides are numbers. Values of different types are simply unequal here, and
  // ordering is left to pairs of strings, compared character by character.
  if (op == "==") return actual == expected ? "" : "not equal";
  if (op == "!=") return actual != expected ? "" : "equal";
  if (actual.is_string() && expected.is_string()) {
    auto x = actual.get<std::string>(), y = expected.get<std::string>();
    bool ok = op == "<" ? x < y : op == "<=" ? x <= y : op == ">" ? x > y : op == ">=" ? x >= y : false;
    return ok ? "" : "comparison does not hold";
  }
  return "cannot compare with " + op;
}

// Reports its own errors because it has two kinds: a malformed command is BadCommand, a check that
// does not hold is Failed, and Run gives them different exit codes.
ConsoleStatus Console::CmdExpect(const Args& a) {
  static const std::set<std::string> ops = {"==", "!=", "<", "<=", ">", ">=", "contains"};
  if (a.size() != 4 || !ops.count(a[2])) {
    err_ << "crocodile: " << Usage("expect", "expect WHAT.KEY OP VALUE (OP: == != < <= > >= contains)") << "\n";
    return ConsoleStatus::BadCommand;
  }
  std::string path = a[1];
  size_t dot = path.find('.');
  std::string topic = path.substr(0, dot);
  std::string rest = dot == std::string::npos ? "" : path.substr(dot + 1);
  if (!engine::Inspector::HasPrint(topic)) {
    err_ << "crocodile: expect: unknown topic " << engine::Quote(topic) << "\n";
    return ConsoleStatus::BadCommand;
  }
  std::string arg;
  if (kTopicsWithArgument.count(topic)) {
    // The first part after the topic is the printer's argument: "objects.Enemy.0.x" asks for
    // "Enemy" and looks up "0.x". For other topics the argument stays empty, so "hash.parts" looks
    // up the key "parts".
    size_t d2 = rest.find('.');
    arg = rest.substr(0, d2);
    rest = d2 == std::string::npos ? "" : rest.substr(d2 + 1);
  }
  nlohmann::json root = engine::Inspector::Print(topic, arg);
  // With no path left, the topic's whole value is compared.
  nlohmann::json actual = rest.empty() ? root : Lookup(root, rest);
  std::string why = Compare(actual, a[2], a[3]);
  if (why.empty()) return ConsoleStatus::Continue;
  // The miss is written twice: as one line of JSON on out_ for programs, and as a sentence on
  // err_.
  nlohmann::json miss = {{"expect", a[1] + " " + a[2] + " " + a[3]}, {"actual", actual}, {"ok", false}, {"why", why}};
  out_ << miss.dump() << "\n";
  err_ << "crocodile: "
       << engine::Printable("expect failed: " + a[1] + " " + a[2] + " " + engine::Printable(a[3], 80) + " (actual " +
                            actual.dump() + ")")
       << "\n";
  return ConsoleStatus::Failed;
}

}  // namespace app
