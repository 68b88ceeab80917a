// The per-chart ranking of the player and the rivals. Only playable charts
// are ranked; the others keep empty slots.
#include <cstring>
#include <utility>

#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "gamedata-rivals.h"
#include "kzm-std.h"

namespace {

constexpr RankingSlot kEmptySlot = {{}, -1, 0, kNoRank, 0, 0, false};

void fill_player_slot(RankingSlot *slot, const MusicRecordData &record, const char *name) {
  *slot = kEmptySlot;
  std_strlcpy(slot->name, name, (int32_t)sizeof slot->name);
  slot->rank = 0;
  slot->score = (int32_t)record.GetScore(2);
  slot->clear_mark = record.GetClearMark(2);
  slot->score_grade = record.GetGrade(2);
  slot->rival_no = 0;
  slot->is_player = true;
}

}  // namespace

uint8_t RankParticipants(RankingSlot *slots, int32_t rivals) {
  for (int32_t i = 0; i < rivals; ++i)
    for (int32_t j = i + 1; j <= rivals; ++j)
      if (slots[i].score < slots[j].score) std::swap(slots[i], slots[j]);
  int64_t previous = -1;
  uint8_t rank = kNoRank;
  for (int32_t i = 0; i <= rivals; ++i) {
    if (slots[i].score != previous) rank = (uint8_t)i;
    previous = slots[i].score;
    slots[i].rank = rank;
  }
  return rank;
}

void CRivalGameData::ClearRanking() {
  for (auto &music : ranking_)
    for (auto &chart : music)
      for (RankingSlot &slot : chart) slot = kEmptySlot;
}

void CRivalGameData::BuildRanking() {
  ClearRanking();
  CMusicRecordGameData *records = GetMusicRecordGameData();
  CPlayerInfoGameData *profile = GetPlayerInfoGameData();
  const char *player_name = profile ? profile->GetPlayerInfoRecord()->name : "";
  for (int32_t m = 0; m < kMusicIdCount; ++m) {
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      if (!GameRules()->chart_playable(m, d)) continue;
      RankingSlot *slots = ranking_[m][d];
      const MusicRecordData *record = records ? records->GetRecord(m, d) : nullptr;
      if (record && record->music_id != -1) fill_player_slot(&slots[0], *record, player_name);
      for (int32_t k = 0; k < count_; ++k) {
        RankingSlot &slot = slots[k + 1];
        const RivalScore &score = rivals_[k].scores[m][d];
        slot = kEmptySlot;
        std::memcpy(slot.name, rivals_[k].name, sizeof slot.name);
        slot.rival_no = rivals_[k].no;
        slot.rank = (uint8_t)(k + 1);
        slot.score = score.score;
        slot.clear_mark = score.clear_mark;
        slot.score_grade = score.score_grade;
      }
      RankParticipants(slots, count_);
    }
  }
}
