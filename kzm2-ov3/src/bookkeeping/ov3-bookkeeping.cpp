// The bookkeeping module: its context, the command door and the writer
// thread that alone rewrites the stored files.
#include <cstdarg>
#include <cstring>

#include "bookkeeping.h"
#include "kzm-thread.h"
#include "ov3-control.h"
#include "ov3-core.h"

namespace {

constexpr char kModule[] = "bookkeeping";
constexpr int64_t kBaseOffset = 2177539200000LL;
constexpr uint64_t kHourMs = 3600000;
constexpr uint32_t kCoinBit = 1, kServiceBit = 2, kTimeBit = 4, kEndBit = 0x80000000u;

struct bookkeeping_context {
  int64_t offset;
  uint8_t counting;
  int32_t mutex;
  int32_t event;
  int32_t thread;
  mapper coin_file;
  income_data coin;
  mapper service_file;
  income_data service;
  mapper time_file;
  extra_info extra;
};

bookkeeping_context g_bk;

uint32_t current_hour() {
  return (uint32_t)((int64_t)(ov3_now_ms() + (uint64_t)g_bk.offset) / (int64_t)kHourMs);
}

income_data *set_of(uint32_t set) { return (set & 0xff) == 0 ? &g_bk.coin : &g_bk.service; }
uint32_t bit_of(uint32_t set) { return (set & 0xff) == 0 ? kCoinBit : kServiceBit; }

void request(uint32_t bits) { kzm_event_signal(g_bk.event, bits); }

// With counting on, opens the current day, week, weekday and hour of both
// sets; the bits of the sets that changed.
uint32_t roll() {
  if (!g_bk.counting) return 0;
  uint32_t hour = current_hour(), bits = 0;
  if (income_add(&g_bk.coin, hour, 0)) bits |= kCoinBit;
  if (income_add(&g_bk.service, hour, 0)) bits |= kServiceBit;
  return bits;
}

int32_t bad_kind(const char *name, uint32_t kind) {
  log_warning(kModule, "%s: invalid kind %u", name, (unsigned)kind);
  return -1;
}

int32_t sum_and_average(uint32_t set, uint32_t kind, int32_t *sum, int32_t *average) {
  int32_t values[53];
  int32_t n = income_get(set_of(set), current_hour(), kind, values);
  if (n < 0) return bad_kind("income_get", kind);
  int32_t total = 0, count = 0;
  for (int32_t i = 0; i < n; ++i)
    if (values[i] >= 0) total += values[i], ++count;
  if (sum) *sum = count ? total : -1;
  if (average) *average = count ? total / count : -1;
  return 0;
}

uint32_t variables_sum(uint32_t mask) {
  uint32_t sum = 0;
  for (int i = 0; i < 32; ++i)
    if (mask & (1u << i)) sum += g_bk.extra.variable[i];
  return sum;
}

int32_t extra_info_get_time(uint32_t kind, uint32_t mask) {
  const extra_info &x = g_bk.extra;
  switch (kind) {
    case 0: return (int32_t)x.total_active;
    case 1: return (int32_t)x.total_play;
    case 2: return (int32_t)x.shortest_play;
    case 3: return (int32_t)x.longest_play;
    case 4: {
      uint32_t sum = variables_sum(mask);
      return sum ? (int32_t)(x.total_play / sum) : 0;
    }
    default:
      return bad_kind("extra_info_get_time", kind);
  }
}

void finished_play(uint32_t seconds) {
  extra_info &x = g_bk.extra;
  x.total_play += seconds;
  if (!x.shortest_play || seconds < x.shortest_play) x.shortest_play = seconds;
  if (seconds >= x.longest_play) x.longest_play = seconds;
  request(kTimeBit);
}

int32_t run(uint32_t cmd, va_list ap) {
  switch (cmd) {
    case 0:
      g_bk.counting = va_arg(ap, uint32_t) != 0;
      return 0;
    case 1:
      g_bk.offset = (int64_t)va_arg(ap, int32_t) * 1000 + kBaseOffset;
      if (uint32_t bits = roll()) request(bits);
      return 0;
    case 2: {
      uint32_t value = va_arg(ap, uint32_t), force = va_arg(ap, uint32_t);
      if (force || g_bk.counting) {
        g_bk.coin.enable = g_bk.service.enable = value != 0;
        request(kCoinBit | kServiceBit);
      }
      return 0;
    }
    case 3:
      return g_bk.coin.enable;
    case 4:
      income_clear(&g_bk.coin);
      income_clear(&g_bk.service);
      extra_info_clear(&g_bk.extra);
      request(kCoinBit | kServiceBit | kTimeBit);
      return 0;
    case 5:
      if (uint32_t bits = roll()) request(bits);
      return 0;
    case 6: {
      uint32_t set = va_arg(ap, uint32_t), kind = va_arg(ap, uint32_t);
      int32_t *out = va_arg(ap, int32_t *);
      int32_t values[53];
      int32_t n = income_get(set_of(set), current_hour(), kind, values);
      if (n < 0) return bad_kind("income_get", kind);
      if (out) std::memcpy(out, values, sizeof(int32_t) * (size_t)n);
      return 0;
    }
    case 7: {
      uint32_t set = va_arg(ap, uint32_t);
      int32_t count = va_arg(ap, int32_t);
      if (g_bk.counting && income_add(set_of(set), current_hour(), count)) request(bit_of(set));
      return 0;
    }
    case 8: {
      uint32_t set = va_arg(ap, uint32_t), kind = va_arg(ap, uint32_t);
      int32_t *sum = va_arg(ap, int32_t *);
      int32_t *average = va_arg(ap, int32_t *);
      return sum_and_average(set, kind, sum, average);
    }
    case 9: {
      uint32_t kind = va_arg(ap, uint32_t), mask = va_arg(ap, uint32_t);
      return extra_info_get_time(kind, mask);
    }
    case 10:
      finished_play(va_arg(ap, uint32_t));
      return 0;
    case 11:
      return (int32_t)variables_sum(va_arg(ap, uint32_t));
    case 12: {
      uint32_t index = va_arg(ap, uint32_t), value = va_arg(ap, uint32_t);
      if (index >= 32) {
        log_warning(kModule, "invalid variable index %u", (unsigned)index);
        return -1;
      }
      g_bk.extra.variable[index] = value;
      request(kTimeBit);
      return 0;
    }
    default:
      log_warning(kModule, "invalid command %08x", (unsigned)cmd);
      return -1;
  }
}

uint64_t until_next_hour(uint64_t now) {
  uint64_t wait = (now + kHourMs - 1) / kHourMs * kHourMs - now;
  return wait ? wait : kHourMs;
}

intptr_t writer_thread(void *) {
  uint64_t start = ov3_now_ms();
  kzm_mutex_lock(g_bk.mutex);
  uint32_t active = g_bk.extra.total_active, last = active;
  kzm_mutex_unlock(g_bk.mutex);
  uint64_t timeout = 1;
  for (;;) {
    uint32_t bits = 0;
    bool timed_out = kzm_event_wait(g_bk.event, 0xffffffffu, KZM_EVENT_WAIT_ANY, &bits, timeout) != 0;
    uint32_t t = (uint32_t)((ov3_now_ms() - start) / 1000) + active;
    kzm_mutex_lock(g_bk.mutex);
    if (t != last) {
      g_bk.extra.total_active = last = t;
      bits |= kTimeBit;
    }
    if (timed_out) bits |= roll();
    if (bits & kCoinBit) mapper_store_income(&g_bk.coin_file, &g_bk.coin);
    if (bits & kServiceBit) mapper_store_income(&g_bk.service_file, &g_bk.service);
    if (bits & kTimeBit) mapper_store_extra(&g_bk.time_file, &g_bk.extra);
    kzm_mutex_unlock(g_bk.mutex);
    if (bits & kCoinBit) mapper_write(&g_bk.coin_file);
    if (bits & kServiceBit) mapper_write(&g_bk.service_file);
    if (bits & kTimeBit) mapper_write(&g_bk.time_file);
    if (bits & kEndBit) return 0;
    timeout = until_next_hour(ov3_now_ms());
  }
}

// True when the stored file could not be read: the writer then writes it
// at once, so that the store holds every file from the first boot on and
// not only after the first clean shutdown.
bool open_file(mapper *record, const char *path, const psmap_row *table, uint32_t size,
               income_data *set, extra_info *extra) {
  if (!mapper_initialize(record, path, table, size))
    log_fatal(kModule, "mapper_initialize(%s): assertion failed.", path);
  bool unread = mapper_import(record, set, extra) < 0;
  if (set) mapper_store_income(record, set);
  if (extra) mapper_store_extra(record, extra);
  return unread;
}

}  // namespace

