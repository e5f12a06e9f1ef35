/*
 * Sorts shadow casters into still and moving ones and manages the two depth maps they are drawn
 * into. In a frame, StandsStill() is asked for each renderer and ForgetGone() closes that round;
 * if Holds() then says no, BeginStill() opens the cached layer for redrawing. BeginMoving() comes
 * after that, since it copies the cached layer, and it settles which map texture() returns.
 */
#include "engine/render/gl_shadow_map.h"

#include "engine/core/log.h"

namespace engine::gl {
namespace {

// Frames a renderer keeps its matrix before it joins the cached layer: what spawns and walks off
// at once never costs a redraw.
constexpr int kSettleFrames = 60;

// With the compare mode on, a read returns the result of "reference <= stored depth" instead of
// the depth: against a stored 0.40, 0.39 is lit and 0.41 is shadowed. The linear filter blends
// those results, which softens the edge.
GLuint DepthTexture(int size) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // The texture has a single level, so the default mipmap filter would leave it incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float farthest[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // beyond the map nothing casts
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  return tex;
}

bool DepthTarget(GLuint tex, GLuint* fbo) {
  glGenFramebuffers(1, fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

}  // namespace

bool ShadowMap::Init(int size) {
  size_ = size;
  stillTex_ = DepthTexture(size);
  frameTex_ = DepthTexture(size);
  // After a failure the names made so far stay in the members, where Release() finds them.
  if (!DepthTarget(stillTex_, &stillFbo_) || !DepthTarget(frameTex_, &frameFbo_)) {
    Log::Error("render: the shadow map framebuffer is incomplete");
    return false;
  }
  current_ = stillTex_;
  cached_ = false;
  canCopy_ = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
  return true;
}

void ShadowMap::Release() {
  if (stillFbo_) glDeleteFramebuffers(1, &stillFbo_);
  if (frameFbo_) glDeleteFramebuffers(1, &frameFbo_);
  if (stillTex_) glDeleteTextures(1, &stillTex_);
  if (frameTex_) glDeleteTextures(1, &frameTex_);
  stillFbo_ = frameFbo_ = stillTex_ = frameTex_ = current_ = 0;
  cached_ = false;
  cachedStill_.clear();
  tracks_.clear();
}

// The first call only records the matrix, so a renderer counts as still from its 61st call with an
// unchanged one. Once `moved` is set it stays set until ForgetGone() drops the track.
bool ShadowMap::StandsStill(int64_t renderer, const Matrix4& model) {
  auto [it, fresh] = tracks_.try_emplace(renderer, Track{model, frame_, 0, false});
  Track& t = it->second;
  t.lastSeen = frame_;
  if (fresh) return false;
  if (t.model != model) {
    t.model = model;
    t.moved = true;
    return false;
  }
  ++t.stillFrames;
  return !t.moved && t.stillFrames >= kSettleFrames;
}

void ShadowMap::ForgetGone() {
  // Must run before frame_ advances, or every track would look stale.
  std::erase_if(tracks_, [this](const auto& entry) { return entry.second.lastSeen != frame_; });
  ++frame_;
}

// The matrix is compared exactly, so the slightest shift of the light's box asks for a redraw.
bool ShadowMap::Holds(const Matrix4& lightViewProj, const std::vector<StillCaster>& still) const {
  return cached_ && lightViewProj == cachedBox_ && still == cachedStill_;
}

void ShadowMap::BeginStill(const Matrix4& lightViewProj, std::vector<StillCaster> still) {
  cachedBox_ = lightViewProj;
  // Set before anything is drawn: the caller has to draw the whole list now, as Holds() will
  // report it as present.
  cachedStill_ = std::move(still);
  cached_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

// Call it even when nothing moves, or current_ could still point at an earlier frame's map. In
// that case the framebuffer binding is left as it was.
void ShadowMap::BeginMoving(bool anyMoving) {
  if (!anyMoving) {
    current_ = stillTex_;  // nothing to add: the lit pass reads the cache itself
    return;
  }
  if (canCopy_) {
    glCopyImageSubData(stillTex_, GL_TEXTURE_2D, 0, 0, 0, 0, frameTex_, GL_TEXTURE_2D, 0, 0, 0, 0, size_, size_, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  } else {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo_);
    // Depth can only be blitted with GL_NEAREST.
    glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  }
  glViewport(0, 0, size_, size_);
  current_ = frameTex_;
}

}  // namespace engine::gl
