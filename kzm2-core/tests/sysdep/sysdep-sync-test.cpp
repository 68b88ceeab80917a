// Host locks with condition variables, counting semaphores and auto-reset
// events. Time bounds are lower bounds only, or very generous upper ones.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "sysdep/sysdep.h"

namespace {

using std::chrono::milliseconds;
using clock_type = std::chrono::steady_clock;

const milliseconds kPatience(10000);

// Polls until pred holds; false after kPatience.
template <typename Pred>
bool eventually(Pred pred) {
  auto until = clock_type::now() + kPatience;
  while (!pred()) {
    if (clock_type::now() > until) return false;
    std::this_thread::sleep_for(milliseconds(1));
  }
  return true;
}

class SysdepLock : public ::testing::TestWithParam<uint32_t> {
 protected:
  void SetUp() override {
    sysdep_thread_system_start();
    ASSERT_EQ(sysdep_lock_init_cond(&lock), 0);
  }
  void TearDown() override {
    sysdep_lock_delete(&lock);
    sysdep_thread_system_end();
  }

  // Waits without time-out until woken with ready set.
  void wait_ready() {
    sysdep_lock_enter(&lock);
    waiting++;
    while (!ready) EXPECT_TRUE(sysdep_lock_wait(&lock, GetParam()));
    woken++;
    sysdep_lock_leave(&lock);
  }

  sysdep_lock lock;
  bool ready = false;
  std::atomic<int> waiting{0};
  std::atomic<int> woken{0};
};

TEST(SysdepLockTimeout, WaitTimesOutAfterAtLeastTheTime) {
  sysdep_lock lock;
  ASSERT_EQ(sysdep_lock_init_cond(&lock), 0);
  sysdep_lock_enter(&lock);
  auto start = clock_type::now();
  EXPECT_FALSE(sysdep_lock_wait(&lock, 50));
  EXPECT_GE(clock_type::now() - start, milliseconds(50));
  sysdep_lock_leave(&lock);
  sysdep_lock_delete(&lock);
}

// Time-outs of 0 (none) and of the largest value must both wait for the wake.
TEST_P(SysdepLock, WakeOneReleasesAWaiter) {
  std::thread waiter([&] { wait_ready(); });
  ASSERT_TRUE(eventually([&] { return waiting == 1; }));
  sysdep_lock_enter(&lock);
  ready = true;
  sysdep_lock_wake_one(&lock);
  sysdep_lock_leave(&lock);
  waiter.join();
  EXPECT_EQ(woken.load(), 1);
}

TEST_P(SysdepLock, WakeAllReleasesEveryWaiter) {
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) waiters.emplace_back([&] { wait_ready(); });
  ASSERT_TRUE(eventually([&] { return waiting == 3; }));
  sysdep_lock_enter(&lock);
  ready = true;
  sysdep_lock_wake_all(&lock);
  sysdep_lock_leave(&lock);
  for (auto &w : waiters) w.join();
  EXPECT_EQ(woken.load(), 3);
}

INSTANTIATE_TEST_SUITE_P(TimeOuts, SysdepLock, ::testing::Values(0u, 0xffffffffu));

TEST(SysdepLockPlain, EnterLeaveExcludesOtherThreads) {
  sysdep_thread_system_start();
  sysdep_lock lock;
  ASSERT_EQ(sysdep_lock_init(&lock), 0);
  long counter = 0;
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i)
    workers.emplace_back([&] {
      for (int k = 0; k < 20000; ++k) {
        sysdep_lock_enter(&lock);
        counter++;
        sysdep_lock_leave(&lock);
      }
    });
  for (auto &w : workers) w.join();
  EXPECT_EQ(counter, 80000);
  sysdep_lock_delete(&lock);
  sysdep_thread_system_end();
}

TEST(SysdepSemaphore, CreateRefusesImpossibleCounts) {
  const int32_t kNoMem = (int32_t)0x8001000c;
  sysdep_semaphore sem;
  EXPECT_EQ(sysdep_semaphore_create(&sem, 2, 1), kNoMem);
  EXPECT_EQ(sysdep_semaphore_create(&sem, 0, 0), kNoMem);
}

TEST(SysdepSemaphore, InitialCountPassesThatManyWaits) {
  sysdep_semaphore sem;
  ASSERT_EQ(sysdep_semaphore_create(&sem, 2, 5), 0);
  sysdep_semaphore_wait(&sem);
  sysdep_semaphore_wait(&sem);
  EXPECT_EQ(sem.count, 0u);
  sysdep_semaphore_close(&sem);
}

// One waiter asleep in the semaphore and no count left to take.
bool asleep_on_empty(sysdep_semaphore *sem) {
  pthread_mutex_lock(&sem->mutex);
  bool asleep = sem->waiters == 1 && sem->count == 0;
  pthread_mutex_unlock(&sem->mutex);
  return asleep;
}

// Counts (0, 1) signalled twice let exactly one wait through.
TEST(SysdepSemaphore, ReleaseBeyondTheMaximumIsLost) {
  sysdep_semaphore sem;
  ASSERT_EQ(sysdep_semaphore_create(&sem, 0, 1), 0);
  sysdep_semaphore_release(&sem);
  sysdep_semaphore_release(&sem);
  std::atomic<int> passed{0};
  std::thread waiter([&] {
    sysdep_semaphore_wait(&sem);
    passed++;
    sysdep_semaphore_wait(&sem);
    passed++;
  });
  // Asleep in its second wait with nothing counted: the second release
  // before it was lost.
  ASSERT_TRUE(eventually([&] { return asleep_on_empty(&sem); }));
  EXPECT_EQ(passed.load(), 1);
  sysdep_semaphore_release(&sem);
  waiter.join();
  EXPECT_EQ(passed.load(), 2);
  sysdep_semaphore_close(&sem);
}

class SysdepEvent : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(sysdep_event_create(&event), 0); }
  void TearDown() override { sysdep_event_close(&event); }
  sysdep_event event;
};

TEST_F(SysdepEvent, StartsClearAndTimesOut) {
  auto start = clock_type::now();
  EXPECT_FALSE(sysdep_event_wait(&event, 40));
  EXPECT_GE(clock_type::now() - start, milliseconds(40));
}

TEST_F(SysdepEvent, SetWithoutWaiterIsKeptForOneWaitOnly) {
  sysdep_event_set(&event);
  sysdep_event_set(&event);
  EXPECT_TRUE(sysdep_event_wait(&event, 0));
  EXPECT_FALSE(sysdep_event_wait(&event, 20));
}

TEST_F(SysdepEvent, EachSetReleasesExactlyOneWaiter) {
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 2; ++i)
    waiters.emplace_back([&] {
      if (sysdep_event_wait(&event, 0)) released++;
    });
  sysdep_event_set(&event);
  ASSERT_TRUE(eventually([&] { return released == 1; }));
  // The one set was taken whole: nothing is left for anybody else (a wait
  // of 0 would wait for ever).
  EXPECT_FALSE(sysdep_event_wait(&event, 1));
  EXPECT_EQ(released.load(), 1);
  sysdep_event_set(&event);
  for (auto &w : waiters) w.join();
  EXPECT_EQ(released.load(), 2);
}

}  // namespace
