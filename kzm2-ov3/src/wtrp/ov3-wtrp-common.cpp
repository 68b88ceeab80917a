// Process-wide RPC state: the settings fixed at start, the tag, the two
// counters, the last-request and last-success times, and the lap record.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

#include "kzm-base64.h"
#include "kzm-printf.h"
#include "kzm-prng.h"
#include "kzm-time.h"
#include "ov3-core.h"
#include "wtrp.h"

namespace {

constexpr char kModule[] = "wtrp";

wtrp_settings g_settings;
std::atomic<uint64_t> g_tag{0};
std::atomic<uint32_t> g_context_counter{0};
std::atomic<uint32_t> g_sequence{0};
std::atomic<uint64_t> g_last_request{0};
std::atomic<uint64_t> g_last_success{0};

uint64_t pack_tag(const char *text) {
  uint64_t word = 0;
  std::memcpy(&word, text, std::min<size_t>(std::strlen(text), 8));
  return word;
}

void store_tag(const char *text) { g_tag.store(pack_tag(text)); }

}  // namespace

const wtrp_settings &wtrp_get_settings() { return g_settings; }

void wtrp_tag_generate(wtrp_tag_record *out) {
  prng *gen = prng_create(PRNG_KIND_XORSHIFT64, kzm_time_get_usec() | 1);
  if (!gen) log_fatal(kModule, "cannot create %s", "desc");
  uint32_t values[2];
  prng_fill(gen, values, 2);
  prng_destroy(gen);
  char text[16];
  int32_t length = base64_encode(text, sizeof text, values, sizeof values);
  if (length < 8) log_fatal(kModule, "too few string(%d)", (int)length);
  std::memset(out, 0, sizeof *out);
  std::memcpy(out->text, text, 8);
}

void wtrp_tag_get(char *out, int32_t size) {
  if (!out || size <= 0) return;
  uint64_t word = g_tag.load();
  char text[9] = {};
  std::memcpy(text, &word, 8);
  std_strlcpy(out, text, size);
}

extern "C" void ov3_wtrp_tag_set(const char *tag, char *previous) {
  wtrp_tag_record fresh;
  if (!tag) {
    wtrp_tag_generate(&fresh);
    tag = fresh.text;
  }
  uint64_t old = g_tag.exchange(pack_tag(tag));
  if (previous) {
    std::memcpy(previous, &old, 8);
    previous[8] = 0;
  }
}

extern "C" void ov3_wtrp_tag_get(char *out, int32_t size) { wtrp_tag_get(out, size); }

void wtrp_init(const char *host, uint8_t url_slash, uint8_t ssl, uint8_t http11, uint8_t wtrp11,
               const char *tag, uint8_t use_x_info, uint16_t server_port, uint8_t server_ssl) {
  wtrp_crypt_reset();
  std::memset(&g_settings, 0, sizeof g_settings);
  std_snprintf(g_settings.host_line, sizeof g_settings.host_line, "Host: %s", host ? host : "");
  g_settings.url_slash = url_slash;
  g_settings.ssl = ssl;
  g_settings.http11 = http11;
  g_settings.wtrp11 = wtrp11;
  g_settings.use_x_info = use_x_info;
  g_settings.server_port = server_port;
  g_settings.server_ssl = server_ssl;
  wtrp_stat_create();
  if (tag && *tag) {
    store_tag(tag);
  } else {
    wtrp_tag_record fresh;
    wtrp_tag_generate(&fresh);
    store_tag(fresh.text);
  }
  char text[9];
  wtrp_tag_get(text, sizeof text);
  log_info(kModule, "tag: %s", text);
  g_context_counter.store(0);
  g_sequence.store(0);
  wtrp_message_module_boot();
}

void wtrp_finish(void *) {
  wtrp_message_module_finish();
  wtrp_stat_destroy();
  g_settings.host_line[0] = 0;
}

uint32_t wtrp_next_context_number() { return g_context_counter.fetch_add(2) + 2; }
uint32_t wtrp_next_sequence() { return g_sequence.fetch_add(2) + 2; }

void wtrp_record_last_request() { g_last_request.exchange(kzm_time_clock_get(0)); }
void wtrp_record_last_success() { g_last_success.exchange(kzm_time_clock_get(0)); }
uint64_t wtrp_last_request_ms() { return g_last_request.load(); }
uint64_t wtrp_last_success_ms() { return g_last_success.load(); }

wtrp_lap *wtrp_lap_init(void *memory, uint32_t size) {
  constexpr uint32_t kCapacity = 17;
  if (!memory || size < offsetof(wtrp_lap, laps) + kCapacity * sizeof(std_lap)) return nullptr;
  auto *lap = static_cast<wtrp_lap *>(memory);
  lap->capacity = kCapacity;
  lap->count = 0;
  return lap;
}

void wtrp_lap_start(wtrp_lap *lap) {
  lap->laps[0].name = "start";
  lap->laps[0].time = kzm_time_get_usec();
  lap->count = 1;
}

bool wtrp_lap_mark(wtrp_lap *lap, const char *name) {
  if (lap->count >= lap->capacity) return false;
  lap->laps[lap->count].name = name;
  lap->laps[lap->count].time = kzm_time_get_usec();
  lap->count++;
  return true;
}
