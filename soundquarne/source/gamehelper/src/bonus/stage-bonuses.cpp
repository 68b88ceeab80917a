// Which bonus lines a stage earns and how large they are. The lines go in
// the order the result screen shows them.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gamedata-manager.h"
#include "gamehelper-bonus.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-events.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"

namespace {

// Turns one stage result into lines of the shared bonus list. ComputeStageBonuses clears the list,
// settles the modes without ordinary lines, then runs the add_ functions in a fixed order. That
// order also carries data: the e-money, music and appeal lines read the stage bonus back from the
// list. Many helpers pass an amount of 0 and rely on AddBonus to drop it. Two of them also raise
// player counters, so a second run for the same stage would count twice.
constexpr int32_t kParadisePlayMode = 5, kParadisePoints = 400;
constexpr int32_t kPremiumBlasterPlayMode = 4;
constexpr int32_t kSavedCounter = 16, kDramaticCounter = 17;

struct StageView {
  // Held by reference, so the view must not outlive the stage result.
  const StageResultData &stage;
  int32_t partners;  // the first partners that may count, 0..3
  bool Valid(int32_t i) const {
    int32_t index = stage.partners[i].player_index;
    return i < partners && index >= 0 && index <= 3;
  }
  template <typename Test>
  int32_t Count(Test test) const {
    int32_t n = 0;
    // Valid comes first, so the test sees only partners whose player_index is 0 to 3.
    for (int32_t i = 0; i < partners; ++i) n += Valid(i) && test(stage.partners[i]);
    return n;
  }
};

int32_t bonus_ceil(double v) { return (int32_t)std::ceil(v); }

// 1 for a music without a record; 0 for a difficulty outside 0..4.
int32_t bonus_level_of(uint32_t music_id, int32_t difficulty, int32_t missing) {
  const MusicInfoData *music =
      GetMusicInfoGameData() ? GetMusicInfoGameData()->FindMusic((int32_t)music_id) : nullptr;
  // The caller chooses this value: 1 still earns a stage score at the lowest level, while 0 makes
  // add_chain_bonus give nothing.
  if (!music) return missing;
  return difficulty >= 0 && difficulty <= 4 ? music->GetLevelNumber(difficulty) : 0;
}

// The amount of the last stage-bonus line, 0 without one.
int32_t last_stage_bonus() {
  const BonusList *list = GetBonusList();
  // Only a line in state 1 counts, so cleared slots are passed over.
  for (int32_t i = list->count - 1; i >= 0; --i)
    if (list->entries[i].kind == 0 && list->entries[i].state == 1) return list->entries[i].amount;
  return 0;
}

bool has_blastive(const StagePlaySettings &settings) {
  return GetBlastiveGaugeLevel(settings.gauge_option) > 0;
}

void add_counted(int32_t kind, int32_t amount, int32_t n) {
  char caption[kBonusCaptionSize];
  std::snprintf(caption, sizeof caption, "%s x %d", GetBonusCaption(kind), (int)n);
  AddBonus(kind, amount, caption);
}

// Mode 1 is a fixed amount. Mode 2 is in ten-thousandths of the stage bonus, rounded up: 1500 of a
// bonus of 62 is 9.3, so 10. Other modes give 0 and no line.
int32_t entry_value(const ExtendBonusEntry &entry, int32_t stage_bonus) {
  if (entry.mode == 1) return entry.value;
  if (entry.mode == 2) return bonus_ceil(entry.value / 10000.0 * stage_bonus);
  return 0;
}

void add_stage_bonus(const StageResultData &s) {
  int32_t level = bonus_level_of(s.music_id, s.player.difficulty, 1);
  // StageScore lies between 0.375 and 36, so after rounding up this line is worth 51 to 86, and
  // later lines have a base above 0.
  AddBonus(0, bonus_ceil(StageScore(level, s.player.score_grade, s.player.gauge_rate)) + 50, nullptr);
}

void add_emoney_bonus() {
  if (!IsPaidByEMoney()) return;
  int32_t base = last_stage_bonus();
  // Ten percent in whole numbers, rounded down: a base of 86 gives 8.
  if (base > 0) AddBonus(26, base * 10 / 100, nullptr);
}

void add_blaster_stage_bonus(const StageResultData &s) {
  if (!has_blastive(s.player.settings)) return;
  float rate = BlasterRate(s.player.completion_ratio, s.player.chosen_gauge_rate, s.player.score);
  // The rate is 0.5 to 1.0, so this line is worth 100 to 200.
  AddBonus(16, (int32_t)(rate * 200), nullptr);
}

void add_creator_and_staff(const StageView &v) {
  int32_t creators =
      v.Count([](const StagePartnerResult &p) { return (p.settings.status_word & 0x19c) != 0; });
  if (creators > 0) {
    int32_t n = std::min(creators, 3);
    // Kinds 10 to 12 are the captions for one to three partners, hence the cap on n.
    AddBonus(9 + n, GetCreatorMatchingPoints(1) * n, nullptr);
  }
  int32_t staff = v.Count([](const StagePartnerResult &p) { return (p.settings.status_word & 0x60) != 0; });
  if (staff > 0) {
    int32_t n = std::min(staff, 3);
    // Staff earn two lines of the same kind, the second value first: with points 30 and 57, two
    // partners give 114 and then 60.
    add_counted(13, GetStaffMatchingPoints(1) * n, n);
    add_counted(13, GetStaffMatchingPoints(0) * n, n);
  }
}

void add_music_bonus(const StageResultData &s) {
  int32_t base = last_stage_bonus();
  ExtendBonusEntry entry;
  // Each matching entry gets a line of its own, unlike the appeal cards, which are summed into
  // one.
  for (int32_t i = 0; GetMusicBonusEntry((int32_t)s.music_id, i, &entry); ++i)
    AddBonus(1, entry_value(entry, base), entry.caption);
}

void add_appeal_bonus(const StageView &v) {
  int32_t ids[1 + kStagePartners], count = 0;
  // The player's own card must stay in slot 0, since the weighting below recognises it by k == 0.
  ids[count++] = v.stage.player.settings.appeal_card;
  for (int32_t i = 0; i < v.partners; ++i)
    if (v.Valid(i)) ids[count++] = v.stage.partners[i].settings.appeal_card;
  int32_t base = last_stage_bonus();
  int64_t sum = 0;
  const char *caption = nullptr;
  for (int32_t k = 0; k < count; ++k) {
    ExtendBonusEntry entry;
    for (int32_t i = 0; GetAppealBonusEntry(ids[k], i, &entry); ++i) {
      // The own card counts in full whatever its entry says. For a partner's card a weight of 0
      // means the default 50, and a negative one means nothing.
      int32_t weight = k == 0 ? 100 : entry.weight < 0 ? 0 : entry.weight == 0 ? 50 : entry.weight;
      sum += (int64_t)entry_value(entry, base) * weight;
      if (!caption) caption = entry.caption;
    }
  }
  // Dividing once at the end keeps the fractions: two partner entries of 5 at weight 50 give 500 /
  // 100 = 5, not 2 + 2. The first entry found names the line; with none there is no line.
  if (caption) AddBonus(2, (int32_t)std::clamp<int64_t>(sum / 100, INT32_MIN, INT32_MAX), caption);
}

void add_shining_complete(const StageResultData &s, int32_t previous_mark) {
  static const int32_t kMarkPoints[6] = {0, 0, 25, 5, 10, 20};
  // Both ends are clamped because they index the table.
  int32_t p = std::clamp(previous_mark, 0, 5), c = std::clamp(s.player.clear_mark, 0, 5);
  uint8_t gauge = s.player.settings.gauge_option;
  // With a gauge option other than 0 and 2, only marks 4 and 5 count.
  if (gauge != 0 && gauge != 2 && c < 4) return;
  int32_t amount = 0;
  // Pays for each step above the previous mark: from 2 to 4 gives 5 + 10 = 15. Without an
  // improvement the sum is 0 and no line appears.
  for (int32_t m = p + 1; m <= c; ++m) amount += kMarkPoints[m];
  AddBonus(25, amount, nullptr);
}

void add_shining_grade(const StageResultData &s, int32_t previous_grade) {
  static const int32_t kGradePoints[11] = {0, 0, 0, 0, 15, 5, 5, 5, 5, 5, 10};
  int32_t p = std::clamp(previous_grade, 0, 10), c = std::clamp(s.player.score_grade, 0, 10);
  int32_t amount = 0;
  // Sums the newly reached grades as for the marks: from 3 to 6 gives 15 + 5 + 5 = 25.
  for (int32_t g = p + 1; g <= c; ++g) amount += kGradePoints[g];
  AddBonus(3, amount, nullptr);
}

void add_chain_bonus(const StageResultData &s) {
  int32_t mark = s.player.clear_mark;
  if (mark != 4 && mark != 5) return;
  int32_t level = bonus_level_of(s.music_id, s.player.difficulty, 0);
  // Covers a music without a record and a difficulty out of range. At level 17, mark 4 gives 85 /
  // 3 rounded up, 29, and mark 5 gives 42.5 rounded up, 43.
  if (level <= 0) return;
  if (mark == 4)
    AddBonus(5, bonus_ceil(level * 5 / 3.0), nullptr);
  else
    AddBonus(6, bonus_ceil(level * 5 * 0.5), nullptr);
}

// In single precision, as the gauge is kept: 3 % lands on 3 exactly.
int32_t dramatic_points(float chosen_rate) {
  static const float kBounds[4] = {0, 5, 10, 30};
  static const int32_t kPoints[4] = {50, 25, 12, 0};
  float r = chosen_rate * 100.0f;
  for (int32_t i = 0; i < 3; ++i) {
    if (kBounds[i] <= r && r < kBounds[i + 1]) {
      float t = std::clamp((r - kBounds[i]) / (kBounds[i + 1] - kBounds[i]), 0.0f, 1.0f);
      // The points fall in a straight line between two bounds, and the cast cuts the drop toward
      // zero. At 7.5 percent, halfway from 25 to 12, the drop of 6.5 becomes 6 and leaves 19.
      return kPoints[i] + (int32_t)(t * (float)(kPoints[i + 1] - kPoints[i]));
    }
  }
  // Reached from 30 percent up, below 0, and for NaN, which fails every comparison.
  return 0;
}

void add_dramatic_gauge(const StageResultData &s) {
  if (s.player.clear_mark < 2) return;
  int32_t amount = 0;
  // Gauge option 0 pays only when the final gauge, cut to whole percent, is 70; other options pay
  // by the chosen gauge.
  if (s.player.settings.gauge_option == 0)
    amount = (int32_t)(s.player.gauge_rate * 100) == 70 ? 10 : 0;
  else
    amount = dramatic_points(s.player.chosen_gauge_rate);
  // AddBonus returns nothing, so the grown count shows that the line was stored; only then may the
  // counter rise.
  int32_t before = GetBonusList()->count;
  AddBonus(15, amount, nullptr);
  if (GetBonusList()->count > before && IsEventActive("ACHIEVEMENT_ENABLE"))
    IncrementPlayerParamType5(kDramaticCounter);
}

void add_online_matching(const StageView &v) {
  double sum = 0;
  for (int32_t i = 0; i < v.partners; ++i) {
    const StagePartnerResult &p = v.stage.partners[i];
    if (!v.Valid(i) || p.difficulty < 0 || p.difficulty > 4) continue;
    // Scores each partner on their own difficulty of this music. rates[0] is in percent, and
    // StageScore expects 0 to 1.
    sum += StageScore(bonus_level_of(v.stage.music_id, p.difficulty, 1), p.score_grade, p.rates[0] * 0.01f);
  }
  if (sum >= 0) AddBonus(4, bonus_ceil(sum * 0.5), nullptr);
}

void add_local_matching(const StageView &v) {
  static const int32_t kLocalPoints[4] = {0, 10, 15, 20};
  // The partner count is the index, so the table needs one more entry than there can be partners.
  AddBonus(14, kLocalPoints[v.Count([](const StagePartnerResult &p) { return p.local != 0; })], nullptr);
}

void add_premium_blaster(const StageView &v) {
  int32_t n =
      v.Count([](const StagePartnerResult &p) { return p.settings.play_mode == kPremiumBlasterPlayMode; });
  if (n > 0) AddBonus(19 + std::min(n, 3), 50 * std::min(n, 3), nullptr);
}

void add_blaster_matching(const StageView &v) {
  int32_t n = 0, sum = 0;
  for (int32_t i = 0; i < v.partners; ++i) {
    const StagePartnerResult &p = v.stage.partners[i];
    if (!v.Valid(i) || !has_blastive(p.settings)) continue;
    ++n;
    // Each partner adds 15 to 30, cut to a whole number before summing; rates[1] is in percent
    // too.
    sum += (int32_t)(BlasterRate(p.completion_ratio, p.rates[1] / 100.0f, p.score) * 30);
  }
  if (n > 0) AddBonus(16 + std::min(n, 3), sum, nullptr);
}

void add_vqt_matching(const StageView &v) {
  int32_t champions =
      v.Count([](const StagePartnerResult &p) { return (p.settings.status_word >> 9 & 1) != 0; });
  int32_t finalists =
      v.Count([](const StagePartnerResult &p) { return (p.settings.status_word >> 10 & 1) != 0; });
  // Testing the product also skips the line when the points are set to 0 or below.
  if (champions * GetChampionMatchingPoints() > 0)
    add_counted(23, champions * GetChampionMatchingPoints(), champions);
  if (finalists * GetFinalistMatchingPoints() > 0)
    add_counted(24, finalists * GetFinalistMatchingPoints(), finalists);
}

// Needs an own mark of at least 2 and partners below 2 with gauge option 0. Two such partners give
// kind 8 and 30 points.
void add_saved(const StageView &v) {
  if (v.stage.player.clear_mark < 2) return;
  int32_t n =
      v.Count([](const StagePartnerResult &p) { return p.clear_mark < 2 && p.settings.gauge_option == 0; });
  if (n <= 0) return;
  AddBonus(6 + std::min(n, 3), 15 * std::min(n, 3), nullptr);
  if (IsEventActive("ACHIEVEMENT_ENABLE")) AddPlayerParamType5(kSavedCounter, n);
}

}  // namespace

