// The rivals of the rival-load answer and the lookups over them. Texts are
// copied as the answer carries them.
#include <cstring>

#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "gamedata-rivals.h"
#include "kzm-std.h"

namespace {

bool chart_in_range(int64_t music_id, int64_t difficulty) {
  return music_id >= 0 && music_id < kMusicIdCount && difficulty >= 0 && difficulty < kDifficultyCount;
}

void read_rival_text(property_node node, const char *name, char *out, uint32_t size) {
  std::memset(out, 0, size);
  property_node child = FindPropertyNode(node, name);
  if (!child) return;
  char buffer[256] = {};
  if (property_node_read(child, PROP_TYPE_STR, buffer, sizeof buffer - 1) < 0) return;
  std_strlcpy(out, buffer, (int32_t)size);
}

}  // namespace

void CRivalGameData::Reset() {
  for (RivalRecord &rival : rivals_) {
    rival.no = 0;
    std::memset(rival.seq, 0, sizeof rival.seq);
    std::memset(rival.name, 0, sizeof rival.name);
    for (int32_t m = 0; m < kMusicIdCount; ++m)
      for (int32_t d = 0; d < kDifficultyCount; ++d) rival.scores[m][d] = {m, d, 0, 0, 0};
  }
  count_ = 0;
  ClearRanking();
}

bool CRivalGameData::ReadRivals(property_node answer) {
  for (property_node node = FindPropertyNode(answer, "rival"); node; node = NextSameNameNode(node)) {
    if (count_ < 0 || count_ > kRivalCount - 1) return false;
    RivalRecord &rival = rivals_[count_];
    ReadPropertyS16(nullptr, node, "no", &rival.no);
    read_rival_text(node, "seq", rival.seq, sizeof rival.seq);
    read_rival_text(node, "name", rival.name, sizeof rival.name);
    for (property_node music = FindPropertyNode(node, "music"); music; music = NextSameNameNode(music)) {
      uint32_t row[5] = {};
      if (ReadPropertyU32(nullptr, music, "param", row, sizeof row) != (int32_t)sizeof row) return false;
      if (!chart_in_range(row[0], row[1])) continue;
      RivalScore &score = rival.scores[row[0]][row[1]];
      score.score = (int32_t)row[2];
      score.clear_mark = (int32_t)row[3];
      score.score_grade = (int32_t)row[4];
    }
    ++count_;
  }
  return true;
}

const RivalRecord *CRivalGameData::GetRival(int32_t index) const {
  uint8_t i = (uint8_t)index;
  return i < count_ ? &rivals_[i] : nullptr;
}

void CRivalGameData::CopyRivalName(const RivalRecord *rival, char out[9]) {
  std::memcpy(out, rival->name, sizeof rival->name);
}

const RivalScore *CRivalGameData::GetRivalScore(const RivalRecord *rival, int32_t music_id,
                                                int32_t difficulty) {
  return chart_in_range(music_id, difficulty) ? &rival->scores[music_id][difficulty] : nullptr;
}

const RankingSlot *CRivalGameData::GetRankingSlots(int32_t music_id, int32_t difficulty) const {
  return chart_in_range(music_id, difficulty) ? ranking_[music_id][difficulty] : nullptr;
}

const RankingSlot *CRivalGameData::GetRankingSlot(const RankingSlot *slots, int32_t k) {
  uint8_t i = (uint8_t)k;
  return slots && i < kRankingSlots ? &slots[i] : nullptr;
}
