// The station's arithmetic: the menu's cursor and ticker, the balance
// digits, the visit limit, the gacha's counts and what it reports, the
// draw's row and lent seconds.
#include <gtest/gtest.h>

#include "scene-station.h"

namespace {

// The entries are 0 to 2, and 1 is the policy break. When it is not offered, a step that would
// land on it goes one further, so 0 leads to 2 in both directions. An entry outside the range,
// such as 7 or -1, leads to 0.
TEST(StationMenuRules, TheCursorWrapsAndSkipsAPolicyBreakNotOffered) {
  struct Case {
    int32_t entry, direction;
    bool offered;
    int32_t next;
  } cases[] = {
      {0, 1, false, 2}, {2, 1, false, 0}, {2, -1, false, 0}, {0, -1, false, 2},
      {0, 1, true, 1},  {1, 1, true, 2},  {2, 1, true, 0},   {0, -1, true, 2},
      {7, 1, true, 0},  {-1, 1, false, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(StationNextEntry(c.entry, c.direction, c.offered), c.next)
        << c.entry << " " << c.direction << " " << c.offered;
}

TEST(StationMenuRules, TheTickerStandsStillThenSlidesAndFxStartsTheSlide) {
  // One message never moves: the counter does not advance with one.
  EXPECT_EQ(StationTickerAt(0, 1).currentX, 0);
  EXPECT_EQ(StationTickerAt(0, 1).incomingX, 800);
  // Each message takes 300 counts: it stands for 240 and slides out over 60. At 299 the old text
  // is already at -800, and at 300 the next message takes its place at 0. The incoming index
  // wraps, so at 600 message 2 is followed by 0.
  struct Case {
    int32_t counter, messages, current, incoming, currentX, incomingX;
  } cases[] = {
      {0, 3, 0, 1, 0, 800},       {240, 3, 0, 1, 0, 800},     {300, 3, 1, 2, 0, 800},
      {600, 3, 2, 0, 0, 800},     {299, 3, 0, 1, -800, 0},
  };
  for (const Case &c : cases) {
    const StationTickerFrame frame = StationTickerAt(c.counter, c.messages);
    EXPECT_EQ(frame.current, c.current) << c.counter;
    EXPECT_EQ(frame.incoming, c.incoming) << c.counter;
    EXPECT_EQ(frame.currentX, c.currentX) << c.counter;
    EXPECT_EQ(frame.incomingX, c.incomingX) << c.counter;
  }
  // The slide eases: it has moved, but not all the way, half-way through.
  const StationTickerFrame half = StationTickerAt(270, 2);
  // At 270 half of the slide's 60 counts are gone. An even slide would be at exactly -400, so
  // being past it shows that the slide is fast at first. The two texts stay 800 apart all the way,
  // which keeps them from overlapping.
  EXPECT_LT(half.currentX, -400);
  EXPECT_GT(half.currentX, -800);
  EXPECT_EQ(half.incomingX - half.currentX, 800);

  EXPECT_EQ(StationTickerAfterFx(10), 240);    // standing: the slide starts now
  // The counter goes on to the slide of the next message, 300 + 240, instead of back to 240, which
  // would show the same slide twice.
  EXPECT_EQ(StationTickerAfterFx(299), 540);   // nearly gone: the next slide starts
  EXPECT_EQ(StationTickerAfterFx(250), 250);   // sliding: kept
}

TEST(StationMenuRules, BalancesShowSevenDigits) {
  // The value is taken as 64 bits, so that 4294967295 reaches the cap of 9999999 as a large number
  // and does not turn negative and show as 0.
  for (auto [value, shown] : {std::pair<int64_t, int32_t>{10000000, 9999999}, {-5, 0}, {1234, 1234},
                              {9999999, 9999999}, {4294967295LL, 9999999}})
    EXPECT_EQ(StationShownBalance(value), shown) << value;
}

// Both conditions have to hold: fewer than five visits and at least one second left.
TEST(StationMenuRules, TheFifthVisitOrNoTimeLeftEndsTheStation) {
  EXPECT_TRUE(StationCanReturnToMenu(1, 20));
  EXPECT_TRUE(StationCanReturnToMenu(4, 1));
  EXPECT_FALSE(StationCanReturnToMenu(5, 20));
  EXPECT_FALSE(StationCanReturnToMenu(2, 0));
  EXPECT_TRUE(StationCanReturnToMenu(4, 99));  // the event mode's fixed 99
}

// The parameter counts only when the event is on and the parameter is present. Values from 1 are
// used as they are, up to 29 draws, so 30 gives 29. With 0 or 31 the parameter is taken as unset
// and the usual 10 applies.
TEST(StationGachaRules, TheEventParameterSetsTheMaximumWithinWhatAPurchaseTakes) {
  struct Case {
    bool on, has;
    int32_t parameter, draws;
  } cases[] = {
      {false, false, 0, 10}, {true, true, 0, 10}, {true, true, 31, 10}, {true, true, 1, 1},
      {true, true, 5, 5},    {true, true, 30, 29}, {true, false, 5, 10}, {false, true, 5, 10},
  };
  for (const Case &c : cases)
    EXPECT_EQ(StationMaxDrawsFor(c.on, c.has, c.parameter), c.draws) << c.on << c.has << " " << c.parameter;
}

TEST(StationGachaRules, TheLeftKnobKeepsTheCountWithinWhatThePacketsPay) {
  // The limit is the packets divided by the price, cut, and never above the maximum: 350 / 100
  // gives 3. A price of 0 must not be divided by and leaves the full maximum, and a negative
  // balance pays for nothing.
  EXPECT_EQ(StationDrawLimit(10, 350, 100), 3);
  EXPECT_EQ(StationDrawLimit(10, 99, 100), 0);  // short of one draw: count 0
  EXPECT_EQ(StationDrawLimit(10, 5000, 100), 10);
  EXPECT_EQ(StationDrawLimit(10, 0, 0), 10);  // free
  EXPECT_EQ(StationDrawLimit(10, -50, 100), 0);
  // The new count is held between 1 and the limit, so 2 - 4 ends on 1. A count outside the range
  // is brought back even when no step is reported: 5 with a limit of 3 becomes 3. With a limit of
  // 0 the count is 0.
  struct Case {
    int32_t count, delta, limit, after;
    bool taken;
  } cases[] = {
      {1, 1, 3, 2, true},   {3, 1, 3, 3, false},  {1, -1, 3, 1, false}, {2, -4, 3, 1, true},
      {0, 1, 3, 1, true},   {5, -1, 3, 3, false}, {2, 1, 0, 0, false},  {0, -1, 3, 1, false},
  };
  for (const Case &c : cases) {
    int32_t count = c.count;
    EXPECT_EQ(StationStepDrawCount(&count, c.delta, c.limit), c.taken) << c.count << " " << c.delta;
    EXPECT_EQ(count, c.after) << c.count << " " << c.delta;
  }
}

TEST(StationGachaRules, OnlyAPaidPurchaseReportsItsGeneratorAndARetryOffersTheSameCards) {
  // The kind is reported in state 2 alone; every other state gives -1, the same value as for no
  // generator.
  for (int32_t state : {0, 1, 3, 4}) EXPECT_EQ(StationSelectedKind(2, state), -1) << state;
  EXPECT_EQ(StationSelectedKind(2, 2), 2);
  EXPECT_EQ(StationSelectedKind(-1, 2), -1);
  // Cards are drawn anew after state 2 or when the generator differs from the last one. After a
  // refusal with the same generator the earlier cards are kept, so that retrying cannot be used to
  // get others.
  EXPECT_TRUE(StationDrawsAnew(2, 3, 3));   // after a paid one
  EXPECT_FALSE(StationDrawsAnew(3, 3, 3));  // a refused one, same generator
  EXPECT_FALSE(StationDrawsAnew(4, 3, 3));
  EXPECT_TRUE(StationDrawsAnew(4, 2, 3));   // another generator
}

TEST(StationDrawRules, TheRowSelectsTheMiddleAndBrowsingLendsSeconds) {
  for (auto [count, middle] : {std::pair{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {31, 15}})
    EXPECT_EQ(StationMiddleCard(count), middle) << count;
  // Five seconds left with three cards: browsing starts at 10, leaving
  // with 7 left restarts at 1.
  const int32_t lent = StationBrowseLent(3, 5);
  EXPECT_EQ(lent, 6);
  // The loan is taken off again when browsing ends, 7 - 6 leaving 1. It stops at 0 when less is
  // left than was lent, as with 2 and 6. A single card, or ten seconds still on the clock, needs
  // no loan.
  EXPECT_EQ(StationBrowsePayBack(7, lent), 1);
  EXPECT_EQ(StationBrowseLent(1, 5), 0);
  EXPECT_EQ(StationBrowseLent(3, 10), 0);
  EXPECT_EQ(StationBrowsePayBack(2, 6), 0);
}

// The numbers follow no formula: kind 3 has counter 74 between 10 and 11, and kind 4 jumps to
// packages 108 and 109. A new kind therefore needs its own entry.
TEST(StationDrawRules, EveryGeneratorKindHasItsPackagesAndCounter) {
  struct Case {
    int32_t kind, movies, variant, counter;
  } cases[] = {{0, 58, 59, 8}, {1, 60, 61, 9}, {2, 62, 63, 10}, {3, 64, 65, 74}, {4, 108, 109, 11}};
  for (const Case &c : cases) {
    int32_t movies = 0, variant = 0, counter = 0;
    ASSERT_TRUE(StationDrawPackages(c.kind, &movies, &variant, &counter));
    EXPECT_EQ(std::vector<int32_t>({movies, variant, counter}), std::vector<int32_t>({c.movies, c.variant, c.counter}));
  }
  // An unknown kind has to be refused before anything is written, as the outputs are null here.
  for (int32_t kind : {-1, 5}) EXPECT_FALSE(StationDrawPackages(kind, nullptr, nullptr, nullptr));
}

}  // namespace
