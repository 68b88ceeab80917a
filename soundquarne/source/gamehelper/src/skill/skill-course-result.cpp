// The course's rate and clear mark from the stage results, the result sent
// to the service, and whether the player's level stands on a cleared
// course of a new season. Course stages are the ones played on the course
// gauge (gauge option 1).
#include <algorithm>

#include "app-debug-trace.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamehelper-reports.h"
#include "gamehelper-skill.h"

namespace {

bool (*g_course_sender)(const SkillCourseSaveRecord &);

constexpr int32_t kCourseMaxScore = 30000000;

bool is_course_stage(const StageResultData *stage) {
  return stage->player.settings.gauge_option == kGaugeOptionPermissive;
}

// The stage results when they hold stages and the first is a course stage.
const CStageResultGameData *course_stages() {
  const CStageResultGameData *stages = GetStageResultGameData();
  if (!stages || stages->GetStageCount() == 0 || !is_course_stage(stages->GetStage(0))) return nullptr;
  return stages;
}

int32_t in_range_or_zero(int32_t value, int32_t lo, int32_t hi) { return value >= lo && value <= hi ? value : 0; }

void raise_to(int32_t *stored, int32_t value) { *stored = std::max(*stored, value); }

void raise_block(SkillResultBlock *block, const SkillCourseSaveRecord &r) {
  raise_to(&block->sc, r.total_score);
  if (r.clear_mark >= 0 && r.clear_mark <= 4) raise_to(&block->ct, r.clear_mark);
  if (r.score_grade >= 0 && r.score_grade <= 10) raise_to(&block->gr, r.score_grade);
  if (r.rate >= 0 && r.rate <= 20000 && r.rate > block->ar) block->ar = (uint16_t)r.rate;
}

SkillCourseSaveRecord build_course_record(const CStageResultGameData *stages) {
  SkillCourseSaveRecord r{};
  r.play_id = GetPlayId();
  r.season = GetSelectedSkillSeason();
  r.course_id = GetSelectedSkillCourseId();
  for (int32_t i = 0; i < stages->GetStageCount(); ++i) {
    const StageResultData *stage = stages->GetStage(i);
    if (!is_course_stage(stage) || r.stage_count == kSkillTracks) continue;
    const StagePlayerResult &p = stage->player;
    r.total_score += (int32_t)p.score;
    r.critical += p.critical;
    r.near += p.near;
    r.error += p.error;
    r.stages[r.stage_count++] = SkillCourseStageResult{
        in_range_or_zero(p.clear_mark, 1, 5), in_range_or_zero(p.score_grade, 1, 10), (int32_t)p.score,
        p.critical, p.near, p.error, (int32_t)(p.chosen_gauge_rate * 100)};
  }
  r.clear_mark = GetCourseClearMark();
  r.score_grade = GetScoreGrade(r.total_score, kCourseMaxScore);
  r.rate = GetCourseRate();
  return r;
}

}  // namespace

void SetSkillCourseSender(bool (*sender)(const SkillCourseSaveRecord &)) { g_course_sender = sender; }

int32_t GetCourseClearMark() {
  const CStageResultGameData *stages = course_stages();
  if (!stages) return 0;
  int32_t lowest = 6;
  for (int32_t i = 0; i < stages->GetStageCount(); ++i) {
    const StageResultData *stage = stages->GetStage(i);
    if (is_course_stage(stage)) lowest = std::min(lowest, stage->player.clear_mark);
  }
  switch (lowest) {
    case 1: return 1;
    case 2:
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 0;
  }
}

int32_t GetCourseRate() {
  const CStageResultGameData *stages = course_stages();
  if (!stages) return 0;
  int32_t cleared = 0;
  int64_t cleared_scores = 0;
  double last_ratio = 0;
  for (int32_t i = 0; i < stages->GetStageCount(); ++i) {
    const StageResultData *stage = stages->GetStage(i);
    if (!is_course_stage(stage)) continue;
    last_ratio = stage->player.completion_ratio;
    if (stage->player.clear_mark < 2) continue;
    ++cleared;
    cleared_scores += stage->player.score;
  }
  cleared = std::min(cleared, 3);
  if (cleared < 3) return std::clamp((int32_t)((cleared + last_ratio) * 10000 / 3), 0, 9999);
  int64_t average = cleared_scores / 3;
  double c = std::clamp((average - 9000000) / 1000000.0, 0.0, 1.0);
  return (int32_t)((c + 1) * 10000);
}

int32_t GetCourseRatePercent() { return GetCourseRate() * 100 / 10000; }

bool SaveSkillCourseResult() {
  const CStageResultGameData *stages = course_stages();
  if (!stages || !HasSelectedSkillCourse()) return false;
  SkillCourseSaveRecord record = build_course_record(stages);
  bool sent = g_course_sender && g_course_sender(record);
  CSkillAnalyzerGameData *results = GetSkillAnalyzerGameData();
  if (!results) return sent;
  if (SkillCourseResult *result = results->GetCourseResult(record.season, record.course_id))
    raise_block(&result->blocks[2], record);
  if (SkillCourseResult *summary = results->GetCourseSummary(record.course_id))
    raise_block(&summary->blocks[2], record);
  return sent;
}

namespace {

bool has_new_season() {
  CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData();
  return courses && courses->FindSeasonOfCourse(0) != 0;
}

int32_t highest_cleared_level(int32_t block) {
  CSkillAnalyzerGameData *results = GetSkillAnalyzerGameData();
  return results ? results->GetHighestClearedLevel(block) : 0;
}

}  // namespace

bool IsSLCS() {
  if (!has_new_season()) {
    SetLastMessage("IsSLCS false");
    return false;
  }
  SetLastMessage("IsSLCS 0");
  int32_t highest = highest_cleared_level(2);
  SetLastMessage("IsSLCS 1");
  int32_t level = GetPlayerSkillLevel();
  SetLastMessageF("IsSLCS%d,%d", highest, level);
  return level != 0 && level == highest;
}

bool IsSLCSAtLoad() {
  if (!has_new_season()) return false;
  int32_t level = GetLoadedSkillLevel();
  return level != 0 && level == highest_cleared_level(0);
}
