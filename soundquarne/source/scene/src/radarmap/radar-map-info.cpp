// The radar map's information panel, cursor target and page buttons: what
// the selected episode is, what it rewards and how far it has come.
#include <cstdio>

#include "gamehelper-charts.h"
#include "gamehelper-crews.h"
#include "gamehelper-story.h"
#include "radarmap/radar-map-parts.h"
#include "scene-radar-map.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-number-clips.h"

namespace {

// Fills the map's information layer from the navigator's current page and episode. UpdateInfoPanel
// finds the episode's marker, aims the cursor at it, then writes the texts and flags and calls
// ShowNumbers and ShowReward with the same record. Without a record the panel shows its empty
// form: no numbers, blank texts and a default jacket. UpdatePageButtons separately maps the pages
// onto nine button clips.
enum { kInfoLayerCursor = 1, kInfoLayerInfo = 2 };
// Added to a marker's own position to give the cursor's target.
constexpr int32_t kInfoCursorX = 360, kInfoCursorY = 584;
const char *const kMapNumberClips[2] = {"ep_data/ep_suji_10", "ep_data/ep_suji_01"};
const char *const kMapPercentClips[3] = {"ep_data/neu_suji_100", "ep_data/neu_suji_010", "ep_data/neu_suji_001"};
// ShowReward picks from these by index: 0 jacket, 1 appeal card, 2 crew, 3 packet.
const char *const kMapRewardClips[4] = {"ep_data/ep_jk", "ep_data/ep_apcard", "ep_data/ep_crew", "ep_data/ep_pcblc"};
enum MapRewardKind { kMapRewardCard = 1, kMapRewardMusic = 3, kMapRewardCrew = 5, kMapRewardPacket = 7, kMapRewardSecondCrew = 8 };

void show_info_region(TL2D::CLayer *layer, const char *path, const TL2D::TextureRegion &region) {
  TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(region, path);
  layer->SetChildBitmapInfo(path, &info);
  GraphicUtility::SetMovieClipVisible(layer, path, true);
}

void show_info_texture(TL2D::CLayer *layer, const char *path, const char *texture) {
  GraphicUtility::SetMovieClipTexture(layer, path, texture);
  GraphicUtility::SetMovieClipVisible(layer, path, true);
}

}  // namespace

JacketHandle GetMapJacketTexture(int32_t music, int32_t difficulty) {
  return GetIndividualJacketLoader().Acquire(music, difficulty, 2);
}

void CRadarMap::UpdatePageButtons() {
  TL2D::CLayer *info = Layer(kInfoLayerInfo);
  if (info == nullptr) return;
  const int32_t current = nav_.CurrentPage();
  // The nine buttons stay at pages 0 to 8 until the current page passes 8, then slide with it.
  // Page 10 gives base 2, so pages 2 to 10 are shown and the current one sits on the last button.
  const int32_t base = current < 9 ? 0 : current - 8;
  for (int32_t page = base; page < base + 9; ++page) {
    char clip[24];
    // Clips are numbered by button, not by page: with base 2, page 2 uses "geo/page01".
    std::snprintf(clip, sizeof clip, "geo/page%02d", page - base + 1);
    if (page >= nav_.PageCount()) {
      GraphicUtility::SetMovieClipVisible(info, clip, false);
      continue;
    }
    GraphicUtility::SetMovieClipTexture(info, clip, PageButtonTexture(nav_.PageState(page) == 2, page == current));
    info->SetStartOfPath(clip, true, true);
  }
}

