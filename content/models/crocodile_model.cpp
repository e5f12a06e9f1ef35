// The crocodile: a low flat body on four splayed legs, a long head whose upper and lower jaws
// are separate parts, raised eyes and nostrils, a double row of scutes down the back and a tail
// in three segments that taper to a point.
#include "content/models/model_kit.h"
#include "engine/render/mesh_renderer.h"

namespace content::models {
namespace {

using namespace kit;

const Color kHide = Color::Hex(0x3f6a2c);
const Color kScute = Color::Hex(0x2c4a1f);
const Color kBelly = Color::Hex(0xc8c07e);
const Color kEye = Color::Hex(0xf2d43a);
const Color kPupil = Color::Hex(0x111111);
const Color kTooth = Color::Hex(0xf6f1e0);
const Color kMouth = Color::Hex(0xc76a6a);

// A half turn about Z, so a cone that grows along +Y points down; used for the upper teeth.
const Quaternion kDown = math::AngleAxis(180.0f, {0, 0, 1});

// Sets mirrored pairs of cones from z0 to z1, their height going linearly from y0 to y1. The step
// must be positive or the loop would not end. The small tolerance keeps a last pair that rounding
// pushes just past z1. From -0.95 to 1.0 in steps of 0.19 it sets 11 pairs.
void Scutes(ModelBuilder& b, float z0, float z1, float step, float x, float y0, float y1, float size) {
  for (float z = z0; z <= z1 + 1e-3f; z += step) {
    // The lower bound avoids dividing by zero when z0 equals z1; the single pair then sits at y0.
    float t = (z - z0) / std::max(z1 - z0, 1e-3f);
    float y = y0 + (y1 - y0) * t;
    for (float s : {-1.0f, 1.0f}) b.Cone(At({s * x, y, z}), size * 0.9f, size, kScute, 4);
  }
}

ModelPtr Torso() {
  ModelBuilder b;
  // Each section is z, half width, half height and an optional lift in y, listed from the tail end
  // to the neck. The rear section, 0.33 by 0.20, equals the front of the first tail segment.
  b.Loft(At({0, 0, 0}),
         {{-1.05f, 0.33f, 0.20f}, {-0.55f, 0.46f, 0.26f}, {0.15f, 0.50f, 0.28f}, {0.80f, 0.42f, 0.25f},
          {1.20f, 0.28f, 0.19f, 0.03f}},
         kHide, 14, true, 0.45f);
  b.Ellipsoid(At({0, -0.11f, 0.05f}), {0.40f, 0.13f, 1.05f}, kBelly, 12, 6);
  Scutes(b, -0.95f, 1.0f, 0.19f, 0.15f, 0.20f, 0.24f, 0.09f);
  Scutes(b, -0.8f, 0.9f, 0.24f, 0.32f, 0.15f, 0.17f, 0.06f);
  return b.Build();
}

// The origin is the head joint. Eyes, nostrils, upper teeth and palate are in this mesh, so they
// all turn with the head while the lower jaw moves separately.
ModelPtr UpperJaw() {
  ModelBuilder b;
  b.Loft(At({0, 0, 0}),
         {{-0.05f, 0.27f, 0.19f, 0.04f}, {0.30f, 0.25f, 0.16f, 0.03f}, {0.70f, 0.17f, 0.10f},
          {1.10f, 0.13f, 0.075f}, {1.38f, 0.12f, 0.07f}, {1.50f, 0.07f, 0.04f}},
         kHide, 12, true, 0.85f);
  for (float s : {-1.0f, 1.0f}) {
    b.Ellipsoid(At({s * 0.14f, 0.18f, 0.22f}), {0.10f, 0.09f, 0.12f}, kHide, 8, 5);  // the raised brow
    b.Ellipsoid(At({s * 0.15f, 0.23f, 0.27f}), {0.06f, 0.055f, 0.06f}, kEye, 8, 5, false);
    // Narrow and tall, a slit. Its front reaches z = 0.335, just beyond the eye's 0.33, so it
    // shows on the surface.
    b.Ellipsoid(At({s * 0.165f, 0.245f, 0.315f}), {0.012f, 0.04f, 0.02f}, kPupil, 6, 4, false);
    b.Ellipsoid(At({s * 0.05f, 0.075f, 1.36f}), {0.04f, 0.035f, 0.05f}, kScute, 6, 4);  // nostrils
    for (float z = 0.35f; z <= 1.40f; z += 0.12f) {
      // Follows the half width of the loft above so the teeth stay along the jaw's edge. The two
      // lines meet at z = 0.7, where both give 0.17; changing the loft's sections means changing
      // these slopes too.
      float hw = z < 0.7f ? 0.25f - (z - 0.3f) * 0.2f : 0.17f - (z - 0.7f) * 0.1f;
      b.Cone(At({s * (hw - 0.02f), -0.025f, z}, kDown), 0.022f, 0.07f, kTooth, 4, false);
    }
  }
  b.Box(At({0, -0.015f, 0.55f}), {0.30f, 0.01f, 0.9f}, kMouth, false);  // the palate, seen when it gapes
  return b.Build();
}

ModelPtr LowerJaw() {
  ModelBuilder b;
  b.Loft(At({0, 0, 0}),
         {{-0.05f, 0.25f, 0.08f, -0.02f}, {0.45f, 0.20f, 0.065f, -0.02f}, {1.0f, 0.13f, 0.05f, -0.01f},
          {1.38f, 0.10f, 0.04f}},
         kBelly, 12, true, 0.1f);
  b.Box(At({0, 0.045f, 0.55f}), {0.26f, 0.01f, 0.95f}, kMouth, false);  // tongue
  for (float s : {-1.0f, 1.0f})
    for (float z = 0.42f; z <= 1.32f; z += 0.14f) {
      // The same idea for the lower jaw. Only the first tooth, at z = 0.42, takes the constant; at
      // z = 1.0 the slope gives 0.134 against the loft's 0.13.
      float hw = z < 0.45f ? 0.2f : 0.2f - (z - 0.45f) * 0.12f;
      b.Cone(At({s * (hw - 0.03f), 0.03f, z}), 0.02f, 0.06f, kTooth, 4, false);
    }
  return b.Build();
}

// The pivot is the front end at z = 0 and the segment runs back to z0, which must be negative. hw1
// and hh1 measure the front, hw0 and hh0 the rear.
ModelPtr TailSegment(float z0, float hw0, float hh0, float hw1, float hh1, bool tip) {
  ModelBuilder b;
  if (tip)
    b.Loft(At({0, 0, 0}), {{z0, 0.02f, 0.03f}, {z0 * 0.5f, hw1 * 0.6f, hh1 * 0.7f}, {0.0f, hw1, hh1}}, kHide, 10);
  else
    b.Loft(At({0, 0, 0}), {{z0, hw0, hh0}, {0.0f, hw1, hh1}}, kHide, 10, true, 0.3f);
  // The double crest of the tail narrows into one toward the tip.
  float x = tip ? 0.03f : 0.09f;
  Scutes(b, z0 * 0.92f, -0.05f, 0.16f, x, hh0 * 0.9f + (tip ? 0.0f : 0.01f), hh1 * 0.95f, tip ? 0.08f : 0.10f);
  return b.Build();
}

ModelPtr Leg(float side, bool front) {
  ModelBuilder b;
  float s = side;
  b.Ellipsoid(At({s * 0.17f, -0.01f, 0.0f}), {0.20f, 0.10f, 0.12f}, kHide, 8, 5);
  b.Ellipsoid(At({s * 0.33f, -0.14f, front ? 0.03f : -0.03f}), {0.075f, 0.14f, 0.08f}, kHide, 8, 5);
  b.Ellipsoid(At({s * 0.36f, -0.27f, 0.09f}), {0.10f, 0.035f, 0.14f}, kBelly, 8, 4);
  for (float t : {-0.06f, 0.0f, 0.06f})  // claws
    b.Cone(At({s * 0.36f + s * t, -0.28f, 0.22f}, math::AngleAxis(90.0f, {1, 0, 0})), 0.02f, 0.07f, kTooth, 4, false);
  return b.Build();
}

struct Parts {
  ModelPtr torso = Torso(), upper = UpperJaw(), lower = LowerJaw();
  // The rear of each segment has the measurements of the next one's front (0.24 by 0.17, then 0.15
  // by 0.13), so the outline has no step at the joints.
  ModelPtr tail1 = TailSegment(-0.85f, 0.24f, 0.17f, 0.33f, 0.20f, false);
  ModelPtr tail2 = TailSegment(-0.80f, 0.15f, 0.13f, 0.24f, 0.17f, false);
  ModelPtr tail3 = TailSegment(-1.05f, 0.02f, 0.03f, 0.15f, 0.13f, true);
  ModelPtr legL = Leg(-1, true), legR = Leg(1, true), backL = Leg(-1, false), backR = Leg(1, false);
};

// The parts are built once, on the first call, and every crocodile then shares them.
const Parts& Shared() {
  static const Parts parts;
  return parts;
}

}  // namespace

// Builds the joint tree. Head and legs hang from the body, the jaw from the head, and each tail
// segment from the one before, so turning "Tail1" swings the whole tail.
engine::MeshRenderer* AddCrocodile(engine::GameObject* root) {
  const Parts& p = Shared();
  // The height puts the soles at about the ground: 0.40 - 0.10 for the hip - 0.27 - 0.035 for the
  // foot is -0.005.
  engine::GameObject* body = Joint(root, "Body", {0, 0.40f, 0.15f}, p.torso);
  engine::GameObject* head = Joint(body, "Head", {0, 0.02f, 1.15f}, p.upper);
  Joint(head, "LowerJaw", {0, -0.04f, 0.02f}, p.lower);
  engine::GameObject* t1 = Joint(body, "Tail1", {0, 0.0f, -1.0f}, p.tail1);
  // Attached at -0.82 although the segment before is 0.85 long; the overlap of 0.03 covers the
  // joint when the tail bends.
  engine::GameObject* t2 = Joint(t1, "Tail2", {0, 0.0f, -0.82f}, p.tail2);
  Joint(t2, "Tail3", {0, 0.0f, -0.78f}, p.tail3);
  Joint(body, "LegFL", {-0.36f, -0.10f, 0.70f}, p.legL);
  Joint(body, "LegFR", {0.36f, -0.10f, 0.70f}, p.legR);
  Joint(body, "LegBL", {-0.38f, -0.10f, -0.62f}, p.backL);
  Joint(body, "LegBR", {0.38f, -0.10f, -0.62f}, p.backR);
  // Joint was given a model for the body, so this renderer exists.
  return body->GetComponent<engine::MeshRenderer>();
}

}  // namespace content::models
