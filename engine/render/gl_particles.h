// Private to the desktop: draws every live particle as a quad facing the camera, soft-edged
// and alpha-blended, after the scene's see-through items (depth tested, not written). One
// vertex upload and one draw call per emitter; emitters far to near. Needs the desktop's
// context current.
#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl_shader.h"

namespace engine::gl {

class ParticleRenderer {
 public:
  ~ParticleRenderer() { Release(); }
  bool Init();
  void Release();
  // `right` and `up` are the camera's axes in the world.
  void Draw(const Matrix4& viewProj, const Vector3& eye, const Vector3& right, const Vector3& up);

 private:
  Program program_;
  GLint viewProj_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  size_t capacity_ = 0;         // quads the buffers hold
  std::vector<float> vertices_;  // x y z u v r g b a, four per quad
};

}  // namespace engine::gl
