// The difficulty window: the selected music's title and up to four cells
// of its difficulties with their jackets, marks and levels.
#include "gamedata-music-records.h"
#include "gamehelper-charts.h"
#include "musicselect-options.h"
#include "model/difficulty-kinds.h"
#include "options/option-draw.h"
#include "options/option-table.h"
#include "options/window-clips.h"
#include "tl2d-guide-text.h"

namespace MusicSelectComponent {
namespace {

// Shows the difficulties of the selected music in a fixed set of cells. PlaceLevelWindow ties the
// title text to the window and starts the cells' loops, and DrawLevelWindow then fills in the
// title and the cells that OptionLevelCells picks. Text 0 and jackets 0 to 3 belong to the panel
// and are used by the MIX window too, so they have to be pointed at this window's clips before
// they show anything here.
constexpr int32_t kCells = 4;
// The fifth difficulty stands before the fourth: a music with both shows
// the fifth.
const int32_t kCellOrder[5] = {0, 1, 2, 4, 3};

// Cells count from 0 and clip names from 1: k = 0 is "diff_1_usr".
std::string cell_name(int32_t k) { return "diff_" + std::to_string(k + 1) + "_usr"; }
std::string jacket_name(int32_t k) { return "op_level_jak" + std::to_string(k + 1) + "_usr"; }

bool has_unlock_condition(const MusicInfoData *music, int32_t d) {
  return (GetChartStatus(music, d) & (kChartCatalogState3 | kChartCatalogState2)) != 0;
}

// The setup is repeated on each draw because the panel's jacket may last have been bound to a clip
// of another window. Callers pass music id 0 when the cell has no chart to show.
void place_jacket(COptionPanel *panel, const WindowClips &w, int32_t k, int32_t music_id, int32_t d) {
  CULMusicJacketTexture &jacket = panel->GetJacket(k);
  jacket.SetupBasic(panel->GetOptionLayer(), w.At(jacket_name(k)).c_str(), kOptionJacketPlaceholder);
  jacket.SetJacket(music_id, d);
}

// music must not be null. The difficulty d need not exist in the music: the first three are listed
// regardless.
void fill_cell(COptionPanel *panel, const WindowClips &w, int32_t k, const MusicInfoData *music, int32_t d) {
  bool available = IsDifficultyAvailableInfo(music, d, panel->GetCheckMode());
  bool marks = panel->GetCheckMode() == 0;
  // A lock is shown only outside check mode and for an available chart. It takes precedence over
  // the limit mark below, so a cell never shows the two together.
  bool locked = marks && available && has_unlock_condition(music, d);
  std::string cell = cell_name(k);
  place_jacket(panel, w, k, available ? music->music_id : 0, d);
  int32_t kind = music->GetDifficultyKind(d);
  w.Texture(cell + "/diff_base", DifficultyKindPlate(kind));
  w.Show(cell + "/lock_usr", locked);
  w.Show(cell + "/limit_usr", marks && !locked && IsChartLevelCapped(music, d));
  w.Show(cell + "/new_eff_usr", music->IsNewMusic());
  // Covers a cell whose difficulty the music does not have, which can happen for difficulties 0 to
  // 2.
  w.Show(cell + "/shutter_usr", !music->HasDifficulty(d));
  std::vector<std::string> digits = {cell + "/diff_1_usr", cell + "/diff_2_usr"};
  if (!available || panel->IsLevelHidden()) {
    // An unavailable chart keeps its own mark even while levels are hidden; the question mark is
    // for available charts whose level is withheld.
    const char *mark = available ? "ms_diff_num_que_i_eab" : "ms_diff_num_hy_i_eab";
    for (const std::string &digit : digits) w.Texture(digit, mark);
    return;
  }
  w.Digits(music->GetLevelNumber(d), digits, "ms_diff_num_", "_i_eab");
}

}  // namespace

// Difficulties 0 to 2 are always listed, the other two only if the music has them. A music with 4
// but not 3 gives 0, 1, 2, 4; with both, the four cells are full before 3 is reached; with
// neither, three cells remain. music must not be null.
std::vector<int32_t> OptionLevelCells(const MusicInfoData *music) {
  std::vector<int32_t> cells;
  for (int32_t d : kCellOrder)
    if (cells.size() < kCells && (d < 3 || music->HasDifficulty(d))) cells.push_back(d);
  return cells;
}

void PlaceLevelWindow(COptionPanel *panel, int32_t mode, const std::string &window) {
  WindowClips w(panel->GetClips(), window);
  CULKazariFontMcOff &title = panel->GetText(0);
  title.SetLayer(panel->GetOptionLayer());
  title.SetPlaceholderPath(w.At("op_level_musicname_usr").c_str());
  for (int32_t k = 0; k < kCells; ++k)
    panel->GetClips()->GotoLabel(kOptionLayer, w.At(cell_name(k)), "loop", false, true);
  // Modes 0 and 1 bring the item up, so the level layer starts with it. In modes 2 and 3 the layer
  // is left as it is.
  if (mode == 0 || mode == 1) panel->GetClips()->RunLayer(kOptionLevelLayer, true);
}

void DrawLevelWindow(COptionPanel *panel, const std::string &window) {
  WindowClips w(panel->GetClips(), window);
  const MusicSelection *s = panel->GetSelectedMusic();
  const MusicInfoData *music = s ? FindMusicInfo(s->music_id) : nullptr;
  // The owners list the level item only with a music the database holds;
  // without one the window keeps what it shows.
  if (!music) return;
  // The title goes in as an argument and not as part of the format, so a percent sign in it is
  // printed as it stands.
  if (panel->IsLevelHidden())
    panel->GetText(0).SetText("%s[c:fff]%s", kOptionTitleStyle, GraphicUtility::JapaneseText(u"？？？？？"));
  else
    panel->GetText(0).SetText("%s[c:fff]%s", kOptionTitleStyle, music->GetTitleName(s->difficulty));
  std::vector<int32_t> cells = OptionLevelCells(music);
  // Runs over all four cells, not just the listed ones: going from a music with four difficulties
  // to one with three must replace the fourth jacket.
  for (int32_t k = 0; k < kCells; ++k) {
    if (k < static_cast<int32_t>(cells.size()))
      fill_cell(panel, w, k, music, cells[k]);
    else
      place_jacket(panel, w, k, 0, 0);
  }
}

}  // namespace MusicSelectComponent
