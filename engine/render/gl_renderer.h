// Private to the desktop: draws every MeshRenderer the main camera sees, then the particles, lit by the main
// light with an optional shadow map, into the bound framebuffer. Without a camera it only
// clears. Copies of one mesh in one material are drawn as one instanced draw, their transforms
// and colours in a per-frame instance buffer. Owns its GL objects; needs the desktop's context current.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/gl_meshes.h"
#include "engine/render/gl_particles.h"
#include "engine/render/gl_scene_shaders.h"
#include "engine/render/gl_shader.h"
#include "engine/render/gl_shadow_map.h"
#include "engine/render/render_stats.h"

namespace engine {
class Camera;
}

namespace engine::gl {

// Which faces a draw keeps: the front ones, the front ones of a mirrored object (its winding
// turns over), or both sides.
enum class Faces : uint8_t { Front, MirroredFront, Both };

class SceneRenderer {
 public:
  ~SceneRenderer() { Release(); }
  bool Init();
  void Release();
  // Draws the scene at this size into whatever framebuffer is bound.
  void Draw(int width, int height);
  const RenderStats& stats() const { return stats_; }

 private:
  // One renderer with something to draw this frame.
  struct Item {
    const MeshRenderer* renderer;
    const GpuMesh* mesh;
    const GpuMesh::Chunk* chunk;  // the part of the mesh this item draws
    Matrix4 model;       // object to world, shape offset and scale included
    Vector3 shapeScale;  // the shape's own scale and offset inside its object
    Vector3 shapeOffset;
    Bounds bounds;  // world, of the chunk
    Bounds whole;   // world, of the renderer: the camera's layer distances apply to it
    float depth;    // along the camera's view axis
    Faces faces;
    bool still;  // has stood still since it showed: its shadow is cached
  };
  // Items drawn by one draw call: consecutive instances in the instance buffer.
  struct Batch {
    const GpuMesh* mesh;
    const GpuMesh::Chunk* chunk;
    LitKind kind;
    int scheme;   // colour scheme (texture index)
    float alpha;  // the renderers' alpha: 1 for opaque batches, a see-through item is alone
    size_t first;
    int count;
    float depth;  // nearest member's
    Faces faces;
  };
  // A lit program variant and where its uniforms are.
  struct LitProgram {
    Program program;
    GLint viewProj, lightViewProj, time, eye, lightDir, lightColor, sky, ground, fogColor, fogStart, fogEnd, shadowMap,
        alpha, base, accent, pattern;
    float lastAlpha = -1.0f;  // what the batch uniforms hold, to skip repeats
    int lastScheme = -1;
  };
  struct FrameLighting;

  void Collect();
  void AddBatches(std::vector<const Item*>& members, bool opaque, std::vector<Batch>* out);
  void UploadInstances();
  Matrix4 ShadowView(const Camera& cam, const Vector3& lightDir) const;
  void AddCasterBatches(const std::vector<const Item*>& casters, std::vector<Batch>* out);
  void DrawCasters(const std::vector<Batch>& batches);
  void DrawShadowMap(const Matrix4& lightViewProj, std::vector<ShadowMap::StillCaster>* redrawStill);
  void SetLighting(const FrameLighting& f);
  void DrawBatch(const Batch& b, bool shadows);
  void KeepFaces(Faces faces);
  void DrawSky(const Matrix4& viewProj, const Vector3& eye, const Vector3& lightDir, const Vector3& zenith,
               const Vector3& horizon);
  bool BuildLit(LitProgram& p, LitKind kind, bool shadows);

  std::array<LitProgram, 6> lit_;  // by kind, without and with shadows
  const LitProgram* current_ = nullptr;  // in use
  Faces faces_ = Faces::Both;           // the cull state set
  Program depth_, sky_;
  GLint depthViewProj_ = -1;
  GLuint emptyVao_ = 0;  // the sky's full-screen triangle needs no buffers
  GLuint instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;  // bytes
  MeshCache meshes_;
  ParticleRenderer particles_;
  std::vector<Item> items_;                       // every drawable renderer, rebuilt each frame
  std::vector<const Item*> instances_;            // the instance buffer's items, in order
  std::vector<float> instanceData_;               // their packed attributes
  std::vector<Batch> stillBatches_, movingBatches_, opaqueBatches_, clearBatches_;  // shadow casters first
  ShadowMap shadowMap_;
  int framesSincePrune_ = 0;
  RenderStats stats_;
};

}  // namespace engine::gl
