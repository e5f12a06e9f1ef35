/*
 * Holds the scene's GLSL as text and assembles it into pairs of vertex and fragment source. In the
 * lit pair the vertex stage places the instance in the world, adds the swell for water, and only
 * then derives the shadow coordinates, the fog factor and the clip position, so all three follow
 * the waves. The fragment stage lights the surface and blends the fog in last. The depth pair
 * fills the shadow map that the lit pair samples, and the sky pair builds its geometry from vertex
 * ids alone.
 */
#include "engine/render/gl_scene_shaders.h"

#include <string>

namespace engine::gl {
namespace {

// Per-instance attributes follow the mesh's own three (position, normal, colour): the object's
// matrix, its normal matrix, the shape's scale and offset inside the object (where skin patterns
// are read) and the renderer's colour.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormal;
layout(location = 10) in vec3 iShapeScale;
layout(location = 11) in vec3 iShapeOffset;
layout(location = 12) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uTime;
uniform vec3 uEye;
uniform float uFogStart;
uniform float uFogEnd;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vFog;
#if MATERIAL == SKINNED
out vec3 vLocal;
#endif
#if SHADOWS
out vec3 vShadow;  // the shadow map's coordinates and compare depth
#endif
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  vec3 n = iNormal * aNormal;
#if MATERIAL == WATER
  // Swell: two crossing waves, calmer where the water is shallow (vertex alpha is foam).
  float k = 1.0 - aColor.a;
  vec2 k1 = vec2(0.35, 0.20), k2 = vec2(-0.22, 0.41);
  float p1 = dot(world.xz, k1) + uTime * 1.3, p2 = dot(world.xz, k2) + uTime * 1.7;
  world.y += (0.10 * sin(p1) + 0.07 * sin(p2)) * k;
  vec2 slope = (0.10 * cos(p1) * k1 + 0.07 * cos(p2) * k2) * k;
  n = normalize(vec3(-slope.x, 1.0, -slope.y));
#endif
  vWorld = world.xyz;
  vNormal = n;
#if MATERIAL == SKINNED
  vLocal = aPos * iShapeScale + iShapeOffset;
#endif
#if SHADOWS
  // The light's projection is orthographic, so its coordinates are affine in the world position
  // and interpolate exactly; past its far plane a point counts as lit.
  vShadow = (uLightViewProj * world).xyz * 0.5 + 0.5;
  // The bias is 10 cm of the light's 400 m depth range: the casters' slope offset handles
  // sloped ground, and more than this kept a crocodile lying on the sand from shadowing it.
  vShadow.z = min(vShadow.z - 0.00025, 1.0);
#endif
  vColor = vec4(aColor.rgb * iColor.rgb, aColor.a);  // alpha: the mesh's skin mask or foam
  // Fog changes slowly over distance: per vertex is enough and spares every pixel a length.
  vFog = smoothstep(uFogStart, uFogEnd, length(world.xyz - uEye)) * 0.85;
  gl_Position = uViewProj * world;
}
)";

// The inputs stand under the same MATERIAL and SHADOWS tests as the vertex stage's outputs; an
// input without its output fails to link. Opacity comes from uAlpha because vColor's alpha is
// taken: it is the foam, or the skin mask (0 keeps the mesh's own colour, 1 takes the patterned
// skin). Pattern() returns the accent's share: for bands, p.z = 0 gives abs(0 - 0.5) * 2 = 1, full
// accent, and p.z = 0.227 gives about 0, none. Glow is added after the lighting, so the cracks
// stay bright in shadow.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vFog;
#if MATERIAL == SKINNED
in vec3 vLocal;
#endif
#if SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
uniform float uAlpha;
uniform vec3 uBase;
uniform vec3 uAccent;
uniform float uTime;
uniform vec3 uEye;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFogColor;
out vec4 fragColor;

float Lit() {
#if SHADOWS
  // One filtered read (the sampler compares four texels and blends them); outside the map its
  // border reads as lit.
  return textureLod(uShadowMap, vShadow, 0.0);
#else
  return 1.0;
#endif
}

