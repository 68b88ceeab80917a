#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "heap/global-heap.h"
#include "boot/desc-fixture.h"
#include "kzm-prng.h"
#include "crypto/prng-std.h"

namespace {

constexpr uint64_t kSeed = 0x0123456789abcdefull;
const uint32_t kStateBytes[PRNG_KIND_COUNT] = {4, 8, 12, 16, 20, 36, 132, 16, 72, 560, 2908, 16512};

class Prng : public ::testing::Test {
 protected:
  GlobalHeap heap_{0x20000};
};

std::vector<uint32_t> draw(prng *gen, size_t n) {
  std::vector<uint32_t> out(n);
  for (uint32_t &v : out) v = prng_next(gen);
  return out;
}

// First outputs for one seed, from a separate implementation of the seeder
// and of each kind's recurrence.
TEST_F(Prng, MatchesReferenceSequences) {
  const uint32_t expected[PRNG_KIND_COUNT][4] = {
      {0xae13116cu, 0x4be01913u, 0x5089f332u, 0xb31f0ce5u},
      {0xcaec9827u, 0x752cf0beu, 0x0dbe7bc5u, 0xcb552b95u},
      {0x57caa63eu, 0xb7c61c2eu, 0xf30c1a37u, 0xb0f76b2au},
      {0xa8b4cca1u, 0xb2295ab5u, 0x1caac177u, 0x0e116b5cu},
      {0x17994cfcu, 0xee86ce22u, 0x719f2626u, 0x87d67f21u},
      {0x94995a46u, 0xf6931a81u, 0xcf69b7e2u, 0x0da82d16u},
      {0x6360d8e5u, 0x7ae3a2a8u, 0xaf435416u, 0x61197722u},
      {0xcd326f06u, 0x3670190cu, 0xc5f3b0a3u, 0x9c83d75eu},
      {0xc7f48251u, 0xd2ccd7bfu, 0xd6dc4893u, 0x953a2032u},
      {0x7d157e9au, 0x73608e67u, 0x2c9c6e1eu, 0x34064d8du},
      {0x868db21cu, 0x2a8c6f5cu, 0x456eff16u, 0x67ab1250u},
      {0x80bc650bu, 0xaafc329du, 0x52c6dda6u, 0xdf506c8eu},
  };
  for (uint32_t kind = 0; kind < PRNG_KIND_COUNT; kind++) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    prng *gen = prng_create(kind, kSeed);
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(draw(gen, 4), std::vector<uint32_t>(expected[kind], expected[kind] + 4));
    prng_destroy(gen);
  }
}

TEST_F(Prng, SmallSeedGivesTheTextbookValues) {
  // Seed 1 makes the seeder's first output 1: kind 0 is then plain
  // xorshift32 from 1.
  prng *gen = prng_create(PRNG_KIND_XORSHIFT32, 1);
  EXPECT_EQ(draw(gen, 3), (std::vector<uint32_t>{270369u, 0x04080601u, 0x9dcca8c5u}));
  prng_destroy(gen);
  gen = prng_create(PRNG_KIND_XORSHIFT64, 1);
  EXPECT_EQ(draw(gen, 3), (std::vector<uint32_t>{0u, 0x00100480u, 0x00100081u}));
  prng_destroy(gen);
}

// The block kinds regenerate only after handing out a whole block, and
// WELL1024a and the eight-word kind wrap their index.
TEST_F(Prng, ContinuesAcrossBlockAndIndexWraps) {
  struct Case {
    uint32_t kind;
    size_t from;
    uint32_t values[4];
  } cases[] = {
      {PRNG_KIND_BLOCK4127, 4125, {0x9765cde2u, 0xdb416c2eu, 0xced01138u, 0xe28f75c5u}},
      {PRNG_KIND_BLOCK3, 6, {0x44c6e378u, 0xe43f3227u, 0x60bbc831u, 0x0f06ac3fu}},
      {PRNG_KIND_XORSHIFT256, 64, {0xb5f3083fu, 0x1fcb4b6du, 0x1c4eb25eu, 0xf3837785u}},
      {PRNG_KIND_WELL1024A, 64, {0x182324f8u, 0x27365dd9u, 0x754126a0u, 0x5f465402u}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    prng *gen = prng_create(c.kind, kSeed);
    std::vector<uint32_t> skipped(c.from);
    EXPECT_EQ(prng_fill(gen, skipped.data(), (uint32_t)c.from), c.from);
    EXPECT_EQ(draw(gen, 4), std::vector<uint32_t>(c.values, c.values + 4));
    prng_destroy(gen);
  }
}

TEST_F(Prng, SameSeedSameSequenceAndReseedRestarts) {
  for (uint32_t kind = 0; kind < PRNG_KIND_COUNT; kind++) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    prng *a = prng_create(kind, 42);
    prng *b = prng_create(kind, 42);
    prng *c = prng_create(kind, 43);
    std::vector<uint32_t> first = draw(a, 100);
    std::vector<uint32_t> filled(100);
    EXPECT_EQ(prng_fill(b, filled.data(), 100), 100u);
    EXPECT_EQ(filled, first);
    EXPECT_NE(draw(c, 100), first);
    prng_seed(c, 42);
    EXPECT_EQ(draw(c, 100), first);
    prng_destroy(a);
    prng_destroy(b);
    prng_destroy(c);
  }
}

