// The tutorial's pieces around the hub: the player's range list and marking trigger, the
// hiding of the tutorial pop-ups at the start, the drop pointer's opacity cycle and the hint
// button's pulse. Triggers are fed their callbacks directly, with colliders as the level has.
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/physics/capsule_collider.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/hunting/EventHandler.h"
#include "game/missions/HintBtnScript.h"
#include "game/missions/TutorialDrop.h"
#include "game/missions/TutorialTrigger.h"
#include "game/npc/NPCDestroyController.h"
#include "tests/game/core/TempDataFolder.h"

namespace game::testing {
namespace {

using Ts = std::vector<engine::Transform*>;

// Fixture whose tests build their objects by hand: Npc() makes the prey, Trigger() either kind of
// trigger, Hub() the HUD. Most tests then call the trigger's callbacks themselves and look at the
// result at once, without physics; the drop and hint button tests let time pass through Frame()
// and Run() instead. Engine and resources are cleared before a test, so no object or registered
// prefab carries over.
class TutorialPieces : public ::testing::Test {
 protected:
  // A power of two, so frame times add up without rounding: 32 frames are exactly 0.5 s.
  static constexpr float kDt = 1.0f / 64;

  void SetUp() override {
    engine::Engine::Reset();
    engine::Resources::Clear();
    // Has to be registered before Trigger() runs, which loads it as the marker prefab. The
    // factory's object name is also what the marking test looks for among the prey's children.
    engine::Resources::Register("Marker", [] { return engine::GameObject::Create("Marker"); });
  }
  void TearDown() override { engine::Engine::Reset(); }

  // Returns the collider because the trigger callbacks take one. Without the controller the prey
  // still has its tag, which lets a test tell the two conditions for a mark apart.
  engine::Collider& Npc(const std::string& name, const std::string& tag, bool withController = true) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->setTag(tag);
    if (withController) go->AddComponent<NPCDestroyController>();
    return *go->AddComponent<engine::CapsuleCollider>();
  }
  TutorialTrigger& Trigger(bool marking) {
    engine::GameObject* go = engine::GameObject::Create(marking ? "DetectionTrigger" : "PlayerTrigger");
    auto* t = go->AddComponent<TutorialTrigger>();
    // This flag selects the role: false keeps the range list, true marks prey.
    t->isReadyToDetect = marking;
    t->targetPrefeb = engine::Resources::Load("Marker");
    return *t;
  }
  // A hub with just the widgets the trigger reaches.
  EventHandler& Hub() {
    engine::GameObject* go = engine::GameObject::Create("HUD");
    auto* hub = go->AddComponent<EventHandler>();
    auto widget = [&](const char* name) {
      engine::GameObject* w = engine::GameObject::Create(name);
      w->transform().SetParent(&go->transform(), false);
      return w;
    };
    hub->notificationPanel = widget("NotificationPanel");
    // Starts hidden, so that finding it active later means the trigger opened it.
    hub->notificationPanel->SetActive(false);
    hub->notificationText = widget("NotificationText")->AddComponent<engine::Text>();
    hub->tutorialBackgroundImage = widget("TutorialBackground");
    hub->joystickTutorialPopup = widget("JoystickTutorialPopup");
    hub->TutorialPopup = widget("TutorialPopup");
    return *hub;
  }
  // Unwraps the references so that one comparison covers content, order and duplicates.
  static Ts List(const TutorialTrigger& t) {
    Ts out;
    for (const auto& e : t.enemysInRange) out.push_back(e.get());
    return out;
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine::Engine::Get().Frame(kDt);
  }
  // Rounds to the nearest whole frame: 0.45 s is 28.8 frames and runs 29 (0.453 s), 0.1 s is 6.4
  // and runs 6 (0.094 s). Checks close to a deadline have to allow for this.
  void Run(float seconds) { Frame(static_cast<int>(seconds / kDt + 0.5f)); }

