// The shop's two high scores of the chart on the result's four update
// pages: glyph textures of a holder's name and the digits of a score,
// eight clips each. Plain records, so the scene and its tests share one
// copy of the rule.
#ifndef RESULT_SHOP_RANKING_H
#define RESULT_SHOP_RANKING_H

#include <cstdint>

enum { kShopRankingEntries = 2, kShopRankingPages = 4, kShopRankingClips = 8 };

struct ShopRankingEntry {
  uint32_t score;
  const char *name;  // up to eight characters
};

// Each clip's texture, the leftmost first; null leaves the clip empty.
struct ShopRankingPage {
  const char *name[kShopRankingClips];
  const char *score[kShopRankingClips];
};

// Pages 0 and 1 show the two holders' names and scores, pages 2 and 3
// their scores in the name places above the play's score.
void BuildShopRankingPages(const ShopRankingEntry entries[kShopRankingEntries], uint32_t playScore,
                           ShopRankingPage pages[kShopRankingPages]);

#endif
