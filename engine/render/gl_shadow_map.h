// Private to the desktop renderer: the sun's shadow map, kept in two layers. Casters that have
// stood still since they appeared (scenery, props) are drawn into a cached map only when that set
// of casters or the light's box changes; every frame starts from a copy of it and adds the
// casters that move. Needs the desktop's context current.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine::gl {

class ShadowMap {
 public:
  // What a still caster's draw depends on; the cache holds while the list and the box are equal.
  struct StillCaster {
    const void* chunk;
    int64_t renderer;
    uint64_t meshVersion;
    int faces;
    bool operator==(const StillCaster&) const = default;
  };

  ~ShadowMap() { Release(); }
  bool Init(int size);
  void Release();
  int size() const { return size_; }

  // Whether a renderer with this id and object matrix has kept that matrix since it first
  // showed and for a while; a renderer that ever moves counts as moving from then on. Called
  // once per renderer each frame.
  bool StandsStill(int64_t renderer, const Matrix4& model);
  // Forgets the renderers not asked about since the last call.
  void ForgetGone();

  // Whether the cached layer was drawn for this light box and these still casters (listed in a
  // fixed order).
  bool Holds(const Matrix4& lightViewProj, const std::vector<StillCaster>& still) const;
  // Binds and clears the cached layer to draw these still casters into.
  void BeginStill(const Matrix4& lightViewProj, std::vector<StillCaster> still);
  // Binds the frame's map, the cached layer already in it, for the moving casters (if any).
  void BeginMoving(bool anyMoving);
  // The depth texture the lit shaders read this frame.
  GLuint texture() const { return current_; }

 private:
  struct Track {
    Matrix4 model;
    uint64_t lastSeen;
    int stillFrames;
    bool moved;
  };
  GLuint stillFbo_ = 0, stillTex_ = 0;  // the cached layer
  GLuint frameFbo_ = 0, frameTex_ = 0;  // the cached layer plus this frame's movers
  GLuint current_ = 0;
  int size_ = 0;
  bool canCopy_ = false;  // copies between textures without a blit
  bool cached_ = false;
  Matrix4 cachedBox_{0.0f};
  std::vector<StillCaster> cachedStill_;
  std::unordered_map<int64_t, Track> tracks_;
  uint64_t frame_ = 0;
};

}  // namespace engine::gl
