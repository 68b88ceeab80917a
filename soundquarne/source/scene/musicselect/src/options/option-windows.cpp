// The detail windows: which window clip an item's movie goes into, and
// what the windows of the play settings show.
#include "gamehelper-player.h"
#include "musicselect-helpers.h"
#include "musicselect-options.h"
#include "options/option-draw.h"
#include "options/option-table.h"
#include "options/window-clips.h"

namespace MusicSelectComponent {
namespace {

// Fills the detail window of one option item from the play settings. PutOptionWindow attaches the
// item's movie to one of two window clips and returns that clip's path; DrawOptionWindow takes
// such a path and picks the drawing function by item. An empty path stands for no window, and
// WindowClips then drops the clip operations. The panel remembers which item each window holds,
// which is how mode 3 finds a window put up earlier.
constexpr const char *kLargeDigits = "5_op_main_num_";
constexpr const char *kWindowSmallDigits = "5_op_main_num_s";

const char *sign_of(int32_t v) {
  return v > 0 ? "5_op_main_button4_plus" : v < 0 ? "5_op_main_button4_minus" : "5_op_main_button4_plusminus";
}

void speed_window(COptionPanel *panel, const WindowClips &w, const PlayerSettingData &p) {
  CULKazariFont &tempo = panel->GetTempoText();
  // The tempo text belongs to the panel and not to the window's clips, so it is updated even when
  // the window path is empty.
  tempo.SetText("[ol:3][olc:000000][c:FF0000][sz:36]%d", static_cast<int32_t>(p.lanespeed));
  tempo.SetVisible(p.lanespeed != 0);
  double s = GetOptionHiSpeed(p);
  int32_t bpm = SelectedBpmMax(panel);
  // The two digits hold tenths: a stored hispeed of 250000000 gives s 2.5, shown as 2 and 5. With
  // a bpm of 180 the product below is 450, shown as 0450.
  w.Digits(static_cast<int32_t>(s * 10), {"op_speed_num1_usr", "op_speed_num2_usr"}, kLargeDigits);
  w.Digits(bpm, {"op_msbpm_num1_usr", "op_msbpm_num2_usr", "op_msbpm_num3_usr", "op_msbpm_num4_usr"},
           kWindowSmallDigits);
  w.Digits(static_cast<int32_t>(bpm * s), {"op_bpm_num1_usr", "op_bpm_num2_usr", "op_bpm_num3_usr", "op_bpm_num4_usr"},
           kLargeDigits);
  // Maps speeds 0.5..8.0 onto frames 0..99; 2.5 gives 26.4 and so frame 26.
  w.Frame("op_hispeed_bar_usr", static_cast<int32_t>((s - 0.5) / 7.5 * 99));
}

void gauge_window(const WindowClips &w, const PlayerSettingData &p) {
  static const char *const kRates[3] = {"5_op_main_button3_effective", "5_op_main_button3_excessive",
                                        "5_op_main_button3_excessive_ars"};
  int32_t g = GetOptionGaugeType(p);
  w.Texture("op_rate_usr", kRates[g]);
  w.Loop("op_rate_sel1_usr", g == 0);
  w.Loop("op_rate_sel2_usr", g == 1);
  // g is 2 only when this choice is available, so the marker hidden below is not the selected one.
  if (IsExcessiveArsAvailable())
    w.Loop("op_rate_sel3_usr", g == 2);
  else
    w.Show("op_rate_sel3_usr", false);
}

void mirror_window(const WindowClips &w, const PlayerSettingData &p) {
  // The markers do not follow the stored values: the second marker stands for value 2, mirror
  // alone, and the third for value 1, random alone.
  static const int32_t kSelected[4] = {0, 2, 1, 3};
  int32_t n = p.notes_option;
  w.Movie("op_mirror_usr", n == 2 || n == 3 ? "op_rm_on" : "op_rm_off");
  w.Movie("op_random_usr", n == 1 || n == 3 ? "op_rm_on" : "op_rm_off");
  for (int32_t i = 0; i < 4; ++i) w.Loop("op_rm_sel" + std::to_string(i + 1) + "_usr", n == kSelected[i]);
}

void colour_window(const WindowClips &w, const PlayerSettingData &p) {
  // The lines keep the order of kLaneColours in option-panes.cpp, where value 0 is line_c02 and
  // value 1 is line_c01. The plates use the same index.
  static const char *const kLines[4] = {"line_c02", "line_c01", "line_c03", "line_c04"};
  static const char *const kPlates[4] = {"5_op_main_win02d", "5_op_main_win02b", "5_op_main_win02f",
                                         "5_op_main_win02e"};
  w.Movie("color_l", PickOptionName(kLines, 4, p.eff_c_left));
  w.Movie("color_r", PickOptionName(kLines, 4, p.eff_c_right));
  w.Texture("op_color_l_usr", PickOptionName(kPlates, 4, p.eff_c_left));
  w.Texture("op_color_r_usr", PickOptionName(kPlates, 4, p.eff_c_right));
}

void position_window(const WindowClips &w, const PlayerSettingData &p) {
  static const char *const kPositions[5] = {"5_op_main_button2_standard", "5_op_main_button2_upper",
                                            "5_op_main_button2_upper", "5_op_main_button2_off",
                                            "5_op_main_button2_lower"};
  int32_t v = p.early_late_disp;
  w.Texture("op_position_usr", PickOptionName(kPositions, 5, v));
  // Values 1 and 2 share the upper picture, and this clip tells them apart.
  w.Show("op_position_plus_usr", v == 2);
  w.Show("p01", v == 2);
  w.Show("p02", v == 1);
  w.Show("p03", v == 0);
  w.Show("p04", v == 4);
}

// Maps -16..16 onto frames 0..99 with rounding: 0 gives 49.5 + 0.5 and so 50, and 3 gives 59.
int32_t timing_bar(int32_t v) { return static_cast<int32_t>((v + 16) * 0.03125 * 99 + 0.5); }

void timing_window(const WindowClips &w, const PlayerSettingData &p) {
  // The stored adjustment has the opposite sign of the step: -7500 divided by -2500 is 3, shown as
  // plus 03. The second value is used as steps without scaling.
  int32_t h = GetOptionTimingStep(p), m = GetParam50();
  // SetDigitTextures turns a negative value into 0, so the magnitude goes to the digits and the
  // sign to its own texture.
  w.Digits(h < 0 ? -h : h, {"op_timing_num_10_usr", "op_timing_num_01_usr"}, kLargeDigits);
  w.Texture("op_timing_kigou_usr", sign_of(h));
  w.Frame("op_timing_bar_usr", timing_bar(h));
  w.Digits(m < 0 ? -m : m, {"op_s_timing_num_10_usr", "op_s_timing_num_01_usr"}, kLargeDigits);
  w.Texture("op_s_timing_kigou_usr", sign_of(m));
  w.Frame("op_s_timing_bar_usr", timing_bar(m));
}

void track_count_window(const WindowClips &w) {
  int32_t c = GetOptionTrackCount();
  w.Texture("op_ap_usr", kLargeDigits + std::to_string(c));
  w.Loop("op_ap_sel1_usr", c == 3);
  w.Loop("op_ap_sel2_usr", c == 4);
}

int32_t window_showing(const COptionPanel *panel, int32_t item) {
  for (int32_t w = 0; w < 2; ++w)
    if (panel->GetWindowItem(w) == item) return w;
  return -1;
}

}  // namespace

std::string PutOptionWindow(COptionPanel *panel, int32_t item, int32_t mode) {
  // An item without an icon (the volume, never listed) has no window.
  if (panel->PositionOf(item) < 0) return "";
  // Mode 3 only looks up the window already holding the item; nothing is attached or played again.
  if (mode == 3) {
    int32_t shown = window_showing(panel, item);
    return shown < 0 ? "" : kOptionWindowClips[shown];
  }
  // Mode 1 takes the second window and the other modes the first. Mode 2 plays the movie's "out"
  // and still records the item there.
  int32_t index = mode == 1 ? 1 : 0;
  std::string window = kOptionWindowClips[index];
  OptionClips *clips = panel->GetClips();
  clips->AttachMovie(window, kOptionWindowMovies[item]);
  clips->GotoLabel(kOptionLayer, window, mode == 2 ? "out" : "in", mode != 2, true);
  panel->SetWindowItem(index, item);
  if (item == 0) PlaceLevelWindow(panel, mode, window);
  if (item == 9) PlaceMixWindow(panel, window);
  return window;
}

void DrawOptionWindow(COptionPanel *panel, int32_t item, const std::string &window) {
  WindowClips w(panel->GetClips(), window);
  if (item == 0) return DrawLevelWindow(panel, window);
  if (item == 9) return DrawMixWindow(panel, window);
  // Items 0, 9 and 8 are handled before the record is fetched, so a missing record does not stop
  // them.
  if (item == 8) return track_count_window(w);
  const PlayerSettingData *p = GetPlayerSettingRecord();
  if (!p) return;
  switch (item) {
    case 1: return speed_window(panel, w, *p);
    case 2: return gauge_window(w, *p);
    case 3: return mirror_window(w, *p);
    case 4: return colour_window(w, *p);
    case 5: return position_window(w, *p);
    case 6: return timing_window(w, *p);
    default: return;
  }
}

}  // namespace MusicSelectComponent
