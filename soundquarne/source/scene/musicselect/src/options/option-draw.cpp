// The option drawing routine: the item's icon, its detail window and the
// operation guide, in that order.
#include <cstdio>

#include "gamehelper-charts.h"
#include "musicselect-options.h"
#include "options/option-draw.h"
#include "options/option-table.h"

// Draws one option item by handing it through the icon, window and guide steps, and keeps the name
// tables those steps share. DrawOption is the entry: it clamps the item first, because the movie
// tables are indexed by item number 0 to 9. The panel calls it with mode 0 on opening, 1 for the
// item the cursor reaches and 2 for the one it leaves.
const char *const kOptionWindowMovies[10] = {"option_level", "option_hispeed", "option_rate_ars", "option_mr",
                                             "option_line", "option_earlylate", "option_hantei", "option_volume",
                                             "option_ap_kyokusu", "option_ap_mixkyoku"};
// Indexed by item, and the numbers in the names do not run in step: item 3 uses icon05 and item 7
// icon04.
const char *const kOptionIconMovies[10] = {"5_option_icon01", "5_option_icon02", "5_option_icon03",
                                           "5_option_icon05", "5_option_icon06", "5_option_icon07",
                                           "5_option_icon08", "5_option_icon04", "5_option_icon09",
                                           "5_option_icon10"};
const char *const kOptionWindowClips[2] = {"option1_usr", "option2_usr"};
const char *const kOptionTitleStyle = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]";

// Positions count from 0 and clip names from 1: position 0 gives
// "option_icon_usr/option_icon01_usr".
std::string OptionIconSlotPath(int32_t position) {
  char path[48];
  std::snprintf(path, sizeof(path), "option_icon_usr/option_icon%02d_usr", position + 1);
  return path;
}

int32_t ClampOptionItem(int32_t item) { return item < 0 ? 0 : item > 9 ? 9 : item; }

// An index outside the table takes the nearest end: with 5 names, 7 gives the last and -1 the
// first. count must be at least 1.
const char *PickOptionName(const char *const *table, int32_t count, int32_t index) {
  return table[index < 0 ? 0 : index >= count ? count - 1 : index];
}

namespace MusicSelectComponent {
namespace {

constexpr double kLowestSpeed = 0.5, kHighestSpeed = 8.0;
constexpr double kHiSpeedUnit = 100000000.0;

}  // namespace

int32_t SelectedBpmMax(const COptionPanel *panel) {
  const MusicSelection *s = panel->GetSelectedMusic();
  const MusicInfoData *music = s ? FindMusicInfo(s->music_id) : nullptr;
  return music ? music->GetBpmMax() : 0;
}

void WriteBackHiSpeed(COptionPanel *panel, PlayerSettingData *settings) {
  double s = GetOptionHiSpeed(*settings);
  // Without a tempo to divide by (no music record) the stored speed holds.
  int32_t bpm = SelectedBpmMax(panel);
  // With a lane speed of 600 and a highest tempo of 200 this gives about 3.00005; the small addend
  // keeps an even quotient from being cut to the step below when it is truncated later.
  if (settings->lanespeed != 0 && bpm > 0) s = (settings->lanespeed + 0.01) / bpm;
  // The clamp also keeps the stored number in range: 8.0 becomes 800000000, which still fits an
  // int32_t.
  s = s < kLowestSpeed ? kLowestSpeed : s > kHighestSpeed ? kHighestSpeed : s;
  settings->hispeed = static_cast<int32_t>(s * kHiSpeedUnit);
}

// The clip test here covers the icon step, which uses the panel's clips without testing them.
bool DrawOption(COptionPanel *panel, int32_t item, int32_t mode) {
  if (mode < 0 || mode > 3 || !panel->GetClips()) return false;
  item = ClampOptionItem(item);
  DrawOptionIcon(panel, item, mode);
  std::string window = PutOptionWindow(panel, item, mode);
  DrawOptionWindow(panel, item, window);
  return SetGuide(panel, item);
}

}  // namespace MusicSelectComponent
