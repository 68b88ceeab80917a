// The holder ranking over the area high scores of every chart of the music
// list. Holders are compared by the scores beyond two in each tier first
// (tier 2 the hardest), then by the raw counts: a holder needs three in a
// tier to rank in it, and ranks 3 (6, 9) when it matches the tier's
// leader, 2 (5, 8) when it reaches the second holder of the tier.
#include "ui-holder-stars.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-records.h"
#include "tl2d-guide-text.h"

namespace {

constexpr int32_t kTiers = 3, kHolderDifficulties = 5, kRankThreshold = 3;
constexpr size_t kFormatBuffer = 512;
const char kNoCard[] = "NOCARD";

FontSetHandle &HudFontSetHandle() {
  static FontSetHandle handle;
  return handle;
}

struct Holder {
  char code[17];
  std::array<int32_t, kTiers> counts;
};

int32_t TierOf(int32_t difficulty) { return difficulty < 2 ? difficulty : 2; }

bool IsHolderCode(const char *code) { return code && code[0] && std::strcmp(code, kNoCard) != 0; }

std::array<int32_t, 6> SortKey(const Holder &h) {
  auto beyond = [](int32_t c) { return std::max(c - 2, 0); };
  return {beyond(h.counts[2]), beyond(h.counts[1]), beyond(h.counts[0]), h.counts[2], h.counts[1],
          h.counts[0]};
}

std::vector<Holder> CollectHolders() {
  std::vector<Holder> holders;
  CMusicInfoGameData *musics = GetMusicInfo();
  if (!musics) return holders;
  holders.reserve((size_t)musics->GetMusicCount() * kHolderDifficulties);
  for (int32_t i = 0; i < musics->GetMusicCount(); ++i) {
    const MusicInfoData *music = musics->GetMusicByIndex(i);
    for (int32_t d = 0; music && d < kHolderDifficulties; ++d) {
      if (!music->HasDifficulty(d)) continue;
      const MusicHiscoreData *record = GetMusicHiscoreRecord(music->GetMusicId(), d);
      if (!record || !IsHolderCode(record->area_code)) continue;
      auto found = std::find_if(holders.begin(), holders.end(),
                                [&](const Holder &h) { return std::strcmp(h.code, record->area_code) == 0; });
      if (found == holders.end()) {
        Holder fresh = {};
        static_assert(sizeof fresh.code == sizeof record->area_code, "a holder keeps the whole code");
        std::memcpy(fresh.code, record->area_code, sizeof fresh.code);
        fresh.code[sizeof fresh.code - 1] = '\0';
        found = holders.insert(holders.end(), fresh);
      }
      ++found->counts[TierOf(d)];
    }
  }
  std::stable_sort(holders.begin(), holders.end(),
                   [](const Holder &a, const Holder &b) { return SortKey(a) > SortKey(b); });
  return holders;
}

// The tier's first holder among those not ranked in a harder tier, and
// the one after it (counts 0 past the end).
int32_t RankInTier(const std::vector<Holder> &holders, const Holder &own, int32_t tier, int32_t top) {
  auto inTier = [&](const Holder &h) {
    for (int32_t t = kTiers - 1; t > tier; --t)
      if (h.counts[t] >= kRankThreshold) return false;
    return h.counts[tier] >= kRankThreshold;
  };
  auto leader = std::find_if(holders.begin(), holders.end(), inTier);
  if (leader == holders.end()) return 0;
  int32_t second = leader + 1 != holders.end() ? (leader + 1)->counts[tier] : 0;
  if (own.counts[tier] == leader->counts[tier]) return top;
  return own.counts[tier] >= second ? top - 1 : top - 2;
}

}  // namespace

int32_t HolderRank(const char *code) {
  if (!IsHolderCode(code)) return 0;
  std::vector<Holder> holders = CollectHolders();
  auto own = std::find_if(holders.begin(), holders.end(),
                          [&](const Holder &h) { return std::strcmp(h.code, code) == 0; });
  if (own == holders.end()) return 0;
  for (int32_t tier = kTiers - 1, top = 3; tier >= 0; --tier, top += 3)
    if (own->counts[tier] >= kRankThreshold) return RankInTier(holders, *own, tier, top);
  return 0;
}

const char *HolderStars(int32_t rank) {
  static const char16_t *const kStars[] = {
      u"",
      u"[f:0][c:FF7F27]★[/c][/f]",
      u"[f:0][c:FF7F27]★★[/c][/f]",
      u"[f:0][c:FF7F27]★★★[/c][/f]",
      u"[f:0][c:FFFF55]*[/c][/f]",
      u"[f:0][c:FFFF55]**[/c][/f]",
      u"[f:0][c:FFFF55]***[/c][/f]",
      u"[f:0][c:7F00FF]*[/c][/f]",
      u"[f:0][c:7F00FF]**[/c][/f]",
      u"[f:0][c:7F00FF]***[/c][/f]",
  };
  return GraphicUtility::JapaneseText(rank >= 0 && rank <= 9 ? kStars[rank] : kStars[0]);
}

const char *FormatWithStars(const char *prefix, const char *name, int32_t rank, bool twice) {
  static char buffer[kFormatBuffer];
  // The prefix is the caller's format; the name and the stars are only
  // ever arguments, so a '%' in a name prints as itself.
  std::string format = prefix ? prefix : "";
  format += twice ? "%s%s %s%s " : "%s%s";
  const char *stars = HolderStars(rank);
  const char *shown = name ? name : "";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  int written = twice ? std::snprintf(buffer, sizeof buffer, format.c_str(), shown, stars, shown, stars)
                      : std::snprintf(buffer, sizeof buffer, format.c_str(), shown, stars);
#pragma GCC diagnostic pop
  if (written < 0) buffer[0] = '\0';
  return buffer;
}

const char *GaugeClipName(int32_t gauge_kind) {
  if (gauge_kind == 1) return "moni_skill_gauge_yoko";
  if (gauge_kind == 2) return "moni_excessive_gauge_yoko";
  if (gauge_kind >= 3 && gauge_kind <= 12) return "moni_blastive_gauge_yoko";
  return "moni_gauge_yoko";
}

FontSetHandle *GetHudFontSet() {
  FontSetHandle &handle = HudFontSetHandle();
  if (!handle.set) {
    CreateFontSet(&handle, 1024, 1024, 64);
    SetFontFace(&handle, 0, "DFPMaruGothic-SB", 128);
    SetFontFace(&handle, 8, "DFPYuanW9-GB", 134);
  }
  return &handle;
}

void ReleaseHudFontSet() { ReleaseFontSet(&HudFontSetHandle()); }
