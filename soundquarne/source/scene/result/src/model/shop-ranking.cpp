// The update pages' glyphs and digits.
#include "result-shop-ranking.h"

#include "result-figures.h"

namespace {

// Builds two runs of pages from the shop entries: the first pairs a shop's name with its score,
// the second puts that score in the name row above the play's own score. Names and scores both
// become arrays of clip names.
const char *const kShopDigits[10] = {"num_s_0", "num_s_1", "num_s_2", "num_s_3", "num_s_4",
                                     "num_s_5", "num_s_6", "num_s_7", "num_s_8", "num_s_9"};

void ShopNameClips(const char *name, const char *clips[kShopRankingClips]) {
  bool ended = name == nullptr;
  for (int32_t i = 0; i < kShopRankingClips; ++i) {
    // Once the terminator is met, ended stays set, so nothing behind it is read and the remaining
    // clips are null.
    ended = ended || name[i] == '\0';
    clips[i] = ended ? nullptr : ShopNameGlyph(name[i]);
  }
}

// Fills eight clips, leading zeros included; places beyond the eighth are left as they were.
void ShopScoreClips(uint32_t score, const char *clips[kShopRankingClips]) {
  int32_t upper[4], lower[4];
  SplitFigure(score, upper, lower);
  for (int32_t i = 0; i < 4; ++i) {
    clips[i] = kShopDigits[upper[i]];
    clips[4 + i] = kShopDigits[lower[i]];
  }
}

}  // namespace

void BuildShopRankingPages(const ShopRankingEntry entries[kShopRankingEntries], uint32_t playScore,
                           ShopRankingPage pages[kShopRankingPages]) {
  for (int32_t e = 0; e < kShopRankingEntries; ++e) {
    ShopNameClips(entries[e].name, pages[e].name);
    ShopScoreClips(entries[e].score, pages[e].score);
    ShopScoreClips(entries[e].score, pages[kShopRankingEntries + e].name);
    ShopScoreClips(playScore, pages[kShopRankingEntries + e].score);
  }
}
