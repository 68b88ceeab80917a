// Native threads of the host layer: start and join, stacks, priorities,
// processor binding, the thread-local slot and the exception hook.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>

#include "sysdep/sysdep.h"

namespace {

const int32_t kThreadInval = (int32_t)0x80010016;

// The starting values are ones a real run would not leave behind: -100 lies outside the nice
// range, -1 is no processor, and a slot pointer of 1 is not null. Only runs is atomic; the tests
// read the other fields after the join.
struct Probe {
  std::atomic<int> runs{0};
  void *seen_arg = nullptr;
  int nice_inside = -100;
  int cpus_inside = 0;
  int cpu_inside = -1;
  void *tls_inside = reinterpret_cast<void *>(1);
};

void record_run(void *arg) {
  auto *p = static_cast<Probe *>(arg);
  p->seen_arg = arg;
  errno = 0;
  // On Linux, PRIO_PROCESS with a thread id reads the nice value of that one thread, not of the
  // whole process.
  p->nice_inside = getpriority(PRIO_PROCESS, (id_t)gettid());
  cpu_set_t set;
  if (pthread_getaffinity_np(pthread_self(), sizeof set, &set) == 0) {
    p->cpus_inside = CPU_COUNT(&set);
    // Keeps the lowest processor in the mask; cpus_inside tells whether it was the only one.
    for (int i = 0; i < CPU_SETSIZE; ++i)
      if (CPU_ISSET(i, &set)) {
        p->cpu_inside = i;
        break;
      }
  }
  p->tls_inside = sysdep_tls_get();
  p->runs++;
}

// Touches far more stack than the page-sized request the caller made.
void use_deep_stack(void *arg) {
  volatile char buffer[32 * 1024];
  std::memset(const_cast<char *>(buffer), 0x5a, sizeof buffer);
  // Adds 1 only if the last byte of the 32 KiB holds the fill, so runs == 1 says that the entry
  // ran and that the whole buffer was usable.
  static_cast<Probe *>(arg)->runs += buffer[sizeof buffer - 1] == 0x5a;
}

// The lowest processor the process may use, or -1 if there is none. With a mask of {2, 3} this
// gives 2, and the tests expect the host layer to mean that one by processor 0.
int first_allowed_cpu() {
  cpu_set_t set;
  sched_getaffinity(getpid(), sizeof set, &set);
  for (int i = 0; i < CPU_SETSIZE; ++i)
    if (CPU_ISSET(i, &set)) return i;
  return -1;
}

class SysdepThread : public ::testing::Test {
 protected:
  void SetUp() override { sysdep_thread_system_start(); }
  // Takes the hook away even after a failed test, so that swallow does not stay installed for the
  // next one.
  void TearDown() override {
    sysdep_set_exception_hook(nullptr);
    sysdep_thread_system_end();
  }

  // Returns after the join, so callers can read probe without a lock. A failed ASSERT here leaves
  // only this helper, and the calling test goes on to its own checks.
  void run(sysdep_thread_entry entry, uint32_t stack, uint32_t priority, int32_t cpu) {
    ASSERT_EQ(sysdep_thread_start(&t, entry, &probe, stack, priority, cpu), 0);
    ASSERT_EQ(sysdep_thread_join(&t), 0);
  }

  sysdep_thread t{};
  Probe probe;
};

TEST_F(SysdepThread, StartRunsEntryOnceAndJoinWaitsForIt) {
  run(record_run, 0x10000, SYSDEP_PRIORITY_NORMAL, -1);
  EXPECT_EQ(probe.runs.load(), 1);
  EXPECT_EQ(probe.seen_arg, &probe);
  EXPECT_EQ(t.valid, 0);
  EXPECT_EQ(sysdep_thread_join(&t), -1) << "a joined thread cannot be joined again";
}

TEST_F(SysdepThread, StacksBelowTheHostMinimumAreRaised) {
  run(use_deep_stack, 4096, SYSDEP_PRIORITY_NORMAL, -1);
  EXPECT_EQ(probe.runs.load(), 1);
}

TEST_F(SysdepThread, PriorityTypesRecordTheirHostValue) {
  // Types 0 to 4 map to 2 minus the type, so type 3 gives -1. The unknown type 9 must still start
  // its thread, with the priority recorded as unset.
  static const struct {
    uint32_t type;
    int32_t value;
  } kCases[] = {{0, 2}, {1, 1}, {2, 0}, {3, -1}, {4, -2}, {9, SYSDEP_PRIORITY_UNSET}};
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.type);
    run(record_run, 0x10000, c.type, -1);
    EXPECT_EQ(t.priority, c.value);
  }
  // The probe is not reset between cases, so six starts add up to six runs.
  EXPECT_EQ(probe.runs.load(), 6) << "raising priority without privilege must not stop a start";
}

