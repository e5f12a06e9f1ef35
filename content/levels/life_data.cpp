/*
 * Reads the optional hostile and beach sections of the compiled-in JSON into one LifeData value.
 * ParseLife then checks that each hostile's named route exists, and treats a missing one like any
 * other JSON error: it is logged and everything read is dropped. Life holds the one result for
 * later callers.
 */
#include "content/levels/life_data.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace content {
std::string_view CoastLifeJson();  // content/levels/coast_life.json, compiled in
}

namespace content::level {
namespace {

using nlohmann::json;

XZ ReadXZ(const json& j) { return {j.at(0).get<float>(), j.at(1).get<float>()}; }

void ReadHostiles(const json& doc, LifeData& life) {
  // Object keys come out sorted by name, so neither the routes nor the groups below keep document
  // order.
  for (const auto& [name, points] : doc.at("routes").items()) {
    Route r{name, {}};
    for (const json& p : points) r.points.push_back(ReadXZ(p));
    life.patrolRoutes.push_back(std::move(r));
  }
  for (const auto& [group, list] : doc.at("groups").items()) {
    HostileGroup g{group, {}};
    // Kind and position are required; without the other keys a hostile has yaw 0, no route and
    // path 0.
    for (const json& h : list)
      g.hostiles.push_back(
          {h.at("kind"), ReadXZ(h.at("position")), h.value("yaw", 0.0f), h.value("route", ""), h.value("path", 0)});
    life.hostileGroups.push_back(std::move(g));
  }
}

void ReadBeach(const json& doc, LifeData& life) {
  // Each beach list may be left out and then counts as empty, but an entry that is present must
  // have its position.
  for (const json& s : doc.value("swimmers", json::array())) life.swimmers.push_back({ReadXZ(s.at("position")), s.value("path", 0)});
  for (const json& j : doc.value("jetSkis", json::array()))
    life.jetSkis.push_back({{ReadXZ(j.at("position")), j.value("yaw", 0.0f)}, j.value("riderPath", 0)});
  for (const json& g : doc.value("ballGames", json::array()))
    life.ballGames.push_back({ReadXZ(g.at("first")), ReadXZ(g.at("second"))});
  for (const json& b : doc.value("birdFlocks", json::array()))
    life.birdFlocks.push_back({ReadXZ(b.at("position")), b.value("yaw", 0.0f)});
  for (const json& b : doc.value("buoys", json::array())) life.buoys.push_back(ReadXZ(b));
}

}  // namespace

const Route* LifeData::FindPatrolRoute(const std::string& name) const {
  for (const Route& r : patrolRoutes)
    if (r.parent == name) return &r;
  return nullptr;
}

LifeData ParseLife(std::string_view text) {
  LifeData life;
  try {
    const json doc = json::parse(text);
    // Both sections are optional, so a document of just {} is valid and gives empty lists.
    if (doc.contains("hostiles")) ReadHostiles(doc.at("hostiles"), life);
    if (doc.contains("beach")) ReadBeach(doc.at("beach"), life);
    // Runs after both sections are read, because the lookup needs the complete route list.
    // Throwing the library's own exception type sends a bad name through the catch below.
    for (const HostileGroup& g : life.hostileGroups)
      for (const Hostile& h : g.hostiles)
        if (!h.route.empty() && !life.FindPatrolRoute(h.route))
          throw json::other_error::create(501, "no patrol route named '" + h.route + "'", nullptr);
    life.valid = true;
  } catch (const json::exception& e) {
    engine::Log::Error(std::string("life data: ") + e.what());
    return LifeData{};
  }
  return life;
}

const LifeData& Life() {
  static const LifeData life = ParseLife(CoastLifeJson());
  return life;
}

}  // namespace content::level