// The previous mark and grade must be those from before this stage; passing the new ones would
// show no improvement. The returned list is the shared one, valid until the next clear.
const BonusList *ComputeStageBonuses(const StageResultData &stage, int32_t previous_clear_mark,
                                     int32_t previous_grade) {
  ClearBonusList();
  // Must come before the next test, which returns an empty list for generated music in the other
  // modes.
  if (GetPlayMode() == kParadisePlayMode && stage.generated_music) {
    AddBonus(27, kParadisePoints, nullptr);
    return GetBonusList();
  }
  if (IsVorsenMode() || stage.generated_music) return GetBonusList();
  StageView v = {stage,
                 stage.partner_count > 0 ? std::clamp(stage.partner_count, 1, (int32_t)kStagePartners) : 0};
  // Must run first, because last_stage_bonus finds nothing until this line exists.
  add_stage_bonus(stage);
  add_emoney_bonus();
  add_blaster_stage_bonus(stage);
  add_creator_and_staff(v);
  add_music_bonus(stage);
  add_appeal_bonus(v);
  add_shining_complete(stage, previous_clear_mark);
  add_shining_grade(stage, previous_grade);
  add_chain_bonus(stage);
  add_dramatic_gauge(stage);
  add_online_matching(v);
  add_local_matching(v);
  add_premium_blaster(v);
  add_blaster_matching(v);
  add_vqt_matching(v);
  add_saved(v);
  return GetBonusList();
}
