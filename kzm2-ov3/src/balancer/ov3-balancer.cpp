// Access-time balancer: slot points offset + k * cycle, the offset fixed
// per cabinet and task name. All schedule arithmetic is unsigned 32-bit
// seconds of clock 1.
#include <atomic>
#include <cstring>

#include "balancer.h"
#include "kzm-log.h"
#include "kzm-mdigest.h"
#include "kzm-time.h"
#include "ov3-core.h"

struct ov3_balancer2 {
  uint16_t hash;
  uint8_t next_slot;
  uint8_t start;
  int32_t cycle;
  int32_t offset;
  uint32_t last_access;  // 0: never
  uint32_t next_access;
};
static_assert(sizeof(ov3_balancer2) == 20, "the balancer record is 20 bytes");

namespace {

constexpr const char *kModule = "balancer2";
constexpr int32_t kDefaultCycle = 3600;

std::atomic<uint16_t> g_seed{0};

bool cycle_is_valid(const char *function, int32_t cycle) {
  if (cycle > 0) return true;
  log_warning(kModule, "%s: cycle should be >0. (%d)", function, (int)cycle);
  return false;
}

void set_cycle(ov3_balancer2 *b, int32_t cycle) {
  b->cycle = cycle;
  b->offset = (int32_t)(((uint32_t)b->hash * (uint32_t)cycle) >> 16);
}

// The first slot point strictly after t.
uint32_t next_slot_after(const ov3_balancer2 *b, uint32_t t) {
  uint32_t cycle = (uint32_t)b->cycle, offset = (uint32_t)b->offset;
  return offset + cycle * ((t + cycle - offset) / cycle);
}

// The first slot point more than cycle - cycle/16 seconds after t.
uint32_t spaced_slot_after(const ov3_balancer2 *b, uint32_t t) {
  uint32_t cycle = (uint32_t)b->cycle, offset = (uint32_t)b->offset;
  return offset + cycle * ((t + cycle - offset + cycle - cycle / 16) / cycle);
}

void recompute(ov3_balancer2 *b) {
  if (b->last_access != 0)
    b->next_access = b->next_slot ? next_slot_after(b, b->last_access)
                                  : spaced_slot_after(b, b->last_access);
  else if (b->start)
    b->next_access = ov3_balancer2_now();
  else
    b->next_access = next_slot_after(b, ov3_balancer2_now());
}

}  // namespace

void ov3_balancer2_seed_store(uint16_t seed) { g_seed.store(seed); }

uint16_t ov3_balancer2_seed(void) { return g_seed.load(); }

uint16_t ov3_balancer2_digest_word(const char *text) {
  uint8_t digest[16];
  mdigest_calc(MDIGEST_MD5, text, (uint32_t)std::strlen(text), digest, sizeof digest);
  uint16_t word = 0;
  for (int i = 0; i < 16; i += 2) word ^= (uint16_t)(digest[i] | digest[i + 1] << 8);
  return word;
}

uint32_t ov3_balancer2_now(void) { return (uint32_t)(kzm_time_clock_get(1) / 1000); }

ov3_balancer2 *ov3_balancer2_new(const char *name, int32_t cycle, bool next_slot, bool start) {
  if (!cycle_is_valid("ov3_balancer2_new", cycle)) cycle = kDefaultCycle;
  auto *b = static_cast<ov3_balancer2 *>(ov3_malloc(sizeof(ov3_balancer2)));
  if (!b) return nullptr;
  std::memset(b, 0, sizeof *b);
  b->hash = (uint16_t)(ov3_balancer2_digest_word(name) ^ ov3_balancer2_seed());
  b->next_slot = next_slot;
  b->start = start;
  set_cycle(b, cycle);
  recompute(b);
  return b;
}

void ov3_balancer2_set_cycle(ov3_balancer2 *balancer, int32_t cycle) {
  if (!cycle_is_valid("ov3_balancer2_set_cycle", cycle)) return;
  set_cycle(balancer, cycle);
  recompute(balancer);
}

void ov3_balancer2_calc_next_time(ov3_balancer2 *balancer) {
  if (!cycle_is_valid("ov3_balancer2_calc_next_time", balancer->cycle)) return;
  recompute(balancer);
}

void ov3_balancer2_notify_accessed(ov3_balancer2 *balancer) {
  if (!cycle_is_valid("ov3_balancer2_notify_accessed", balancer->cycle)) return;
  balancer->last_access = ov3_balancer2_now();
  recompute(balancer);
}

bool ov3_balancer2_is_due(const ov3_balancer2 *balancer) {
  return ov3_balancer2_now() >= balancer->next_access;
}

uint32_t ov3_balancer2_wait_ms(const ov3_balancer2 *balancer) {
  uint32_t now = ov3_balancer2_now();
  if (now >= balancer->next_access) return 0;
  return (balancer->next_access - now) * 1000u;
}

void ov3_balancer2_delete(ov3_balancer2 *balancer) {
  if (!balancer) return;
  std::memset(balancer, 0, sizeof *balancer);
  ov3_free(balancer);
}

int32_t ov3_balancer2_offset(const ov3_balancer2 *balancer) { return balancer->offset; }

int32_t ov3_balancer2_cycle(const ov3_balancer2 *balancer) { return balancer->cycle; }

uint32_t ov3_balancer2_next_time(const ov3_balancer2 *balancer) { return balancer->next_access; }
