// The replay file: a frame written and read back is the same frame, to the bit; a pressed
// button is found again where it sat, even among namesakes; outside values come back in order.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/replay/recorder.h"
#include "app/replay/replay_file.h"
#include "app/replay/replayer.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/outside_input.h"

using namespace app::replay;

namespace {

// Writes the text into the system's temp directory and returns the full path. The unnamed stream
// is destroyed at the end of its statement, so the file is flushed and closed before a caller
// opens it. Binary mode keeps each "\n" a single byte on Windows too.
std::string TempFile(const std::string& name, const std::string& text) {
  std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Builds the first line of a recording from the app's own constants, so the tests still hold when
// a version number changes. It adds no newline; callers append it.
std::string Header() {
  return nlohmann::json{{"format", kFormatName}, {"formatVersion", kFormatVersion}, {"simulationVersion", kSimulationVersion}}
      .dump();
}

// Compares the raw bytes, so even a difference in the last bit, or 0.0 against -0.0, counts as a
// mismatch.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ReplayFile, AFrameReadsBackBitForBit) {
  Frame f;
  // Floats near 1/60 lie about 1.86e-9 apart, so adding 1e-9 rounds up to the next float. Written
  // with too few digits, it would read back as its neighbour.
  f.dt = 1.0f / 60.0f + 1e-9f;
  f.input.pointerDown = true;
  f.input.pointerPosition = {640.25f, 0.1f};
  f.input.pointerDelta = {-3.0f / 7.0f, 1e-7f};
  f.input.touches.push_back({0, {640.25f, 0.1f}, {-3.0f / 7.0f, 1e-7f}, engine::TouchPhase::Moved});
  f.input.keysHeld = {"w", "left shift", "say \"hi\""};
  f.calls = {{false, {0.1f, -2.0f / 3.0f}, {}}, {true, {}, "BiteButton@3/0/1"}};
  // The recording holds one JSON value per line, so the line break inside the second payload must
  // be escaped on writing; left raw, it would split the frame in two.
  f.events = {{"ads", R"({"outcome":"rewarded"})"}, {"feed", "line one\nline two"}};
  f.screen = std::make_pair(800, 600);
  Frame quiet;
  quiet.dt = 0.1f;

  // The lines are the header, frame f, a repeat of two and the quiet frame. The repeat stands for
  // two more runs of the frame before it.
  const std::string path = TempFile("replay_file_test.jsonl", Header() + "\n" + FrameLine(f) + "\n{\"r\":2}\n" +
                                                                  FrameLine(quiet) + "\n");
  std::string error;
  auto rec = ReadRecording(path, &error);
  ASSERT_TRUE(rec) << error;
  // frameTotal counts played frames, 1 + 2 + 1 = 4, while frames keeps one entry per written frame
  // with its own count, here 3 for the first.
  ASSERT_EQ(rec->frameTotal, 4);
  ASSERT_EQ(rec->frames.size(), 2u);
  EXPECT_EQ(rec->frames[0].count, 3);
  {
    const Frame& g = rec->frames[0];
    EXPECT_TRUE(SameBits(g.dt, f.dt));
    EXPECT_TRUE(g.input.pointerDown);
    EXPECT_TRUE(SameBits(g.input.pointerDelta.x, f.input.pointerDelta.x));
    EXPECT_TRUE(SameBits(g.input.pointerDelta.y, f.input.pointerDelta.y));
    ASSERT_EQ(g.input.touches.size(), 1u);
    EXPECT_EQ(g.input.touches[0].phase, engine::TouchPhase::Moved);
    EXPECT_EQ(g.input.keysHeld, f.input.keysHeld);
    ASSERT_EQ(g.calls.size(), 2u);
    EXPECT_TRUE(SameBits(g.calls[0].stick.y, f.calls[0].stick.y));
    EXPECT_EQ(g.calls[1].path, "BiteButton@3/0/1");
    ASSERT_EQ(g.events.size(), 2u);
    EXPECT_EQ(g.events[1].payload, "line one\nline two");
    EXPECT_EQ(g.screen, f.screen);
  }
  EXPECT_TRUE(rec->frames[1].calls.empty());
  EXPECT_FALSE(rec->frames[1].input.pointerDown);
}

TEST(ReplayFile, BadFilesNameTheLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"not a recording", "{\"format\":\"something else\"}\n", ":1:"},
      {"a repeat first", Header() + "\n{\"r\":3}\n", ":2:"},
      {"a broken line", Header() + "\n{\"dt\":0.1}\n{\"dt\":\n", ":3:"},
      {"a negative frame time", Header() + "\n{\"dt\":-1}\n", ":2:"},
      {"a repeat past any session", Header() + "\n{\"dt\":0.1}\n{\"r\":9000000000000000}\n", ":3:"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadRecording(TempFile("replay_bad.jsonl", c.text), &error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ReplayFile, APressedButtonIsFoundWhereItSat) {
  engine::Engine::Reset();
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  engine::GameObject* first = engine::GameObject::Create("Ok");
  engine::GameObject* second = engine::GameObject::Create("Ok");
  first->transform().SetParent(&canvas->transform());
  second->transform().SetParent(&canvas->transform());
  EXPECT_EQ(FindByPath(ObjectPath(*second)), second);
  EXPECT_EQ(FindByPath(ObjectPath(*first)), first);
  // substr(3) cuts "Ok@" and leaves only the place of the second button, so this path has the
  // right place under a wrong name. Both must match.
  EXPECT_EQ(FindByPath("Cancel@" + ObjectPath(*second).substr(3)), nullptr);  // another object sits there now
  EXPECT_EQ(FindByPath("Ok@0/7"), nullptr);
  engine::Engine::Reset();
}

TEST(ReplayFile, OutsideValuesComeBackInOrderThenLive) {
  Recording rec;
  rec.values["deviceMemoryMB"] = {"2048", "4096"};
  Replayer replayer(std::move(rec));
  // The tape is a plain pointer to a local object, so it has to be cleared before replayer goes
  // out of scope.
  engine::OutsideInput::SetTape(&replayer);
  auto live = [] { return std::string("live"); };
  EXPECT_EQ(engine::OutsideInput::Read("deviceMemoryMB", live), "2048");
  EXPECT_EQ(engine::OutsideInput::Read("deviceMemoryMB", live), "4096");
  // Both recorded values are used up, so the third read falls through to the live function, as
  // does a key that was never recorded.
  EXPECT_EQ(engine::OutsideInput::Read("deviceMemoryMB", live), "live");
  EXPECT_EQ(engine::OutsideInput::Read("other", live), "live");
  engine::OutsideInput::SetTape(nullptr);
}

}  // namespace

namespace {

// The hook other services use: a posted outcome reaches its handler at the next frame, is
// recorded with that frame, and in a replay the recorded one arrives while live ones are dropped.
TEST(OutsideInputChannel, PostedEventsAreRecordedAndReplayedAtTheirFrame) {
  engine::Engine::Reset();
  std::vector<std::string> handled;
  // This one registration serves both runs: the Engine::Reset before the replay leaves it in
  // place, and the replayed outcome reaches the same vector.
  engine::OutsideInput::Register("ads", [&](const std::string& p) { handled.push_back(p); });
  const std::string path = (std::filesystem::temp_directory_path() / "replay_post_test.jsonl").string();
  {
    // The recorder lives only inside these braces, so the recording is finished before
    // ReadRecording opens the file.
    Recorder recorder;
    ASSERT_EQ(recorder.Open(path, nlohmann::json::object()), "");
    engine::Engine::Get().Frame(0.1f);
    engine::OutsideInput::Post("ads", "rewarded");
    EXPECT_TRUE(handled.empty());  // not before the next frame
    engine::Engine::Get().Frame(0.1f);
    // Noted after frames 0 and 1 have run, so it is filed under between[2], the index of the frame
    // that follows it.
    engine::OutsideInput::Noted("set", "[\"profile.totalCoins\",\"5\"]");
    engine::Engine::Get().Frame(0.1f);
  }
  EXPECT_EQ(handled, std::vector<std::string>{"rewarded"});

  std::string error;
  auto rec = ReadRecording(path, &error);
  ASSERT_TRUE(rec) << error;
  ASSERT_EQ(rec->frameTotal, 3);
  // The three frames share one dt, yet they stay separate entries, since the event in frame 1 and
  // the note before frame 2 set them apart.
  ASSERT_EQ(rec->frames.size(), 3u);
  ASSERT_EQ(rec->frames[1].events.size(), 1u);
  EXPECT_EQ(rec->frames[1].events[0].payload, "rewarded");
  ASSERT_EQ(rec->between[2].size(), 1u);
  EXPECT_EQ(rec->between[2][0].channel, "set");
  ASSERT_TRUE(rec->end);

  engine::Engine::Reset();
  handled.clear();
  Replayer replayer(std::move(*rec));
  engine::OutsideInput::SetTape(&replayer);
  // The tape is already set, so this live post must be discarded. The comparison with a
  // one-element vector below would catch it.
  engine::OutsideInput::Post("ads", "a live outcome the replay must not see");
  std::ostringstream out, err;
  replayer.Run([](float dt) { engine::Engine::Get().Frame(dt); }, out, err);
  engine::OutsideInput::SetTape(nullptr);
  EXPECT_EQ(handled, std::vector<std::string>{"rewarded"});
  EXPECT_NE(out.str().find("\"replay\":\"ok\""), std::string::npos) << out.str() << err.str();
  engine::Engine::Reset();
}

}  // namespace
