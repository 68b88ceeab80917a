// What the option panes show of the stored play settings, and where the
// panes stand as the panel slides.
#include "musicselect-option-select.h"

namespace MusicSelectComponent {
namespace {

// Turns the stored play settings into clip paths, visibilities and textures for each pane, and the
// cursor into each pane's x. The results depend on the arguments alone and no layer is touched
// here. The panel in option-select.cpp walks the item list and applies the views and positions on
// its updates.
constexpr int32_t kPaneWidth = 1080, kPaneCycle = 5 * kPaneWidth;
const char *const kLaneColours[] = {"line_c02", "line_c01", "line_c03", "line_c04"};
const char *const kEarlyLateTexts[] = {"STANDARD", "UPPER", "UPPER+", "OFF", "LOWER"};
constexpr int32_t kRandomBit = 1, kMirrorBit = 2;

const char *lane_colour(int32_t value) { return kLaneColours[value >= 0 && value < 4 ? value : 0]; }
const char *on_off(bool on) { return on ? "mr_on" : "mr_off"; }

}  // namespace

std::vector<int32_t> MakeOptionItems(int32_t layout, bool cloud_link) {
  std::vector<int32_t> items;
  switch (layout) {
    case 1: items = {0, 1, 2, 3}; break;
    case 2:
    case 3: items = {1, 2, 3}; break;
    // Layout 4 returns before the cloud item can be added, unlike layouts 1 to 3.
    case 4: return {1, 2};
    default: return {};
  }
  if (cloud_link) items.push_back(4);
  return items;
}

int32_t OptionPaneX(int32_t current, float offset, int32_t pane) {
  int32_t x = (int32_t)((float)kPaneWidth - ((float)current + offset - (float)pane) * (float)kPaneWidth);
  // With offset 0 the current pane ends at 0, the next at 1080 and the one before at -1080. The
  // second remainder lifts a negative x, so results lie in -1080..4319: with current 0, pane 4 has
  // x 5400, wraps to 0 and stands at -1080, left of pane 0.
  return ((x % kPaneCycle) + kPaneCycle) % kPaneCycle - kPaneWidth;
}

OptionPaneView MakeOptionPaneView(int32_t item, const PlayerSettingData &s, bool ars_allowed, bool cloud_link_off) {
  OptionPaneView view;
  switch (item) {
    case 0:
      view.parts = {{"option/select01_usr", s.gauge_option != 1, ""},
                    {"option/select02_usr", s.gauge_option == 1, ""},
                    {"option/ars_usr", true, ars_allowed ? "ratesel_extex2" : "ratesel_exetx"},
                    {"option/ars_icon", ars_allowed && s.ars_option == 1, ""}};
      break;
    case 1:
      view.parts = {{"option/color_l", true, lane_colour(s.eff_c_left)},
                    {"option/color_r", true, lane_colour(s.eff_c_right)}};
      break;
    case 2:
      view.parts = {{"option/p01", s.early_late_disp == 2, ""},
                    {"option/p02", s.early_late_disp == 1, ""},
                    {"option/p03", s.early_late_disp == 0, ""},
                    {"option/p04", s.early_late_disp == 4, ""},
                    {"option/tx_usr", false, ""}};
      // Value 3 shows none of the four clips, only its text. Outside the table the text stays
      // empty, and ShowPanes keeps the previous one.
      if (s.early_late_disp >= 0 && s.early_late_disp < 5)
        view.text = std::string("[sz:16][c:373737]") + kEarlyLateTexts[s.early_late_disp];
      break;
    case 3:
      view.parts = {{"option/random_onoff", true, on_off((s.notes_option & kRandomBit) != 0)},
                    {"option/mirror_onoff", true, on_off((s.notes_option & kMirrorBit) != 0)}};
      break;
    case 4: view.parts = {{"option/on_off", true, cloud_link_off ? "ac_cloud_off" : "ac_cloud_on"}}; break;
    default: break;
  }
  return view;
}

}  // namespace MusicSelectComponent
