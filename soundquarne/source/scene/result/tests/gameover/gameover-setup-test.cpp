// The game-over entry choice and the reading of the service's setting
// text: the weighted draw, the tokens and their defaults, the character
// specifications, and the names that are refused.
#include <gtest/gtest.h>

#include <string>

#include "game-over-scene.h"
#include "game-over-setup.h"
#include "tl2d-fixture.h"

namespace {

// Checks the steps that decide what the game over shows and for how long. A setup is first filled
// with defaults, then the setting text overwrites the names it gives validly, so whatever is
// absent or refused keeps its default. The weighted pick and the timing rules are plain functions
// of their arguments and need no setup.
class GameOverSetupTest : public testing::Test {
 protected:
  GameOverSetupTest() { InitGameOverSetup(&setup_); }
  void Parse(const std::string &text) { ParseGameOverSetting(text.c_str(), &setup_); }

  tl2d_test::LogCapture log_;
  GameOverSetup setup_;
};

TEST_F(GameOverSetupTest, TheDrawLandsOnTheEntryWhoseWeightCoversIt) {
  // Entries of zero or negative weight are passed over, which leaves a total of 3 + 2 = 5. Draws 0
  // to 2 fall on index 1, and draws 3 and 4 on index 3.
  const int32_t weights[] = {0, 3, -4, 2};
  struct Case {
    int32_t r, index;
  } cases[] = {{0, 1}, {2, 1}, {3, 3}, {4, 3}};
  for (const Case &c : cases) EXPECT_EQ(PickWeightedIndex(weights, 4, c.r), c.index) << c.r;
  // With no weight at all the pick falls back to the first entry.
  const int32_t none[] = {0, 0, 0};
  EXPECT_EQ(PickWeightedIndex(none, 3, 0), 0);
}

TEST_F(GameOverSetupTest, DefaultsWithoutASetting) {
  Parse("");
  // The order is that of the layer indices: the three characters take 2 to 4, so character i has
  // its movie at 2 + i.
  const char *movies[] = {"info_win", "thank", "chara01", "chara02", "chara03", "game_over_all"};
  for (int i = 0; i < kGameOverLayers; ++i) EXPECT_STREQ(setup_.movies[i], movies[i]);
  EXPECT_STREQ(setup_.characters[2].picture, "chara03");
  EXPECT_STREQ(setup_.basePackage, "");
}

TEST_F(GameOverSetupTest, TokensSetTheirLayersAndUnknownOnesAreSkipped) {
  // A value may follow its colon with or without a space, and runs of spaces count as one. "odd"
  // and "tail" belong to no token and change nothing around them.
  Parse("  odd thank: - info_win:win2 base: back characters: a b/p c/q@r  tail");
  EXPECT_STREQ(setup_.movies[kThankLayer], kGameOverDisabledName);
  EXPECT_STREQ(setup_.movies[kInfoWindowLayer], "win2");
  EXPECT_STREQ(setup_.movies[kBackdropLayer], "back");
  EXPECT_STREQ(setup_.movies[2], "a");
  EXPECT_STREQ(setup_.characters[0].picture, "chara01");
  EXPECT_STREQ(setup_.movies[3], "b");
  EXPECT_STREQ(setup_.characters[1].picture, "p");
  EXPECT_STREQ(setup_.movies[4], "c");
  EXPECT_STREQ(setup_.characters[2].picture, "q");
  EXPECT_STREQ(setup_.characters[2].spare, "r");
}

TEST_F(GameOverSetupTest, ABaseWithAnAtSignNamesAPackageAndItsMovie) {
  // The at sign sends the value to the package and movie fields, so the backdrop layer's own name
  // stays at its default.
  Parse("base: ver05/extra.ifs@floor");
  EXPECT_STREQ(setup_.basePackage, "ver05/extra.ifs");
  EXPECT_STREQ(setup_.baseMovie, "floor");
  EXPECT_STREQ(setup_.movies[kBackdropLayer], "game_over_all");
}

TEST_F(GameOverSetupTest, CharactersNeedAllThreeSpecifications) {
  // Two specifications are not applied in part: even the first two characters keep their defaults.
  Parse("characters: a b");
  EXPECT_STREQ(setup_.movies[2], "chara01");
  EXPECT_STREQ(setup_.movies[3], "chara02");
}

// A name the fields cannot hold whole keeps its default instead of being
// cut into another name.
TEST_F(GameOverSetupTest, ALongNameKeepsTheDefault) {
  // The field size includes the terminating zero, so a name of exactly that many characters is one
  // too long and substr(1) gives the longest that fits.
  std::string name(kGameOverNameBytes, 'x');
  Parse("thank: " + name + " info_win: " + name.substr(1) + " characters: " + name + " b c");
  EXPECT_STREQ(setup_.movies[kThankLayer], "thank");
  EXPECT_EQ(setup_.movies[kInfoWindowLayer], name.substr(1)) << "63 characters fit";
  EXPECT_STREQ(setup_.movies[2], "chara01");
  // The refused first name still uses up its place, so b goes to the second character and does not
  // move up.
  EXPECT_STREQ(setup_.movies[3], "b");
  EXPECT_EQ(log_.Count("a setting name of 64 characters keeps its default"), 1);
}

TEST_F(GameOverSetupTest, CharacterSpecificationForms) {
  // A slash splits only with text on both sides, otherwise the whole specification is the layer's
  // name. The at sign follows the same rule within the picture part, so "p@" and "@s" stay whole
  // as pictures.
  struct Case {
    const char *spec, *layer, *picture, *spare;
  } cases[] = {
      {"m", "m", "chara01", ""},          {"m/p", "m", "p", ""},       {"m/p@s", "m", "p", "s"},
      {"/p", "/p", "chara01", ""},        {"m/", "m/", "chara01", ""}, {"m/p@", "m", "p@", ""},
      {"m/@s", "m", "@s", ""},
  };
  for (const Case &c : cases) {
    // Each case writes the same character, so the defaults are restored to keep the previous
    // picture and spare from showing through.
    InitGameOverSetup(&setup_);
    ParseCharacterSpec(c.spec, 0, &setup_);
    EXPECT_STREQ(setup_.movies[2], c.layer) << c.spec;
    EXPECT_STREQ(setup_.characters[0].picture, c.picture) << c.spec;
    EXPECT_STREQ(setup_.characters[0].spare, c.spare) << c.spec;
  }
}

// The picture names the package "game_over/<picture>.ifs": one that would
// leave the folder gives the default picture.
TEST_F(GameOverSetupTest, PictureNamesThatLeaveTheFolderAreRefused) {
  for (const char *name : {"../../prop/x", "a\\b", "..", "a..b", "x\x01", ""}) {
    EXPECT_FALSE(IsGameOverPictureName(name)) << name;
    InitGameOverSetup(&setup_);
    ParseCharacterSpec((std::string("m/") + name).c_str(), 1, &setup_);
    EXPECT_STREQ(setup_.characters[1].picture, "chara02") << name;
  }
  EXPECT_TRUE(IsGameOverPictureName("chara_07"));
  char path[80];
  ASSERT_TRUE(MakeGameOverPackagePath("chara_07", path, sizeof path));
  EXPECT_STREQ(path, "game_over/chara_07.ifs");
}

// The states' waits: the shutter at most 65 frames, START only after the
// first second, the stay of a minute or of 330 frames in the partner
// edition.
TEST(GameOverTimingTest, TheStatesLeaveAtTheirCounts) {
  // The limit itself still waits: 65 is not over, 66 is. A true first argument ends the wait even
  // at count 0.
  EXPECT_FALSE(IsGameOverShutterWaitOver(false, 65));
  EXPECT_TRUE(IsGameOverShutterWaitOver(false, 66));
  EXPECT_TRUE(IsGameOverShutterWaitOver(true, 0));
  // These limits are exclusive too: START counts from 61, the long stay ends at 3601 and the
  // partner edition's at 331. At 60 frames a second, 3600 frames are the minute. START also cuts
  // the partner edition's stay short.
  struct Case {
    bool start;
    int32_t count;
    bool partner, over;
  } cases[] = {{true, 60, false, false},  {true, 61, false, true},   {false, 3600, false, false},
               {false, 3601, false, true}, {false, 330, true, false}, {false, 331, true, true},
               {true, 61, true, true}};
  for (const Case &c : cases)
    EXPECT_EQ(IsGameOverShowOver(c.start, c.count, c.partner), c.over) << c.count << " " << c.start << c.partner;
}

}  // namespace
