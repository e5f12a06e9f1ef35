// The main-thread executor and the application's pause: what workers post runs on the main
// thread at the next frame, a source's due events are never late whatever the scheduling, and
// a system pause holds game time without touching the time scale.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"

namespace engine {
namespace {

constexpr float kDt = 0.1f;

class MainThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

TEST_F(MainThreadTest, WhatAWorkerPostsRunsOnTheMainThreadAtTheNextFrameInOrder) {
  Engine::Get().Frame(kDt);  // binds the frame thread
  std::vector<int> order;
  std::vector<bool> onMain;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i)
      MainThread::Post([&, i] {
        order.push_back(i);
        onMain.push_back(MainThread::IsMainThread());
        if (i == 0) MainThread::Post([&] { order.push_back(99); });  // waits for the frame after
      });
  });
  worker.join();
  EXPECT_TRUE(order.empty());
  Engine::Get().Frame(kDt);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
  Engine::Get().Frame(kDt);
  EXPECT_EQ(order.back(), 99);
}

// A worker that posts its event only after a delay of its own: the frame waits for it.
class SlowSource : public MainThread::Source {
 public:
  double due = 0.25;
  std::atomic<int> delivered{0};
  int deliveredAtFrame = -1;
  void CatchUp(double now) override {
    if (now < due || posted_) return;
    posted_ = true;
    std::thread([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      MainThread::Post([this] {
        ++delivered;
        deliveredAtFrame = static_cast<int>(Time::frameCount());
      });
    }).join();
  }

 private:
  bool posted_ = false;
};

TEST_F(MainThreadTest, AnEventDueAtATimeArrivesOnTheFirstFrameAtOrAfterIt) {
  SlowSource source;
  MainThread::AddSource(&source);
  for (int i = 0; i < 5; ++i) Engine::Get().Frame(kDt);  // unscaled 0.1, 0.2, 0.3 ...
  MainThread::RemoveSource(&source);
  EXPECT_EQ(source.delivered, 1);
  EXPECT_EQ(source.deliveredAtFrame, 3);
}

class PauseListener : public Component {
 public:
  std::vector<bool> heard;
  void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

TEST_F(MainThreadTest, ASystemPauseHoldsGameTimeAndLeavesTheTimeScaleAlone) {
  auto* listener = GameObject::Create("Listener")->AddComponent<PauseListener>();
  Time::setTimeScale(0.5f);
  Engine::Get().Frame(kDt);
  const float before = Time::time();
  Application::SetPaused(true);
  Application::SetPaused(true);  // no second notice
  Engine::Get().Frame(kDt);
  Engine::Get().Frame(kDt);
  EXPECT_FLOAT_EQ(Time::time(), before);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_NEAR(Time::unscaledTime(), 0.3f, 1e-5);
  Application::SetPaused(false);
  Engine::Get().Frame(kDt);
  EXPECT_NEAR(Time::time() - before, 0.05f, 1e-5);
  EXPECT_EQ(listener->heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace engine
