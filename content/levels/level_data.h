// The coast as the level data (content/levels/coast.json) describes it: terrain, sea, shore
// edge, props, routes, start points, NPC groups and the level's scene values. Parsed once from
// the compiled-in document; everything after the parse trusts it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace content::level {

struct XZ {
  float x = 0, z = 0;  // metres
};

struct Placement {
  XZ at;
  float yaw = 0;  // degrees
};

struct TerrainData {
  float size = 300;           // metres, the square map centred on the origin
  float cell = 2;             // metres between height samples
  float shoreZ = -60;         // where the beach meets the sea (height 0)
  float beachTopZ = -20;      // where the beach reaches the inland height
  float inlandHeight = 2.5;   // metres
  float hillAmplitude = 0.8;  // metres of the inland hills
  float seabedSlope = 0.12;   // drop per metre past the shore
  float seabedDepth = -4;     // metres, the deepest sea floor
};

struct Box {
  engine::Vector3 center{0.0f}, size{0.0f};  // metres
};

struct Jetty {
  float x = 0, zStart = 0, zEnd = 0;  // the deck runs from zStart (on the beach) to zEnd (over the sea)
  float width = 3, deck = 1.1f;       // metres; deck = height of its top
};

struct Route {
  std::string parent;  // the name of the way-point parent ("RunningPointsParent"...)
  std::vector<XZ> points;
};

struct NPCPlacement {
  std::string kind;  // "Tourist", "Deer"...
  XZ at;
  float yaw = 0;
};

struct NPCGroup {
  std::string name;  // "HumansArea1"...
  XZ center;
  std::vector<NPCPlacement> npcs;
};

// The kill race's scene values: rivals per level index, the rivals' names (also the order under
// "CompetitorHead"), and where rival i starts, in metres from the level's start point (x to its
// right, z ahead).
struct KillRaceData {
  std::vector<int> competitorInEachLevel;
  std::vector<std::string> rivals;
  std::vector<XZ> startOffsets;
};

struct NavSettings {
  float agentRadius = 0.4f, agentHeight = 1.8f, agentClimb = 0.4f, agentSlope = 40.0f;
  float cellSize = 0.3f;
};

struct CoastData {
  bool valid = false;
  std::string name;
  TerrainData terrain;
  float seaHeight = 0, seaOverlap = 2;  // the sea reaches this far under the beach
  float shoreEdgeHeight = 0.36f, shoreEdgeFromZ = -63, shoreEdgeToZ = -55.5f;
  std::vector<Box> landTriggers;
  Box activationRange;
  std::vector<Placement> huts, trees, palms, boats, simpleModeData;
  std::vector<Jetty> jetties;
  std::vector<Route> routes;
  std::vector<int> areaIndexforQuestMode;
  std::vector<Placement> startPoints;
  engine::Vector3 cutSceneOffset{0.0f};
  std::vector<NPCGroup> npcGroups;
  std::vector<std::string> questHumans, questAnimals;  // resource paths
  KillRaceData killRace;
  engine::Vector3 cameraPosition{0.0f}, cameraLookAt{0.0f};
  engine::Vector3 sunEuler{50, -30, 0};
  NavSettings nav;

  const Route* FindRoute(const std::string& parent) const;
  const NPCGroup* FindGroup(const std::string& name) const;
};

// Parses a level document; on a malformed one logs an error naming the fault and returns data
// with valid = false.
CoastData ParseCoast(std::string_view json);
// The compiled-in coast, parsed on first use.
const CoastData& Coast();

}  // namespace content::level
