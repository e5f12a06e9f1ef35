/*
 * Draws particle emitters as blended quads that are rebuilt on the CPU for every draw. Init
 * compiles the shader and records the vertex layout in a vertex array, and Draw does nothing until
 * that exists. Draw sorts the emitters by distance, then for each one expands its particles to
 * four corners, uploads them and issues a single indexed call. The index buffer and the CPU vertex
 * array are shared by all emitters and kept between frames.
 */
#include "engine/render/gl_particles.h"

#include <algorithm>

#include "engine/particles/particle_system.h"

namespace engine::gl {
namespace {

// 3 position + 2 uv + 4 colour, 36 bytes; the attribute offsets in Init and the insert in Draw
// follow this order.
constexpr int kFloatsPerVertex = 9;

// Corners arrive in world space, already turned to the camera, so there is no model matrix.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// A round blob that fades to its edge.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vUv * 2.0 - 1.0);
  float a = clamp(1.0 - d, 0.0, 1.0);
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.0, 0.6, a));
}
)";

}  // namespace

bool ParticleRenderer::Init() {
  if (!program_.Build("particles", kVertex, kFragment)) return false;
  viewProj_ = program_.Uniform("uViewProj");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  // Stored in the vertex array, so it must be bound before that is unbound. The buffer has no
  // contents until Draw first grows it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBindVertexArray(0);
  return true;
}

void ParticleRenderer::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  vao_ = vbo_ = ebo_ = 0;
  // A new index buffer starts empty; with 0 here the next Draw fills it again.
  capacity_ = 0;
  program_.Release();
}

void ParticleRenderer::Draw(const Matrix4& viewProj, const Vector3& eye, const Vector3& right, const Vector3& up) {
  std::vector<std::pair<float, const ParticleSystem*>> order;
  for (const ParticleSystem* ps : ParticleSystem::All())
    if (ps->particleCount() > 0 && ps->gameObject().activeInHierarchy())
      order.push_back({glm::length(ps->transform().position() - eye), ps});
  if (order.empty() || !vao_) return;
  // Farthest first, as blending needs what lies behind to be drawn already. Distance is to the
  // emitter's position; particles inside one emitter keep their own order.
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  program_.Use();
  SetMatrix(viewProj_, viewProj);
  glBindVertexArray(vao_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  for (const auto& [depth, ps] : order) {
    const size_t quads = static_cast<size_t>(ps->particleCount());
    if (quads > capacity_) {  // grow the shared index buffer once for the largest emitter
      // At least doubles to keep refills rare: going from 100 to 150 quads allocates 200. The
      // pattern is the same for any particle, so smaller emitters use the front part of it.
      capacity_ = std::max(quads, capacity_ * 2);
      std::vector<uint32_t> idx(capacity_ * 6);
      for (uint32_t q = 0; q < capacity_; ++q) {
        // Quad 2 starts at vertex 8 and gives 8 9 10 and 8 10 11.
        const uint32_t b = q * 4;
        const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(quad, quad + 6, idx.begin() + q * 6);
      }
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                   GL_STATIC_DRAW);
    }
    vertices_.clear();
    vertices_.reserve(quads * 4 * kFloatsPerVertex);
    // The draw call below covers particleCount() quads, so this list must yield that many.
    for (const Particle& p : ps->particles()) {
      const Vector3 c = ps->WorldPosition(p);
      // Half the size, because the corners lie on both sides of the centre: size 0.4 reaches 0.2
      // each way.
      const float h = ps->SizeOf(p) * 0.5f;
      const Color col = ps->ColorOf(p);
      const Vector3 r = right * h, u = up * h;
      const Vector3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
      const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int k = 0; k < 4; ++k)
        vertices_.insert(vertices_.end(), {corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1], col.r, col.g,
                                           col.b, col.a});
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // New storage for every emitter, so draws already issued keep the data they were given.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  }
  // Depth writes must come back on, since glClear obeys this mask too.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace engine::gl
