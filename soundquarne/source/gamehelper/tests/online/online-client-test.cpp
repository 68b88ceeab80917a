// The shop's location and the holiday calendar from the online client,
// booted with the platform core and answered by its scripted test peer on
// 127.0.0.1: a failed query is asked again, an answer is cached.
#include <gtest/gtest.h>

#include "gamedata-cabinet-setting.h"
#include "gamehelper-cabinet.h"
#include "kzm-std-number.h"
#include "ov3-control.h"
#include "ov3-fixture.h"
#include "services/facility-peer.h"

namespace {

class OnlineClientTest : public ov3test::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BootCore();
  }
  void TearDown() override {
    SetHolidayQuery(nullptr);
    CoreTest::TearDown();
  }
};

const char kFacilityBody[] =
    "<location><id __type=\"str\">OV004105</id><region __type=\"str\">JP-13</region>"
    "<regionjname __type=\"str\">TOKYO</regionjname></location>"
    "<calendar><year __type=\"s16\">2026</year>"
    "<holiday __type=\"s16\" __count=\"2\">40 100</holiday></calendar>";

TEST_F(OnlineClientTest, LocationAndHolidays) {
  CabinetQueryCache cache;
  EXPECT_STREQ(GetLocationId(&cache), "");  // no answer yet: empty, asked again
  char unread[8] = "x";
  EXPECT_EQ(GetLocationRegionName(unread, sizeof unread), -1);
  EXPECT_STREQ(unread, "");
  EXPECT_EQ(GetSpecialLocationKind(&cache), 0);

  ov3test::FacilityPeer facility;
  ASSERT_TRUE(facility.Serve(kFacilityBody));
  EXPECT_STREQ(GetLocationId(&cache), "OV004105");
  EXPECT_EQ(GetSpecialLocationKind(&cache), 1);
  char region[8] = {};
  EXPECT_GT(ov3_query(4, "location/region", region, sizeof region), 0);
  EXPECT_STREQ(region, "JP-13");
  // The player's card shows the region's name.
  char name[16] = {};
  EXPECT_EQ(GetLocationRegionName(name, sizeof name), 5);
  EXPECT_STREQ(name, "TOKYO");
  // A buffer of just the name and its terminator keeps the whole name.
  char exact[6] = {};
  EXPECT_EQ(GetLocationRegionName(exact, sizeof exact), 5);
  EXPECT_STREQ(exact, "TOKYO");
  char region_exact[6] = {};
  EXPECT_EQ(GetLocationRegion(region_exact, sizeof region_exact), 5);
  EXPECT_STREQ(region_exact, "JP-13");

  InstallOnlineHolidayQuery();
  CabinetVirtualCoinSettings vcoin;
  InitCabinetVirtualCoinSettings(&vcoin);
  vcoin.choices[kDayMapHoliday] = 2;
  std_tm day_100{};  // 2026-04-11, day 100 counting January 1 as 0
  day_100.year = 126;
  day_100.mon = 3;
  day_100.mday = 11;
  day_100.hour = 12;
  EXPECT_EQ(GetDayPatternIndex(vcoin, std_mktime(&day_100)), 2);
  day_100.mday = 12;
  EXPECT_EQ(GetDayPatternIndex(vcoin, std_mktime(&day_100)), 0);
}

}  // namespace
