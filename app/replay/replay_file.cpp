/*
 * Converts frames and checkpoints to single JSON lines and reads a whole file of them back into a
 * Recording. Frame lines are built by hand in a fixed key order, because the recorder detects
 * repeated frames by comparing their text. Values equal to the defaults are left out when writing
 * and restored by the readers, so the two sides must change together. The read helpers throw on
 * malformed data, and ReadRecording turns that into an error with the line number.
 */
#include "app/replay/replay_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/state_hash.h"

namespace app::replay {
namespace {

using nlohmann::json;

// JSON has no NaN or infinity, so those become 0. A dt of 1/60 comes out as 0.0166666675.
void Num(std::string& out, double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", std::isfinite(v) ? v : 0.0);
  out += buf;
}

void Pair(std::string& out, engine::Vector2 v) {
  out += '[';
  Num(out, v.x);
  out += ',';
  Num(out, v.y);
  out += ']';
}

// Goes through the JSON library for quoting and escaping, since object names and payloads can hold
// quotes or line breaks that would split the line.
void Text(std::string& out, const std::string& s) { out += json(s).dump(); }

// Writes only what differs from an idle frame: a press at (640, 360) with no movement, touches or
// keys gives {"d":1,"p":[640,360]}.
void InputJson(std::string& out, const engine::InputFrame& in) {
  out += "{";
  bool first = true;
  auto key = [&](const char* k) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += k;
    out += "\":";
  };
  if (in.pointerDown) key("d"), out += '1';
  if (in.pointerPosition != engine::Vector2(0.0f)) key("p"), Pair(out, in.pointerPosition);
  if (in.pointerDelta != engine::Vector2(0.0f)) key("dp"), Pair(out, in.pointerDelta);
  if (!in.touches.empty()) {
    key("t");
    out += '[';
    for (size_t i = 0; i < in.touches.size(); ++i) {
      const engine::Touch& t = in.touches[i];
      if (i) out += ',';
      out += '[' + std::to_string(t.fingerId) + ',';
      Num(out, t.position.x), out += ',', Num(out, t.position.y), out += ',';
      Num(out, t.deltaPosition.x), out += ',', Num(out, t.deltaPosition.y), out += ',';
      // The phase is stored as its enum number, so reordering TouchPhase would change the meaning
      // of existing recordings.
      out += std::to_string(static_cast<int>(t.phase)) + ']';
    }
    out += ']';
  }
  if (!in.keysHeld.empty()) {
    key("k");
    out += '[';
    for (size_t i = 0; i < in.keysHeld.size(); ++i) {
      if (i) out += ',';
      Text(out, in.keysHeld[i]);
    }
    out += ']';
  }
  out += '}';
}

engine::Vector2 ReadPair(const json& j) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) throw std::runtime_error("expected [x, y]");
  return {j[0].get<float>(), j[1].get<float>()};
}

// Keys that are absent leave the fresh InputFrame's own defaults, the counterpart of what
// InputJson omits.
engine::InputFrame ReadInput(const json& j) {
  engine::InputFrame in;
  if (!j.is_object()) throw std::runtime_error("\"in\" is not an object");
  in.pointerDown = j.value("d", 0) != 0;
  if (j.contains("p")) in.pointerPosition = ReadPair(j["p"]);
  if (j.contains("dp")) in.pointerDelta = ReadPair(j["dp"]);
  for (const json& t : j.value("t", json::array())) {
    if (!t.is_array() || t.size() != 6) throw std::runtime_error("a touch is [id,x,y,dx,dy,phase]");
    engine::Touch touch;
    touch.fingerId = t[0].get<int>();
    touch.position = {t[1].get<float>(), t[2].get<float>()};
    touch.deltaPosition = {t[3].get<float>(), t[4].get<float>()};
    int phase = t[5].get<int>();
    // Canceled is taken as the highest phase; one added after it would be refused here until this
    // bound moves.
    if (phase < 0 || phase > static_cast<int>(engine::TouchPhase::Canceled)) throw std::runtime_error("bad touch phase");
    touch.phase = static_cast<engine::TouchPhase>(phase);
    in.touches.push_back(touch);
  }
  for (const json& k : j.value("k", json::array())) in.keysHeld.push_back(k.get<std::string>());
  return in;
}

// The caller must have checked that "dt" is present. The count stays 1 here; ReadRecording raises
// it when an "r" line follows.
Frame ReadFrame(const json& j) {
  Frame f;
  f.dt = j["dt"].get<float>();
  if (!std::isfinite(f.dt) || f.dt < 0) throw std::runtime_error("bad frame time");
  if (j.contains("in")) f.input = ReadInput(j["in"]);
  for (const json& c : j.value("c", json::array())) {
    SourceCall call;
    // The JSON type tells the calls apart: a string is a pressed button's path, a pair is a
    // joystick value. One array holds both, which keeps the order in which they were made.
    if (c.is_string()) {
      call.press = true;
      call.path = c.get<std::string>();
    } else {
      call.stick = ReadPair(c);
    }
    f.calls.push_back(std::move(call));
  }
  for (const json& e : j.value("ev", json::array())) {
    if (!e.is_array() || e.size() != 2) throw std::runtime_error("an event is [channel, payload]");
    f.events.push_back({e[0].get<std::string>(), e[1].get<std::string>()});
  }
  if (j.contains("scr")) {
    const json& s = j["scr"];
    if (!s.is_array() || s.size() != 2) throw std::runtime_error("\"scr\" is [w, h]");
    f.screen = std::make_pair(s[0].get<int>(), s[1].get<int>());
    if (f.screen->first < 1 || f.screen->second < 1 || f.screen->first > 16384 || f.screen->second > 16384)
      throw std::runtime_error("screen size out of range");
  }
  return f;
}

