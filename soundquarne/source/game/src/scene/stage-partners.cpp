// A partner is stored with what its matching entry tells of the player
// and with the clear mark its final record gives: the normal gauge decides
// for a normal-gauge play or one switched by ARS, the hard gauge
// otherwise. A partner whose link was gone when the play ended is kept as
// absent. The entry is a peer's bytes: its texts are cut at their fields
// and its marks outside their ranges read as none.
#include <algorithm>
#include <cstring>

#include "gamehelper-reports.h"
#include "matching/player-entry-layout.h"
#include "net-byte-order.h"
#include "play-matching.h"
#include "play-note-data.h"
#include "play-player-entry.h"
#include "play-work.h"
#include "scene/stage-partners.h"

namespace {

enum { kPartnerGaugePercent = 100, kHolderRanks = 10, kSkillFrames = 3, kRatingClasses = 10, kCrews = 103 };

// A text field of the entry, cut at its end whether or not it is closed.
void ReadEntryText(char *out, const PlayerEntryRecord &entry, int32_t at, size_t bytes) {
  size_t length = strnlen(reinterpret_cast<const char *>(entry.bytes + at), bytes);
  std::memcpy(out, entry.bytes + at, length);
  out[length] = '\0';
}

uint8_t Bounded(int32_t value, int32_t most) { return value >= 0 && value <= most ? (uint8_t)value : 0; }

void FillStagePartner(const cGameSceneWork &work, int32_t position, const PlayerEntryRecord &entry,
                 const MatchStatusRecord &status, StagePartnerResult *out) {
  bool ars = status.flags & kMatchFlagArs;
  int32_t gaugeKind = ars ? 0 : entry.bytes[kEntryGaugeKindAt];
  int32_t gauge = gaugeKind == 0 ? status.normalGauge : status.hardGauge;
  int32_t score = std::clamp(status.score, 0, (int32_t)kScoreMax);
  out->player_index = position;
  out->entered = WasMemberConnected(position) ? 1 : 0;
  ReadStageSettings(entry, &out->settings);
  out->settings.kind = position;
  out->settings.gauge_option = (uint8_t)gaugeKind;
  out->difficulty = entry.bytes[kEntryDifficultyAt];
  out->clear_mark = GetClearMark((uint32_t)score, gauge, (status.flags & kMatchFlagNoError) ? 0 : 1, gaugeKind, 0,
                                 (status.flags & kMatchFlagFinished) != 0, (status.flags & kMatchFlagCrashed) != 0,
                                 ars);
  out->score_grade = GetScoreGrade(score, kScoreMax);
  out->score = (uint32_t)score;
  out->rates[0] = (uint8_t)(status.normalGauge / kPartnerGaugePercent);
  out->rates[1] = (uint8_t)(status.hardGauge / kPartnerGaugePercent);
  out->local = IsMemberLocal(position) ? 1 : 0;
  int32_t last = work.noteData ? (int32_t)work.noteData->endTick : 0;
  out->completion_ratio = last > 0 ? std::min(1.0f, std::max(0, status.playTick) / (float)last) : 0.0f;
}

// The music save tells the server the other members by their player codes
// and final scores, slot by slot.
void FillReportMember(const PlayerEntryRecord &entry, const MatchStatusRecord &status, char *code, size_t bytes,
                      uint32_t *score) {
  ReadEntryText(code, entry, kEntryCodeAt, bytes - 1);
  *score = (uint32_t)std::clamp(status.score, 0, (int32_t)kScoreMax);
}

}  // namespace

void ReadStageSettings(const PlayerEntryRecord &entry, StagePlaySettings *out) {
  const uint8_t *b = entry.bytes;
  out->gauge_option = b[kEntryGaugeKindAt];
  out->status_word = GetLe32(b + kEntryCreatorItemsAt);
  out->appeal_card = GetLe16(b + kEntryAppealCardAt);
  out->play_mode = (int32_t)GetLe32(b + kEntryPlayModeAt);
  ReadEntryText(out->player_name, entry, kEntryNameAt, kStageNameBytes);
  ReadEntryText(out->shop_name, entry, kEntryShopAt, kStageShopBytes);
  out->rank_mark = Bounded(GetEntryRank(entry), kHolderRanks - 1);
  out->skill_level = b[kEntrySkillLevelAt];
  out->skill_name = b[kEntrySkillNameIdAt];
  out->skill_frame = Bounded(GetEntrySkillAnalyzer(entry), kSkillFrames);
  out->rating_class = Bounded(b[kEntryRankClassAt], kRatingClasses - 1);
  out->crew = Bounded(b[kEntryCrewIdAt], kCrews);
  out->crew_level = b[kEntryCrewLevelAt];
  for (int32_t i = 0; i < kStageTitleParts; ++i) out->title_parts[i] = (int32_t)GetLe32(b + kEntryTitleAt + 4 * i);
}

void FillStagePartners(const cGameSceneWork &work, StageResultData *stage) {
  SnapshotMatchResult();
  if (!IsPlayMatchingActive()) return;
  int32_t own = GetOwnMemberIndex();
  if (own != kMatchNoPosition) stage->report.own_matching_slot = own;
  for (int32_t position = 0; position < kMatchPositions; ++position) {
    PlayerEntryRecord entry;
    if (position == own || !GetSnapshotEntry(&entry, position)) continue;
    MatchStatusRecord status;
    GetSnapshotStatus(&status, position);
    if (position < kStageMatchingMembers) {
      auto &member = stage->report.matching[position];
      FillReportMember(entry, status, member.code, sizeof member.code, &member.score);
    }
    if (stage->partner_count < kStagePartners)
      FillStagePartner(work, position, entry, status, &stage->partners[stage->partner_count++]);
  }
}
