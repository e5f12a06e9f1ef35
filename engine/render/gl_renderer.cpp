#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"

namespace engine::gl {
namespace {

constexpr int kShadowMapSize = 2048;
constexpr float kShadowDistance = 60.0f;  // metres in front of the camera that get shadows
constexpr Color kNoCameraBackground{0.08f, 0.09f, 0.11f, 1.0f};

// What a texture index looks like on the skin of a model (vertex alpha 1): its own base colour
// shaded by the model's painted brightness, and a pattern in an accent colour. Index 0 keeps the
// model's own colours. The crocodile skins of the character screen use these.
struct ColorScheme {
  Vector3 base;
  Vector3 accent;
  int pattern;  // 0 none, 1 bands, 2 spots, 3 scales, 4 glowing cracks
};
constexpr ColorScheme kSchemes[] = {
    {{1.00f, 1.00f, 1.00f}, {0.00f, 0.00f, 0.00f}, 0}, {{0.80f, 0.66f, 0.38f}, {0.42f, 0.28f, 0.12f}, 1},
    {{0.10f, 0.12f, 0.18f}, {0.30f, 0.45f, 0.85f}, 2}, {{0.96f, 0.92f, 0.88f}, {0.95f, 0.62f, 0.62f}, 3},
    {{1.00f, 0.74f, 0.18f}, {0.62f, 0.40f, 0.04f}, 3}, {{0.14f, 0.07f, 0.05f}, {1.00f, 0.38f, 0.04f}, 4},
    {{0.08f, 0.52f, 0.58f}, {0.98f, 0.86f, 0.18f}, 2}, {{0.85f, 0.42f, 0.10f}, {0.08f, 0.06f, 0.04f}, 1},
};

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uShape;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform int uMaterial;
uniform float uTime;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec4 vLight;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vec3 n = uNormalMatrix * aNormal;
  if (uMaterial == 1) {
    // Swell: two crossing waves, calmer where the water is shallow (vertex alpha is foam).
    float k = 1.0 - aColor.a;
    vec2 k1 = vec2(0.35, 0.20), k2 = vec2(-0.22, 0.41);
    float p1 = dot(world.xz, k1) + uTime * 1.3, p2 = dot(world.xz, k2) + uTime * 1.7;
    world.y += (0.10 * sin(p1) + 0.07 * sin(p2)) * k;
    vec2 slope = (0.10 * cos(p1) * k1 + 0.07 * cos(p2) * k2) * k;
    n = normalize(vec3(-slope.x, 1.0, -slope.y));
  }
  vWorld = world.xyz;
  vNormal = n;
  vLocal = (uShape * vec4(aPos, 1.0)).xyz;
  vLight = uLightViewProj * world;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec4 vLight;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uBase;
uniform vec3 uAccent;
uniform int uPattern;
uniform int uSkinned;
uniform int uMaterial;
uniform float uTime;
uniform vec3 uEye;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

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
  if (uPattern == 4) {
    vec2 q = p.xz * 4.0 + vec2(p.y * 2.0);
    vec2 f = fract(q) - 0.5;
    float d = min(abs(f.x + 0.15 * sin(q.y * 3.0)), abs(f.y + 0.15 * sin(q.x * 3.0)));
    return 1.0 - smoothstep(0.02, 0.07, d);
  }
  return 0.0;
}

float Lit() {
  if (uShadows == 0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float sum = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - 0.002));
  return sum / 9.0;
}

vec3 Fogged(vec3 c) {
  float d = length(vWorld - uEye);
  return mix(c, uFogColor, smoothstep(uFogStart, uFogEnd, d) * 0.85);
}

