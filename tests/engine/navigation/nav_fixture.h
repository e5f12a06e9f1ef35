// Small geometry for navigation tests: flat quads tagged with an area and solid boxes, and
// a fixture that resets the engine and the mesh around each test.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/navigation/navmesh.h"

namespace navtest {

using engine::Vector3;

struct Geometry {
  engine::NavMeshBuildInput input;

  // A horizontal rectangle at height y.
  Geometry& Quad(float x0, float z0, float x1, float z1, float y, int area) {
    const int b = static_cast<int>(input.vertices.size());
    input.vertices.insert(input.vertices.end(), {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
    input.triangles.insert(input.triangles.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    input.areas.insert(input.areas.end(), {area, area});
    return *this;
  }
  // A closed box (all six faces) that blocks whatever it stands on.
  Geometry& Block(const Vector3& lo, const Vector3& hi) {
    const int b = static_cast<int>(input.vertices.size());
    for (int i = 0; i < 8; ++i)
      input.vertices.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (auto& f : faces) {
      input.triangles.insert(input.triangles.end(), {b + f[0], b + f[1], b + f[2], b + f[0], b + f[2], b + f[3]});
      input.areas.insert(input.areas.end(), {engine::NavArea::NotWalkable, engine::NavArea::NotWalkable});
    }
    return *this;
  }
  bool Build() { return engine::NavMesh::Build(input); }
};

class NavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::NavMesh::Clear();
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::NavMesh::Clear();
  }
  static void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine::Engine::Get().Frame(dt);
  }
};

}  // namespace navtest
