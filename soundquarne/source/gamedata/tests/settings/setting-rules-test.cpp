// Keep-or-replace rules, cyclic steps, the schedule window and the
// settings object's defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "gamedata-cabinet-setting.h"
#include "gamedata-setting-rules.h"
#include "gamedata-value-rules.h"

namespace {

// Checks the rules behind the settings menus: keeping or replacing a value out of range, stepping
// through values in a circle, converting times, testing a daily time window and the defaults of a
// new settings object. Most rules are free functions and are run over small tables of inputs and
// expected results. The last test builds the whole settings object for two regions and reads its
// parts back.
TEST(SettingRulesTest, KeepOrReplace) {
  int32_t label = 2;  // a two-state item shows its default label
  // The bounds 0 and 2 admit 0 and 1. The 2 is outside, so the default 1 is stored, and false
  // reports the replacement.
  EXPECT_FALSE(KeepOrDefault(&label, 0, 2, 1));
  EXPECT_EQ(label, 1);
  // The upper bound is exclusive: with 0 and 13, a 13 becomes 12. The result is true when the
  // value was kept.
  struct {
    int32_t value, low, high, result;
    bool inside;
  } clamps[] = {{13, 0, 13, 12, false}, {-1, 0, 13, 0, false}, {5, 0, 13, 5, true},
                {11, 0, 11, 10, false}};
  for (auto c : clamps) {
    int32_t v = c.value;
    EXPECT_EQ(KeepOrClamp(&v, c.low, c.high), c.inside);
    EXPECT_EQ(v, c.result);
  }
  int32_t picked = 0;
  // False still comes with a usable value: 7 is outside, so the default 4 is stored.
  EXPECT_FALSE(PickInRangeOrDefault(7, 0, 5, 4, &picked));
  EXPECT_EQ(picked, 4);
}

TEST(SettingRulesTest, CyclicSteps) {
  // The third number is a count, not an upper bound: 20 with a count of 101 covers 20 to 120. A
  // count of 0 leaves the value as it is, so an empty range does no harm.
  struct {
    int32_t value, low, count, direction, result;
  } cases[] = {
      {0, 0, 13, kStepPrevious, 12}, {12, 0, 13, kStepNext, 0},   // coin ratio
      {1, 1, 100, kStepPrevious, 100}, {100, 1, 100, kStepNext, 1},  // plays per day
      {20, 20, 101, kStepPrevious, 120}, {120, 20, 101, kStepNext, 20},  // percentage
      {20, 20, 0, kStepNext, 20},                                 // n = 20
      {0, 0, 2, kStepNext, 1}, {1, 0, 2, kStepNext, 0},            // toggle
      {0, 0, 5, kStepPrevious, 4}, {100, 100, 21, kStepPrevious, 120},
      {0, 0, 3, kStepPrevious, 2}, {3, 0, 4, kStepNext, 0},
  };
  for (auto c : cases)
    EXPECT_EQ(StepInRange(c.value, c.low, c.count, c.direction), c.result)
        << c.value << " in " << c.low << "+" << c.count;
  // Tens run from 10 to 100 and wrap at both ends, so 0 is never shown.
  EXPECT_EQ(StepByTens(100, kStepNext), 10);
  EXPECT_EQ(StepByTens(10, kStepPrevious), 100);
  EXPECT_EQ(StepByTens(50, kStepNext), 60);
  // The count is the exclusive end minus the low value: 10 - 3 = 7 values, 3 to 9.
  EXPECT_EQ(StepInRange(3, 3, 10 - 3, kStepPrevious), 9);
  EXPECT_EQ(StepInRange(9, 3, 10 - 3, kStepNext), 3);
  EXPECT_EQ(RaiseToLowestCredit(1, 4), 4);
  // The result is also held to 10 at the top.
  EXPECT_EQ(RaiseToLowestCredit(14, 4), 10);
}

TEST(SettingRulesTest, StartCreditsRaiseTheOtherStarts) {
  CabinetCoinSettings coin;
  InitCabinetCoinSettings(&coin, kSoftRegionJ);
  coin.startCredits = 5;
  // One start above the limit and one between start and limit: 12 is cut to 10, while 7 is already
  // above 5 and stays.
  coin.blasterStartCredits = 12;
  coin.paradiseStartCredits = 7;
  RaiseCreditsToStart(&coin);
  EXPECT_EQ(coin.standardStartCredits, 5);
  EXPECT_EQ(coin.blasterStartCredits, 10);
  EXPECT_EQ(coin.paradiseStartCredits, 7);
  EXPECT_EQ(coin.premiumOptionCredits, 0);  // not a start item
}

TEST(SettingRulesTest, TimeConversions) {
  int32_t h = -1, m = -1;
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the 5 seconds are dropped, not rounded.
  SecondsAsHoursMinutes(3725, &h, &m);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(m, 2);
  SecondsAsHoursMinutes(59, &h, &m);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(m, 0);
  SecondsAsHoursMinutes(7200, nullptr, &m);
  EXPECT_EQ(m, 0);
  MinutesAsHoursMinutes(125, &h, &m);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(m, 5);
  EXPECT_EQ(HoursMinutesAsSeconds(1, 2), 3720);
  EXPECT_EQ(HoursMinutesAsMinutes(1, 2), 62);
}

TEST(SettingRulesTest, ScheduleWindow) {
  // Start and end are minutes of the day. 1320 to 120 runs from 22:00 over midnight to 02:00, so
  // 23:00 and 01:00 are inside and 03:00 is not. The start is inclusive and the end exclusive:
  // with 420 to 660, 07:00 is inside and 11:00 is outside.
  struct {
    int32_t start, end, hours, minutes;
    bool inside;
  } cases[] = {
      {1320, 120, 1, 0, true},  {1320, 120, 23, 0, true}, {1320, 120, 3, 0, false},
      {240, 360, 4, 30, true},  {240, 360, 5, 30, false}, {420, 660, 7, 0, true},
      {420, 660, 11, 0, false},
  };
  for (auto c : cases)
    EXPECT_EQ(IsInScheduleWindow(c.start, c.end, c.hours, c.minutes), c.inside)
        << c.start << "-" << c.end << " at " << c.hours << ":" << c.minutes;
}

TEST(SettingRulesTest, ConstructorDefaultsByRegion) {
  for (int32_t region : {(int32_t)kSoftRegionJ, 2}) {
    SCOPED_TRACE(region);
    auto settings = std::make_unique<CCabinetSettingGameData>(region);
    const CabinetVirtualCoinSettings *vcoin = settings->GetVirtualCoinSettings();
    for (const VirtualCoinScheduleEntry &e : vcoin->entries) {
      // Compared as raw memory, so the order of the fields in the entry matters as well as their
      // values.
      const int32_t expected[8] = {100, 1, 0, 10, 10, 420, 660, 100};
      EXPECT_EQ(std::memcmp(&e, expected, sizeof expected), 0);
    }
    for (int32_t choice : vcoin->choices) EXPECT_EQ(choice, 0);
    EXPECT_EQ(settings->GetTaxSettings()->revision, 0);
    EXPECT_EQ(settings->GetTaxSettings()->mode, 1);
    const CabinetEcoSettings *eco = settings->GetEcoSettings();
    for (const CabinetEcoPattern &p : eco->patterns) {
      EXPECT_EQ(p.part1Start, 0);
      // 1440 minutes are 24 hours, so both parts cover the full day by default.
      EXPECT_EQ(p.part1End, 1440);
      EXPECT_EQ(p.part2Start, 0);
      EXPECT_EQ(p.part2End, 1440);
    }
    // The one default in this test that depends on the region.
    for (int32_t day : eco->weekly) EXPECT_EQ(day, region == kSoftRegionJ ? 0 : 2);
    EXPECT_EQ(settings->GetPrinterSettings()->purchaseLimitCode, 4);
  }
  // This state lives outside the settings objects. Constructing them neither sets a price nor
  // links their settings to it.
  EXPECT_EQ(GetVirtualCoinPriceState()->currentPrice, 0);
  EXPECT_EQ(GetVirtualCoinPriceState()->settings, nullptr);
}

}  // namespace
