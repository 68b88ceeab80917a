// Frames and floor marks on a card layer of the 2D engine: a movie "card"
// with the frame clip, three small and three large mark clips (the first
// large one placed twice) and a movie "bare" with one small mark only. Each
// sprite has a width of its own, so the width a clip shows tells which
// sprite it wears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamehelper-appeal-frame.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-fixture.h"

namespace {

// Builds a small graphics package, loads it through the 2D engine and checks which frame and floor
// marks the appeal card functions put on its layers. CardPackage gives each sprite here a
// different width, and SetUp measures these widths by putting the sprites on the frame clip one
// after another. Shown then turns a clip's width back into a sprite name, and Marks joins three
// such names into one string. The order of this list therefore links the package images, the
// measured widths and the names.
const std::vector<std::string> kSprites = {
    "music", "jacket", "appeal", "with_music", "qrne_artist_s", "qrne_staff_s", "genesis", "qrne_vqt01",
    "qrne_vqt02", "qrne_artist", "qrne_staff", "qrne_vqt01_s", "qrne_vqt02_s", "s_track", "s_jacket",
    "s_appeal", "s_genesis", "floor_saiyou_track", "floor_saiyou_jacket", "floor_saiyou_appeal",
    "floor_saiyou_kyou", "floor_saiyou_gensis"};
const char *const kSmall[3] = {"s_floor_saiyou01_usr", "s_floor_saiyou02_usr", "s_floor_saiyou03_usr"};
const char *const kLarge[3] = {"floor_saiyou01_usr", "floor_saiyou02_usr", "floor_saiyou03_usr"};

// Copies base and replaces its name and root timeline with a single frame holding the given clips.
// A name listed twice becomes two instances of that clip.
ngppack::Animation Movie(const char *name, const std::vector<std::string> &clips, ngppack::Animation base) {
  base.name = base.movie.name = name;
  base.movie.root = ixaw::Timeline();
  ixaw::Timeline empty;
  ixaw::add_frame(empty, {});
  // One empty sprite serves all the clips; they differ only in name and depth. They have no
  // content until a texture is set.
  std::vector<ixaw::Tag> tags = {ixaw::sprite_tag(21, empty, base.strings, false)};
  // Each placement needs a depth of its own, or it would collide with an earlier one.
  int depth = 1;
  for (const std::string &clip : clips) {
    ixaw::Place place = ixaw::place_new(depth++, 21);
    place.flags |= 0x20;
    place.name = clip;
    tags.push_back(ixaw::place_tag(place, base.strings));
  }
  ixaw::add_frame(base.movie.root, tags);
  return base;
}

ngppack::Package CardPackage() {
  ngppack::Package p = tl2d_test::MakeGraphicsPackage("card", "unused");
  ngppack::Texture &texture = p.textures->textures[0];
  texture.width = 64;
  texture.images.clear();
  for (size_t i = 0; i < kSprites.size(); i++) {
    ngppack::Image image;
    image.name = kSprites[i];
    // Two half pixels per step: the first sprite is 1 pixel wide and the 22nd is 22 pixels, well
    // within the 64-pixel texture. No two widths are equal.
    const uint16_t width = static_cast<uint16_t>(2 * (i + 1));  // half pixels
    const uint16_t rect[4] = {0, width, 0, 4};
    std::copy(rect, rect + 4, image.uvrect);
    std::copy(rect, rect + 4, image.imgrect);
    image.pixels.seed = width;
    texture.images.push_back(image);
  }
  // A copy, taken before the assignment below replaces the list it comes from. Both movies are
  // built on it.
  ngppack::Animation base = p.animations[0];
  p.animations = {Movie("card", {"frame_usr", kSmall[0], kSmall[1], kSmall[2], kLarge[0], kLarge[1], kLarge[2],
                                 kLarge[0]},
                        base),
                  Movie("bare", {kSmall[0]}, base)};
  return p;
}

class AppealFrameTest : public tl2d_test::PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    Write({CardPackage()});
    slot = Load("card.ifs", 5);
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(GraphicUtility::CreateLayerFromPackage(&card, slot, "card", 10, 1, true));
    ASSERT_TRUE(GraphicUtility::CreateLayerFromPackage(&bare, slot, "bare", 11, 1, false));
    for (const std::string &sprite : kSprites) {
      // The sprites go on in list order, so widths[k] belongs to kSprites[k].
      ASSERT_TRUE(GraphicUtility::SetMovieClipTexture(card, "frame_usr", sprite.c_str()));
      widths.push_back(TL2D::CreateMovieClip(card, "frame_usr")->GetContentWidth());
    }
    // Gives back the clips fetched while measuring. Clip pointers from before a reset must not be
    // used after it.
    TL2D::ResetClipPool(TL2D::GetClipPool());
  }
  // The sprite a clip shows, "-" when it is hidden.
  std::string Shown(TL2D::CLayer *layer, const char *path) {
    TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer, path);
    // Stays "?" when a visible clip has a width that matches no sprite. A clip that does not exist
    // reads as hidden.
    std::string out = "?";
    if (!clip || !clip->IsVisible()) {
      out = "-";
    } else {
      for (size_t k = 0; k < widths.size(); k++)
        if (widths[k] == clip->GetContentWidth()) out = kSprites[k];
    }
    return out;
  }
  std::string Marks(TL2D::CLayer *layer, const char *const clips[3]) {
    std::string out;
    for (int i = 0; i < 3; i++) out += (i ? " " : "") + Shown(layer, clips[i]);
    // Safe to reset here because the result holds names, not clip pointers.
    TL2D::ResetClipPool(TL2D::GetClipPool());
    return out;
  }
  bool SecondLargeInstanceVisible() {
    TL2D::CMovieClip *first = TL2D::CreateMovieClip(card, kLarge[0]);
    // Marks sees only the first instance of a name, so the second placement of the large clip
    // needs this check.
    TL2D::CMovieClip *second = first ? TL2D::CreateNextInstance(first) : nullptr;
    bool visible = second && second->IsVisible();
    TL2D::ResetClipPool(TL2D::GetClipPool());
    return visible;
  }

  TL2D::PackageSlot *slot = nullptr;
  TL2D::CLayer *card = nullptr;
  TL2D::CLayer *bare = nullptr;
  std::vector<int32_t> widths;
};

