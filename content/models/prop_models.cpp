// Scenery and props. Each is cached by its measurements, so every palm of one height shares a
// mesh.
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "content/models/model_kit.h"

namespace content::models {
namespace {

using namespace kit;


// Runs make only when the key is new and keeps the model for the rest of the program. All props
// share this one map, so each needs a distinct name, and every measurement that shapes the mesh
// must be in the key, or different sizes would get the same model.
ModelPtr Cached(const std::string& key, const std::function<ModelPtr()>& make) {
  static std::map<std::string, ModelPtr> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  return cache.emplace(key, make()).first->second;
}

// Rounds each value to hundredths, so a palm of height 3.2 has the key "palm:320". Sizes that
// round alike share the mesh of whichever was asked for first.
std::string Key(const char* name, std::initializer_list<float> values) {
  std::string k = name;
  for (float v : values) k += ":" + std::to_string(int(std::lround(v * 100.0f)));
  return k;
}

const Color kTrunk = Color::Hex(0x7a5a3a);
const Color kTrunkRing = Color::Hex(0x5e4329);
const Color kFrond = Color::Hex(0x3f9a3a);
const Color kFrondDark = Color::Hex(0x2e7a2c);
const Color kWood = Color::Hex(0x9a7450);
const Color kWoodDark = Color::Hex(0x6d4c2f);
const Color kThatch = Color::Hex(0xc9a25e);

}  // namespace

ModelPtr Palm(float height) {
  return Cached(Key("palm", {height}), [height] {
    ModelBuilder b;
    // A trunk of rings leaning a little, the crown of drooping fronds and coconuts on top.
    constexpr int kRings = 7;
    Vector3 top{0, 0, 0};
    // Each segment starts where the last one ended, because t1 of one is t0 of the next. The
    // sideways shift is 0.5 * t * t, so the trunk starts nearly upright, leans more toward the top
    // and ends at x = 0.5.
    for (int i = 0; i < kRings; ++i) {
      float t0 = float(i) / kRings, t1 = float(i + 1) / kRings;
      Vector3 a{0.5f * t0 * t0, height * t0, 0}, c{0.5f * t1 * t1, height * t1, 0};
      float r0 = 0.22f - 0.08f * t0, r1 = 0.22f - 0.08f * t1;
      // atan2 gives the segment's angle from the vertical in radians. It is negated because a
      // positive turn about Z would tip +Y toward -X, away from the lean.
      Quaternion lean = math::AngleAxis(-std::atan2(c.x - a.x, c.y - a.y) * math::kRad2Deg, {0, 0, 1});
      // The foot is 8 percent wider than the end of the segment below, which leaves a visible edge
      // at each ring.
      b.Cylinder(At(a, lean), r0 * 1.08f, r1, glm::length(c - a), i % 2 ? kTrunk : kTrunkRing, 7);
      top = c;
    }
    for (int i = 0; i < 8; ++i) {
      // Odd fronds are turned 12 degrees further and pitched differently, so the gaps alternate
      // between 57 and 33 degrees and the crown looks less regular.
      float yaw = float(i) * 45.0f + (i % 2) * 12.0f;
      Quaternion q = math::AngleAxis(yaw, {0, 1, 0}) * math::AngleAxis(-25.0f + (i % 2) * 15.0f, {1, 0, 0});
      b.Leaf(At(top, q), 3.2f, 0.9f, 1.6f, i % 2 ? kFrond : kFrondDark);
    }
    for (int i = 0; i < 3; ++i) {
      // In radians, as std::cos expects, unlike the degrees of AngleAxis; 2.1 is about a third of
      // a turn.
      float a = float(i) * 2.1f;
      b.Ellipsoid(At(top + Vector3(std::cos(a) * 0.2f, -0.2f, std::sin(a) * 0.2f)), Vector3(0.14f), Color::Hex(0x5d4022), 6, 4, false);
    }
    return b.Build();
  });
}

// The height scales only the trunk, which ends at three quarters of it; the crown has a fixed
// size. At height 4 the trunk ends at 3 and the leaves reach 3 + 1 + 1.3 = 5.3.
ModelPtr Tree(float height) {
  return Cached(Key("tree", {height}), [height] {
    ModelBuilder b;
    b.Cylinder(At({0, 0, 0}), 0.35f, 0.22f, height * 0.75f, kTrunk, 7);
    const Color leaves[] = {Color::Hex(0x2e7d32), Color::Hex(0x388e3c), Color::Hex(0x276b2b)};
    const Vector3 blobs[] = {{0, 1.0f, 0}, {1.1f, 0.5f, 0.3f}, {-1.0f, 0.6f, -0.4f}, {0.2f, 0.4f, 1.1f}, {-0.3f, 0.3f, -1.1f}};
    // The first blob is the full-size top; the other four are 0.8 of it and set around the trunk.
    for (int i = 0; i < 5; ++i)
      b.Ellipsoid(At(Vector3(0, height * 0.75f, 0) + blobs[i]), Vector3(1.6f, 1.3f, 1.6f) * (i ? 0.8f : 1.0f), leaves[i % 3], 9, 6, false);
    return b.Build();
  });
}

ModelPtr Hut(Vector3 s) {
  return Cached(Key("hut", {s.x, s.y, s.z}), [s] {
    ModelBuilder b;
    b.Box(At({0, s.y * 0.5f, 0}), s, kWood);
    for (float x : {-1.0f, 1.0f})  // corner posts
      for (float z : {-1.0f, 1.0f}) b.Box(At({x * s.x * 0.5f, s.y * 0.5f, z * s.z * 0.5f}), {0.25f, s.y, 0.25f}, kWoodDark);
    // Boards on the front wall only. A wall 2.5 high gets five, at 0.4, 0.9, 1.4, 1.9 and 2.4.
    for (float y = 0.4f; y < s.y; y += 0.5f) b.Box(At({0, y, s.z * 0.5f + 0.01f}), {s.x, 0.06f, 0.02f}, kWoodDark);
    // The face stands 0.055 in front of the wall, beyond the boards' 0.02, so the boards do not
    // cut across the door.
    b.Box(At({0, 1.0f, s.z * 0.5f + 0.03f}), {1.1f, 2.0f, 0.05f}, Color::Hex(0x4a2f1c));  // door
    for (float x : {-1.0f, 1.0f}) b.Box(At({x * s.x * 0.3f, s.y * 0.6f, s.z * 0.5f + 0.03f}), {0.7f, 0.6f, 0.05f}, Color::Hex(0x29465a));
    // A thatched roof: a pyramid with a wide overhang.
    Vector3 half{s.x * 0.5f + 0.7f, 0, s.z * 0.5f + 0.7f};
    // A cone with four sides is a pyramid; the 45 degree turn lines its edges up with the walls.
    // The radius reaches to a corner, not a side: for a 4 x 4 hut half is 2.7 each way and the
    // radius about 3.82.
    b.Cone(At({0, s.y, 0}, math::AngleAxis(45.0f, {0, 1, 0})), glm::length(Vector3(half.x, 0, half.z)), 1.8f, kThatch, 4, false);
    return b.Build();
  });
}

ModelPtr Umbrella() {
  return Cached("umbrella", [] {
    ModelBuilder b;
    b.Cylinder(At({0, 0, 0}), 0.04f, 0.04f, 2.4f, Color::Hex(0xf4f4f4), 6);
    const Color stripes[] = {Color::Hex(0xe53935), Color::Hex(0xfafafa)};
    // Eight panels, 45 degrees apart; the even number lets the two colours alternate all the way
    // round.
    for (int i = 0; i < 8; ++i) {
      Quaternion q = math::AngleAxis(float(i) * 45.0f, {0, 1, 0}) * math::AngleAxis(-8.0f, {1, 0, 0});
      b.Leaf(At({0, 2.45f, 0}, q), 1.35f, 1.05f, 0.35f, stripes[i % 2]);
    }
    return b.Build();
  });
}

// hull is width, height and length. Lifting the rear sections by half the height puts the keel at
// y = 0, while the bow section spans 0.5 to 1.1 of the height and so rises.
ModelPtr Boat(Vector3 hull) {
  return Cached(Key("boat", {hull.x, hull.y, hull.z}), [hull] {
    ModelBuilder b;
    float L = hull.z * 0.5f;
    b.Loft(At({0, 0, 0}),
           {{-L, hull.x * 0.45f, hull.y * 0.5f, hull.y * 0.5f}, {-L * 0.3f, hull.x * 0.5f, hull.y * 0.5f, hull.y * 0.5f},
            {L * 0.5f, hull.x * 0.42f, hull.y * 0.5f, hull.y * 0.55f}, {L, 0.05f, hull.y * 0.3f, hull.y * 0.8f}},
           Color::Hex(0xf4f4f4), 10, false, 0.2f);
    b.Loft(At({0, 0.02f, 0}), {{-L * 0.98f, hull.x * 0.46f, 0.08f, 0.0f}, {L * 0.5f, hull.x * 0.43f, 0.08f, 0.05f}},
           Color::Hex(0xc62828), 10, false);  // the stripe at the water line
    b.Box(At({0, hull.y * 0.95f, 0}), {hull.x * 0.8f, 0.05f, hull.z * 0.7f}, kWood, false);  // deck
    // The cabin has a fixed size and does not scale with the hull. Its front is at z = 0.2, and
    // the window below, centred at 0.21, stands out of it by 0.025.
    b.Box(At({0, hull.y + 0.45f, -0.6f}), {1.4f, 0.8f, 1.6f}, Color::Hex(0x3b6ea5), false);
    b.Box(At({0, hull.y + 0.55f, 0.21f}), {1.2f, 0.4f, 0.03f}, Color::Hex(0x9fd3f0), false);
    return b.Build();
  });
}

ModelPtr JetSki() {
  return Cached("jetski", [] {
    ModelBuilder b;
    b.Loft(At({0, 0.25f, 0}), {{-1.2f, 0.42f, 0.22f}, {0.2f, 0.45f, 0.25f, 0.03f}, {1.0f, 0.32f, 0.2f, 0.08f}, {1.4f, 0.06f, 0.08f, 0.12f}},
           Color::Hex(0xfdd835), 10, false, 0.3f);
    b.Box(At({0, 0.52f, -0.45f}), {0.36f, 0.12f, 0.9f}, Color::Hex(0x212121), false);  // seat
    // The column ends at 0.45 + 0.4 = 0.85, inside the handlebar centred at 0.86.
    b.Cylinder(At({0, 0.45f, 0.35f}), 0.06f, 0.05f, 0.4f, Color::Hex(0x212121), 6, false);
    b.Box(At({0, 0.86f, 0.38f}), {0.7f, 0.05f, 0.05f}, Color::Hex(0x424242), false);  // handlebar
    b.Loft(At({0, 0.2f, 0}), {{-1.15f, 0.43f, 0.04f}, {0.9f, 0.33f, 0.04f, 0.06f}}, Color::Hex(0x1565c0), 10, false);
    return b.Build();
  });
}

ModelPtr BeachBall() {
  return Cached("ball", [] {
    ModelBuilder b;
    // A white ball girdled by three coloured bands.
    b.Ellipsoid(At({0, 0, 0}), Vector3(0.2f), Color::Hex(0xffffff), 12, 8, false);
    // Each band is a flattened ellipsoid only 0.003 larger in radius than the ball, so just a
    // strip about 0.026 wide breaks the surface. A ball radius of 0.203 or more would hide all
    // three.
    b.Ellipsoid(At({0, 0, 0}), {0.203f, 0.203f, 0.07f}, Color::Hex(0xe53935), 14, 6, false);
    b.Ellipsoid(At({0, 0, 0}), {0.07f, 0.203f, 0.203f}, Color::Hex(0x1e88e5), 14, 6, false);
    b.Ellipsoid(At({0, 0.0f, 0}), {0.203f, 0.07f, 0.203f}, Color::Hex(0xfdd835), 14, 6, false);
    return b.Build();
  });
}

ModelPtr Bird() {
  return Cached("bird", [] {
    ModelBuilder b;
    b.Ellipsoid(At({0, 0, 0}), {0.08f, 0.08f, 0.2f}, Color::Hex(0xf5f5f5), 6, 4, false);
    b.Ellipsoid(At({0, 0.05f, 0.18f}), Vector3(0.06f), Color::Hex(0xf5f5f5), 6, 4, false);
    // The quarter turn about X points this cone forward along +Z; the tail below uses the opposite
    // turn to point back.
    b.Cone(At({0, 0.05f, 0.23f}, math::AngleAxis(90.0f, {1, 0, 0})), 0.02f, 0.08f, Color::Hex(0xffa000), 4, false);
    b.Cone(At({0, 0.01f, -0.18f}, math::AngleAxis(-90.0f, {1, 0, 0})), 0.05f, 0.12f, Color::Hex(0x9e9e9e), 4, false);  // tail
    return b.Build();
  });
}

// The side is part of the key ("wing:-100" and "wing:100"), so the two wings are separate models.
// The yaw of 90 degrees times side turns the leaf from +Z toward +X or -X.
ModelPtr BirdWing(float side) {
  return Cached(Key("wing", {side}), [side] {
    ModelBuilder b;
    b.Leaf(At({0, 0, 0}, math::AngleAxis(side * 90.0f, {0, 1, 0}) * math::AngleAxis(-10.0f, {1, 0, 0})), 0.45f, 0.18f, 0.05f,
           Color::Hex(0xdedede));
    return b.Build();
  });
}

ModelPtr Buoy() {
  return Cached("buoy", [] {
    ModelBuilder b;
    // A red float with a white band, a lattice mast and a lamp.
    b.Ellipsoid(At({0, 0.3f, 0}), {0.45f, 0.4f, 0.45f}, Color::Hex(0xe53935), 10, 6);
    b.Cylinder(At({0, 0.3f, 0}), 0.47f, 0.47f, 0.12f, Color::Hex(0xfafafa), 10);
    // Three poles a third of a turn apart, each leaning 8 degrees inward. Over a length of 1.0 a
    // pole moves in by about 0.14, from 0.16 to 0.02 off the axis, and ends near y = 1.59, inside
    // the lamp's housing.
    for (int i = 0; i < 3; ++i) {
      const float a = float(i) * 120.0f;
      const Quaternion lean = math::AngleAxis(a, {0, 1, 0}) * math::AngleAxis(8.0f, {1, 0, 0});
      b.Cylinder(At(math::AngleAxis(a, {0, 1, 0}) * Vector3{0, 0.6f, -0.16f}, lean), 0.025f, 0.025f, 1.0f,
                 Color::Hex(0xfafafa), 4, false);
    }
    b.Cylinder(At({0, 1.55f, 0}), 0.09f, 0.09f, 0.12f, Color::Hex(0x424242), 6);
    b.Ellipsoid(At({0, 1.72f, 0}), Vector3(0.08f), Color::Hex(0xffeb3b), 6, 4);
    return b.Build();
  });
}

ModelPtr Plank(Vector3 s) {
  return Cached(Key("plank", {s.x, s.y, s.z}), [s] {
    ModelBuilder b;
    b.Box(At({0, 0, 0}), s, Color::Hex(0xe8e8e8), false);
    // Set slightly above the top face so that the wood shows and does not flicker against the
    // white box.
    b.Box(At({0, s.y * 0.51f, 0}), {s.x * 0.9f, 0.01f, s.z * 0.9f}, kWood, false);
    return b.Build();
  });
}

// The walking surface is at y = 0 and everything else lies below it.
ModelPtr JettyDeck(float width, float length, float thickness) {
  return Cached(Key("jetty", {width, length, thickness}), [=] {
    ModelBuilder b;
    // One board for each full 0.5 of length, and at least one. The boards then stretch to fill the
    // deck: a length of 4.2 gives 8 boards at a spacing of 0.525, each 0.475 long with a gap of
    // 0.05.
    int n = std::max(1, int(length / 0.5f));
    for (int i = 0; i < n; ++i) {
      float z = -length * 0.5f + (float(i) + 0.5f) * length / float(n);
      b.Box(At({0, -thickness * 0.5f, z}), {width, thickness, length / float(n) - 0.05f}, i % 3 ? kWood : Color::Hex(0x8a6544), false);
    }
    // Two beams along the edges, their tops touching the underside of the boards.
    for (float x : {-width * 0.5f, width * 0.5f}) b.Box(At({x, -thickness - 0.08f, 0}), {0.15f, 0.16f, length}, kWoodDark, false);
    return b.Build();
  });
}

}  // namespace content::models
