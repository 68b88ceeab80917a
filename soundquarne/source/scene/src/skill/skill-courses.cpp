// Which courses the skill level select offers and how they fall into its
// level groups; the levels, the start level and the knob's level steps.
#include "scene-skill-courses.h"

#include "gamedata-manager.h"
#include "gamehelper-extend.h"
#include "gamehelper-skill.h"

namespace {

// The listed course of (season, id) with its result, or {null, null}.
SkillCourseEntry FindListedSkillCourse(int32_t season, int32_t course_id) {
  CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData();
  CSkillAnalyzerGameData *results = GetSkillAnalyzerGameData();
  // A missing manager gives the same answer as an unknown course, so the lists built from this are
  // simply empty.
  if (!courses || !results || !courses->HasCourse(season, course_id)) return {nullptr, nullptr};
  const SkillCourseDefinition *course = courses->FindCourse(season, course_id);
  const SkillCourseResult *result = results->GetCourseResult(season, course_id);
  if (!course || !result || !IsSkillCourseOpen(course) || IsCourseMasked(season, course_id))
    return {nullptr, nullptr};
  return {course, result};
}

// Every listed course, course id first, then season.
template <typename Visit>
void ForEachListedSkillCourse(Visit visit) {
  CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData();
  if (!courses) return;
  const int32_t last = courses->GetHighestSeason();
  for (int32_t id = 0; id < kSkillCourseIds; ++id)
    for (int32_t season = 0; season <= last; ++season) {
      SkillCourseEntry entry = FindListedSkillCourse(season, id);
      if (entry.course) visit(entry);
    }
}

// A class outside 1 to kSkillTopLevel goes to the top group. Group 0 therefore gets no courses.
int32_t SkillGroupOf(const SkillCourseDefinition &course) {
  return course.levelClass >= 1 && course.levelClass <= kSkillTopLevel ? course.levelClass : kSkillTopLevel;
}

}  // namespace

const SkillResultBlock &GetSkillBestResult(const SkillCourseResult &result) { return result.blocks[2]; }

bool IsSkillCourseListed(int32_t season, int32_t course_id) {
  return FindListedSkillCourse(season, course_id).course != nullptr;
}

// Groups are reset first, so a second call does not add the courses twice. The sums are kept apart
// in 64 bits until the number of entries is known.
void FillSkillLevelGroups(SkillLevelGroups *groups) {
  std::array<int64_t, kSkillLevelGroups> sums = {};
  for (SkillLevelGroup &group : *groups) group = SkillLevelGroup();
  ForEachListedSkillCourse([&](const SkillCourseEntry &entry) {
    const int32_t level = SkillGroupOf(*entry.course);
    SkillLevelGroup &group = (*groups)[level];
    group.entries.push_back(entry);
    // Ends on the last entry added. Since courses come by id and then season, that is the group's
    // highest id in its latest listed season.
    group.cursor = (int32_t)group.entries.size() - 1;
    sums[level] += GetSkillBestResult(*entry.result).ar;
  });
  for (int32_t level = 0; level < kSkillLevelGroups; ++level) {
    SkillLevelGroup &group = (*groups)[level];
    // An empty group keeps its default average, which avoids a division by zero. The division
    // drops the fraction: 100, 101 and 101 give 100.
    if (!group.entries.empty()) group.average = (int32_t)(sums[level] / (int64_t)group.entries.size());
  }
}

// Uses the same grouping as FillSkillLevelGroups, so a level in the set has at least one entry
// there as long as the listed courses stay the same.
std::set<int32_t> CollectSkillLevels() {
  std::set<int32_t> levels;
  ForEachListedSkillCourse([&](const SkillCourseEntry &entry) { levels.insert(SkillGroupOf(*entry.course)); });
  return levels;
}

// Goes down from the stored level to the nearest one on offer. With levels 2 and 5, a stored 4
// gives 2 and a stored 7 gives 5; a stored 1 finds none and gives 1, which need not be in the set.
int32_t ChooseSkillStartLevel(const std::set<int32_t> &levels, int32_t stored) {
  int32_t level = stored;
  while (level > 0 && levels.count(level) == 0) --level;
  return level > 0 ? level : 1;
}

// Skips gaps and stops at the end: with levels 1, 4 and 7, 4 leads to 7 and 7 stays. A current
// level that is not on offer leads to the lowest.
int32_t NextSkillLevel(const std::set<int32_t> &levels, int32_t current) {
  if (levels.empty()) return current;
  if (levels.count(current) == 0) return *levels.begin();
  auto next = levels.upper_bound(current);
  return next == levels.end() ? current : *next;
}

// Mirrors NextSkillLevel: the lowest level stays where it is, and a current level that is not on
// offer leads to the highest.
int32_t PreviousSkillLevel(const std::set<int32_t> &levels, int32_t current) {
  if (levels.empty()) return current;
  if (levels.count(current) == 0) return *levels.rbegin();
  auto at = levels.find(current);
  return at == levels.begin() ? current : *std::prev(at);
}

// Spaces the dots 750 / count apart, starting at 165 (540 - 375). An even count shifts them by
// half a space: index 0 gives 258 with four dots and 165 with five.
int32_t SkillLevelDotX(int32_t index, int32_t count) {
  if (count <= 0) return 0;
  const double offset = count % 2 == 0 ? 0.5 : 0.0;
  return (int32_t)(((index + offset) / count) * 750.0 + 540.0 - 375.0);
}

// Returns the whole delta if the cursor moved at all, even when the end cut the move short: from 3
// among five entries, +4 stops at 4 and returns 4. A return of 0 means it did not move.
int32_t MoveSkillCursor(SkillLevelGroup *group, int32_t delta) {
  const int32_t count = (int32_t)group->entries.size();
  int32_t cursor = group->cursor + delta;
  if (cursor > count - 1) cursor = count - 1;
  // This clamp must come second: in an empty group the one above gives -1, which is lifted back to
  // 0 here.
  if (cursor < 0) cursor = 0;
  if (cursor == group->cursor) return 0;
  group->cursor = cursor;
  return delta;
}

// The centre panel shows the cursor's entry and the others its neighbours by distance. -1 marks a
// panel beyond either end of the list.
int32_t SkillPanelEntry(const SkillLevelGroup &group, int32_t panel) {
  const int32_t index = group.cursor + panel - kSkillCentrePanel;
  return index >= 0 && index < (int32_t)group.entries.size() ? index : -1;
}

// Courses of the highest season count as new whatever their flag. For older seasons, or without
// the course data, the flag decides.
bool IsSkillCourseNew(const SkillCourseDefinition &course) {
  CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData();
  if (courses && course.seasonId == courses->GetHighestSeason()) return true;
  return course.seasonNewFlag != 0;
}
