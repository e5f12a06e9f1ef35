// The event system keeps its draw order and ray-cast targets between calls: after any mix of
// shows and hides, enables, moves in the tree, canvas sorting orders, canvas groups, moved
// rects and destroys it answers what a fresh walk of the scene would.
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

class EventSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    // Fixes the size that the anchored positions and the test points below are laid out for.
    Screen::SetSize(1280, 720);
  }
  void TearDown() override { Engine::Reset(); }
};

// An inactive object cuts off its whole subtree, while a disabled graphic drops out alone and its
// children are still visited. An object's graphics come before those of its children, so children
// are drawn over their parent.
void Collect(GameObject& go, std::vector<Graphic*>& out) {
  if (!go.activeInHierarchy()) return;
  for (auto& c : go.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) out.push_back(g);
  for (Transform* ch : go.transform().children()) Collect(ch->gameObject(), out);
}

// The draw order by a walk of the whole scene: root canvases in scene order, then by
// sorting order, each followed by the shown graphics under it in tree order.
std::vector<Graphic*> WalkDrawOrder() {
  std::vector<Canvas*> roots;
  GameObject::ForEachObject([&](GameObject& go) {
    auto* c = go.GetComponent<Canvas>();
    if (!c || !go.activeInHierarchy() || !c->isActiveAndEnabled()) return;
    Transform* parent = go.transform().parent();
    // A canvas under another one is no root; its graphics are collected in tree order under the
    // outer canvas, whatever its own sorting order.
    if (parent && Canvas::Of(parent->gameObject())) return;
    roots.push_back(c);
  });
  // The sort must be stable: canvases with equal sorting orders keep their scene order, and ties
  // are common with so few values in use.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<Graphic*> out;
  for (Canvas* c : roots) Collect(c->gameObject(), out);
  return out;
}

// Goes through the draw order backwards, so what is drawn last, on top, is the first hit. A
// graphic without a RectTransform can't be hit.
std::vector<Graphic*> WalkRaycast(Vector2 p) {
  std::vector<Graphic*> order = WalkDrawOrder(), hits;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget || !CanvasGroup::EffectiveBlocksRaycasts(g->gameObject())) continue;
    auto* rt = g->GetComponent<RectTransform>();
    if (rt && rt->ScreenRect().Contains(p)) hits.push_back(g);
  }
  return hits;
}

TEST_F(EventSystemTest, KeptTargetsAnswerWhatAFreshWalkWouldThroughEveryKindOfChange) {
  // The fixed seed repeats the same sequence of changes, so the step named in a failure can be
  // reached again.
  std::mt19937 rng(5);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  std::vector<Ref<GameObject>> all;
  // References to destroyed objects turn null but stay in the list, so it draws up to 20 times for
  // a live one. The list must not be empty, which holds because a canvas is added before the first
  // pick.
  auto pick = [&]() -> GameObject* {
    for (int tries = 0; tries < 20; ++tries)
      if (GameObject* go = all[rng() % all.size()].get()) return go;
    return nullptr;
  };
  auto widget = [&](GameObject* parent) {
    GameObject* go = GameObject::Create("w");
    if (parent) go->transform().SetParent(&parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = {uniform(-500, 500), uniform(-300, 300)};
    rt->sizeDelta = {uniform(50, 600), uniform(50, 400)};
    // About one in four stays without a graphic, so the tree also has plain nodes between drawn
    // ones.
    if (rng() % 4) go->AddComponent<Image>();
    all.emplace_back(go);
    return go;
  };
  for (int c = 0; c < 3; ++c) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->sortingOrder = static_cast<int>(rng() % 3);
    canvas->AddComponent<RectTransform>()->Stretch();
    all.emplace_back(canvas);
    // Odd ones go directly under the new canvas, even ones under any object made so far, which
    // gives nesting of uneven depth.
    for (int i = 0; i < 6; ++i) widget(i % 2 ? canvas : pick());
  }
  const Vector2 points[] = {{640, 360}, {100, 100}, {1200, 650}, {400, 500}, {900, 200}};
  // No frame is run in this loop, so the event system can't count on a per-frame refresh and has
  // to notice each change by the next query.
  for (int step = 0; step < 400; ++step) {
    GameObject* go = pick();
    GameObject* other = pick();
    if (!go) break;
    switch (rng() % 11) {
      case 0: go->SetActive(!go->activeSelf()); break;
      case 1:
        if (auto* g = go->GetComponent<Graphic>()) g->setEnabled(!g->enabled());
        break;
      case 2:
        if (auto* g = go->GetComponent<Graphic>()) g->raycastTarget = !g->raycastTarget;
        break;
      case 3:
        // One time in five the object loses its parent, which can take a whole branch out of its
        // canvas.
        if (other) go->transform().SetParent(rng() % 5 ? &other->transform() : nullptr);
        break;
      case 4: go->transform().SetSiblingIndex(static_cast<int>(rng() % 4)); break;
      case 5:
        if (!Canvas::All().empty()) Canvas::All()[rng() % Canvas::All().size()]->sortingOrder = static_cast<int>(rng() % 3);
        break;
      case 6: {
        auto* group = go->GetComponent<CanvasGroup>();
        if (!group) group = go->AddComponent<CanvasGroup>();
        group->blocksRaycasts = rng() % 2;
        group->ignoreParentGroups = rng() % 3 == 0;
        // Switching the group itself on and off matters as well, since a disabled group is a
        // different case from one that doesn't block.
        if (rng() % 3 == 0) group->setEnabled(!group->enabled());
        break;
      }
      case 7:
        if (auto* rt = go->GetComponent<RectTransform>()) rt->anchoredPosition = {uniform(-500, 500), uniform(-300, 300)};
        break;
      case 8:
        // Immediate destruction, because the comparison follows in the same step. Sometimes the
        // whole object goes and sometimes just its graphic, leaving the node in the tree.
        if (rng() % 3 == 0) DestroyImmediate(go);
        else if (auto* g = go->GetComponent<Graphic>()) DestroyImmediate(g);
        break;
      case 9:
        if (!go->GetComponent<Canvas>() && rng() % 4 == 0) go->AddComponent<Canvas>()->sortingOrder = 1;  // nested or a new root
        break;
      default: widget(go); break;
    }
    // Asked after every change, so the kept order is always in place when the next change comes.
    // Assertions stop at the first difference, where the step number still points to its cause.
    ASSERT_EQ(EventSystem::DrawOrder(), WalkDrawOrder()) << "step " << step;
    for (Vector2 p : points) {
      const std::vector<Graphic*> want = WalkRaycast(p);
      ASSERT_EQ(EventSystem::RaycastAll(p), want) << "step " << step;
      // The single top hit must be the first of the full list, or null where nothing is hit.
      ASSERT_EQ(EventSystem::RaycastTop(p), want.empty() ? nullptr : want.front()) << "step " << step;
    }
  }
}

}  // namespace
}  // namespace engine
