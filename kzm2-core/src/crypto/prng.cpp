// Pseudo-random generators: xorshift family, WELL1024a and block-regenerated
// shift registers, seeded by a two-word xorshift. Not for security: the
// outputs are predictable and the saved state is merely scrambled.
#include <cstring>

#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-prng.h"
#include "kzm-time.h"
#include "crypto/prng-std.h"

namespace {

// Word 0 the kind, word 1 the stamp, then the kind's state.
constexpr uint32_t kHeaderWords = 2;

// Scramble the saved state; fixed forever, or old blocks stop loading.
constexpr uint32_t kSaveKey1 = 0x6a09e667u;
constexpr uint32_t kSaveKey2 = 0xbb67ae85u;

// Parameters for regenerate: r words per block, right shifts a and b, each in 1..31 because 32 - a
// and 32 - b are shift counts too, and the offset m of the second word pair.
struct block_params {
  uint32_t r, a, b, m;
};

// One row per kind. state_words counts everything after the header and so sets the allocated and
// saved size; seeded_words leaves out a trailing index word, which start sets instead. The WELL
// row has 33 and 32.
struct prng_kind {
  uint32_t state_words;
  uint32_t seeded_words;
  uint32_t (*step)(uint32_t *state, const block_params &block);
  void (*start)(uint32_t *state, const block_params &block);
  block_params block;
};

// n must be 1..31: at 0 the right shift would be by 32, which is undefined.
uint32_t rotl(uint32_t v, unsigned n) { return (v << n) | (v >> (32 - n)); }

// The two-word generator (kind 1), also the seeder and the key stream.
struct pair_gen {
  uint32_t x, y;
  // The old y moves to x and the new y is the output, so two successive outputs are the whole
  // state.
  uint32_t next() {
    uint32_t t = x ^ (x << 10);
    x = y;
    y = y ^ (y >> 10) ^ t ^ (t >> 13);
    return y;
  }
};

uint32_t step_xor1(uint32_t *s, const block_params &) {
  uint32_t x = s[0];
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return s[0] = x;
}

uint32_t step_xor2(uint32_t *s, const block_params &) {
  pair_gen g{s[0], s[1]};
  uint32_t out = g.next();
  s[0] = g.x;
  s[1] = g.y;
  return out;
}

uint32_t step_xor3(uint32_t *s, const block_params &) {
  uint32_t t = s[0] ^ (s[0] << 10);
  s[0] = s[1];
  s[1] = s[2];
  s[2] = s[2] ^ (s[2] >> 26) ^ t ^ (t >> 1);
  return s[2];
}

uint32_t step_xor4(uint32_t *s, const block_params &) {
  uint32_t t = s[0] ^ (s[0] << 11);
  s[0] = s[1];
  s[1] = s[2];
  s[2] = s[3];
  s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
  return s[3];
}

uint32_t step_xor5(uint32_t *s, const block_params &) {
  uint32_t t = s[0] ^ (s[0] << 2);
  s[0] = s[1];
  s[1] = s[2];
  s[2] = s[3];
  s[3] = s[4];
  s[4] = s[4] ^ (s[4] >> 4) ^ t ^ (t >> 1);
  return s[4];
}

// The index word comes after the seeded words; it is masked on use because
// a loaded block may carry any value there.
uint32_t step_xor8(uint32_t *s, const block_params &) {
  uint32_t i = s[8] & 7;
  auto x = [&](uint32_t k) { return s[(i + k) & 7]; };
  uint32_t t = x(7) ^ (x(7) << 13);
  t ^= t << 9;
  t ^= x(4) ^ (x(4) << 7);
  t ^= x(3) ^ (x(3) >> 3);
  t ^= x(1) ^ (x(1) >> 10);
  uint32_t u = x(0) ^ (x(0) >> 7);
  t ^= u ^ (u << 24);
  // Slot i held the oldest word, x(0), already read into u; the new word replaces it and the index
  // moves on, so 7 is followed by 0.
  s[i] = t;
  s[8] = (i + 1) & 7;
  return t;
}

uint32_t step_well1024a(uint32_t *v, const block_params &) {
  uint32_t i = v[32] & 31;
  auto at = [&](uint32_t k) { return v[(i + k) & 31]; };
  // The reads through at() come before i changes, as the lambda sees i by reference; z0 saves the
  // word that the second store overwrites.
  uint32_t z0 = at(31);
  uint32_t z1 = v[i] ^ at(3) ^ (at(3) >> 8);
  uint32_t z2 = at(24) ^ (at(24) << 19) ^ at(10) ^ (at(10) << 14);
  v[i] = z1 ^ z2;
  i = (i + 31) & 31;
  v[i] = z0 ^ (z0 << 11) ^ z1 ^ (z1 << 7) ^ z2 ^ (z2 << 13);
  v[32] = i;
  return v[i];
}

// Works in place, so indexes that wrap read words already renewed in this pass. With r = 3 and m =
// 1, i = 2 combines the old x[2] with x[0] and x[1], both new.
void regenerate(uint32_t *x, const block_params &p) {
  for (uint32_t i = 0; i < p.r; i++) {
    uint32_t i1 = (i + 1) % p.r, im = (i + p.m) % p.r, im1 = (i + p.m + 1) % p.r;
    x[i] = (x[i] >> p.a) ^ (x[i1] << (32 - p.a)) ^ (x[im] >> p.b) ^ (x[im1] << (32 - p.b));
  }
}

uint32_t step_block(uint32_t *x, const block_params &p) {
  uint32_t &index = x[p.r];
  // An index of r or more, be it used up or loaded from a saved block, renews the block first, so
  // no read goes past word r - 1.
  if (index >= p.r) {
    regenerate(x, p);
    index = 0;
  }
  return x[index++];
}

void start_none(uint32_t *, const block_params &) {}
void start_index8(uint32_t *s, const block_params &) { s[8] = 0; }
void start_index32(uint32_t *s, const block_params &) { s[32] = 0; }
// Renews the block once so that raw seeder output is not returned.
void start_block(uint32_t *x, const block_params &p) {
  regenerate(x, p);
  x[p.r] = 0;
}

const prng_kind kKinds[PRNG_KIND_COUNT] = {
    {1, 1, step_xor1, start_none, {}},
    {2, 2, step_xor2, start_none, {}},
    {3, 3, step_xor3, start_none, {}},
    {4, 4, step_xor4, start_none, {}},
    {5, 5, step_xor5, start_none, {}},
    {9, 8, step_xor8, start_index8, {}},
    {33, 32, step_well1024a, start_index32, {}},
    {4, 3, step_block, start_block, {3, 7, 13, 1}},
    {18, 17, step_block, start_block, {17, 23, 21, 5}},
    {140, 139, step_block, start_block, {139, 25, 21, 94}},
    {727, 726, step_block, start_block, {726, 23, 21, 421}},
    {4128, 4127, step_block, start_block, {4127, 15, 5, 1702}},
};

uint32_t *words(prng *gen) { return reinterpret_cast<uint32_t *>(gen); }
const uint32_t *words(const prng *gen) { return reinterpret_cast<const uint32_t *>(gen); }
const prng_kind &kind_of(const prng *gen) { return kKinds[words(gen)[0]]; }

uint32_t save_size(const prng_kind &kind) { return (kHeaderWords + kind.state_words) * 4; }

// Xoring an odd number of rotations is one-to-one, so different low words stay different while the
// fast-changing low bits spread upwards.
uint64_t clock_seed() {
  uint64_t usec = kzm_time_get_usec();
  uint32_t lo = (uint32_t)usec;
  lo = lo ^ rotl(lo, 3) ^ rotl(lo, 23);
  return (usec & 0xffffffff00000000ull) | lo;
}

// Word 0 must already hold the kind. The seeder's outputs fill the seeded words in order, the next
// one becomes the stamp, and start runs last because a block kind renews the words just written.
void seed_words(prng *gen, uint64_t seed) {
  if (seed == 0) seed = clock_seed();
  pair_gen seeder{(uint32_t)(seed >> 32), (uint32_t)seed};
  const prng_kind &kind = kind_of(gen);
  uint32_t *state = words(gen) + kHeaderWords;
  for (uint32_t i = 0; i < kind.seeded_words; i++) state[i] = seeder.next();
  words(gen)[1] = seeder.next();
  kind.start(state, kind.block);
}

// The stamp alone fixes the stream; save and load must draw from it in the same order, the kind
// first and then the state words.
pair_gen save_key_stream(uint32_t stamp) {
  uint32_t x = stamp ^ kSaveKey1;
  return pair_gen{x, rotl(x, 5) ^ kSaveKey2};
}

// Copied bytewise since the caller's buffer may be unaligned; words keep the machine's byte order.
void put_word(void *buffer, uint32_t index, uint32_t value) {
  std::memcpy(static_cast<uint8_t *>(buffer) + index * 4, &value, 4);
}

uint32_t get_word(const void *buffer, uint32_t index) {
  uint32_t value;
  std::memcpy(&value, static_cast<const uint8_t *>(buffer) + index * 4, 4);
  return value;
}

}  // namespace

