// Sizes of the coast's props, shared by their colliders, their models and the navigation mesh
// they block. Metres.
#pragma once

#include "engine/core/math.h"

namespace content::level::props {

inline const engine::Vector3 kHut{5.0f, 3.5f, 5.0f};       // walls; the roof overhangs above
inline const engine::Vector3 kBoatHull{2.2f, 1.2f, 5.0f};  // sits half in the water
constexpr float kBoatDraft = 0.4f;                         // hull bottom below the sea surface
constexpr float kTreeTrunkRadius = 0.35f, kTreeHeight = 4.0f;
constexpr float kPalmTrunkRadius = 0.25f, kPalmHeight = 5.5f;
constexpr float kJettyDeckThickness = 0.3f;
constexpr float kJettyPostSpacing = 6.0f;

}  // namespace content::level::props
