// Which shadow casters go into the cached layer: only what has kept its matrix since it showed.
// No GL needed for the bookkeeping.
#include <gtest/gtest.h>

#include "engine/render/gl_shadow_map.h"

namespace engine::gl {
namespace {

// Frames until `StandsStill` first says yes for a renderer that never moves, or -1 within `limit`.
int FramesToSettle(ShadowMap& map, int64_t id, const Matrix4& m, int limit = 500) {
  for (int f = 0; f < limit; ++f) {
    map.ForgetGone();
    if (map.StandsStill(id, m)) return f;
  }
  return -1;
}

TEST(ShadowMapStill, StillCastersSettleMoversNeverDoAndTheGoneStartOver) {
  ShadowMap map;
  const Matrix4 here(1.0f), there = glm::translate(Matrix4(1.0f), Vector3(0, 0, 1));
  const int settle = FramesToSettle(map, 1, here);
  ASSERT_GT(settle, 10) << "a renderer that just showed is not still yet";

  map.ForgetGone();
  EXPECT_FALSE(map.StandsStill(1, there)) << "it moved";
  EXPECT_EQ(FramesToSettle(map, 1, there), -1) << "a renderer that once moved stays with the movers";

  EXPECT_EQ(FramesToSettle(map, 2, here), settle);
  map.ForgetGone();  // renderer 2 is not asked about this frame: it is gone
  map.ForgetGone();
  EXPECT_FALSE(map.StandsStill(2, here)) << "a renderer seen again starts over";
}

}  // namespace
}  // namespace engine::gl
