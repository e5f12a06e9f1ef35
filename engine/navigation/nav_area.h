// Navigation areas: every triangle handed to the mesh build carries an area id, and queries
// and agents take an area mask with bit (1 << id) set for each area they may use.
// Ids 0..15 exist (a polygon keeps 16 mask bits); the level uses land (0) and sea (3).
#pragma once

namespace engine {

namespace NavArea {
inline constexpr int Walkable = 0;     // land, jetties, beach: mask bit 1
inline constexpr int NotWalkable = 1;  // blocking geometry: rasterised as solid, never walked on
inline constexpr int Water = 3;        // the sea surface: mask bit 8
inline constexpr int Count = 16;
}  // namespace NavArea

namespace NavAreaMask {
inline constexpr int All = -1;
inline constexpr int Land = 1 << NavArea::Walkable;  // 1
inline constexpr int Water = 1 << NavArea::Water;    // 8
}  // namespace NavAreaMask

}  // namespace engine
