// Time interface: tick and high-precision counters since boot, the three
// wall clocks, and the cabinet's gmt/local offsets with their settings file.
#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstring>

#include "kzm-error.h"
#include "kzm-log.h"
#include "kzm-property.h"
#include "kzm-time.h"
#include "time/time-api.h"
#include "time/time-source.h"
#include "time/time-boot.h"

namespace {

// Serves the tick, usec and nsec counters from a published set of clocks, and three wall clocks
// through replaceable functions. Until kzm_time_boot publishes a set, counter reads go straight to
// the host. The default wall clock is the RTC at boot plus the tick plus the local offset, and
// kzm_time_clock_get adds the debug offset on top. The offsets live in g_time, change through
// kzm_time_ctrl and travel to the settings file as a kzm_time_settings record. The time sources
// must be booted before kzm_time_boot, because building a clock from a zero frequency is fatal.
constexpr int32_t kBadArgument = KZM_ERROR(KZM_EMOD_THREAD, KZM_SC_INVAL);
constexpr uint32_t kClockCount = 3;

// The settings file: a compact binary document whatever its name says; any
// encoding reads back. Each save or load builds it in its own buffer, so
// the two may run at once.
constexpr uint32_t kSettingsBufferSize = 1024;
constexpr uint32_t kSettingsWriteFlags = PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_BINARY;
// Export and import share this table, so a new field in kzm_time_settings needs one row here,
// ahead of the PSMAP_TYPE_END row.
const psmap_row kSettingsPsmap[] = {
    {PSMAP_TYPE_S32, 1, offsetof(kzm_time_settings, gmt_offset), 4, "/opt/clock/gmt_offset",
     {.value = 0}},
    {PSMAP_TYPE_S32, 1, offsetof(kzm_time_settings, local_offset), 4, "/opt/clock/local_offset",
     {.value = 0}},
    {PSMAP_TYPE_END, 0, 0, 0, nullptr, {.value = 0}}};

// Offsets are in seconds, except debug_offset, which is in milliseconds. The plain fields are
// written only while booting; what may change later is atomic.
struct time_state {
  std::atomic<int32_t> gmt_offset;
  std::atomic<int32_t> local_offset;
  int32_t boot_gmt_offset;
  int32_t boot_local_offset;
  int64_t debug_offset;
  std::atomic<kzm_time_clock_func> clock_func[kClockCount];
  char config_file[KZM_TIME_CONFIG_FILE_MAX + 1];
};

// The clocks of one boot. A new boot builds into the other set, so a reader
// that still holds the previous set never sees a half-built clock.
struct clock_set {
  kzm_clock rtc;
  kzm_clock tick;
  kzm_clock usec;
  kzm_clock nsec;
  // Milliseconds since the epoch, read once when the set is built.
  uint64_t rtc_at_boot;
};

uint64_t default_wall_clock();

// The wall clocks start out with a function installed, so kzm_time_clock_get works even before the
// boot.
time_state g_time = {{0}, {0}, 0, 0, 0,
                     {{default_wall_clock}, {default_wall_clock}, {default_wall_clock}},
                     KZM_TIME_DEFAULT_CONFIG_FILE};
clock_set g_clock_sets[2];
std::atomic<clock_set *> g_clocks;

// Before the time boot the counters come straight from the host, so that
// early callers still see sane, monotonic values.
uint64_t read_clock(kzm_clock clock_set::*member, clockid_t host_id, uint64_t unit_ns) {
  clock_set *set = g_clocks.load(std::memory_order_acquire);
  if (set) return (set->*member).read(&(set->*member));
  struct timespec ts;
  clock_gettime(host_id, &ts);
  // Seconds and nanoseconds are scaled apart: with unit_ns 1000000, 5 s and 250000000 ns give 5 *
  // 1000 + 250 = 5250.
  return (uint64_t)ts.tv_sec * (1000000000ull / unit_ns) + (uint64_t)ts.tv_nsec / unit_ns;
}

uint64_t rtc_now() { return read_clock(&clock_set::rtc, CLOCK_REALTIME, 1000000); }

// Counts from the host time at boot but advances with the monotonic tick,
// so later changes of the host's time do not move it.
uint64_t default_wall_clock() {
  // Widened before the multiplication, since in 32 bits anything above 2147483 seconds would
  // overflow.
  int64_t local_ms = (int64_t)g_time.local_offset.load(std::memory_order_relaxed) * 1000;
  clock_set *set = g_clocks.load(std::memory_order_acquire);
  uint64_t base = set ? set->rtc_at_boot + set->tick.read(&set->tick) : rtc_now();
  // A negative offset works through unsigned wraparound: -3600 s ends up subtracting 3600000 ms.
  return base + (uint64_t)local_ms;
}

bool gmt_offset_valid(int32_t offset) {
  return offset > -KZM_TIME_GMT_OFFSET_LIMIT && offset < KZM_TIME_GMT_OFFSET_LIMIT;
}

// Returns the previous offset even when the new one is out of range and dropped, so a caller
// learns of the refusal only by reading the offset back.
int32_t store_gmt_offset(int32_t offset) {
  int32_t old = g_time.gmt_offset.load(std::memory_order_relaxed);
  if (gmt_offset_valid(offset)) g_time.gmt_offset.store(offset, std::memory_order_relaxed);
  return old;
}

int32_t store_local_offset(int32_t offset) {
  return g_time.local_offset.exchange(offset, std::memory_order_relaxed);
}

// Folds the positive results of a successful write into 0, leaving only negative values as errors.
int32_t save_settings() {
  kzm_time_settings settings = {g_time.gmt_offset.load(std::memory_order_relaxed),
                                g_time.local_offset.load(std::memory_order_relaxed)};
  int32_t result = kzm_time_settings_write(g_time.config_file, &settings);
  return result < 0 ? result : 0;
}

// Both offsets stay as they are when the file cannot be read. An out-of-range gmt offset in the
// file is ignored while the local one still applies.
int32_t load_settings() {
  kzm_time_settings settings;
  if (kzm_time_settings_read(g_time.config_file, &settings) < 0) return -1;
  store_gmt_offset(settings.gmt_offset);
  store_local_offset(settings.local_offset);
  return 0;
}

int32_t reset_offsets() {
  g_time.gmt_offset.store(g_time.boot_gmt_offset, std::memory_order_relaxed);
  g_time.local_offset.store(g_time.boot_local_offset, std::memory_order_relaxed);
  return 0;
}

int32_t store_rtc(uint64_t *out, int64_t offset) {
  if (!out) return kBadArgument;
  *out = rtc_now() + (uint64_t)offset;
  return 0;
}

// The command alone decides which type is pulled from the arguments, so callers must pass exactly
// an int32_t or a uint64_t pointer. The offset commands return the offset itself, hence a negative
// result there is not an error.
int32_t run_ctrl(uint32_t cmd, va_list ap) {
  switch (cmd) {
    case KZM_TIME_CTRL_GET_GMT_OFFSET: return g_time.gmt_offset.load(std::memory_order_relaxed);
    case KZM_TIME_CTRL_SET_GMT_OFFSET: return store_gmt_offset(va_arg(ap, int32_t));
    case KZM_TIME_CTRL_GET_LOCAL_OFFSET: return g_time.local_offset.load(std::memory_order_relaxed);
    case KZM_TIME_CTRL_SET_LOCAL_OFFSET: return store_local_offset(va_arg(ap, int32_t));
    case KZM_TIME_CTRL_SAVE: return save_settings();
    case KZM_TIME_CTRL_LOAD: return load_settings();
    case KZM_TIME_CTRL_RESET: return reset_offsets();
    case KZM_TIME_CTRL_GET_RTC_DEBUG: return store_rtc(va_arg(ap, uint64_t *), g_time.debug_offset);
    case KZM_TIME_CTRL_GET_RTC: return store_rtc(va_arg(ap, uint64_t *), 0);
    default:
      log_warning("time", "ctrl: unknown command %08x", cmd);
      return kBadArgument;
  }
}

void clear_state(const char *config_file) {
  g_time.gmt_offset.store(0, std::memory_order_relaxed);
  g_time.local_offset.store(0, std::memory_order_relaxed);
  g_time.boot_gmt_offset = 0;
  g_time.boot_local_offset = 0;
  g_time.debug_offset = 0;
  // Looks at most one character past the limit. The copy below relies on log_fatal not returning,
  // and its len + 1 takes the terminator along.
  size_t len = strnlen(config_file, KZM_TIME_CONFIG_FILE_MAX + 1);
  if (len > KZM_TIME_CONFIG_FILE_MAX) log_fatal("time", "boot: invalid config_file '%s'", config_file);
  std::memcpy(g_time.config_file, config_file, len + 1);
}

clock_set *build_clocks() {
  clock_set *current = g_clocks.load(std::memory_order_acquire);
  // On the first boot `current` is null, which selects set 0; after that the sets alternate.
  clock_set *set = current == &g_clock_sets[0] ? &g_clock_sets[1] : &g_clock_sets[0];
  const kzm_time_sources *src = kzm_time_sources_get();
  // The final 1 makes the clock absolute, so it counts from the epoch; the others subtract their
  // reading at build time and start at zero.
  kzm_clock_build(&set->rtc, "RTC", 1000, src->rtc.reader, src->rtc.freq, src->rtc.bits, 1);
  kzm_clock_build(&set->tick, "tick", 1000, src->tick.reader, src->tick.freq, src->tick.bits, 0);
  kzm_clock_build(&set->usec, "high precision timer (usec)", 1000000, src->hpt.reader,
                  src->hpt.freq, src->hpt.bits, 0);
  kzm_clock_build(&set->nsec, "high precision timer (nsec)", 1000000000, src->hpt.reader,
                  src->hpt.freq, src->hpt.bits, 0);
  // Read soon after the tick got its base, because the default wall clock runs ahead by whatever
  // time passes between the two.
  set->rtc_at_boot = set->rtc.read(&set->rtc);
  return set;
}

}  // namespace

