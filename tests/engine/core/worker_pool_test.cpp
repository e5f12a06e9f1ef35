// The worker pool: every item runs exactly once, in chunks cut from the count and grain alone.
#include "engine/core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

using engine::WorkerPool;

struct Case {
  int count, grain, threads;
};

TEST(WorkerPoolTest, RunsEveryItemOnceInChunksOfTheGrain) {
  // With grain 8, nine items give chunks [0, 8) and [8, 9); 1000 items at grain 64 give 15 full
  // chunks and one of 40.
  const Case cases[] = {{0, 8, 4}, {1, 8, 4}, {7, 8, 4}, {8, 8, 4}, {9, 8, 4}, {1000, 64, 1},
                        {1000, 64, 3}, {1000, 1, 8}, {5, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " items, grain " << c.grain << ", " << c.threads << " threads");
    WorkerPool::Get().SetThreads(c.threads);
    std::vector<std::atomic<int>> runs(static_cast<size_t>(c.count));
    std::atomic<int> badChunks{0};
    // A grain below 1 counts as 1, so the last case expects five chunks of one item.
    const int grain = c.grain < 1 ? 1 : c.grain;
    WorkerPool::Get().ParallelFor(c.count, c.grain, [&](int begin, int end) {
      // Each chunk must start on a multiple of the grain, and only the one that ends at the count
      // may be shorter. Chunks may run on several threads, hence the atomic counters.
      if (begin % grain != 0 || (end != c.count && end - begin != grain)) ++badChunks;
      for (int i = begin; i < end; ++i) ++runs[static_cast<size_t>(i)];
    });
    EXPECT_EQ(badChunks, 0);
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)], 1) << "item " << i;
  }
}

TEST(WorkerPoolTest, RunsJobAfterJobAndAfterAChangeOfThreads) {
  // The thread count goes down, up and then to one, with 50 jobs run at each setting.
  for (int threads : {4, 2, 4, 1}) {
    WorkerPool::Get().SetThreads(threads);
    for (int job = 0; job < 50; ++job) {
      std::atomic<long> sum{0};
      WorkerPool::Get().ParallelFor(300, 16, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) sum += i;
      });
      // The sum of 0 to 299 is 44850. It is read straight after the call, so ParallelFor must not
      // return before its last chunk is done.
      ASSERT_EQ(sum, 300L * 299 / 2) << threads << " threads, job " << job;
    }
  }
}

}  // namespace