vec3 Fogged(vec3 c) { return mix(c, uFogColor, vFog); }

#if MATERIAL == SKINNED
uniform int uPattern;  // 1 bands, 2 spots, 3 scales, 4 glowing cracks

float Pattern(vec3 p) {
  if (uPattern == 1) return smoothstep(0.30, 0.55, abs(fract(p.z * 2.2) - 0.5) * 2.0);
  if (uPattern == 2) {
    vec3 cell = fract(p * 3.5) - 0.5;
    return 1.0 - smoothstep(0.16, 0.24, length(cell));
  }
  if (uPattern == 3) {
    vec2 q = fract(vec2(p.x * 7.0 + floor(p.z * 7.0) * 0.5, p.z * 7.0)) - 0.5;
    return smoothstep(0.30, 0.48, max(abs(q.x), abs(q.y))) * 0.8;
  }
  vec2 q = p.xz * 4.0 + vec2(p.y * 2.0);
  vec2 f = fract(q) - 0.5;
  float d = min(abs(f.x + 0.15 * sin(q.y * 3.0)), abs(f.y + 0.15 * sin(q.x * 3.0)));
  return 1.0 - smoothstep(0.02, 0.07, d);
}
#endif

#if MATERIAL == WATER
void main() {
  vec3 n = normalize(vNormal);
  // Small moving ripples on top of the swell.
  vec2 q = vWorld.xz;
  n.x += 0.035 * sin(q.x * 2.1 + q.y * 1.3 + uTime * 2.3) + 0.025 * sin(q.x * -3.7 + q.y * 2.9 + uTime * 3.1);
  n.z += 0.035 * sin(q.x * 1.7 - q.y * 2.3 + uTime * 2.0) + 0.025 * sin(q.x * 3.3 + q.y * 3.9 - uTime * 2.7);
  n = normalize(n);
  vec3 v = normalize(uEye - vWorld);
  float f = 1.0 - max(dot(n, v), 0.0);
  float fresnel = f * f * f;
  vec3 body = vColor.rgb;  // shallow turquoise to deep blue, painted by depth
  float sun = max(dot(n, -uLightDir), 0.0);
  vec3 c = body * (0.65 + 0.5 * sun * Lit()) + uSky * fresnel * 0.5;
  vec3 h = normalize(v - uLightDir);
  // The sun's glint, s^512 by squaring: a power would cost each pixel a log and an exp.
  float s = max(dot(n, h), 0.0);
  for (int i = 0; i < 9; ++i) s *= s;
  c += uLightColor * s * 0.6;
  // Foam: the band where the water meets the beach, broken by two smooth moving streaks (cell
  // noise here showed as squares along the shore).
  float foam = vColor.a;
  float streak = 0.5 + 0.5 * sin(q.x * 0.9 + sin(q.y * 0.7) * 2.0 + uTime * 1.5);
  float fleck = 0.5 + 0.5 * sin(q.x * 2.7 - q.y * 2.1 + uTime * 0.8);
  float band = smoothstep(0.35, 0.9, foam + (0.25 * streak + 0.15 * fleck) * foam);
  c = mix(c, vec3(0.95, 0.97, 1.0), band);
  float alpha = mix(uAlpha, 1.0, max(fresnel * 0.5, band));
  alpha = mix(alpha * 0.75, alpha, clamp(1.0 - foam * 1.2 + band, 0.0, 1.0));
  fragColor = vec4(Fogged(c), alpha);
}
#else
void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = uEye - vWorld;
  if (dot(n, toEye) < 0.0) n = -n;  // planes and open meshes shade on both sides
  vec3 own = vColor.rgb;
  vec3 albedo = own;
  vec3 glow = vec3(0.0);