extern "C" {

// Counts from zero once the time boot has run but from the host's own start before it, so readings
// from either side of the boot must not be compared.
uint64_t kzm_time_get_msec(void) {
  return read_clock(&clock_set::tick, CLOCK_MONOTONIC, 1000000);
}

uint64_t kzm_time_get_usec(void) {
  return read_clock(&clock_set::usec, CLOCK_MONOTONIC, 1000);
}

uint64_t kzm_time_get_nsec(void) {
  return read_clock(&clock_set::nsec, CLOCK_MONOTONIC, 1);
}

uint64_t kzm_time_clock_get(uint32_t from) {
  if (from >= kClockCount) {
    log_warning("time", "%s: unknown `from': %d.", "clock_get", (int)from);
    return 0;
  }
  // The debug offset shifts installed clock functions as well as the default one.
  return g_time.clock_func[from].load(std::memory_order_acquire)() + (uint64_t)g_time.debug_offset;
}

int32_t kzm_time_ctrl(uint32_t cmd, ...) {
  va_list ap;
  va_start(ap, cmd);
  // The commands run in a helper so that its many returns all pass through va_end.
  int32_t result = run_ctrl(cmd, ap);
  va_end(ap);
  return result;
}

kzm_time_clock_func kzm_time_set_clock_func(uint32_t from, kzm_time_clock_func func) {
  if (from >= kClockCount) {
    log_warning("time", "%s: unknown `from': %d.", "set_clock_func", (int)from);
    return nullptr;
  }
  if (!func) func = default_wall_clock;
  // Pairs with the acquire load in kzm_time_clock_get: whatever the installer prepared for func is
  // visible to the thread that calls it.
  g_time.clock_func[from].store(func, std::memory_order_release);
  return func;
}

void kzm_time_boot(const char *config_file, int32_t gmt_offset, int32_t local_offset,
                   int32_t debug_local_offset) {
  clear_state(config_file ? config_file : KZM_TIME_DEFAULT_CONFIG_FILE);
  if (debug_local_offset != 0) {
    log_warning("time", "boot: using debug_local_offset=%d", (int)debug_local_offset);
    g_time.debug_offset = (int64_t)debug_local_offset * 1000;
  }
  // Drops functions installed during an earlier boot.
  for (auto &func : g_time.clock_func) func.store(default_wall_clock, std::memory_order_release);
  // Published only once fully built; the release store makes the finished clocks visible to
  // read_clock.
  g_clocks.store(build_clocks(), std::memory_order_release);
  int32_t host_offset = kzm_time_sources_get()->gmt_offset;
  // The configured offsets are only kept aside for KZM_TIME_CTRL_RESET; the live ones start as the
  // host's zone offset and 0.
  g_time.boot_gmt_offset = gmt_offset_valid(gmt_offset) ? gmt_offset : host_offset;
  g_time.boot_local_offset = local_offset;
  g_time.gmt_offset.store(host_offset, std::memory_order_relaxed);
  g_time.local_offset.store(0, std::memory_order_relaxed);
}

// The set stays published, so counters still answer afterwards, but a narrow clock loses the alarm
// that keeps it from missing a wrap.
void kzm_time_shutdown(void) {
  clock_set *set = g_clocks.load(std::memory_order_acquire);
  if (!set) return;
  set->nsec.shutdown(&set->nsec);
  set->usec.shutdown(&set->usec);
  set->tick.shutdown(&set->tick);
  set->rtc.shutdown(&set->rtc);
}

int32_t kzm_time_settings_write(const char *path, const kzm_time_settings *settings) {
  uint64_t scratch[kSettingsBufferSize / sizeof(uint64_t)];
  property prop = property_create(kSettingsWriteFlags, scratch, sizeof scratch);
  if (!prop || !property_psmap_export(prop, nullptr, settings, kSettingsPsmap)) return -1;
  return property_file_write(prop, path);
}

int32_t kzm_time_settings_read(const char *path, kzm_time_settings *settings) {
  uint64_t scratch[kSettingsBufferSize / sizeof(uint64_t)];
  property prop = property_file_read(path, PROP_FLAG_READ, scratch, sizeof scratch);
  // Imported into a local first, so a failed import leaves the caller's record untouched.
  kzm_time_settings loaded;
  if (!prop || !property_psmap_import(prop, nullptr, &loaded, kSettingsPsmap)) return -1;
  *settings = loaded;
  return 0;
}

}  // extern "C"
