// Timed sequences as C++20 coroutines, started on a Behaviour:
//   Coroutine Blink() { co_await WaitForSeconds(1); ...; co_await NextFrame(); }
//   StartCoroutine(Blink());
// The body runs at once up to its first wait; the engine resumes it in the frame loop's
// "delayed calls and timed sequences" stage once the wait is over. A sequence is stopped by
// StopCoroutine/StopAllCoroutines and when its behaviour's object is deactivated or destroyed;
// a stopped sequence is never resumed. Member coroutines capture `this`: that is safe because
// the engine never resumes a sequence whose owner is gone.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;

namespace detail {
enum class WaitKind { None, GameTime, RealTime, NextFrame, Until };

struct CoroutineState {
  bool done = false;
  bool stopped = false;
};
}  // namespace detail

class Coroutine {
 public:
  struct promise_type {
    detail::WaitKind wait = detail::WaitKind::None;
    double until = 0;            // game or real time, by kind
    int64_t frame = 0;           // frame of the suspension, for NextFrame
    std::function<bool()> pred;  // for Until
    std::shared_ptr<detail::CoroutineState> state = std::make_shared<detail::CoroutineState>();

    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : h_(h) {}
  Coroutine(Coroutine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Coroutine& operator=(Coroutine&& o) noexcept;
  ~Coroutine();
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_;
};

// What StartCoroutine returns: tells whether the sequence has finished; awaitable, so one
// sequence can wait for another.
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  explicit CoroutineHandle(std::shared_ptr<detail::CoroutineState> s) : state_(std::move(s)) {}
  bool done() const { return !state_ || state_->done || state_->stopped; }
  bool valid() const { return state_ != nullptr; }
  const std::shared_ptr<detail::CoroutineState>& state() const { return state_; }

  bool await_ready() const { return done(); }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const {}

 private:
  std::shared_ptr<detail::CoroutineState> state_;
};

struct WaitForSeconds {  // game time: stands still at time scale 0
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const {}
};

struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const {}
};

struct NextFrame {
  bool await_ready() const { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const {}
};

struct WaitUntil {
  std::function<bool()> pred;
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const { return pred(); }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const {}
};

struct WaitWhile {
  std::function<bool()> pred;
  explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const { return !pred(); }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const {}
};

}  // namespace engine
