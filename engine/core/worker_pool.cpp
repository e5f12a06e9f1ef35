/*
 * Splits an index range into chunks that the calling thread and a set of waiting workers claim
 * from a shared atomic counter. ParallelFor publishes the job under the mutex, wakes the workers,
 * takes chunks itself and then waits for the busy count to reach zero. There is one job slot, so a
 * call must finish before another begins, and fn must not call back into ParallelFor.
 */
#include "engine/core/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr int kMaxThreads = 64;

int ThreadsFromEnvironment() {
  if (const char* v = std::getenv("CROC_WORKERS")) {
    const int n = std::atoi(v);
    // Text that is not a number reads as 0 and falls through to 1 thread; 100 is capped to 64.
    if (n >= 1) return std::min(n, kMaxThreads);
  }
  return 1;
}

}  // namespace

struct WorkerPool::Shared {
  std::mutex mutex;
  std::condition_variable start, done;
  std::vector<std::thread> workers;
  uint64_t generation = 0;  // bumped per job; a worker runs each generation once
  bool stopping = false;
  int busy = 0;  // workers still in the current job

  const std::function<void(int, int)>* fn = nullptr;
  int count = 0, grain = 1, chunks = 0;
  std::atomic<int> next{0};

  void RunChunks() {
    // fetch_add hands each chunk to one thread. A count of 10 with grain 4 makes 3 chunks: 0-4,
    // 4-8 and 8-10, the end being exclusive.
    for (int c = next.fetch_add(1); c < chunks; c = next.fetch_add(1)) (*fn)(c * grain, std::min(count, (c + 1) * grain));
  }

  void Work() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      start.wait(lock, [&] { return stopping || generation != seen; });
      if (stopping) return;
      seen = generation;
      // Released while working, or the chunks would run one thread at a time.
      lock.unlock();
      RunChunks();
      lock.lock();
      if (--busy == 0) done.notify_one();
    }
  }
};

WorkerPool& WorkerPool::Get() {
  static WorkerPool* pool = new WorkerPool();  // never destroyed: threads may outlive static teardown
  return *pool;
}

WorkerPool::WorkerPool() : shared_(new Shared()), threads_(ThreadsFromEnvironment()) {}

WorkerPool::~WorkerPool() {
  Stop();
  delete shared_;
}

void WorkerPool::SetThreads(int n) {
  n = std::clamp(n, 1, kMaxThreads);
  if (n == threads_) return;
  Stop();
  threads_ = n;
}

void WorkerPool::Start() {
  Shared& s = *shared_;
  s.stopping = false;
  // Starts at 1 because the caller works too: 4 threads means 3 workers.
  for (int i = 1; i < threads_; ++i) s.workers.emplace_back([&s] { s.Work(); });
}

void WorkerPool::Stop() {
  Shared& s = *shared_;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stopping = true;
  }
  s.start.notify_all();
  // Joined without holding the mutex, which a waking worker needs before it can return.
  for (std::thread& t : s.workers) t.join();
  s.workers.clear();
  s.stopping = false;
}

void WorkerPool::ParallelFor(int count, int grain, const std::function<void(int, int)>& fn) {
  if (count <= 0) return;
  grain = std::max(grain, 1);
  const int chunks = (count + grain - 1) / grain;
  if (threads_ <= 1 || chunks < 2) {
    for (int c = 0; c < chunks; ++c) fn(c * grain, std::min(count, (c + 1) * grain));
    return;
  }
  Shared& s = *shared_;
  // Workers start on first need, and before `busy` is set from their number.
  if (s.workers.empty()) Start();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.fn = &fn;
    s.count = count;
    s.grain = grain;
    s.chunks = chunks;
    s.next.store(0);
    s.busy = static_cast<int>(s.workers.size());
    ++s.generation;
  }
  s.start.notify_all();
  s.RunChunks();
  std::unique_lock<std::mutex> lock(s.mutex);
  // The job holds only a pointer to the caller's fn, which may die once this returns.
  s.done.wait(lock, [&] { return s.busy == 0; });
  s.fn = nullptr;
}

}  // namespace engine
