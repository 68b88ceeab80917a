// Narrow clocks with the real alarm service keeping their extension current.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kzm-time.h"
#include "thread/alarm.h"
#include "time/time-source.h"
#include "thread/thread-fixture.h"
#include "time/time-boot.h"

namespace {

std::atomic<uint64_t> g_raw10;  // a 10-bit counter the test moves by hand
uint64_t raw10_reader() { return g_raw10.load() & 0x3ff; }

uint32_t alarms_in_use() {
  uint32_t total, in_use, max_used;
  kzm_alarm_get_stat(&total, &in_use, &max_used);
  return in_use;
}

// Waits (generously) until the keeper alarm has folded the counter in.
bool wait_for_last(kzm_clock *clock, uint64_t want) {
  for (int i = 0; i < 3000; ++i) {
    if (__atomic_load_n(&clock->last, __ATOMIC_ACQUIRE) == want) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class TimeKeeper : public ThreadBootTest {};

TEST_F(TimeKeeper, AlarmExtendsANarrowClockNobodyReads) {
  Boot();
  g_raw10 = 0;
  kzm_clock clock;
  uint32_t before = alarms_in_use();
  // 2^10 counts at 1000/s wrap after 1024 ms: the keeper fires every 512 ms.
  kzm_clock_build(&clock, "ten bits", 1000, raw10_reader, 1000, 10, 1);
  ASSERT_NE(clock.alarm, nullptr);
  EXPECT_EQ(alarms_in_use(), before + 1);
  EXPECT_TRUE(Logged("time: ten bits: bits=10, freq=1000/s, wrap=1024ms"));

  uint64_t total = 0;
  for (int step = 0; step < 5; ++step) {
    total += 600;  // less than one wrap between two keeper passes
    g_raw10 = total;
    ASSERT_TRUE(wait_for_last(&clock, total)) << "step " << step;
  }
  EXPECT_EQ(clock.read(&clock), 3000u);
  clock.shutdown(&clock);
  EXPECT_EQ(clock.alarm, nullptr);
  EXPECT_EQ(alarms_in_use(), before);
}

TEST_F(TimeKeeper, MillisecondTickHoldsOneAlarmUntilShutdown) {
  Boot();
  kzm_time_cpu_detect(4);
  kzm_time_source_boot(4);
  uint32_t before = alarms_in_use();
  kzm_time_boot(KZM_TIME_DEFAULT_CONFIG_FILE, 0x7fffffff, 0, 0);
  // Only the tick is narrow (32-bit milliseconds); the other sources are 64-bit.
  EXPECT_EQ(alarms_in_use(), before + 1);
  EXPECT_TRUE(Logged("time: tick: bits=32, freq=1000/s, wrap=4294967296ms"));
  EXPECT_TRUE(Logged("time: RTC: bits=64, freq=10000000/s, no wrap"));
  uint64_t first = kzm_time_get_msec();
  EXPECT_LT(first, 10000u);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(kzm_time_get_msec(), first + 20);
  kzm_time_shutdown();
  EXPECT_EQ(alarms_in_use(), before);
  kzm_time_cpu_detect(0);
}

}  // namespace
