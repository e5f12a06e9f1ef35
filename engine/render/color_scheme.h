// The colour schemes a renderer's texture index picks: on the skin of a model (vertex alpha 1) a
// base colour shaded by the model's painted brightness, and a pattern in an accent colour. Index 0
// keeps the model's own colours. The crocodile skins of the character screen are these; the
// renderer draws them and the menus paint their swatches from the same table.
#pragma once

#include <cstddef>

#include "engine/core/math.h"

namespace engine {

enum class SkinPattern { None = 0, Bands = 1, Spots = 2, Scales = 3, Cracks = 4 };  // Cracks glow

struct ColorScheme {
  Vector3 base;
  Vector3 accent;
  SkinPattern pattern;
};

inline constexpr ColorScheme kColorSchemes[] = {
    {{1.00f, 1.00f, 1.00f}, {0.00f, 0.00f, 0.00f}, SkinPattern::None},
    {{0.80f, 0.66f, 0.38f}, {0.42f, 0.28f, 0.12f}, SkinPattern::Bands},
    {{0.10f, 0.12f, 0.18f}, {0.30f, 0.45f, 0.85f}, SkinPattern::Spots},
    {{0.96f, 0.92f, 0.88f}, {0.95f, 0.62f, 0.62f}, SkinPattern::Scales},
    {{1.00f, 0.74f, 0.18f}, {0.62f, 0.40f, 0.04f}, SkinPattern::Scales},
    {{0.14f, 0.07f, 0.05f}, {1.00f, 0.38f, 0.04f}, SkinPattern::Cracks},
    {{0.08f, 0.52f, 0.58f}, {0.98f, 0.86f, 0.18f}, SkinPattern::Spots},
    {{0.85f, 0.42f, 0.10f}, {0.08f, 0.06f, 0.04f}, SkinPattern::Bands},
};

// The scheme of a texture index; indices past the table wrap, negative ones are 0.
inline int ColorSchemeIndex(int textureIndex) {
  return int(size_t(textureIndex < 0 ? 0 : textureIndex) % std::size(kColorSchemes));
}

}  // namespace engine
