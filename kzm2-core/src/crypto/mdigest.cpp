#include <stdint.h>
#include <string.h>

#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "crypto/mdigest-algo.h"

namespace {

constexpr uint32_t kHeapReadSize = 16384;
constexpr uint32_t kStackReadSize = 512;
constexpr uint32_t kOpenReadOnly = 1;

const mdigest_algo *const kAlgorithms[] = {
    &mdigest_md5_algo,    &mdigest_sha1_algo,   &mdigest_sha224_algo,
    &mdigest_sha256_algo, &mdigest_sha384_algo, &mdigest_sha512_algo,
};
constexpr uint32_t kKinds = sizeof kAlgorithms / sizeof kAlgorithms[0];

static_assert(sizeof(mdigest_ctx) <= MDIGEST_LOCAL_SIZE);
// Any start alignment must leave room in a local buffer for the largest kind.
static_assert(offsetof(mdigest_ctx, block) + MDIGEST_MAX_BLOCK + 15 <= MDIGEST_LOCAL_SIZE);

const mdigest_algo *algo_of(const mdigest_ctx *ctx) { return kAlgorithms[ctx->kind]; }

const mdigest_algo *checked_algo(uint32_t kind) {
  if (kind < kKinds) return kAlgorithms[kind];
  log_warning("mdigest", "cannot operator '%u'", kind);
  return nullptr;
}

void start(mdigest_ctx *ctx) {
  ctx->total = 0;
  algo_of(ctx)->init(ctx);
}

void place(mdigest_ctx *ctx, uint32_t kind) {
  ctx->kind = static_cast<uint8_t>(kind);
  start(ctx);
}

uint32_t waiting(const mdigest_ctx *ctx) {
  return static_cast<uint32_t>(ctx->total % algo_of(ctx)->block_size);
}

void feed(mdigest_ctx *ctx, const uint8_t *data, uint32_t length) {
  const mdigest_algo *a = algo_of(ctx);
  uint32_t held = waiting(ctx);
  ctx->total += length;
  if (held > 0) {
    uint32_t take = a->block_size - held < length ? a->block_size - held : length;
    memcpy(ctx->block + held, data, take);
    data += take;
    length -= take;
    if (held + take < a->block_size) return;
    a->compress(ctx, ctx->block, 1);
  }
  uint32_t whole = length / a->block_size;
  if (whole > 0) a->compress(ctx, data, whole);
  data += whole * a->block_size;
  length -= whole * a->block_size;
  memcpy(ctx->block, data, length);
}

// The message length goes in bits into the last 8 (or 16) bytes of the final
// block; the byte count is 64-bit, so the bit count is exact up to 2^64 - 1
// bytes in the 128-bit field and taken modulo 2^64 in the 64-bit field, as
// the standards define.
void pad(mdigest_ctx *ctx) {
  const mdigest_algo *a = algo_of(ctx);
  uint32_t field = a->block_size / 8;
  uint64_t bits_low = ctx->total << 3;
  uint64_t bits_high = ctx->total >> 61;
  uint32_t held = waiting(ctx);
  ctx->block[held++] = 0x80;
  if (held > a->block_size - field) {
    memset(ctx->block + held, 0, a->block_size - held);
    a->compress(ctx, ctx->block, 1);
    held = 0;
  }
  memset(ctx->block + held, 0, a->block_size - held);
  uint8_t *tail = ctx->block + a->block_size - 8;
  if (!a->length_big_endian) {
    for (int n = 0; n < 8; ++n) tail[n] = static_cast<uint8_t>(bits_low >> (8 * n));
  } else {
    mdigest_store_be64(tail, bits_low);
    if (field == 16) mdigest_store_be64(tail - 8, bits_high);
  }
  a->compress(ctx, ctx->block, 1);
}

uint32_t finish(mdigest_ctx *ctx, void *output, uint32_t output_size) {
  const mdigest_algo *a = algo_of(ctx);
  if (output_size < a->digest_size) {
    start(ctx);
    return 0;
  }
  pad(ctx);
  if (output) a->output(ctx, static_cast<uint8_t *>(output));
  start(ctx);
  return a->digest_size;
}

mdigest_ctx *place_local(uint32_t kind, void *buffer, uint32_t size) {
  const mdigest_algo *a = checked_algo(kind);
  if (!a) return nullptr;
  uintptr_t at = reinterpret_cast<uintptr_t>(buffer);
  uintptr_t aligned = (at + 15) & ~static_cast<uintptr_t>(15);
  int64_t left = buffer ? static_cast<int64_t>(size) - static_cast<int64_t>(aligned - at) : 0;
  uint32_t needed = mdigest_context_size(a);
  if (left < needed) {
    log_warning("mdigest", "too few memory %p:%d(%u)", reinterpret_cast<void *>(aligned),
                static_cast<int>(left), needed);
    return nullptr;
  }
  mdigest_ctx *ctx = reinterpret_cast<mdigest_ctx *>(aligned);
  place(ctx, kind);
  return ctx;
}

uint32_t digest_from(mdigest_ctx *ctx, mdigest_reader reader, void *context, int64_t length,
                     uint8_t *buffer, uint32_t buffer_size, void *output, uint32_t output_size) {
  int64_t remaining = length;
  while (length < 0 || remaining > 0) {
    uint32_t want = buffer_size;
    if (length >= 0 && remaining < want) want = static_cast<uint32_t>(remaining);
    int32_t got = reader(context, buffer, want);
    if (got < 0) return 0;
    if (got == 0) break;
    // A short read only lowers what is left by what actually arrived.
    uint32_t used = static_cast<uint32_t>(got) < want ? static_cast<uint32_t>(got) : want;
    feed(ctx, buffer, used);
    remaining -= used;
  }
  return finish(ctx, output, output_size);
}

int32_t read_descriptor(void *context, void *buffer, uint32_t size) {
  return kzm_fs_read(static_cast<int32_t>(reinterpret_cast<intptr_t>(context)), buffer, size);
}

}  // namespace

