// Extend entries from outside through the store's extend reader, each of
// type 3 read as a stamp card against a credit of two stages, its
// requirement counted, and its advance on an entered player, and the
// newest skill congratulation entry read for a course cleared for the
// first time: every card either reads whole or stays cleared, its stamps
// and the congratulation's amounts stay in their ranges, and nothing
// reads or writes memory it does not own.
#include <string>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-manager.h"
#include "gamedata-skill.h"
#include "gamehelper-skill.h"
#include "result-stamp-event.h"

namespace {

void boot() {
  fuzz_boot_game_data();
  StageResultData stage;
  ClearStageResult(&stage);
  for (uint32_t music : {100u, 200u}) {
    stage.music_id = music;
    GetStageResultGameData()->AddStage(stage);
  }
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = 1;
  SkillCourseDefinition *course = GetSkillAnalyzerCourseData()->GetCourse(0, 0);
  InitSkillCourseDefinition(course);
  course->courseId = 5;
  GetSkillAnalyzerGameData()->Reset();
  SelectSkillCourse(5, 0);
  GetSkillAnalyzerGameData()->GetResult(0, 0)->blocks[2].ct = 2;
}

void check_card(const StampEvent &event) {
  if (event.IsCleared()) return;
  check(IsAllowedStampCount(event.stampCount) && (int32_t)event.stamps.size() == event.stampCount);
  check(event.imageName.size() <= kStampImageTextMax && event.imageParam.size() <= kStampImageTextMax);
  for (const StampReward &stamp : event.stamps) {
    check(stamp.blocks >= 0 && stamp.blocks <= 9999 && stamp.packets >= 0 && stamp.packets <= 9999);
    check(stamp.kAmount >= 0 && stamp.lAmount >= 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = fuzz_read_document(data, size, &memory);
  if (!prop) return 0;
  CExtendGameData *extend = GetExtendGameData();
  extend->Reset();
  GetPlayerItemGameData()->Reset();
  if (property_node top = fuzz_top_node(prop)) extend->ReadExtend(top);
  StampEvent event;
  for (int32_t i = 0; i < extend->GetCount(kStampEventExtendType); ++i) {
    const ExtendData &entry = *extend->GetEntry(kStampEventExtendType, i);
    event.Parse(entry, 1700000000);
    check_card(event);
    EvaluateStampRequirement(entry.GetString(4));
    int32_t position = -1;
    event.Advance(&position, event.kind == kWeeklyStampCard);
  }
  for (int32_t kind : {kStampCard, kDailyStampCard, kWeeklyStampCard}) CountStampEvents(kind);
  std::string text;
  int32_t packets = -1, blocks = -1;
  check(GetSkillAnalyzerCongratulation(&text, &packets, &blocks));
  check(packets >= 0 && packets <= 99999 && blocks >= 0 && blocks <= 99999);
  property_destroy(prop);
  return 0;
}