vec4 Water() {
  vec3 n = normalize(vNormal);
  // Small moving ripples on top of the swell.
  vec2 q = vWorld.xz;
  n.x += 0.035 * sin(q.x * 2.1 + q.y * 1.3 + uTime * 2.3) + 0.025 * sin(q.x * -3.7 + q.y * 2.9 + uTime * 3.1);
  n.z += 0.035 * sin(q.x * 1.7 - q.y * 2.3 + uTime * 2.0) + 0.025 * sin(q.x * 3.3 + q.y * 3.9 - uTime * 2.7);
  n = normalize(n);
  vec3 v = normalize(uEye - vWorld);
  float fresnel = pow(1.0 - max(dot(n, v), 0.0), 3.0);
  vec3 body = vColor.rgb * uColor.rgb;  // shallow turquoise to deep blue, painted by depth
  float sun = max(dot(n, -uLightDir), 0.0);
  vec3 c = body * (0.65 + 0.5 * sun * Lit()) + uSky * fresnel * 0.5;
  vec3 h = normalize(v - uLightDir);
  c += uLightColor * pow(max(dot(n, h), 0.0), 400.0) * 0.6;
  // Foam: the band where the water meets the beach, broken by moving streaks.
  float foam = vColor.a;
  float streak = 0.5 + 0.5 * sin(q.x * 0.9 + sin(q.y * 0.7) * 2.0 + uTime * 1.5);
  float band = smoothstep(0.35, 0.9, foam + 0.25 * streak * foam + 0.15 * Hash(floor(q * 3.0)) * foam);
  c = mix(c, vec3(0.95, 0.97, 1.0), band);
  float alpha = mix(uColor.a, 1.0, max(fresnel * 0.5, band));
  alpha = mix(alpha * 0.75, alpha, clamp(1.0 - foam * 1.2 + band, 0.0, 1.0));
  return vec4(Fogged(c), alpha);
}

void main() {
  if (uMaterial == 1) {
    fragColor = Water();
    return;
  }
  vec3 n = normalize(vNormal);
  if (dot(n, uEye - vWorld) < 0.0) n = -n;  // planes and open meshes shade on both sides
  vec3 own = uColor.rgb * vColor.rgb;
  vec3 albedo = own;
  float glow = 0.0;
  if (uSkinned == 1) {
    float luma = dot(own, vec3(0.299, 0.587, 0.114));
    vec3 skin = uBase * mix(0.75, 1.7, clamp(luma * 1.4, 0.0, 1.0));
    float pat = Pattern(vLocal);
    skin = mix(skin, uAccent, pat);
    albedo = mix(own, skin, vColor.a);
    if (uPattern == 4) glow = pat * vColor.a;
  }
  float diffuse = max(dot(n, -uLightDir), 0.0) * Lit();
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 c = albedo * (ambient + uLightColor * diffuse) + uAccent * glow * 0.8;
  // A little rim light keeps dark models readable against the ground.
  float rim = pow(1.0 - max(dot(n, normalize(uEye - vWorld)), 0.0), 3.0);
  c += uSky * rim * 0.3 * (1.0 - abs(n.y));  // not on flat ground
  fragColor = vec4(Fogged(c), uColor.a);
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - uEye);
  float up = clamp(d.y, -1.0, 1.0);
  vec3 c = mix(uHorizon, uZenith, pow(max(up, 0.0), 0.6));
  c = mix(c, uFogColor, smoothstep(0.12, -0.05, up));
  float s = max(dot(d, -uSunDir), 0.0);
  c += vec3(1.0, 0.9, 0.65) * (pow(s, 900.0) * 3.0 + pow(s, 24.0) * 0.35);
  fragColor = vec4(c, 1.0);
}
)";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

Matrix4 ShapeMatrix(const MeshRenderer& r) {
  Matrix4 t = glm::translate(Matrix4(1.0f), r.center);
  switch (r.shape) {
    case MeshShape::Box:
      return glm::scale(t, r.size);
    case MeshShape::Sphere:
      return glm::scale(t, Vector3(std::abs(r.radius) * 2.0f));
    case MeshShape::Plane:
      return glm::scale(t, Vector3(r.size.x, 1.0f, r.size.z));
    default:
      return t;
  }
}

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