TEST_F(Prng, ZeroSeedTakesTheClock) {
  prng *a = prng_create(PRNG_KIND_XORSHIFT128, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  prng *b = prng_create(PRNG_KIND_XORSHIFT128, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(draw(a, 8), draw(b, 8));
  prng_destroy(a);
  prng_destroy(b);
}

TEST_F(Prng, SaveAndLoadContinueTheSequence) {
  for (uint32_t kind = 0; kind < PRNG_KIND_COUNT; kind++) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    uint32_t size = kStateBytes[kind] + 8;
    prng *gen = prng_create(kind, kSeed + kind);
    draw(gen, 5000);  // past the first regeneration of every block kind but 11
    std::vector<uint8_t> block(size + 1);
    EXPECT_EQ(prng_save(gen, block.data() + 1, size - 1), 0);
    ASSERT_EQ(prng_save(gen, block.data() + 1, size), 1);  // unaligned on purpose
    std::vector<uint32_t> next = draw(gen, 300);

    prng *other = prng_create(kind, 7);
    EXPECT_EQ(prng_load(other, block.data() + 1, size - 1), 0);
    ASSERT_EQ(prng_load(other, block.data() + 1, size), 1);
    EXPECT_EQ(draw(other, 300), next);
    ASSERT_EQ(prng_load(gen, block.data() + 1, size), 1);
    EXPECT_EQ(draw(gen, 300), next);
    prng_destroy(gen);
    prng_destroy(other);
  }
}

TEST_F(Prng, LoadRefusesAnotherKindsBlock) {
  LogCapture log;
  prng *three = prng_create(PRNG_KIND_XORSHIFT128, kSeed);
  prng *four = prng_create(PRNG_KIND_XORSHIFT160, kSeed);
  uint8_t block[16512 + 8];
  ASSERT_EQ(prng_save(three, block, 16 + 8), 1);
  EXPECT_EQ(prng_load(four, block, sizeof block), 0);
  EXPECT_EQ(log.count("W:prng: 4/3"), 1u);
  prng *fresh = prng_create(PRNG_KIND_XORSHIFT160, kSeed);
  EXPECT_EQ(draw(four, 10), draw(fresh, 10));
  prng_destroy(three);
  prng_destroy(four);
  prng_destroy(fresh);
}

TEST_F(Prng, SavedBlockKeepsOnlyTheStampInClear) {
  prng *gen = prng_create(PRNG_KIND_XORSHIFT64, kSeed);
  uint32_t block[4];
  ASSERT_EQ(prng_save(gen, block, sizeof block), 1);
  // For kind 1 the stamp (the seeder's third output) is also its first value.
  EXPECT_EQ(block[1], 0xcaec9827u);
  EXPECT_NE(block[0], (uint32_t)PRNG_KIND_XORSHIFT64);
  prng_destroy(gen);
}

// A damaged block that still names the right kind may carry any index.
TEST_F(Prng, LoadedIndexOutOfRangeStaysInsideTheState) {
  const uint32_t kinds[] = {PRNG_KIND_XORSHIFT256, PRNG_KIND_WELL1024A, PRNG_KIND_BLOCK17};
  for (uint32_t kind : kinds) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    prng *gen = prng_create(kind, kSeed);
    std::vector<uint32_t> block(kStateBytes[kind] / 4 + 2);
    ASSERT_EQ(prng_save(gen, block.data(), (uint32_t)block.size() * 4), 1);
    block.back() ^= 0x80000040u;
    ASSERT_EQ(prng_load(gen, block.data(), (uint32_t)block.size() * 4), 1);
    draw(gen, 200);
    prng_destroy(gen);
  }
}

TEST_F(Prng, ArgumentChecks) {
  LogCapture log;
  EXPECT_EQ(prng_create(PRNG_KIND_COUNT, 1), nullptr);
  EXPECT_EQ(log.count("W:prng: cannot operator '12'"), 1u);
  uint32_t values[2] = {};
  uint8_t block[64];
  EXPECT_EQ(prng_next(nullptr), 0u);
  EXPECT_EQ(prng_fill(nullptr, values, 2), 0u);
  EXPECT_EQ(prng_save(nullptr, block, sizeof block), 0);
  EXPECT_EQ(prng_load(nullptr, block, sizeof block), 0);
  prng_seed(nullptr, 1);
  prng_destroy(nullptr);
  prng *gen = prng_create(PRNG_KIND_XORSHIFT32, 1);
  EXPECT_EQ(prng_fill(gen, nullptr, 2), 0u);
  EXPECT_EQ(prng_save(gen, nullptr, 64), 0);
  EXPECT_EQ(prng_load(gen, nullptr, 64), 0);
  prng_destroy(gen);
}

TEST(PrngStd, DefaultSeedAndReferenceValues) {
  prng_std a = {}, b = {};
  EXPECT_EQ(prng_std_seed(&a, 0), 0u);
  EXPECT_EQ(prng_std_seed(&b, PRNG_STD_DEFAULT_SEED), 0u);
  uint32_t a1 = prng_std_next(&a), a2 = prng_std_next(&a);
  EXPECT_EQ(a1, prng_std_next(&b));
  EXPECT_EQ(a2, prng_std_next(&b));
  EXPECT_EQ(a1, 0x000a1bc7u);
  EXPECT_EQ(a2, 0x7a7bb723u);

  EXPECT_EQ(prng_std_seed(&a, 1), PRNG_STD_DEFAULT_SEED);
  EXPECT_EQ(prng_std_next(&a), 0u);
  EXPECT_EQ(prng_std_next(&a), 0x00080240u);
  for (int i = 0; i < 1000; i++) EXPECT_LT(prng_std_next(&a), 0x80000000u);
}

}  // namespace
