// Extend entries from outside through the store's extend reader, each of
// type 3 read as a stamp card against a credit of two stages, its
// requirement counted, and its advance on an entered player: every card
// either reads whole or stays cleared, its stamps stay in their ranges,
// and nothing reads or writes memory it does not own.
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-manager.h"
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
  property_destroy(prop);
  return 0;
}
