// The code row on a layer of the 2D engine: a movie whose "code_usr" clip
// holds the 16 slots, and a package of one sprite per character, each of
// its own width, so the width a slot shows tells which sprite it has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamehelper-code-digits.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-fixture.h"

namespace {

constexpr char kCharacters[] = "0123456789abcdefghijklmnopqrstuvwxyzx";

std::string SpriteName(size_t i) {
  return i + 1 == sizeof kCharacters - 1 ? "code_x" : std::string("code_") + kCharacters[i];
}

ngppack::Package CodePackage() {
  ngppack::Package p = tl2d_test::MakeGraphicsPackage("code", "unused");
  ngppack::Texture &texture = p.textures->textures[0];
  texture.width = 64;
  texture.images.clear();
  for (size_t i = 0; i + 1 < sizeof kCharacters; i++) {
    ngppack::Image image;
    image.name = SpriteName(i);
    const uint16_t width = static_cast<uint16_t>(2 * (i + 1));  // half pixels
    const uint16_t rect[4] = {0, width, 0, 4};
    std::copy(rect, rect + 4, image.uvrect);
    std::copy(rect, rect + 4, image.imgrect);
    image.pixels.seed = width;
    texture.images.push_back(image);
  }
  ngppack::Animation &animation = p.animations[0];
  animation.name = animation.movie.name = "code";
  animation.movie.root = ixaw::Timeline();
  ixaw::Timeline empty;
  ixaw::add_frame(empty, {});
  std::vector<ixaw::Tag> slots;
  for (int n = 1; n <= kCodeSlots; n++) {
    ixaw::Place place = ixaw::place_new(n, 21);
    place.flags |= 0x20;
    char name[16];
    std::snprintf(name, sizeof name, "code_%02d_usr", n);
    place.name = name;
    slots.push_back(ixaw::place_tag(place, animation.strings));
  }
  ixaw::Timeline row;
  ixaw::add_frame(row, slots);
  ixaw::Place holder = ixaw::place_new(1, 22);
  holder.flags |= 0x20;
  holder.name = "code_usr";
  ixaw::add_frame(animation.movie.root,
                  {ixaw::sprite_tag(21, empty, animation.strings, false),
                   ixaw::sprite_tag(22, row, animation.strings, false),
                   ixaw::place_tag(holder, animation.strings)});
  return p;
}

class CodeDigitsTest : public tl2d_test::PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    Write({CodePackage()});
    TL2D::PackageSlot *slot = Load("code.ifs", 5);
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(GraphicUtility::CreateLayerFromPackage(&layer, slot, "code", 10, 1, true));
    for (size_t i = 0; i + 1 < sizeof kCharacters; i++) {
      ASSERT_TRUE(GraphicUtility::SetMovieClipTexture(layer, "code_usr/code_16_usr",
                                                      SpriteName(i).c_str()));
      widths.push_back(Slot(15)->GetContentWidth());
    }
    TL2D::ResetClipPool(TL2D::GetClipPool());
  }

  TL2D::CMovieClip *Slot(int i) {
    char path[32];
    std::snprintf(path, sizeof path, "code_usr/code_%02d_usr", i + 1);
    return TL2D::CreateMovieClip(layer, path);
  }
  // The row as shown: the character of each slot, "X" for the dimmed
  // mask sprite, "-" for a hidden slot.
  std::string Row() {
    std::string out;
    for (int i = 0; i < kCodeSlots; i++) {
      TL2D::CMovieClip *clip = Slot(i);
      if (clip == nullptr || !clip->IsVisible()) {
        out += '-';
        continue;
      }
      int32_t width = clip->GetContentWidth();
      char shown = '?';
      for (size_t k = 0; k < widths.size(); k++)
        if (widths[k] == width) shown = SpriteName(k) == "code_x" ? 'X' : kCharacters[k];
      out += shown;
    }
    TL2D::ResetClipPool(TL2D::GetClipPool());
    return out;
  }

  TL2D::CLayer *layer = nullptr;
  std::vector<int32_t> widths;
};

TEST_F(CodeDigitsTest, EachCharacterShowsItsSpriteAndTheRestHides) {
  struct Case {
    const char *text;
    bool mask;
    const char *row;
  } cases[] = {
      {"ab12cd34ef56gh78", true, "ab12XXXXXXXXgh78"},
      {"AB12CD34EF56GH78", false, "ab12cd34ef56gh78"},
      {"0123456789", false, "0123456789------"},
      {"0123456789", true, "0123XXXXXX------"},
      {"12-34_56 78", false, "12-34-56-78-----"},
      {"", true, "----------------"},
  };
  for (const Case &c : cases) {
    ShowCodeString(layer, c.text, c.mask);
    EXPECT_EQ(Row(), c.row) << c.text << (c.mask ? " masked" : "");
  }
}

TEST_F(CodeDigitsTest, TheMaskIsDimmedAndTheOthersAreFullyOpaque) {
  ShowCodeString(layer, "ab12cd34ef56gh78", true);
  float alpha, red, green, blue;
  Slot(4)->GetColor(&alpha, &red, &green, &blue);
  EXPECT_FLOAT_EQ(alpha, 0.2f);
  EXPECT_FLOAT_EQ(red, 1.0f);
  Slot(3)->GetColor(&alpha, &red, &green, &blue);
  EXPECT_FLOAT_EQ(alpha, 1.0f);
}

TEST_F(CodeDigitsTest, ANullLayerOrTextDoesNothing) {
  ShowCodeString(layer, "ab12", false);
  ShowCodeString(nullptr, "cd34", false);
  ShowCodeString(layer, nullptr, false);
  EXPECT_EQ(Row(), "ab12------------");
}

}  // namespace
