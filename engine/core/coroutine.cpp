/*
 * Records in a sequence's promise what it waits for; the engine tests that record each frame and
 * resumes the body. Deadlines are absolute times taken at the moment of suspension. Both failure
 * and completion end in the shared state that handles read.
 */
#include "engine/core/coroutine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void Coroutine::promise_type::unhandled_exception() {
  // No exception crosses the frame loop: the sequence ends and the log says why.
  try {
    // Rethrows the exception in flight so that its type can be caught below.
    throw;
  } catch (const std::exception& e) {
    Log::Errorf("timed sequence stopped by an exception: {}", e.what());
  } catch (...) {
    Log::Error("timed sequence stopped by an unknown exception");
  }
  state->stopped = true;
}

Coroutine& Coroutine::operator=(Coroutine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Coroutine::~Coroutine() {
  if (h_) h_.destroy();  // never started
}

void CoroutineHandle::await_suspend(Coroutine::Handle h) const {
  auto s = state_;
  h.promise().wait = detail::WaitKind::Until;
  // Captures the shared state, which outlives the awaited sequence's frame.
  h.promise().pred = [s] { return !s || s->done || s->stopped; };
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
  h.promise().wait = detail::WaitKind::GameTime;
  // Waiting 0.5 from time 2.0 gives 2.5; the first frame at or past that resumes the body.
  h.promise().until = Time::state().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const {
  h.promise().wait = detail::WaitKind::RealTime;
  h.promise().until = Time::state().realtime + seconds;
}

void NextFrame::await_suspend(Coroutine::Handle h) const {
  h.promise().wait = detail::WaitKind::NextFrame;
  h.promise().frame = Time::state().frameCount;
}

void WaitUntil::await_suspend(Coroutine::Handle h) const {
  h.promise().wait = detail::WaitKind::Until;
  h.promise().pred = pred;
}

void WaitWhile::await_suspend(Coroutine::Handle h) const {
  h.promise().wait = detail::WaitKind::Until;
  auto p = pred;
  h.promise().pred = [p] { return !p(); };
}

}  // namespace engine
