// Time sources and clocks: raw host counters of any frequency and width
// turned into 64-bit counts of a clock's own unit, extended lock-free past
// the wrap of narrow counters.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "kzm-alarm.h"
#include "kzm-log.h"
#include "kzm-time.h"
#include "thread/alarm.h"
#include "time/time-source.h"
#include "time/time-boot.h"

namespace {

constexpr uint64_t kRtcFreq = 10000000;      // 100 ns units
constexpr uint64_t kPerfFreq = 1000000000;   // nanoseconds
constexpr uint64_t kMsecFreq = 1000;
constexpr uint64_t kMinWrapMs = 100;

kzm_time_sources g_sources;
// An invariant counter keeps its frequency while the process lives, so a
// later boot of the same process (tests and tools boot many times) takes
// the first boot's measurement instead of spending another half second.
uint64_t g_measured_counter_frequency = 0;

uint64_t host_clock(clockid_t id, uint64_t unit_ns) {
  struct timespec ts;
  clock_gettime(id, &ts);
  return (uint64_t)ts.tv_sec * (1000000000ull / unit_ns) + (uint64_t)ts.tv_nsec / unit_ns;
}

bool host_has_perf_counter() {
  struct timespec res;
  return clock_getres(CLOCK_MONOTONIC, &res) == 0 && (res.tv_sec != 0 || res.tv_nsec != 0);
}

void set_source(kzm_time_source *s, kzm_time_reader reader, uint64_t freq, uint8_t bits,
                const char *name) {
  s->reader = reader;
  s->freq = freq;
  s->bits = bits;
  s->name = name;
}

void set_msec_source(kzm_time_source *s) {
  set_source(s, kzm_time_host_msec32, kMsecFreq, 32, "CLOCK_MONOTONIC(msec, 32bit)");
}

void choose_high_precision_candidate() {
  if (host_has_perf_counter()) {
    set_source(&g_sources.hpt, kzm_time_host_perf, kPerfFreq, 64, "CLOCK_MONOTONIC");
    return;
  }
  log_warning("boot", "time: this platform does not support QueryPerformanceCounter()");
  set_msec_source(&g_sources.hpt);
}

// A test run starts thousands of processes on one machine. When it names
// a file in KZM_COUNTER_FREQUENCY_FILE, the first process's measurement is
// kept there and the later ones read it instead of measuring again.
constexpr uint64_t kLowestFrequency = 1000000ull;
constexpr uint64_t kHighestFrequency = 1000000000000ull;

uint64_t read_shared_frequency(const char *path) {
  FILE *in = std::fopen(path, "r");
  if (!in) return 0;
  unsigned long long value = 0;
  bool read = std::fscanf(in, "%llu", &value) == 1;
  std::fclose(in);
  return read && value >= kLowestFrequency && value <= kHighestFrequency ? value : 0;
}

// Written whole under another name first, so that a reader never sees half.
void write_shared_frequency(const char *path, uint64_t freq) {
  char partial[4096];
  if (std::snprintf(partial, sizeof partial, "%s.%d", path, (int)getpid()) >= (int)sizeof partial) return;
  FILE *out = std::fopen(partial, "w");
  if (!out) return;
  bool written = std::fprintf(out, "%llu\n", (unsigned long long)freq) > 0;
  if (std::fclose(out) != 0 || !written || std::rename(partial, path) != 0) std::remove(partial);
}

uint64_t counter_frequency(kzm_time_reader counter) {
  if (!g_measured_counter_frequency)
    g_measured_counter_frequency =
        kzm_time_counter_frequency(counter, g_sources.hpt.reader, g_sources.hpt.freq,
                                   std::getenv("KZM_COUNTER_FREQUENCY_FILE"));
  return g_measured_counter_frequency;
}

void choose_counter_sources(const kzm_cpu_info *cpu) {
  switch (cpu->counter_kind) {
    case KZM_TSC_INVARIANT: {
      log_info("boot",
               "time: You can use RDTSC safely on this platform, because\n"
               "time:  - Windows Vista/7/8 synchronizes RDTSC between CPU cores on boot.\n"
               "time:  - CPU has Invariant TSC.");
      kzm_time_reader tsc = kzm_cpu_counter_reader(cpu->counter_method);
      set_source(&g_sources.tick, tsc, counter_frequency(tsc), 64, "RDTSC");
      g_sources.hpt = g_sources.tick;
      return;
    }
    case KZM_TSC_CONSTANT:
      log_warning("boot",
                  "time: *** DO NOT USE RDTSC on this platform !!! ***\n"
                  "time: because RDTSC halts on deep sleep(C3).");
      break;
    case KZM_TSC_UNRELIABLE:
      log_warning("boot",
                  "time: *** DO NOT USE RDTSC on this platform !!! ***\n"
                  "time: because P/T/C-State changes RDTSC frequency.");
      break;
    default:
      log_warning("boot",
                  "time: *** CANNOT USE RDTSC on this platform !!! ***\n"
                  "time: because CPU does not have RDTSC.");
      break;
  }
  set_msec_source(&g_sources.tick);
}

// The offset of the zone's standard time, whatever the season.
int32_t host_zone_offset() {
  tzset();
  return (int32_t)-timezone;
}

void check_zone_offset(int32_t offset) {
  if (offset > -KZM_TIME_GMT_OFFSET_LIMIT && offset < KZM_TIME_GMT_OFFSET_LIMIT) return;
  log_fatal("boot", "time: gmt_offset(%d) %s86400. check sysdep_time_{pre}boot() implementation.",
            (int)offset, offset < 0 ? "<= -" : ">= ");
}

uint8_t bit_length(uint64_t v) {
  uint8_t n = 0;
  while (v) {
    ++n;
    v >>= 1;
  }
  return n;
}

uint64_t clock_read_direct(kzm_clock *clock) {
  return kzm_time_conv_apply(&clock->conv, clock->reader() - clock->base);
}

// `last` is loaded before the counter is read, and a failed exchange starts
// over with a fresh reading: an older reading stored after a newer one would
// look like a wrap and jump a whole period ahead.
uint64_t clock_extended(kzm_clock *clock) {
  uint64_t last = __atomic_load_n(&clock->last, __ATOMIC_ACQUIRE);
  for (;;) {
    uint64_t next = kzm_clock_extend_value(last, clock->reader(), clock->base, clock->period);
    if (__atomic_compare_exchange_n(&clock->last, &last, next, false, __ATOMIC_ACQ_REL,
                                    __ATOMIC_ACQUIRE))
      return next;
  }
}

uint64_t clock_read_narrow(kzm_clock *clock) {
  return kzm_time_conv_apply(&clock->conv, clock_extended(clock));
}

void clock_shutdown_direct(kzm_clock *) {}

void clock_shutdown_narrow(kzm_clock *clock) {
  kzm_alarm *keeper = static_cast<kzm_alarm *>(clock->alarm);
  clock->alarm = nullptr;
  if (!keeper) return;
  kzm_alarm_cancel(keeper);
  kzm_alarm_free(keeper);
}

uint8_t keep_extended(void *arg, uint64_t, kzm_alarm *) {
  kzm_clock *clock = static_cast<kzm_clock *>(arg);
  clock->read(clock);
  return 1;
}

uint64_t wrap_time_ms(const char *name, uint64_t freq, uint8_t bits) {
  if (bits >= 64) {
    log_info("boot", "time: %s: bits=64, freq=%lu/s, no wrap", name, (unsigned long)freq);
    return KZM_CLOCK_NO_WRAP;
  }
  kzm_time_conv to_ms;
  kzm_time_conv_init(&to_ms, freq, 1000);
  uint64_t wrap = kzm_time_conv_apply(&to_ms, 1ull << bits);
  log_info("boot", "time: %s: bits=%u, freq=%lu/s, wrap=%lums", name, (unsigned)bits,
           (unsigned long)freq, (unsigned long)wrap);
  if (wrap < kMinWrapMs)
    log_fatal("boot", "time: %s: wraps less than %lums", name, (unsigned long)kMinWrapMs);
  return wrap;
}

}  // namespace