void CRadarMap::UpdateInfoPanel() {
  const int32_t id = nav_.CurrentEpisode();
  CRadarMapPage &page = PageObject(nav_.CurrentPage());
  const CRadarMapMarker *found = page.FindMarker(id);
  if (TL2D::CLayer *cursor = Layer(kInfoLayerCursor)) cursor->SetVisible(found != nullptr);
  // Compared by address, so only the found marker lights up; with nothing found, all of the page's
  // markers go dark.
  for (int32_t i = 0; i < page.Count(); ++i) page.Marker(i).SetHighlighted(&page.Marker(i) == found);
  // With no marker the target keeps its last position, while the cursor itself is hidden above.
  if (found != nullptr) {
    target_x_ = found->Record()->x + kInfoCursorX;
    target_y_ = found->Record()->y + kInfoCursorY;
  }
  TL2D::CLayer *info = Layer(kInfoLayerInfo);
  // The cursor and highlights do not need this layer, so they are brought up to date before the
  // test.
  if (info == nullptr) return;
  const WormholeRecord *r = nav_.Selected();
  const int32_t rid = r != nullptr ? r->id : kNoWormholeId;
  const bool real = r != nullptr;
  // The test of real comes first here and below, so no story is looked up when there is no record.
  GraphicUtility::SetMovieClipVisible(info, "ep_data/new", real && IsStoryNew(rid));
  GraphicUtility::SetMovieClipTexture(info, "ep_data/ep_tx", EpisodeTexture(r));
  ShowNumbers(id == kNoWormholeId ? nullptr : r);
  // The name goes through "%s", so a percent sign in it is not read as a format.
  name_.SetText("%s", real ? r->name : "");
  place_.SetText("%s", real ? GetStoryPlace(rid) : "");
  ShowReward(r);
  info->SetFrameOfPath("ep_data/ep_progress", real ? GetStoryProgress(rid) : 0, true, false);
  TL2D::CMovieClip neutralized;
  // The path can have several instances; the loop walks through them so that they all show the
  // same state.
  for (bool at = neutralized.Init(info->GetLayerId(), "ep_data/neutralized"); at; at = neutralized.InitNextInstance(neutralized))
    neutralized.SetVisible(real && GetStoryValue(rid) > 0);
  GraphicUtility::SetMovieClipVisible(info, "ep_data/battle", real && IsStoryBattle(rid));
}

void CRadarMap::ShowNumbers(const WormholeRecord *record) {
  TL2D::CLayer *info = Layer(kInfoLayerInfo);
  // Both digit groups are hidden together, so no number of the previous episode remains.
  if (record == nullptr) {
    GraphicUtility::HideMovieClips(info, kMapNumberClips, 2);
    GraphicUtility::HideMovieClips(info, kMapPercentClips, 3);
    return;
  }
  GraphicUtility::SetDigitMovieClips(record->stage, 2, info, kMapNumberClips, radar_map_parts::kEpisodeDigits, true);
  GraphicUtility::SetDigitMovieClips(GetStoryNeutralizePercent(record->id), 3, info, kMapPercentClips,
                                     radar_map_parts::kPercentDigits, true);
}

void CRadarMap::ShowReward(const WormholeRecord *record) {
  TL2D::CLayer *info = Layer(kInfoLayerInfo);
  // Everything is hidden first, so at most one reward shows and each early way out leaves none.
  GraphicUtility::HideMovieClips(info, kMapRewardClips, 4);
  // Both members are emptied before the new reward is looked up, so a kind that needs no card or
  // jacket does not hold on to the last one.
  card_ = {};
  jacket_ = nullptr;
  const int32_t kind = record != nullptr ? GetHoleStateKind(record->state) : 0;
  if (kind == kMapRewardCard) {
    card_ = GetAppealCardTexture(record->state.level);
    show_info_region(info, kMapRewardClips[1], card_.info);
  } else if (kind == kMapRewardMusic) {
    // A reward whose music is unknown shows nothing, not even the default jacket.
    if (FindMusicInfo(record->state.count) == nullptr) return;
    jacket_ = GetMapJacketTexture(record->state.count, record->state.companion);
    // A jacket without a texture yet stays hidden, though the handle is kept in jacket_.
    if (jacket_ != nullptr && jacket_->GetTextureId() != 0) show_info_region(info, kMapRewardClips[0], jacket_->GetInfo());
  } else if (kind == kMapRewardCrew || kind == kMapRewardSecondCrew) {
    // The two crew kinds differ only in the field that holds the crew: value for the first, last
    // for the second.
    const CrewLevelInfo *crew = GetCrewLevelInfo(kind == kMapRewardCrew ? record->state.value : record->state.last, 0);
    if (crew != nullptr && crew->icon != nullptr && crew->icon[0] != '\0') show_info_texture(info, kMapRewardClips[2], crew->icon);
  } else if (kind == kMapRewardPacket) {
    GraphicUtility::SetMovieClipVisible(info, kMapRewardClips[3], true);
  } else {
    // An empty position also comes here, as a null record gives kind 0.
    show_info_texture(info, kMapRewardClips[0], "usr_jacket");
  }
}