bool SceneRenderer::Init() {
  if (!lit_.Build("lit", kLitVertex, kLitFragment) || !depth_.Build("depth", kDepthVertex, kDepthFragment) ||
      !sky_.Build("sky", kSkyVertex, kSkyFragment))
    return false;
  glGenVertexArrays(1, &emptyVao_);
  meshes_.Init();
  if (!particles_.Init()) return false;
  u_ = {lit_.Uniform("uModel"),   lit_.Uniform("uShape"),   lit_.Uniform("uNormalMatrix"),
        lit_.Uniform("uColor"),   lit_.Uniform("uBase"),    lit_.Uniform("uAccent"),
        lit_.Uniform("uPattern"), lit_.Uniform("uSkinned"), lit_.Uniform("uMaterial")};

  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::Error("render: the shadow map framebuffer is incomplete");
    return false;
  }
  return true;
}

void SceneRenderer::Release() {
  lit_.Release();
  depth_.Release();
  sky_.Release();
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  emptyVao_ = 0;
  meshes_.Release();
  particles_.Release();
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  shadowFbo_ = shadowTex_ = 0;
}

void SceneRenderer::Collect(const Vector3& eye, const Vector3& forward) {
  items_.clear();
  for (const MeshRenderer* r : MeshRenderer::All()) {
    if (!r->isActiveAndEnabled()) continue;
    const GpuMesh* mesh = meshes_.For(*r);
    if (!mesh) continue;
    Matrix4 world = r->transform().localToWorldMatrix();
    Matrix4 shape = ShapeMatrix(*r);
    Bounds b = r->localBounds().Transformed(world);
    items_.push_back({r, mesh, world * shape, shape, b, glm::dot(b.center - eye, forward)});
  }
}

Matrix4 SceneRenderer::DrawShadowMap(const Camera& cam, const Vector3& lightDir) {
  Vector3 focus = cam.transform().position() + cam.transform().forward() * (kShadowDistance * 0.5f);
  float r = kShadowDistance * 0.6f;
  Vector3 up = std::abs(lightDir.y) > 0.99f ? math::kForward : math::kUp;
  Matrix4 view = glm::lookAtLH(focus - lightDir * 200.0f, focus, up);
  Matrix4 lightViewProj = glm::orthoLH_NO(-r, r, -r, r, 1.0f, 400.0f) * view;
  Frustum volume = Frustum::FromMatrix(lightViewProj);

  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glEnable(GL_DEPTH_TEST);  // depth is only written while the test is on
  glDepthFunc(GL_LESS);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  depth_.Use();
  SetMatrix(depth_.Uniform("uViewProj"), lightViewProj);
  GLint model = depth_.Uniform("uModel");
  for (const Item& it : items_) {
    if (!it.renderer->castShadows || it.renderer->color.a < 0.5f || !volume.Intersects(it.bounds)) continue;
    SetMatrix(model, it.model);
    it.mesh->Draw();
    ++stats_.shadowDraws;
    stats_.shadowTriangles += it.mesh->count / 3;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  return lightViewProj;
}

void SceneRenderer::DrawItem(const Item& it) {
  const MeshRenderer& r = *it.renderer;
  const ColorScheme& s = kSchemes[size_t(std::max(r.textureIndex, 0)) % std::size(kSchemes)];
  SetMatrix(u_.model, it.model);
  SetMatrix(u_.shape, it.shape);
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(it.model)));
  glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
  SetVec4(u_.color, {r.color.r, r.color.g, r.color.b, r.color.a});
  SetVec3(u_.base, s.base);
  SetVec3(u_.accent, s.accent);
  glUniform1i(u_.pattern, s.pattern);
  glUniform1i(u_.skinned, s.pattern != 0 ? 1 : 0);
  glUniform1i(u_.material, r.material == MeshMaterial::Water ? 1 : 0);
  it.mesh->Draw();
  ++stats_.draws;
  stats_.triangles += it.mesh->count / 3;
}

