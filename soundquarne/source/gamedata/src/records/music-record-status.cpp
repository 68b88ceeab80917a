// The status word of a chart: closed, capped by the level caps of the
// stages, waiting for an entered player, or held by a catalog entry. It is
// computed from the music's rule in force, the object's level-cap rank and
// the catalog; the chart-availability queries only read it.
#include "gamedata-catalog.h"
#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"

namespace {


uint32_t level_cap_flags(const MusicInfoData &music, int32_t d, int32_t rank, uint32_t flags) {
  if (rank == -1 || IsLevelCapExemptMusic(music.music_id) || music.music_id == kStyleOnlyMusicId)
    return flags;
  const GameRuleHooks *rules = GameRules();
  int32_t level = music.level[d];
  uint32_t locked = flags & kChartClosed;
  if (rules->level_cap(rank, rules->stage_index(false)) >= level) return flags;
  if (rules->level_cap(rank, 1) >= level) return kChartCappedStage1 | locked;
  if (rules->level_cap(rank, 2) < level) return kChartClosed;
  return kChartCappedStage2 | locked;
}

// Rule 1: open through an unlock. A closed chart is held by the catalog
// entry that sells it, or stays closed.
uint32_t unlock_flags(const MusicRecordData &record, uint32_t flags) {
  if (record.IsOpen()) return flags;
  const CatalogEntry *entry = FindCatalogEntryByTopDifficulty(record.music_id, record.difficulty);
  if (!entry) return kChartClosed;
  for (const CatalogItem &item : entry->items) {
    if (item.difficulty != record.difficulty || item.ownership == 2) continue;
    switch (entry->state) {
      case 2: flags |= kChartCatalogState2; break;
      case 3: flags |= kChartCatalogState3; break;
      case 4:
      case 5: break;
      default: flags = kChartClosed; break;
    }
  }
  return flags;
}

}  // namespace

bool IsLevelCapExemptMusic(int32_t music_id) { return music_id == 840 || music_id == 1219; }

void MusicRecordData::UpdateStatusWord() {
  if (music_id < 0 || music_id >= kMusicIdCount || difficulty < 0 || difficulty >= kDifficultyCount) {
    status_word = kChartClosed;
    return;
  }
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  const MusicInfoData *music = db ? db->FindMusic(music_id) : nullptr;
  if (!music) return;
  int32_t rule = music->GetLimited(difficulty);
  const CMusicRecordGameData *table = GetMusicRecordGameData();
  uint32_t flags = rule == 0 ? kChartClosed : 0;
  flags = level_cap_flags(*music, difficulty, table ? table->GetLevelCapRank() : -1, flags);
  const CStageResultGameData *stages = GetStageResultGameData();
  if ((music_id == kGeneratedMusicId || music_id == kStyleOnlyMusicId) && stages &&
      stages->AnyGeneratedMusic() && GameRules()->play_style() != 3)
    flags |= kChartClosed;
  switch (rule) {
    case 0: status_word = kChartClosed; return;
    case 2:
      if (!IsPlayerEntered()) flags |= kChartNeedsEntry;
      status_word = flags;
      return;
    case 3: status_word = flags; return;
    default: status_word = unlock_flags(*this, flags); return;
  }
}

bool IsPlayerEntered() {
  CPlayerInfoGameData *profile = GetPlayerInfoGameData();
  return profile && profile->GetPlayerInfoRecord()->entered != 0;
}

bool IsBlasterEnergyFull() {
  CPlayerInfoGameData *profile = GetPlayerInfoGameData();
  return profile && profile->GetPlayerInfoRecord()->GetBlasterEnergy() > 9999;
}
