// Without the online service in service and without the partner board's
// server connection (the store's booted core has neither), queued
// requests are not sent: each ends idle in its turn, one after another.
#include <gtest/gtest.h>

#include <vector>

#include "machine/request-machine.h"
#include "network-answers.h"
#include "ovm-serv.h"
#include "store/store-fixture.h"

namespace gamedata_test {
namespace {

class UnreachableServiceTest : public StoreTest {
 protected:
  void TearDown() override {
    network_testing::ClearRequests();
    StoreTest::TearDown();
  }
};

TEST_F(UnreachableServiceTest, EachQueuedRequestEndsIdleInItsTurnWithNothingSent) {
  OvmServ::Init();
  log_.Clear();
  const int32_t kinds[] = {OvmServ::kRequestLoad, OvmServ::kRequestLoadMusic, OvmServ::kRequestLoadRival,
                           OvmServ::kRequestHiscore};
  ASSERT_TRUE(OvmServ::StartLoad("E004010000000001"));
  ASSERT_TRUE(OvmServ::StartLoadMusic());
  ASSERT_TRUE(OvmServ::StartLoadRival());
  ASSERT_TRUE(OvmServ::StartHiscore());
  std::vector<int> ended_at(4, -1);
  for (int update = 1; update <= 20; ++update) {
    OvmServ::Update();
    for (size_t i = 0; i < 4; ++i)
      if (ended_at[i] < 0 && OvmServ::GetKindState(kinds[i]) != 1) {
        ended_at[i] = update;
        EXPECT_EQ(OvmServ::GetKindState(kinds[i]), OvmServ::kStateIdle) << OvmServ::KindName(kinds[i]);
      }
  }
  // Each takes two pump steps: its pop, then the refused begin.
  EXPECT_EQ(ended_at, (std::vector<int>{2, 4, 6, 8}));
  EXPECT_EQ(OvmServ::TotalRetries(), 0);
  // The transport logs every call it makes; none was made.
  EXPECT_EQ(log_.Count("WebRequest"), 0);
}

}  // namespace
}  // namespace gamedata_test
