// The server time over the partner board as the cabinet links it: the
// cabinet's own seconds while the board knows no time, then the board's,
// whose offset is learnt once and kept.
#include <gtest/gtest.h>

#include <cstdint>

#include "MirtINTR.h"
#include "board-sim-client.h"
#include "device-mirtintr.h"
#include "kzm-test-core.h"
#include "kzm-time.h"
#include "ovm-serv.h"

namespace {

int64_t LocalSeconds() { return (uint32_t)(kzm_time_clock_get(0) / 1000); }

TEST(ServerTimeTest, TheCabinetsSecondsUntilTheBoardKnowsTheTimeThenTheBoardsOffsetKept) {
  kzm_test::booted_core core{32u << 20};
  // No board yet: the cabinet's own seconds.
  int64_t before = LocalSeconds();
  int64_t unknown = OvmServ::GetServerTime();
  EXPECT_GE(unknown, before);
  EXPECT_LE(unknown, LocalSeconds());

  // The board's time is 1000 ms, far from the cabinet's clock.
  mirt_test::BoardSim sim("ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\n");
  MirtINTRDevice device;
  ASSERT_TRUE(device.Init());
  ASSERT_EQ(device.StartLink(), 0);
  int linked = -1;
  ASSERT_TRUE(mirt_test::WaitFor([&] { return (linked = device.PollLink()) != -1; }));
  ASSERT_EQ(linked, 0);
  ASSERT_TRUE(mirt_test::WaitFor([&] {
    device.Update();
    return GetGMT() >= 0;
  }));
  int64_t board = GetGMT();
  int64_t learnt = OvmServ::GetServerTime();
  int64_t learnt_local = LocalSeconds();
  EXPECT_GE(learnt, board);
  EXPECT_LE(learnt, board + 1);

  // From now on the cabinet's clock moves it, whatever the board says.
  ReleaseInstance();
  EXPECT_LT(GetGMT(), 0);
  int64_t later = OvmServ::GetServerTime();
  EXPECT_GE(later - learnt, LocalSeconds() - learnt_local - 1);
  EXPECT_LE(later - learnt, LocalSeconds() - learnt_local + 1);
  EXPECT_LT(later, before);
}

}  // namespace