// The frame number is stored under the key that names the line's kind, "check" or "end".
Checkpoint ReadCheckpoint(const json& j, const char* key) {
  Checkpoint c;
  c.frame = j[key].get<int64_t>();
  c.time = j.value("t", 0.0);
  c.hash = j["hash"].get<std::string>();
  // Kept in a named variable because items() only refers to the object, and a temporary would be
  // gone before the loop ran.
  const json parts = j.value("parts", json::object());
  for (auto& [name, v] : parts.items())
    c.parts[name] = std::stoull(v.get<std::string>(), nullptr, 16);
  return c;
}

}  // namespace

std::string FrameLine(const Frame& f) {
  std::string out = "{\"dt\":";
  Num(out, f.dt);
  const engine::InputFrame& in = f.input;
  // Must test the same fields as InputJson. A field missing from either would be lost, and frames
  // differing only in it would be folded together as repeats.
  if (in.pointerDown || in.pointerPosition != engine::Vector2(0.0f) || in.pointerDelta != engine::Vector2(0.0f) ||
      !in.touches.empty() || !in.keysHeld.empty()) {
    out += ",\"in\":";
    InputJson(out, in);
  }
  if (!f.calls.empty()) {
    out += ",\"c\":[";
    for (size_t i = 0; i < f.calls.size(); ++i) {
      if (i) out += ',';
      if (f.calls[i].press) Text(out, f.calls[i].path);
      else Pair(out, f.calls[i].stick);
    }
    out += ']';
  }
  if (!f.events.empty()) {
    out += ",\"ev\":[";
    for (size_t i = 0; i < f.events.size(); ++i) {
      if (i) out += ',';
      out += '[';
      Text(out, f.events[i].channel);
      out += ',';
      Text(out, f.events[i].payload);
      out += ']';
    }
    out += ']';
  }
  if (f.screen) out += ",\"scr\":[" + std::to_string(f.screen->first) + "," + std::to_string(f.screen->second) + "]";
  out += '}';
  return out;
}

json PartsJson(const std::map<std::string, uint64_t>& parts) {
  json j = json::object();
  for (auto& [name, v] : parts) j[name] = engine::StateHash::Hex(v);
  return j;
}

std::string CheckpointLine(const char* key, const Checkpoint& c) {
  // Each inner pair starts with a string, so the library builds an object rather than an array.
  // Time is rounded to microseconds: 12.3456789 is stored as 12.345679.
  json j = {{key, c.frame}, {"t", std::round(c.time * 1e6) / 1e6}, {"hash", c.hash}, {"parts", PartsJson(c.parts)}};
  return j.dump();
}

// Reads line by line and picks the kind by which key is present. The first bad line ends the
// reading, and no partial recording is returned.
std::optional<Recording> ReadRecording(const std::string& path, std::string* error) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
    *error = path + " is not a regular file";  // a FIFO would hang the start, a device never end
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return std::nullopt;
  }
  constexpr int64_t kMaxFrames = int64_t{1} << 40;  // far past any session; keeps the counts sane
  Recording r;
  std::string line;
  int lineNo = 0;
  try {
    while (std::getline(in, line)) {
      ++lineNo;
      // Blank lines are skipped but still counted, so the number in an error matches the file.
      if (line.empty()) continue;
      json j = json::parse(line);
      if (!j.is_object()) throw std::runtime_error("not a JSON object");
      if (lineNo == 1) {
        if (j.value("format", "") != kFormatName) throw std::runtime_error("not a replay file");
        r.header = std::move(j);
      } else if (j.contains("dt")) {
        r.frames.push_back(ReadFrame(j));
        ++r.frameTotal;
      } else if (j.contains("r")) {
        if (r.frames.empty()) throw std::runtime_error("a repeat before any frame");
        const int64_t n = j["r"].get<int64_t>();
        // Comparing with the room left, rather than adding first, keeps a huge count from
        // overflowing the total.
        if (n < 1 || n > kMaxFrames - r.frameTotal) throw std::runtime_error("bad repeat count");
        // A frame line followed by {"r":4} becomes one entry with count 5, and frameTotal grows by
        // 5 in all.
        r.frames.back().count += n;
        r.frameTotal += n;
      } else if (j.contains("e")) {
        // Keyed by the frames read so far: an event after those 5 frames is stored under 5.
        // Several events at the same point keep their file order.
        r.between[r.frameTotal].push_back({j["e"].get<std::string>(), j.value("p", "")});
      } else if (j.contains("read")) {
        r.values[j["read"].get<std::string>()].push_back(j["v"].get<std::string>());
      } else if (j.contains("check")) {
        Checkpoint c = ReadCheckpoint(j, "check");
        // This key is the engine's own frame number as the recorder wrote it, not a count from the
        // start of the recording as in `between`. A second check for the same frame replaces the
        // first.
        r.checks[c.frame] = std::move(c);
      } else if (j.contains("end")) {
        r.end = ReadCheckpoint(j, "end");
      } else {
        throw std::runtime_error("unknown line");
      }
    }
  } catch (const std::exception& e) {
    *error = path + ":" + std::to_string(lineNo) + ": " + e.what();
    return std::nullopt;
  }
  if (lineNo == 0) {
    *error = path + " is empty";
    return std::nullopt;
  }
  return r;
}

}  // namespace app::replay
