// The menu frame's package: its seven layer movies, eight button movies
// and the digit and icon bitmaps. The timer movie runs 66 frames, its last
// going back to "loop_timer": "stop_timer" 0, "out_timer" 2, "loop_timer"
// 5, and its frame 64 ticks.
#include "widget/widget-fixture.h"

namespace ui_test {

ngppack::Package MenuPackage() {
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

}  // namespace ui_test
