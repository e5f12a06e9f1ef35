/*
 * Compiles two GLSL sources and links them into the one GL program a Program owns. Failures are
 * logged under the caller's name and clean up after themselves, so after Build the id is either a
 * linked program or 0.
 */
#include "engine/render/gl_shader.h"

#include <vector>

#include "engine/core/log.h"

namespace engine::gl {
namespace {

GLuint Compile(const char* name, GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so an empty log still prints as a terminated string.
    std::vector<char> text(size_t(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, text.data());
    Log::Errorf("render: shader {} ({}) did not compile: {}", name, kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
                text.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

Program::~Program() { Release(); }

void Program::Release() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
}

// The old program goes first, so a failed rebuild leaves none rather than the previous one.
bool Program::Build(const char* name, const char* vs, const char* fs) {
  Release();
  GLuint v = Compile(name, GL_VERTEX_SHADER, vs);
  GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs);
  // Tested only after both compiles, so errors in both stages show up in one run.
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, v);
  glAttachShader(id_, f);
  glLinkProgram(id_);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(size_t(std::max(len, 1)));
    glGetProgramInfoLog(id_, len, nullptr, text.data());
    Log::Errorf("render: shader {} did not link: {}", name, text.data());
    Release();
    return false;
  }
  return true;
}

}  // namespace engine::gl
