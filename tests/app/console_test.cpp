// The scenario console: parsing, comparisons and the exit codes a script ends with.
#include <gtest/gtest.h>

#include <sstream>

#include "app/console/console.h"
#include "engine/core/engine.h"
#include "engine/core/inspector.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

using namespace app;
using nlohmann::json;

namespace {

// Feeds command scripts to a Console and checks its return status, exit code and two output
// streams. FixedHost runs real engine frames of 1/60 s and counts them, so game time follows from
// the script alone. The parse, compare and lookup tests need no engine. The others use the
// fixture, which resets the engine around each test and registers the topics before a script can
// name one.
class FixedHost : public ConsoleHost {
 public:
  int frames = 0;
  void Step(int n) override {
    // The quit flag is read before every frame, so a quit raised during one ends the step early
    // and frames counts those that ran.
    for (int i = 0; i < n && !engine::Engine::Get().quitRequested; ++i) {
      engine::Engine::Get().Frame(frameTime());
      ++frames;
    }
  }
  float frameTime() const override { return 1.0f / 60.0f; }
  std::string Screenshot(const std::string&) override { return "no screen here"; }
};

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    RegisterBuiltinTopics();
  }
  void TearDown() override { engine::Engine::Reset(); }
  FixedHost host;
  std::ostringstream out, err;
};

TEST(ConsoleParse, QuotesGroupAndSemicolonsOrNewlinesSeparate) {
  std::string e;
  // The blank line and the bare semicolons give no commands, and the text from # on is dropped, so
  // three remain.
  auto cmds = Console::Parse("click \"Kill Max\"; run 2\nprint time # note\n\n;;", &e);
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0], (Console::Args{"click", "Kill Max"}));
  EXPECT_EQ(cmds[1], (Console::Args{"run", "2"}));
  EXPECT_EQ(cmds[2], (Console::Args{"print", "time"}));
  EXPECT_TRUE(e.empty());
  Console::Parse("click \"open", &e);
  EXPECT_FALSE(e.empty());
}

