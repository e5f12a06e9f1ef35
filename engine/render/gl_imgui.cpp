/*
 * Draws ImGui's draw lists with one small shader, streaming each list's vertices and indices into
 * shared buffers. Init needs a current GL context and loaded fonts, since it uploads the font
 * atlas. Named pictures come from Painter and are cached as GL textures: FindTexture uploads one
 * when it is new or its version changed, and SweepTextures drops those Painter no longer has.
 */
#include "engine/render/gl_imgui.h"

#include <cstddef>

#include "engine/render/painter.h"

namespace engine::gl {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace

// With reuse 0 a new texture is made; otherwise the same name gets new storage, even at another
// size, so the id stays the same across versions.
GLuint ImGuiRenderer::Upload(const unsigned char* rgba, int w, int h, GLuint reuse) {
  GLuint id = reuse;
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Unpack settings belong to the context and other uploads may have changed them; the pixels here
  // are tightly packed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return id;
}

bool ImGuiRenderer::Init() {
  if (!program_.Build("ui", kVertex, kFragment)) return false;
  projLoc_ = program_.Uniform("uProj");
  texLoc_ = program_.Uniform("uTexture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  // The vertex array records each attribute together with the buffer bound when it is set, so vbo_
  // has to be bound before the pointers.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  // Four colour bytes are normalised, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);

  ImGuiIO& io = ImGui::GetIO();
  // Lets ImGui put more than 65536 vertices in a list with 16-bit indices; Render honours it by
  // passing VtxOffset as the base vertex.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  // The atlas is coverage only: one byte a pixel, read back as white with that alpha.
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
  glGenTextures(1, &fontTex_);
  glBindTexture(GL_TEXTURE_2D, fontTex_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Atlas rows are one byte a pixel, and the default alignment of 4 would skew widths that are not
  // a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  io.Fonts->SetTexID(ToImTexture(fontTex_));
  io.Fonts->ClearTexData();  // the GPU copy is enough
  return true;
}

// Needs the context current. Names are zeroed, so a second call deletes nothing.
void ImGuiRenderer::Release() {
  program_.Release();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (fontTex_) glDeleteTextures(1, &fontTex_);
  vao_ = vbo_ = ebo_ = fontTex_ = 0;
  for (auto& [name, t] : textures_) glDeleteTextures(1, &t.id);
  textures_.clear();
}

// False leaves id and size untouched.
bool ImGuiRenderer::FindTexture(std::string_view name, ImTextureID* id, Vector2* size) {
  const PainterTexture* pic = Painter::FindTexture(name);
  if (!pic) return false;
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), Texture{}).first;
  Texture& t = it->second;
  // A fresh entry has id 0 and uploads at once; later calls upload again only when the picture's
  // version differs.
  if (!t.id || t.version != pic->version) {
    t.id = Upload(pic->rgba.data(), pic->width, pic->height, t.id);
    t.version = pic->version;
    t.size = {float(pic->width), float(pic->height)};
  }
  *id = ToImTexture(t.id);
  *size = t.size;
  return true;
}

void ImGuiRenderer::SweepTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (Painter::FindTexture(it->first)) {
      ++it;
    } else {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    }
  }
}

// Sets all the state it depends on, because the scene pass before it may leave blending, culling
// and depth testing in another state.
void ImGuiRenderer::Render(const ImDrawData* data, int fbWidth, int fbHeight) {
  if (!data || fbWidth <= 0 || fbHeight <= 0) return;
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha uses a factor of one for the source, so the target's alpha gathers coverage instead of
  // being multiplied by it twice.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbWidth, fbHeight);

  // Pixels with the origin at the top left, as ImGui lays them out.
  float l = data->DisplayPos.x, r = data->DisplayPos.x + data->DisplaySize.x;
  float t = data->DisplayPos.y, b = data->DisplayPos.y + data->DisplaySize.y;
  // Column by column. For a 1280x720 display at the origin, x 0 and 1280 map to -1 and 1, while y
  // 0 and 720 map to 1 and -1, which puts the first row on top.
  const float proj[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0,
                          (r + l) / (l - r), (t + b) / (b - t), 0, 1};
  program_.Use();
  glUniformMatrix4fv(projLoc_, 1, GL_FALSE, proj);
  glUniform1i(texLoc_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The index buffer binding is part of the vertex array, so it must follow glBindVertexArray.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);

  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size) * GLsizeiptr(sizeof(ImDrawVert)),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size) * GLsizeiptr(sizeof(ImDrawIdx)),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      // Callback commands are skipped, not called.
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      ImVec4 clip{cmd.ClipRect.x - l, cmd.ClipRect.y - t, cmd.ClipRect.z - l, cmd.ClipRect.w - t};
      if (clip.z <= clip.x || clip.w <= clip.y) continue;
      // Scissor boxes count from the bottom: a clip from y 100 to 300 in 720 rows starts at 420
      // and is 200 high.
      glScissor(GLint(clip.x), GLint(float(fbHeight) - clip.w), GLsizei(clip.z - clip.x), GLsizei(clip.w - clip.y));
      glBindTexture(GL_TEXTURE_2D, FromImTexture(cmd.GetTexID()));
      // IdxOffset counts indices while GL wants a byte offset, hence the multiplication.
      glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(cmd.ElemCount),
                               sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(intptr_t(cmd.IdxOffset * sizeof(ImDrawIdx))),
                               GLint(cmd.VtxOffset));
    }
  }
  // Left on, the last clip box would also limit the next glClear.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace engine::gl