TEST_F(AppealFrameTest, FlagWordsDecorateTheCard) {
  // Several bits can each add a mark, but only one picks the frame. Bits 2, 3 and 8 give three
  // marks and the frame of bit 2; bits 5 and 4 give the frame of bit 5 and the mark of bit 4. Bit
  // 7 adds a large mark without a small one.
  struct Case {
    uint32_t flags;
    int32_t kind;
    const char *frame, *small, *large;
  } cases[] = {
      {1u << 2 | 1u << 3 | 1u << 8, 1, "music", "s_track s_jacket s_genesis",
       "floor_saiyou_track floor_saiyou_jacket floor_saiyou_gensis"},
      {1u << 7, 4, "with_music", "- - -", "floor_saiyou_kyou - -"},
      {1u << 5 | 1u << 4, 5, "qrne_artist_s", "s_appeal - -", "floor_saiyou_appeal - -"},
      {1u << 10, 9, "qrne_vqt02", "- - -", "- - -"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ShowAppealCardFlags(card, c.flags), c.kind) << c.flags;
    EXPECT_TRUE(card->IsVisible());
    EXPECT_EQ(Shown(card, "frame_usr"), c.frame) << c.flags;
    // The cases share one layer, so the marks of one case must be gone in the next: the last one
    // expects none after a case that had some.
    EXPECT_EQ(Marks(card, kSmall), c.small) << c.flags;
    EXPECT_EQ(Marks(card, kLarge), c.large) << c.flags;
  }
  ShowAppealCardFlags(card, 1u << 2);
  EXPECT_TRUE(SecondLargeInstanceVisible());  // every instance wears the mark
  EXPECT_EQ(ShowAppealCardFlags(card, 0), 0);  // no frame: the layer hides
  EXPECT_FALSE(card->IsVisible());
}

TEST_F(AppealFrameTest, SizedFramesHideEveryLargeMark) {
  ShowAppealCardFlags(card, 1u << 2);  // a large mark to hide
  // The size works in opposite ways. For bit 5, small picks the name ending in _s; for bit 9,
  // small picks the plain name and the large size takes _s. With show_frame false, bit 9 shows the
  // plain name even when small is false.
  struct Case {
    uint32_t flags;
    bool show_frame, small;
    const char *frame;
  } cases[] = {
      {1u << 5, true, true, "qrne_artist_s"},  {1u << 5, true, false, "qrne_artist"},
      {1u << 6, true, false, "qrne_staff"},    {1u << 9, true, true, "qrne_vqt01"},
      {1u << 9, true, false, "qrne_vqt01_s"},  {1u << 10, true, false, "qrne_vqt02_s"},
      {1u << 9, false, false, "qrne_vqt01"},   {1u << 3, true, false, "jacket"},
  };
  for (const Case &c : cases) {
    ShowAppealCardFlagsSized(card, c.flags, c.show_frame, c.small);
    EXPECT_EQ(Shown(card, "frame_usr"), c.frame) << c.flags << c.show_frame << c.small;
    EXPECT_EQ(Marks(card, kLarge), "- - -");
  }
  // The loop looked at first instances only; the second placement, marked by the call at the top,
  // must be hidden as well.
  EXPECT_FALSE(SecondLargeInstanceVisible());
}

TEST_F(AppealFrameTest, ALayerWithoutAFrameClip) {
  // Each entry is the mark for one clip: 3 gives s_appeal, and 0 leaves the clip without one.
  uint8_t floors[3] = {3, 0, 0};
  SetAppealCardFrame(bare, 1, floors, false);  // kind 1 needs the frame clip
  EXPECT_FALSE(bare->IsVisible());
  // Kind 6 manages without a frame clip, so the layer that kind 1 has just hidden comes back.
  SetAppealCardFrame(bare, 6, floors, false);
  EXPECT_TRUE(bare->IsVisible());
  EXPECT_EQ(Shown(bare, kSmall[0]), "s_appeal");
  // A null layer must simply be ignored; reaching the next line is the whole check.
  SetAppealCardFrame(nullptr, 6, floors, true);
  SetAppealCardFrame(card, 12, floors, true);  // out of range: hidden
  EXPECT_FALSE(card->IsVisible());
}

}  // namespace
