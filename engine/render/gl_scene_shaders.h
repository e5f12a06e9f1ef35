// Private to the desktop renderer: the GLSL of the scene's programs. The lit program comes in
// one variant per surface kind and shadow setting, each compiled with only its own code, since
// the software rasteriser pays for every branch of a shader on every pixel.
#pragma once

#include <string>

namespace engine::gl {

enum class LitKind { Standard = 0, Skinned = 1, Water = 2 };  // the numbers are the shaders' MATERIAL

struct ShaderSources {
  std::string vertex, fragment;
};

ShaderSources LitShader(LitKind kind, bool shadows);
ShaderSources SkyShader();    // the sky gradient and sun behind everything
ShaderSources DepthShader();  // the shadow map's casters

}  // namespace engine::gl
