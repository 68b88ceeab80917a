// Digits and characters on a row of eight placeholder clips "c0_usr" to
// "c7_usr" of the "row" movie. Each bitmap of the package has its own width,
// so the width a clip shows tells which bitmap it was given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tl2d-graphic-utility.h"
#include "tl2d-number-clips.h"
#include "tl2d-package-fixture.h"

namespace {

using namespace GraphicUtility;

const char *const kDigitTextures[10] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9"};
// The order matters: an entry's position here is also its position in the fixture's measured
// widths, which is how a width is turned back into a name.
const char *const kSprites[] = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9",
                                "name_a", "name_b", "moji_sp"};
const char *const kRow[8] = {"c0_usr", "c1_usr", "c2_usr", "c3_usr", "c4_usr", "c5_usr", "c6_usr", "c7_usr"};

// Turns the ready-made graphics package into one with thirteen images on a single texture and a
// movie whose only frame places eight empty, named clips. The images overlap at the texture's
// corner, which does no harm as the tests look at widths only.
ngppack::Package DigitsPackage() {
  ngppack::Package p = tl2d_test::MakeGraphicsPackage("digits", "unused");
  ngppack::Texture &texture = p.textures->textures[0];
  texture.width = 32;
  texture.images.clear();
  uint16_t width = 2;  // half pixels
  for (const char *name : kSprites) {
    ngppack::Image image;
    image.name = name;
    const uint16_t rect[4] = {0, width, 0, 4};
    std::copy(rect, rect + 4, image.uvrect);
    std::copy(rect, rect + 4, image.imgrect);
    image.pixels.seed = width;
    texture.images.push_back(image);
    // Widths run from 2 for d0 to 26 for moji_sp in half pixels, so 1 to 13 pixels, which fits the
    // 32 wide texture.
    width += 2;
  }
  ngppack::Animation &animation = p.animations[0];
  animation.name = animation.movie.name = "row";
  // Drops the timeline that came with the ready-made movie, so that the row of clips is all it
  // holds.
  animation.movie.root = ixaw::Timeline();
  ixaw::Timeline empty;
  ixaw::add_frame(empty, {});
  // One empty sprite with the id 21 serves all eight places; they differ in depth and name only.
  std::vector<ixaw::Tag> tags = {ixaw::sprite_tag(21, empty, animation.strings, false)};
  for (int depth = 0; depth < 8; depth++) {
    ixaw::Place place = ixaw::place_new(depth + 1, 21);
    place.flags |= 0x20;
    place.name = kRow[depth];
    tags.push_back(ixaw::place_tag(place, animation.strings));
  }
  ixaw::add_frame(animation.movie.root, tags);
  return p;
}

class NumberClipsTest : public tl2d_test::PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    Write({DigitsPackage()});
    TL2D::PackageSlot *slot = Load("digits.ifs", 5);
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(CreateLayerFromPackage(&layer, slot, "row", 10, 1, true));
    // The width each sprite shows, from a clip given it directly.
    for (const char *name : kSprites) {
      ASSERT_TRUE(SetMovieClipTexture(layer, "c7_usr", name));
      widths.push_back(Clip(7)->GetContentWidth());
    }
    // Shown returns the first sprite of a matching width, so two equal widths would give a wrong
    // name. The widths rise through the list, which makes comparing neighbours enough.
    for (size_t i = 1; i < widths.size(); i++) ASSERT_NE(widths[i], widths[i - 1]);
  }

  TL2D::CMovieClip *Clip(int32_t i) { return TL2D::CreateMovieClip(layer, kRow[i]); }
  // The sprite clip i shows.
  std::string Shown(int32_t i) {
    int32_t width = Clip(i)->GetContentWidth();
    for (size_t k = 0; k < widths.size(); k++)
      if (widths[k] == width) return kSprites[k];
    return "?";
  }
  // Clips 0..n-1 as digits, '-' for a hidden one.
  std::string Digits(int32_t n) {
    std::string out;
    // Cuts the leading letter off, so d7 adds "7". An unknown width gives "?", which adds nothing
    // and leaves the string too short to match.
    for (int32_t i = 0; i < n; i++) out += Clip(i)->IsVisible() ? Shown(i).substr(1) : "-";
    return out;
  }

  TL2D::CLayer *layer = nullptr;
  std::vector<int32_t> widths;
};

