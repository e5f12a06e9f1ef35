// Private to the desktop renderer: a compiled GL program and its uniform lookups.
// Needs a current GL context for every call.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "engine/core/math.h"

namespace engine::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles and links; logs the driver's message and returns false on failure.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
  void Release();
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

inline void SetMatrix(GLint loc, const Matrix4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]); }
inline void SetVec3(GLint loc, const Vector3& v) { glUniform3f(loc, v.x, v.y, v.z); }
inline void SetVec4(GLint loc, const Vector4& v) { glUniform4f(loc, v.x, v.y, v.z, v.w); }

}  // namespace engine::gl