  TempDataFolder data;
};

TEST_F(TutorialPieces, TheRangeListKeepsPreyOldestFirstAndCleansDestroyedEntriesLazily) {
  TutorialTrigger& range = Trigger(false);
  engine::Collider& a = Npc("A", "Enemy");
  engine::Collider& b = Npc("B", "Animal");
  engine::Collider& c = Npc("C", "Enemy");
  engine::Collider& rock = Npc("Rock", "Untagged");
  range.OnTriggerEnter(a);
  range.OnTriggerEnter(b);
  // A second entry of a listed prey must not add it again, and the untagged rock must not be
  // listed at all.
  range.OnTriggerEnter(a);
  range.OnTriggerEnter(rock);
  EXPECT_EQ(List(range), (Ts{&a.transform(), &b.transform()}));

  engine::DestroyImmediate(&a.gameObject());
  range.OnTriggerEnter(c);  // the destroyed entry's place goes, the newcomer joins the end
  EXPECT_EQ(List(range), (Ts{&b.transform(), &c.transform()}));

  range.OnTriggerExit(c);
  EXPECT_EQ(List(range), (Ts{&b.transform()}));
  // The list still holds b here, so a removal that took the last entry without comparing it would
  // show.
  range.OnTriggerExit(c);
  EXPECT_EQ(List(range), (Ts{&b.transform()})) << "a prey not listed changes nothing";
}

TEST_F(TutorialPieces, ADestroyedEntryAtTheFrontHidesWhatComesBehindIt) {
  TutorialTrigger& range = Trigger(false);
  engine::Collider& gone = Npc("Gone", "Enemy");
  engine::Collider& b = Npc("B", "Enemy");
  range.OnTriggerEnter(gone);
  range.OnTriggerEnter(b);
  engine::DestroyImmediate(&gone.gameObject());
  // The list is now a destroyed entry followed by b. The destroyed one is met first and dropped,
  // and b is appended although it already stands behind it, which gives b twice.
  range.OnTriggerEnter(b);
  EXPECT_EQ(List(range), (Ts{&b.transform(), &b.transform()})) << "listed twice";

  // An empty reference in front plays the destroyed entry, making the list empty, b, b. The exit
  // of b then takes away that first entry and leaves both b in place.
  range.enemysInRange.insert(range.enemysInRange.begin(), engine::Ref<engine::Transform>());
  range.OnTriggerExit(b);
  EXPECT_EQ(List(range), (Ts{&b.transform(), &b.transform()})) << "the destroyed entry went instead";
}

TEST_F(TutorialPieces, RemovingATargetPassesOverDestroyedEntries) {
  TutorialTrigger& range = Trigger(false);
  engine::Collider& gone = Npc("Gone", "Enemy");
  engine::Collider& b = Npc("B", "Enemy");
  engine::Collider& other = Npc("Other", "Enemy");
  range.OnTriggerEnter(gone);
  range.OnTriggerEnter(b);
  engine::DestroyImmediate(&gone.gameObject());
  // Unlike an enter or exit callback, this call leaves destroyed entries alone: asking for an
  // unlisted prey keeps both entries, and asking for b removes b from behind the destroyed one.
  range.RemoveTargetFromList(other.gameObject());
  EXPECT_EQ(range.enemysInRange.size(), 2u);
  range.RemoveTargetFromList(b.gameObject());
  ASSERT_EQ(range.enemysInRange.size(), 1u);
  EXPECT_FALSE(range.enemysInRange[0]);
}

// One pass of the marking trigger runs from switching its object on, which sets the count to 0, to
// switching it off, which shows the notification if the count is still 0. Three passes follow: a
// prey without controller, a fresh prey, and the same prey again.
TEST_F(TutorialPieces, TheMarkingTriggerMarksEachPreyOnceAndReportsWhenItFoundNone) {
  EventHandler& hub = Hub();
  TutorialTrigger& marking = Trigger(true);
  marking.gameObject().SetActive(false);
  engine::Collider& man = Npc("Man", "Enemy");
  engine::Collider& bare = Npc("Bare", "Animal", false);

  marking.gameObject().SetActive(true);
  marking.OnTriggerEnter(bare);
  EXPECT_EQ(marking.enemyCount, 0) << "no removal controller, no mark";
  marking.gameObject().SetActive(false);
  EXPECT_TRUE(hub.notificationPanel->activeSelf());
  EXPECT_EQ(hub.notificationText->text, "No Enemy in Range");

  // Closed by hand, because the first pass opened it and the next one has to be seen leaving it
  // closed.
  hub.notificationPanel->SetActive(false);
  marking.gameObject().SetActive(true);
  marking.OnTriggerEnter(man);
  EXPECT_EQ(marking.enemyCount, 1);
  EXPECT_TRUE(man.GetComponent<NPCDestroyController>()->isAlreadyPlayerTarget);
  engine::Transform* marker = man.transform().Find("Marker");
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->localPosition(), engine::Vector3(0, 2.4f, 0));
  EXPECT_FALSE(hub.tutorialBackgroundImage->activeSelf()) << "marking closes the tutorial background";
  marking.gameObject().SetActive(false);
  EXPECT_FALSE(hub.notificationPanel->activeSelf()) << "found one: no notification";

