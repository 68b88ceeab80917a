// KzmThread: defaults, starting once, moves into idle objects, the raised
// stack, joining, and the fatal assignment into a running object.
#include <atomic>

#include "kzm-thread.h"
#include "kzmx-thread.h"
#include "support/platform-fixture.h"

namespace {

using app_test::PlatformTest;
using KzmX::KzmThread;

using ThreadTest = PlatformTest;

TEST_F(ThreadTest, DefaultObjectIsIdleAndCannotStart) {
  KzmThread thread;
  EXPECT_FALSE(thread.IsStarted());
  EXPECT_EQ(thread.GetPriority(), 2u);
  EXPECT_EQ(thread.GetStackSize(), 0x100000u);
  EXPECT_LT(thread.Start(), 0);
  EXPECT_EQ(thread.Join(), 0);
}

TEST_F(ThreadTest, StackSizes) {
  struct Case {
    uint32_t asked, kept;
  } cases[] = {{0x4000, 0x40000},
               {0, 0x40000},
               {0x3ffff, 0x40000},
               {0x40000, 0x40000},
               {0x100000, 0x100000}};
  for (const Case &c : cases) {
    KzmThread thread([] {}, 1, c.asked);
    EXPECT_EQ(thread.GetStackSize(), c.kept) << c.asked;
  }
}

TEST_F(ThreadTest, RunsOnceAndJoinsOnDestruction) {
  std::atomic<int> runs{0};
  {
    KzmThread thread([&] { runs++; });
    EXPECT_GT(thread.Start(), 0);
    int32_t id = thread.GetId();
    EXPECT_EQ(thread.Start(), id);  // a second start keeps the thread
  }
  EXPECT_EQ(runs.load(), 1);
}

TEST_F(ThreadTest, Moves) {
  std::atomic<bool> release{false};
  std::atomic<int> runs{0};
  KzmThread running(
      [&] {
        while (!release.load()) kzm_thread_delay(1);
        runs++;
      },
      3, 0x80000);
  ASSERT_GT(running.Start(), 0);
  int32_t id = running.GetId();

  KzmThread constructed(std::move(running));
  EXPECT_FALSE(running.IsStarted());
  EXPECT_EQ(constructed.GetId(), id);
  EXPECT_EQ(constructed.GetPriority(), 3u);
  EXPECT_EQ(constructed.GetStackSize(), 0x80000u);

  KzmThread assigned;
  assigned = std::move(constructed);
  EXPECT_FALSE(constructed.IsStarted());
  EXPECT_EQ(assigned.GetId(), id);
  EXPECT_EQ(assigned.GetPriority(), 3u);

  release = true;
  EXPECT_EQ(assigned.Join(), 0);
  EXPECT_EQ(runs.load(), 1);
  EXPECT_TRUE(assigned.IsFinished());
  EXPECT_FALSE(assigned.IsStarted());
}

TEST_F(ThreadTest, AssigningIntoRunningThreadIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        std::atomic<bool> release{false};
        KzmThread running([&] {
          while (!release.load()) kzm_thread_delay(1);
        });
        running.Start();
        running = KzmThread([] {});
      },
      "");
}

}  // namespace