uint32_t prng_std_seed(prng_std *gen, uint32_t seed) {
  uint32_t previous = gen->seed;
  if (seed == 0) seed = PRNG_STD_DEFAULT_SEED;
  // With x = 0 the first output is seed ^ (seed >> 10): 1024 gives 1025.
  pair_gen seeder{0, seed};
  gen->seed = seed;
  gen->x = seeder.next();
  gen->y = seeder.next();
  seeder.next();
  return previous;
}

uint32_t prng_std_next(prng_std *gen) {
  pair_gen g{gen->x, gen->y};
  uint32_t out = g.next();
  gen->x = g.x;
  gen->y = g.y;
  return out >> 1;
}

extern "C" {

prng *prng_create(uint32_t kind, uint64_t seed) {
  if (kind >= PRNG_KIND_COUNT) {
    log_warning("prng", "cannot operator '%u'", kind);
    return nullptr;
  }
  prng *gen = static_cast<prng *>(kzm_heap_alloc(nullptr, save_size(kKinds[kind]), 0));
  if (!gen) return nullptr;
  words(gen)[0] = kind;
  seed_words(gen, seed);
  return gen;
}

void prng_destroy(prng *gen) {
  if (gen) kzm_heap_free(gen);
}

void prng_seed(prng *gen, uint64_t seed) {
  if (gen) seed_words(gen, seed);
}

uint32_t prng_next(prng *gen) {
  if (!gen) return 0;
  const prng_kind &kind = kind_of(gen);
  return kind.step(words(gen) + kHeaderWords, kind.block);
}

// Gives the same values as count calls of prng_next, with the kind looked up once.
uint32_t prng_fill(prng *gen, uint32_t *values, uint32_t count) {
  if (!gen || !values) return 0;
  const prng_kind &kind = kind_of(gen);
  uint32_t *state = words(gen) + kHeaderWords;
  for (uint32_t i = 0; i < count; i++) values[i] = kind.step(state, kind.block);
  return count;
}

int32_t prng_save(const prng *gen, void *buffer, uint32_t size) {
  if (!gen || !buffer) return 0;
  const prng_kind &kind = kind_of(gen);
  // The one-word kind needs (2 + 1) * 4 = 12 bytes; a shorter buffer is left untouched.
  if (size < save_size(kind)) return 0;
  const uint32_t *w = words(gen);
  pair_gen keys = save_key_stream(w[1]);
  put_word(buffer, 0, w[0] ^ keys.next());
  // Stored unscrambled, as load needs it to rebuild the key stream.
  put_word(buffer, 1, w[1]);
  for (uint32_t i = 0; i < kind.state_words; i++)
    put_word(buffer, kHeaderWords + i, w[kHeaderWords + i] ^ keys.next());
  return 1;
}

int32_t prng_load(prng *gen, const void *buffer, uint32_t size) {
  if (!gen || !buffer) return 0;
  const prng_kind &kind = kind_of(gen);
  if (size < save_size(kind)) return 0;
  uint32_t *w = words(gen);
  uint32_t stamp = get_word(buffer, 1);
  pair_gen keys = save_key_stream(stamp);
  uint32_t saved_kind = get_word(buffer, 0) ^ keys.next();
  // Checked before any write, so a block of another kind leaves the generator as it was.
  if (saved_kind != w[0]) {
    log_warning("prng", "%u/%u", w[0], saved_kind);
    return 0;
  }
  w[1] = stamp;
  for (uint32_t i = 0; i < kind.state_words; i++)
    w[kHeaderWords + i] = get_word(buffer, kHeaderWords + i) ^ keys.next();
  return 1;
}

}  // extern "C"