TEST(ConsoleCompare, OperatorsOnNumbersTextsAndLists) {
  struct Case {
    json actual;
    std::string op, expected;
    bool holds;
  };
  // Compare returns an empty text when the comparison holds. Numbers compare by value, so 2.0
  // equals 2 and 1.99 does not; contains finds a part of a text or an element of a list.
  const Case cases[] = {
      {2.0, "==", "2", true},          {1.99, "==", "2", false},     {3, ">", "2", true},
      {2, ">=", "2", true},            {2, "<", "2", false},         {"HUD", "==", "HUD", true},
      {"HUD", "==", "\"HUD\"", true},  {"Plugins", "!=", "HUD", true}, {true, "==", "true", true},
      {"Showing Tutorial", "contains", "Tutorial", true}, {json::array({"HUD", "Storyline"}), "contains", "HUD", true},
      {json::array({1, 2}), "contains", "3", false},      {nullptr, "==", "1", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Console::Compare(c.actual, c.op, c.expected).empty(), c.holds)
        << c.actual.dump() << " " << c.op << " " << c.expected;
}

TEST(ConsoleLookup, WalksObjectsAndArrays) {
  json j = {{"a", {{"b", json::array({10, 20})}}}};
  // Steps through the keys a and b, then takes 1 as an index into [10, 20] and gets 20. A missing
  // key or an index past the end gives null, not an exception.
  EXPECT_EQ(Console::Lookup(j, "a.b.1"), 20);
  EXPECT_TRUE(Console::Lookup(j, "a.c").is_null());
  EXPECT_TRUE(Console::Lookup(j, "a.b.9").is_null());
}

TEST_F(ConsoleTest, RunAdvancesGameTimeAndPrintsOneJsonLine) {
  Console c(host, out, err);
  EXPECT_EQ(c.Run("run 2; print time; quit"), ConsoleStatus::Quit);
  json j = json::parse(out.str());
  // Two seconds are about 120 frames; the tolerance of one frame allows for rounding in the summed
  // steps.
  EXPECT_NEAR(j["time"].get<double>(), 2.0, 1.0 / 60);
  EXPECT_EQ(j["timeScale"], 1.0);
  EXPECT_EQ(c.exitCode(), 0);
}

TEST_F(ConsoleTest, BadCommandsAndValuesEndWithCodeTwoAndFailedExpectsWithOne) {
  // Code 2 is for a command that cannot be carried out, code 1 for a well-formed expect that turns
  // out false: time > 1000 gives 1, while >> is no operator and gives 2.
  const std::pair<const char*, int> cases[] = {
      {"jump", 2},          {"run soon", 2},           {"stick 2 0", 2},
      {"print nothing", 2}, {"click Missing", 2},      {"set time.timeScale fast", 2},
      {"print time extra", 2},
      {"expect time.time > 1000", 1},                  {"expect time.time >> 1", 2},
      {"expect time.timeScale == 1; quit", 0},
  };
  for (auto [script, code] : cases) {
    std::ostringstream o, e;
    Console c(host, o, e);
    c.Run(script);
    EXPECT_EQ(c.exitCode(), code) << script;
    if (code == 2) {
      EXPECT_NE(e.str().find("crocodile: "), std::string::npos) << script;
    }
  }
}

// Values that would turn into NaN time, a negative clock or a count that wraps round.
TEST_F(ConsoleTest, NonsenseTimesAndCountsAreRefusedWithCodeTwoAndChangeNothing) {
  // 4294967297 is 2^32 + 1, which would become 1 in a 32-bit count and run a frame.
  const char* scripts[] = {
      "set time.timeScale nan", "set time.timeScale inf", "set time.timeScale -5", "set time.timeScale 1e38",
      "run nan",                "run inf",                "run 1e9",               "run 86401",
      "frames 4294967297",      "frames 10000001",        "frames -1",             "drag 0 0 1 1 nan",
      "drag 0 0 1 1 1e9",       "tap nan 1",              "stick nan 0",
  };
  for (const char* script : scripts) {
    std::ostringstream o, e;
    Console c(host, o, e);
    const int before = host.frames;
    c.Run(script);
    EXPECT_EQ(c.exitCode(), 2) << script;
    EXPECT_EQ(host.frames, before) << script;
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << script;
  }
  Console c(host, out, err);
  // Scales 100 and 0 are accepted. The refused scripts ran no frames on this shared host, so the
  // count is exactly 3.
  EXPECT_EQ(c.Run("set time.timeScale 100; frames 3; set time.timeScale 0; quit"), ConsoleStatus::Quit);
  EXPECT_EQ(host.frames, 3);
}

TEST_F(ConsoleTest, ABadTokenIsEchoedQuotedAndCutOnOneLine) {
  const std::string huge(1 << 20, 'x');
  const std::string scripts[] = {"\x1b[2J" + huge, "print \x07" + huge, "click \"a\rb\"", "set time." + huge + " 1"};
  for (const auto& script : scripts) {
    std::ostringstream o, e;
    Console c(host, o, e);
    c.Run(script);
    EXPECT_EQ(c.exitCode(), 2);
    const std::string echo = e.str();
    EXPECT_LT(echo.size(), 1000u);
    ASSERT_FALSE(echo.empty());
    EXPECT_EQ(echo.find('\n'), echo.size() - 1) << echo;
    // Where plain char is signed, bytes from 0x80 up would be negative and fail this check without
    // the cast.
    for (char ch : echo.substr(0, echo.size() - 1)) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << echo;
  }
}

TEST_F(ConsoleTest, ClickPressesOnlyAShownInteractableButtonAndTapHitsIt) {
  auto* canvasObj = engine::GameObject::Create("Canvas");
  canvasObj->AddComponent<engine::Canvas>();
  auto* btnObj = engine::GameObject::Create("Play");
  btnObj->transform().SetParent(&canvasObj->transform());
  auto* rt = btnObj->AddComponent<engine::RectTransform>();
  rt->sizeDelta = {200, 100};
  btnObj->AddComponent<engine::Image>();
  auto* button = btnObj->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });

  Console c(host, out, err);
  EXPECT_EQ(c.Run("click Play"), ConsoleStatus::Continue);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(c.Run("tap 640 360"), ConsoleStatus::Continue);  // the screen's centre
  EXPECT_EQ(clicks, 2);
  // A tap that hits nothing is still a valid command, unlike a click by name on a button that
  // cannot be pressed.
  EXPECT_EQ(c.Run("tap 10 10"), ConsoleStatus::Continue);
  EXPECT_EQ(clicks, 2);
  button->interactable = false;
  EXPECT_EQ(c.Run("click Play"), ConsoleStatus::BadCommand);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
