// What the last drawn frame asked of the GL, for the desktop benchmark and profiling.
#pragma once

namespace engine {

struct RenderStats {
  int items = 0;                                 // renderers collected this frame
  int draws = 0, triangles = 0;                  // the camera's pass
  int shadowDraws = 0, shadowTriangles = 0;      // the shadow map's pass
  int stillShadowRedraws = 0;                    // 1 when the cached layer of still casters was redrawn
};

}  // namespace engine
