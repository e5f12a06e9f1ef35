// The world matrix a transform keeps between asks: after any change anywhere up its chain it
// must be exactly what composing the chain afresh gives, and so must the read-only ask workers
// use, whether it finds the kept matrix current or not.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"

namespace engine {
namespace {

Matrix4 Composed(const Transform& t) {
  Matrix4 local = glm::translate(Matrix4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                  glm::scale(Matrix4(1.0f), t.localScale());
  return t.parent() ? Composed(*t.parent()) * local : local;
}

TEST(WorldMatrixTest, FollowsEveryChangeUpTheChain) {
  Engine::Reset();
  Transform& root = GameObject::Create("root")->transform();
  Transform& mid = GameObject::Create("mid")->transform();
  Transform& leaf = GameObject::Create("leaf")->transform();
  Transform& other = GameObject::Create("other")->transform();
  mid.SetParent(&root);
  leaf.SetParent(&mid);
  other.setPosition({-4, 1, 9});
  const struct {
    const char* change;
    std::function<void()> apply;
  } changes[] = {
      {"nothing", [] {}},
      {"root moves", [&] { root.setPosition({3, 0, -2}); }},
      {"mid turns", [&] { mid.setLocalEulerAngles({0, 35, 10}); }},
      {"root scales", [&] { root.setLocalScale({2, 1, 0.5f}); }},
      {"leaf moves", [&] { leaf.setLocalPosition({0, 1.5f, 0.25f}); }},
      {"mid goes under another parent", [&] { mid.SetParent(&other, false); }},
      {"the new parent turns", [&] { other.Rotate({0, 0, 20}); }},
      {"the old parent moves (no longer above)", [&] { root.setPosition({50, 0, 0}); }},
      {"mid becomes a root", [&] { mid.SetParent(nullptr); }},
      {"leaf goes straight under root", [&] { leaf.SetParent(&root); }},
  };
  for (const auto& c : changes) {
    (void)leaf.localToWorldMatrix();  // asked before the change, kept
    (void)mid.localToWorldMatrix();
    c.apply();
    EXPECT_EQ(leaf.localToWorldMatrixReadOnly(), Composed(leaf)) << c.change << " (read-only, before the ask)";
    EXPECT_EQ(leaf.localToWorldMatrix(), Composed(leaf)) << c.change;
    EXPECT_EQ(leaf.localToWorldMatrixReadOnly(), Composed(leaf)) << c.change << " (read-only, after the ask)";
    EXPECT_EQ(mid.localToWorldMatrix(), Composed(mid)) << c.change;
  }
  Engine::Reset();
}

}  // namespace
}  // namespace engine
