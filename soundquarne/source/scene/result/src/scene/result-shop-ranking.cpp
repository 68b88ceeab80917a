// The update pages of the shop's high scores: filled once from the chart's
// two holders, then hidden with their title; nothing on this screen shows
// them again.
#include <cstdio>

#include "gamedata-records.h"
#include "result-scene.h"
#include "result-shop-ranking.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"

namespace {

constexpr int32_t kShopRankingPackage = 41, kShopRankingPriority = 65;
// Indexed by page number, so the order must match the pages from BuildShopRankingPages. Pages 0
// and 3 share one place, pages 1 and 2 the other.
const struct {
  const char *place, *movie;
} kShopRankingRows[kShopRankingPages] = {{"syousai_usr/koushin00_usr", "koushin_01"},
                                         {"syousai_usr/koushin01_usr", "koushin_02"},
                                         {"syousai_usr/koushin01_usr", "koushin_03"},
                                         {"syousai_usr/koushin00_usr", "koushin_04"}};

// Clip numbers start at 1 while textures start at 0: base "name_" with index 0 fills "name_1_usr".
void FillShopRankingClips(TL2D::CLayerBase *layer, const char *base, const char *const textures[kShopRankingClips]) {
  for (int32_t i = 0; i < kShopRankingClips; ++i) {
    char clip[32];
    std::snprintf(clip, sizeof clip, "%s%d_usr", base, i + 1);
    GraphicUtility::SetMovieClipTextureOrHide(layer, clip, textures[i]);
  }
}

}  // namespace

// Uses musicId_ and figures_.score, so SetResultData must have run before it.
void CResultScene::SetShopRanking(const StageResultData &stage) {
  const MusicHiscoreData *hiscore = GetMusicHiscoreRecord(musicId_, stage.player.difficulty);
  // Entry 0 is the area's holder and entry 1 the local one. A chart without a high score record
  // gives both a zero score and an empty name.
  const ShopRankingEntry entries[kShopRankingEntries] = {{hiscore ? hiscore->area_score : 0, hiscore ? hiscore->area_name : ""},
                                                         {hiscore ? hiscore->local_score : 0, hiscore ? hiscore->local_name : ""}};
  ShopRankingPage pages[kShopRankingPages];
  BuildShopRankingPages(entries, figures_.score, pages);
  TL2D::CLayer *main = layers_.GetLayer(0);
  for (int32_t i = 0; i < kShopRankingPages; ++i) {
    shopRanking_[i].Create(main, kShopRankingRows[i].place, kShopRankingPackage, kShopRankingRows[i].movie,
                           kShopRankingPriority, 1, 0);
    // The clips live in the composition's own layer, so Create has to come before filling them.
    FillShopRankingClips(shopRanking_[i].GetLayer(), "name_", pages[i].name);
    FillShopRankingClips(shopRanking_[i].GetLayer(), "all_num_", pages[i].score);
    // Hidden pages still hold their compositions until OnDetachScene releases them.
    shopRanking_[i].SetVisible(false, false);
  }
  GraphicUtility::SetMovieClipVisible(main, "koushin_title_usr", false);
}
