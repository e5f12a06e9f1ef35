// Loading animator controllers: a good document is kept by name, a bad one is refused with a
// message that says where the fault is.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/animation/animator_controller.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/animation/string_hash.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// The standard CRC-32 check value, at compile time: ids can be constants in components.
static_assert(static_cast<uint32_t>(StringToHash("123456789")) == 0xCBF43926u);

class NeedsSpeed : public StateMachineBehaviour {
 public:
  std::string Configure(const nlohmann::json& p) override {
    // The contains() test has to come first: operator[] on a const json object must not be given a
    // key that is absent.
    return p.contains("speed") && p["speed"].is_number() ? "" : "\"speed\" must be a number";
  }
};

class ControllerLoad : public ::testing::Test {
 protected:
  // Controllers and scripts live in static registries, so what one test registers would still be
  // there in the next. The script is registered after the clearing, which would otherwise remove
  // it again.
  void SetUp() override {
    AnimatorController::Clear();
    StateScripts::Clear();
    StateScripts::Register<NeedsSpeed>("NeedsSpeed");
  }
};

// A one-layer controller with the given state list, parameters Walk (bool), Blend (float).
std::string WithStates(const std::string& states, const std::string& extraLayerKeys = "") {
  // Builds the text by splicing: states is a whole JSON array, and extraLayerKeys goes right
  // behind it inside the layer object, so it must begin with a comma. Passing , "default": "Swim"
  // gives {"name": "Base", "states": [...], "default": "Swim"}.
  return R"({"parameters": [{"name": "Walk", "type": "bool"}, {"name": "Blend", "type": "float"},
                            {"name": "Hit", "type": "trigger"}, {"name": "Mode", "type": "int"}],
             "layers": [{"name": "Base", "states": )" +
         states + extraLayerKeys + "}]}";
}

TEST_F(ControllerLoad, AGoodDocumentIsKeptByName) {
  // The string_view looks into a temporary string that lives until the end of this statement, long
  // enough for the whole Register call but no longer.
  auto r = AnimatorController::Register("npc", std::string_view(WithStates(R"([
      {"name": "Idle", "length": 1, "loop": true,
       "scripts": [{"name": "NeedsSpeed", "params": {"speed": 2}}],
       "transitions": [{"to": "Walk", "conditions": [{"param": "Walk", "mode": "true"}], "duration": 0.1}]},
      {"name": "Walk", "length": 0.8, "speed": 1.5,
       "events": [{"time": 0.3, "message": "Step", "float": 0.5}],
       "transitions": [{"to": "Idle", "exitTime": 0.9}]}])",
                                                                          R"(, "default": "Walk")")));
  // The checks below dereference the controller, so a refused document ends the test here and
  // prints the loader's message.
  ASSERT_TRUE(r) << r.error;
  auto c = AnimatorController::Find("npc");
  ASSERT_EQ(c, r.controller);
  ASSERT_EQ(c->layers().size(), 1u);
  const AnimatorLayer& layer = c->layers()[0];
  // "default" names Walk, the second state in the list, so the index is 1 and not the 0 of the
  // first state.
  EXPECT_EQ(layer.defaultState, 1);
  // A state can be looked up by its path with the layer's name in front, or by its bare name as on
  // the next line.
  EXPECT_EQ(c->FindState(0, StringToHash("Base.Walk")), 1);
  EXPECT_EQ(c->FindState(0, StringToHash("Idle")), 0);
  const AnimatorState& walk = layer.states[1];
  EXPECT_FLOAT_EQ(walk.length, 0.8f);
  EXPECT_FLOAT_EQ(walk.speed, 1.5f);
  // Walk has no "loop" key, so this checks the value used when the key is left out.
  EXPECT_FALSE(walk.loop);
  ASSERT_EQ(walk.transitions.size(), 1u);
  EXPECT_TRUE(walk.transitions[0].hasExitTime);
  // std::get throws if the variant holds another type, so this also checks that the "float" key
  // was stored as a float.
  EXPECT_FLOAT_EQ(std::get<float>(walk.events[0].argument), 0.5f);
  EXPECT_FLOAT_EQ(layer.states[0].transitions[0].duration, 0.1f);
}

