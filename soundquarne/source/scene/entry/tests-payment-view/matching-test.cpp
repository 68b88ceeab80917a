// The matching panel's plates: when each letter of a name and the badge
// appear, a plate emptied and filled again, and the fade of the closing
// frame, on the recording device over the content's manifests.
#include <string>

#include "entry-matching.h"
#include "support/entry-fixture.h"

namespace {

constexpr int32_t kMatchingPriority = 45;

TEST(MatchingPlateTest, AnEightLetterNamesLettersAndTheBadgeAppearInTurn) {
  const char name[] = "ABCDEFGH";
  for (int32_t letter = 0; letter < kMatchingLetters; ++letter) {
    // Letters start four frames apart: letter 0 at age 1, letter 1 at age 5 and letter 7 at age
    // 29.
    const int32_t first = 4 * letter + 1;
    EXPECT_FALSE(GetMatchingLetter(name, letter, first - 1, 0).shown) << letter;
    const MatchingLetter appearing = GetMatchingLetter(name, letter, first, 0);
    EXPECT_TRUE(appearing.shown) << letter;
    EXPECT_TRUE(appearing.scrambled) << "a pool glyph first";
    EXPECT_EQ(appearing.alpha, 50);
    EXPECT_FLOAT_EQ(appearing.scale, 1.0f / 16);
    // Sixteen frames after it appears a letter has its own glyph, full alpha and full size, up
    // from alpha 50 and a sixteenth of the size.
    const MatchingLetter settled = GetMatchingLetter(name, letter, first + 16, 0);
    EXPECT_FALSE(settled.scrambled);
    EXPECT_EQ(settled.glyph, name[letter]);
    EXPECT_EQ(settled.alpha, 100);
    EXPECT_FLOAT_EQ(settled.scale, 1.0f);
  }
  EXPECT_TRUE(GetMatchingLetter(name, 7, 29, 0).shown) << "the last letter at age 29";
  EXPECT_FALSE(GetMatchingLetter("AB", 2, 100, 0).shown) << "no letter past the name";
  // The badge gains 6 a frame after age 10: 6 at age 11 and 96 at age 26. Age 27 would give 102
  // and is held at 100; a fade of 50 halves that.
  const struct {
    int32_t age, fade, alpha;
  } badges[] = {{10, 100, 0}, {11, 100, 6}, {26, 100, 96}, {27, 100, 100}, {40, 100, 100}, {27, 50, 50}};
  for (const auto &badge : badges) EXPECT_EQ(GetMatchingBadgeAlpha(badge.age, badge.fade), badge.alpha) << badge.age;
  // Characters without a glyph of their own, such as a small letter or a byte above 127, fall back
  // to the blank sprite.
  EXPECT_STREQ(GetMatchingGlyphSprite('a'), "moji_sp");
  EXPECT_STREQ(GetMatchingGlyphSprite('\x80'), "moji_sp");
  EXPECT_STRNE(GetMatchingGlyphSprite('A'), GetMatchingGlyphSprite('B'));
}

class MatchingPanelTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ASSERT_TRUE(LoadEntryPackages());
    ASSERT_TRUE(matching_.Create(kMatchingPriority));
  }
  void TearDown() override {
    matching_.Release();
    EntryTest::TearDown();
  }
  CMatchingComponent matching_;
};

TEST_F(MatchingPanelTest, AnEmptiedPlateIsHiddenAndStartsAgainWhenFilled) {
  matching_.Open();
  Run(&matching_, 2);
  ASSERT_TRUE(matching_.IsOpening());
  // Slot 4 is out of range and refused, while slots 1 and 2 are accepted below.
  EXPECT_FALSE(matching_.SetSlot(4, "NOPE", 0, 0, 0));
  ASSERT_TRUE(matching_.SetSlot(1, "RIVAL", 0, 0, 0));
  Run(&matching_, 10);
  EXPECT_EQ(matching_.GetSlotAge(1), 10);
  ASSERT_TRUE(matching_.SetSlot(1, "", 0, 0, 0));
  Run(&matching_, 3);
  // An age of -1 marks a hidden plate. Filling it again with the same name starts the age over
  // instead of going on from 10.
  EXPECT_EQ(matching_.GetSlotAge(1), -1);
  ASSERT_TRUE(matching_.SetSlot(1, "RIVAL", 0, 0, 0));
  Run(&matching_, 1);
  EXPECT_EQ(matching_.GetSlotAge(1), 1) << "age 2 on its first draw again";
  ASSERT_TRUE(matching_.SetSlot(2, "A NAME LONGER THAN SIXTEEN", 0, 0, 0));
  // Fifteen characters are kept, which leaves the last of sixteen places for the terminator.
  EXPECT_EQ(std::string(matching_.GetName(2)), "A NAME LONGER T");
}

TEST_F(MatchingPanelTest, ClosingFromTheCompleteAnimationFadesThePlates) {
  matching_.Open();
  Run(&matching_, 20);
  matching_.ShowComplete();
  Run(&matching_, 40);
  // The complete animation by itself leaves the plates at full strength, so the drop measured
  // below comes from Close.
  EXPECT_EQ(matching_.GetFade(), 100);
  matching_.Close();
  int lowest = 100;
  const int frames = RunUntil(&matching_, [&] {
    // Sampled in each frame of the closing, because the check is on how low the fade gets on the
    // way and not on its value at the end.
    lowest = std::min(lowest, matching_.GetFade());
    return matching_.IsClosed();
  });
  ASSERT_GT(frames, 0);
  EXPECT_LT(lowest, 20) << "the plates fade with the frame's closing";
  EXPECT_FALSE(matching_.GetFrameLayer()->IsVisible());
}

}  // namespace
