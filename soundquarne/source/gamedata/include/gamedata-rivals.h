// The player's rivals (at most three) with their values on every chart,
// and per chart a small ranking of the player and the rivals that music
// select rebuilds. Every table is a fixed array indexed by (music id,
// difficulty); nothing is allocated after construction.
#ifndef GAMEDATA_RIVALS_H
#define GAMEDATA_RIVALS_H

#include <cstdint>

#include "gamedata-base.h"
#include "gamedata-music-info.h"
#include "kzm-property.h"

constexpr int32_t kRivalCount = 3;
constexpr int32_t kRankingSlots = kRivalCount + 1;
constexpr uint8_t kNoRank = 255;

struct RivalScore {
  int32_t music_id;
  int32_t difficulty;
  int32_t score;
  int32_t clear_mark;
  int32_t score_grade;
};

struct RivalRecord {
  int16_t no;
  char seq[17];
  char name[9];
  RivalScore scores[kMusicIdCount][kDifficultyCount];
};

struct RankingSlot {
  char name[9];
  int16_t rival_no;  // -1 empty, 0 the player
  int32_t score;
  uint8_t rank;  // kNoRank when none
  int32_t clear_mark;
  int32_t score_grade;
  bool is_player;
};

// Sorts slots 0..rivals by score, highest first (equal scores keep their
// order), and ranks them: equal scores share the first one's position.
// The last rank.
uint8_t RankParticipants(RankingSlot *slots, int32_t rivals);

class CRivalGameData : public CBaseGameData {
 public:
  CRivalGameData() { Reset(); }
  void Initialize() override {
    Reset();
    IsValid();
  }
  void Finalize() override {}
  void Reset() override;
  bool IsValid() override { return true; }

  // The rival-load answer; false on a fourth rival or an unreadable
  // chart row (the rivals completed so far stay).
  bool ReadRivals(property_node answer);
  // Rebuilds every playable chart's ranking.
  void BuildRanking();

  int32_t GetRivalCount() const { return count_; }
  // Null unless the index (taken as 8-bit) is below the count.
  const RivalRecord *GetRival(int32_t index) const;
  static int32_t GetRivalNumber(const RivalRecord *rival) { return rival->no; }
  static void CopyRivalName(const RivalRecord *rival, char out[9]);
  // Null outside the chart range.
  static const RivalScore *GetRivalScore(const RivalRecord *rival, int32_t music_id,
                                         int32_t difficulty);
  int32_t GetParticipantCount() const { return count_ + 1; }
  // The chart's four slots, null outside the chart range.
  const RankingSlot *GetRankingSlots(int32_t music_id, int32_t difficulty) const;
  // Null unless k (taken as 8-bit) is 0..3.
  static const RankingSlot *GetRankingSlot(const RankingSlot *slots, int32_t k);

 private:
  void ClearRanking();

  RivalRecord rivals_[kRivalCount];
  int16_t count_ = 0;
  RankingSlot ranking_[kMusicIdCount][kDifficultyCount][kRankingSlots];
};

#endif
