// What a course panel shows: the grade, medal and clear mark of the best
// result, its marks, its score split in two parts, its clear rate and the
// three tracks' levels and difficulty icons; and the panel's glide.
#include <algorithm>
#include <cmath>

#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-extend.h"
#include "gamehelper-player.h"
#include "scene-skill-courses.h"

namespace {

// Turns a course and its best result into the plain values a panel draws, and steps a panel's
// glide. MakeSkillPanelFill clamps the result's grade and clear type into the sprite tables here
// and looks up each track's music, with zeros for music that is not found. StepSkillPanelMotion
// works on the motion struct alone, once per frame, until it sets the speed to 0.
const SkillPanelSprite kSkillGrades[] = {
    {"usr_no_grade", kSkillAnyPackage}, {"usr_d", kSkillAnyPackage},   {"usr_c", kSkillAnyPackage},
    {"usr_b", kSkillAnyPackage},        {"usr_a", kSkillAnyPackage},   {"usr_a", kSkillAnyPackage},
    {"usr_aa", kSkillAnyPackage},       {"usr_aa", kSkillAnyPackage},  {"usr_aaa", kSkillAnyPackage},
    {"usr_aaa", kSkillAnyPackage},      {"usr_sps", kSkillMusicSelectPackage}};
const SkillPanelSprite kSkillMedals[] = {{"usr_nomedal_b", kSkillAnyPackage},
                                         {"usr_crash_b", kSkillAnyPackage},
                                         {"usr_comp_b.psd", kSkillAnyPackage},
                                         {"usr_uc", kSkillSelectPackage},
                                         {"usr_p", kSkillSelectPackage}};
const SkillPanelSprite kSkillClearMarks[] = {{"usr_no_b", kSkillAnyPackage},
                                             {"usr_failed_b", kSkillAnyPackage},
                                             {"usr_clear_b", kSkillSelectPackage},
                                             {"usr_clear_b", kSkillSelectPackage},
                                             {"usr_clear_b", kSkillSelectPackage}};
// By difficulty kind 0..7: small, then large.
const char *const kSkillDifficultyIcons[8][2] = {
    {"moni_s_01_nov", "moni_01_nov"}, {"moni_s_02_adv", "moni_02_adv"}, {"moni_s_03_exh", "moni_03_exh"},
    {"moni_s_04_inf", "moni_04_inf"}, {"moni_s_04_grv", "moni_04_grv"}, {"moni_s_04_hvn", "moni_04_hvn"},
    {"moni_s_04_max", "moni_04_max"}, {"moni_s_04_vvd", "moni_04_vvd"}};
constexpr int32_t kSkillFullAlpha = 100, kSkillHalfAlpha = 50;

const MusicInfoData *FindSkillTrackMusic(const SkillCourseDefinition &course, int32_t track) {
  CMusicInfoGameData *musics = GetMusicInfo();
  return musics ? musics->FindMusic(GetCourseTrack(&course, track).musicId) : nullptr;
}

// The player is below the course's level and has cleared no chart as
// high as its last track.
bool IsSkillCourseTooHard(const SkillCourseDefinition &course) {
  const MusicInfoData *last = FindSkillTrackMusic(course, kSkillTracks - 1);
  CMusicRecordGameData *records = GetMusicRecordGameData();
  // Unknown music counts as level 0, which no cleared level is below, so the course is not called
  // too hard. Missing records count as 0 cleared.
  const int32_t lastLevel = last ? last->GetLevel(GetCourseTrack(&course, kSkillTracks - 1).musicType) : 0;
  const int32_t cleared = records ? records->GetHighestClearedLevel() : 0;
  // Both tests have to hold: with a last track of level 18, one cleared 18 is enough to make the
  // course fit whatever the player's skill level.
  return GetPlayerSkillLevel() < course.skillLevel && cleared < lastLevel;
}

}  // namespace

SkillPanelFill MakeSkillPanelFill(const SkillCourseDefinition &course, const SkillCourseResult &result,
                                  bool is_new) {
  const SkillResultBlock &best = GetSkillBestResult(result);
  SkillPanelFill fill = {};
  // The limits are the last indexes of the tables: eleven grades, five medals and five clear
  // marks.
  const int32_t grade = std::clamp(best.gr, 0, 10), clear = std::clamp(best.ct, 0, 4);
  fill.grade = kSkillGrades[grade];
  // Grades 5, 7 and 9 share their letter sprite with the grade below and differ by the plus mark.
  fill.gradePlus = grade == 5 || grade == 7 || grade == 9;
  fill.medal = kSkillMedals[clear];
  fill.clearMark = kSkillClearMarks[clear];
  fill.newMark = is_new && best.ct == 0;
  fill.matchingMark = course.matchingAssist != 0;
  fill.vqtCourse = IsInVqtList(course.courseId);
  fill.notYet = IsSkillCourseTooHard(course);
  // The two halves go to separate four-digit numbers: 9876543 becomes 987 and 6543.
  fill.scoreUpper = best.sc / 10000;
  fill.scoreLower = best.sc % 10000;
  fill.scoreAlpha = best.cnt > 0 ? kSkillFullAlpha : kSkillHalfAlpha;
  fill.rate = best.ar / 100;
  // The rate is in hundredths of a percent, so 9650 gives 96. The gauge value is also held to
  // 0..100, the range its bar is created with.
  fill.gauge = std::clamp(best.ar / 100, 0, 100);
  for (int32_t track = 0; track < kSkillTracks; ++track) {
    const MusicInfoData *music = FindSkillTrackMusic(course, track);
    const int32_t difficulty = GetCourseTrack(&course, track).musicType;
    fill.trackLevels[track] = music ? music->GetLevelNumber(difficulty) : 0;
    fill.difficultyKinds[track] = music ? music->GetDifficultyKind(difficulty) : 0;
  }
  return fill;
}

const char *GetSkillDifficultyIcon(int32_t kind, bool big) {
  // An unknown kind falls back to the first row, so the result is never null.
  return kSkillDifficultyIcons[kind >= 0 && kind < 8 ? kind : 0][big ? 1 : 0];
}

// Moves one frame towards the target in whole pixels and slows by 0.5. From x 1770 to 637 at speed
// 40, the first step gives 1730 and leaves speed 39.5.
void StepSkillPanelMotion(SkillPanelMotion *m) {
  const int32_t cx = (int32_t)(m->x + 0.5f), cy = (int32_t)(m->y + 0.5f);
  const double dx = m->targetX - cx, dy = m->targetY - cy;
  const double distance = std::sqrt(dx * dx + dy * dy);
  // Guards the division below when the panel is already at its target.
  if (distance > 0) {
    m->x = (float)(int32_t)(cx + dx * m->speed / distance);
    m->y = (float)(int32_t)(cy + dy * m->speed / distance);
    m->speed = std::clamp(m->speed - 0.5f, 0.0f, 1024.0f);
  }
  // The distance is the one before this step. A speed of 34.5 with 30 to go therefore lands on the
  // target instead of passing it. The lower limit ends a glide that runs out of speed: from 40
  // that takes at most 79 steps, and the rest is covered in one jump.
  if (m->speed > distance || m->speed < 1.0f) {
    m->x = (float)m->targetX;
    m->y = (float)m->targetY;
    m->speed = 0;
  }
}
