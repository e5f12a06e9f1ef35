/*
 * Turns the enabled mesh renderers into instanced OpenGL draws. Draw clears the target and, given
 * a camera, has Collect turn renderers into items, culls and sorts these into opaque, see-through,
 * still-caster and moving-caster lists, and merges neighbours into batches. The batches index one
 * shared instance list, so the list must be complete and uploaded before the first draw. Then come
 * the shadow map, the opaque batches, the sky, the see-through batches and the particles. The
 * fields current_, faces_, lastAlpha and lastScheme mirror GL state to skip repeated calls, so
 * code that changes that state directly must bring them back in step.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/color_scheme.h"
#include "engine/render/light.h"

namespace engine::gl {
namespace {

constexpr int kShadowMapSize = 1024;
constexpr float kShadowDistance = 60.0f;  // metres in front of the camera that get shadows
constexpr float kShadowStep = 4.0f;       // metres the shadow's box moves by
constexpr Color kNoCameraBackground{0.08f, 0.09f, 0.11f, 1.0f};
// The sum is 16 + 9 + 3 + 3 + 4 = 35 floats, a stride of 140 bytes. UploadInstances writes this
// layout and PointInstances reads it, so a change here must be made in both.
constexpr int kInstanceFloats = 35;  // model 16, normal matrix 9, shape scale 3 and offset 3, colour 4
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

int SchemeOf(const MeshRenderer& r) { return ColorSchemeIndex(r.textureIndex); }

// Water wins over any skin pattern its colour scheme may have. The scheme number indexes
// kColorSchemes directly, here and in DrawBatch, so it must stay within that table.
LitKind KindOf(const MeshRenderer& r) {
  if (r.material == MeshMaterial::Water) return LitKind::Water;
  return kColorSchemes[SchemeOf(r)].pattern != SkinPattern::None ? LitKind::Skinned : LitKind::Standard;
}

// The unit shape's scale inside its object (the offset is the renderer's centre).
Vector3 ShapeScale(const MeshRenderer& r) {
  // The sphere mesh has diameter 1, so radius 0.5 gives scale 1; abs keeps a negative radius from
  // mirroring it. The plane is flat, and a Y scale of 1 keeps its matrix invertible for the normal
  // matrix. The remaining shapes get no extra scale.
  switch (r.shape) {
    case MeshShape::Box:
      return r.size;
    case MeshShape::Sphere:
      return Vector3(std::abs(r.radius) * 2.0f);
    case MeshShape::Plane:
      return {r.size.x, 1.0f, r.size.z};
    default:
      return Vector3(1.0f);
  }
}

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Points the mesh's per-instance attributes at `offset` bytes into the bound instance buffer.
void PointInstances(const GpuMesh& mesh, GLuint buffer, size_t offset) {
  // The pointers are stored in the mesh's vertex array, which stays bound for DrawChunk. They are
  // set again before each draw because a batch's instances start at its own offset in the shared
  // buffer.
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  auto at = [&](size_t floats) { return reinterpret_cast<void*>(offset + floats * sizeof(float)); };
  // A matrix attribute takes one location per column: the model matrix uses 3 to 6 and the normal
  // matrix 7 to 9. Shape scale, shape offset and colour follow at 10, 11 and 12, starting at
  // floats 25, 28 and 31.
  for (GLuint c = 0; c < 4; ++c) glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(c * 4));
  for (GLuint c = 0; c < 3; ++c) glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride, at(16 + c * 3));
  glVertexAttribPointer(10, 3, GL_FLOAT, GL_FALSE, kInstanceStride, at(25));
  glVertexAttribPointer(11, 3, GL_FLOAT, GL_FALSE, kInstanceStride, at(28));
  glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(31));
  for (GLuint loc = 3; loc <= 12; ++loc) {
    glEnableVertexAttribArray(loc);
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(loc, 1);
  }
}

// A negative determinant means the matrix mirrors the object: scale (-1, 1, 1) gives -1 and turns
// the winding over, while two negative axes cancel out.
Faces FacesOf(const MeshRenderer& r, const Matrix4& model) {
  if (r.doubleSided || r.shape == MeshShape::Plane) return Faces::Both;
  return glm::determinant(glm::mat3(model)) < 0.0f ? Faces::MirroredFront : Faces::Front;
}

void DrawChunk(const auto& b) {
  // GL takes the start as a byte offset into the index buffer, so first = 300 becomes 1200. The
  // vertex array must already be bound by PointInstances.
  glDrawElementsInstanced(GL_TRIANGLES, b.chunk->count, GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(size_t(b.chunk->first) * sizeof(uint32_t)), b.count);
}

}  // namespace

// The light and camera values every lit program of a frame gets.
struct SceneRenderer::FrameLighting {
  Matrix4 viewProj, lightViewProj;
  Vector3 eye, lightDir, lightColor, fogColor;
  float fogStart = 0.0f, fogEnd = 0.0f;
  bool shadows = false;
};

// The names are picked by the kind's numeric value, so their order has to follow LitKind. The
// uniform locations belong to this one linked program and have to be fetched again after a
// rebuild.
bool SceneRenderer::BuildLit(LitProgram& p, LitKind kind, bool shadows) {
  const char* names[] = {"lit", "lit skinned", "water"};
  ShaderSources s = LitShader(kind, shadows);
  if (!p.program.Build(names[int(kind)], s.vertex.c_str(), s.fragment.c_str())) return false;
  const Program& g = p.program;
  p.viewProj = g.Uniform("uViewProj");
  p.lightViewProj = g.Uniform("uLightViewProj");
  p.time = g.Uniform("uTime");
  p.eye = g.Uniform("uEye");
  p.lightDir = g.Uniform("uLightDir");
  p.lightColor = g.Uniform("uLightColor");
  p.sky = g.Uniform("uSky");
  p.ground = g.Uniform("uGround");
  p.fogColor = g.Uniform("uFogColor");
  p.fogStart = g.Uniform("uFogStart");
  p.fogEnd = g.Uniform("uFogEnd");
  p.shadowMap = g.Uniform("uShadowMap");
  p.alpha = g.Uniform("uAlpha");
  p.base = g.Uniform("uBase");
  p.accent = g.Uniform("uAccent");
  p.pattern = g.Uniform("uPattern");
  return true;
}

bool SceneRenderer::Init() {
  // Slot k * 2 + s holds kind k, with s = 1 for the shadowed variant: kind 2 with shadows sits in
  // slot 5. SetLighting and DrawBatch use the same formula.
  for (int k = 0; k < 3; ++k)
    for (int s = 0; s < 2; ++s)
      if (!BuildLit(lit_[size_t(k * 2 + s)], LitKind(k), s == 1)) return false;
  ShaderSources depth = DepthShader(), sky = SkyShader();
  if (!depth_.Build("depth", depth.vertex.c_str(), depth.fragment.c_str()) ||
      !sky_.Build("sky", sky.vertex.c_str(), sky.fragment.c_str()))
    return false;
  depthViewProj_ = depth_.Uniform("uViewProj");
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);
  meshes_.Init();
  if (!particles_.Init()) return false;

  return shadowMap_.Init(kShadowMapSize);
}

void SceneRenderer::Release() {
  for (LitProgram& p : lit_) p.program.Release();
  depth_.Release();
  sky_.Release();
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  emptyVao_ = instanceVbo_ = 0;
  // A buffer made by a later Init has no storage yet. With the old capacity kept, UploadInstances
  // would skip glBufferData and write into nothing.
  instanceCapacity_ = 0;
  meshes_.Release();
  particles_.Release();
  shadowMap_.Release();
}

// Items point into the cached meshes' chunk lists, so the cache must not be pruned between this
// call and the last draw of the frame; Draw prunes before calling it.
void SceneRenderer::Collect() {
  items_.clear();
  shadowMap_.ForgetGone();
  for (const MeshRenderer* r : MeshRenderer::All()) {
    if (!r->isActiveAndEnabled()) continue;
    const GpuMesh* mesh = meshes_.For(*r);
    if (!mesh) continue;
    Matrix4 world = r->drawnMatrix();
    Vector3 scale = ShapeScale(*r);
    // Applied right to left: the unit shape is scaled, moved to the renderer's centre, then taken
    // to the world. A sphere of radius 1 centred at (0, 2, 0) has its top at (0, 3, 0) in the
    // object.
    Matrix4 model = glm::scale(glm::translate(world, r->center), scale);
    Bounds whole = r->localBounds().Transformed(world);
    const Faces faces = FacesOf(*r, model);
    // Asked once per renderer, not per chunk, so the chunks of one mesh land together in the still
    // or the moving list.
    const bool still = shadowMap_.StandsStill(r->GetInstanceID(), model);
    if (mesh->chunks.size() == 1) {
      items_.push_back({r, mesh, &mesh->chunks[0], model, scale, r->center, whole, whole, 0.0f, faces, still});
      continue;
    }
    // Chunk bounds are in the mesh's space, before shape scale and offset, so they go through
    // model, whereas the renderer's local bounds went through world.
    for (const GpuMesh::Chunk& c : mesh->chunks)
      items_.push_back({r, mesh, &c, model, scale, r->center, c.bounds.Transformed(model), whole, 0.0f, faces, still});
  }
}

// Groups `members` (sorted by mesh, kind and scheme when opaque) into batches whose instances
// are appended to the instance list.
void SceneRenderer::AddBatches(std::vector<const Item*>& members, bool opaque, std::vector<Batch>* out) {
  // Extends each batch over the run of matching neighbours; unsorted input would still draw
  // correctly but in more batches. With instances_ empty, three alike boxes and one in another
  // scheme give first 0, count 3 and first 3, count 1. The j == i test lets the first member in
  // unconditionally, so the loop advances, and a see-through batch stops there at one item.
  for (size_t i = 0; i < members.size();) {
    const Item& first = *members[i];
    Batch b{first.mesh, first.chunk, KindOf(*first.renderer), SchemeOf(*first.renderer), opaque ? 1.0f : first.renderer->color.a,
            instances_.size(), 0, first.depth, first.faces};
    size_t j = i;
    while (j < members.size() && (j == i || (opaque && members[j]->chunk == b.chunk &&
                                             KindOf(*members[j]->renderer) == b.kind &&
                                             SchemeOf(*members[j]->renderer) == b.scheme &&
                                             members[j]->faces == b.faces))) {
      instances_.push_back(members[j]);
      b.depth = std::min(b.depth, members[j]->depth);
      ++j;
    }
    b.count = int(j - i);
    out->push_back(b);
    i = j;
  }
}

void SceneRenderer::UploadInstances() {
  instanceData_.resize(instances_.size() * kInstanceFloats);
  float* d = instanceData_.data();
  for (const Item* it : instances_) {
    const Matrix4& m = it->model;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale, where
    // the model matrix itself would tilt them.
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(m)));
    const Color& c = it->renderer->color;
    std::copy(&m[0][0], &m[0][0] + 16, d);
    std::copy(&normal[0][0], &normal[0][0] + 9, d + 16);
    const float rest[10] = {it->shapeScale.x,  it->shapeScale.y,  it->shapeScale.z, it->shapeOffset.x, it->shapeOffset.y,
                            it->shapeOffset.z, c.r, c.g, c.b, c.a};
    std::copy(rest, rest + 10, d + 25);
    d += kInstanceFloats;
  }
  size_t bytes = instanceData_.size() * sizeof(float);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Growing at least doubles the storage, so a slowly growing scene seldom reallocates: 100
  // instances take 14000 bytes, and the 101st raises the capacity to 28000.
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instanceData_.data());
}

Matrix4 SceneRenderer::ShadowView(const Camera& cam, const Vector3& lightDir) const {
  // The focus lies 30 m ahead of the camera. The half-width is 60 * 0.6 + 4 = 40 m, so the box is
  // 80 m across. Snapping shifts its centre by at most 2 m along each light axis.
  Vector3 focus = cam.transform().position() + cam.transform().forward() * (kShadowDistance * 0.5f);
  float r = kShadowDistance * 0.6f + kShadowStep;  // the snapped box still covers the view
  // A light pointing almost straight up or down is nearly parallel to the usual up vector, which
  // would leave the look-at axes undefined.
  Vector3 up = std::abs(lightDir.y) > 0.99f ? math::kForward : math::kUp;
  // The box moves in steps on a grid of the light's own axes, so the cached layer of still
  // casters holds while the camera moves within a step (and the shadows' edges do not crawl).
  Matrix4 axes = glm::lookAtLH(Vector3(0.0f), lightDir, up);
  // A coordinate of 13 m becomes round(3.25) * 4 = 12, and stays 12 until the focus passes 14.
  Vector3 at = glm::round(Vector3(axes * Vector4(focus, 1.0f)) / kShadowStep) * kShadowStep;
  // Puts the snapped focus at depth 200, about the middle of the 1 to 400 range, so casters well
  // towards the light from it are still inside.
  Matrix4 view = glm::translate(Matrix4(1.0f), Vector3(0.0f, 0.0f, 200.0f) - at) * axes;
  return glm::orthoLH_NO(-r, r, -r, r, 1.0f, 400.0f) * view;
}

// Casters only need their mesh and matrix: one batch per mesh whatever the material.
void SceneRenderer::AddCasterBatches(const std::vector<const Item*>& casters, std::vector<Batch>* out) {
  // Expects the list sorted by chunk and faces, as Draw's byCaster does; otherwise equal casters
  // would be split over several batches. The kind, scheme, alpha and depth given here are
  // placeholders that DrawCasters does not read.
  for (size_t i = 0; i < casters.size();) {
    size_t j = i;
    Batch b{casters[i]->mesh, casters[i]->chunk, LitKind::Standard, 0, 1.0f, instances_.size(), 0, 0.0f, casters[i]->faces};
    for (; j < casters.size() && casters[j]->chunk == b.chunk && casters[j]->faces == b.faces; ++j)
      instances_.push_back(casters[j]);
    b.count = int(j - i);
    out->push_back(b);
    i = j;
  }
}

void SceneRenderer::DrawCasters(const std::vector<Batch>& batches) {
  for (const Batch& b : batches) {
    KeepFaces(b.faces);  // the nearest surface to the light is a front face: back ones add nothing
    PointInstances(*b.mesh, instanceVbo_, b.first * kInstanceStride);
    DrawChunk(b);
    ++stats_.shadowDraws;
    stats_.shadowTriangles += b.chunk->count / 3 * b.count;
  }
}

// `redrawStill`: the still casters' list when the cached layer has to be drawn again (the still
// batches hold them), else nullptr.
void SceneRenderer::DrawShadowMap(const Matrix4& lightViewProj, std::vector<ShadowMap::StillCaster>* redrawStill) {
  // The caller may be drawing into a framebuffer of its own, so the binding is remembered and put
  // back at the end. The viewport is not put back here; Draw sets it again.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glEnable(GL_DEPTH_TEST);  // depth is only written while the test is on
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, so that a lit surface does not shadow
  // itself through rounding.
  glPolygonOffset(1.5f, 2.0f);
  depth_.Use();
  // The depth program is now in use, so DrawBatch must not assume that its last lit program still
  // is.
  current_ = nullptr;
  SetMatrix(depthViewProj_, lightViewProj);
  // The still layer comes before the moving casters. The list is handed over to the shadow map, so
  // the caller should not use it afterwards.
  if (redrawStill) {
    shadowMap_.BeginStill(lightViewProj, std::move(*redrawStill));
    stats_.stillShadowRedraws = 1;
    DrawCasters(stillBatches_);
  }
  shadowMap_.BeginMoving(!movingBatches_.empty());
  DrawCasters(movingBatches_);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

void SceneRenderer::SetLighting(const FrameLighting& f) {
  for (int k = 0; k < 3; ++k) {
    // Uniform values stay with their program, so the three variants that match this frame's shadow
    // setting are filled once and the batches need not repeat them. DrawBatch must be given the
    // same shadow flag.
    LitProgram& p = lit_[size_t(k * 2 + (f.shadows ? 1 : 0))];
    p.program.Use();
    SetMatrix(p.viewProj, f.viewProj);
    SetMatrix(p.lightViewProj, f.lightViewProj);
    glUniform1f(p.time, Time::unscaledTime());
    SetVec3(p.eye, f.eye);
    SetVec3(p.lightDir, f.lightDir);
    SetVec3(p.lightColor, f.lightColor);
    SetVec3(p.sky, {0.34f, 0.40f, 0.48f});
    SetVec3(p.ground, {0.20f, 0.18f, 0.15f});
    SetVec3(p.fogColor, f.fogColor);
    glUniform1f(p.fogStart, f.fogStart);
    glUniform1f(p.fogEnd, f.fogEnd);
    glUniform1i(p.shadowMap, 0);
    // Visible batches have an alpha above 0 and a scheme index of at least 0, so -1 matches none
    // and the first batch of each program sets its uniforms.
    p.lastAlpha = -1.0f;
    p.lastScheme = -1;
  }
  current_ = nullptr;
}

void SceneRenderer::KeepFaces(Faces faces) {
  // Skipping is right only while faces_ matches the real GL state, which is why Draw disables
  // culling and sets faces_ to Both together.
  if (faces == faces_) return;
  if (faces == Faces::Both) glDisable(GL_CULL_FACE);
  else {
    if (faces_ == Faces::Both) glEnable(GL_CULL_FACE);
    // Outward faces wind counter-clockwise in the world; the left-handed view turns that into
    // clockwise on screen.
    glFrontFace(faces == Faces::Front ? GL_CW : GL_CCW);
  }
  faces_ = faces;
}

void SceneRenderer::DrawBatch(const Batch& b, bool shadows) {
  LitProgram& p = lit_[size_t(int(b.kind) * 2 + (shadows ? 1 : 0))];
  if (current_ != &p) {
    p.program.Use();
    current_ = &p;
  }
  // The last alpha and scheme are kept per program because uniforms are too; switching programs
  // does not lose them.
  if (p.lastAlpha != b.alpha) {
    glUniform1f(p.alpha, b.alpha);
    p.lastAlpha = b.alpha;
  }
  if (p.lastScheme != b.scheme) {
    const ColorScheme& s = kColorSchemes[size_t(b.scheme)];
    SetVec3(p.base, s.base);
    SetVec3(p.accent, s.accent);
    glUniform1i(p.pattern, int(s.pattern));
    p.lastScheme = b.scheme;
  }
  KeepFaces(b.faces);
  PointInstances(*b.mesh, instanceVbo_, b.first * kInstanceStride);
  DrawChunk(b);
  ++stats_.draws;
  stats_.triangles += b.chunk->count / 3 * b.count;
}

void SceneRenderer::DrawSky(const Matrix4& viewProj, const Vector3& eye, const Vector3& lightDir, const Vector3& zenith,
                            const Vector3& horizon) {
  // After the opaque scene, so only the pixels nothing covers pay for the sky.
  KeepFaces(Faces::Both);
  // The depth buffer was cleared to 1, so a sky drawn at exactly that depth would fail GL_LESS
  // everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  sky_.Use();
  current_ = nullptr;
  SetMatrix(sky_.Uniform("uInverseViewProj"), glm::inverse(viewProj));
  SetVec3(sky_.Uniform("uEye"), eye);
  SetVec3(sky_.Uniform("uSunDir"), lightDir);
  SetVec3(sky_.Uniform("uZenith"), zenith);
  SetVec3(sky_.Uniform("uHorizon"), horizon);
  SetVec3(sky_.Uniform("uFogColor"), horizon);
  // The triangle's three vertices have no attributes, but a core profile context still needs some
  // vertex array bound to draw.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draws;
  ++stats_.triangles;
  glDepthFunc(GL_LESS);
}

void SceneRenderer::Draw(int width, int height) {
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box and the depth mask, so a state left over from earlier drawing
  // could keep part of the target or the old depth.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  Camera* cam = Camera::main();
  Color bg = cam ? cam->backgroundColor : kNoCameraBackground;
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Runs before the camera test, so meshes are also freed while the scene has no camera.
  if (++framesSincePrune_ >= 120) {
    meshes_.Prune();
    framesSincePrune_ = 0;
  }
  stats_ = {};
  if (!cam) return;

  float aspect = float(width) / float(std::max(height, 1));
  FrameLighting f;
  f.viewProj = cam->viewProjection(aspect);
  Frustum frustum = Frustum::FromMatrix(f.viewProj);
  f.eye = cam->transform().position();
  Vector3 forward = cam->transform().forward();

  // A scene without a light still reads as 3D: a default sun from above and behind.
  Light* light = Light::Main();
  Vector3 lightDir = light ? light->transform().forward() : glm::normalize(Vector3(0.3f, -1.0f, 0.45f));
  // Normalizing a zero vector would give NaN and spread through the lighting, so straight down
  // stands in.
  f.lightDir = glm::length(lightDir) > 0.0f ? glm::normalize(lightDir) : Vector3(0, -1, 0);
  f.lightColor = light ? Rgb(light->color) * light->intensity : Vector3(0.8f);
  // The default sun casts no shadows, as there is no light to ask. The identity matrix set below
  // is then a filler: the caster test checks f.shadows first.
  f.shadows = light && light->shadows && light->intensity > 0.0f;
  f.lightViewProj = f.shadows ? ShadowView(*cam, f.lightDir) : Matrix4(1.0f);

  Collect();
  stats_.items = int(items_.size());
  std::vector<const Item*> opaque, clear, still, moving;
  Frustum lightVolume = Frustum::FromMatrix(f.lightViewProj);
  // Pointers to the items are taken from here on, so items_ must not grow or shrink until the
  // frame is drawn.
  for (Item& it : items_) {
    const MeshRenderer& r = *it.renderer;
    it.depth = glm::dot(it.bounds.center - f.eye, forward);
    // Casters are chosen before the camera's tests, since an object out of view can still throw a
    // shadow into it. Anything less than half opaque casts none.
    if (f.shadows && r.castShadows && r.color.a >= 0.5f && lightVolume.Intersects(it.bounds))
      (it.still ? still : moving).push_back(&it);
    if (r.color.a <= 0.0f || !cam->Sees(r.gameObject().layer(), it.whole, frustum)) continue;
    // A mesh of one chunk has the same bounds as its renderer, already tested above; a larger one
    // drops its unseen chunks here.
    if (it.mesh->chunks.size() > 1 && !frustum.Intersects(it.bounds)) continue;
    (r.color.a < 1.0f ? clear : opaque).push_back(&it);
  }
  // One batch per mesh and material; opaque batches near to far so hidden pixels are skipped by
  // the depth test, see-through items one by one far to near.
  auto byMaterial = [](const Item* a, const Item* b) {
    return std::tuple(a->chunk, int(KindOf(*a->renderer)), SchemeOf(*a->renderer), a->faces) <
           std::tuple(b->chunk, int(KindOf(*b->renderer)), SchemeOf(*b->renderer), b->faces);
  };
  std::sort(opaque.begin(), opaque.end(), byMaterial);
  // Casters in a fixed order (mesh, faces, renderer), so an unchanged still set lists the same.
  auto byCaster = [](const Item* a, const Item* b) {
    return std::tuple(a->chunk, a->faces, a->renderer->GetInstanceID()) <
           std::tuple(b->chunk, b->faces, b->renderer->GetInstanceID());
  };
  std::sort(still.begin(), still.end(), byCaster);
  std::sort(moving.begin(), moving.end(), byCaster);
  std::sort(clear.begin(), clear.end(), [](const Item* a, const Item* b) { return a->depth > b->depth; });
  std::vector<ShadowMap::StillCaster> stillList;
  stillList.reserve(still.size());
  for (const Item* it : still)
    stillList.push_back({it->chunk, it->renderer->GetInstanceID(), it->mesh->version, int(it->faces)});
  const bool redrawStill = f.shadows && !shadowMap_.Holds(f.lightViewProj, stillList);
  instances_.clear();
  stillBatches_.clear();
  movingBatches_.clear();
  opaqueBatches_.clear();
  clearBatches_.clear();
  AddBatches(opaque, true, &opaqueBatches_);
  AddBatches(clear, false, &clearBatches_);
  // When the cached layer still holds, the still casters take no room in the instance buffer and
  // cost no draws.
  if (redrawStill) AddCasterBatches(still, &stillBatches_);
  AddCasterBatches(moving, &movingBatches_);
  // Reordering batches is harmless to their instances, because first is an absolute position in
  // the instance list.
  std::sort(opaqueBatches_.begin(), opaqueBatches_.end(), [](const Batch& a, const Batch& b) { return a.depth < b.depth; });
  UploadInstances();

  glDisable(GL_CULL_FACE);  // whatever the last frame left
  faces_ = Faces::Both;
  if (f.shadows) DrawShadowMap(f.lightViewProj, redrawStill ? &stillList : nullptr);
  glViewport(0, 0, width, height);

  // Fog fades into the horizon colour over the last part of the view distance.
  const Vector3 horizon{0.80f, 0.89f, 0.95f}, zenith{0.26f, 0.52f, 0.86f};
  const bool sky = cam->clearFlags == Camera::ClearFlags::Skybox;
  // With a far plane of 1000 the fog ends at 320 and starts at 112; with 100 it runs from 35 to
  // 100. Without a sky it starts a million metres out, which in effect turns it off.
  const float fogEnd = std::min(cam->farClipPlane, 320.0f);
  f.fogColor = horizon;
  f.fogStart = sky ? fogEnd * 0.35f : 1e6f;
  f.fogEnd = sky ? fogEnd : 2e6f;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
  SetLighting(f);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (const Batch& b : opaqueBatches_) DrawBatch(b, f.shadows);
  if (sky) DrawSky(f.viewProj, f.eye, f.lightDir, zenith, horizon);

  // See-through items last, testing depth but not writing it.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Writing depth would let a see-through surface hide particles, or other see-through items, that
  // are drawn after it but lie behind it.
  glDepthMask(GL_FALSE);
  for (const Batch& b : clearBatches_) DrawBatch(b, f.shadows);
  KeepFaces(Faces::Both);  // particles and the interface draw both sides
  particles_.Draw(f.viewProj, f.eye, cam->transform().right(), cam->transform().up());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  // Unbinding keeps later index buffer bindings from being recorded in the last mesh's vertex
  // array.
  glBindVertexArray(0);
}

}  // namespace engine::gl
