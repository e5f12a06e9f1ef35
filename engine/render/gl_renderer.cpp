#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"

namespace engine::gl {
namespace {

constexpr int kShadowMapSize = 2048;
constexpr float kShadowDistance = 60.0f;  // metres in front of the camera that get shadows
constexpr Color kNoCameraBackground{0.08f, 0.09f, 0.11f, 1.0f};

// What a texture index looks like: a tint of the material colour and a pattern in an
// accent colour. Index 0 is the plain material.
struct ColorScheme {
  Vector3 tint;
  Vector3 accent;
  int pattern;  // 0 none, 1 bands, 2 spots, 3 scales
};
constexpr ColorScheme kSchemes[] = {
    {{1.00f, 1.00f, 1.00f}, {0.00f, 0.00f, 0.00f}, 0},
    {{0.95f, 1.00f, 0.85f}, {0.18f, 0.22f, 0.10f}, 1},
    {{1.00f, 0.92f, 0.70f}, {0.35f, 0.22f, 0.08f}, 2},
    {{0.75f, 0.85f, 1.00f}, {0.10f, 0.14f, 0.30f}, 3},
    {{1.15f, 1.10f, 1.05f}, {0.85f, 0.80f, 0.70f}, 2},
    {{0.55f, 0.55f, 0.60f}, {0.10f, 0.10f, 0.12f}, 1},
    {{1.10f, 0.80f, 0.55f}, {0.45f, 0.12f, 0.05f}, 3},
    {{0.70f, 1.05f, 0.80f}, {0.95f, 0.85f, 0.20f}, 2},
};

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uShape;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec4 vLight;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vLocal = (uShape * vec4(aPos, 1.0)).xyz;
  vLight = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec4 vLight;
uniform vec4 uColor;
uniform vec3 uTint;
uniform vec3 uAccent;
uniform int uPattern;
uniform vec3 uEye;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Pattern(vec3 p) {
  if (uPattern == 1) return smoothstep(0.35, 0.5, abs(fract(p.z * 3.0) - 0.5) * 2.0);
  if (uPattern == 2) {
    vec3 cell = fract(p * 4.0) - 0.5;
    return 1.0 - smoothstep(0.18, 0.26, length(cell));
  }
  if (uPattern == 3) {
    vec2 q = floor(p.xz * 6.0);
    return mod(q.x + q.y, 2.0) * 0.6;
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

void main() {
  vec3 n = normalize(vNormal);
  if (dot(n, uEye - vWorld) < 0.0) n = -n;  // planes and open meshes shade on both sides
  vec3 albedo = uColor.rgb * uTint;
  albedo = mix(albedo, uAccent, Pattern(vLocal));
  float diffuse = max(dot(n, -uLightDir), 0.0) * Lit();
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  fragColor = vec4(albedo * (ambient + uLightColor * diffuse), uColor.a);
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
    case MeshShape::Box: return glm::scale(t, r.size);
    case MeshShape::Sphere: return glm::scale(t, Vector3(std::abs(r.radius) * 2.0f));
    case MeshShape::Plane: return glm::scale(t, Vector3(r.size.x, 1.0f, r.size.z));
    default: return t;
  }
}

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

bool SceneRenderer::Init() {
  if (!lit_.Build("lit", kLitVertex, kLitFragment) || !depth_.Build("depth", kDepthVertex, kDepthFragment)) return false;
  meshes_.Init();
  if (!particles_.Init()) return false;
  u_ = {lit_.Uniform("uModel"), lit_.Uniform("uShape"), lit_.Uniform("uNormalMatrix"), lit_.Uniform("uColor"),
        lit_.Uniform("uTint"), lit_.Uniform("uAccent"), lit_.Uniform("uPattern")};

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
  SetVec3(u_.tint, s.tint);
  SetVec3(u_.accent, s.accent);
  glUniform1i(u_.pattern, s.pattern);
  it.mesh->Draw();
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
  if (!cam) return;

  float aspect = float(width) / float(std::max(height, 1));
  Matrix4 viewProj = cam->viewProjection(aspect);
  Frustum frustum = Frustum::FromMatrix(viewProj);
  Vector3 eye = cam->transform().position();
  Vector3 forward = cam->transform().forward();

  Collect(eye, forward);
  std::vector<const Item*> opaque, clear;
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

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  lit_.Use();
  SetMatrix(lit_.Uniform("uViewProj"), viewProj);
  SetMatrix(lit_.Uniform("uLightViewProj"), lightViewProj);
  SetVec3(lit_.Uniform("uEye"), eye);
  SetVec3(lit_.Uniform("uLightDir"), lightDir);
  SetVec3(lit_.Uniform("uLightColor"), lightColor);
  SetVec3(lit_.Uniform("uSky"), {0.42f, 0.45f, 0.52f});
  SetVec3(lit_.Uniform("uGround"), {0.25f, 0.23f, 0.20f});
  glUniform1i(lit_.Uniform("uShadows"), shadows ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glUniform1i(lit_.Uniform("uShadowMap"), 0);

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
