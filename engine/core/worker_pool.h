// WorkerPool: a few threads for frame work that splits into independent items (per-agent
// arithmetic, per-object reads). ParallelFor cuts 0..count into chunks of `grain` items and
// returns when every chunk has run; the calling thread takes chunks too. The chunks depend on
// count and grain only, never on the thread count or timing, so work that writes nothing but
// its own items gives the same result with one thread or many.
// Owned by the process; threads start on the first ParallelFor that can use them. The count
// comes from CROC_WORKERS (1 = everything on the caller), else min(4, hardware threads).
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
