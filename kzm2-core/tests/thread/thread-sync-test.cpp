/*
 * Tests mutexes, condition variables, events, semaphores and cond states through their public ids,
 * with real threads contending for them. A test boots the fixture, creates an object, starts
 * Workers on a small body function and passes it a struct that both sides share. Instead of
 * guessing with sleeps, the tests look inside the object until a worker is known to be queued, and
 * then signal. Results are mostly read after the worker has been joined, which makes plain fields
 * in those structs readable by the test.
 */
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "thread/thread.h"
#include "thread/thread-fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// These codes have the top bit set and are therefore negative as int32_t, which is why a test can
// recognise a valid id by its being greater than 0. Mutexes and semaphores share the prefix
// 0x8002.
constexpr int32_t kMutexPerm = (int32_t)0x80020001;
constexpr int32_t kMutexBadId = (int32_t)0x80020009;
constexpr int32_t kSemInval = (int32_t)0x80020016;
constexpr int32_t kCondPerm = (int32_t)0x80030001;
constexpr int32_t kCondBadId = (int32_t)0x80030009;
constexpr int32_t kEventPerm = (int32_t)0x80040001;
constexpr int32_t kEventTimedOut = (int32_t)0x8004006e;
constexpr int32_t kCondStatePerm = (int32_t)0x80050001;

class SyncTest : public ThreadBootTest {
 protected:
  // Number of threads queued on the waiter queue behind an object id (the
  // queue is the first member of condition variables, events and cond states).
  static int Waiters(int32_t id) {
    void *object = nullptr;
    // An id that does not resolve gives -1, which AwaitWaiters sees as too few waiters and keeps
    // polling.
    if (!kzm_desc_lookup((uint32_t)id, &object)) return -1;
    cond_queue *q = static_cast<cond_queue *>(object);
    sysdep_lock_enter(&q->lock);
    int n = 0;
    for (thread_record *r = q->first; r; r = r->next) ++n;
    sysdep_lock_leave(&q->lock);
    return n;
  }

  // A thread asleep in the semaphore (whose host semaphore is its first
  // member) with no count left to take.
  static bool AsleepOnEmptySemaphore(int32_t id) {
    void *object = nullptr;
    if (!kzm_desc_lookup((uint32_t)id, &object)) return false;
    sysdep_semaphore *sem = static_cast<sysdep_semaphore *>(object);
    pthread_mutex_lock(&sem->mutex);
    // Both fields are read under the semaphore's host mutex, so they describe the same moment.
    // Exactly one sleeper is expected.
    bool asleep = sem->waiters == 1 && sem->count == 0;
    pthread_mutex_unlock(&sem->mutex);
    return asleep;
  }

  // Returns once at least n threads are queued. It has no time limit, so a waiter that never
  // arrives hangs the test.
  static void AwaitWaiters(int32_t id, int n) {
    while (Waiters(id) < n) std::this_thread::sleep_for(milliseconds(1));
  }
};

// Starts the thread in the constructor and keeps just its id, so a vector may copy Workers while
// it grows. There is no destructor to clean up: call Join once, since it also destroys the thread
// and the id is invalid afterwards.
struct Worker {
  int32_t tid;
  explicit Worker(kzm_thread_proc proc, void *arg) : tid(kzm_thread_create(proc, arg, 4096, 2)) {}
  intptr_t Join() {
    intptr_t result = 0;
    kzm_thread_join(tid, &result);
    kzm_thread_destroy(tid);
    return result;
  }
};

// The counter is a plain int because the mutex under test has to protect it; stage is atomic
// because the test polls it without that mutex.
struct Shared {
  int32_t id = 0;
  std::atomic<int> stage{0};
  int counter = 0;
};

// Locks twice so that the count is raised at depth two; only the second unlock lets another thread
// in. Four workers with 2000 rounds each must reach 8000, and lost increments would show up as a
// smaller sum.
intptr_t lock_and_count(void *arg) {
  auto *s = static_cast<Shared *>(arg);
  for (int i = 0; i < 2000; ++i) {
    kzm_mutex_lock(s->id);
    kzm_mutex_lock(s->id);
    s->counter++;
    kzm_mutex_unlock(s->id);
    kzm_mutex_unlock(s->id);
  }
  return 0;
}

