// The skill tests' courses: three musics in the music database, courses
// added as the common answer's reader adds them and each course's best
// result written into its result slot.
#ifndef SCENE_TESTS_SKILL_COURSES_FIXTURE_H
#define SCENE_TESTS_SKILL_COURSES_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-skill.h"

namespace skill_test {

struct CourseRow {
  int32_t season, id, level;
  int32_t ar = 0, gr = 0, ct = 0, sc = 0, cnt = 1;
  int32_t skillNameId = 0;  // the entry of the skill name its badge shows
};

// Three musics, levels 1..12 over their three difficulties, playable.
inline void AddSkillTestMusics() {
  static GameRuleHooks hooks = {};
  hooks.chart_playable = [](int32_t, int32_t) { return true; };
  SetGameRuleHooks(&hooks);
  for (int32_t id : {101, 102, 103}) {
    MusicInfoData music;
    InitMusicInfoData(&music);
    music.music_id = id;
    music.bpm_max = 15000;
    for (int32_t d = 0; d < 3; ++d) music.level[d] = id - 100 + d * 4;
    std::snprintf(music.title_name, sizeof music.title_name, "track %d", (int)id);
    std::snprintf(music.ascii, sizeof music.ascii, "track_%d", (int)id);
    GetMusicInfo()->AddMusic(music);
  }
}

// Definitions first, then the results laid out over them.
inline void AddSkillTestCourses(const std::vector<CourseRow> &rows) {
  for (const CourseRow &row : rows) {
    SkillCourseDefinition course;
    InitSkillCourseDefinition(&course);
    course.seasonId = row.season;
    course.courseId = row.id;
    course.skillLevel = row.level;
    course.levelClass = row.level >= 1 && row.level <= 12 ? row.level : 13;
    course.skillNameId = row.skillNameId;
    std::snprintf(course.courseName, sizeof course.courseName, "course %d", (int)row.id);
    course.tracks[0] = {101, 0};
    course.tracks[1] = {102, 1};
    course.tracks[2] = {103, 2};
    GetSkillAnalyzerCourseData()->AddCourse(course);
  }
  GetSkillAnalyzerGameData()->Reset();
  for (const CourseRow &row : rows) {
    SkillCourseResult *result = GetSkillAnalyzerGameData()->GetCourseResult(row.season, row.id);
    ASSERT_NE(result, nullptr) << row.id;
    SkillResultBlock &best = result->blocks[2];
    best.ar = (uint16_t)row.ar;
    best.gr = row.gr;
    best.ct = row.ct;
    best.sc = row.sc;
    best.cnt = row.cnt;
  }
}

}  // namespace skill_test

#endif
