/*
 * Exercises the time library from boot to shutdown and compares its answers with the host's clock
 * and time zone. The counter is set up once for the suite, then each test boots the library itself
 * with the offsets it needs, and TearDown shuts it down. Offsets and clock functions live inside
 * the library between calls, so the order of set, reset and read calls within a test matters.
 * Readings taken at different moments are compared with slack, or bracketed between two readings
 * of a reference clock.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>

#include "kzm-error.h"
#include "kzm-time.h"
#include "time/time-api.h"
#include "time/time-source.h"
#include "time/time-log-capture.h"
#include "time/time-boot.h"

namespace {

// The value is above INT32_MAX, so the cast makes it negative, matching the signed result of
// kzm_time_ctrl.
constexpr int32_t kBadArgument = (int32_t)0x80010016;
// Lies outside one day, so boot falls back to the host's own zone offset, as BootOffsets checks.
constexpr int32_t kKeepHostOffset = 0x7fffffff;
// Generous slack for a slow, shared machine: never a timing assertion.
constexpr uint64_t kSlackMs = 10000;

int64_t host_realtime_ms() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// POSIX timezone counts seconds west of UTC, hence the sign change: a zone nine hours east holds
// -32400 and gives 32400. It is filled in by tzset and leaves out daylight saving.
int32_t host_zone_offset() {
  tzset();
  return (int32_t)-timezone;
}

uint64_t rtc_now() {
  uint64_t ms = 0;
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_RTC, &ms), 0);
  return ms;
}

class TimeApi : public testing::Test {
 protected:
  // A forced invariant counter gives 64-bit clocks on every host, so these
  // tests need no alarm service to keep a narrow counter extended.
  static void SetUpTestSuite() {
    // Detection has to come first, because it settles which counter the time source then boots on.
    kzm_time_cpu_detect(1);
    kzm_time_source_boot(1);
  }
  // Also runs after tests that have already shut down, so a second shutdown in a row must be
  // harmless.
  void TearDown() override { kzm_time_shutdown(); }

  void boot(int32_t gmt_offset = kKeepHostOffset, int32_t local_offset = 0,
            int32_t debug_local_offset = 0) {
    kzm_time_boot(KZM_TIME_DEFAULT_CONFIG_FILE, gmt_offset, local_offset, debug_local_offset);
  }
};

TEST_F(TimeApi, CountersStartNearZeroAndNeverDecrease) {
  boot();
  uint64_t msec = kzm_time_get_msec();
  uint64_t usec = kzm_time_get_usec();
  uint64_t nsec = kzm_time_get_nsec();
  // These clocks count from boot, not from the epoch; an epoch time would be far above the slack.
  EXPECT_LT(msec, kSlackMs);
  for (int i = 0; i < 100000; ++i) {
    uint64_t m = kzm_time_get_msec(), u = kzm_time_get_usec(), n = kzm_time_get_nsec();
    // ASSERT ends the test at the first backward step instead of reporting up to 100000 of them.
    ASSERT_GE(m, msec);
    ASSERT_GE(u, usec);
    ASSERT_GE(n, nsec);
    msec = m, usec = u, nsec = n;
  }
  // The three count the same time in different units.
  uint64_t m0 = kzm_time_get_msec();
  uint64_t u = kzm_time_get_usec() / 1000;
  uint64_t n = kzm_time_get_nsec() / 1000000;
  uint64_t m1 = kzm_time_get_msec();
  // Slack is added to the left side, not subtracted from the right: just after boot m0 is near
  // zero, and m0 - 10000 would wrap to a huge unsigned value.
  EXPECT_GE(u + kSlackMs, m0);
  EXPECT_LE(u, m1 + kSlackMs);
  EXPECT_GE(n + kSlackMs, m0);
  EXPECT_LE(n, m1 + kSlackMs);
}

TEST_F(TimeApi, WallClocksFollowTheHost) {
  boot();
  int64_t host = host_realtime_ms();
  for (uint32_t from = 0; from < 3; ++from)
    EXPECT_NEAR((double)kzm_time_clock_get(from), (double)host, (double)kSlackMs) << from;
  // Epoch milliseconds are far below 2^53, so the conversion to double loses nothing.
  EXPECT_NEAR((double)rtc_now(), (double)host, (double)kSlackMs);
}

TEST_F(TimeApi, BootOffsets) {
  boot();
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_GMT_OFFSET), host_zone_offset());
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_LOCAL_OFFSET), 0);

  // Configured offsets only come into force through command 6.
  boot(32400, 60);
  // Shows that boot only remembers 32400 and 60; the host's offset and a local offset of 0 stay in
  // force until the reset.
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_GMT_OFFSET), host_zone_offset());
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_LOCAL_OFFSET), 0);
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_RESET), 0);
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_GMT_OFFSET), 32400);
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_LOCAL_OFFSET), 60);
  kzm_time_shutdown();

  for (int32_t out_of_range : {86400, -86400, kKeepHostOffset}) {
    boot(out_of_range, -5);
    // Moves the offset away first, so that a reset that did nothing would show, except on a host
    // whose own offset is 3600.
    kzm_time_ctrl(KZM_TIME_CTRL_SET_GMT_OFFSET, 3600);
    EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_RESET), 0);
    EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_GMT_OFFSET), host_zone_offset()) << out_of_range;
    EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_LOCAL_OFFSET), -5);
    kzm_time_shutdown();
  }
}

TEST_F(TimeApi, GmtOffsetKeepsInsideOneDay) {
  boot();
  struct Case {
    int32_t value;
    bool stored;
  } cases[] = {{-32400, true}, {86400, false}, {-86400, false}, {86399, true},
               {-86399, true}, {0, true},      {INT32_MIN, false}, {INT32_MAX, false}};
  // The cases build on each other: a refused value leaves the last stored one in place. After
  // -32400 is stored, setting 86400 returns -32400 and a read still gives -32400.
  for (const Case &c : cases) {
    int32_t before = kzm_time_ctrl(KZM_TIME_CTRL_GET_GMT_OFFSET);
    EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_SET_GMT_OFFSET, c.value), before) << c.value;
    EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_GMT_OFFSET), c.stored ? c.value : before) << c.value;
  }
}

TEST_F(TimeApi, LocalOffsetMovesTheDefaultWallClock) {
  boot();
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_SET_LOCAL_OFFSET, 100), 0);
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_SET_LOCAL_OFFSET, -200000), 100);  // no range check
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_LOCAL_OFFSET), -200000);
  kzm_time_ctrl(KZM_TIME_CTRL_SET_LOCAL_OFFSET, 0);

  // The host time is read outside both wall clock reads, so its change covers the whole span in
  // which the offset moved.
  uint64_t rtc_before = rtc_now();
  uint64_t before = kzm_time_clock_get(0);
  kzm_time_ctrl(KZM_TIME_CTRL_SET_LOCAL_OFFSET, 100);
  uint64_t after = kzm_time_clock_get(0);
  uint64_t rtc_after = rtc_now();
  // 100 seconds are 100000 ms. The lower bound needs no slack, since time passing between the two
  // reads only adds to the difference.
  EXPECT_GE(after - before, 100000u);
  EXPECT_LE(after - before, 100000u + kSlackMs);
  // The host time itself does not move.
  EXPECT_LE(rtc_after - rtc_before, kSlackMs);
}

TEST_F(TimeApi, DebugOffsetShiftsClocksButNotHostTime) {
  // The capture must exist before boot, which is when the warning is written.
  TimeLogCapture log;
  boot(kKeepHostOffset, 0, 3600);
  EXPECT_TRUE(log.has("W:time: boot: using debug_local_offset=3600\n"));
  uint64_t host0 = rtc_now();
  uint64_t debug = 0;
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_RTC_DEBUG, &debug), 0);
  uint64_t wall = kzm_time_clock_get(0);
  uint64_t host1 = rtc_now();
  // The debug time is read between host0 and host1, so an hour's shift puts it between those two
  // plus 3600000 ms. The wall clock below gets slack because it runs from the tick, not from a
  // fresh host reading.
  EXPECT_GE(debug, host0 + 3600000);
  EXPECT_LE(debug, host1 + 3600000);
  EXPECT_GE(wall + kSlackMs, host0 + 3600000);
  EXPECT_LE(wall, host1 + 3600000 + kSlackMs);
}

TEST_F(TimeApi, NullPointersAndUnknownCommands) {
  boot();
  TimeLogCapture log;
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_RTC_DEBUG, (uint64_t *)nullptr), kBadArgument);
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_RTC, (uint64_t *)nullptr), kBadArgument);
  EXPECT_EQ(kzm_time_ctrl(9), kBadArgument);
  EXPECT_TRUE(log.has("W:time: ctrl: unknown command 00000009\n"));
  EXPECT_EQ(kzm_time_ctrl(0xffffffffu), kBadArgument);
  EXPECT_TRUE(log.has("W:time: ctrl: unknown command ffffffff\n"));
  // Clocks are numbered 0 to 2; 3 is the first invalid one and yields 0 with a warning.
  EXPECT_EQ(kzm_time_clock_get(3), 0u);
  EXPECT_TRUE(log.has("W:time: clock_get: unknown `from': 3.\n"));
}

// Without a file system the settings file can be neither written nor read.
TEST_F(TimeApi, SettingsFileWithoutAFileSystem) {
  // The boot offsets differ from the ones set next, so a failed load that fell back to them would
  // show as -18000 and 30.
  boot(-18000, 30);
  kzm_time_ctrl(KZM_TIME_CTRL_SET_GMT_OFFSET, 7200);
  kzm_time_ctrl(KZM_TIME_CTRL_SET_LOCAL_OFFSET, 15);
  // A save that did not happen must not look like one.
  int32_t saved = kzm_time_ctrl(KZM_TIME_CTRL_SAVE);
  EXPECT_LT(saved, 0);
  // A failed load changes nothing.
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_LOAD), -1);
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_GMT_OFFSET), 7200);
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_LOCAL_OFFSET), 15);

  // Marker values: a failed read must leave the caller's structure as it was.
  kzm_time_settings settings = {11, 22};
  EXPECT_LT(kzm_time_settings_write(KZM_TIME_DEFAULT_CONFIG_FILE, &settings), 0);
  EXPECT_EQ(kzm_time_settings_read(KZM_TIME_DEFAULT_CONFIG_FILE, &settings), -1);
  EXPECT_EQ(settings.gmt_offset, 11);
  EXPECT_EQ(settings.local_offset, 22);
}

TEST_F(TimeApi, ConfigFilePathLimit) {
  // The limit counts characters without the terminator: a path of exactly that length boots, one
  // more is fatal.
  std::string longest(KZM_TIME_CONFIG_FILE_MAX, 'a');
  kzm_time_boot(longest.c_str(), kKeepHostOffset, 0, 0);
  kzm_time_shutdown();
  std::string too_long(KZM_TIME_CONFIG_FILE_MAX + 1, 'a');
  EXPECT_TIME_FATAL(kzm_time_boot(too_long.c_str(), kKeepHostOffset, 0, 0),
                    "boot: invalid config_file 'aaaa");
}

uint64_t fixed_clock_1() { return 1000000; }
uint64_t fixed_clock_2() { return 2000000; }

TEST_F(TimeApi, ReplacedClockFunctions) {
  boot(kKeepHostOffset, 0, 10);
  // Returns the function now installed, unlike the offset commands, which return the previous
  // value.
  EXPECT_EQ(kzm_time_set_clock_func(1, fixed_clock_1), fixed_clock_1);
  EXPECT_EQ(kzm_time_set_clock_func(2, fixed_clock_2), fixed_clock_2);
  // Clock functions return milliseconds and the debug offset is in seconds: 1000000 + 10 * 1000 =
  // 1010000.
  EXPECT_EQ(kzm_time_clock_get(1), 1000000u + 10000);  // debug offset applies to every clock
  EXPECT_EQ(kzm_time_clock_get(2), 2000000u + 10000);
  EXPECT_NEAR((double)kzm_time_clock_get(0), (double)(rtc_now() + 10000), (double)kSlackMs);

  // Null puts the default back and returns it. Clocks 1 and 2 share one default, so the second
  // call must give the same pointer.
  kzm_time_clock_func restored = kzm_time_set_clock_func(1, nullptr);
  EXPECT_NE(restored, nullptr);
  EXPECT_NE(restored, fixed_clock_1);
  EXPECT_EQ(kzm_time_set_clock_func(2, nullptr), restored);
  for (uint32_t from = 1; from < 3; ++from)
    EXPECT_NEAR((double)kzm_time_clock_get(from), (double)kzm_time_clock_get(0), (double)kSlackMs);

  TimeLogCapture log;
  EXPECT_EQ(kzm_time_set_clock_func(3, fixed_clock_1), nullptr);
  EXPECT_TRUE(log.has("W:time: set_clock_func: unknown `from': 3.\n"));

  // A new boot puts the default back on every clock.
  kzm_time_set_clock_func(1, fixed_clock_1);
  // The replacement is left installed on purpose, so only the boot that follows can remove it.
  kzm_time_shutdown();
  boot();
  EXPECT_NEAR((double)kzm_time_clock_get(1), (double)kzm_time_clock_get(0), (double)kSlackMs);
}

// [low, high] bounds of the host time at boot seen through clock 0 - tick.
std::pair<uint64_t, uint64_t> wall_minus_tick() {
  // If the wall clock is boot time plus tick, the tick it used lies between tick0 and tick1. With
  // tick0 = 7, wall = 5009 and tick1 = 9, the boot time is between 5000 and 5002.
  uint64_t tick0 = kzm_time_get_msec();
  uint64_t wall = kzm_time_clock_get(0);
  uint64_t tick1 = kzm_time_get_msec();
  return {wall - tick1, wall - tick0};
}

TEST_F(TimeApi, DefaultWallClockRunsWithTheTick) {
  boot();
  auto first = wall_minus_tick();
  uint64_t start = kzm_time_get_msec();
  // Spins for 5 ms so the tick moves on; a wall clock that stood still would push the second
  // interval down by at least that much.
  while (kzm_time_get_msec() < start + 5) {
  }
  auto second = wall_minus_tick();
  // Both samples see one fixed boot time: the intervals overlap.
  EXPECT_LE(second.first, first.second);
  // Two intervals overlap when each starts no later than the other ends, so both comparisons are
  // needed.
  EXPECT_LE(first.first, second.second);
  EXPECT_NEAR((double)first.first, (double)(rtc_now() - kzm_time_get_msec()), (double)kSlackMs);
}

}  // namespace
