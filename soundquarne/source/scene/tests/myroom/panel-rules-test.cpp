// The my room's rules that need no screen: the panel row, the cursor's
// steps over panels that cannot be chosen, the shop's days, the texts,
// the attach without a work object and the authentication's return states.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "scene-myroom.h"

namespace {

// The row is compared in order, since a panel's position in it is what the cursor moves over. The
// shop is appended last, so play, crew and appeal card keep positions 0 to 2 with or without it.
TEST(MyRoomPanels, TheShopPanelComesOnlyWithTheFestivalShop) {
  EXPECT_EQ(BuildMyRoomPanelKinds(false), (std::vector<int32_t>{kPanelPlay, kPanelCrew, kPanelAppealCard}));
  EXPECT_EQ(BuildMyRoomPanelKinds(true),
            (std::vector<int32_t>{kPanelPlay, kPanelCrew, kPanelAppealCard, kPanelShop}));
}

struct CursorCase {
  const char *name;
  std::vector<int32_t> states;
  int32_t step;
  std::vector<int32_t> visits;  // from panel 0, one step each
};

TEST(MyRoomPanels, TheCursorWrapsAndPassesOverPanelsThatCannotBeChosen) {
  const std::vector<CursorCase> cases = {
      {"three panels to the right", {0, 0, 0}, 1, {1, 2, 0}},
      {"three panels to the left", {0, 0, 0}, -1, {2, 1, 0}},
      {"a sold-out shop to the right", {0, 0, 0, kPanelSoldOut}, 1, {1, 2, 0}},
      {"a sold-out shop to the left", {0, 0, 0, kPanelSoldOut}, -1, {2, 1, 0}},
      {"a closed shop", {0, 0, 0, kPanelUnavailable}, -1, {2, 1, 0}},
      {"an open shop", {0, 0, 0, 0}, -1, {3, 2, 1, 0}},
  };
  for (const CursorCase &c : cases) {
    int32_t cursor = 0;
    std::vector<int32_t> visits;
    // Each step starts where the last one landed, so a case checks a whole tour. With a sold-out
    // shop at 3, a step of -1 from 0 wraps to 3, finds it closed to choice and goes on to 2.
    for (size_t n = 0; n < c.visits.size(); ++n) {
      cursor = StepMyRoomCursor(cursor, c.step, c.states.data(), static_cast<int32_t>(c.states.size()));
      visits.push_back(cursor);
    }
    EXPECT_EQ(visits, c.visits) << c.name;
  }
  const int32_t states[] = {0, 0, 0};
  EXPECT_EQ(StepMyRoomCursor(1, 0, states, 3), 1) << "no turn, no move";
}

TEST(MyRoomPanels, TheShopDaysEndOnTheLastWholeDay) {
  // timegm below reads its fields as UTC. With the process's zone pinned to UTC as well, a
  // conversion through local time gives the same calendar days on any machine.
  setenv("TZ", "UTC", 1);
  tzset();
  std::tm start = {};
  start.tm_year = 2027 - 1900;
  start.tm_mon = 2;
  start.tm_mday = 1;
  std::tm end = start;
  // The end is midnight at the start of the 8th, a moment at which no part of that day has passed,
  // so the last day shown is the 7th.
  end.tm_mday = 8;
  char days[32];
  FormatShopDays(static_cast<uint32_t>(timegm(&start)), static_cast<uint32_t>(timegm(&end)), days, sizeof days);
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, \x60
  // would swallow the "03" of the month.
  EXPECT_STREQ(days, "03.01\x81\x60" "03.07");  // "～" in code page 932
}

TEST(MyRoomPanels, TheShopHasItsFixedTextAndOtherKindsNone) {
  // "LIVE ENERGYを" with "を" in code page 932.
  EXPECT_NE(std::string(GetMyRoomPanelText(kPanelShop)).find("LIVE ENERGY\x82\xf0"), std::string::npos);
  // A kind without a text gives an empty string and not a null pointer, which EXPECT_STREQ would
  // tell apart from "".
  EXPECT_STREQ(GetMyRoomPanelText(3), "");
  EXPECT_STREQ(GetMyRoomPanelText(7), "");
}

TEST(MyRoomScene, NoWorkObjectFailsTheAttach) {
  CMyRoomScene scene;
  EXPECT_FALSE(scene.OnAttachScene(0));
}

// In these cases a pair is open just while its first value is nonzero and its second is still 0:
// {1, 0} waits, {1, 1} has ended, and {0, 7} never had a login to wait for.
TEST(CardEntryAuthReturns, TheLoginPairIsSettledWithoutALoginOrOnceItEnded) {
  struct PairCase {
    int32_t pair[2];
    bool settled;
  };
  const PairCase cases[] = {{{0, 0}, true}, {{0, 7}, true}, {{1, 1}, true}, {{1, 0}, false}, {{2, 0}, false}};
  for (const PairCase &c : cases)
    EXPECT_EQ(IsLoginPairSettled(c.pair), c.settled) << c.pair[0] << ", " << c.pair[1];
}

// Stands in for a scene: the return states need no more of their argument than a FinishScene that
// takes the value. Keeping the values in a list also shows a state that finishes twice or not at
// all.
struct ReturningScene {
  void FinishScene(intptr_t data) { returned.push_back(data); }
  std::vector<intptr_t> returned;
};

TEST(CardEntryAuthReturns, EachReturnStateEndsTheSceneWithItsValue) {
  ReturningScene scene;
  CardEntryAuthReturn0(&scene);
  CardEntryAuthReturn1(&scene);
  EXPECT_EQ(scene.returned, (std::vector<intptr_t>{0, 1}));
}

}  // namespace
