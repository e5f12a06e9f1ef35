/*
 * Keeps one movie frame in a texture and draws it as a quad made from vertex indices alone. Init
 * comes first, Upload then fills the texture and records its size, and Draw works out the crop
 * from that size. Until a size is recorded Draw only clears to black.
 */
#include "engine/render/gl_video.h"

namespace engine::gl {
namespace {

// A quad from the vertex index alone; uScale is its half-size in clip space.
const char* kVertex = R"(#version 330 core
uniform vec2 uScale;
out vec2 vUv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  vUv = vec2(corner.x, 1.0 - corner.y);
  gl_Position = vec4((corner * 2.0 - 1.0) * uScale, 0.0, 1.0);
}
)";

// Alpha is forced to 1, whatever the frame carries.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uFrame;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uFrame, vUv).rgb, 1.0); }
)";

}  // namespace

bool VideoPresenter::Init() {
  if (!program_.Build("video", kVertex, kFragment)) return false;
  scale_ = program_.Uniform("uScale");
  // Stays empty, but a core profile will not draw without a bound vertex array.
  glGenVertexArrays(1, &vao_);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Only level 0 is uploaded; the default mipmapped filter would leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void VideoPresenter::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (texture_) glDeleteTextures(1, &texture_);
  vao_ = texture_ = 0;
  width_ = height_ = 0;
  program_.Release();
}

void VideoPresenter::Upload(const unsigned char* rgba, int width, int height) {
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Storage is made anew only when the size changes. Release and Forget zero the size, so the next
  // frame allocates again.
  if (width != width_ || height != height_)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  else
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  width_ = width;
  height_ = height;
}

void VideoPresenter::Draw(int screenWidth, int screenHeight) const {
  glViewport(0, 0, screenWidth, screenHeight);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Also keeps CoverScale from dividing by a zero width.
  if (!width_) return;
  float sx = 1.0f, sy = 1.0f;
  // A 1920x1080 frame on 1024x768 scales by max(0.533, 0.711), giving sx 1.333 and sy 1: the sides
  // are cropped.
  CoverScale(width_, height_, screenWidth, screenHeight, sx, sy);
  program_.Use();
  glUniform2f(scale_, sx, sy);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glUniform1i(program_.Uniform("uFrame"), 0);
  glBindVertexArray(vao_);
  // The shader flips v, so the first uploaded row lands at the top.
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
}

}  // namespace engine::gl
