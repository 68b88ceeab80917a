// The worker pool: first-in first-out order, the pending count and
// idleness, jobs dropped at destruction, and posting from several threads.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "kzm-thread.h"
#include "kzmx-worker-pool.h"
#include "support/platform-fixture.h"

namespace {

using KzmX::KzmBackgroundJob;
using KzmX::KzmBackgroundWorkerThreadPool;
using KzmX::KzmThread;

using PoolTest = app_test::PlatformTest;
using PoolThreads = app_test::PlatformTest;

// Polls (generously bounded) until done() holds.
template <typename Done>
bool WaitFor(Done done) {
  for (int i = 0; i < 20000 && !done(); ++i) kzm_thread_delay(1);
  return done();
}

TEST_F(PoolTest, OneWorkerRunsJobsInPostingOrder) {
  std::vector<int> order;
  {
    KzmBackgroundWorkerThreadPool pool(1);
    for (int i = 0; i < 100; ++i) pool.Post([&order, i] { order.push_back(i); });
    ASSERT_TRUE(WaitFor([&] { return pool.IsIdle(); }));
  }
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(PoolTest, PendingCountsQueuedAndRunningJobs) {
  KzmBackgroundWorkerThreadPool pool(1);
  EXPECT_TRUE(pool.IsIdle());
  std::atomic<bool> release{false};
  auto gate = pool.Post([&] {
    while (!release.load()) kzm_thread_delay(1);
  });
  auto second = pool.Post([] {});
  auto third = pool.Post([] {});
  ASSERT_TRUE(WaitFor([&] { return gate->GetState() == KzmBackgroundJob::kRunning; }));
  EXPECT_EQ(pool.GetPendingCount(), 3);
  EXPECT_FALSE(pool.IsIdle());
  EXPECT_EQ(second->GetState(), KzmBackgroundJob::kQueued);
  release = true;
  ASSERT_TRUE(WaitFor([&] { return pool.IsIdle(); }));
  EXPECT_EQ(pool.GetPendingCount(), 0);
  for (auto &job : {gate, second, third}) EXPECT_TRUE(job->IsDone());
}

TEST_F(PoolTest, DestructionDropsQueuedJobs) {
  std::atomic<bool> release{false};
  std::atomic<int> ran{0};
  std::shared_ptr<KzmBackgroundJob> gate, queued[2];
  KzmThread releaser;
  {
    KzmBackgroundWorkerThreadPool pool(1);
    gate = pool.Post([&] {
      while (!release.load()) kzm_thread_delay(1);
      ran++;
    });
    for (auto &job : queued) job = pool.Post([&] { ran += 10; });
    ASSERT_TRUE(WaitFor([&] { return gate->GetState() == KzmBackgroundJob::kRunning; }));
    // The running job may end only once the pool has dropped the others.
    releaser = KzmThread([&] {
      WaitFor([&] { return queued[1]->IsDropped(); });
      release = true;
    });
    ASSERT_GT(releaser.Start(), 0);
  }
  releaser.Join();
  EXPECT_TRUE(gate->IsDone());
  for (auto &job : queued) EXPECT_TRUE(job->IsDropped());
  EXPECT_EQ(ran.load(), 1);
}

TEST_F(PoolTest, PoolWithoutWorkersDropsAtOnce) {
  KzmBackgroundWorkerThreadPool pool(0);
  bool ran = false;
  auto job = pool.Post([&] { ran = true; });
  EXPECT_TRUE(job->IsDropped());
  EXPECT_FALSE(ran);
  EXPECT_TRUE(pool.IsIdle());
}

TEST_F(PoolTest, ThreadOutsideThePlatformIsRefused) {
  KzmBackgroundWorkerThreadPool pool(1);
  std::shared_ptr<KzmBackgroundJob> job;
  int32_t pending = 0;
  bool ran = false;
  std::thread foreign([&] {
    job = pool.Post([&] { ran = true; });
    pending = pool.GetPendingCount();
  });
  foreign.join();
  EXPECT_TRUE(job->IsDropped());
  EXPECT_LT(pending, 0);
  EXPECT_TRUE(pool.IsIdle());
  EXPECT_FALSE(ran);
}

TEST_F(PoolTest, BackgroundJobPoolIsMadeOnFirstUseAndReleased) {
  KzmBackgroundWorkerThreadPool *pool = &KzmX::GetBackgroundJobPool();
  EXPECT_EQ(&KzmX::GetBackgroundJobPool(), pool);
  EXPECT_EQ(pool->GetWorkerCount(), 1);
  auto job = pool->Post([] {});
  ASSERT_TRUE(WaitFor([&] { return pool->IsIdle(); }));
  EXPECT_TRUE(job->IsDone());
  KzmX::ReleaseBackgroundJobPool();
}

TEST_F(PoolThreads, PostFromFourThreads) {
  const int kPosters = 4, kJobsEach = 500;
  std::atomic<int> ran{0};
  KzmBackgroundWorkerThreadPool pool(4);
  std::vector<KzmThread> posters;
  std::mutex jobs_lock;
  std::vector<std::shared_ptr<KzmBackgroundJob>> jobs;
  for (int p = 0; p < kPosters; ++p) {
    posters.emplace_back([&] {
      for (int i = 0; i < kJobsEach; ++i) {
        auto job = pool.Post([&] { ran++; });
        std::lock_guard<std::mutex> guard(jobs_lock);
        jobs.push_back(job);
      }
    });
    ASSERT_GT(posters.back().Start(), 0);
  }
  for (auto &poster : posters) poster.Join();
  ASSERT_TRUE(WaitFor([&] { return pool.IsIdle(); }));
  EXPECT_EQ(ran.load(), kPosters * kJobsEach);
  for (auto &job : jobs) EXPECT_TRUE(job->IsDone());
}

}  // namespace
