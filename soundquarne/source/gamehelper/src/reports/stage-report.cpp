// The stage report: the last stage's record for the save-music request,
// from the stage, the player's profile and the play's state. Codes pass
// through the Normalize functions only.
#include <cstdio>
#include <cstring>
#include <string>

#include "gamedata-title-names.h"
#include "gamehelper-events.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamehelper-reports.h"
#include "gamehelper-skill.h"
#include "reports/report-hooks.h"

namespace {

const ReportRequestHooks *g_report_hooks;

constexpr size_t kGeneratedTextLimit = 63;
constexpr int32_t kCounterOnlinePartners = 14, kCounterLocalPartners = 15;
constexpr int32_t kCounterExtraTrack = 72, kCounterOmega = 73, kCounterGenerated = 77;

void copy_report_text(char *out, size_t size, const char *text) {
  std::snprintf(out, size, "%s", text);
}

// A permissive or BLASTIVE clear reports as failed; the image clear type
// keeps the mark.
int32_t reported_clear_type(const StageResultData &stage) {
  uint8_t option = stage.player.settings.gauge_option;
  int32_t mark = stage.player.clear_mark;
  bool forgiving = option == kGaugeOptionPermissive || GetBlastiveGaugeLevel(option) > 0;
  if (forgiving && (mark == 2 || mark == 3)) mark = 1;
  return NormalizeKind5(mark);
}

uint32_t effective_rate(const StageResultData &stage) {
  float gauge = stage.player.settings.gauge_option != 0 ? stage.player.chosen_gauge_rate : stage.player.gauge_rate;
  return (uint32_t)(gauge * 100);
}

void write_stage_etc(const StageResultData &stage, char *etc, size_t size) {
  const StageReportFacts &f = stage.report;
  std::string text = "dfmt:" + std::to_string(f.dfmt);
  if (stage.generated_music) {
    std::string generated = "mixid:" + std::to_string(f.mix_id) + ",seed:" + std::to_string(f.generator_seed);
    for (int32_t i = 0; i < f.source_count && i < kStageReportSources; ++i)
      generated += "," + std::to_string(f.sources[i].music_id) + std::to_string(f.sources[i].difficulty);
    text += ", " + generated.substr(0, kGeneratedTextLimit);
  }
  copy_report_text(etc, size, text.c_str());
}

void write_matching(const StageResultData &stage, TrackResultRecord *r) {
  int32_t n = 0;
  for (int32_t slot = 0; slot < kStageMatchingMembers && n < kTrackMatchingEntries; ++slot) {
    if (slot == stage.report.own_matching_slot) continue;
    copy_report_text(r->matching[n].code, sizeof r->matching[n].code, stage.report.matching[slot].code);
    r->matching[n].score = stage.report.matching[slot].score;
    ++n;
  }
}

void write_profile(TrackResultRecord *r) {
  copy_report_text(r->player_name, sizeof r->player_name, GetPlayerName());
  r->appeal_id = (uint16_t)GetPlayerAppealCardId();
  r->skill_level = (int16_t)GetPlayerSkillLevel();
  r->skill_frame_type = (int16_t)GetSkillMedal(2);
  r->skill_name_id = (int16_t)GetPlayerSkillNameId();
  AkaName_GetPlayerParts(&r->aka_name_first, &r->aka_name_intermidiate, &r->aka_name_second);
}

void count_for_achievements(const TrackResultRecord &r, const StageResultData &stage, bool first_stage) {
  if (!IsEventActive("ACHIEVEMENT_ENABLE")) return;
  AddPlayerParamType5(kCounterOnlinePartners, r.online_num);
  if (first_stage) AddPlayerParamType5(kCounterLocalPartners, r.local_num);
  if (stage.report.is_extrack) IncrementPlayerParamType5(kCounterExtraTrack);
  if (stage.report.is_omega) IncrementPlayerParamType5(kCounterOmega);
  if (stage.generated_music) IncrementPlayerParamType5(kCounterGenerated);
}

}  // namespace

void SetReportRequestHooks(const ReportRequestHooks *hooks) { g_report_hooks = hooks; }

const ReportRequestHooks *GetReportRequestHooks() { return g_report_hooks; }

bool BuildStageReport(bool is_image_store, TrackResultRecord *r) {
  const CStageResultGameData *stages = GetStageResultGameData();
  const StageResultData *stage = stages && stages->GetStageCount() > 0 ? stages->GetLastStage() : nullptr;
  if (!stage) return false;
  const StagePlayerResult &p = stage->player;
  const StageReportFacts &f = stage->report;
  std::memset(r, 0, sizeof *r);
  r->play_id = (uint32_t)GetPlayId();
  r->track_no = (uint16_t)GetStageIndex(true);
  r->music_id = stage->music_id;
  r->music_type = (uint32_t)NormalizeKind4(p.difficulty);
  r->score = p.score;
  r->clear_type = (uint32_t)reported_clear_type(*stage);
  r->score_grade = (uint32_t)NormalizeKind10(p.score_grade);
  r->max_chain = (uint32_t)p.max_chain;
  r->critical = (uint32_t)p.critical;
  r->near = (uint32_t)p.near;
  r->error = (uint32_t)p.error;
  r->effective_rate = effective_rate(*stage);
  r->btn_rate = f.btn_rate;
  r->long_rate = f.long_rate;
  r->vol_rate = f.vol_rate;
  r->mode = (uint32_t)MapReportModeCode(p.settings.play_mode);
  r->gauge_type = (uint32_t)NormalizeKind12(p.settings.gauge_option);
  r->notes_option = ((f.option_word >> 11) & 1) + 2 * ((f.option_word >> 10) & 1);
  r->online_num = (uint16_t)CountAbsentPartners(*stage);
  r->local_num = (uint16_t)CountEnteredPartners(*stage);
  std::memcpy(r->just_checker, f.just_checker, sizeof r->just_checker);
  r->drop_frame = f.drop_frame;
  r->drop_frame_max = f.drop_frame_max;
  r->drop_count = f.drop_count;
  write_stage_etc(*stage, r->etc, sizeof r->etc);
  r->mix_id = f.mix_id;
  r->is_image_store = is_image_store ? 1 : 0;
  write_profile(r);
  r->img_clear_type = (uint32_t)NormalizeKind5(p.clear_mark);
  r->is_saved = CanRescueStage(*stage) ? 1 : 0;
  r->is_extrack = f.is_extrack;
  r->is_omega = f.is_omega;
  write_matching(*stage, r);
  return true;
}

bool SendStageReport(bool is_image_store) {
  TrackResultRecord record;
  if (!BuildStageReport(is_image_store, &record)) return false;
  const CStageResultGameData *stages = GetStageResultGameData();
  count_for_achievements(record, *stages->GetLastStage(), stages->GetStageCount() == 1);
  return g_report_hooks && g_report_hooks->save_music(record);
}
