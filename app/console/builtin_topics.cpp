// The inspector topics every run has, whatever the game registers: time, scene, objects, and
// the minimap overlay's markers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/console/console.h"
#include "engine/core/engine.h"
#include "engine/core/inspector.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/services/device.h"
#include "engine/ui/minimap.h"

namespace app {
namespace {

// `digits` is a multiplier, not a count of places: 1e4 keeps four decimals, so 1.23456 becomes
// 1.2346, and 100 keeps two.
double Round(double v, double digits = 1e4) { return std::round(v * digits) / digits; }

// Braces holding only numbers make a JSON array, so a path reaches x as `.0`, y as `.1` and z as
// `.2`.
nlohmann::json Vec(const engine::Vector3& v) { return {Round(v.x), Round(v.y), Round(v.z)}; }

std::string HexColor(const engine::Color& c) {
  // Clamping first keeps each channel to two hex digits, which the buffer relies on: '#', six
  // digits and the end mark fill its 8 bytes. A channel of 0.5 is 127.5, rounds to 128 and prints
  // as 80.
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

nlohmann::json PrintMinimap() {
  const engine::Minimap* map = engine::GameObject::FindObjectOfType<engine::Minimap>();
  nlohmann::json markers = nlohmann::json::array();
  // `markers` is present even without a minimap, so a path to it finds an empty list; `range` is
  // left out.
  if (!map) return {{"shown", false}, {"markers", markers}};
  for (const engine::Minimap::Dot& d : map->Dots())
    markers.push_back({{"tag", d.tag}, {"color", HexColor(d.color)}, {"at", {Round(d.at.x, 1e3), Round(d.at.y, 1e3)}}});
  return {{"shown", true}, {"range", map->range}, {"markers", markers}};
}

}  // namespace

void RegisterBuiltinTopics() {
  using engine::Inspector;
  // The time scale keeps seven decimals and the frame time six, since four would lose too much of
  // such small values.
  Inspector::RegisterPrint("time", [](std::string_view) {
    return nlohmann::json{{"time", Round(engine::Time::time())},
                          {"timeScale", Round(engine::Time::timeScale(), 1e7)},
                          {"unscaledTime", Round(engine::Time::unscaledTime())},
                          {"realtimeSinceStartup", Round(engine::Time::realtimeSinceStartup())},
                          {"deltaTime", Round(engine::Time::deltaTime(), 1e6)},
                          {"frameCount", engine::Time::frameCount()}};
  });
  Inspector::RegisterSet("time", [](std::string_view key, std::string_view value) -> std::string {
    if (key != "timeScale") return "only time.timeScale can be set";
    // strtof needs text with an end mark, which a string_view does not promise, hence the copy.
    std::string v(value);
    char* end = nullptr;
    float f = std::strtof(v.c_str(), &end);
    // The end pointer must reach the end of the text, which turns down "2x". Empty text would pass
    // that test, because nothing is read and the end is also the start, so it is checked
    // separately.
    if (v.empty() || end != v.c_str() + v.size() || !engine::Time::IsValidTimeScale(f))
      return "expected a number from 0 to 100";
    engine::Time::setTimeScale(f);
    return "";
  });
  Inspector::RegisterPrint("memory", [](std::string_view) {
    return nlohmann::json{{"residentKiB", engine::Device::ResidentMemoryKiB()}};
  });
  Inspector::RegisterPrint("scene", [](std::string_view) {
    engine::Scene s = engine::SceneManager::GetActiveScene();
    return nlohmann::json{{"name", s.name}, {"buildIndex", s.buildIndex},
                          {"objects", engine::Engine::Get().objectCount()}};
  });
  // The argument is the tag to list, as in `print objects Enemy`. In an `expect` path it follows
  // the topic: `objects.Enemy.objects.0.position.0` is the x of the first one.
  Inspector::RegisterPrint("objects", [](std::string_view tag) {
    nlohmann::json list = nlohmann::json::array();
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag)) {
      const auto& t = go->transform();
      list.push_back({{"name", go->name()},
                      {"position", Vec(t.position())},
                      {"yaw", Round(t.eulerAngles().y, 100)},
                      {"active", go->activeInHierarchy()}});
    }
    // With no object under the tag, the count is 0 and the list empty rather than an error, so a
    // script can check that none are left.
    return nlohmann::json{{"tag", tag}, {"count", list.size()}, {"objects", list}};
  });
  Inspector::RegisterPrint("minimap", [](std::string_view) { return PrintMinimap(); });
}

}  // namespace app
