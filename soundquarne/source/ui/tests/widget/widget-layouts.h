// Layouts for the widgets' tests, fuzz target and benchmark, written by
// the package writer:
//   30 "widgets.ifs": bitmaps (BitmapWidth) "red", "blue", "num_0".."num_9",
//      "fill", "zero", "sp_0".."sp_9", "sp_one", "sp_plus", "sp_minus";
//      movies "host" (placeholders below), "panel" (labels "in" 10,
//      "loop" 20, "out" 30, "out_end" 40; placeholder "inner_usr") and
//      "gauge" (61 frames).
//   8 "menu.ifs": the menu frame's movies (MenuPackage).
//   75 "connect.ifs": "connect", labels "in" 0, "loop" 20, "out" 40,
//      "out_end" 50, placeholder "text_usr".
// "host" places, each an empty clip: "tex_usr" at (100.4, 200.6),
// "comp_usr" at (50, 60), "num_0_usr".."num_3_usr", "int_usr" at
// (200, 300), "dec_usr" at (260, 300) and "ctl_usr", a clip of 20 frames
// with the labels "in" 5 and "out" 10.
#ifndef UI_TESTS_WIDGET_LAYOUTS_H
#define UI_TESTS_WIDGET_LAYOUTS_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ixa-writer-code.h"
#include "ixa-writer-place.h"
#include "ngppack.h"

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

// The menu frame's package: its seven layer movies, eight button movies
// and the digit and icon bitmaps. The timer movie runs 66 frames, its last
// going back to "loop_timer": "stop_timer" 0, "out_timer" 2, "loop_timer"
// 5, and its frame 64 ticks.
inline ngppack::Package MenuPackage() {
  std::vector<std::string> bitmaps;
  for (int d = 0; d < 10; d++) bitmaps.push_back("time_" + std::to_string(d) + "_i_eab");
  for (const char *icon : {"03", "04", "07", "08", "13", "15", "18", "20", "21", "23", "24"})
    bitmaps.push_back(std::string("select_") + icon + "_i_eab");
  ngppack::Package p = BitmapPackage("menu", bitmaps);
  const std::vector<ClipAt> bar = {{"_sel_start_usr", 100, 1800},   {"_sel_level_sel_usr", 200, 1800},
                                   {"_sel_ms_sel_usr", 300, 1800},  {"_sel_vol_start_usr", 400, 1800},
                                   {"_sel_long_usr", 500, 1800},    {"_head_phone_usr", 900, 1700},
                                   {"_timer_down_usr", 1000, 1700}};
  const std::vector<ixaw::Label> barLabels = {{0, "in"}, {10, "in_btm_end"}, {30, "out"}, {40, "out_end"}};
  std::vector<ixaw::Label> volume;
  for (int v = 0; v <= 10; v++) volume.push_back({static_cast<uint16_t>(v), (v < 10 ? "vol_0" : "vol_") + std::to_string(v)});
  const std::vector<ixaw::Label> buttonLabels = {{0, "in"}, {10, "out"}};
  p.animations = {
      LayoutMovie("_btm_tarsyl", 60, barLabels, bar),
      LayoutMovie("_btm_result", 60, barLabels, bar),
      LayoutMovie("_head_phone", 11, volume, {}),
      LayoutMovie("_down_timer", 66, {{0, "stop_timer"}, {2, "out_timer"}, {5, "loop_timer"}},
                  {{"timer_01_usr", 40, 0}, {"timer_10_usr", 30, 0}, {"timer_02_usr", 20, 0}, {"timer_20_usr", 10, 0}},
                  5),
      LayoutMovie("head_phone_in", 10, {}, {}),
      LayoutMovie("head_phone_error", 10, {}, {}),
      LayoutMovie("top_frame", 60, {{0, "in"}, {30, "out"}}, {}),
      LayoutMovie("_sel_start_sel", 20, buttonLabels, {}),
      LayoutMovie("_sel_skip_sel", 20, buttonLabels, {}),
      LayoutMovie("_sel_L_sel", 20, buttonLabels, {}),
      LayoutMovie("_sel_R_sel", 20, buttonLabels, {}),
      LayoutMovie("_sel_volonly", 20, buttonLabels,
                  {{"base_l", 0, 0}, {"base_r", 50, 0}, {"tx_l", 0, 0}, {"tx_r", 50, 0}}),
      LayoutMovie("_sel_ms_long", 20, buttonLabels, {}),
      LayoutMovie("_sel_ms_long_3", 20, buttonLabels, {}),
      LayoutMovie("_sel_ms_vol", 20, buttonLabels, {}),
  };
  return p;
}


constexpr char kWidgetPackageTable[] =
    "<packages><language region=\"J\" suffix=\"jpn\"/>"
    "<row id=\"8\" path=\"menu.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"30\" path=\"widgets.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"75\" path=\"connect.ifs\" stage=\"5\" mode=\"1\"/></packages>";

}  // namespace ui_test

#endif
