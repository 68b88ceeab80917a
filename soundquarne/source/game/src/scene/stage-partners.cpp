// A partner is stored with the clear mark its final record gives: the
// normal gauge decides for a normal-gauge play or one switched by ARS,
// the hard gauge otherwise. A partner whose link was gone when the play
// ended is kept as absent.
#include <algorithm>

#include "gamehelper-reports.h"
#include "matching/player-entry-layout.h"
#include "net-byte-order.h"
#include "play-matching.h"
#include "play-note-data.h"
#include "play-work.h"
#include "scene/stage-partners.h"

namespace {

enum { kPartnerGaugePercent = 100 };

void FillStagePartner(const cGameSceneWork &work, int32_t position, const PlayerEntryRecord &entry,
                 const MatchStatusRecord &status, StagePartnerResult *out) {
  bool ars = status.flags & kMatchFlagArs;
  int32_t gaugeKind = ars ? 0 : entry.bytes[kEntryGaugeKindAt];
  int32_t gauge = gaugeKind == 0 ? status.normalGauge : status.hardGauge;
  int32_t score = std::clamp(status.score, 0, (int32_t)kScoreMax);
  out->player_index = position;
  out->entered = WasMemberConnected(position) ? 1 : 0;
  out->settings.gauge_option = (uint8_t)gaugeKind;
  out->settings.appeal_card = GetLe16(entry.bytes + kEntryAppealCardAt);
  out->settings.play_mode = (int32_t)GetLe32(entry.bytes + kEntryPlayModeAt);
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

}  // namespace

void FillStagePartners(const cGameSceneWork &work, StageResultData *stage) {
  SnapshotMatchResult();
  if (!IsPlayMatchingActive()) return;
  int32_t own = GetOwnMemberIndex();
  if (own != kMatchNoPosition) stage->report.own_matching_slot = own;
  for (int32_t position = 0; position < kMatchPositions && stage->partner_count < kStagePartners; ++position) {
    PlayerEntryRecord entry;
    if (position == own || !GetSnapshotEntry(&entry, position)) continue;
    MatchStatusRecord status;
    GetSnapshotStatus(&status, position);
    FillStagePartner(work, position, entry, status, &stage->partners[stage->partner_count++]);
  }
}
