// The skill analyzer's and the player's small answers from outside: the
// first byte picks what the rest becomes (0 course definitions, 1 course
// results, 2 floor-infection events and creator items, 3 a
// serial-code answer), then the course queries, the floor-infection walk
// and a stage report run over what was stored. Every index stays inside
// its table and every text inside its buffer.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz-data-root.h"
#include "fuzz-support.h"
#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "gamehelper-reports.h"
#include "gamehelper-skill.h"
#include "music-demo.h"
#include "ovm-serv.h"

namespace {

// Runs once per process, from the static in the entry point, so whatever the readers do not reset
// carries over from one input to the next, as does the stage added at the end.
void boot() {
  std::string root = fuzz_boot_data_root(32u << 20, "/tmp/fuzz-skill-answers-XXXXXX", {"others"});
  check(!root.empty());
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadMusicDb is called below.
  std::ofstream(root + "/others/music_db.xml") << music_db_demo();
  InstallGameHelperRules();
  CreateAllGameData();
  check(GetMusicInfo()->LoadMusicDb());
  GetMusicRecordGameData()->Reset();
  GetPlayerInfoRecord()->entered = 1;
  StageResultData stage;
  ClearStageResult(&stage);
  stage.music_id = 101;
  stage.player.settings.gauge_option = kGaugeOptionPermissive;
  stage.player.clear_mark = 2;
  stage.player.score = 9500000;
  GetStageResultGameData()->AddStage(stage);
}

// The null test comes first because memchr needs a valid pointer. The search stops after size
// bytes, so an unterminated text fails the check instead of being read past its buffer.
void check_text(const char *text, size_t size) { check(text && std::memchr(text, 0, size) != nullptr); }

void read_answer(uint8_t kind, property_node top) {
  switch (kind % 4) {
    case 0:
      GetSkillAnalyzerCourseData()->Reset();
      GetSkillAnalyzerCourseData()->ReadCourses(top);
      // Results are reset after the definitions change, since ask_courses compares the two by
      // season and slot. Case 1 resets nothing, so its results meet the definitions already
      // stored.
      GetSkillAnalyzerGameData()->Reset();
      break;
    case 1: GetSkillAnalyzerGameData()->ReadResults(top); break;
    case 2:
      GetFloorInfectionGameData()->Reset();
      GetFloorInfectionGameData()->ReadFloorInfection(top);
      GetCreatorItemGameData()->Reset();
      GetCreatorItemGameData()->ReadCreatorItems(top);
      check(GetCreatorItemGameData()->GetCount() <= kCreatorItems);
      break;
    // Room for at most 80 characters and the terminator.
    default: OvmServ::OnSerialCodeAnswer(top); check_text(GetSerialCodeGameData()->GetSerialName(), 81);
  }
}

void ask_courses() {
  CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData();
  CSkillAnalyzerGameData *results = GetSkillAnalyzerGameData();
  MakeAllCourseResultsAvailable();
  for (int32_t s = 0; s < kSkillSeasons; ++s) {
    for (int32_t j = 0; j < kSkillSlots; ++j) {
      SkillCourseDefinition *course = courses->GetCourse(s, j);
      check_text(course->courseName, sizeof course->courseName);
      check(course->courseId >= 0 && course->courseId < kSkillCourseIds);
      // A slot with id 0 still has its name and id checked above, but is not matched against a
      // result or selected.
      if (course->courseId == 0) continue;
      check(results->GetResult(s, j)->crsid == course->courseId);
      IsSkillCourseOpen(course);
      SelectSkillCourse(course->courseId, s);
    }
  }
  // The second argument cycles through 0 to 3, so level 7 is asked with 3 and level 13 with 1.
  for (int32_t level = 0; level <= 13; ++level) results->GetSkillLevelMedal(level, level % 4);
  IsSLCS();
  IsSLCSAtLoad();
  SaveSkillCourseResult();
  check(GetCourseRate() >= 0 && GetCourseRate() <= 20000);
}

void ask_floor_infection() {
  FloorInfectionRecord record;
  int32_t progress = 0;
  int32_t open = CountOpenFloorInfectionEvents();
  for (int32_t i = 0; i < open; ++i) check(GetOpenFloorInfectionEvent(i, &record, &progress));
  FloorInfectionMusicTexts texts;
  for (int32_t i = 0; i < 8; ++i) {
    // Unlike the open events above, which must all be found, these eight indexes are tried blindly
    // and a missing entry is skipped.
    if (!GetFloorInfectionEventEntry(i, &record, &progress)) continue;
    for (int32_t slot = 0; slot < kFloorInfectionMusicSlots; ++slot)
      if (GetFloorInfectionStepReward(&record, slot, &texts)) check(*texts.logo && *texts.title && *texts.artist);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  if (size < 1) return 0;
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = property_mem_read(data + 1, (uint32_t)(size - 1),
                                    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                    memory.data(), (uint32_t)(memory.size() * 8));
  if (!prop) return 0;
  property_node top = property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST);
  if (top) read_answer(data[0], top);
  // The document is destroyed before the queries, so they have to answer from what the stores
  // kept. They also run when top is null, over the state already there.
  property_destroy(prop);
  ask_courses();
  ask_floor_infection();
  TrackResultRecord report;
  check(BuildStageReport(true, &report));
  check_text(report.etc, sizeof report.etc);
  return 0;
}
