// Three answers from outside through the store's readers: the player's
// items (the blaster gates' energy), the common answer's extend entries
// with their setting lines (the blaster texts, the energy rate and the
// boost flag) and the player's parameters (the achievement statistics).
// Then each gate's plan for a BLASTIVE stage of this play, the pop-up's
// count run to its end, the message made from the texts, and the
// achievements this play reached split into rows and summary with their
// rewards: every count ends, every text is the program's own, and the
// rewards never go below nothing.
#include <string>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamehelper-achievements.h"
#include "gamehelper-bonus.h"
#include "gamehelper-charts.h"
#include "gamehelper-extend.h"
#include "result-blaster-gate.h"
#include "result-blaster-popup.h"
#include "total-result-achievement.h"

namespace {

void boot() {
  fuzz_boot_game_data();
  InstallGameHelperRules();
}

// The pop-up's count from the plan: it reaches its target in a bounded
// number of frames, and the digits it shows stay digits.
void count_down(const BlasterGatePlan &plan) {
  int32_t gain = plan.gain < plan.remaining ? plan.gain : plan.remaining;
  int32_t displayed = plan.remaining, target = plan.remaining - gain, frames = 0;
  while (displayed > target) {
    int32_t step = BlasterCountStep(gain);
    check(step >= 1);
    displayed = displayed - step > target ? displayed - step : target;
    for (int32_t i = 0; i < kBlasterDigits; ++i) check(BlasterDigitOf(displayed, i) >= 0 && BlasterDigitOf(displayed, i) <= 9);
    check(++frames <= 20000);
  }
}

void plan_gates(uint8_t seed) {
  CBlasterInfoGameData *gates = GetBlasterInfoGameData();
  for (int32_t i = 0; gates && i < gates->GetCount(); ++i) {
    StageResultData stage;
    ClearStageResult(&stage);
    stage.player.settings.gauge_option = (uint8_t)(3 + seed % 10);
    stage.player.score = (uint32_t)seed * 39215u;
    stage.player.completion_ratio = (seed & 1) ? 1.0f : 0.5f;
    stage.player.chosen_gauge_rate = (float)(seed % 101) / 100.0f;
    stage.blaster_gate = gates->GetByIndex(i)->targetId;
    BlasterGatePlan plan = PlanBlasterGate(stage);
    if (!plan.shown) continue;
    check(plan.remaining > 0 && plan.gain >= 0 && plan.rate >= 10 && plan.rate <= kBlasterBoostLimit);
    count_down(plan);
    std::string first, second;
    BuildBlasterMessage(plan.rate, &first, &second);
    BlasterMessageText a = SplitBlasterMessagePosition(first), b = SplitBlasterMessagePosition(second);
    check(a.text.size() <= first.size() && b.text.size() <= second.size());
  }
}

void split_achievements() {
  std::vector<AchievementRecord> reached = UnlockAchievements();
  AchievementLists lists = SplitNewAchievements(reached);
  check(lists.shown.size() + lists.summary.size() == reached.size());
  int32_t blocks = 0;
  for (const AchievementRecord &e : reached) {
    std::string text = FormatAchievementReward(e, &blocks);
    check(!text.empty());
  }
  check(blocks >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  ResetPlayerGameData();
  GetExtendGameData()->Reset();
  ClearResultTexts();
  uint8_t seed = size > 0 ? data[0] : 0;
  fuzz_read_next_answer(&data, &size, false, [](property_node top) { GetPlayerItemGameData()->ReadResponse(top); });
  fuzz_read_next_answer(&data, &size, false, [](property_node top) {
    GetExtendGameData()->ReadExtend(top);
    ApplyBonusSettings();
  });
  fuzz_read_next_answer(&data, &size, true, [](property_node top) { GetPlayerParamGameData()->ReadResponse(top); });
  plan_gates(seed);
  split_achievements();
  return 0;
}
