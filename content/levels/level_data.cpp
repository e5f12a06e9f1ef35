/*
 * Turns the compiled-in JSON document into one CoastData value. ParseCoast reads the name,
 * terrain, scenery and level values into a local object and marks it valid only after the last
 * reader has returned, so a JSON exception from any reader discards everything read so far. Coast
 * keeps the single parsed result for the rest of the program, and the two lookups search its lists
 * by name.
 */
#include "content/levels/level_data.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace content {
std::string_view CoastLevelJson();  // content/levels/coast.json, compiled in
}

namespace content::level {
namespace {

using nlohmann::json;

// at() throws when the value is no array or is too short, so a position such as [12] fails the
// whole document; elements past the second are ignored.
XZ ReadXZ(const json& j) { return {j.at(0).get<float>(), j.at(1).get<float>()}; }
engine::Vector3 ReadVec3(const json& j) { return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; }
Box ReadBox(const json& j) { return {ReadVec3(j.at("center")), ReadVec3(j.at("size"))}; }

std::vector<Placement> ReadPlacements(const json& list) {
  std::vector<Placement> out;
  // The position is required, while a missing yaw reads as 0 degrees.
  for (const json& p : list) out.push_back({ReadXZ(p.at("position")), p.value("yaw", 0.0f)});
  return out;
}

TerrainData ReadTerrain(const json& j) {
  TerrainData t;
  t.size = j.at("size");
  t.cell = j.at("cell");
  t.shoreZ = j.at("shoreZ");
  t.beachTopZ = j.at("beachTopZ");
  t.inlandHeight = j.at("inlandHeight");
  t.hillAmplitude = j.at("hillAmplitude");
  t.seabedSlope = j.at("seabedSlope");
  t.seabedDepth = j.at("seabedDepth");
  return t;
}

void ReadScenery(const json& doc, CoastData& c) {
  c.seaHeight = doc.at("sea").at("height");
  c.seaOverlap = doc.at("sea").at("overlap");
  const json& edge = doc.at("shoreEdge");
  c.shoreEdgeHeight = edge.at("height");
  c.shoreEdgeFromZ = edge.at("zFrom");
  c.shoreEdgeToZ = edge.at("zTo");
  for (const json& b : doc.at("landTriggers")) c.landTriggers.push_back(ReadBox(b));
  c.huts = ReadPlacements(doc.at("huts"));
  c.trees = ReadPlacements(doc.at("trees"));
  c.palms = ReadPlacements(doc.at("palms"));
  c.boats = ReadPlacements(doc.at("boats"));
  c.simpleModeData = ReadPlacements(doc.at("simpleModeData"));
  // The values fill Jetty by position, so their order here must follow the order of its fields.
  for (const json& j : doc.at("jetties"))
    c.jetties.push_back({j.at("x"), j.at("zStart"), j.at("zEnd"), j.at("width"), j.at("deck")});
  c.cameraPosition = ReadVec3(doc.at("camera").at("position"));
  c.cameraLookAt = ReadVec3(doc.at("camera").at("lookAt"));
  c.sunEuler = ReadVec3(doc.at("sun").at("euler"));
}

void ReadLevelValues(const json& doc, CoastData& c) {
  c.activationRange = ReadBox(doc.at("activationRange"));
  // The JSON library keeps object keys sorted, so routes arrive in alphabetical order of their
  // names and not in document order.
  for (const auto& [parent, points] : doc.at("routes").items()) {
    Route r{parent, {}};
    for (const json& p : points) r.points.push_back(ReadXZ(p));
    c.routes.push_back(std::move(r));
  }
  c.areaIndexforQuestMode = doc.at("areaIndexforQuestMode").get<std::vector<int>>();
  c.startPoints = ReadPlacements(doc.at("startPoints"));
  c.cutSceneOffset = ReadVec3(doc.at("cutScene").at("offset"));
  for (const json& g : doc.at("npcGroups")) {
    NPCGroup group{g.at("name"), ReadXZ(g.at("center")), {}};
    for (const json& n : g.at("npcs"))
      group.npcs.push_back({n.at("kind"), ReadXZ(n.at("position")), n.value("yaw", 0.0f)});
    c.npcGroups.push_back(std::move(group));
  }
  // The whole race section may be absent, which leaves its three lists empty; once it is present,
  // each of its keys is required.
  if (doc.contains("killRace")) {
    const json& race = doc.at("killRace");
    c.killRace.competitorInEachLevel = race.at("competitorInEachLevel").get<std::vector<int>>();
    c.killRace.rivals = race.at("rivals").get<std::vector<std::string>>();
    for (const json& p : race.at("startOffsets")) c.killRace.startOffsets.push_back(ReadXZ(p));
  }
  c.questHumans = doc.at("questTemplates").at("humans").get<std::vector<std::string>>();
  c.questAnimals = doc.at("questTemplates").at("animals").get<std::vector<std::string>>();
  const json& nav = doc.at("navMesh");
  // Filled by position: a swapped pair would still compile, since all five fields are floats.
  c.nav = {nav.at("agentRadius"), nav.at("agentHeight"), nav.at("agentClimb"), nav.at("agentSlope"),
           nav.at("cellSize")};
}

}  // namespace

const Route* CoastData::FindRoute(const std::string& parent) const {
  // The first match wins, and the pointer refers into the vector, so it lasts only while this
  // CoastData lives and its routes are not changed.
  for (const Route& r : routes)
    if (r.parent == parent) return &r;
  return nullptr;
}

const NPCGroup* CoastData::FindGroup(const std::string& group) const {
  for (const NPCGroup& g : npcGroups)
    if (g.name == group) return &g;
  return nullptr;
}

CoastData ParseCoast(std::string_view text) {
  CoastData c;
  try {
    const json doc = json::parse(text);
    c.name = doc.at("name");
    c.terrain = ReadTerrain(doc.at("terrain"));
    ReadScenery(doc, c);
    ReadLevelValues(doc, c);
    c.valid = true;
  } catch (const json::exception& e) {
    engine::Log::Error(std::string("level data: ") + e.what());
    // A fresh object goes back in place of the half-filled one, so its valid flag is false and its
    // lists are empty.
    return CoastData{};
  }
  return c;
}

const CoastData& Coast() {
  // Initialised once, on the first call; a failed parse is kept too and is not tried again.
  static const CoastData coast = ParseCoast(CoastLevelJson());
  return coast;
}

}  // namespace content::level