void SceneRenderer::Draw(int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  Camera* cam = Camera::main();
  Color bg = cam ? cam->backgroundColor : kNoCameraBackground;
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (++framesSincePrune_ >= 120) {
    meshes_.Prune();
    framesSincePrune_ = 0;
  }
  stats_ = {};
  if (!cam) return;

  float aspect = float(width) / float(std::max(height, 1));
  Matrix4 viewProj = cam->viewProjection(aspect);
  Frustum frustum = Frustum::FromMatrix(viewProj);
  Vector3 eye = cam->transform().position();
  Vector3 forward = cam->transform().forward();

  Collect(eye, forward);
  stats_.items = int(items_.size());
  std::vector<const Item*> opaque, clear;
  opaque.reserve(items_.size());
  for (const Item& it : items_) {
    if (it.renderer->color.a <= 0.0f || !cam->Sees(it.renderer->gameObject().layer(), it.bounds, frustum)) continue;
    (it.renderer->color.a < 1.0f ? clear : opaque).push_back(&it);
  }

  // A scene without a light still reads as 3D: a default sun from above and behind.
  Light* light = Light::Main();
  Vector3 lightDir = light ? light->transform().forward() : glm::normalize(Vector3(0.3f, -1.0f, 0.45f));
  lightDir = glm::length(lightDir) > 0.0f ? glm::normalize(lightDir) : Vector3(0, -1, 0);
  Vector3 lightColor = light ? Rgb(light->color) * light->intensity : Vector3(0.8f);
  bool shadows = light && light->shadows && light->intensity > 0.0f;
  Matrix4 lightViewProj(1.0f);
  if (shadows) lightViewProj = DrawShadowMap(*cam, lightDir);
  glViewport(0, 0, width, height);

  // Fog fades into the horizon colour over the last part of the view distance.
  const Vector3 horizon{0.80f, 0.89f, 0.95f}, zenith{0.26f, 0.52f, 0.86f};
  const float fogEnd = std::min(cam->farClipPlane, 320.0f), fogStart = fogEnd * 0.35f;
  const bool sky = cam->clearFlags == Camera::ClearFlags::Skybox;
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  if (sky) {
    sky_.Use();
    SetMatrix(sky_.Uniform("uInverseViewProj"), glm::inverse(viewProj));
    SetVec3(sky_.Uniform("uEye"), eye);
    SetVec3(sky_.Uniform("uSunDir"), lightDir);
    SetVec3(sky_.Uniform("uZenith"), zenith);
    SetVec3(sky_.Uniform("uHorizon"), horizon);
    SetVec3(sky_.Uniform("uFogColor"), horizon);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glDepthMask(GL_TRUE);

  glDepthFunc(GL_LESS);
  lit_.Use();
  SetVec3(lit_.Uniform("uFogColor"), horizon);
  glUniform1f(lit_.Uniform("uFogStart"), sky ? fogStart : 1e6f);
  glUniform1f(lit_.Uniform("uFogEnd"), sky ? fogEnd : 2e6f);
  glUniform1f(lit_.Uniform("uTime"), Time::unscaledTime());
  SetMatrix(lit_.Uniform("uViewProj"), viewProj);
  SetMatrix(lit_.Uniform("uLightViewProj"), lightViewProj);
  SetVec3(lit_.Uniform("uEye"), eye);
  SetVec3(lit_.Uniform("uLightDir"), lightDir);
  SetVec3(lit_.Uniform("uLightColor"), lightColor);
  SetVec3(lit_.Uniform("uSky"), {0.34f, 0.40f, 0.48f});
  SetVec3(lit_.Uniform("uGround"), {0.20f, 0.18f, 0.15f});
  glUniform1i(lit_.Uniform("uShadows"), shadows ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glUniform1i(lit_.Uniform("uShadowMap"), 0);

  // Copies of one mesh drawn back to back keep its buffers bound.
  std::stable_sort(opaque.begin(), opaque.end(), [](const Item* a, const Item* b) { return a->mesh < b->mesh; });
  glDisable(GL_BLEND);
  for (const Item* it : opaque) DrawItem(*it);

  // See-through items last, far to near, testing depth but not writing it.
  std::sort(clear.begin(), clear.end(), [](const Item* a, const Item* b) { return a->depth > b->depth; });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Item* it : clear) DrawItem(*it);
  particles_.Draw(viewProj, eye, cam->transform().right(), cam->transform().up());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace engine::gl
