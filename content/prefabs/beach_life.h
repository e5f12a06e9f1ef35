// The beach's people and things, as prefabs: the swimmer that comes ashore, the jet ski with its
// rider, the beach-ball player and its ball, the bird flock and the bobbing buoy. The level
// builder (content/levels/coast_life.cpp) places them and wires pairs and routes together.
#pragma once

#include <string_view>

#include "engine/core/engine.h"

namespace content {

inline constexpr std::string_view kSwimmer = "NPC/Swimmer";
inline constexpr std::string_view kJetSki = "NPC/JetSki";
inline constexpr std::string_view kBeachBallPlayer = "NPC/BeachBallPlayer";
inline constexpr std::string_view kBeachBall = "Props/BeachBall";
inline constexpr std::string_view kBirdFlock = "Props/BirdFlock";
inline constexpr std::string_view kBuoy = "Props/Buoy";

// A swimmer's or rider's route choice: 0 the first running route, 1 the second.
void ChooseSwimmerRoute(engine::GameObject& npc, int path);
// The ball of a pair of players: its catch points, the players' handlers and in-hand balls.
void PairBeachBallPlayers(engine::GameObject& ball, engine::GameObject& first, engine::GameObject& second);

void RegisterBeachLife();

}  // namespace content
