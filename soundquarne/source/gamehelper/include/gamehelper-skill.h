// The skill analyzer's game-wide functions: the table of skill level names
// drawn into the skill badges, the selected course, whether a course may be
// chosen, the course's rate and clear mark from the stage results, and the
// course result sent to the service. Main thread only.
#ifndef GAMEHELPER_SKILL_H
#define GAMEHELPER_SKILL_H

#include <cstdint>

#include "gamedata-manager.h"

// ---- Skill names ----
enum { kSkillNameEntries = 32 };

struct SkillNameEntry {
  char name[64];
  char prefix[2][256];  // font markup before the name, per badge variant
  int32_t level;        // -1 in an unused entry
};

// The built-in rows 0..14: 13 skill levels, 15 entries.
void ResetSkillNames();
// ResetSkillNames, then the lines of every extend entry of type 4.
void LoadSkillNames();
// Texts 2..4 of the entry each hold as many CR LF lines as numbers 2..4
// say: "index,level,name,prefix0,prefix1". Index 0..31 sets an entry,
// index -1 the prefixes of entries 1..31; others are ignored.
void ApplySkillNameLines(const ExtendData *entry);
int32_t GetSkillLevelCount();
int32_t GetSkillNameCount();
// Null outside 0..31.
const SkillNameEntry *GetSkillName(int32_t index);

// ---- Badges ----
// 1..12 stay, anything else is 0.
int32_t NormalizeSkillLevel(int32_t level);
const char *GetSkillLevelSpriteName(int32_t level, bool has_text);
// One static buffer per function, overwritten by the next call.
const char *GetSkillBadgeName(int32_t kind);
const char *GetSkillBadgeSpriteName(int32_t entry, int32_t variant);
// Null for a medal outside 1..3.
const char *GetSkillFrameName(int32_t medal);
const char *GetSkillMonitorName(int32_t medal);
const char *GetPlayerSkillFrameName();
// The colour of the incoming level and variant (none for entry 0), the
// entry's prefix and its name, in a static 256-byte buffer; *level becomes
// the entry's level (0 for an unused entry). An entry outside the table
// is taken as 0.
const char *BuildSkillBadgeText(int32_t entry, int32_t variant, int32_t *level);

// ---- Medals ----
// Kinds 0 and 1: the loaded skill level's medal of that result block; any
// other kind the current level's medal of block 2.
int32_t GetSkillMedal(int32_t kind);

// ---- Course selection ----
// Stored only when the definition exists.
void SelectSkillCourse(int32_t course_id, int32_t season);
bool HasSelectedSkillCourse();
int32_t GetSelectedSkillCourseId();
int32_t GetSelectedSkillSeason();
SkillCourseDefinition *GetSelectedSkillCourse();
int32_t GetSelectedCourseSkillLevel();
int32_t GetSelectedCourseSkillNameId();
bool IsSelectedCourseVqt();
// Course types 0 and 2 are always open; type 1 needs its three charts
// opened and the player at its level or holding at least medal 2 of the
// level below.
bool IsSkillCourseOpen(const SkillCourseDefinition *course);
void MakeAllCourseResultsAvailable();

// ---- Course results ----
// 0 unless the first stage was played on the course gauge; else 1 failed,
// 2 clear, 3 ultimate chain, 4 perfect.
int32_t GetCourseClearMark();
// 0..9999 while not every stage is cleared, 10000..20000 after.
int32_t GetCourseRate();
int32_t GetCourseRatePercent();
// Sends the course result and raises the stored results; false without
// stages on the course gauge or without a selected course.
bool SaveSkillCourseResult();
// The player's skill level stands on a cleared course of a new season
// (current results, with trace texts), or as loaded (block 0).
bool IsSLCS();
bool IsSLCSAtLoad();

// What sends the course result; the shell installs the request queue's
// StartSaveCourse. Null: nothing is sent and SaveSkillCourseResult fails.
void SetSkillCourseSender(bool (*sender)(const SkillCourseSaveRecord &record));

#endif
