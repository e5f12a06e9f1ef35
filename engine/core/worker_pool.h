// WorkerPool: a few threads for frame work that splits into independent items (per-agent
// arithmetic, per-object reads). ParallelFor cuts 0..count into chunks of `grain` items and
// returns when every chunk has run; the calling thread takes chunks too. The chunks depend on
// count and grain only, never on the thread count or timing, so work that writes nothing but
// its own items gives the same result with one thread or many.
// Owned by the process; threads start on the first ParallelFor that can use them. The count
// comes from CROC_WORKERS (at most 64); without it everything runs on the caller: on a shared,
// loaded machine a worker swapped out in mid-chunk holds the whole frame up for a time slice,
// which cost more (frame spikes of 5 ms at 5,000 NPCs) than the workers saved.
#pragma once

#include <functional>

namespace engine {

class WorkerPool {
 public:
  static WorkerPool& Get();

  // Threads taking chunks, the caller included; at least 1. Main thread, between jobs.
  void SetThreads(int n);
  int threads() const { return threads_; }

  // Runs fn(begin, end) over consecutive chunks of [0, count). Below two chunks, or with one
  // thread, runs on the caller alone. fn must not call ParallelFor.
  void ParallelFor(int count, int grain, const std::function<void(int, int)>& fn);

  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

 private:
  WorkerPool();
  struct Shared;
  void Start();
  void Stop();
  Shared* shared_;
  int threads_ = 1;
};

}  // namespace engine
