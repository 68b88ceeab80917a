// The common answer's skill courses and the player's course results from
// outside: the first two bytes give the length of the courses' document,
// the rest is the results'. Then the skill level select's model runs over
// what was stored: the level set, the level groups, the course list's
// column of every level and each panel's fill. Every group entry points at
// a stored course with its result, every level lies in 1..13 and every
// panel value inside its digits.
#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "fuzz-data-root.h"
#include "fuzz-support.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "music-demo.h"
#include "scene-skill-courses.h"
#include "scene-skill-list.h"

namespace {

void boot() {
  std::string root = fuzz_boot_data_root(32u << 20, "/tmp/fuzz-skill-course-answers-XXXXXX", {"others"});
  check(!root.empty());
  std::ofstream(root + "/others/music_db.xml") << music_db_demo();
  InstallGameHelperRules();
  CreateAllGameData();
  check(GetMusicInfo()->LoadMusicDb());
}

// The document's root's first child, or null; the caller destroys prop.
property_node read_top(const uint8_t *data, size_t size, std::vector<uint64_t> *memory, property *prop) {
  *prop = size > 0 ? property_mem_read(data, (uint32_t)size,
                                       PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                       memory->data(), (uint32_t)(memory->size() * 8))
                   : nullptr;
  return *prop ? property_node_traversal(property_search(*prop, nullptr, "/"), PROP_TRAVERSE_FIRST) : nullptr;
}

void read_answers(const uint8_t *data, size_t size) {
  static std::vector<uint64_t> memory((1u << 20) / 8);
  const size_t split = std::min(size - 2, (size_t)(data[0] | data[1] << 8));
  GetSkillAnalyzerCourseData()->Reset();
  property prop = nullptr;
  if (property_node top = read_top(data + 2, split, &memory, &prop)) GetSkillAnalyzerCourseData()->ReadCourses(top);
  if (prop) property_destroy(prop);
  GetSkillAnalyzerGameData()->Reset();
  if (property_node top = read_top(data + 2 + split, size - 2 - split, &memory, &prop))
    GetSkillAnalyzerGameData()->ReadResults(top);
  if (prop) property_destroy(prop);
}

void check_fill(const SkillCourseEntry &entry) {
  const SkillPanelFill fill = MakeSkillPanelFill(*entry.course, *entry.result, IsSkillCourseNew(*entry.course));
  check(fill.grade.name && fill.medal.name && fill.clearMark.name);
  check(fill.scoreLower >= 0 || GetSkillBestResult(*entry.result).sc < 0);
  check(fill.gauge >= 0 && fill.gauge <= 100);
  for (int32_t kind : fill.difficultyKinds) check(GetSkillDifficultyIcon(kind, true) != nullptr);
}

void walk_levels() {
  const std::set<int32_t> levels = CollectSkillLevels();
  for (int32_t level : levels) check(level >= 1 && level <= kSkillTopLevel);
  CSkillLevelListView list;
  check(list.Build());
  int32_t total = 0;
  for (int32_t level = 1; level <= kSkillTopLevel; ++level) {
    const SkillLevelGroup &group = list.GetGroup(level);
    total += (int32_t)group.entries.size();
    check(group.entries.empty() == (levels.count(level) == 0));
    check(list.Refresh(level, false) == !group.entries.empty());
    for (const SkillCourseEntry &entry : group.entries) {
      check(entry.course && entry.result && entry.course->courseId == entry.result->crsid);
      check_fill(entry);
    }
    if (group.entries.empty()) continue;
    check(list.GetSelectedCourseId() == group.entries[group.cursor].course->courseId);
    for (int32_t delta : {-1, 1, -64, 64}) list.MoveCourse(delta);
  }
  check(total == list.CountAllCourses());
  list.Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  if (size < 2) return 0;
  read_answers(data, size);
  walk_levels();
  return 0;
}
