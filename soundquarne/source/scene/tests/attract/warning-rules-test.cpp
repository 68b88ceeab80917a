// The warning scene's plain rules: the maker logo of the partner's clock,
// the identification texts' one offer, and what a frame's input ends.
#include <gtest/gtest.h>

#include "app-shutter.h"
#include "attract/warning-rules.h"

namespace {

// Checks the warning scene's decisions without the scene itself. The logo and the input decision
// are plain functions tested by table, while IdTextsOffer has state: Attach makes the offer, Step
// counts its frames and says whether the texts still show, and Detach ends it.
constexpr int32_t kShutterOpening = 4;

// 1585699200 is midnight UTC on 1 April 2020, so the second before it is the last that shows the
// logo. The other two rows use that same second, which leaves the marker or the connection as the
// only reason to hide it.
TEST(WarningRulesTest, TheAnniversaryLogoEndsAtAprilTheFirst2020) {
  const struct {
    bool marker, connected;
    int64_t gmt;
    bool shown;
  } cases[] = {
      {true, true, 1585699199, true}, {true, true, 1585699200, false}, {false, true, 1585699199, false},
      {true, false, 1585699199, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(IsAnniversaryLogoShown(c.marker, c.connected, c.gmt), c.shown) << c.marker << c.connected << c.gmt;
}

TEST(WarningRulesTest, TheIdentificationTextsOnlyOnTheFirstWarningWithStartHeldAndGoneAtStart) {
  IdTextsOffer offer;
  ASSERT_TRUE(offer.Attach(true));
  for (int frame = 1; frame < 10; ++frame) ASSERT_TRUE(offer.Step(false)) << frame;
  EXPECT_FALSE(offer.Step(true)) << "START hides them at once";
  offer.Detach();
  EXPECT_FALSE(offer.Attach(true)) << "a later warning, START held";
  EXPECT_FALSE(offer.IsShown());

  IdTextsOffer untouched;
  ASSERT_TRUE(untouched.Attach(true));
  // 1199 steps keep the texts up, and the next one, the 1200th, takes them away.
  for (int frame = 1; frame < 1200; ++frame) ASSERT_TRUE(untouched.Step(false)) << frame;
  EXPECT_FALSE(untouched.Step(false)) << "1200 frames at most";

  IdTextsOffer notHeld;
  // An Attach without START held uses up the offer as well.
  EXPECT_FALSE(notHeld.Attach(false));
  notHeld.Detach();
  EXPECT_FALSE(notHeld.Attach(true)) << "the offer was the first warning's";
}

// The lamps light when play is allowed, the first logo is over and the credit is enough or play is
// free; the shutter doesn't matter to them. START, button 1 or a coin act only with the shutter
// open and the credit there, and in free play a coin starts nothing. A card needs no credit, only
// an open shutter and permission to play.
TEST(WarningRulesTest, WhatAFramesInputEnds) {
  constexpr int32_t kOpen = kShutterOpen, kOpening = kShutterOpening;
  using enum WarningAction;
  const struct {
    const char *name;
    // play allowed, first logo pending, shutter, card, START, button 1,
    // coin seen, free play, shortfall
    WarningInput input;
    WarningAction action;
    bool lamps;
  } cases[] = {
      {"paid, nothing pressed", {true, false, kOpen, false, false, false, false, false, 0}, kNone, true},
      {"a coin in the first maker logo", {true, true, kOpen, false, false, false, true, false, 0}, kNone, false},
      {"a coin after it", {true, false, kOpen, false, false, false, true, false, 0}, kStartOut, true},
      {"START, paid", {true, false, kOpen, false, true, false, false, false, 0}, kStartOut, true},
      {"button 1 held, paid", {true, false, kOpen, false, false, true, false, false, 0}, kStartOut, true},
      {"START and a coin, a credit short", {true, false, kOpen, false, true, false, true, false, 1}, kNone, false},
      {"START in free play", {true, false, kOpen, false, true, false, false, true, 1}, kStartOut, true},
      {"a coin in free play", {true, false, kOpen, false, false, false, true, true, 0}, kNone, true},
      {"START while the shutter opens", {true, false, kOpening, false, true, false, false, false, 0}, kNone, true},
      {"a card", {true, false, kOpen, true, false, false, false, false, 1}, kCloseForCardEntry, false},
      {"a card while the shutter opens", {true, false, kOpening, true, false, false, false, false, 1}, kNone, false},
      {"a card, play forbidden", {false, false, kOpen, true, false, false, false, false, 0}, kNone, false},
  };
  for (const auto &c : cases) {
    const WarningDecision decision = DecideWarningInput(c.input);
    EXPECT_EQ(decision.action, c.action) << c.name;
    EXPECT_EQ(decision.creditLamps, c.lamps) << c.name;
  }
}

}  // namespace
