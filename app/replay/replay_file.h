// The replay file: JSON lines. The first line is the header (format and simulation version,
// seed, frame time, window and screen size, the settings file, the data folder's files at the
// start); then, in the order they happened:
//   {"dt":S,"in":{...},"c":[...],"ev":[[CH,P]...],"scr":[W,H]}  one frame: its time, the input
//       source's frame ("in": "d" pointer down, "p" position, "dp" delta, "t" touches as
//       [id,x,y,dx,dy,phase], "k" keys held), the source's own joystick values ([x,y]) and
//       button presses (object paths) in "c", the outside events handled at its input stage,
//       and the screen size when it changed
//   {"r":N}                        N more frames equal to the one before
//   {"e":CH,"p":P}                 an outside event between frames (console `set`, a press)
//   {"read":CH,"v":V}              a value read from outside
//   {"check":FRAME,"t":T,"hash":H,"parts":{...}}  the state hash after that frame
//   {"end":FRAME,"hash":H,"parts":{...}}          the state when the recording ended
// Floats are written with nine significant digits, which reads back as the same float.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace app::replay {

constexpr int kFormatVersion = 1;
// Raise whenever a change alters simulated results: older recordings no longer replay.
constexpr int kSimulationVersion = 9;  // 2: the ad service, its outcomes and the system pause recorded; 3: the layer collision matrix; 4: the character screen's model idles and bites; 5: rivals bite on their grabs; 6: the level screen's page arrows; 7: the store's loading strip goes in real seconds; 8: the HUD's printed buttons are those a touch reaches; 9: a look from the console leaves the physics alone, and the third bird flock sits further inland
constexpr const char* kFormatName = "crocodile-replay";

// A call an input source made itself during its poll: a joystick value or a button press.
struct SourceCall {
  bool press = false;
  engine::Vector2 stick{0.0f};
  std::string path;  // the pressed button's object path
};

struct Event {
  std::string channel, payload;
};

struct Frame {
  int64_t count = 1;  // this many equal frames in a row
  float dt = 0;
  engine::InputFrame input;
  std::vector<SourceCall> calls;
  std::vector<Event> events;  // handled at the input stage
  std::optional<std::pair<int, int>> screen;
};

struct Checkpoint {
  int64_t frame = 0;
  double time = 0;
  std::string hash;
  std::map<std::string, uint64_t> parts;
};

// One frame line without its newline (`count` is not part of it); equal lines mean equal frames.
std::string FrameLine(const Frame& f);
std::string CheckpointLine(const char* key, const Checkpoint& c);
nlohmann::json PartsJson(const std::map<std::string, uint64_t>& parts);

// A whole recording read back.
struct Recording {
  nlohmann::json header;
  std::vector<Frame> frames;                     // runs of equal frames, in order
  int64_t frameTotal = 0;                        // the frames of all runs
  std::map<int64_t, std::vector<Event>> between;  // by the number of frames played before them
  std::map<std::string, std::vector<std::string>> values;  // per channel, in read order
  std::map<int64_t, Checkpoint> checks;                     // by frame number
  std::optional<Checkpoint> end;
};

// Reads a file; nullopt with *error naming the line on a bad file. The header's versions are
// the caller's to check.
std::optional<Recording> ReadRecording(const std::string& path, std::string* error);

}  // namespace app::replay