// Lowering a priority needs no privilege, so it must take effect.
TEST_F(SysdepThread, LowestPriorityIsAppliedToTheNativeThread) {
  run(record_run, 0x10000, SYSDEP_PRIORITY_LOWEST, -1);
  // A higher nice value means a lower priority.
  EXPECT_GE(probe.nice_inside, 10);
}

TEST_F(SysdepThread, SetPriorityRefusesUnknownTypes) {
  ASSERT_EQ(sysdep_thread_register_self(&t), 0);
  EXPECT_EQ(sysdep_thread_set_priority(&t, 5), kThreadInval);
  // The refused call must leave the 0 from registration as it was.
  EXPECT_EQ(t.priority, 0);
  EXPECT_EQ(sysdep_thread_set_priority(&t, SYSDEP_PRIORITY_HIGH), 0);
  EXPECT_EQ(t.priority, 1);
}

TEST_F(SysdepThread, StartBindsToTheRequestedProcessor) {
  run(record_run, 0x10000, SYSDEP_PRIORITY_NORMAL, 0);
  EXPECT_EQ(probe.cpus_inside, 1);
  EXPECT_EQ(probe.cpu_inside, first_allowed_cpu());
}

// This binds the test's own thread, so its mask is saved first and put back at the end; threads
// started later would otherwise inherit the single processor.
TEST_F(SysdepThread, ProcessorNumbersWrapAt64AndStopAtTheProcessCount) {
  sysdep_thread self{};
  ASSERT_EQ(sysdep_thread_register_self(&self), 0);
  uint32_t n = kzm_sysdep_get_nr_cpu();
  cpu_set_t saved;
  ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof saved, &saved), 0);
  EXPECT_EQ(sysdep_thread_set_cpu(&self, 64), 0) << "64 is processor 0";
  cpu_set_t now;
  pthread_getaffinity_np(pthread_self(), sizeof now, &now);
  EXPECT_EQ(CPU_COUNT(&now), 1);
  EXPECT_TRUE(CPU_ISSET(first_allowed_cpu(), &now));
  EXPECT_EQ(kzm_sysdep_get_nr_cpu(), n) << "binding a thread keeps the process's count";
  // Numbers wrap at 64, so with 64 processors n would mean processor 0 and be accepted. With 8,
  // number 8 is past the end and refused.
  if (n < 64) {
    EXPECT_EQ(sysdep_thread_set_cpu(&self, (int32_t)n), kThreadInval);
  }
  // Start accepts -1 in the other tests; here, where a processor has to be named, it is an error.
  EXPECT_EQ(sysdep_thread_set_cpu(&self, -1), kThreadInval);
  pthread_setaffinity_np(pthread_self(), sizeof saved, &saved);
}

TEST_F(SysdepThread, ProcessorCountAndSpinCountFollowTheAffinityMask) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(getpid(), sizeof saved, &saved), 0);
  EXPECT_EQ(kzm_sysdep_get_nr_cpu(), (uint32_t)CPU_COUNT(&saved));
  // With a single processor a spinning thread only keeps the lock's holder from running, so no
  // spins are expected.
  EXPECT_EQ(sysdep_lock_spin_count(), CPU_COUNT(&saved) < 2 ? 0u : 4000u);

  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first_allowed_cpu(), &one);
  ASSERT_EQ(sched_setaffinity(getpid(), sizeof one, &one), 0);
  // Starts the layer again once the mask is narrowed, and only then expects the counts to show one
  // processor.
  sysdep_thread_system_start();
  EXPECT_EQ(kzm_sysdep_get_nr_cpu(), 1u);
  EXPECT_EQ(sysdep_lock_spin_count(), 0u);
  sched_setaffinity(getpid(), sizeof saved, &saved);
}

