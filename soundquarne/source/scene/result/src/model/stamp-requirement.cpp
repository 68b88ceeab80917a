// A stamp card's requirement over this credit's stages: an optional
// linked item that must be held, then the first counting clause that
// appears (music ids, a genre, a fixed number, the tracks), plus a bonus
// on the first play of the day.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamedata-stage-result.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "result-stamp-event.h"

namespace {

int32_t ReadNumberAfter(const char *at, const char *tag) {
  int32_t n = 0;
  return std::sscanf(at + std::strlen(tag), "%d", &n) == 1 ? n : 0;
}

// "id" or "from-to" items separated by commas.
bool IsListed(const char *list, int32_t music) {
  const char *at = list;
  while (*at) {
    char *end = nullptr;
    long from = std::strtol(at, &end, 10);
    if (end == at) return false;
    long to = from;
    at = end;
    if (*at == '-') {
      to = std::strtol(at + 1, &end, 10);
      if (end == at + 1) return false;
      at = end;
    }
    if (music >= from && music <= to) return true;
    if (*at != ',') return false;
    ++at;
  }
  return false;
}

template <typename Counts>
int32_t CountStages(Counts counts) {
  const CStageResultGameData *stages = GetStageResultGameData();
  int32_t n = 0;
  for (int32_t i = 0; stages && i < stages->GetStageCount(); ++i) n += counts(*stages->GetStage(i));
  return n;
}

bool LinkHolds(const char *clause) {
  int32_t type = 0, id = 0, minimum = 0;
  if (std::sscanf(clause, "req:link:%d,%d,%d", &type, &id, &minimum) != 3) return false;
  const PlayerItemData *item = GetPlayerItemGameData()->FindItem(type, id);
  return item && item->IsOwned(false) && item->param >= minimum - 1;
}

// The double count of a stage is the stage result's own; the stored stage
// does not carry it, so every stage counts once.
int32_t TrackWeight(const StageResultData &) { return 1; }

// The earliest of the counting clauses decides.
int32_t CountClause(const char *text) {
  static const char *const kClauses[] = {"req:musicid:", "req:genre:", "req:fix:", "req:track"};
  const char *first = nullptr;
  int32_t which = -1;
  for (int32_t c = 0; c < 4; ++c) {
    const char *at = std::strstr(text, kClauses[c]);
    if (at && (!first || at < first)) first = at, which = c;
  }
  switch (which) {
    case 0: {
      char list[1024] = {};
      if (std::sscanf(first + std::strlen(kClauses[0]), "%1023[-0-9,]", list) != 1) return 0;
      return CountStages([&](const StageResultData &s) { return IsListed(list, (int32_t)s.music_id) ? 1 : 0; });
    }
    case 1: {
      int32_t genre = ReadNumberAfter(first, kClauses[1]);
      return CountStages([&](const StageResultData &s) {
        const MusicInfoData *music = FindMusicInfo((int32_t)s.music_id);
        return music && music->IsGenre(genre) ? 1 : 0;
      });
    }
    case 2:
      return ReadNumberAfter(first, kClauses[2]);
    case 3:
      return CountStages(TrackWeight);
    default:
      return 0;
  }
}

}  // namespace

int32_t EvaluateStampRequirement(const char *text) {
  const char *rest = text;
  if (const char *link = std::strstr(text, "req:link:")) {
    if (!LinkHolds(link)) return 0;
    rest = link + std::strlen("req:link:");
  }
  int32_t count = CountClause(rest);
  if (const char *first = std::strstr(rest, "req:first:"); first && IsFirstPlayToday())
    count += ReadNumberAfter(first, "req:first:");
  return count;
}