void ov3_bookkeeping_boot(const char *const paths[3]) {
  std::memset(&g_bk, 0, sizeof g_bk);
  g_bk.mutex = kzm_mutex_create();
  if (g_bk.mutex <= 0) log_fatal("bk", "cannot create mutex");
  g_bk.event = kzm_event_create();
  if (g_bk.event <= 0) log_fatal("bk", "cannot create event flag");
  g_bk.counting = 0;
  g_bk.offset = kBaseOffset;
  uint32_t unread = 0;
  income_clear(&g_bk.coin);
  if (open_file(&g_bk.coin_file, paths[0], kCounterTable, BK_COUNTER_DATA, &g_bk.coin, nullptr))
    unread |= kCoinBit;
  income_clear(&g_bk.service);
  if (open_file(&g_bk.service_file, paths[1], kCounterTable, BK_COUNTER_DATA, &g_bk.service, nullptr))
    unread |= kServiceBit;
  extra_info_clear(&g_bk.extra);
  if (open_file(&g_bk.time_file, paths[2], kTimeTable, BK_TIME_DATA, nullptr, &g_bk.extra)) unread |= kTimeBit;
  if (unread) request(unread);
  g_bk.thread = kzm_thread_create(writer_thread, nullptr, 4096, KZM_THREAD_PRIORITY_NORMAL);
  if (g_bk.thread <= 0) log_fatal(kModule, "cannot create write request dispatch thread");
}

void ov3_bookkeeping_shutdown(void) {
  if (!g_bk.thread) return;
  kzm_mutex_lock(g_bk.mutex);
  uint32_t bits = roll();
  kzm_mutex_unlock(g_bk.mutex);
  request(bits | kCoinBit | kServiceBit | kEndBit);
  kzm_thread_join(g_bk.thread, nullptr);
  kzm_thread_destroy(g_bk.thread);
  kzm_event_destroy(g_bk.event);
  kzm_mutex_destroy(g_bk.mutex);
  std::memset(&g_bk, 0, sizeof g_bk);
}

extern "C" int32_t ov3_bookkeeping_ctl(uint32_t cmd, ...) {
  if (ov3_is_halted() || !g_bk.thread) return -1;
  va_list ap;
  va_start(ap, cmd);
  kzm_mutex_lock(g_bk.mutex);
  int32_t result = run(cmd, ap);
  kzm_mutex_unlock(g_bk.mutex);
  va_end(ap);
  return result;
}
