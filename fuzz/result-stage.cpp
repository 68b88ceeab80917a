// Outside bytes through the track result's steps: the first two bytes
// split the rest into a stage record, a music-record answer and a
// high-score answer, which go through the store's readers; then the
// result's figures, bonus plates, side-monitor plates, the shop's update
// pages, credit and record steps run over them. Afterwards the figures
// lie in their ranges, every plate's amount in 0..9999, the monitor plates
// count one to four with ranks among them, every update-page clip is a
// glyph or empty, the plates' names and the partners' shops stay within
// their fields, and the chart's record never falls below what it held.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamedata-manager.h"
#include "gamedata-records.h"
#include "gamehelper-charts.h"
#include "result-bonus-plates.h"
#include "result-credit.h"
#include "result-figures.h"
#include "result-monitor-plates.h"
#include "result-shop-ranking.h"

namespace {

void boot() {
  fuzz_boot_game_data();
  InstallGameHelperRules();
  for (int32_t id = 1; id < 20; ++id) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = id * 53;
    for (int32_t d = 0; d < kDifficultyCount; ++d) r.level[d] = (id + d * 4) % 20;
    ValidateMusicInfoData(&r);
    GetMusicInfo()->AddMusic(r);
  }
}

void read_answer(const uint8_t *data, size_t size, void (*reader)(property_node)) {
  std::vector<uint64_t> memory(1 << 15);
  property doc = fuzz_read_document(data, size, &memory);
  if (!doc) return;
  reader(fuzz_top_node(doc));
  property_destroy(doc);
}

StageResultData stage_of(const uint8_t *data, size_t size) {
  StageResultData stage;
  ClearStageResult(&stage);
  std::memcpy(&stage, data, size < sizeof stage ? size : sizeof stage);
  // Floats from raw bytes may be NaN; the play writes fractions.
  stage.player.gauge_rate = (float)(stage.player.score % 101) / 100.0f;
  stage.player.chosen_gauge_rate = (float)(stage.player.max_chain & 0x7f) / 127.0f;
  stage.player.completion_ratio = 1.0f;
  stage.music_id %= kMusicIdCount;
  stage.player.difficulty &= 3;
  return stage;
}

void check_figures(const ResultFigures &f) {
  check(f.gauge_percent >= 0 && f.gauge_percent <= 100);
  int32_t upper[4], lower[4];
  SplitFigure(f.score, upper, lower);
  for (int32_t i = 0; i < 4; ++i) check(upper[i] >= 0 && upper[i] <= 9 && lower[i] >= 0 && lower[i] <= 9);
  ResultSoundCue cues[kResultSoundCues];
  BuildResultSoundCues(f, cues);
  check(!(cues[0].enabled && (IsResultNewTopGrade(f) || IsResultNewPlusGrade(f))));
}

// The plates of the partners the record claims, and the update pages of
// the chart's holders as the high-score answer left them.
void check_plates_and_pages(const StageResultData &stage, const ResultFigures &figures) {
  ResultPlate monitor[kResultPlates];
  int32_t shown = BuildResultPlates(stage, figures, monitor);
  check(shown >= 1 && shown <= kResultPlates);
  for (int32_t i = 0; i < shown; ++i) {
    check(monitor[i].rank >= 0 && monitor[i].rank < shown);
    check(std::strlen(monitor[i].name) <= kStageNameBytes);
  }
  // A partner's shop stays one literal run of its field's bytes at most.
  for (const StagePartnerResult &partner : stage.partners) {
    std::string text = ResultPartnerText(partner);
    check(text.empty() || text.compare(0, 25, "[c:FFFFFFFF][sz:16][esc:]") == 0);
  }
  const MusicHiscoreData *hiscore = GetMusicHiscoreRecord((int32_t)stage.music_id, stage.player.difficulty);
  if (!hiscore) return;
  const ShopRankingEntry entries[kShopRankingEntries] = {{hiscore->area_score, hiscore->area_name},
                                                         {hiscore->local_score, hiscore->local_name}};
  ShopRankingPage pages[kShopRankingPages];
  BuildShopRankingPages(entries, figures.score, pages);
  for (const ShopRankingPage &page : pages)
    for (int32_t i = 0; i < kShopRankingClips; ++i) {
      check(page.name[i] == nullptr || std::strncmp(page.name[i], "num_s_", 6) == 0);
      check(page.score[i] != nullptr && std::strncmp(page.score[i], "num_s_", 6) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  if (size < 2) return 0;
  size_t stage_size = data[0], records_size = (size_t)data[1] * 8;
  data += 2, size -= 2;
  stage_size = stage_size < size ? stage_size : size;
  records_size = records_size < size - stage_size ? records_size : size - stage_size;
  StageResultData stage = stage_of(data, stage_size);
  GetMusicRecordGameData()->Reset();
  read_answer(data + stage_size, records_size,
              [](property_node top) { GetMusicRecordGameData()->ReadResponse(top); });
  read_answer(data + stage_size + records_size, size - stage_size - records_size,
              [](property_node top) { GetMusicHiscoreGameData()->ReadHiscoreAnswer(top); });
  MusicRecordData *record = GetMusicRecordGameData()->GetRecord((int32_t)stage.music_id, stage.player.difficulty);
  ResultFigures figures;
  FillResultFigures(stage, record, 0, &figures);
  check_figures(figures);
  check_plates_and_pages(stage, figures);
  uint32_t best_before = record ? record->score : 0;
  int32_t plays_before = record ? record->play_count : 0;
  GetStageResultGameData()->Reset();
  GetStageResultGameData()->AddStage(stage);
  ResultCredit credit = CreditResultPlay(stage, (int32_t)stage.music_id, figures);
  BonusPlate plates[kBonusListEntries];
  int32_t count = BuildBonusPlates(*credit.bonuses, plates);
  check(count >= 0 && count <= kBonusListEntries);
  for (int32_t i = 0; i < count; ++i) check(plates[i].amount >= 0 && plates[i].amount <= 9999);
  if (record) {
    check(record->score >= best_before);
    check(record->play_count == plays_before + 1);
  }
  return 0;
}
