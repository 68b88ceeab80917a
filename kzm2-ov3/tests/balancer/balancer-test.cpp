// Access-time balancer: slot rules on a test clock, flags, cycle checks
// and the per-cabinet offset.
#include <gtest/gtest.h>

#include <atomic>

#include "balancer.h"
#include "kzm-time.h"
#include "ov3-fixture.h"
#include "time/time-boot.h"

namespace ov3test {
namespace {

std::atomic<uint64_t> g_now_ms{0};
uint64_t test_clock() { return g_now_ms.load(); }

// A name digest word of 14600 gives offset (14600 * 180) >> 16 = 40 in a
// 180-second cycle.
constexpr uint16_t kHashForOffset40 = 14600;

class BalancerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BootCore();
    kzm_time_set_clock_func(1, test_clock);
    At(1000);
  }
  void TearDown() override {
    kzm_time_set_clock_func(1, nullptr);
    ov3_balancer2_seed_store(0);
    CoreTest::TearDown();
  }
  static void At(uint32_t seconds) { g_now_ms = (uint64_t)seconds * 1000; }
  // A 180-second balancer whose offset is 40, whatever the name's digest.
  static ov3_balancer2 *Offset40(bool next_slot, bool start) {
    ov3_balancer2_seed_store(ov3_balancer2_digest_word("pkglist") ^ kHashForOffset40);
    ov3_balancer2 *b = ov3_balancer2_new("pkglist", 180, next_slot, start);
    EXPECT_EQ(ov3_balancer2_offset(b), 40);
    return b;
  }
};

struct access_case {
  const char *what;
  bool next_slot;
  uint32_t accessed_at;
  uint32_t next;
};

TEST_F(BalancerTest, NextAccessAfterAnAccessFollowsTheFlag) {
  const access_case cases[] = {
      {"spaced, far enough from the slot after", false, 1125, 1300},
      {"spaced, the slot after is too close", false, 1200, 1480},
      {"next slot, whatever the distance", true, 1200, 1300},
      {"next slot, exactly on a slot point", true, 1300, 1480},
  };
  for (const access_case &c : cases) {
    SCOPED_TRACE(c.what);
    At(1000);
    ov3_balancer2 *b = Offset40(c.next_slot, false);
    EXPECT_EQ(ov3_balancer2_next_time(b), 1120u);
    At(c.accessed_at);
    ov3_balancer2_notify_accessed(b);
    EXPECT_EQ(ov3_balancer2_next_time(b), c.next);
    ov3_balancer2_delete(b);
  }
}

TEST_F(BalancerTest, FirstAccessIsTheNextSlotPointAndDueThen) {
  ov3_balancer2 *b = Offset40(false, false);
  EXPECT_EQ(ov3_balancer2_next_time(b), 1120u);
  EXPECT_FALSE(ov3_balancer2_is_due(b));
  At(1119);
  EXPECT_EQ(ov3_balancer2_wait_ms(b), 1000u);
  At(1120);
  EXPECT_TRUE(ov3_balancer2_is_due(b));
  EXPECT_EQ(ov3_balancer2_wait_ms(b), 0u);
  At(1500);
  EXPECT_TRUE(ov3_balancer2_is_due(b));
  EXPECT_EQ(ov3_balancer2_wait_ms(b), 0u);
  ov3_balancer2_delete(b);
}

TEST_F(BalancerTest, StartFlagMakesTheFirstAccessDueAtOnceOnly) {
  ov3_balancer2 *b = Offset40(false, true);
  EXPECT_TRUE(ov3_balancer2_is_due(b));
  EXPECT_EQ(ov3_balancer2_wait_ms(b), 0u);
  At(1010);
  ov3_balancer2_notify_accessed(b);
  EXPECT_FALSE(ov3_balancer2_is_due(b));
  EXPECT_EQ(ov3_balancer2_next_time(b), 1300u);  // 1120 is only 110 s away
  ov3_balancer2_delete(b);
}

TEST_F(BalancerTest, NonPositiveCycleIsReplacedOrRefused) {
  ov3_balancer2 *b = ov3_balancer2_new("pkglist-download-all-check", 0, false, false);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(has_line("ov3_balancer2_new: cycle should be >0. (0)"));
  EXPECT_EQ(ov3_balancer2_cycle(b), 3600);
  EXPECT_LT(ov3_balancer2_offset(b), 3600);

  ov3_balancer2_set_cycle(b, 10);
  uint32_t next = ov3_balancer2_next_time(b);
  EXPECT_EQ(ov3_balancer2_cycle(b), 10);
  EXPECT_GT(next, 1000u);
  EXPECT_LE(next, 1010u);
  EXPECT_EQ((next - (uint32_t)ov3_balancer2_offset(b)) % 10, 0u);

  for (int32_t bad : {0, -5}) {
    clear_log();
    ov3_balancer2_set_cycle(b, bad);
    EXPECT_TRUE(has_line("ov3_balancer2_set_cycle: cycle should be >0. (" + std::to_string(bad) + ")"));
    EXPECT_EQ(ov3_balancer2_cycle(b), 10);
    EXPECT_EQ(ov3_balancer2_next_time(b), next);
  }
  ov3_balancer2_delete(b);
}

TEST_F(BalancerTest, CycleChangeMovesTheOffsetAndTheNextAccess) {
  ov3_balancer2 *b = Offset40(false, false);
  ov3_balancer2_set_cycle(b, 1800);
  EXPECT_EQ(ov3_balancer2_offset(b), (int32_t)(((uint32_t)kHashForOffset40 * 1800) >> 16));
  EXPECT_EQ(ov3_balancer2_next_time(b), 401u + 1800u);  // first slot point after 1000
  ov3_balancer2_delete(b);
}

TEST_F(BalancerTest, OffsetDependsOnNameAndSeedOnly) {
  auto offset_of = [](const char *name, uint16_t seed) {
    ov3_balancer2_seed_store(seed);
    ov3_balancer2 *b = ov3_balancer2_new(name, 1800, false, false);
    int32_t offset = ov3_balancer2_offset(b);
    ov3_balancer2_delete(b);
    return offset;
  };
  uint16_t cabinet_a = ov3_balancer2_digest_word("ABCD0000000000000001");
  uint16_t cabinet_b = ov3_balancer2_digest_word("ABCD0000000000000002");
  ASSERT_NE(cabinet_a, cabinet_b);
  const char *name = "pkglist-download-all-progress";
  EXPECT_EQ(offset_of(name, cabinet_a), offset_of(name, cabinet_a));
  EXPECT_NE(offset_of(name, cabinet_a), offset_of(name, cabinet_b));
  for (uint16_t seed : {cabinet_a, cabinet_b}) {
    int32_t offset = offset_of(name, seed);
    EXPECT_GE(offset, 0);
    EXPECT_LT(offset, 1800);
  }
}

TEST_F(BalancerTest, DigestWordIsTheFoldOfTheLittleEndianWords) {
  // MD5("") = d41d8cd98f00b204e9800998ecf8427e.
  EXPECT_EQ(ov3_balancer2_digest_word(""), 0x5e2b);
}

}  // namespace
}  // namespace ov3test
