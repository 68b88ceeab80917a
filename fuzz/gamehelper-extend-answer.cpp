// A common answer from outside through the answer handler with the setting
// lines applied, then every event line and play-count expression of what it
// stored: every text the helpers fill stays terminated within its buffer,
// and nothing reads or writes memory it does not own.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamedata-manager.h"
#include "gamehelper-bonus.h"
#include "gamehelper-extend.h"
#include "ovm-serv.h"

namespace {

void boot() {
  fuzz_boot_game_data();
  OvmServ::SetSettingLineAppliers(ApplyBonusSettings, ApplyRankSettings);
  // A play of two stages for the expressions to count.
  StageResultData stage;
  ClearStageResult(&stage);
  for (uint32_t music : {7u, 12u}) {
    stage.music_id = music;
    GetStageResultGameData()->AddStage(stage);
  }
}

void check_text(const char *text, size_t size) { check(text && std::memchr(text, 0, size) != nullptr); }

void ask_entry(const ExtendData *entry) {
  char out[kValueTagOutputSize];
  for (int32_t k = 0; k < kExtendParams; ++k) {
    const char *text = entry->GetString(k);
    check_text(text, kExtendTextSize);
    EvaluatePlayCountExpression(text);
    ExpandValueTags(out, text);
    check_text(out, sizeof out);
    FormatExtendText(out, sizeof out, text, entry->GetParam(k));
    check(std::strlen(out) <= 1023);
  }
}

void ask_everything() {
  CExtendGameData *extend = GetExtendGameData();
  for (int32_t type = 0; type < kExtendTypes; ++type)
    for (int32_t i = 0; i < extend->GetCount(type); ++i) ask_entry(extend->GetEntry(type, i));
  ExtendEventLine line;
  for (int32_t i = 0; i < extend->GetCount(14); ++i) {
    if (!FillExtendEventLine(&line, i)) continue;
    check_text(line.text, sizeof line.text);
    IsExtendEventLineReady(&line);
    SetExtendEventProgress(&line, i + 1);
    check_text(line.text, sizeof line.text);
  }
  for (int32_t i = 0; i < 3; ++i) check_text(GetRankText(i), 1024);
  for (int32_t i = 0; i < kResultTexts; ++i) check_text(GetResultText(i), kResultTextSize);
  for (int32_t i = 0; GetExtendKey4Text(i); ++i) check_text(GetExtendKey4Text(i), kExtendTextSize);
  const CQrnFesInfoGameData *fes = GetQrnFesInfoGameData();
  check(fes->fes_name.size() < 256);
  StageResultData stage = *GetStageResultGameData()->GetLastStage();
  stage.player.settings.appeal_card = 4001;
  const BonusList *list = ComputeStageBonuses(stage, 0, 0);
  check(list->count >= 0 && list->count <= kBonusListEntries);
  for (int32_t i = 0; i < list->count; ++i) check_text(list->entries[i].caption, kBonusCaptionSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = fuzz_read_document(data, size, &memory);
  if (!prop) return 0;
  property_node top = fuzz_top_node(prop);
  if (top) {
    OvmServ::OnCommonAnswer(top);
    ask_everything();
  }
  property_destroy(prop);
  return 0;
}
