/*
 * Arms, cancels and destroys alarms against a live service thread and checks when, where and how
 * often their procedures run. The suite boots the descriptor and thread families once into one
 * block of memory, and the tests share that service and its pool of records. Alarms run
 * probe_proc, which notes each call in a probe that the test polls with wait_until. To show that
 * something did not happen, tests first let the service get past the time at which it would have.
 * A probe with a hold flag keeps the service inside a pass, so that alarms can be armed or
 * destroyed at a known point.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "boot/desc-fixture.h"
#include "kzm-alarm.h"
#include "kzm-error.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "thread/alarm.h"
#include "boot/desc-boot.h"
#include "thread/thread-boot.h"

namespace {

constexpr int32_t kBadId = KZM_ERROR(KZM_EMOD_ALARM, KZM_SC_BADF);
constexpr int32_t kNoMem = KZM_ERROR(KZM_EMOD_ALARM, KZM_SC_NOMEM);
constexpr int32_t kInval = KZM_ERROR(KZM_EMOD_ALARM, KZM_SC_INVAL);
constexpr auto kPatience = std::chrono::seconds(20);

template <typename Pred>
bool wait_until(Pred pred) {
  // The condition is tested before the clock, so one that already holds passes even if the thread
  // was held up beyond the deadline.
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

uint32_t records_in_use() {
  uint32_t total, in_use, max_used;
  kzm_alarm_get_stat(&total, &in_use, &max_used);
  return in_use;
}

uint32_t records_total() {
  uint32_t total, in_use, max_used;
  kzm_alarm_get_stat(&total, &in_use, &max_used);
  return total;
}

// What one alarm's procedure saw; the procedure's behaviour is set per test.
struct probe {
  // Guards ticks and callers, which the service thread appends to while a test may be reading.
  std::mutex lock;
  std::vector<uint64_t> ticks;
  std::vector<int32_t> callers;
  std::atomic<int> calls{0};
  int stop_after = 0;       // return 0 on this call (0: never)
  int32_t destroy_id = 0;   // destroyed from inside the procedure
  // Several probes may share this list, each under its own lock. That works because the one
  // service thread runs their procedures one after another.
  std::vector<int> *order = nullptr;
  int order_tag = 0;
  std::atomic<bool> *hold = nullptr;  // blocks the pass while set

  size_t nr_ticks() {
    std::lock_guard<std::mutex> g(lock);
    return ticks.size();
  }
  std::vector<uint64_t> seen() {
    std::lock_guard<std::mutex> g(lock);
    return ticks;
  }
};

uint8_t probe_proc(void *arg, uint64_t now, kzm_alarm *) {
  auto *p = static_cast<probe *>(arg);
  {
    std::lock_guard<std::mutex> g(p->lock);
    p->ticks.push_back(now);
    p->callers.push_back(kzm_thread_caller_id());
    if (p->order) p->order->push_back(p->order_tag);
  }
  // Counted only after the entries are stored: a test that sees calls == 1 can read seen()[0].
  int call = ++p->calls;
  if (p->destroy_id) kzm_alarm_destroy(p->destroy_id);
  if (p->hold) {
    // Gives up after kPatience, so a hold that is never cleared does not block the service for
    // good.
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (p->hold->load() && std::chrono::steady_clock::now() < deadline) pause_ms(1);
  }
  // Nonzero asks to stay armed. With stop_after 3, calls 1 and 2 return 1 and call 3 returns 0;
  // later calls return 0 too, so a probe that is armed again stops after one more call.
  return p->stop_after == 0 || call < p->stop_after;
}

class Alarm : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  void SetUp() override { baseline_ = records_in_use(); }

  // Destroys what make() handed out and then waits, because a record may come back only when the
  // service has finished its pass. A record left over would shrink the pool for the tests that
  // follow.
  void TearDown() override {
    for (int32_t aid : made_) kzm_alarm_destroy(aid);
    EXPECT_TRUE(wait_until([&] { return records_in_use() == baseline_; }))
        << "records still in use: " << records_in_use() << ", before the test: " << baseline_;
  }

  // Ids are noted so that TearDown destroys them. A test that destroys one itself calls forget()
  // first, as a second destroy would log a warning about an invalid id.
  int32_t make(probe *p) {
    int32_t aid = kzm_alarm_create(probe_proc, p);
    EXPECT_GT(aid, 0);
    if (aid > 0) made_.push_back(aid);
    return aid;
  }

  void forget(int32_t aid) { std::erase(made_, aid); }

  // Returns once the service has finished a pass at least `msec` from now:
  // every alarm due by then has had its turn. A first witness falls due
  // then; a second, armed once the first ran, comes in a later pass.
  bool ServiceGetsPast(uint64_t msec) {
    for (uint64_t after : {msec, uint64_t{1}}) {
      auto witness = std::make_unique<probe>();
      witness->stop_after = 1;
      if (kzm_alarm_set(make(witness.get()), after) != 0) return false;
      if (!wait_until([&] { return witness->calls == 1; })) return false;
      // Kept with the fixture, because the witness's alarm still points at it until TearDown. A
      // full call therefore holds two records of the pool for the rest of the test.
      witnesses_.push_back(std::move(witness));
    }
    return true;
  }

  uint32_t baseline_ = 0;
  std::vector<int32_t> made_;
  std::vector<std::unique_ptr<probe>> witnesses_;
};

}  // namespace

// The whole thread family is booted once for the suite; the service under
// test is the one the thread boot starts.
namespace {
std::vector<char> *g_memory;

// Rounds up to a multiple of 16: an address ending in 0x01 moves to 0x10, and one already aligned
// stays.
char *align16(char *p) {
  return reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(p) + 15) & ~uintptr_t{15});
}
}  // namespace

// Each boot takes its memory at the cursor and returns where it ended, and the next begins there.
// Both families are booted before either is started.
void Alarm::SetUpTestSuite() {
  g_memory = new std::vector<char>(4u << 20);
  char *cursor = align16(g_memory->data());
  char *end = g_memory->data() + g_memory->size();
  cursor = align16(static_cast<char *>(kzm_desc_boot(cursor, 256)));
  kzm_thread_config config;
  kzm_thread_config_default(&config);
  cursor = static_cast<char *>(kzm_thread_boot(cursor, (size_t)(end - cursor), &config));
  // A cursor beyond the end would mean that the block is too small for this configuration.
  ASSERT_LE(cursor, end);
  kzm_desc_start();
  kzm_thread_start(config.priority);
}

// The block goes last, since both families live in it until they are shut down.
void Alarm::TearDownTestSuite() {
  kzm_desc_shutdown();
  kzm_thread_shutdown();
  delete g_memory;
}

namespace {

TEST_F(Alarm, PeriodicAlarmFiresOnTheServiceThreadUntilItsProcedureSaysStop) {
  probe p;
  p.stop_after = 3;
  int32_t aid = make(&p);
  EXPECT_EQ(KZM_DESC_TYPE(aid), (uint32_t)KZM_DTYPE_ALARM);
  uint64_t armed_at = kzm_time_get_msec();
  EXPECT_EQ(kzm_alarm_set(aid, 100), 0);
  ASSERT_TRUE(wait_until([&] { return p.calls == 3; }));
  // 350 ms is more than three periods of 100 ms, so a fourth call would have shown up by now.
  ASSERT_TRUE(ServiceGetsPast(350));
  EXPECT_EQ(p.calls, 3);
  std::vector<uint64_t> ticks = p.seen();
  ASSERT_EQ(ticks.size(), 3u);
  // Each period counts from the tick before it, so the gaps have a lower bound only; a slow
  // machine may make them longer.
  EXPECT_GE(ticks[0], armed_at + 100);
  EXPECT_GE(ticks[1], ticks[0] + 100);
  EXPECT_GE(ticks[2], ticks[1] + 100);
  for (int32_t caller : p.callers) EXPECT_EQ(caller, KZM_THREAD_ID_ALARM);
  // Stopped by its procedure, it is no longer armed.
  EXPECT_EQ(kzm_alarm_set(aid, 0), 0);
}

TEST_F(Alarm, CancelledAlarmNeverFires) {
  probe cancelled, witness;
  int32_t a = make(&cancelled);
  int32_t w = make(&witness);
  EXPECT_EQ(kzm_alarm_set(a, 200), 0);
  EXPECT_EQ(kzm_alarm_set(w, 400), 0);
  // Setting 0 cancels, and the result tells whether the alarm was armed: 1 the first time, 0 once
  // it is cancelled.
  EXPECT_EQ(kzm_alarm_set(a, 0), 1);
  EXPECT_EQ(kzm_alarm_set(a, 0), 0);
  // The witness is due later, so a live first alarm would have run by then.
  ASSERT_TRUE(wait_until([&] { return witness.calls >= 1; }));
  EXPECT_EQ(cancelled.calls, 0);
}

TEST_F(Alarm, SetOnceKeepsAnArmedSchedule) {
  probe p;
  p.stop_after = 1;
  int32_t aid = make(&p);
  uint64_t armed_at = kzm_time_get_msec();
  EXPECT_EQ(kzm_alarm_set(aid, 1000), 0);
  // The answer 1 means already armed, and the 10 ms are ignored: the first tick must still come no
  // sooner than 1000 ms after arming.
  EXPECT_EQ(kzm_alarm_set_once(aid, 10), 1);
  ASSERT_TRUE(wait_until([&] { return p.calls == 1; }));
  EXPECT_GE(p.seen()[0], armed_at + 1000);

  // Unarmed: armed as by kzm_alarm_set.
  EXPECT_EQ(kzm_alarm_set_once(aid, 20), 0);
  ASSERT_TRUE(wait_until([&] { return p.calls == 2; }));
}

TEST_F(Alarm, RunOnceProcedureReturnsItsRecordAfterItsPass) {
  probe p;  // asks to stay armed: a run-once alarm runs once anyway
  uint64_t armed_at = kzm_time_get_msec();
  // This call answers 1 for success and gives no id, so there is nothing to destroy: the record
  // has to come back by itself.
  EXPECT_EQ(kzm_alarm_create_proc(10, probe_proc, &p), 1);
  ASSERT_TRUE(wait_until([&] { return p.calls == 1; }));
  EXPECT_GE(p.seen()[0], armed_at + 10);
  // Polled, because calls goes up inside the procedure, before the service can take the record
  // back.
  EXPECT_TRUE(wait_until([&] { return records_in_use() == baseline_; }));
  // The alarm's time was 10 ms, so a wrongly repeated one would have run again within these 100
  // ms.
  ASSERT_TRUE(ServiceGetsPast(100));
  EXPECT_EQ(p.calls, 1);
  EXPECT_EQ(p.callers[0], KZM_THREAD_ID_ALARM);
}

TEST_F(Alarm, ArmingEarlierWakesTheSleepingService) {
  probe late, early;
  std::vector<int> order;
  late.order = early.order = &order;
  late.order_tag = 1;
  early.order_tag = 2;
  int32_t l = make(&late);
  int32_t e = make(&early);
  uint64_t armed_at = kzm_time_get_msec();
  // 60 s is well beyond the 20 s of kPatience: a service that slept on until this alarm would fail
  // the wait for the early one.
  EXPECT_EQ(kzm_alarm_set(l, 60000), 0);
  // A pass after the late alarm was armed leaves the service asleep on it.
  ASSERT_TRUE(ServiceGetsPast(1));
  EXPECT_EQ(kzm_alarm_set(e, 10), 0);
  ASSERT_TRUE(wait_until([&] { return early.calls >= 1; }));
  EXPECT_LT(early.seen()[0], armed_at + 60000);
  EXPECT_EQ(late.calls, 0);
  // The answer 1 shows that the late alarm stayed armed while the early one ran.
  EXPECT_EQ(kzm_alarm_set(l, 0), 1);
}

TEST_F(Alarm, AlarmsDueInOnePassRunInTheOrderTheyWereArmed) {
  // A blocker holds the service inside a pass while both alarms fall due.
  std::atomic<bool> hold{true};
  probe blocker, first, second;
  blocker.hold = &hold;
  blocker.stop_after = 1;
  std::vector<int> order;
  first.order = second.order = &order;
  first.order_tag = 1;
  second.order_tag = 2;
  first.stop_after = second.stop_after = 1;
  int32_t b = make(&blocker);
  int32_t f = make(&first);
  int32_t s = make(&second);
  kzm_alarm_set(b, 1);
  // The count goes up before the procedure starts to hold, so from here on the service stays in
  // this pass until hold is cleared.
  ASSERT_TRUE(wait_until([&] { return blocker.calls == 1; }));
  uint64_t armed_at = kzm_time_get_msec();
  kzm_alarm_set(f, 30);  // due later, but listed first
  kzm_alarm_set(s, 1);
  ASSERT_TRUE(wait_until([&] { return kzm_time_get_msec() > armed_at + 30; }));
  hold = false;
  ASSERT_TRUE(wait_until([&] { return first.calls == 1 && second.calls == 1; }));
  // Order of due time would give {2, 1}, as the second alarm was set for 1 ms and the first for
  // 30.
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(Alarm, DestroyFromInsideItsOwnProcedureReturnsTheRecord) {
  probe p;
  int32_t aid = make(&p);
  forget(aid);
  // The procedure asks to stay armed, but its alarm is gone by then, so one call is all there may
  // be. Destroy must not wait for the running procedure here, as it would be waiting for itself.
  p.destroy_id = aid;
  EXPECT_EQ(kzm_alarm_set(aid, 5), 0);
  ASSERT_TRUE(wait_until([&] { return p.calls == 1; }));
  EXPECT_TRUE(wait_until([&] { return records_in_use() == baseline_; }));
  ASSERT_TRUE(ServiceGetsPast(100));
  EXPECT_EQ(p.calls, 1);
  EXPECT_EQ(kzm_alarm_set(aid, 5), kBadId);
}

TEST_F(Alarm, DestroyDuringAPassReturnsEveryKindOfRecord) {
  std::atomic<bool> hold{true};
  probe blocker, never_armed, armed, dropped, runner;
  blocker.hold = &hold;
  blocker.stop_after = 1;
  int32_t b = make(&blocker);
  int32_t n = make(&never_armed);
  int32_t a = make(&armed);
  int32_t d = make(&dropped);
  forget(n);
  forget(a);
  forget(d);

  // Cancel one alarm and let a pass drop it from the active list.
  kzm_alarm_set(d, 60000);
  kzm_alarm_set(d, 0);
  // The run-once alarm is there to bring about the pass; its own record returns without help.
  EXPECT_EQ(kzm_alarm_create_proc(1, probe_proc, &runner), 1);
  ASSERT_TRUE(wait_until([&] { return runner.calls == 1; }));
  kzm_alarm_set(a, 60000);

  kzm_alarm_set(b, 1);
  ASSERT_TRUE(wait_until([&] { return blocker.calls == 1; }));
  // The service is inside the blocker's procedure: destroy all three kinds.
  EXPECT_EQ(kzm_alarm_destroy(n), 0);
  EXPECT_EQ(kzm_alarm_destroy(a), 0);
  EXPECT_EQ(kzm_alarm_destroy(d), 0);
  hold = false;
  // The one record above the baseline is the blocker's, which TearDown destroys.
  EXPECT_TRUE(wait_until([&] { return records_in_use() == baseline_ + 1; }))
      << "in use: " << records_in_use();
  EXPECT_EQ(armed.calls, 0);
}

TEST_F(Alarm, ProcedureMayDestroyADroppedAlarm) {
  probe victim_probe, killer, runner;
  int32_t victim = make(&victim_probe);
  forget(victim);
  kzm_alarm_set(victim, 60000);
  kzm_alarm_set(victim, 0);
  EXPECT_EQ(kzm_alarm_create_proc(1, probe_proc, &runner), 1);
  ASSERT_TRUE(wait_until([&] { return runner.calls == 1; }));
  // The destroy runs on the service thread in the middle of a pass, for an alarm that is no longer
  // on the active list. Only the killer's own record may remain.
  killer.destroy_id = victim;
  killer.stop_after = 1;
  int32_t k = make(&killer);
  kzm_alarm_set(k, 1);
  ASSERT_TRUE(wait_until([&] { return killer.calls == 1; }));
  EXPECT_TRUE(wait_until([&] { return records_in_use() == baseline_ + 1; }))
      << "in use: " << records_in_use();
}

// A destroyed alarm's argument is the owner's to free once destroy returns:
// the service neither calls it later in a pass that already held it nor is
// still inside its procedure.
TEST_F(Alarm, DestroyWaitsForItsRunningProcedure) {
  std::atomic<bool> hold{true};
  probe p;
  p.hold = &hold;
  int32_t aid = make(&p);
  forget(aid);
  kzm_alarm_set(aid, 1);
  ASSERT_TRUE(wait_until([&] { return p.calls == 1; }));
  std::atomic<bool> destroyed{false};
  // Destroy is expected to block until hold is cleared, so it needs a thread of its own; called
  // from here, it would keep the test from clearing the flag.
  std::thread owner([&] {
    kzm_alarm_destroy(aid);
    destroyed = true;
  });
  pause_ms(50);
  EXPECT_FALSE(destroyed) << "destroy returned while the procedure ran";
  hold = false;
  owner.join();
  EXPECT_TRUE(destroyed);
}

TEST_F(Alarm, AlarmDestroyedWhileDueInThePassIsNotCalled) {
  // The first hold lets both later alarms fall due together. The second stops the service between
  // them, so the victim is destroyed after its pass has begun but before its turn.
  std::atomic<bool> hold_first{true}, hold_second{true};
  probe first, second, victim;
  first.hold = &hold_first;
  first.stop_after = second.stop_after = 1;
  second.hold = &hold_second;
  int32_t f = make(&first);
  int32_t s = make(&second);
  int32_t v = make(&victim);
  forget(v);
  kzm_alarm_set(f, 1);
  ASSERT_TRUE(wait_until([&] { return first.calls == 1; }));
  // Both fall due while the first pass is held; the second runs first in
  // the next pass, and the victim is destroyed while it holds that pass.
  uint64_t armed_at = kzm_time_get_msec();
  kzm_alarm_set(s, 1);
  kzm_alarm_set(v, 1);
  ASSERT_TRUE(wait_until([&] { return kzm_time_get_msec() > armed_at + 5; }));
  hold_first = false;
  ASSERT_TRUE(wait_until([&] { return second.calls == 1; }));
  // Returns while the second procedure is still held: destroy waits for the alarm's own procedure,
  // not for the whole pass.
  EXPECT_EQ(kzm_alarm_destroy(v), 0);
  hold_second = false;
  ASSERT_TRUE(ServiceGetsPast(20));
  EXPECT_EQ(victim.calls, 0);
}

TEST_F(Alarm, PoolExhaustionAndReuse) {
  LogCapture log;
  EXPECT_EQ(records_total(), 16u);  // "thread/nr_alarm" default
  // Counts what is free now instead of assuming 16, since some records may be in use before the
  // test.
  uint32_t room = records_total() - records_in_use();
  std::vector<probe> probes(room);
  for (uint32_t i = 0; i < room; ++i) make(&probes[i]);
  probe extra;
  EXPECT_EQ(kzm_alarm_create(probe_proc, &extra), kNoMem);
  EXPECT_EQ(log.count("W:alarm: create: cannot create alarm"), 1u);
  log.clear();
  // On a full pool the run-once call answers 0 and logs nothing, whereas create has just logged
  // one warning.
  EXPECT_EQ(kzm_alarm_create_proc(10, probe_proc, &extra), 0);
  EXPECT_TRUE(log.lines().empty());
  for (int32_t aid : made_) kzm_alarm_destroy(aid);
  made_.clear();
  // Checked without waiting: these alarms were never armed, so their records must be back as soon
  // as destroy returns.
  EXPECT_EQ(records_in_use(), baseline_);
  // Fills the pool a second time to show that returned records can be used again; make() checks
  // each id.
  for (uint32_t i = 0; i < room; ++i) make(&probes[i]);
}

TEST_F(Alarm, BadArgumentsAndIds) {
  LogCapture log;
  probe p;
  EXPECT_EQ(kzm_alarm_create(nullptr, &p), kInval);
  EXPECT_EQ(log.count("W:alarm: create: proc==NULL"), 1u);
  EXPECT_EQ(kzm_alarm_create_proc(0, probe_proc, &p), 0);
  EXPECT_EQ(log.count("W:alarm: create_proc: msec==0"), 1u);
  EXPECT_EQ(kzm_alarm_create_proc(10, nullptr, &p), 0);
  EXPECT_EQ(log.count("W:alarm: create_proc: proc==NULL"), 1u);

  // The zero time is what gets reported, whatever the id.
  EXPECT_EQ(kzm_alarm_set_once(0x12345, 0), kInval);
  EXPECT_EQ(log.count("W:alarm: set_once: msec==0"), 1u);

  const int32_t wrong_type = 0x00840005;  // type 2
  // Destroy answers 0 even for an id it rejects, so only the log shows the mistake, while both set
  // calls return kBadId.
  EXPECT_EQ(kzm_alarm_destroy(wrong_type), 0);
  EXPECT_EQ(log.count("W:alarm: destroy: aid 00840005 != KZM_DTYPE_ALARM"), 1u);
  EXPECT_EQ(kzm_alarm_set(wrong_type, 10), kBadId);
  EXPECT_EQ(log.count("W:alarm: set: aid 00840005 != KZM_DTYPE_ALARM"), 1u);
  EXPECT_EQ(kzm_alarm_set_once(wrong_type, 10), kBadId);
  EXPECT_EQ(log.count("W:alarm: set_once: aid 00840005 != KZM_DTYPE_ALARM"), 1u);

  // Created directly and not through make(), because the test destroys it itself and then goes on
  // using the dead id.
  int32_t aid = kzm_alarm_create(probe_proc, &p);
  ASSERT_GT(aid, 0);
  EXPECT_EQ(kzm_alarm_destroy(aid), 0);
  char line[64];
  snprintf(line, sizeof line, "W:alarm: set: invalid aid %08x", (unsigned)aid);
  EXPECT_EQ(kzm_alarm_set(aid, 10), kBadId);
  EXPECT_EQ(log.count(line), 1u);
  EXPECT_EQ(kzm_alarm_destroy(aid), 0);
  snprintf(line, sizeof line, "W:alarm: destroy: invalid aid %08x", (unsigned)aid);
  EXPECT_EQ(log.count(line), 1u);
}

}  // namespace
