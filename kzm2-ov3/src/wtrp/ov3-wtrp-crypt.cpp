// Message cipher registry (levels 0 to 15) and the built-in level-1 cipher:
// RC4 keyed with the MD5 of the message id's six bytes and a 26-byte
// constant. The constant is a setting; it is never logged.
#include <atomic>
#include <cstring>

#include "kzm-cipher.h"
#include "kzm-mdigest.h"
#include "kzm-printf.h"
#include "kzm-time.h"
#include "ov3-core.h"
#include "wtrp.h"

namespace {

constexpr uint32_t kLevels = 16;
constexpr int32_t kIdLength = 13;
constexpr int32_t kConstantSize = 26;

std::atomic<const wtrp_crypt_ops *> g_slots[kLevels];

// The shipped value; "network/cipher_key" replaces it.
const uint8_t kDefaultConstant[kConstantSize] = {
    0x5a, 0x3c, 0x91, 0x0e, 0x77, 0xd4, 0x28, 0xb6, 0x4f, 0xe2, 0x13, 0x8a, 0x60,
    0xc9, 0x35, 0xfb, 0x02, 0x9d, 0x46, 0xae, 0x71, 0x1b, 0xe8, 0x57, 0xcd, 0x34};
uint8_t g_constant[kConstantSize];
std::atomic<bool> g_constant_set{false};

const uint8_t *constant() { return g_constant_set.load() ? g_constant : kDefaultConstant; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void *builtin_create(uint32_t) { return ov3_malloc(sizeof(arc4_state)); }

void builtin_destroy(void *ctx) { ov3_free(ctx); }

int32_t builtin_set_id(void *ctx, const char *text, int32_t length) {
  if (!ctx || !text || length < kIdLength || text[8] != '-') return -1;
  static const int kPairs[6] = {0, 2, 4, 6, 9, 11};
  uint8_t block[6 + kConstantSize];
  for (int i = 0; i < 6; ++i) {
    int high = hex_value(text[kPairs[i]]), low = hex_value(text[kPairs[i] + 1]);
    if (high < 0 || low < 0) return -1;
    block[i] = (uint8_t)(high << 4 | low);
  }
  std::memcpy(block + 6, constant(), kConstantSize);
  uint8_t key[16];
  mdigest_calc(MDIGEST_MD5, block, sizeof block, key, sizeof key);
  arc4_init(static_cast<arc4_state *>(ctx), key, sizeof key);
  return 0;
}

int32_t builtin_make_id(void *ctx, char *text, int32_t size) {
  uint32_t seconds = (uint32_t)(kzm_time_clock_get(0) / 1000);
  char id[kIdLength + 1];
  std_snprintf(id, sizeof id, "%08x-%04x", seconds, (unsigned)(std_rand() & 0xffff));
  if (size > kIdLength) {
    std::memcpy(text, id, kIdLength + 1);
    builtin_set_id(ctx, text, kIdLength);
  }
  return kIdLength;
}

void builtin_crypt(void *ctx, const void *input, void *output, int32_t length) {
  arc4_crypt(static_cast<arc4_state *>(ctx), output, input, length);
}

const wtrp_crypt_ops kBuiltin = {builtin_create,  builtin_destroy, builtin_make_id,
                                 builtin_set_id,  builtin_crypt,   builtin_crypt};

bool complete(const wtrp_crypt_ops *ops) {
  return ops && ops->create && ops->destroy && ops->make_id && ops->set_id && ops->encrypt &&
         ops->decrypt;
}

}  // namespace

const wtrp_crypt_ops *wtrp_crypt_builtin() { return &kBuiltin; }

void wtrp_crypt_set_constant(const uint8_t *bytes) {
  if (!bytes) {
    g_constant_set.store(false);
    return;
  }
  std::memcpy(g_constant, bytes, kConstantSize);
  g_constant_set.store(true);
}

void wtrp_crypt_reset() {
  for (auto &slot : g_slots) slot.store(nullptr, std::memory_order_release);
  g_slots[1].store(&kBuiltin, std::memory_order_release);
}

const wtrp_crypt_ops *wtrp_crypt_lookup(uint32_t level) {
  return level < kLevels ? g_slots[level].load(std::memory_order_acquire) : nullptr;
}

extern "C" int32_t wtrp_crypt_register(uint32_t level, const wtrp_crypt_ops *ops) {
  OV3_API_TRY {
    if (ov3_is_halted() || level >= kLevels || !complete(ops)) return -1;
    const wtrp_crypt_ops *empty = nullptr;
    return g_slots[level].compare_exchange_strong(empty, ops, std::memory_order_release) ? 0 : -1;
  }
  OV3_API_CATCH("ov3-wtrp-crypt")
}
