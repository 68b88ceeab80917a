// The MIX window: the selected MIX's title, artist and composed jacket,
// and a group per source part with its title, jacket, difficulty and
// level.
#include <cstdio>

#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "genmusic-params.h"
#include "musicselect-options.h"
#include "model/difficulty-kinds.h"
#include "options/option-draw.h"
#include "options/option-table.h"
#include "options/window-clips.h"

namespace MusicSelectComponent {
namespace {

// Draws a MIX and the charts it is made of. PlaceMixWindow binds the texts and attaches a level
// movie to each group; it has to run before DrawMixWindow, which addresses clips inside those
// movies. Drawing looks the MIX up from the selection, shows one group per source part and hides
// the rest. In the panel's shared slots, text 0 is the title, 1 the artist and 2 to 5 the parts,
// while jackets 0 to 3 are the parts and 4 the composed one.
constexpr int32_t kParts = 4;

// Part 0 is "mix_jk_01_usr".
std::string group_name(int32_t part) {
  char name[24];
  std::snprintf(name, sizeof(name), "mix_jk_%02d_usr", part + 1);
  return name;
}

// Null when nothing is selected, when there is no track store, or when the selection carries no
// MIX id. The shared pointer keeps the MIX alive while it is drawn.
std::shared_ptr<AutomaMusicData> selected_mix(const COptionPanel *panel) {
  const MusicSelection *s = panel->GetSelectedMusic();
  CAutomationTrackGameData *store = GetAutomationTrackGameData();
  if (!s || !store || !s->mix_id) return nullptr;
  return store->FindTrack(s->mix_id);
}

void draw_part(COptionPanel *panel, const WindowClips &w, int32_t i, const SourcePart &part) {
  const MusicInfoData *music = FindMusicInfo(part.musicId);
  // A part whose music is not found leaves its texts, jacket and level as they were.
  if (!music) return;
  std::string group = group_name(i);
  panel->GetText(i + 2).SetText("%s%s", kOptionTitleStyle, music->GetTitleName(part.grade));
  CULMusicJacketTexture &jacket = panel->GetJacket(i);
  jacket.SetupBasic(panel->GetOptionLayer(), w.At(group + "/mix_jk_usr").c_str(), kOptionJacketPlaceholder);
  jacket.SetJacket(part.musicId, part.grade);
  int32_t kind = music->GetDifficultyKind(part.grade);
  // This call goes past the WindowClips helper straight to the panel's clips, so the window has to
  // be tested by hand.
  if (w.Has())
    panel->GetClips()->GotoLabel(kOptionLayer, w.At(group + "/mix_diff_usr/level_usr"),
                                 DifficultyKindMonitorLabel(kind), false, true);
  w.Digits(music->GetLevelNumber(part.grade),
           {group + "/mix_diff_usr/level_00_usr", group + "/mix_diff_usr/level_0_usr"}, "level_no_0", "_i_eab");
}

}  // namespace

void PlaceMixWindow(COptionPanel *panel, const std::string &window) {
  WindowClips w(panel->GetClips(), window);
  TL2D::CLayer *layer = panel->GetOptionLayer();
  const char *const kNames[2] = {"title_selected_usr", "artist_selected_usr"};
  for (int32_t t = 0; t < 2; ++t) {
    panel->GetText(t).SetLayer(layer);
    panel->GetText(t).SetPlaceholderPath(w.At(kNames[t]).c_str());
  }
  // Prepares all four groups whatever the MIX holds, since the number of its parts is only read in
  // DrawMixWindow.
  for (int32_t part = 0; part < kParts; ++part) {
    CULKazariFontMcOff &text = panel->GetText(part + 2);
    text.SetLayer(layer);
    text.SetPlaceholderPath(w.At(group_name(part) + "/mix_title_usr").c_str());
    text.SetText("%s", "");
    text.SetFitToWidth(true);
    panel->GetClips()->AttachMovie(w.At(group_name(part) + "/mix_diff_usr"), "level_s");
  }
}

void DrawMixWindow(COptionPanel *panel, const std::string &window) {
  std::shared_ptr<AutomaMusicData> mix = selected_mix(panel);
  // Leaves before any clip is touched, so without a MIX the window keeps its content.
  if (!mix) return;
  WindowClips w(panel->GetClips(), window);
  AutomationParams params = GetParams(*mix);
  std::vector<std::pair<int32_t, int32_t>> jackets;
  for (int32_t i = 0; i < kParts; ++i) {
    // With two source parts, groups 0 and 1 are shown and 2 and 3 hidden; parts beyond the fourth
    // are not drawn.
    bool shown = static_cast<int32_t>(params.musics.size()) > i;
    w.Show(group_name(i), shown);
    if (!shown) continue;
    draw_part(panel, w, i, params.musics[i]);
    // Gathers music id and difficulty in part order for the composed jacket, which therefore gets
    // at most four pairs.
    jackets.emplace_back(params.musics[i].musicId, params.musics[i].grade);
  }
  CULMusicJacketTexture &composed = panel->GetJacket(4);
  composed.SetupBasic(panel->GetOptionLayer(), w.At("jacket_selected_usr").c_str(), kOptionJacketPlaceholder);
  composed.SetJackets(jackets);
  panel->GetText(0).SetText("[sz:14][c:FFFFFF]%s", mix->mix_name.c_str());
  panel->GetText(1).SetText("[sz:14][c:FFFFFF]%s", mix->player_name.c_str());
}

}  // namespace MusicSelectComponent
