// Platform mutex, cond state and semaphore against std::mutex and
// std::condition_variable: uncontended and contended locking, a ping-pong
// hand-off between two threads and a producer/consumer ring.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "kzm-desc.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "boot/desc-boot.h"
#include "thread/thread-boot.h"
#include "bench-boot.h"

namespace {

// Compares the platform's locking primitives with their std counterparts in three patterns: bare
// lock and unlock, a two-thread ping-pong and a bounded queue. boot_platform must run before any
// benchmark, since it carves the platform's memory from g_memory and creates the shared g_mutex.
// The ping-pong and queue cases keep their state on the benchmark's stack, start one partner
// thread, and send it a stop value through the same channel as the work. They join the partner
// before that state goes away.
std::vector<char> g_memory;
int32_t g_mutex;
std::mutex g_std_mutex;
int64_t g_counter;

void boot_platform() {
  log_boot_early(bench_quiet_writer, nullptr, LOG_LEVEL_WARNING);
  g_memory.assign(4u << 20, 0);
  char *end = g_memory.data() + g_memory.size();
  // The descriptor table sits at the front of the arena; the pointer it returns, rounded up to 16,
  // is where the thread memory begins.
  char *cursor = bench_align16(static_cast<char *>(kzm_desc_boot(bench_align16(g_memory.data()), 256)));
  kzm_thread_config config;
  kzm_thread_config_default(&config);
  // The thread layer gets whatever remains up to the end, so a larger descriptor table shrinks it.
  kzm_thread_boot(cursor, (size_t)(end - cursor), &config);
  kzm_desc_start();
  kzm_thread_start(config.priority);
  g_mutex = kzm_mutex_create();
}

// The mutex goes first, while the services it was created under are still up.
void shutdown_platform() {
  kzm_mutex_destroy(g_mutex);
  kzm_desc_shutdown();
  kzm_thread_shutdown();
}

// Benchmark threads other than the main one register for the run.
struct Registration {
  // Stays 0 on a thread the platform already knew, so the destructor leaves that thread alone.
  int32_t tid = 0;
  Registration() {
    if (kzm_thread_caller_id() == KZM_THREAD_ID_FOREIGN) tid = kzm_thread_attach();
  }
  ~Registration() {
    if (tid > 0) kzm_thread_destroy(tid);
  }
};

// With four threads, all of them contend for g_mutex and increment the same g_counter, which the
// lock protects. The registration is made before the loop and so is not timed.
void BM_KzmMutexLockUnlock(benchmark::State &state) {
  Registration reg;
  for (auto _ : state) {
    kzm_mutex_lock(g_mutex);
    ++g_counter;
    kzm_mutex_unlock(g_mutex);
  }
}

void BM_StdMutexLockUnlock(benchmark::State &state) {
  for (auto _ : state) {
    g_std_mutex.lock();
    ++g_counter;
    g_std_mutex.unlock();
  }
}

// Ping-pong: the partner thread answers every ball the benchmark thread serves.
struct KzmCondStateCourt {
  int32_t cs = kzm_cond_state_create();
  // 0 means nothing is in play. Read and written with the cond state locked once the partner is
  // running.
  int ball = 0;  // 1 served, 2 returned, -1 stop
};

// Holds the lock except while waiting. It sleeps on 0 and 2, answers 1 with 2, and leaves on -1,
// and it rechecks ball after each wake-up, so a wake-up without a new ball does no harm.
intptr_t cond_state_partner(void *arg) {
  auto *court = static_cast<KzmCondStateCourt *>(arg);
  kzm_cond_state_lock(court->cs);
  for (;;) {
    while (court->ball == 0 || court->ball == 2) kzm_cond_state_wait(court->cs, 0);
    if (court->ball < 0) break;
    court->ball = 2;
    kzm_cond_state_signal(court->cs);
  }
  kzm_cond_state_unlock(court->cs);
  return 0;
}

// One iteration is a full round trip, two hand-offs: ball goes 0, 1, 2 and back to 0. The wait
// must release the lock, or the partner could never return the ball.
void BM_KzmCondStatePingPong(benchmark::State &state) {
  KzmCondStateCourt court;
  int32_t partner = kzm_thread_create(cond_state_partner, &court, 0x10000, 2);
  for (auto _ : state) {
    kzm_cond_state_lock(court.cs);
    court.ball = 1;
    kzm_cond_state_signal(court.cs);
    while (court.ball != 2) kzm_cond_state_wait(court.cs, 0);
    court.ball = 0;
    kzm_cond_state_unlock(court.cs);
  }
  kzm_cond_state_lock(court.cs);
  // Set under the lock, so the partner cannot miss it between testing ball and going to sleep.
  court.ball = -1;
  kzm_cond_state_signal(court.cs);
  kzm_cond_state_unlock(court.cs);
  // The partner still uses court on its way out, so the join has to come before the cond state is
  // destroyed.
  kzm_thread_join(partner, nullptr);
  kzm_thread_destroy(partner);
  kzm_cond_state_destroy(court.cs);
}

struct KzmSemaphoreCourt {
  // Both semaphores start empty with a maximum of 1, which is enough because serve and answer
  // strictly alternate.
  int32_t serve = kzm_semaphore_create(0, 1);
  int32_t answer = kzm_semaphore_create(0, 1);
  std::atomic<bool> stop{false};
};

intptr_t semaphore_partner(void *arg) {
  auto *court = static_cast<KzmSemaphoreCourt *>(arg);
  for (;;) {
    kzm_semaphore_wait(court->serve);
    // The last serve carries the stop, and it gets no answer.
    if (court->stop) break;
    kzm_semaphore_signal(court->answer);
  }
  return 0;
}

void BM_KzmSemaphorePingPong(benchmark::State &state) {
  KzmSemaphoreCourt court;
  int32_t partner = kzm_thread_create(semaphore_partner, &court, 0x10000, 2);
  for (auto _ : state) {
    kzm_semaphore_signal(court.serve);
    kzm_semaphore_wait(court.answer);
  }
  // Stored before the signal, so the partner finds it set when that signal wakes it.
  court.stop = true;
  kzm_semaphore_signal(court.serve);
  kzm_thread_join(partner, nullptr);
  kzm_thread_destroy(partner);
  kzm_semaphore_destroy(court.serve);
  kzm_semaphore_destroy(court.answer);
}

void BM_StdCondVarPingPong(benchmark::State &state) {
  std::mutex m;
  std::condition_variable cv;
  int ball = 0;
  std::thread partner([&] {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      // The predicate is tested under m before sleeping, so a ball served before this thread first
      // waits is not lost.
      cv.wait(lock, [&] { return ball == 1 || ball < 0; });
      if (ball < 0) break;
      ball = 2;
      cv.notify_all();
    }
  });
  for (auto _ : state) {
    std::unique_lock<std::mutex> lock(m);
    ball = 1;
    cv.notify_all();
    cv.wait(lock, [&] { return ball == 2; });
    ball = 0;
  }
  {
    std::lock_guard<std::mutex> lock(m);
    ball = -1;
  }
  // Notifying after the unlock is enough: ball is already -1, so the partner sees it whether it
  // was asleep or about to test.
  cv.notify_all();
  partner.join();
}

