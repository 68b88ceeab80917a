/*
 * Tests thread creation, joining, destruction, sleeping and attributes against a booted thread
 * pool whose size and limits each test sets beforehand. Small body functions return values that
 * identify the task, its thread or its processor, and the test reads them back through join. A
 * Gate holds bodies in place, so that pool records stay occupied or a call is sure to meet a
 * running thread. Destroy comes after join in most tests, because a finished task keeps its id and
 * result until it is destroyed. Several tests shrink the pool to a few records, so that one which
 * is not returned makes a later create fail.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <atomic>
#include <chrono>
#include <thread>

#include "kzm-error.h"
#include "sysdep/sysdep.h"
#include "thread/thread-fixture.h"
#include "thread/thread.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kThreadPerm = (int32_t)0x80010001;
constexpr int32_t kThreadBadId = (int32_t)0x80010009;
constexpr int32_t kThreadNoMem = (int32_t)0x8001000c;
constexpr int32_t kThreadInval = (int32_t)0x80010016;

intptr_t return_arg(void *arg) { return reinterpret_cast<intptr_t>(arg); }

// The test compares this with the id that create returned, so both sides must agree on it.
intptr_t return_self_id(void *) { return kzm_thread_selfid(); }

// Blocks until the gate opens.
struct Gate {
  std::atomic<bool> open{false};
  // Raised before the wait starts, which lets a test know that a body is running. The gate must
  // outlive its threads and be opened before they are joined, or the join never ends.
  std::atomic<int> arrived{0};
  void Wait() {
    arrived++;
    while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

intptr_t wait_gate(void *arg) {
  static_cast<Gate *>(arg)->Wait();
  return 1;
}

intptr_t exit_with_9(void *) {
  kzm_thread_exit(9);
  // Reached only if the exit call returns; a join would then see 0 instead of 9.
  return 0;
}

class ThreadTest : public ThreadBootTest {};

TEST_F(ThreadTest, ResultIsJoinableUntilDestroyed) {
  Boot();
  int32_t tid = kzm_thread_create(return_arg, reinterpret_cast<void *>(7), 4096, 2);
  ASSERT_GT(tid, 0);
  // Joining does not use up the result: each round has to deliver 7 again.
  for (int i = 0; i < 3; ++i) {
    intptr_t result = 0;
    EXPECT_EQ(kzm_thread_join(tid, &result), 0);
    EXPECT_EQ(result, 7);
  }
  EXPECT_EQ(kzm_thread_join(tid, nullptr), 0);
  EXPECT_EQ(kzm_thread_destroy(tid), 0);
  EXPECT_EQ(kzm_thread_join(tid, nullptr), kThreadBadId);
  EXPECT_TRUE(Logged("join: invalid tid"));
  // A stale id is treated differently by the two calls: join reports a bad id, while destroying
  // again counts as success.
  EXPECT_EQ(kzm_thread_destroy(tid), 0);
}

TEST_F(ThreadTest, EveryPriorityRunsAndReportsItself) {
  Boot();
  for (uint32_t priority = 0; priority <= 4; ++priority) {
    int32_t tid = kzm_thread_create(return_self_id, nullptr, 4096, priority);
    ASSERT_GT(tid, 0) << priority;
    // This works whether or not the body has already finished, since the task exists until it is
    // destroyed.
    EXPECT_EQ(kzm_thread_attr(KZM_THREAD_ATTR_GET_PRIORITY, tid), (int32_t)priority);
    intptr_t result = 0;
    EXPECT_EQ(kzm_thread_join(tid, &result), 0);
    EXPECT_EQ(result, tid);
    EXPECT_EQ(kzm_thread_destroy(tid), 0);
  }
}

intptr_t report_nice(void *) {
  errno = 0;
  // On Linux a nice value belongs to a single thread, so the thread id is passed rather than the
  // process id.
  return getpriority(PRIO_PROCESS, (id_t)gettid());
}

// A pooled thread lowered for a LOW task must not carry that priority into
// a later NORMAL task.
TEST_F(ThreadTest, NormalTaskAfterALowOneRunsAtNormalPriority) {
  config_.nr_thread = 2;
  // With one started thread, and each task destroyed before the next is created, the tasks can
  // follow one another on the same native thread.
  config_.pool_init_thread = 1;
  Boot();
  intptr_t normal_nice = 0;
  for (uint32_t priority : {2u, 4u, 2u}) {
    int32_t tid = kzm_thread_create(report_nice, nullptr, 4096, priority);
    ASSERT_GT(tid, 0);
    intptr_t nice = 0;
    kzm_thread_join(tid, &nice);
    kzm_thread_destroy(tid);
    if (priority == 2) {
      if (normal_nice == 0) normal_nice = nice;
      EXPECT_EQ(nice, normal_nice);
    }
  }
}

TEST_F(ThreadTest, CreateRejectsBadArguments) {
  Boot();
  // Each row spoils one argument and keeps the others acceptable, so the logged line shows which
  // check refused it.
  struct Case {
    kzm_thread_proc entry;
    uint32_t stack;
    uint32_t priority;
    const char *line;
  } const cases[] = {
      {nullptr, 4096, 2, "create: proc==NULL"},
      {return_arg, 0, 2, "create: bad sz_stack 0"},
      {return_arg, 6000, 2, "create: bad sz_stack 6000"},
      {return_arg, 4096, 5, "create: bad priority 5"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(kzm_thread_create(c.entry, nullptr, c.stack, c.priority), kThreadInval) << c.line;
    EXPECT_TRUE(Logged(c.line)) << c.line;
  }
}

TEST_F(ThreadTest, StackIsClampedIntoTheConfiguredRange) {
  // Sizes outside the range are adjusted and logged, not refused: 4096 is raised to 8192, and
  // 0x400000, which is 4194304, is cut to the default maximum of 2097152.
  config_.min_stack = 8192;
  Boot();
  int32_t small = kzm_thread_create(return_arg, nullptr, 4096, 2);
  int32_t large = kzm_thread_create(return_arg, nullptr, 0x400000, 2);
  EXPECT_TRUE(Logged("create: raise sz_stack(4096) to min_stack(8192)"));
  EXPECT_TRUE(Logged("create: reduce sz_stack(4194304) to max_stack(2097152)"));
  for (int32_t tid : {small, large}) {
    ASSERT_GT(tid, 0);
    EXPECT_EQ(kzm_thread_join(tid, nullptr), 0);
    kzm_thread_destroy(tid);
  }
}

TEST_F(ThreadTest, ExhaustedTasksFailAndRecover) {
  config_.nr_thread = 3;
  config_.pool_init_thread = 3;
  Boot();
  Gate gate;
  int32_t tids[3];
  // The bodies stay at the gate, so all three records are in use when the fourth create is tried.
  for (int32_t &tid : tids) ASSERT_GT(tid = kzm_thread_create(wait_gate, &gate, 4096, 2), 0);
  EXPECT_EQ(kzm_thread_create(return_arg, nullptr, 4096, 2), kThreadNoMem);
  EXPECT_TRUE(Logged("create: cannot create thread"));
  gate.open = true;
  for (int32_t tid : tids) {
    EXPECT_EQ(kzm_thread_join(tid, nullptr), 0);
    EXPECT_EQ(kzm_thread_destroy(tid), 0);
  }
  // Must succeed now that the destroys have given the records back.
  int32_t again = kzm_thread_create(return_arg, reinterpret_cast<void *>(3), 4096, 2);
  ASSERT_GT(again, 0);
  intptr_t result = 0;
  EXPECT_EQ(kzm_thread_join(again, &result), 0);
  EXPECT_EQ(result, 3);
  kzm_thread_destroy(again);
}

TEST_F(ThreadTest, ExitFinishesTheTaskWithItsResult) {
  // With a single record, each later round depends on the earlier one having returned it, even
  // though the body left through exit.
  config_.nr_thread = 1;
  config_.pool_init_thread = 1;
  Boot();
  for (int round = 0; round < 3; ++round) {  // the record comes back through exited
    int32_t tid = kzm_thread_create(exit_with_9, nullptr, 4096, 2);
    ASSERT_GT(tid, 0);
    intptr_t result = 0;
    EXPECT_EQ(kzm_thread_join(tid, &result), 0);
    EXPECT_EQ(result, 9);
    kzm_thread_destroy(tid);
  }
}

// Pool reuse paths: started threads with an expire count, fresh one-task
// threads when none is started, and a stack larger than the pool's.
TEST_F(ThreadTest, PoolServesTasksOnEveryPath) {
  // The first row asks for 8 started threads although nr_thread is 4. The third sends ten tasks
  // past an expire count of 2, and the last asks for a stack of 0x20000.
  struct Case {
    uint16_t init_thread;
    uint32_t expire;
    uint32_t stack;
  } const cases[] = {{8, 100, 0x10000}, {0, 100, 4096}, {1, 2, 4096}, {2, 100, 0x20000}};
  for (const Case &c : cases) {
    // Settings from the previous row would otherwise carry over. The Shutdown at the end of the
    // loop must come before the next Boot, which reuses the same buffer.
    config_ = DefaultConfig();
    config_.nr_thread = 4;
    config_.pool_init_thread = c.init_thread;
    config_.pool_expire_count = c.expire;
    Boot();
    for (intptr_t i = 0; i < 10; ++i) {
      int32_t tid = kzm_thread_create(return_arg, reinterpret_cast<void *>(i), c.stack, 2);
      ASSERT_GT(tid, 0) << c.init_thread << "/" << c.expire << " task " << i;
      // Task 0 returns 0, so the start value is -1 to make a result that was never written
      // visible.
      intptr_t result = -1;
      EXPECT_EQ(kzm_thread_join(tid, &result), 0);
      EXPECT_EQ(result, i);
      kzm_thread_destroy(tid);
    }
    Shutdown();
  }
}

intptr_t sleep_and_report(void *) { return kzm_thread_sleep(); }

TEST_F(ThreadTest, SignalWakesSleeperWithSignallerId) {
  Boot();
  int32_t self = kzm_thread_selfid();
  ASSERT_GT(self, 0);
  int32_t tid = kzm_thread_create(sleep_and_report, nullptr, 4096, 2);
  ASSERT_GT(tid, 0);
  // A signal before the sleep is cleared by it, so keep signalling until the
  // sleeper has returned.
  intptr_t result = 0;
  std::atomic<bool> done{false};
  // The join blocks, so it runs on a second thread while this one keeps signalling. That thread
  // attaches itself before calling join and gives its registration back afterwards.
  std::thread joiner([&] {
    int32_t me = kzm_thread_attach();
    kzm_thread_join(tid, &result);
    kzm_thread_destroy(me);
    done = true;
  });
  while (!done) {
    // The id remains valid even if the sleeper has just finished, because it is destroyed only
    // after this loop.
    kzm_thread_signal(tid);
    kzm_thread_delay(1);
  }
  joiner.join();
  // The plain variable can be read here because joining the native thread orders its write before
  // this line.
  EXPECT_EQ(result, self);
  kzm_thread_destroy(tid);
}

struct Sleeper {
  Gate gate;
  std::atomic<bool> done{false};
};

intptr_t sleep_after_gate(void *arg) {
  auto *s = static_cast<Sleeper *>(arg);
  s->gate.Wait();
  int32_t value = kzm_thread_sleep();
  s->done = true;
  return value;
}

// The sleeper has entered its sleep: the sleep clears the signal value it
// then waits on.
bool asleep_without_signal(int32_t tid) {
  thread_task *task = thread_lookup("test", tid);
  // A task with no thread behind it has no sleep to look at, so it counts as not asleep.
  if (!task || !task->thread) return false;
  thread_record *rec = task->thread;
  sysdep_lock_enter(&rec->signal_lock);
  // Zero means asleep only if a signal was sent beforehand, as the test below does; a thread that
  // was never signalled may show 0 as well.
  bool cleared = rec->signal_value == 0;
  sysdep_lock_leave(&rec->signal_lock);
  return cleared;
}

TEST_F(ThreadTest, SignalBeforeSleepIsLost) {
  Boot();
  Sleeper s;
  int32_t tid = kzm_thread_create(sleep_after_gate, &s, 4096, 2);
  ASSERT_GT(tid, 0);
  while (s.gate.arrived < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The body is still held at the gate, so this signal certainly comes before the sleep, which
  // must discard it.
  kzm_thread_signal(tid);
  s.gate.open = true;
  // The limit only turns a failure into a failed check instead of an endless loop.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!asleep_without_signal(tid) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(asleep_without_signal(tid));
  EXPECT_FALSE(s.done.load());
  while (!s.done) {
    kzm_thread_signal(tid);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  intptr_t result = 0;
  kzm_thread_join(tid, &result);
  EXPECT_EQ(result, kzm_thread_selfid());
  kzm_thread_destroy(tid);
}

TEST_F(ThreadTest, DestroyWaitsForAnUnfinishedThread) {
  Boot();
  Gate gate;
  int32_t tid = kzm_thread_create(wait_gate, &gate, 4096, 2);
  ASSERT_GT(tid, 0);
  // Opened only once the destroy has found the thread still running.
  std::thread opener([&] {
    while (!Logged("destroy: the thread has not terminated yet."))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    gate.open = true;
  });
  EXPECT_EQ(kzm_thread_destroy(tid), 0);
  // An open gate at this point proves that destroy waited, since the opener acts only on the line
  // that destroy logs.
  EXPECT_TRUE(gate.open.load());
  EXPECT_TRUE(Logged("destroy: the thread has not terminated yet."));
  opener.join();
  EXPECT_EQ(kzm_thread_join(tid, nullptr), kThreadBadId);
}

TEST_F(ThreadTest, DelayWaitsAtLeastTheTime) {
  Boot();
  auto start = Clock::now();
  // A zero delay must simply return; the time checked below comes from the second call.
  kzm_thread_delay(0);
  kzm_thread_delay(20);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(19));
}

TEST_F(ThreadTest, UnregisteredCallerIsRefusedWithStatistics) {
  Boot();
  int32_t selfid = 0, attr_cpu = 0, sleep = 0;
  // For a registered thread the long delay would block the test and the exit would end the body.
  // Getting past both shows that they refuse an unknown caller.
  std::thread foreign([&] {
    selfid = kzm_thread_selfid();
    attr_cpu = kzm_thread_attr(KZM_THREAD_ATTR_GET_CPU);
    sleep = kzm_thread_sleep();
    kzm_thread_delay(1000000);  // returns at once
    kzm_thread_exit(0);         // returns too
  });
  foreign.join();
  EXPECT_EQ(selfid, kThreadPerm);
  EXPECT_EQ(attr_cpu, kThreadPerm);
  EXPECT_EQ(sleep, kThreadPerm);
  // The statistics must be logged before the warning. If they are missing, the index is SIZE_MAX
  // and the comparison fails as well.
  size_t stat = LineIndex("nr_thread=");
  size_t warning = LineIndex("thread_get_self(from selfid): unknown native thread, HANDLE=");
  ASSERT_NE(warning, SIZE_MAX);
  EXPECT_LT(stat, warning);
  EXPECT_TRUE(Logged("[ desc ] [apri ]"));
}

TEST_F(ThreadTest, AttachRegistersOnceAndDestroyReleases) {
  config_.nr_thread = 2;
  config_.pool_init_thread = 2;
  Boot();
  for (int round = 0; round < 3; ++round) {
    int32_t id = 0, again = 0, self = 0;
    std::thread foreign([&] {
      id = kzm_thread_attach();
      again = kzm_thread_attach();
      self = kzm_thread_selfid();
      // For an attached thread, destroying its own id removes the registration but does not end
      // the native thread, which goes on to the next call.
      EXPECT_EQ(kzm_thread_destroy(id), 0);
      EXPECT_EQ(kzm_thread_selfid(), kThreadPerm);  // no longer registered
    });
    foreign.join();
    ASSERT_GT(id, 0);
    EXPECT_EQ(again, kThreadPerm);
    EXPECT_EQ(self, id);
  }
  int32_t tid = kzm_thread_create(return_arg, nullptr, 4096, 2);
  ASSERT_GT(tid, 0);
  kzm_thread_join(tid, nullptr);
  kzm_thread_destroy(tid);
  EXPECT_EQ(kzm_thread_attach(), kThreadPerm);  // the system thread
}

// Each finalizer adds its own power of ten, so every decimal digit of the sum tells how often one
// of them ran.
std::atomic<int> g_finalized;
void fin_a(int32_t) { g_finalized += 1; }
void fin_b(int32_t) { g_finalized += 10; }
void fin_c(int32_t) { g_finalized += 100; }
void fin_d(int32_t) { g_finalized += 1000; }
void fin_e(int32_t) { g_finalized += 10000; }

TEST_F(ThreadTest, FinalizersRunOnceBeforeJoinersReturn) {
  Boot();
  g_finalized = 0;
  for (kzm_thread_finalizer f : {fin_a, fin_b, fin_c, fin_d})
    EXPECT_EQ(kzm_thread_attr(KZM_THREAD_ATTR_ADD_FINALIZER, f), 0);
  // Four finalizers fill the table, so a fifth is refused. Adding fin_b again still succeeds, as
  // it is registered already, and it must not run twice for that.
  EXPECT_EQ(kzm_thread_attr(KZM_THREAD_ATTR_ADD_FINALIZER, fin_e), kThreadNoMem);
  EXPECT_EQ(kzm_thread_attr(KZM_THREAD_ATTR_ADD_FINALIZER, fin_b), 0);
  EXPECT_EQ(kzm_thread_attr(KZM_THREAD_ATTR_DEL_FINALIZER, fin_c), 0);
  EXPECT_EQ(kzm_thread_attr(KZM_THREAD_ATTR_DEL_FINALIZER, fin_c), kThreadNoMem);
  int32_t tid = kzm_thread_create(return_arg, nullptr, 4096, 2);
  ASSERT_GT(tid, 0);
  kzm_thread_join(tid, nullptr);
  // 1 from fin_a, 10 from fin_b and 1000 from fin_d make 1011; the hundreds digit is 0 because
  // fin_c was removed. The sum is complete as soon as join returns, and destroy must not run them
  // again.
  EXPECT_EQ(g_finalized.load(), 1011);
  kzm_thread_destroy(tid);
  EXPECT_EQ(g_finalized.load(), 1011);
}

TEST_F(ThreadTest, AttrOptions) {
  Boot();
  EXPECT_GE(kzm_thread_attr(KZM_THREAD_ATTR_NR_CPU), 1);
  EXPECT_EQ(kzm_thread_attr(KZM_THREAD_ATTR_GET_CPU), 0);  // system thread
  EXPECT_EQ(kzm_thread_attr(99), kThreadInval);
  EXPECT_TRUE(Logged("attr: unknown optname 99"));
  int32_t self = kzm_thread_selfid();
  EXPECT_EQ(kzm_thread_attr(KZM_THREAD_ATTR_SET_PRIORITY, self, 3u), 0);
  EXPECT_EQ(kzm_thread_attr(KZM_THREAD_ATTR_GET_PRIORITY, self), 3);
  EXPECT_EQ(kzm_thread_attr(KZM_THREAD_ATTR_SET_PRIORITY, self, 7u), kThreadInval);
  // The refused value 7 must leave the earlier priority in place.
  EXPECT_EQ(kzm_thread_attr(KZM_THREAD_ATTR_GET_PRIORITY, self), 3);
  // Processor numbers end at 63, so 64 is the first one out of range.
  EXPECT_EQ(kzm_thread_attr(KZM_THREAD_ATTR_SET_CPU, self, 64), kThreadInval);
  EXPECT_EQ(kzm_thread_attr(KZM_THREAD_ATTR_GET_PRIORITY, 0x12345), kThreadBadId);
  EXPECT_TRUE(Logged("attr: tid 00012345 != KZM_DTYPE_THREAD"));
  sysdep_thread_handle handle{};
  EXPECT_EQ(kzm_thread_attr(KZM_THREAD_ATTR_GET_HANDLE, &handle), 0);
  // The test body is the system thread, so the stored handle must be its own.
  EXPECT_EQ(handle, pthread_self());
}

// The first field of statm is the total virtual size of the process in pages, the quantity that
// RLIMIT_AS limits. Any failure to read it gives 0.
size_t MappedBytes() {
  FILE *f = fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  if (f) {
    if (fscanf(f, "%lu", &pages) != 1) pages = 0;
    fclose(f);
  }
  return pages * (size_t)sysconf(_SC_PAGESIZE);
}

struct CpuProbe {
  Gate *gate;
  std::atomic<int> per_cpu[64];
};

intptr_t report_cpu(void *arg) {
  auto *probe = static_cast<CpuProbe *>(arg);
  int32_t cpu = kzm_thread_attr(KZM_THREAD_ATTR_GET_CPU);
  // Error codes are negative, so the range check keeps them from indexing the array.
  if (cpu >= 0 && cpu < 64) probe->per_cpu[cpu]++;
  // Keeps the thread occupied, so that the next task has to go to a different one and each of the
  // four is counted once.
  probe->gate->Wait();
  return cpu;
}

// Mask 0x5: the started threads are bound to processors 0, 2, 0, 2.
TEST_F(ThreadTest, StartedThreadsAreBoundByTheAllocator) {
  // Processor 2 exists only on a machine with at least three.
  if (kzm_thread_attr(KZM_THREAD_ATTR_NR_CPU) < 3) GTEST_SKIP() << "needs three processors";
  config_.pool_affinity_mask = 0x5;
  config_.pool_init_thread = 4;
  config_.nr_thread = 4;
  Boot();
  Gate gate;
  CpuProbe probe{&gate, {}};
  int32_t tids[4];
  for (int32_t &tid : tids) ASSERT_GT(tid = kzm_thread_create(report_cpu, &probe, 4096, 2), 0);
  while (gate.arrived < 4) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  gate.open = true;
  for (int32_t tid : tids) {
    kzm_thread_join(tid, nullptr);
    kzm_thread_destroy(tid);
  }
  EXPECT_EQ(probe.per_cpu[0].load(), 2);
  EXPECT_EQ(probe.per_cpu[2].load(), 2);
}

struct Busy {
  Gate gate;
  // The start value is neither a processor number nor an error code, so a body that never reported
  // is recognisable.
  std::atomic<int32_t> cpu{-2};
};

intptr_t report_cpu_after_gate(void *arg) {
  auto *b = static_cast<Busy *>(arg);
  b->gate.Wait();
  // Read after the gate, so it shows a change of processor made while the body was waiting.
  b->cpu = kzm_thread_attr(KZM_THREAD_ATTR_GET_CPU);
  return 0;
}

TEST_F(ThreadTest, StatisticsAndProcessorMoveOfARunningThread) {
  if (kzm_thread_attr(KZM_THREAD_ATTR_NR_CPU) < 2) GTEST_SKIP() << "needs two processors";
  Boot();
  Busy busy;
  int32_t tid = kzm_thread_create(report_cpu_after_gate, &busy, 4096, 3);
  ASSERT_GT(tid, 0);
  int32_t attached = 0;
  Gate hold;
  std::thread foreign([&] {
    attached = kzm_thread_attach();
    // Keeps the attached thread registered until the statistics have been printed.
    hold.Wait();
    kzm_thread_destroy(attached);
  });
  while (hold.arrived < 1 || busy.gate.arrived < 1)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(kzm_thread_attr(KZM_THREAD_ATTR_SET_CPU, tid, 1), 0);
  kzm_thread_print_stat();
  char busy_row[32], attached_row[32];
  // The rows differ in their first character: a blank for a created thread and a star for an
  // attached one. Priority 3 is printed as LOW.
  snprintf(busy_row, sizeof busy_row, " %08x     LOW ", (uint32_t)tid);
  snprintf(attached_row, sizeof attached_row, "*%08x  NORMAL ", (uint32_t)attached);
  EXPECT_TRUE(Logged(busy_row)) << busy_row;
  EXPECT_TRUE(Logged(attached_row)) << attached_row;
  busy.gate.open = true;
  hold.open = true;
  foreign.join();
  kzm_thread_join(tid, nullptr);
  kzm_thread_destroy(tid);
  EXPECT_EQ(busy.cpu.load(), 1);
}

// A native thread that cannot be started must leave its record usable.
TEST_F(ThreadTest, FailedStartLeaksNoRecord) {
  config_.nr_thread = 2;
  // With no thread started at boot, create has to start a native one itself, and that is the step
  // meant to fail.
  config_.pool_init_thread = 0;
  config_.max_stack = 0x40000000;  // 1 GiB
  Boot();
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
  struct rlimit tight = saved;
  tight.rlim_cur = MappedBytes() + (64u << 20);  // room for small mappings only
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  // A stack of 1 GiB cannot be mapped with only 64 MiB of address space to spare.
  int32_t failed = kzm_thread_create(return_arg, nullptr, 0x40000000, 2);
  // The old limit is restored before the result is checked, so a failed check cannot leave the
  // process under the tight one.
  ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
  EXPECT_EQ(failed, kThreadNoMem);
  Gate gate;
  // Both threads are held at the gate together, so they need both records; if the failed start had
  // kept one, the second create would fail.
  int32_t a = kzm_thread_create(wait_gate, &gate, 4096, 2);
  int32_t b = kzm_thread_create(wait_gate, &gate, 4096, 2);
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  gate.open = true;
  for (int32_t tid : {a, b}) {
    kzm_thread_join(tid, nullptr);
    kzm_thread_destroy(tid);
  }
}

// A record claimed for a create whose descriptor cannot be had must be
// claimable again.
TEST_F(ThreadTest, ClaimedRecordReturnsClaimable) {
  config_.nr_thread = 1;
  config_.pool_init_thread = 1;
  Boot(64);
  // Collects every descriptor that is still free, until the allocation returns 0, so the create
  // below finds a thread record but no id for it.
  std::vector<uint32_t> fillers;
  while (uint32_t id = kzm_desc_alloc(KZM_DTYPE_GAME, nullptr, &fillers)) fillers.push_back(id);
  EXPECT_EQ(kzm_thread_create(return_arg, nullptr, 4096, 2), kThreadNoMem);
  for (uint32_t id : fillers) kzm_desc_free(id);
  // The only record must serve both rounds: the first shows that the failed create gave it back,
  // the second that normal use does too.
  for (int round = 0; round < 2; ++round) {
    int32_t tid = kzm_thread_create(return_arg, reinterpret_cast<void *>(5), 4096, 2);
    ASSERT_GT(tid, 0);
    intptr_t result = 0;
    kzm_thread_join(tid, &result);
    EXPECT_EQ(result, 5);
    kzm_thread_destroy(tid);
  }
}

}  // namespace