TEST_F(ControllerLoad, BadDocumentsAreRefusedWithTheirFault) {
  // One row of the table: a label for the failure output, the document, and a piece of the message
  // it must cause.
  struct Case {
    const char* what;
    std::string doc;
    const char* message;  // part of the error
  };
  // The smallest state these tests use. Cases built on it put their fault elsewhere: in a repeated
  // name, in the default state or in the layer's weight.
  const std::string idle = R"({"name": "Idle", "length": 1})";
  // The expected texts also pin down where a fault is reported, such as "state \"Idle\",
  // transition 0". The typo case both has an unknown key and lacks "length"; it is the unknown key
  // that must be named, since that leads straight to the misspelling. In the script cases an entry
  // may be a bare name or an object with "name" and "params".
  const Case cases[] = {
      {"not an object", "[1, 2]", "not a JSON object"},
      {"no layers", R"({"parameters": []})", "\"layers\" is missing"},
      {"a typo in a key", WithStates(R"([{"name": "Idle", "lenght": 1}])"), "state \"Idle\": unknown key \"lenght\""},
      {"no length", WithStates(R"([{"name": "Idle"}])"), "\"length\" is missing"},
      {"zero length", WithStates(R"([{"name": "Idle", "length": 0}])"), "\"length\" is 0"},
      {"twice the same state", WithStates("[" + idle + "," + idle + "]"), "\"Idle\" is used twice"},
      {"unknown destination",
       WithStates(R"([{"name": "Idle", "length": 1, "transitions": [{"to": "Run", "exitTime": 1}]}])"),
       "state \"Idle\", transition 0: no state named \"Run\""},
      {"unknown parameter",
       WithStates(R"([{"name": "Idle", "length": 1, "transitions": [{"to": "Idle",
                     "conditions": [{"param": "Rum", "mode": "true"}]}]}])"),
       "condition 0: unknown parameter \"Rum\""},
      {"a bool mode on a float",
       WithStates(R"([{"name": "Idle", "length": 1, "transitions": [{"to": "Idle",
                     "conditions": [{"param": "Blend", "mode": "true"}]}]}])"),
       "mode \"true\" does not apply to the parameter \"Blend\""},
      {"a float condition without value",
       WithStates(R"([{"name": "Idle", "length": 1, "transitions": [{"to": "Idle",
                     "conditions": [{"param": "Blend", "mode": "greater"}]}]}])"),
       "\"value\" is missing"},
      {"a fractional int threshold",
       WithStates(R"([{"name": "Idle", "length": 1, "transitions": [{"to": "Idle",
                     "conditions": [{"param": "Mode", "mode": "equals", "value": 1.5}]}]}])"),
       "\"value\" must be an integer"},
      {"a trigger with a value",
       WithStates(R"([{"name": "Idle", "length": 1, "transitions": [{"to": "Idle",
                     "conditions": [{"param": "Hit", "value": 1}]}]}])"),
       "takes no \"value\""},
      {"a transition that can never fire",
       WithStates(R"([{"name": "Idle", "length": 1, "transitions": [{"to": "Idle"}]}])"),
       "needs conditions, an \"exitTime\" or both"},
      {"an event past the end",
       WithStates(R"([{"name": "Idle", "length": 1, "events": [{"time": 1.5, "message": "X"}]}])"),
       "\"time\" is 1.5, outside 0..1"},
      {"an event with two arguments",
       WithStates(R"([{"name": "Idle", "length": 1, "events": [{"time": 0.5, "message": "X", "int": 1, "string": "a"}]}])"),
       "at most one of"},
      {"an unregistered script", WithStates(R"([{"name": "Idle", "length": 1, "scripts": ["Walk"]}])"),
       "no state script is registered as \"Walk\""},
      {"a script refusing its settings",
       WithStates(R"([{"name": "Idle", "length": 1, "scripts": [{"name": "NeedsSpeed", "params": {}}]}])"),
       "\"NeedsSpeed\": \"speed\" must be a number"},
      {"a default state that is not there", WithStates("[" + idle + "]", R"(, "default": "Swim")"),
       "no state named \"Swim\""},
      {"canTransitionToSelf outside Any State",
       WithStates(R"([{"name": "Idle", "length": 1, "transitions": [{"to": "Idle", "exitTime": 1,
                     "canTransitionToSelf": false}]}])"),
       "unknown key \"canTransitionToSelf\""},
      {"an unknown parameter type", R"({"parameters": [{"name": "A", "type": "vector"}], "layers": []})",
       "parameter 0 \"A\": unknown type \"vector\""},
      {"a layer weight above 1", WithStates("[" + idle + "]", R"(, "weight": 2)"), "\"weight\" is 2, outside 0..1"},
  };
  for (const Case& c : cases) {
    // All rows share the assertions below, so the label is what tells which row failed.
    SCOPED_TRACE(c.what);
    // Capture has to begin before Register, because the refusal is logged during that call.
    Log::StartCapture();
    auto r = AnimatorController::Register("bad", std::string_view(c.doc));
    Log::StopCapture();
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    // The error also names the controller, so a log with several documents shows which one was
    // refused.
    EXPECT_NE(r.error.find("Animator controller \"bad\""), std::string::npos) << r.error;
    // The fault must reach the log as well as the returned result.
    EXPECT_TRUE(Log::Contains(c.message));
    // A refused document leaves nothing under its name. Every row uses "bad", so one that was kept
    // would also show up in the rows after it.
    EXPECT_EQ(AnimatorController::Find("bad"), nullptr);
  }
}

TEST_F(ControllerLoad, UnreadableInputIsRefused) {
  // The text stops inside the array, so the parser itself fails; this must come back as an error
  // in the result.
  auto r = AnimatorController::Register("broken", std::string_view("{\"layers\": ["));
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("not valid JSON"), std::string::npos);
  // The file's path belongs in the message, as the controller's name alone would not tell where
  // the loader looked.
  auto f = AnimatorController::LoadFromFile("missing", "/nonexistent/croc.json");
  EXPECT_FALSE(f);
  EXPECT_NE(f.error.find("can't read /nonexistent/croc.json"), std::string::npos);
}

TEST_F(ControllerLoad, LoadsFromAFile) {
  auto path = std::filesystem::temp_directory_path() / "croc-controller-test.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the next line reads it.
  std::ofstream(path) << WithStates(R"([{"name": "Idle", "length": 1, "loop": true}])");
  auto r = AnimatorController::LoadFromFile("fromFile", path.string());
  // Removed before the assertion, so that a failed load does not leave the file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(r) << r.error;
  // Comparing the whole list shows that the controller is kept under the given name, not the
  // file's, and that nothing else was registered.
  EXPECT_EQ(AnimatorController::Names(), std::vector<std::string>{"fromFile"});
}

}  // namespace