  marking.gameObject().SetActive(true);
  EXPECT_EQ(marking.enemyCount, 0) << "counts afresh";
  // The man still carries isAlreadyPlayerTarget from the pass before, so he gets no second marker
  // and is not counted. The count stays 0 and the pass ends with the notification, although a prey
  // was in range.
  marking.OnTriggerEnter(man);
  EXPECT_EQ(man.transform().childCount(), 1) << "no second marker";
  marking.gameObject().SetActive(false);
  EXPECT_TRUE(hub.notificationPanel->activeSelf());
}

TEST_F(TutorialPieces, AfterTheTutorialMarkingLeavesTheTutorialBackgroundAlone) {
  // The one difference from the test before, where the same contact closes the background.
  UserPrefs::isTutorialFinished = true;
  EventHandler& hub = Hub();
  TutorialTrigger& marking = Trigger(true);
  marking.OnTriggerEnter(Npc("Man", "Enemy"));
  EXPECT_TRUE(hub.tutorialBackgroundImage->activeSelf());
}

TEST_F(TutorialPieces, TheTutorialPopUpsStayOnlyOnCareerLevelsZeroAndOne) {
  struct Case {
    GameMode mode;
    int level;
    bool stay;
  };
  // Career levels 1 and 2 sit on either side of the limit; levels 0 and 1 in the other modes show
  // that a low level alone does not keep the pop-ups.
  for (Case c :
       {Case{GameMode::CAREER, 0, true}, Case{GameMode::CAREER, 1, true}, Case{GameMode::CAREER, 2, false},
        Case{GameMode::CAREER, 9, false}, Case{GameMode::MASSACRE, 0, false}, Case{GameMode::MaxKill, 1, false}}) {
    SCOPED_TRACE(std::string(ToString(c.mode)) + " " + std::to_string(c.level));
    // All cases run inside one test, so the fixture is set up again by hand to remove the hub and
    // trigger of the case before.
    SetUp();
    Variables::_gameMode = c.mode;
    UserPrefs::currentLevel = c.level;
    EventHandler& hub = Hub();
    Trigger(false).OnStart();
    EXPECT_EQ(hub.tutorialBackgroundImage->activeSelf(), c.stay);
    EXPECT_EQ(hub.joystickTutorialPopup->activeSelf(), c.stay);
    EXPECT_EQ(hub.TutorialPopup->activeSelf(), c.stay);
  }
}

