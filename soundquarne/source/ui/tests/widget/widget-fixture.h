// The engine on a recording device with three graphics packages written
// at test time and loaded by package id:
//   30 "widgets.ifs": bitmaps (BitmapWidth) "red", "blue", "num_0".."num_9",
//      "fill", "zero", "sp_0".."sp_9", "sp_one", "sp_plus", "sp_minus";
//      movies "host" (placeholders below), "panel" (labels "in" 10,
//      "loop" 20, "out" 30, "out_end" 40; placeholder "inner_usr") and
//      "gauge" (61 frames).
//   8 "menu.ifs": the menu frame's movies (menu-frame-fixture.h).
//   75 "connect.ifs": "connect", labels "in" 0, "loop" 20, "out" 40,
//      "out_end" 50, placeholder "text_usr".
// "host" places, each an empty clip: "tex_usr" at (100.4, 200.6),
// "comp_usr" at (50, 60), "num_0_usr".."num_3_usr", "int_usr" at
// (200, 300), "dec_usr" at (260, 300) and "ctl_usr", a clip of 20 frames
// with the labels "in" 5 and "out" 10.
#ifndef UI_TESTS_WIDGET_FIXTURE_H
#define UI_TESTS_WIDGET_FIXTURE_H

#include <string>
#include <vector>

#include "ixa-writer-code.h"
#include "ixa-writer-place.h"
#include "kzm-test-core.h"
#include "tl2d-engine.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer-pool.h"
#include "tl2d-package-fixture.h"
#include "tl2d-package-table.h"
#include "tl2d-sprite.h"