TEST_F(SysdepThread, TlsSlotIsPerThread) {
  int mine = 0;
  sysdep_tls_set(&mine);
  run(record_run, 0x10000, SYSDEP_PRIORITY_NORMAL, -1);
  // The field began as 1, so null here was read by the new thread from its own slot, while the
  // caller's slot still holds &mine.
  EXPECT_EQ(probe.tls_inside, nullptr);
  EXPECT_EQ(sysdep_tls_get(), &mine);
  sysdep_tls_set(nullptr);
  sysdep_thread_system_end();
  EXPECT_EQ(sysdep_tls_get(), nullptr) << "no slot after the end";
}

void exit_early(void *arg) {
  static_cast<Probe *>(arg)->runs++;
  sysdep_thread_exit();
  // If the exit returned, runs would end at 101 instead of 1.
  static_cast<Probe *>(arg)->runs += 100;
}

TEST_F(SysdepThread, ExitEndsTheThreadAtOnce) {
  run(exit_early, 0x10000, SYSDEP_PRIORITY_NORMAL, -1);
  EXPECT_EQ(probe.runs.load(), 1);
}

// Written by the ending thread and read after its join, so it needs no lock.
std::string g_hook_message;

// The hook gets a pointer to an exception_ptr, and rethrowing it is the way to reach the message.
// With the answer 0 the thread ends and can be joined as usual.
uint8_t swallow(void *info) {
  try {
    std::rethrow_exception(*static_cast<std::exception_ptr *>(info));
  } catch (const std::exception &e) {
    g_hook_message = e.what();
  }
  return 0;
}

void throw_runtime_error(void *) { throw std::runtime_error("bottom of thread"); }

TEST_F(SysdepThread, HookThatHandlesAnExceptionEndsTheThreadQuietly) {
  sysdep_set_exception_hook(swallow);
  run(throw_runtime_error, 0x10000, SYSDEP_PRIORITY_NORMAL, -1);
  EXPECT_EQ(g_hook_message, "bottom of thread");
}

TEST_F(SysdepThread, DefaultHookPassesTheExceptionOnToTheHost) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Set and then cleared, so the test shows that null brings the default back, not just that no
  // hook was ever there.
  sysdep_set_exception_hook(swallow);
  sysdep_set_exception_hook(nullptr);
  EXPECT_DEATH(run(throw_runtime_error, 0x10000, SYSDEP_PRIORITY_NORMAL, -1), "");
}

TEST_F(SysdepThread, RegisteredCallerIsNotJoinable) {
  ASSERT_EQ(sysdep_thread_register_self(&t), 0);
  EXPECT_TRUE(pthread_equal(t.handle, sysdep_thread_current()));
  EXPECT_EQ(t.priority, 0);
  // The handle is the caller's own, so the join must refuse at once instead of waiting for itself.
  EXPECT_EQ(sysdep_thread_join(&t), -1);
  sysdep_thread_close(&t);
  EXPECT_EQ(t.valid, 0);
}

void wait_for_release(void *arg) {
  auto *go = static_cast<std::atomic<bool> *>(arg);
  while (!go->load()) sysdep_thread_sleep(1);
}

TEST_F(SysdepThread, ClosedThreadRunsOn) {
  // Static because nobody joins the closed thread: it may still read the flag after the test body
  // has returned.
  static std::atomic<bool> go;
  go = false;
  ASSERT_EQ(sysdep_thread_start(&t, wait_for_release, &go, 0x10000, 2, -1), 0);
  sysdep_thread_close(&t);
  EXPECT_EQ(sysdep_thread_join(&t), -1);
  go = true;
}

TEST(SysdepSleep, SleepsAtLeastTheTimeAndZeroOnlyYields) {
  auto start = std::chrono::steady_clock::now();
  sysdep_thread_sleep(0);
  sysdep_thread_sleep(30);
  auto elapsed = std::chrono::steady_clock::now() - start;
  // Only the lower bound is checked, as a busy machine may stretch a sleep.
  EXPECT_GE(elapsed, std::chrono::milliseconds(30));
}

}  // namespace