TEST_F(SyncTest, MutexExcludesAcrossThreads) {
  Boot();
  Shared s;
  s.id = kzm_mutex_create();
  ASSERT_GT(s.id, 0);
  std::vector<Worker> workers;
  for (int i = 0; i < 4; ++i) workers.emplace_back(lock_and_count, &s);
  for (Worker &w : workers) w.Join();
  EXPECT_EQ(s.counter, 8000);
  EXPECT_EQ(kzm_mutex_destroy(s.id), 0);
}

intptr_t try_take_mutex(void *arg) {
  auto *s = static_cast<Shared *>(arg);
  EXPECT_EQ(kzm_mutex_unlock(s->id), kMutexPerm);  // not the holder
  // Set only after the refused unlock, so the test thread still holds all three locks when that
  // attempt is made.
  s->stage = 1;
  kzm_mutex_lock(s->id);
  s->stage = 2;
  kzm_mutex_unlock(s->id);
  return 0;
}

TEST_F(SyncTest, RecursiveMutexNeedsEveryUnlockAndOnlyFromItsHolder) {
  Boot();
  Shared s;
  s.id = kzm_mutex_create();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kzm_mutex_lock(s.id), 0);
  Worker w(try_take_mutex, &s);
  while (s.stage < 1) std::this_thread::sleep_for(milliseconds(1));
  // An unlock gives up ownership before it returns, and only the holder may
  // unlock: each further unlock that succeeds proves the earlier ones left
  // the mutex with this thread, so the worker cannot have taken it.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(kzm_mutex_unlock(s.id), 0);
    EXPECT_EQ(s.stage.load(), 1) << "taken after " << i + 1 << " unlocks";
  }
  EXPECT_EQ(kzm_mutex_unlock(s.id), 0) << "released before the last unlock";
  w.Join();
  EXPECT_EQ(s.stage.load(), 2);
  EXPECT_EQ(kzm_mutex_unlock(s.id), kMutexPerm);  // free mutex
  EXPECT_TRUE(Logged("unlock: mid"));
  EXPECT_EQ(kzm_mutex_lock(s.id), 0);  // the count was not driven below zero
  EXPECT_EQ(kzm_mutex_unlock(s.id), 0);
  kzm_mutex_destroy(s.id);
}

TEST_F(SyncTest, UnregisteredThreadsGetErrorCodes) {
  Boot();
  int32_t mid = kzm_mutex_create(), cid = kzm_cond_create(), eid = kzm_event_create();
  int32_t csid = kzm_cond_state_create();
  // Holding the mutex here makes the foreign lock meet a taken mutex: it has to be refused for its
  // caller rather than block.
  kzm_mutex_lock(mid);
  int32_t lock = 0, unlock = 0, cond = 0, event = 0, cond_state = 0;
  // A std::thread that has not attached is unknown to the thread family. Its results go into
  // locals that are checked after the join.
  std::thread foreign([&] {
    lock = kzm_mutex_lock(mid);
    unlock = kzm_mutex_unlock(mid);
    cond = kzm_cond_wait(cid, 10);
    event = kzm_event_wait(eid, 1, 0, nullptr, 10);
    kzm_cond_state_lock(csid);
    cond_state = kzm_cond_state_wait(csid, 10);
    kzm_cond_state_unlock(csid);
  });
  foreign.join();
  EXPECT_EQ(lock, kMutexPerm);
  EXPECT_EQ(unlock, kMutexPerm);
  EXPECT_EQ(cond, kCondPerm);
  EXPECT_EQ(event, kEventPerm);
  EXPECT_EQ(cond_state, kCondStatePerm);
  EXPECT_TRUE(Logged("thread_get_self(from lock): unknown native thread"));
  EXPECT_TRUE(Logged("W:cond: thread_get_self(from wait)"));
  EXPECT_EQ(kzm_mutex_unlock(mid), 0);  // still held by the system thread
}

TEST_F(SyncTest, MutexDelayHoldsEveryLock) {
  config_.mutex_delay = 5;
  Boot();
  EXPECT_TRUE(Logged("enable mutex delay(5msec)"));
  int32_t mid = kzm_mutex_create();
  // The second round locks a mutex this thread already holds, so the delay must apply to recursive
  // locks too. The bound of 4 leaves one millisecond of slack below the configured 5.
  for (int i = 0; i < 2; ++i) {
    auto start = Clock::now();
    kzm_mutex_lock(mid);
    EXPECT_GE(Clock::now() - start, milliseconds(4));
  }
  kzm_mutex_unlock(mid);
  kzm_mutex_unlock(mid);
  kzm_mutex_destroy(mid);
}

