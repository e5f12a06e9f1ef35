// The minimap's dots: placed around the centre and turned with the view, tinted by tag,
// filtered by tag, and left out past the rim.
#include "engine/ui/minimap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class MinimapTest : public ::testing::Test {
 protected:
  // Tag tints are static and outlive any one minimap, so they are cleared here and again in
  // TearDown; otherwise the red tint set by one test could colour the dots of the next.
  void SetUp() override {
    Engine::Reset();
    Minimap::ClearTagTints();
    player = Marked("Croc", "Player", {10, 0, 10});
    camera = GameObject::Create("Camera");
    camera->setTag("MainCamera");
    map = GameObject::Create("Map")->AddComponent<Minimap>();
    map->range = 50.0f;
  }
  void TearDown() override {
    Minimap::ClearTagTints();
    Engine::Reset();
  }
  static GameObject* Marked(const std::string& name, const std::string& tag, Vector3 at, Color c = Color::White()) {
    GameObject* go = GameObject::Create(name);
    go->setTag(tag);
    go->transform().setPosition(at);
    go->AddComponent<MinimapMarker>()->color = c;
    return go;
  }
  // Gives the first dot with the tag, or null. The pointer leads into the caller's vector, so that
  // vector must outlive it.
  const Minimap::Dot* DotOf(const std::vector<Minimap::Dot>& dots, const std::string& tag) const {
    for (const auto& d : dots)
      if (d.tag == tag) return &d;
    return nullptr;
  }

  GameObject* player = nullptr;
  GameObject* camera = nullptr;
  Minimap* map = nullptr;
};

TEST_F(MinimapTest, DotsTurnWithTheViewSoItsForwardIsUp) {
  Marked("Prey", "Enemy", {10, 3, 35});  // 25 m north of the crocodile
  struct Case {
    float yaw;
    Vector2 at;
  };
  // The prey is 25 m off with a range of 50, so its dot sits 25 / 50 = 0.5 from the centre. At yaw
  // 90 the view faces +x and north lies to its left, hence x = -0.5. The camera's pitch of 20 and
  // the prey's height of 3 must not shift the dot.
  for (Case c : {Case{0, {0, 0.5f}}, Case{90, {-0.5f, 0}}, Case{180, {0, -0.5f}}, Case{-90, {0.5f, 0}}}) {
    camera->transform().setEulerAngles({20, c.yaw, 0});
    const auto dots = map->Dots();
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_TRUE(dots[0].centre);
    EXPECT_EQ(dots[0].tag, "Player");
    const Minimap::Dot* prey = DotOf(dots, "Enemy");
    ASSERT_NE(prey, nullptr);
    EXPECT_NEAR(prey->at.x, c.at.x, 1e-4f) << "yaw " << c.yaw;
    EXPECT_NEAR(prey->at.y, c.at.y, 1e-4f) << "yaw " << c.yaw;
  }
}

TEST_F(MinimapTest, TagsPickAndTintTheDots) {
  const Color yellow = Color::Hex(0xffeb3b), red{1, 0, 0, 1};
  Marked("Rival", "competitor", {20, 0, 10}, yellow);
  Marked("Animal", "Animal", {0, 0, 10}, yellow);
  Marked("Far prey", "Enemy", {10, 0, 70});  // past the 50 m rim
  Minimap::SetTagTint("competitor", red);
  // The animal is only 10 m away, so nothing but its missing tag keeps it out. The far prey has a
  // listed tag but is 60 m away.
  map->tags = {"Player", "competitor", "Enemy"};
  const auto dots = map->Dots();
  std::vector<std::string> tags;
  for (const auto& d : dots) tags.push_back(d.tag);
  EXPECT_EQ(tags, (std::vector<std::string>{"Player", "competitor"}));
  // The tag's tint wins over the marker's own yellow.
  EXPECT_EQ(DotOf(dots, "competitor")->color, red);
}

TEST_F(MinimapTest, AMarkerLeavesWithItsObject) {
  GameObject* prey = Marked("Prey", "Enemy", {15, 0, 10});
  EXPECT_EQ(map->Dots().size(), 2u);
  prey->SetActive(false);
  EXPECT_EQ(map->Dots().size(), 1u);
  // Switched on again first, so that the dot's absence below is due to the destruction alone.
  prey->SetActive(true);
  Destroy(prey);
  Engine::Get().Frame(1.0f / 60);
  EXPECT_EQ(map->Dots().size(), 1u);
}

}  // namespace
}  // namespace engine
