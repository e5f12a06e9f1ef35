/*
 * Checks that state hashes ignore differences below the quantising step, react to larger ones and
 * can name the part of the scene that changed. The hasher tests feed two inputs to separate fresh
 * hashers and compare only the final values. The scene test takes hashes before and after changes
 * and compares their parts by name.
 */
#include "engine/core/state_hash.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace engine {
namespace {

uint64_t HashOf(const std::function<void(StateHasher&)>& feed) {
  StateHasher h;
  feed(h);
  return h.value();
}

TEST(StateHasher, QuantisesToMillimetresAndHundredthsOfADegree) {
  struct Case {
    const char* what;
    std::function<void(StateHasher&)> a, b;
    // Whether the two feeds must give equal hashes.
    bool same;
  };
  // In millimetres, 1.0001 is 1000.1 and rounds to 1000, just as 1.0 does, while 1.002 gives 1002
  // and must differ.
  const Case cases[] = {
      {"well within a millimetre", [](StateHasher& h) { h.Position({1.0f, 2.0f, 3.0f}); },
       [](StateHasher& h) { h.Position({1.0001f, 2.0f, 3.0f}); }, true},
      {"two millimetres apart", [](StateHasher& h) { h.Position({1.0f, 2.0f, 3.0f}); },
       [](StateHasher& h) { h.Position({1.002f, 2.0f, 3.0f}); }, false},
      {"a quaternion and its negation", [](StateHasher& h) { h.Rotation(math::Euler(10, 20, 30)); },
       [](StateHasher& h) { h.Rotation(-math::Euler(10, 20, 30)); }, true},
      {"just under a full turn is no turn", [](StateHasher& h) { h.Rotation(math::Euler(0, 359.9999f, 0)); },
       [](StateHasher& h) { h.Rotation(math::Euler(0, 0, 0)); }, true},
      {"a tenth of a degree", [](StateHasher& h) { h.Rotation(math::Euler(0, 45.0f, 0)); },
       [](StateHasher& h) { h.Rotation(math::Euler(0, 45.1f, 0)); }, false},
      {"texts are framed, not run together", [](StateHasher& h) { h.Text("ab"); h.Text("c"); },
       [](StateHasher& h) { h.Text("a"); h.Text("bc"); }, false},
  };
  for (const Case& c : cases) EXPECT_EQ(HashOf(c.a) == HashOf(c.b), c.same) << c.what;
}

// Recordings keep their checkpoints' hashes, so quantising must round exactly as std::round
// does: halves away from zero, the largest double below a half down, huge values saturated.
TEST(StateHasher, QuantisesAsStdRoundDoes) {
  // Adding a half and flooring would fail on 0.49999999999999994, because the sum itself rounds up
  // to 1.0.
  const double values[] = {0.0, -0.0, 0.5, -0.5, 1.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                           4503599627370495.5, -4503599627370495.5, 9007199254740993.0, 1e17 + 0.5, 8.9e18,
                           -8.9e18, 9e18, -9.5e18, 1e300, 2.0004999, -7.77777};
  for (double v : values) {
    const double q = std::round(v);
    // The limit is tested before the cast, since casting a double outside the int64_t range is
    // undefined. 9e18 is not below the limit, so it already expects INT64_MAX - 1.
    const int64_t expected = std::fabs(q) < 9e18 ? static_cast<int64_t>(q) : (q > 0 ? INT64_MAX - 1 : INT64_MIN + 2);
    EXPECT_EQ(HashOf([&](StateHasher& h) { h.Quantised(v, 1.0); }), HashOf([&](StateHasher& h) { h.Int(expected); }))
        << v;
  }
}

TEST(StateHash, NamesThePartThatChanged) {
  Engine::Reset();
  // The random state is part of the hash, so it starts from a fixed seed.
  Random::InitState(3);
  GameObject* croc = GameObject::Create("Croc");
  croc->setTag("Player");
  GameObject::Create("Rock")->setTag("Scenery");
  StateHashResult before = StateHash::Compute();
  EXPECT_EQ(StateHash::Compute().total, before.total);

  croc->transform().setPosition({0.0f, 0.0f, 0.5f});
  StateHashResult moved = StateHash::Compute();
  EXPECT_NE(moved.total, before.total);
  // Transform parts are keyed by tag, so the Rock, tagged Scenery, must not show up.
  EXPECT_EQ(StateHash::Differing(before.parts, moved.parts), std::vector<std::string>{"transforms:Player"});

  Random::NextUInt();
  croc->SetActive(false);
  // Compared with `moved`, not `before`, so the earlier move is no longer a difference.
  EXPECT_EQ(StateHash::Differing(moved.parts, StateHash::Compute().parts),
            (std::vector<std::string>{"objects", "random"}));
  Engine::Reset();
}

}  // namespace
}  // namespace engine
