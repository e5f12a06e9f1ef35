// The "run on the main thread" executor. Worker threads (ads, web, video) post callbacks; the
// frame loop runs them on the main thread once per frame, right after unscaled time advances
// (engine.h, step 1), in the order they were posted. A callback posted while they run waits for
// the next frame.
//
// A worker whose events fall due at known unscaled times registers as a Source. Before a frame
// runs what is queued, every source is told the frame's unscaled time and the frame waits until
// the source has posted everything due by then, so an event due at time t reaches the game on
// the first frame at or after t whatever the thread scheduling.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

class MainThread {
 public:
  class Source {
   public:
    virtual ~Source() = default;
    // Main thread. Returns once every event due at or before `now` (unscaled seconds) is posted.
    virtual void CatchUp(double now) = 0;
  };

  static void Post(std::function<void()> fn);  // any thread
  static void AddSource(Source* s);            // main thread; not owned
  static void RemoveSource(Source* s);

  // The frame loop: sources catch up to `now`, then everything queued runs.
  static void RunPending(double now);
  static std::size_t pendingCount();

  // The thread that runs frames: the one that first ran RunPending (or called this).
  static void BindToCurrentThread();
  static bool IsMainThread();

  static void Clear();  // drops what is queued (Engine::Reset); sources stay registered
};

}  // namespace engine