// Producer/consumer through a bounded ring: the platform mutex guards the
// ring and two semaphores count free slots and items; the std version uses
// one mutex and two condition variables.
constexpr int kRing = 64;

struct KzmQueue {
  int32_t mutex = kzm_mutex_create();
  // Starts at 64 free slots against 0 items. The semaphores do the full and empty tests, so head
  // and tail need no count beside them.
  int32_t slots = kzm_semaphore_create(kRing, kRing);
  int32_t items = kzm_semaphore_create(0, kRing);
  int64_t ring[kRing] = {};
  int head = 0, tail = 0;
};

// Waits for an item before taking the mutex; the other way round, an empty ring would leave the
// producer locked out for good. A negative value ends the loop, after its slot has been given
// back.
intptr_t kzm_consumer(void *arg) {
  auto *q = static_cast<KzmQueue *>(arg);
  int64_t sum = 0;
  for (;;) {
    kzm_semaphore_wait(q->items);
    kzm_mutex_lock(q->mutex);
    int64_t value = q->ring[q->tail];
    // Wraps from 63 to 0.
    q->tail = (q->tail + 1) % kRing;
    kzm_mutex_unlock(q->mutex);
    kzm_semaphore_signal(q->slots);
    if (value < 0) break;
    sum += value;
  }
  return (intptr_t)sum;
}

// Mirror of the consumer: blocks while all 64 slots are taken, and signals the item after the
// value is stored.
void kzm_produce(KzmQueue *q, int64_t value) {
  kzm_semaphore_wait(q->slots);
  kzm_mutex_lock(q->mutex);
  q->ring[q->head] = value;
  q->head = (q->head + 1) % kRing;
  kzm_mutex_unlock(q->mutex);
  kzm_semaphore_signal(q->items);
}

void BM_KzmMutexSemaphoreQueue(benchmark::State &state) {
  KzmQueue q;
  int32_t consumer = kzm_thread_create(kzm_consumer, &q, 0x10000, 2);
  for (auto _ : state) kzm_produce(&q, 1);
  // The ring is first in, first out, so the consumer takes all the ones before it meets this stop
  // value.
  kzm_produce(&q, -1);
  kzm_thread_join(consumer, nullptr);
  kzm_thread_destroy(consumer);
  kzm_semaphore_destroy(q.items);
  kzm_semaphore_destroy(q.slots);
  kzm_mutex_destroy(q.mutex);
}

// Here count, guarded by m, does the work of the two semaphores.
void BM_StdMutexCondVarQueue(benchmark::State &state) {
  std::mutex m;
  std::condition_variable not_full, not_empty;
  int64_t ring[kRing] = {};
  int head = 0, tail = 0, count = 0;
  std::thread consumer([&] {
    for (;;) {
      std::unique_lock<std::mutex> lock(m);
      not_empty.wait(lock, [&] { return count > 0; });
      int64_t value = ring[tail];
      tail = (tail + 1) % kRing;
      --count;
      // Unlocked before the notify, so the woken producer does not run straight into a held mutex.
      lock.unlock();
      not_full.notify_one();
      if (value < 0) break;
    }
  });
  auto produce = [&](int64_t value) {
    std::unique_lock<std::mutex> lock(m);
    not_full.wait(lock, [&] { return count < kRing; });
    ring[head] = value;
    head = (head + 1) % kRing;
    ++count;
    lock.unlock();
    not_empty.notify_one();
  };
  for (auto _ : state) produce(1);
  produce(-1);
  consumer.join();
}

// Wall time, because a blocked thread uses little CPU time and its waits would otherwise vanish
// from the result.
BENCHMARK(BM_KzmMutexLockUnlock)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_StdMutexLockUnlock)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_KzmCondStatePingPong)->UseRealTime();
BENCHMARK(BM_KzmSemaphorePingPong)->UseRealTime();
BENCHMARK(BM_StdCondVarPingPong)->UseRealTime();
BENCHMARK(BM_KzmMutexSemaphoreQueue)->UseRealTime();
BENCHMARK(BM_StdMutexCondVarQueue)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  // Returns before the platform is booted, so there is nothing to shut down.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  boot_platform();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  shutdown_platform();
  return 0;
}