TEST_F(SyncTest, IdChecksNameTheKind) {
  Boot();
  // All the calls run in order while the table is being built; the loop only compares results and
  // searches the log afterwards. Destroying with an invalid condition id returns 0, so there the
  // log line is the only sign of the mistake.
  int32_t sid = kzm_semaphore_create(0, 1);
  struct Case {
    int32_t result;
    int32_t expected;
    const char *line;
  } const cases[] = {
      {kzm_mutex_lock(sid), kMutexBadId, "lock: mid"},
      {kzm_cond_wait(sid, 1), kCondBadId, "!= KZM_DTYPE_COND"},
      {kzm_cond_destroy(0x80000 | (4 << 17)), 0, "destroy: invalid cid"},
      {kzm_event_wait(sid, 1, 0, nullptr, 1), (int32_t)0x80040009, "wait: eid"},
      {kzm_cond_state_wait(sid, 1), (int32_t)0x80050009, "!= KZM_DTYPE_COND_STATE"},
      {kzm_semaphore_signal(kzm_mutex_create()), kMutexBadId, "!= KZM_DTYPE_SEMAPHORE"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.result, c.expected) << c.line;
    EXPECT_TRUE(Logged(c.line)) << c.line;
  }
}

struct CondWaiter {
  int32_t cid;
  // Stays at -1 until the wait has returned; after that it holds the waker's id, or 0 for a
  // time-out.
  std::atomic<intptr_t> woken_by{-1};
};

intptr_t wait_cond(void *arg) {
  auto *w = static_cast<CondWaiter *>(arg);
  // The zero is no immediate time-out: the waiter is expected to stay queued until someone wakes
  // it.
  w->woken_by = kzm_cond_wait(w->cid, 0);
  return 0;
}

TEST_F(SyncTest, CondWakesTheLongestWaiterWithTheWakerId) {
  Boot();
  int32_t cid = kzm_cond_create();
  CondWaiter first{cid}, second{cid};
  Worker a(wait_cond, &first);
  // The second worker starts only once the first is queued, which fixes who has waited longest.
  AwaitWaiters(cid, 1);
  Worker b(wait_cond, &second);
  AwaitWaiters(cid, 2);
  EXPECT_EQ(kzm_cond_signal(cid), 0);
  a.Join();
  EXPECT_EQ(first.woken_by.load(), kzm_thread_selfid());
  // Still -1, together with one thread left in the queue, shows that the signal woke a single
  // waiter.
  EXPECT_EQ(second.woken_by.load(), -1);
  EXPECT_EQ(Waiters(cid), 1);
  // The broadcast comes from an unattached thread, so the waiter gets the reserved foreign id
  // instead of a thread's own id.
  std::thread foreign([&] { kzm_cond_broadcast(cid); });
  foreign.join();
  b.Join();
  EXPECT_EQ(second.woken_by.load(), KZM_THREAD_ID_FOREIGN);
  kzm_cond_destroy(cid);
}

TEST_F(SyncTest, LostSignalLetsTheWaitTimeOut) {
  Boot();
  int32_t cid = kzm_cond_create();
  // Nobody is waiting yet, so neither call may leave anything behind that would end the later wait
  // early.
  kzm_cond_signal(cid);
  kzm_cond_broadcast(cid);
  auto start = Clock::now();
  EXPECT_EQ(kzm_cond_wait(cid, 100), 0);
  EXPECT_GE(Clock::now() - start, milliseconds(99));
  // A wait that timed out must have taken its own record off the queue.
  EXPECT_EQ(Waiters(cid), 0);
  kzm_cond_destroy(cid);
}

// The fields are plain because the workers write them while holding the cond state's lock, and the
// test reads them under that lock or after joining.
struct StateWaiter {
  int32_t csid;
  bool ready = false;
  int32_t woken_by = -1;
};

intptr_t wait_state(void *arg) {
  auto *w = static_cast<StateWaiter *>(arg);
  kzm_cond_state_lock(w->csid);
  // Set before the first wait gives the lock away, so whoever gets the lock after both threads
  // have queued must see both flags.
  w->ready = true;
  while (w->woken_by <= 0) w->woken_by = kzm_cond_state_wait(w->csid, 0);
  kzm_cond_state_unlock(w->csid);
  return 0;
}

