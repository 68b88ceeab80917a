/*
 * Checks the path from raw counter readings to scaled time: the conversion arithmetic, the clocks
 * built on it, then the measuring of frequencies and the choice of host sources. Most clock tests
 * replace the hardware with readers that replay a list or advance a shared counter, and the
 * measuring tests use a reference that moves each time it is read. The readers take no arguments,
 * so their state lives in globals that a test must set before it builds a clock, because building
 * may consume a reading as the base. Tests that check log lines must create their capture before
 * the call that logs.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <string>
#include <iterator>
#include <fstream>

#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

#include "kzm-time.h"
#include "time/time-source.h"
#include "time/time-log-capture.h"
#include "time/time-boot.h"

namespace {

using u128 = unsigned __int128;

// The product of two 64-bit values fits in 128 bits, so nothing is lost before the division. The
// quotient must still fit in 64 bits, which callers ensure by limiting x.
uint64_t exact_floor(uint64_t x, uint64_t freq, uint64_t unit) {
  return (uint64_t)((u128)x * unit / freq);
}

TEST(TimeConversion, MultiplierRangeAndKind) {
  struct Case {
    uint64_t freq, unit;
  } cases[] = {{10000000, 1000},    {3000000000ull, 1000000000}, {1000, 1000000000},
               {1000000000, 1000},  {2400000000ull, 1000},       {1000000000, 1000000},
               {1, 1000000000},     {UINT64_MAX, 1000}};
  // Keeping mul in the upper half of 64 bits gives the most precision and fixes the shift. For
  // 10000000 to 1000 the ratio is 1/10000 and the shift is 77; for 1000 to 1000000000 it is 44,
  // hence the two kinds. The largest frequency needs a shift of 118, and 1000 << 118 still fits in
  // 128 bits.
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.freq << " -> " << c.unit);
    kzm_time_conv conv;
    kzm_time_conv_init(&conv, c.freq, c.unit);
    EXPECT_GE(conv.mul, 1ull << 63);
    EXPECT_EQ(conv.kind, conv.shift < 64 ? KZM_TIME_CONV_SHIFT : KZM_TIME_CONV_SHIFT64);
    // mul is the smallest ceiling: one less would no longer reach unit/freq.
    EXPECT_GE((u128)conv.mul * c.freq, (u128)c.unit << conv.shift);
    EXPECT_LT((u128)(conv.mul - 1) * c.freq, (u128)c.unit << conv.shift);
  }
}

TEST(TimeConversion, IdentityAtEqualFrequency) {
  kzm_time_conv conv;
  kzm_time_conv_init(&conv, 1000, 1000);
  EXPECT_EQ(conv.kind, KZM_TIME_CONV_NONE);
  // Equal frequencies must bypass the multiplication, so even the largest value comes back without
  // rounding.
  for (uint64_t x : {(uint64_t)0, (uint64_t)1, (uint64_t)123456789, UINT64_MAX}) EXPECT_EQ(kzm_time_conv_apply(&conv, x), x);
}

TEST(TimeConversion, HundredNanosecondsToMillisecondsIsExactFloor) {
  kzm_time_conv conv;
  kzm_time_conv_init(&conv, 10000000, 1000);
  // Values next to multiples of 10000 are where a result rounded the wrong way shows. All samples
  // stay below 2^63: there a multiplier rounded up at shift 77 adds less than 2^63 / 2^77 =
  // 1/16384, too little to bridge the smallest gap of 1/10000 to the next whole number.
  std::vector<uint64_t> xs = {0, 1, 9999, 10000, 10001, 19999, 16000000000000000000ull / 2,
                              (1ull << 63) - 1};
  for (uint64_t k = 1; k < 1000; ++k) xs.push_back((1ull << 63) / 1000 * k + k * 7919 - 1);
  for (uint64_t x : xs) EXPECT_EQ(kzm_time_conv_apply(&conv, x), x / 10000) << x;
}

TEST(TimeConversion, ScaledReadingsStayWithinOneUnit) {
  struct Case {
    // max_x keeps the result within 64 bits: at 1000 counts per second one count is a million
    // nanoseconds, so the full range of x would overflow.
    uint64_t freq, unit, max_x;
  } cases[] = {
      {3000000000ull, 1000000000, UINT64_MAX},
      {2400000000ull, 1000, UINT64_MAX},
      {1000000000, 1000000, UINT64_MAX},
      {1000, 1000000000, UINT64_MAX / 1000000000},
      {1000, 1000000, UINT64_MAX / 1000000},
  };
  for (const Case &c : cases) {
    kzm_time_conv conv;
    kzm_time_conv_init(&conv, c.freq, c.unit);
    for (uint64_t k = 0; k <= 1000; ++k) {
      uint64_t x = (uint64_t)((u128)c.max_x * k / 1000);
      uint64_t got = kzm_time_conv_apply(&conv, x);
      uint64_t want = exact_floor(x, c.freq, c.unit);
      // The multiplier is rounded up, so a large x may land one above the exact floor, but must
      // not fall below it.
      EXPECT_TRUE(got == want || got == want + 1)
          << c.freq << "->" << c.unit << " x=" << x << " got " << got << " want " << want;
    }
  }
  kzm_time_conv ns;
  kzm_time_conv_init(&ns, 3000000000ull, 1000000000);
  // One second of counts must give the full second, not 999999999.
  EXPECT_EQ(kzm_time_conv_apply(&ns, 3000000000ull), 1000000000ull);
}

// The expected value is the smallest count, not below last, whose low 32 bits equal raw minus
// base. With base 0xfffffff6, a raw value of 10 is 20 counts on; if last was already 10, a raw
// value 5 past the base can only mean another full period.
TEST(TimeClockExtension, StepContinuesAcrossTheWrap) {
  const uint64_t period = 1ull << 32;
  struct Case {
    uint64_t last, raw, base, want;
  } cases[] = {
      {0, 5, 0, 5},
      {100, 100, 0, 100},                               // no movement
      {0xfffffff0, 0x10, 0, period + 0x10},             // first wrap
      {period + 0x10, 0x20, 0, period + 0x20},          // after the wrap
      {3 * period + 0xffffffff, 0, 0, 4 * period},      // wrap onto zero
      {0, 0xfffffff6 + 20, 0xfffffff6, 20},             // base just below the wrap
      {10, 0xfffffff6 + 5, 0xfffffff6, period + 5},     // raw behind the last count: a wrap
  };
  for (const Case &c : cases)
    EXPECT_EQ(kzm_clock_extend_value(c.last, c.raw & (period - 1), c.base, period), c.want)
        << std::hex << c.last << " " << c.raw << " " << c.base;
}

// Raw 32-bit millisecond values the narrow clock reads, one per call.
std::vector<uint64_t> g_feed;
size_t g_feed_pos;

// Repeats the final value once the feed is used up, so extra reads show no movement. The feed must
// not be empty, as there would be no final value to repeat.
uint64_t fed_reader() { return g_feed[g_feed_pos < g_feed.size() ? g_feed_pos++ : g_feed.size() - 1]; }

TEST(TimeClockExtension, NarrowMillisecondClockCountsPast32Bits) {
  TimeLogCapture log;
  g_feed = {0xffff0000};  // taken as the base
  g_feed_pos = 0;
  kzm_clock clock;
  uint64_t wrap = kzm_clock_init(&clock, "tick", 1000, fed_reader, 1000, 32, 0);
  EXPECT_EQ(wrap, 4294967296ull);
  EXPECT_EQ(clock.wrap_ms / 2, 2147483648ull);  // the keeper alarm's interval
  EXPECT_EQ(clock.period, 1ull << 32);
  EXPECT_EQ(clock.base, 0xffff0000u);
  EXPECT_TRUE(log.has("I:boot: time: tick: bits=32, freq=1000/s, wrap=4294967296ms\n"));

  // Each reading at most half a wrap after the one before, across two wraps.
  const uint64_t step = 0x7fffffff;
  uint64_t elapsed = 0;
  std::vector<uint64_t> expected;
  // Building the clock consumed the first feed value, so the list and its position start afresh
  // for the readings.
  g_feed.clear();
  g_feed_pos = 0;
  for (int i = 0; i < 8; ++i) {
    elapsed += step;
    // The reader sees only the low 32 bits. The first raw value is 0x7ffeffff, already below the
    // base 0xffff0000, yet the clock must report 0x7fffffff elapsed.
    g_feed.push_back((0xffff0000u + elapsed) & 0xffffffffu);
    expected.push_back(elapsed);
  }
  for (uint64_t want : expected) EXPECT_EQ(clock.read(&clock), want);
  EXPECT_GT(expected.back(), 1ull << 33);
  clock.shutdown(&clock);
}

TEST(TimeClockExtension, NarrowClockScalesExtendedCount) {
  // A 16-bit counter at 1000/s read in microseconds.
  g_feed = {0};
  g_feed_pos = 0;
  kzm_clock clock;
  kzm_clock_init(&clock, "narrow usec", 1000000, fed_reader, 1000, 16, 1);
  // 5000 is behind 60000, so it counts as a wrap: 65536 + 5000 = 70536 counts, or 70536000
  // microseconds. The wrap must be added before scaling, since the period is measured in raw
  // counts.
  g_feed = {60000, 5000, 40000};
  g_feed_pos = 0;
  EXPECT_EQ(clock.read(&clock), 60000000ull);
  EXPECT_EQ(clock.read(&clock), (65536ull + 5000) * 1000);
  EXPECT_EQ(clock.read(&clock), (65536ull + 40000) * 1000);
}

TEST(TimeClockBuild, SixtyFourBitSourceIsDirect) {
  TimeLogCapture log;
  // The first value becomes the base because the last argument of the build is 0. The next is
  // 30000000 counts later, which at 10000000/s is 3000 ms.
  g_feed = {1000, 1000 + 30000000, 1000 + 50000000};
  g_feed_pos = 0;
  kzm_clock clock;
  uint64_t wrap = kzm_clock_init(&clock, "RTCtest", 1000, fed_reader, 10000000, 64, 0);
  EXPECT_EQ(wrap, KZM_CLOCK_NO_WRAP);
  EXPECT_EQ(clock.period, 0u);
  EXPECT_TRUE(log.has("I:boot: time: RTCtest: bits=64, freq=10000000/s, no wrap\n"));
  EXPECT_EQ(clock.read(&clock), 3000u);
  EXPECT_EQ(clock.read(&clock), 5000u);

  g_feed = {77};
  g_feed_pos = 0;
  // With a last argument of 1 the base stays 0, so the clock reports the raw value itself.
  kzm_clock_init(&clock, "absolute", 1000, fed_reader, 1000, 64, 1);
  EXPECT_EQ(clock.base, 0u);
  EXPECT_EQ(clock.read(&clock), 77u);
}

TEST(TimeClockBuild, WideNarrowCounterWithCenturiesOfWrapIsDirect) {
  g_feed = {0};
  g_feed_pos = 0;
  kzm_clock clock;
  // 2^48 ms is about 8900 years.
  uint64_t wrap = kzm_clock_init(&clock, "wide", 1000, fed_reader, 1000, 48, 1);
  EXPECT_EQ(wrap, 1ull << 48);
  // A zero period marks a clock that is read without extension, although the build still returns
  // the finite wrap time.
  EXPECT_EQ(clock.period, 0u);
}

// Each statement dies in a child process, so the test itself goes on and its clock is left
// unbuilt.
TEST(TimeClockBuild, BadSourcesAreFatal) {
  kzm_clock clock;
  EXPECT_TIME_FATAL(kzm_clock_init(&clock, "zero", 1000, fed_reader, 0, 32, 1),
                    "time: zero: freq is 0. check sysdep_time_boot");
  EXPECT_TIME_FATAL(kzm_clock_init(&clock, "zero", 1000, fed_reader, 1000, 0, 1),
                    "time: zero: bits is 0. check sysdep_time_boot");
  // 2^6 counts at 1000/s wrap after 64 ms.
  EXPECT_TIME_FATAL(kzm_clock_init(&clock, "fast", 1000, fed_reader, 1000, 6, 1),
                    "time: fast: wraps less than 100ms");
}

// A shared 16-bit counter that every read advances; many threads read one
// narrow clock, so readings race with each other's compare-exchange.
std::atomic<uint64_t> g_shared_raw;
constexpr uint64_t kSharedStep = 0x100;
// Adds the step to the old value that fetch_add returns, so no two calls share a count. Only the
// low 16 bits are returned; the full sum stays in g_shared_raw as the answer to check against.
uint64_t shared_reader() { return (g_shared_raw.fetch_add(kSharedStep) + kSharedStep) & 0xffff; }

TEST(TimeClockExtension, ConcurrentReadersSeeOneMonotonicCount) {
  g_shared_raw = 0;
  kzm_clock clock;
  TimeLogCapture log;  // keeps the build line out of the test output
  kzm_clock_init(&clock, "shared", 1000, shared_reader, 1000, 16, 1);
  std::vector<std::thread> readers;
  std::atomic<int> faults{0};
  for (int t = 0; t < 4; ++t)
    readers.emplace_back([&] {
      uint64_t previous = 0;
      for (int i = 0; i < 20000; ++i) {
        uint64_t now = clock.read(&clock);
        // Each read advances the counter, so even an equal reading is a fault, not just a smaller
        // one.
        if (now <= previous) faults++;
        previous = now;
      }
    });
  // The threads must end before the last read, or the counter could move between that read and the
  // comparison.
  for (std::thread &t : readers) t.join();
  EXPECT_EQ(faults.load(), 0);
  // No wrap lost or added: the count equals everything the counter advanced.
  uint64_t last = clock.read(&clock);
  EXPECT_EQ(last, g_shared_raw.load());
  // The threads make 80000 reads of 256 counts each, at least 20480000 counts or some 312 wraps.
  EXPECT_GT(last, 100u * 0x10000);  // wrapped many times
}

// A fake reference clock: each read returns the time and moves it on by one,
// or by a long stretch once it has reached g_stall_at (a preempted thread).
uint64_t g_ref;
uint64_t g_stall_at = UINT64_MAX;
uint64_t fake_ref() {
  uint64_t now = g_ref;
  g_ref += now == g_stall_at ? 50 : 1;
  return now;
}
// Reading the counter does not move the time, so it runs at exactly three counts per reference
// count.
uint64_t fake_counter_3x() { return g_ref * 3; }

TEST(TimeSourceMeasure, CountsAgainstReference) {
  // A start other than zero shows that only differences enter the result.
  g_ref = 12345;
  g_stall_at = UINT64_MAX;
  EXPECT_EQ(kzm_time_measure_frequency(fake_counter_3x, fake_ref, 1000), 3000u);
  g_ref = 0;
  EXPECT_EQ(kzm_time_measure_frequency(fake_counter_3x, fake_ref, 1000000), 3000000u);
}

TEST(TimeSourceMeasure, OvershootOfTheWaitIsNotCountedAsCounterTicks) {
  // The first round's wait ends 49 counts late.
  g_ref = 0;
  // The read that returns 99 moves the time to 149 instead of 100. The counter covers those extra
  // counts too, so dividing by the planned wait rather than the real one would give more than
  // 3000.
  g_stall_at = 99;
  EXPECT_EQ(kzm_time_measure_frequency(fake_counter_3x, fake_ref, 1000), 3000u);
  g_stall_at = UINT64_MAX;
}

// The shared file: a plausible frequency in it is taken as it stands, a
// missing or implausible one is measured and written for the next process.
TEST(TimeSourceMeasure, TheSharedFileCarriesOneMeasurementToLaterProcesses) {
  // The process id keeps test runs at the same time from sharing the file.
  std::string path = ::testing::TempDir() + "counter-frequency-" + std::to_string(getpid());
  // The stream is a temporary, so the text is flushed and the file closed before the function
  // under test opens it.
  auto write = [&](const char *text) { std::ofstream(path, std::ios::trunc) << text; };
  auto read = [&] {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  struct Case {
    const char *contents;  // null: no file
    uint64_t expected;
    const char *after;
  } cases[] = {
      {nullptr, 3000000u, "3000000\n"},
      {"2400000000\n", 2400000000u, "2400000000\n"},
      {"12\n", 3000000u, "3000000\n"},  // below 1 MHz
      {"garbage", 3000000u, "3000000\n"},
      {"2000000000000", 3000000u, "3000000\n"},  // above 1 THz
  };
  for (const Case &c : cases) {
    std::remove(path.c_str());
    if (c.contents) write(c.contents);
    g_ref = 0;
    g_stall_at = UINT64_MAX;
    // Measuring would give 3000000, so a result of 2400000000 proves that the file's value was
    // used.
    EXPECT_EQ(kzm_time_counter_frequency(fake_counter_3x, fake_ref, 1000000, path.c_str()), c.expected)
        << (c.contents ? c.contents : "no file");
    EXPECT_EQ(read(), c.after) << (c.contents ? c.contents : "no file");
  }
  std::remove(path.c_str());
  g_ref = 0;
  // A null or empty path means measuring without a file, and the final check confirms that none
  // appeared at the old path.
  EXPECT_EQ(kzm_time_counter_frequency(fake_counter_3x, fake_ref, 1000000, nullptr), 3000000u);
  EXPECT_EQ(kzm_time_counter_frequency(fake_counter_3x, fake_ref, 1000000, ""), 3000000u);
  EXPECT_FALSE(std::ifstream(path).good());
}

TEST(TimeSourceHost, ReadersAgreeWithTheHost) {
  uint64_t rtc = kzm_time_host_rtc();
  time_t now = time(nullptr);
  EXPECT_NEAR((double)(rtc / 10000000), (double)now, 5.0);
  struct timespec ts0, ts1;
  const uint64_t mask = 0xffffffffu;
  clock_gettime(CLOCK_MONOTONIC, &ts0);
  uint64_t msec = kzm_time_host_msec32();
  clock_gettime(CLOCK_MONOTONIC, &ts1);
  uint64_t before = ((uint64_t)ts0.tv_sec * 1000 + (uint64_t)ts0.tv_nsec / 1000000) & mask;
  uint64_t after = ((uint64_t)ts1.tv_sec * 1000 + (uint64_t)ts1.tv_nsec / 1000000) & mask;
  EXPECT_LE(msec, mask);
  // Subtracting modulo 2^32 keeps the order right if the count wraps between the samples: with
  // before 0xffffffff, after 1 and a reading of 0, the differences are 1 and 2.
  EXPECT_LE((msec - before) & mask, (after - before) & mask);
  uint64_t perf0 = (uint64_t)ts1.tv_sec * 1000000000ull + (uint64_t)ts1.tv_nsec;
  EXPECT_GE(kzm_time_host_perf(), perf0);
}

TEST(TimeSourceBoot, DisabledCounterUsesTheMillisecondTick) {
  TimeLogCapture log;
  kzm_time_cpu_detect(4);
  kzm_time_source_boot(4);
  const kzm_time_sources *src = kzm_time_sources_get();
  EXPECT_TRUE(log.has("W:boot: RDTSC type forced to DISABLED\n"));
  EXPECT_TRUE(log.has("time: *** CANNOT USE RDTSC on this platform !!! ***"));
  EXPECT_EQ(src->tick.reader, kzm_time_host_msec32);
  EXPECT_EQ(src->tick.freq, 1000u);
  EXPECT_EQ(src->tick.bits, 32);
  // The tick's name comes from the source table, so the test does not depend on what the host
  // calls it.
  EXPECT_TRUE(log.has(std::string("I:boot: time: use ") + src->tick.name + " as tick\n"));
  EXPECT_EQ(src->hpt.reader, kzm_time_host_perf);
  EXPECT_EQ(src->hpt.freq, 1000000000u);
  EXPECT_EQ(src->hpt.bits, 64);
  EXPECT_EQ(src->rtc.reader, kzm_time_host_rtc);
  EXPECT_EQ(src->rtc.freq, 10000000u);
  EXPECT_EQ(src->rtc.bits, 64);
  tzset();
  // The C library's timezone counts seconds west of UTC and is set by tzset, hence the call before
  // it and the changed sign: one hour east gives -3600 there and 3600 here.
  EXPECT_EQ(src->gmt_offset, (int32_t)-timezone);
  // Detection results outlive the test, so they are set back for the tests that follow.
  kzm_time_cpu_detect(0);
}

TEST(TimeSourceBoot, InvariantCounterDrivesTickAndTimer) {
  TimeLogCapture log;
  kzm_time_cpu_detect(1);
  kzm_time_source_boot(1);
  const kzm_time_sources *src = kzm_time_sources_get();
  EXPECT_TRUE(log.has("time: You can use RDTSC safely on this platform, because"));
  EXPECT_STREQ(src->tick.name, "RDTSC");
  EXPECT_EQ(src->tick.bits, 64);
  // Tick and timer must share both reader and frequency, or the same counter would yield two
  // different times.
  EXPECT_EQ(src->tick.reader, src->hpt.reader);
  EXPECT_EQ(src->tick.freq, src->hpt.freq);
  // Any real counter runs between 1 MHz and 100 GHz.
  EXPECT_GT(src->tick.freq, 1000000u);
  EXPECT_LT(src->tick.freq, 100000000000u);
  kzm_time_cpu_detect(0);
}

}  // namespace
