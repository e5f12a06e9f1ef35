// Private to the desktop: turns Dear ImGui draw data into GL draws, and keeps the GL
// textures of the font atlas and of pictures registered with the Painter (uploaded on first
// use, re-uploaded when re-registered, freed when unregistered). Needs the desktop's context.
#pragma once

#include <epoxy/gl.h>
#include <imgui.h>

#include <map>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/gl_shader.h"

namespace engine::gl {

class ImGuiRenderer {
 public:
  ~ImGuiRenderer() { Release(); }
  // Builds the program and uploads the current context's font atlas (fonts added before).
  bool Init();
  void Release();
  void Render(const ImDrawData* data, int fbWidth, int fbHeight);

  // The texture of a registered picture and its size in pixels; false when there is none.
  bool FindTexture(std::string_view name, ImTextureID* id, Vector2* size);
  // Frees textures whose pictures were unregistered.
  void SweepTextures();

 private:
  struct Texture {
    GLuint id = 0;
    uint64_t version = 0;
    Vector2 size{0.0f};
  };
  static GLuint Upload(const unsigned char* rgba, int w, int h, GLuint reuse);

  Program program_;
  GLint projLoc_ = -1, texLoc_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0, fontTex_ = 0;
  std::map<std::string, Texture, std::less<>> textures_;
};

inline ImTextureID ToImTexture(GLuint id) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)); }
inline GLuint FromImTexture(ImTextureID id) { return static_cast<GLuint>(reinterpret_cast<intptr_t>(id)); }

}  // namespace engine::gl
