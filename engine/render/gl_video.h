// Private to the desktop: shows one movie frame over the whole drawable, black behind it,
// scaled to fill while keeping its aspect ratio (the overflow is cropped). Needs the desktop's
// context current.
#pragma once

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/gl_shader.h"

namespace engine::gl {

class VideoPresenter {
 public:
  ~VideoPresenter() { Release(); }
  bool Init();
  void Release();
  void Upload(const unsigned char* rgba, int width, int height);  // rows top down
  void Draw(int screenWidth, int screenHeight) const;
  bool hasFrame() const { return width_ > 0; }
  void Forget() { width_ = height_ = 0; }

 private:
  Program program_;
  GLint scale_ = -1;
  GLuint vao_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0;
};

// The quad's half-size in clip space for a picture of w x h on a screen of sw x sh, filling it.
inline void CoverScale(int w, int h, int sw, int sh, float& sx, float& sy) {
  const float s = std::max(float(sw) / float(w), float(sh) / float(h));
  sx = float(w) * s / float(sw);
  sy = float(h) * s / float(sh);
}

}  // namespace engine::gl