namespace ui_test {

constexpr int32_t kWidgetPackage = 30;
constexpr int32_t kMenuPackage = 8;
constexpr int32_t kConnectPackage = 75;

inline ixaw::Tag PlaceClip(ixaw::Strings &strings, uint16_t depth, uint16_t id, const std::string &name, float x,
                           float y) {
  ixaw::Place p = ixaw::place_at(depth, id, x, y);
  p.flags |= 0x20;
  p.name = name;
  return ixaw::place_tag(p, strings);
}

// A frame action that goes to a frame (from 0) and plays on: the timeline
// of a layer's root does not loop by itself.
inline ixaw::Tag GotoAndPlayTag(int32_t frame) {
  enum : uint8_t { kGotoFrame = 71, kDoAction = 122, kGotoPlays = 1 };
  ixaw::Actions actions;
  actions.push({ixaw::Actions::integer(frame + 1)}).action(kGotoFrame).byte(kGotoPlays).end();
  ixaw::Tag tag;
  tag.code = kDoAction;
  tag.body.raw(actions.bytes());
  if (tag.body.size() % 2) tag.body.u8(0);
  return tag;
}

// A movie of `frames` frames whose first frame places the named empty
// clips (all at the given points) and whose root carries the labels; with
// loopTo, its last frame goes back to that frame.
struct ClipAt {
  std::string name;
  float x, y;
  uint16_t character = 1;  // 1: an empty clip; 2: a clip of 20 frames with "in" 5, "out" 10
};
inline ngppack::Animation LayoutMovie(const std::string &name, int frames, const std::vector<ixaw::Label> &labels,
                                      const std::vector<ClipAt> &clips, int32_t loopTo = -1) {
  ngppack::Animation animation;
  animation.name = name;
  animation.movie.name = name;
  animation.movie.xmax = 1080;
  animation.movie.ymax = 1920;
  animation.movie.frame_rate = 60.0f;
  ixaw::Timeline empty, labelled;
  ixaw::add_frame(empty, {});
  for (int f = 0; f < 20; f++) ixaw::add_frame(labelled, {});
  labelled.labels = {{5, "in"}, {10, "out"}};
  std::vector<ixaw::Tag> first = {ixaw::sprite_tag(1, empty, animation.strings, false),
                                  ixaw::sprite_tag(2, labelled, animation.strings, false)};
  uint16_t depth = 1;
  for (const ClipAt &clip : clips)
    first.push_back(PlaceClip(animation.strings, depth++, clip.character, clip.name, clip.x, clip.y));
  ixaw::add_frame(animation.movie.root, first);
  for (int f = 1; f < frames; f++) {
    if (f == frames - 1 && loopTo >= 0) {
      ixaw::add_frame(animation.movie.root, {GotoAndPlayTag(loopTo)});
    } else {
      ixaw::add_frame(animation.movie.root, {});
    }
  }
  animation.movie.root.labels = labels;
  return animation;
}

// The width that tells a sprite bitmap apart: 2 + d for "sp_<d>", 13 for
// "sp_one", 14 "sp_plus", 15 "sp_minus"; 8 for every other bitmap.
inline uint16_t BitmapWidth(const std::string &name) {
  if (name == "sp_one") return 13;
  if (name == "sp_plus") return 14;
  if (name == "sp_minus") return 15;
  if (name.size() == 4 && name.rfind("sp_", 0) == 0) return static_cast<uint16_t>(2 + (name[3] - '0'));
  return 8;
}

// One 128 x 64 texture of bitmaps 8 high, eight to a row 16 apart.
inline ngppack::Package BitmapPackage(const std::string &name, const std::vector<std::string> &bitmaps) {
  ngppack::Package p;
  p.name = name;
  ngppack::Texture texture;
  texture.name = name + "-tex";
  texture.format = "argb8888";
  texture.mag_filter = texture.min_filter = "linear";
  texture.wrap_s = texture.wrap_t = "clamp";
  texture.width = 128;
  texture.height = 64;
  for (size_t i = 0; i < bitmaps.size(); i++) {
    ngppack::Image image;
    image.name = bitmaps[i];
    uint16_t x = static_cast<uint16_t>(i % 8 * 16), y = static_cast<uint16_t>(i / 8 * 8);
    uint16_t width = BitmapWidth(bitmaps[i]);
    const uint16_t rect[4] = {static_cast<uint16_t>(2 * x), static_cast<uint16_t>(2 * (x + width)),
                              static_cast<uint16_t>(2 * y), static_cast<uint16_t>(2 * (y + 8))};
    std::copy(rect, rect + 4, image.uvrect);
    std::copy(rect, rect + 4, image.imgrect);
    image.pixels.seed = static_cast<uint32_t>(i + 1);
    texture.images.push_back(image);
  }
  p.textures = ngppack::TextureList{"none", {texture}};
  return p;
}

inline ngppack::Package WidgetPackage() {
  std::vector<std::string> bitmaps = {"red", "blue", "fill", "zero", "sp_one", "sp_plus", "sp_minus"};
  for (int d = 0; d < 10; d++) bitmaps.push_back("num_" + std::to_string(d));
  for (int d = 0; d < 10; d++) bitmaps.push_back("sp_" + std::to_string(d));
  ngppack::Package p = BitmapPackage("widgets", bitmaps);
  p.animations = {
      LayoutMovie("host", 60, {},
                  {{"tex_usr", 100.4f, 200.6f},
                   {"comp_usr", 50, 60},
                   {"num_0_usr", 40, 0},
                   {"num_1_usr", 30, 0},
                   {"num_2_usr", 20, 0},
                   {"num_3_usr", 10, 0},
                   {"int_usr", 200, 300},
                   {"dec_usr", 260, 300},
                   {"ctl_usr", 0, 0, 2}}),
      LayoutMovie("panel", 60, {{10, "in"}, {20, "loop"}, {30, "out"}, {40, "out_end"}}, {{"inner_usr", 5, 5}}),
      LayoutMovie("gauge", 61, {}, {}),
  };
  return p;
}

inline ngppack::Package ConnectPackage() {
  ngppack::Package p = BitmapPackage("connect", {"text_wait", "text_other"});
  p.animations = {LayoutMovie("connect", 60, {{0, "in"}, {20, "loop"}, {40, "out"}, {50, "out_end"}},
                              {{"text_usr", 10, 10}})};
  return p;
}

// Defined by the menu frame's tests; the other tests load it unused.
ngppack::Package MenuPackage();

constexpr char kWidgetPackageTable[] =
    "<packages><language region=\"J\" suffix=\"jpn\"/>"
    "<row id=\"8\" path=\"menu.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"30\" path=\"widgets.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"75\" path=\"connect.ifs\" stage=\"5\" mode=\"1\"/></packages>";

class WidgetTest : public tl2d_test::PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    Write({WidgetPackage(), MenuPackage(), ConnectPackage()});
    ASSERT_EQ(ParseGraphicPackageTable(kWidgetPackageTable, sizeof kWidgetPackageTable - 1), 0);
    ASSERT_NE(Load("widgets.ifs", 5), nullptr);
    ASSERT_NE(Load("menu.ifs", 5), nullptr);
    ASSERT_NE(Load("connect.ifs", 5), nullptr);
  }
  void TearDown() override {
    for (TL2D::CLayer *layer : made_) layer->Destroy();
    ClearGraphicPackageTable();
    PackageTest::TearDown();
  }

  // A stopped layer of a movie, shown or hidden; the fixture destroys it.
  TL2D::CLayer *MakeLayer(const char *movie, bool visible, int32_t package = kWidgetPackage) {
    TL2D::CLayer *layer = nullptr;
    EXPECT_TRUE(GraphicUtility::CreateLayerByPackageId(&layer, package, movie, 10,
                                                       GraphicUtility::kLayerStoppedFlag, visible));
    if (layer != nullptr) made_.push_back(layer);
    return layer;
  }
  // The period step of one frame: layers advance, frame pools rewind.
  static void Frame(int count = 1) {
    for (int i = 0; i < count; i++) TL2D::Period(1.0f / 60.0f);
  }
  static int32_t ClipsInUse() { return TL2D::GetClipPoolCount(TL2D::GetClipPool()); }
  static TL2D::CMovieClip *Clip(TL2D::CLayerBase *layer, const char *path) {
    return TL2D::CreateMovieClip(layer, path);
  }

 private:
  std::vector<TL2D::CLayer *> made_;

 protected:
  // Booted before the engine starts, shut down after it stops.
  kzm_test::booted_core core{128u << 20};
};

}  // namespace ui_test

#endif