extern "C" {

uint64_t kzm_time_host_rtc(void) { return host_clock(CLOCK_REALTIME, 100); }

uint64_t kzm_time_host_perf(void) { return host_clock(CLOCK_MONOTONIC, 1); }

uint64_t kzm_time_host_msec32(void) {
  return host_clock(CLOCK_MONOTONIC, 1000000) & 0xffffffffull;
}

// Scaled by the reference time that really passed in each round, not the
// tenth of a second aimed at: a thread preempted inside the wait would
// otherwise count the overshoot as counter ticks.
uint64_t kzm_time_measure_frequency(kzm_time_reader counter, kzm_time_reader ref,
                                    uint64_t ref_freq) {
  uint64_t counted = 0;
  uint64_t elapsed = 0;
  for (int round = 0; round < 5; ++round) {
    uint64_t start = ref();
    uint64_t c0 = counter();
    uint64_t now;
    while ((now = ref()) - start < ref_freq / 10) {
    }
    counted += counter() - c0;
    elapsed += now - start;
  }
  if (elapsed == 0) return 0;
  return (uint64_t)((unsigned __int128)counted * ref_freq / elapsed);
}

uint64_t kzm_time_counter_frequency(kzm_time_reader counter, kzm_time_reader ref,
                                    uint64_t ref_freq, const char *shared_file) {
  bool shared = shared_file && *shared_file;
  uint64_t freq = shared ? read_shared_frequency(shared_file) : 0;
  if (freq) return freq;
  freq = kzm_time_measure_frequency(counter, ref, ref_freq);
  if (shared) write_shared_frequency(shared_file, freq);
  return freq;
}

void kzm_time_source_boot(uint32_t debug_time_source) {
  if (!kzm_cpu_get_info()->detected) kzm_time_cpu_detect(debug_time_source);
  std::memset(&g_sources, 0, sizeof g_sources);
  set_source(&g_sources.rtc, kzm_time_host_rtc, kRtcFreq, 64, "CLOCK_REALTIME");
  choose_high_precision_candidate();
  choose_counter_sources(kzm_cpu_get_info());
  log_info("boot", "time: use %s as tick", g_sources.tick.name);
  log_info("boot", "time: use %s as high precision timer", g_sources.hpt.name);
  g_sources.gmt_offset = host_zone_offset();
  check_zone_offset(g_sources.gmt_offset);
}

void kzm_time_source_shutdown(void) {}

const kzm_time_sources *kzm_time_sources_get(void) { return &g_sources; }

void kzm_time_conv_init(kzm_time_conv *conv, uint64_t freq, uint64_t unit) {
  std::memset(conv, 0, sizeof *conv);
  if (unit == freq || freq == 0) return;
  // Start just below the smallest shift that lifts ceil(unit * 2^shift / freq)
  // to 2^63; the numerator then never exceeds 128 bits.
  int shift = 62 + bit_length(freq) - bit_length(unit);
  if (shift < 0) shift = 0;
  unsigned __int128 mul;
  for (;; ++shift) {
    unsigned __int128 num = (unsigned __int128)unit << shift;
    mul = num / freq + (num % freq != 0);
    if (mul >> 63) break;
  }
  conv->mul = (uint64_t)mul;
  conv->shift = (uint8_t)shift;
  conv->kind = shift < 64 ? KZM_TIME_CONV_SHIFT : KZM_TIME_CONV_SHIFT64;
}

uint64_t kzm_time_conv_apply(const kzm_time_conv *conv, uint64_t count) {
  unsigned __int128 product = (unsigned __int128)count * conv->mul;
  switch (conv->kind) {
    case KZM_TIME_CONV_SHIFT: return (uint64_t)(product >> conv->shift);
    case KZM_TIME_CONV_SHIFT64: return (uint64_t)(product >> 64) >> (conv->shift - 64);
    default: return count;
  }
}

uint64_t kzm_clock_extend_value(uint64_t last, uint64_t raw, uint64_t base, uint64_t period) {
  uint64_t mask = period - 1;
  uint64_t count = (raw - base) & mask;
  uint64_t high = (last & ~mask) + (count < (last & mask) ? period : 0);
  return high | count;
}

uint64_t kzm_clock_init(kzm_clock *clock, const char *name, uint64_t unit,
                        kzm_time_reader reader, uint64_t freq, uint8_t bits, int absolute) {
  if (freq == 0 || bits == 0)
    log_fatal("boot", "time: %s: %s is 0. check sysdep_time_boot() implementation.", name,
              freq == 0 ? "freq" : "bits");
  std::memset(clock, 0, sizeof *clock);
  clock->name = name;
  clock->reader = reader;
  kzm_time_conv_init(&clock->conv, freq, unit);
  clock->wrap_ms = wrap_time_ms(name, freq, bits);
  clock->base = absolute ? 0 : reader();
  if (clock->wrap_ms < KZM_CLOCK_NARROW_LIMIT_MS) {
    clock->period = 1ull << bits;
    clock->read = clock_read_narrow;
    clock->shutdown = clock_shutdown_narrow;
  } else {
    clock->read = clock_read_direct;
    clock->shutdown = clock_shutdown_direct;
  }
  return clock->wrap_ms;
}

void kzm_clock_build(kzm_clock *clock, const char *name, uint64_t unit, kzm_time_reader reader,
                     uint64_t freq, uint8_t bits, int absolute) {
  kzm_clock_init(clock, name, unit, reader, freq, bits, absolute);
  if (clock->read != clock_read_narrow) return;
  kzm_alarm *keeper = kzm_alarm_new(keep_extended, clock, 0);
  if (!keeper) log_fatal("boot", "time: cannot initialize %s", name);
  clock->alarm = keeper;
  kzm_alarm_arm(keeper, clock->wrap_ms / 2, 0);
}

}  // extern "C"
