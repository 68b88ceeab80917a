// The hand-back of free pages: queued on the background worker behind what
// it runs, the wait ending only once it has run, and the walk beside
// threads that allocate and free.
#include <atomic>
#include <memory>
#include <vector>

#include "app-memory.h"
#include "kzm-thread.h"
#include "kzmx-worker-pool.h"
#include "support/platform-fixture.h"

namespace {

using KzmX::KzmThread;

class HandBackTest : public app_test::PlatformTest {
 protected:
  void TearDown() override {
    KzmX::ReleaseBackgroundJobPool();
    PlatformTest::TearDown();
  }
};
using HandBackThreads = HandBackTest;

template <typename Done>
bool PollUntil(Done done) {
  for (int i = 0; i < 20000 && !done(); ++i) kzm_thread_delay(1);
  return done();
}

TEST_F(HandBackTest, QueuesOnTheWorkerAndTheWaitEndsOnceItRan) {
  WaitForMemoryHandBack();  // none in flight
  KzmX::KzmBackgroundWorkerThreadPool &pool = KzmX::GetBackgroundJobPool();
  std::atomic<bool> release{false};
  auto gate = pool.Post([&] {
    while (!release.load()) kzm_thread_delay(1);
  });
  ASSERT_TRUE(PollUntil([&] { return gate->GetState() == KzmX::KzmBackgroundJob::kRunning; }));
  HandMemoryBack();
  EXPECT_EQ(pool.GetPendingCount(), 2) << "behind the running job, not in the caller";
  release = true;
  WaitForMemoryHandBack();
  EXPECT_TRUE(pool.IsIdle());
  WaitForMemoryHandBack();
}

TEST_F(HandBackThreads, HandsBackWhileTwoThreadsAllocateAndFree) {
  std::atomic<bool> stop{false};
  std::vector<KzmThread> churners(2);
  for (KzmThread &thread : churners) {
    thread = KzmThread([&stop] {
      std::vector<std::unique_ptr<char[]>> blocks(64);
      for (size_t round = 0; !stop.load(); ++round) {
        auto &block = blocks[round % blocks.size()];
        block = std::make_unique<char[]>(4096 + round % 61 * 1024);
        block[0] = static_cast<char>(round);
      }
    });
    ASSERT_GT(thread.Start(), 0);
  }
  for (int i = 0; i < 8; ++i) {
    HandMemoryBack();
    WaitForMemoryHandBack();
  }
  stop = true;
  for (KzmThread &thread : churners) thread.Join();
  EXPECT_TRUE(KzmX::GetBackgroundJobPool().IsIdle());
}

}  // namespace