TEST_F(SyncTest, CondStateWaitReleasesTheCallersLock) {
  Boot();
  int32_t csid = kzm_cond_state_create();
  ASSERT_GT(csid, 0);
  StateWaiter w1{csid}, w2{csid};
  Worker a(wait_state, &w1);
  Worker b(wait_state, &w2);
  AwaitWaiters(csid, 2);
  kzm_cond_state_lock(csid);  // only possible while both sleep in the wait
  EXPECT_TRUE(w1.ready && w2.ready);
  kzm_cond_state_signal(csid);
  kzm_cond_state_unlock(csid);
  while (Waiters(csid) != 1) std::this_thread::sleep_for(milliseconds(1));
  // The loop above ends only when one thread is left in the queue, so the signal woke one and not
  // both, and the broadcast has to reach the other.
  kzm_cond_state_lock(csid);
  kzm_cond_state_broadcast(csid);
  kzm_cond_state_unlock(csid);
  a.Join();
  b.Join();
  EXPECT_EQ(w1.woken_by, kzm_thread_selfid());
  EXPECT_EQ(w2.woken_by, kzm_thread_selfid());
  kzm_cond_state_lock(csid);
  // With nobody to signal, the wait returns 0 after its time. The caller holds the lock again at
  // that point, so the unlock is still due.
  EXPECT_EQ(kzm_cond_state_wait(csid, 20), 0);
  kzm_cond_state_unlock(csid);
  kzm_cond_state_destroy(csid);
}

TEST_F(SyncTest, EventTakesAnyOrAllBits) {
  Boot();
  // The rows show the flags at work. Without 0x1 all requested bits are needed; with it one is
  // enough, so signal 0x5 and request 0x3 take 0x1 and leave 0x4. Adding 0x10 also drops the
  // pending bits that were not requested: signal 0x3 and request 0x1 take 0x1 and leave 0.
  struct Case {
    uint32_t signal;
    uint32_t bits;
    uint32_t flags;
    int32_t result;
    uint32_t taken;
    uint32_t left;
  } const cases[] = {
      {0x3, 0x1, 0x1, 0, 0x1, 0x2},
      {0x3, 0x1, 0x11, 0, 0x1, 0x0},
      {0x3, 0x3, 0x0, 0, 0x3, 0x0},
      {0x5, 0x3, 0x1, 0, 0x1, 0x4},
      {0x1, 0x3, 0x0, kEventTimedOut, 0x0, 0x1},
  };
  for (const Case &c : cases) {
    int32_t eid = kzm_event_create();
    ASSERT_GT(eid, 0);
    kzm_event_signal(eid, c.signal);
    // A value no row expects, so the failing row proves that a time-out writes 0 into it.
    uint32_t taken = 0xdead;
    EXPECT_EQ(kzm_event_wait(eid, c.bits, c.flags, &taken, c.result ? 20 : 0), c.result);
    EXPECT_EQ(taken, c.taken);
    uint32_t left = 0;
    // Drains whatever is still pending by accepting any of the 32 bits; the short time ends the
    // wait when nothing is left.
    kzm_event_wait(eid, 0xffffffff, 0x11, &left, 1);
    EXPECT_EQ(left, c.left) << std::hex << c.signal << "/" << c.bits << "/" << c.flags;
    kzm_event_destroy(eid);
  }
}

struct EventWaiter {
  int32_t eid;
  // Starts at 1, which is neither success nor an error code, so the test can tell that the wait
  // has not returned.
  std::atomic<int32_t> result{1};
  uint32_t taken = 0;
};

intptr_t wait_event(void *arg) {
  auto *w = static_cast<EventWaiter *>(arg);
  // Flags 0 asks for 0x2 and 0x4 together.
  w->result = kzm_event_wait(w->eid, 0x6, 0, &w->taken, 0);
  return 0;
}

TEST_F(SyncTest, EventWaiterWakesOnlyWhenSatisfied) {
  Boot();
  int32_t eid = kzm_event_create();
  EventWaiter w{eid};
  Worker worker(wait_event, &w);
  AwaitWaiters(eid, 1);
  // Satisfies only half the request. The bit must stay pending, so that the later 0x4 completes
  // 0x6.
  kzm_event_signal(eid, 0x2);
  AwaitWaiters(eid, 1);  // woken, not satisfied, waiting again
  EXPECT_EQ(w.result.load(), 1);
  kzm_event_signal(eid, 0x4);
  worker.Join();
  EXPECT_EQ(w.result.load(), 0);
  EXPECT_EQ(w.taken, 0x6u);
  kzm_event_destroy(eid);
}

