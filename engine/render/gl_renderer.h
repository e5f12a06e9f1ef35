// Private to the desktop: draws every MeshRenderer the main camera sees, then the particles, lit by the main
// light with an optional shadow map, into the bound framebuffer. Without a camera it only
// clears. Owns its GL objects; needs the desktop's context current.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/render/gl_meshes.h"
#include "engine/render/gl_particles.h"
#include "engine/render/gl_shader.h"
#include "engine/render/render_stats.h"

namespace engine {
class Camera;
}

namespace engine::gl {

class SceneRenderer {
 public:
  ~SceneRenderer() { Release(); }
  bool Init();
  void Release();
  // Draws the scene at this size into whatever framebuffer is bound.
  void Draw(int width, int height);

  const RenderStats& stats() const { return stats_; }

 private:
  // One shown renderer this frame.
  struct Item {
    const MeshRenderer* renderer;
    const GpuMesh* mesh;
    Matrix4 model;  // object to world, shape offset and scale included
    Matrix4 shape;  // the shape's own offset and scale inside its object
    Bounds bounds;  // world
    float depth;    // along the camera's view axis, for sorting see-through items
  };
  void Collect(const Vector3& eye, const Vector3& forward);
  Matrix4 DrawShadowMap(const Camera& cam, const Vector3& lightDir);
  void DrawItem(const Item& item);

  Program lit_, depth_, sky_;
  GLuint emptyVao_ = 0;  // the sky's full-screen triangle needs no buffers
  struct ItemUniforms {
    GLint model, shape, normalMatrix, color, base, accent, pattern, skinned, material;
  } u_{};
  MeshCache meshes_;
  ParticleRenderer particles_;
  std::vector<Item> items_;  // every shown renderer, rebuilt each frame
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int framesSincePrune_ = 0;
  RenderStats stats_;
};

}  // namespace engine::gl