uint32_t mdigest_calc_reader(uint32_t kind, mdigest_reader reader, void *context, int64_t length,
                             void *output, uint32_t output_size) {
  alignas(16) uint8_t local[MDIGEST_LOCAL_SIZE];
  mdigest_ctx *ctx = place_local(kind, local, sizeof local);
  if (!ctx) return 0;
  void *heap_buffer = kzm_heap_alloc(nullptr, kHeapReadSize, 0);
  uint32_t result;
  if (heap_buffer) {
    result = digest_from(ctx, reader, context, length, static_cast<uint8_t *>(heap_buffer),
                         kHeapReadSize, output, output_size);
    kzm_heap_free(heap_buffer);
  } else {
    uint8_t stack_buffer[kStackReadSize];
    result = digest_from(ctx, reader, context, length, stack_buffer, kStackReadSize, output,
                         output_size);
  }
  return result;
}

extern "C" mdigest_ctx *mdigest_create(uint32_t kind) {
  if (!checked_algo(kind)) return nullptr;
  void *block = kzm_heap_alloc(nullptr, sizeof(mdigest_ctx), 16);
  if (!block) return nullptr;
  mdigest_ctx *ctx = static_cast<mdigest_ctx *>(block);
  place(ctx, kind);
  return ctx;
}

extern "C" mdigest_ctx *mdigest_create_local(uint32_t kind, void *buffer, uint32_t size) {
  return place_local(kind, buffer, size);
}

extern "C" void mdigest_reset(mdigest_ctx *ctx) {
  if (ctx) start(ctx);
}

extern "C" uint32_t mdigest_update(mdigest_ctx *ctx, const void *data, uint32_t length) {
  if (!ctx) return 0;
  if (data && length > 0) feed(ctx, static_cast<const uint8_t *>(data), length);
  return waiting(ctx);
}

extern "C" uint32_t mdigest_finish(mdigest_ctx *ctx, void *output, uint32_t output_size) {
  return ctx ? finish(ctx, output, output_size) : 0;
}

extern "C" void mdigest_destroy(mdigest_ctx *ctx) {
  if (!ctx) return;
  start(ctx);
  kzm_heap_free(ctx);
}

extern "C" uint32_t mdigest_calc(uint32_t kind, const void *data, uint32_t length, void *output,
                                 uint32_t output_size) {
  alignas(16) uint8_t local[MDIGEST_LOCAL_SIZE];
  mdigest_ctx *ctx = place_local(kind, local, sizeof local);
  if (!ctx) {
    log_warning("mdigest", "create_local failed. sz=%u", MDIGEST_LOCAL_SIZE);
    return 0;
  }
  if (data && length > 0) feed(ctx, static_cast<const uint8_t *>(data), length);
  return finish(ctx, output, output_size);
}

extern "C" uint32_t mdigest_calc_fd(uint32_t kind, int32_t fd, int64_t length, void *output,
                                    uint32_t output_size) {
  if (fd < 1) return 0;
  return mdigest_calc_reader(kind, read_descriptor, reinterpret_cast<void *>(static_cast<intptr_t>(fd)),
                             length, output, output_size);
}

extern "C" uint32_t mdigest_calc_file(uint32_t kind, const char *path, void *output,
                                      uint32_t output_size) {
  int32_t fd = kzm_fs_open(path, kOpenReadOnly, 0644);
  if (fd < 1) return 0;
  uint32_t result = mdigest_calc_fd(kind, fd, -1, output, output_size);
  kzm_fs_close(fd);
  return result;
}