TEST_F(TutorialPieces, TheDropsOpacitiesStepThroughTheirCycle) {
  // The first four pairs are the full cycle 1, 0.5, 0, 0.4 and back to 1. The next two show that a
  // value slightly off a step (0.996, 0.404) still counts as that step; 0.25 and 0.7 are near none
  // and stay as they are.
  const std::pair<float, float> steps[] = {{1.0f, 0.5f},   {0.5f, 0.0f},   {0.0f, 0.4f},   {0.4f, 1.0f},
                                           {0.996f, 0.5f}, {0.404f, 1.0f}, {0.25f, 0.25f}, {0.7f, 0.7f}};
  for (auto [from, to] : steps) EXPECT_FLOAT_EQ(TutorialDrop::NextOpacity(from), to) << from;
}

TEST_F(TutorialPieces, TheDropCyclesWhileShownAndStartsAgainFromWhereItStood) {
  engine::GameObject* go = engine::GameObject::Create("WaterDrop");
  // Kept inactive while the wait and the images are filled in, so the cycle first starts with the
  // complete setup.
  go->SetActive(false);
  auto* drop = go->AddComponent<TutorialDrop>();
  drop->timeToWait = 0.5f;
  std::vector<engine::Image*> images;
  // The fourth image starts at 1, a value the cycle would turn into 0.5, so its staying at 1 shows
  // that it is left out.
  for (float a : {1.0f, 0.5f, 0.0f, 1.0f}) {
    engine::GameObject* child = engine::GameObject::Create("Drop");
    child->transform().SetParent(&go->transform(), false);
    auto* image = child->AddComponent<engine::Image>();
    image->color.a = a;
    images.push_back(image);
    drop->dropImages.emplace_back(image);
  }
  auto alphas = [&] {
    return std::vector<float>{images[0]->color.a, images[1]->color.a, images[2]->color.a, images[3]->color.a};
  };
  go->SetActive(true);
  Run(0.45f);
  EXPECT_EQ(alphas(), (std::vector<float>{1.0f, 0.5f, 0.0f, 1.0f}));
  // Now 35 frames or 0.547 s since the drop was shown, just past the 0.5 s wait, so one step has
  // happened.
  Run(0.1f);
  EXPECT_EQ(alphas(), (std::vector<float>{0.5f, 0.0f, 0.4f, 1.0f})) << "only the first three";
  go->SetActive(false);
  Run(2.0f);
  EXPECT_EQ(alphas(), (std::vector<float>{0.5f, 0.0f, 0.4f, 1.0f})) << "hidden: it stands";
  go->SetActive(true);
  // Showing it again starts a new full wait, and one step follows from the opacities it was hidden
  // with: 0.5 to 0, 0 to 0.4, 0.4 to 1.
  Run(0.55f);
  EXPECT_EQ(alphas(), (std::vector<float>{0.0f, 0.4f, 1.0f, 1.0f}));
}

TEST_F(TutorialPieces, TheHintButtonPulsesEveryFiveSecondsShownOrHidden) {
  engine::GameObject* go = engine::GameObject::Create("Hint");
  auto* group = go->AddComponent<engine::CanvasGroup>();
  auto* hint = go->AddComponent<HintBtnScript>();
  Frame();
  EXPECT_EQ(hint->btnCG.get(), group);
  EXPECT_EQ(engine::Tween::Count(*go), 1) << "pulses from its first frame";
  // The button stays hidden until ShowPanel() near the end. The second pulse is found before that
  // call, so hiding does not stop the timer.
  hint->HidePanel();
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  Run(2.1f);
  EXPECT_EQ(engine::Tween::Count(*go), 0);
  EXPECT_EQ(go->transform().localScale(), engine::Vector3(1.0f)) << "the punch springs back";
  // About 5.1 s after the first frame, shortly after the second pulse has begun and while its
  // tween is still running.
  Run(3.0f);
  EXPECT_EQ(engine::Tween::Count(*go), 1) << "the next pulse five seconds after the first";
  hint->ShowPanel();
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
}

}  // namespace
}  // namespace game::testing