#if MATERIAL == SKINNED
  float luma = dot(own, vec3(0.299, 0.587, 0.114));
  vec3 skin = uBase * mix(0.75, 1.7, clamp(luma * 1.4, 0.0, 1.0));
  float pat = Pattern(vLocal);
  skin = mix(skin, uAccent, pat);
  float mask = vColor.a;
  albedo = mix(own, skin, mask);
  if (uPattern == 4) glow = uAccent * (pat * mask * 0.8);
#endif
  float ndl = max(dot(n, -uLightDir), 0.0);
  float diffuse = ndl * Lit();
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 c = albedo * (ambient + uLightColor * diffuse) + glow;
  // A little rim light keeps dark models readable against the ground.
  float r = 1.0 - max(dot(n, normalize(toEye)), 0.0);
  c += uSky * (r * r * r * 0.3 * (1.0 - abs(n.y)));  // not on flat ground
  fragColor = vec4(Fogged(c), uAlpha);
}
#endif
)";

// The view ray to a point of the far plane is affine in screen position, so the vertices work it
// out and the pixels only normalise it.
const char* kSkyVertex = R"(
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
  vRay = far.xyz / far.w - uEye;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// Interpolation leaves vRay without unit length, so it is normalised before its y can serve as the
// height above the horizon. max() guards pow(), which is undefined for a negative base; the
// exponent 0.6 brings the zenith colour in early, about 0.49 of it at up = 0.3. The glow must be
// taken before the loop, while s1024 still holds s^16: s^8 * s^16 = s^24. Six squarings then give
// 16 * 64 = 1024.
const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uSunDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vRay);
  float up = clamp(d.y, -1.0, 1.0);
  vec3 c = mix(uHorizon, uZenith, pow(max(up, 0.0), 0.6));
  c = mix(c, uFogColor, smoothstep(0.12, -0.05, up));
  // The sun's disc and glow as powers by squaring: s^1024 and s^24.
  float s = max(dot(d, -uSunDir), 0.0);
  float s8 = s * s;
  s8 *= s8;
  s8 *= s8;
  float s1024 = s8 * s8;  // s^16
  float glow = s8 * s1024;
  for (int i = 0; i < 6; ++i) s1024 *= s1024;
  c += vec3(1.0, 0.9, 0.65) * (s1024 * 3.0 + glow * 0.35);
  fragColor = vec4(c, 1.0);
}
)";

// Reads only the position and the instance matrix, at the locations the lit vertex shader uses for
// them. The matrix set here must be the one the lit pass gets as uLightViewProj, or the stored and
// the compared depths would not match. The brackets keep it to two matrix-vector products per
// vertex.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 iModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (iModel * vec4(aPos, 1.0)); }
)";

// Depth is written by the fixed pipeline, and the shadow framebuffers have no colour buffer to
// fill.
const char* kDepthFragment = R"(
void main() {}
)";

// GLSL accepts only comments and blank space ahead of #version, so the bodies leave it out and get
// it here. The numbers of STANDARD, SKINNED and WATER must stay equal to LitKind's, because
// MATERIAL is set from the enum's value.
std::string Versioned(const char* body, const std::string& defines) {
  return "#version 330 core\n#define STANDARD 0\n#define SKINNED 1\n#define WATER 2\n" + defines + body;
}

}  // namespace

// Both stages get the same defines, which keeps their shared variables matched. Water with
// shadows, for example, yields MATERIAL 2 and SHADOWS 1.
ShaderSources LitShader(LitKind kind, bool shadows) {
  std::string defines = "#define MATERIAL " + std::to_string(int(kind)) + "\n#define SHADOWS " + (shadows ? "1" : "0") + "\n";
  return {Versioned(kLitVertex, defines), Versioned(kLitFragment, defines)};
}

// Vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3): one triangle that covers
// the whole screen without a vertex buffer. Its depth of 0.9999 keeps it just inside the far
// plane.
ShaderSources SkyShader() { return {Versioned(kSkyVertex, ""), Versioned(kSkyFragment, "")}; }

ShaderSources DepthShader() { return {Versioned(kDepthVertex, ""), Versioned(kDepthFragment, "")}; }

}  // namespace engine::gl
