// The skill level select's model: which courses the player is offered,
// sorted into thirteen level groups with their cursors and average clear
// rates, the set of levels that hold one, the level the select starts on
// and the knob's steps between levels, the level dots' places, and what a
// course panel shows of a course and the player's best result. Read from
// the skill analyzer's game data; main thread only.
#ifndef SCENE_SKILL_COURSES_H
#define SCENE_SKILL_COURSES_H

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "gamedata-skill.h"

enum { kSkillLevelGroups = 14, kSkillTopLevel = 13, kSkillPanelCount = 7, kSkillCentrePanel = 3 };
// The packages the panels take their pictures from: the select's own
// and the music select's (its S grade).
enum { kSkillSelectPackage = 73, kSkillMusicSelectPackage = 35, kSkillAnyPackage = -1 };

struct SkillCourseEntry {
  const SkillCourseDefinition *course;
  const SkillCourseResult *result;
};

struct SkillLevelGroup {
  int32_t cursor = 0;
  std::vector<SkillCourseEntry> entries;
  int32_t average = 0;  // hundredths of a percent
};
using SkillLevelGroups = std::array<SkillLevelGroup, kSkillLevelGroups>;

// The best result of a course: the block the queries read.
const SkillResultBlock &GetSkillBestResult(const SkillCourseResult &result);

// The course of (season, id) is defined, the player holds its result slot,
// it is open to the player and the event's mask does not hide it.
bool IsSkillCourseListed(int32_t season, int32_t course_id);
// The level groups of every listed course (id, then season, ascending);
// each cursor on its group's last course.
void FillSkillLevelGroups(SkillLevelGroups *groups);
std::set<int32_t> CollectSkillLevels();

// The stored level, lowered to the next level that holds courses; 1
// when none below it does.
int32_t ChooseSkillStartLevel(const std::set<int32_t> &levels, int32_t stored);
// The neighbouring level in the set, or current when there is none (no
// wrap). From a level outside the set the next is the lowest level and
// the previous the highest.
int32_t NextSkillLevel(const std::set<int32_t> &levels, int32_t current);
int32_t PreviousSkillLevel(const std::set<int32_t> &levels, int32_t current);
// The x of the index-th of count dots (y 1500), centred on x 540.
int32_t SkillLevelDotX(int32_t index, int32_t count);

// The cursor moved by delta inside its group; delta, or 0 when it stays.
int32_t MoveSkillCursor(SkillLevelGroup *group, int32_t delta);
// The entry small panel 0..6 shows, -1 when it shows none.
int32_t SkillPanelEntry(const SkillLevelGroup &group, int32_t panel);
// The course counts as new in the last season, else as its season says.
bool IsSkillCourseNew(const SkillCourseDefinition &course);

// What a panel shows of a course and its best result.
struct SkillPanelSprite {
  const char *name;
  int32_t package;  // kSkillAnyPackage: any loaded package
};
struct SkillPanelFill {
  SkillPanelSprite grade, medal, clearMark;
  bool gradePlus;
  bool newMark, matchingMark, vqtCourse, notYet;
  int32_t scoreUpper, scoreLower, scoreAlpha;
  int32_t rate;   // percent
  int32_t gauge;  // 0..100
  int32_t trackLevels[kSkillTracks];
  int32_t difficultyKinds[kSkillTracks];
};
SkillPanelFill MakeSkillPanelFill(const SkillCourseDefinition &course, const SkillCourseResult &result,
                                  bool is_new);
// The difficulty icon of a difficulty kind 0..7, large for the big panel.
const char *GetSkillDifficultyIcon(int32_t kind, bool big);

// A panel's glide toward its target: slows by 0.5 a frame and lands on
// the target once its speed exceeds the distance left.
struct SkillPanelMotion {
  float x, y;
  float speed;
  int32_t targetX, targetY;
};
void StepSkillPanelMotion(SkillPanelMotion *motion);

#endif