TEST_F(SyncTest, EventTimeOutIsADeadline) {
  Boot();
  int32_t eid = kzm_event_create();
  // One of the two requested bits is pending, so the wait starts partly satisfied and must still
  // run its full time.
  kzm_event_signal(eid, 0x1);
  auto start = Clock::now();
  uint32_t taken = 0xdead;
  EXPECT_EQ(kzm_event_wait(eid, 0x3, 0, &taken, 50), kEventTimedOut);
  EXPECT_GE(Clock::now() - start, milliseconds(49));
  EXPECT_EQ(taken, 0u);
  EXPECT_EQ(Waiters(eid), 0);
  kzm_event_destroy(eid);
}

TEST_F(SyncTest, SemaphoreCreateChecksCounts) {
  Boot();
  // The first row also has an initial count above the maximum, yet it expects the range message:
  // the range is checked before the two counts are compared.
  struct Case {
    uint32_t init;
    uint32_t max;
    const char *line;
  } const cases[] = {
      {0x80000000u, 1, "create: invalid init_count 2147483648(max 2147483647)"},
      {0, 0, "create: invalid max_count 0(min 1)"},
      {0, 0x80000000u, "create: invalid max_count 2147483648(max 2147483647)"},
      {2, 1, "create: invalid init_count 2(> max_count 1)"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(kzm_semaphore_create(c.init, c.max), kSemInval) << c.line;
    EXPECT_TRUE(Logged(c.line)) << c.line;
  }
}

intptr_t wait_semaphore(void *arg) {
  auto *s = static_cast<Shared *>(arg);
  kzm_semaphore_wait(s->id);
  s->stage++;
  return 0;
}

TEST_F(SyncTest, SemaphoreCountStopsAtItsMaximum) {
  Boot();
  Shared s;
  s.id = kzm_semaphore_create(0, 1);
  ASSERT_GT(s.id, 0);
  // The first signal raises the count from 0 to 1 and the second must be dropped. The wait then
  // takes it back to 0; had the count reached 2, the worker would pass straight through and the
  // polling loop would never see it asleep.
  kzm_semaphore_signal(s.id);
  kzm_semaphore_signal(s.id);
  kzm_semaphore_wait(s.id);
  Worker w(wait_semaphore, &s);
  while (!AsleepOnEmptySemaphore(s.id)) std::this_thread::sleep_for(milliseconds(1));
  EXPECT_EQ(s.stage.load(), 0);
  kzm_semaphore_signal(s.id);
  w.Join();
  EXPECT_EQ(s.stage.load(), 1);
  kzm_semaphore_destroy(s.id);
}

TEST_F(SyncTest, ExhaustedPoolsReportTheirFailure) {
  config_.nr_mutex = 2;
  config_.nr_cond = 1;
  config_.nr_event = 1;
  config_.nr_semaphore = 1;
  config_.nr_cond_state = 1;
  Boot();
  int mutexes = 0;  // the descriptor table's lock may hold one already
  while (kzm_mutex_create() > 0) ASSERT_LE(++mutexes, 2);
  // Exhaustion is reported in two ways: conditions and events give 0, while semaphores and cond
  // states give a negative code. A check for greater than 0 covers both.
  EXPECT_GT(kzm_cond_create(), 0);
  EXPECT_EQ(kzm_cond_create(), 0);
  EXPECT_GT(kzm_event_create(), 0);
  EXPECT_EQ(kzm_event_create(), 0);
  EXPECT_GT(kzm_semaphore_create(0, 1), 0);
  EXPECT_EQ(kzm_semaphore_create(0, 1), (int32_t)0x8002000c);
  EXPECT_GT(kzm_cond_state_create(), 0);
  EXPECT_EQ(kzm_cond_state_create(), (int32_t)0x8005000c);
  for (const char *line : {"create: cannot create mutex", "create: cannot create cond",
                           "create: cannot create event", "create: cannot create semaphore",
                           "create: cannot create cond_state"})
    EXPECT_TRUE(Logged(line)) << line;
  kzm_thread_print_stat();
  EXPECT_TRUE(Logged("nr_cond_state=1, total_cond_state=1, max_used_cond_state=1"));
}

}  // namespace
