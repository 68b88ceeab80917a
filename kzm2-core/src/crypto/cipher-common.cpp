#include <string.h>

#include "kzm-cipher.h"
#include "kzm-error.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "crypto/cipher-algo.h"

namespace {

constexpr uint16_t kContextMark = 0xFEFE;
constexpr uint32_t kMaxBlock = 16;
const int32_t kBadArgument = KZM_ERROR(KZM_EMOD_RESERVED, KZM_SC_INVAL);

const cipher_algo *const kAlgorithms[] = {&cipher_blowfish_algo, &cipher_camellia_algo};

uint32_t algorithm_of(uint16_t type) { return (type >> 8) & 0xF; }
uint32_t key_selector_of(uint16_t type) { return type & 0xF; }
bool is_cbc(uint16_t type) { return ((type >> 4) & 0xF) == 0; }

}  // namespace

struct cipher_ctx {
  uint16_t type;
  uint16_t mark;
  uint8_t chain[kMaxBlock];
  const cipher_algo *algo;
  alignas(16) uint8_t schedule[];
};

namespace {

void xor_block(uint8_t *out, const uint8_t *a, const uint8_t *b, uint32_t size) {
  for (uint32_t n = 0; n < size; ++n) out[n] = a[n] ^ b[n];
}

void encrypt_blocks(cipher_ctx *ctx, uint8_t *out, const uint8_t *in, int32_t size) {
  const cipher_algo *a = ctx->algo;
  for (int32_t at = 0; at < size; at += a->block_size) {
    if (!is_cbc(ctx->type)) {
      a->encrypt_block(ctx->schedule, out + at, in + at);
      continue;
    }
    uint8_t mixed[kMaxBlock];
    xor_block(mixed, in + at, ctx->chain, a->block_size);
    a->encrypt_block(ctx->schedule, out + at, mixed);
    memcpy(ctx->chain, out + at, a->block_size);
  }
}

// The input block is saved first: output and input may be the same buffer.
void decrypt_blocks(cipher_ctx *ctx, uint8_t *out, const uint8_t *in, int32_t size) {
  const cipher_algo *a = ctx->algo;
  for (int32_t at = 0; at < size; at += a->block_size) {
    if (!is_cbc(ctx->type)) {
      a->decrypt_block(ctx->schedule, out + at, in + at);
      continue;
    }
    uint8_t saved[kMaxBlock];
    memcpy(saved, in + at, a->block_size);
    a->decrypt_block(ctx->schedule, out + at, saved);
    xor_block(out + at, out + at, ctx->chain, a->block_size);
    memcpy(ctx->chain, saved, a->block_size);
  }
}

int32_t check_call(const cipher_ctx *ctx, const void *output, const void *input, int32_t size) {
  if (!ctx || !output || !input) return kBadArgument;
  if (size <= 0 || size % CIPHER_UNIT_SIZE != 0) {
    log_warning("cipher", "bad size=%d", size);
    return kBadArgument;
  }
  return 0;
}

}  // namespace

extern "C" cipher_ctx *cipher_create(uint16_t type) {
  uint32_t algorithm = algorithm_of(type);
  if (algorithm >= sizeof kAlgorithms / sizeof kAlgorithms[0]) {
    log_warning("cipher", "cannot operator '%u'", algorithm);
    return nullptr;
  }
  const cipher_algo *a = kAlgorithms[algorithm];
  void *block = kzm_heap_alloc(nullptr, (uint32_t)(sizeof(cipher_ctx) + a->schedule_size), 16);
  if (!block) return nullptr;
  cipher_ctx *ctx = static_cast<cipher_ctx *>(block);
  ctx->type = type;
  ctx->mark = kContextMark;
  ctx->algo = a;
  return ctx;
}

extern "C" int32_t cipher_set_key(cipher_ctx *ctx, const void *key) {
  if (!ctx || !key) return 0;
  const cipher_algo *a = ctx->algo;
  a->set_key(ctx->schedule, static_cast<const uint8_t *>(key),
             a->key_length(key_selector_of(ctx->type)));
  if (is_cbc(ctx->type)) a->first_block(ctx->schedule, ctx->chain);
  return 1;
}

extern "C" int32_t cipher_encrypt(cipher_ctx *ctx, void *output, const void *input, int32_t size) {
  int32_t rc = check_call(ctx, output, input, size);
  if (rc == 0) encrypt_blocks(ctx, static_cast<uint8_t *>(output), static_cast<const uint8_t *>(input), size);
  return rc;
}

extern "C" int32_t cipher_decrypt(cipher_ctx *ctx, void *output, const void *input, int32_t size) {
  int32_t rc = check_call(ctx, output, input, size);
  if (rc == 0) decrypt_blocks(ctx, static_cast<uint8_t *>(output), static_cast<const uint8_t *>(input), size);
  return rc;
}

extern "C" void cipher_destroy(cipher_ctx *ctx) {
  if (ctx) kzm_heap_free(ctx);
}
