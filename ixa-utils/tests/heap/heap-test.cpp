// The heap front end over the host's memory callbacks.
#include <string.h>

#include "heap/ixau-heap.h"
#include "ixau-fixture.h"

namespace {

using HeapTest = IxauTest;

// The heap calls are driven through the fixture's host, which counts allocations and live blocks,
// keeps a log and can be told to fail its next allocation.
TEST_F(HeapTest, SizesBelowOneNeverReachTheHost) {
  size_t before = host.host_allocations();
  EXPECT_EQ(ixau_malloc(0), nullptr);
  EXPECT_TRUE(host.logged(2, "ixau_malloc size=0."));
  EXPECT_EQ(host.host_allocations(), before);
  void *block = ixau_malloc(8);
  size_t live = host.live_blocks();
  // Shrinking to zero frees the block and gives null, so `block` must not be freed again.
  EXPECT_EQ(ixau_realloc(block, 0), nullptr);
  EXPECT_EQ(host.live_blocks(), live - 1);
  ixau_free(nullptr);
}

TEST_F(HeapTest, StrdupPadsWithZeros) {
  char *copy = ixau_strdup("abcde");
  EXPECT_STREQ(copy, "abcde");
  // Five letters and the terminator take 6 bytes, rounded up to 8; bytes 5 to 7 must be zero.
  EXPECT_EQ(memcmp(copy + 5, "\0\0\0", 3), 0);  // 8 bytes in all
  ixau_free(copy);
  EXPECT_EQ(ixau_strdup(nullptr), nullptr);
}

TEST_F(HeapTest, HostFailureAndMissingSlotsStop) {
  host.fail_next_malloc = true;
  EXPECT_DEATH(ixau_malloc(16), "");
  host.fail_next_malloc = false;
  ixau_texture_callbacks bare = callbacks;
  bare.malloc_cb = nullptr;
  ixau_set_callbacks(&bare);
  EXPECT_DEATH(ixau_malloc(16), "");
  ixau_set_callbacks(&callbacks);
}

}  // namespace