TEST_F(NumberClipsTest, DigitsAreClampedAndLeadingZerosHiddenUnlessAsked) {
  struct Case {
    int32_t value;
    bool leadingZeros;
    const char *shown;
  };
  // Three clips hold at most 999, so 1234 is cut to that, and -7 becomes 0, whose last digit stays
  // visible. The same clips serve every case, so 005 after --5 also shows that hidden clips come
  // back.
  const Case cases[] = {{5, false, "--5"}, {5, true, "005"}, {105, false, "105"},
                        {1234, false, "999"}, {-7, false, "--0"}, {0, true, "000"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(SetDigitMovieClips(c.value, 3, layer, kRow, kDigitTextures, c.leadingZeros), 3);
    EXPECT_EQ(Digits(3), c.shown);
  }
  const char *const withMissing[3] = {"c0_usr", "nowhere", "c2_usr"};
  // The result counts the clips that were found: the unknown middle name is skipped and the other
  // two are still set.
  EXPECT_EQ(SetDigitMovieClips(42, 3, layer, withMissing, kDigitTextures, true), 2);
  EXPECT_EQ(SetDigitMovieClips(42, 3, nullptr, kRow, kDigitTextures, true), 0);
  EXPECT_EQ(SetDigitMovieClips(42, 3, layer, nullptr, kDigitTextures, true), 0);
  EXPECT_EQ(SetDigitMovieClips(42, 0, layer, kRow, kDigitTextures, true), 0);
}

TEST_F(NumberClipsTest, DimmedLeadingZerosAndTwoColours) {
  SetDigitMovieClipsDimmed(42, 4, layer, kRow, kDigitTextures, 30);
  EXPECT_EQ(Digits(4), "0042");
  // 42 on four clips has two leading zeros, shown at 30 percent, while the digits 4 and 2 stay
  // opaque.
  const float alphas[4] = {0.3f, 0.3f, 1.0f, 1.0f};
  for (int32_t i = 0; i < 4; i++) {
    TL2D::Color colour;
    ASSERT_GE(Clip(i)->GetColorRecord(&colour), 0);
    EXPECT_NEAR(colour.alpha, alphas[i], 0.01f) << i;
  }

  const TL2D::Color red(1, 0, 0, 1), blue(0, 0, 1, 0.5f);
  SetDigitMovieClipsTwoColours(7, 3, layer, kRow, kDigitTextures, red, blue);
  // 7 is shown as 007: the two leading zeros take the second colour, blue, and the digit itself
  // takes the first.
  const float blues[3] = {1, 1, 0};
  for (int32_t i = 0; i < 3; i++) {
    TL2D::Color colour;
    ASSERT_GE(Clip(i)->GetColorRecord(&colour), 0);
    EXPECT_NEAR(colour.blue, blues[i], 0.01f) << i;
  }

  // SetColor takes alpha first, unlike the Color constructor, where it is last. The clip starts
  // hidden and at a quarter alpha to show what the next call keeps and what it changes.
  Clip(0)->SetColor(0.25f, 1, 1, 1);
  const char *const two[2] = {"c0_usr", "c1_usr"};
  Clip(0)->SetVisible(false);
  SetTwoDigitClipsColoured(130, layer, two, kDigitTextures, TL2D::Color(0, 1, 0, 1), 0.5f);
  EXPECT_EQ(Digits(2), "99");
  TL2D::Color colour;
  ASSERT_GE(Clip(0)->GetColorRecord(&colour), 0);
  // Red, green and blue are replaced but the clip's own alpha stays; neither the colour's alpha of
  // 1 nor the 0.5 argument ends up here.
  EXPECT_NEAR(colour.alpha, 0.25f, 0.01f);
  EXPECT_NEAR(colour.red, 0.0f, 0.01f);
}

TEST(CharSpriteTest, NamesByKindAndCharacter) {
  struct Case {
    char character;
    int32_t kind;
    const char *name;
  };
  // The kind decides both the name's form and the fallback: 7 is moji_07 in kind 3 but name_7 in
  // kind 2, and a small a gives moji_sp in kind 0 but a space in kind 4.
  const Case cases[] = {
      {'a', 0, "moji_sp"}, {'A', 0, "name_moji_a"}, {'-', 4, "_"},        {'#', 1, "pd_name_sharp"},
      {'7', 3, "moji_07"}, {'7', 2, "name_7"},      {'Z', 2, "name_z"},   {' ', 0, "moji_sp"},
      {'%', 4, " "},       {'?', 4, "?"},           {'.', 0, "name_moji_dot"}, {'_', 3, "moji_sp"},
      {'a', 4, " "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(1, c.character) + std::to_string(c.kind));
    EXPECT_STREQ(GetCharSpriteName(static_cast<uint8_t>(c.character), c.kind), c.name);
  }
  EXPECT_EQ(GetCharSpriteName('A', 5), nullptr);
  // An unknown kind is handled differently by the two functions: the name lookup returns null, the
  // table lookup returns the table of kind 2.
  EXPECT_EQ(GetCharSpriteTable(9), GetCharSpriteTable(2));
  // The tables start at the space character, code 32, so A (65) is entry 33.
  EXPECT_STREQ(GetCharSpriteTable(0)['A' - 32], "name_moji_a");
}

TEST_F(NumberClipsTest, CharactersFillEightClipsWithBlanksAfterTheText) {
  SetCharacterClipsWhite(layer, kRow, "AB");
  const char *const expected[8] = {"name_a", "name_b", "moji_sp", "moji_sp",
                                   "moji_sp", "moji_sp", "moji_sp", "moji_sp"};
  for (int32_t i = 0; i < 8; i++) EXPECT_EQ(Shown(i), expected[i]) << i;

  // A marker: clip 0 still shows name_a from the call above, so without it an unchanged clip could
  // not be told from one set again.
  SetMovieClipTexture(layer, "c0_usr", "d3");
  SetCharacterClipsEx(layer, kRow, "AB", kPlainCharacterKind, TL2D::Color(1, 1, 1, 1), true);
  EXPECT_EQ(Shown(0), "d3");  // kind 4 has no sprites to show
}

}  // namespace
