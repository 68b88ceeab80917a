// The last stage's figures beside the chart's records, the grade queries
// and the record the play leaves.
#include "result-figures.h"

#include <algorithm>

#include "gamedata-automation.h"
#include "kzm-time.h"

namespace {

// Collects the numbers of one play next to the chart's earlier records, then answers questions
// about them: whether the grade is new, which icon, motions and sounds fit it. The same stage data
// is merged into the chart's record and the mix record. Figures have to be filled before that
// merge, since the comparisons need the marks as they stood before the play. The remaining helpers
// cut numbers, ranks and characters into what the screen draws.
constexpr int32_t kEarlyTally = 0, kLateTally = 6;
constexpr int32_t kClearPlayed = 1, kClearComplete = 2, kClearExcessive = 3;
// The stored set is the cabinet's (kind 0 holds the rates); the better of
// it and the loaded one is the best before this play.
constexpr int32_t kStoredSet = 0, kBetterSet = 2;

// With the effective gauge option the live gauge_rate counts; every other option uses the rate
// kept for the gauge the player chose.
float ChosenGauge(const StagePlayerResult &player) {
  return player.settings.gauge_option == kGaugeOptionEffective ? player.gauge_rate : player.chosen_gauge_rate;
}

}  // namespace

void FillResultFigures(const StageResultData &stage, const MusicRecordData *record, int32_t level,
                       ResultFigures *figures) {
  const StagePlayerResult &player = stage.player;
  *figures = {};
  figures->difficulty = player.difficulty;
  figures->level = level;
  figures->score = player.score;
  figures->max_chain = player.max_chain;
  figures->critical = player.critical;
  figures->near = player.near;
  figures->error = player.error;
  // The cast drops the fraction before the clamp, so a rate of 0.625 becomes 62 and anything above
  // 1.0 stays at 100.
  figures->gauge_percent = std::clamp((int32_t)(ChosenGauge(player) * 100.0f), 0, 100);
  figures->early = stage.report.just_checker[kEarlyTally];
  figures->late = stage.report.just_checker[kLateTally];
  // Without a record the best and stored fields keep the zeros set above, which the grade queries
  // read as no earlier grade.
  if (record) {
    figures->best_score = record->GetScore(kBetterSet);
    figures->best_grade = record->GetGrade(kBetterSet);
    figures->stored_grade = record->GetGrade(kStoredSet);
    figures->stored_clear_mark = record->GetClearMark(kStoredSet);
  }
  figures->grade = player.score_grade;
  figures->clear_mark = player.clear_mark;
}

// A best grade of 0 means there is nothing to beat, so a first play is not a grade up.
bool IsResultGradeUp(const ResultFigures &f) { return f.best_grade != 0 && f.best_grade < f.grade; }

// Compares with the stored set, not the better of both sets as the grade-up check does. Reaching
// the same plus grade again is not new, and neither is reaching A+ when AA+ is stored.
bool IsResultNewPlusGrade(const ResultFigures &f) {
  return (f.stored_grade < kResultGradeAPlus && f.grade == kResultGradeAPlus) ||
         (f.stored_grade < kResultGradeAAPlus && f.grade == kResultGradeAAPlus);
}

bool IsResultNewTopGrade(const ResultFigures &f) {
  return f.grade >= kResultGradeAAA && f.grade <= kResultGradeS && f.stored_grade < f.grade;
}

// A newly reached plus grade starts from the icon one value below it; this relies on that value
// being the matching plain grade.
int32_t ShownGradeIcon(const ResultFigures &f) { return IsResultNewPlusGrade(f) ? f.grade - 1 : f.grade; }

// A complete or excessive clear made with the permissive gauge, or with a blastive level above 0,
// is recorded only as played. Other marks pass through unchanged, so both record writers store the
// same reduced mark.
int32_t GetRecordedClearMark(const StageResultData &stage) {
  const StagePlayerResult &player = stage.player;
  bool cleared = player.clear_mark == kClearComplete || player.clear_mark == kClearExcessive;
  bool counted = player.settings.gauge_option == kGaugeOptionPermissive ||
                 GetBlastiveGaugeLevel(player.settings.gauge_option) > 0;
  return cleared && counted ? kClearPlayed : player.clear_mark;
}

void WriteStageIntoRecord(const StageResultData &stage, MusicRecordData *record) {
  if (!record) return;
  const StagePlayerResult &player = stage.player;
  const int32_t rates[3] = {(int32_t)stage.report.btn_rate, (int32_t)stage.report.long_rate,
                            (int32_t)stage.report.vol_rate};
  record->MergeBestScore(player.score, rates);
  record->MergeClearMark(GetRecordedClearMark(stage));
  record->MergeGrade(player.score_grade);
  // A negative chain is raised to 0 first, because the cast to unsigned would turn it into a huge
  // best value.
  record->MergeParam5((uint32_t)std::max(player.max_chain, 0));
  record->CountPlay();
}

void WriteStageIntoMixRecord(const StageResultData &stage, AutomaRecordData *record) {
  if (!record) return;
  record->RaiseBestScore(stage.player.score);
  record->RaiseBestClearType(GetRecordedClearMark(stage));
  record->RaiseBestScoreGrade(stage.player.score_grade);
  ++record->play_count;
  record->last_play_time = (int32_t)(uint32_t)(kzm_time_clock_get(1) / 1000);
}

// Returns the energy a play earns, never more than the room left. Start kind 0 earns only with the
// excessive gauge, and options outside 0 to 2 earn nothing.
uint32_t ComputeExEnergyGain(int32_t gauge_option, int32_t start_kind, uint32_t energy, int32_t base,
                             int32_t rate) {
  constexpr int32_t kExcessive = 2;
  if (gauge_option < 0 || gauge_option > kExcessive || energy >= (uint32_t)kResultEnergyMax) return 0;
  if (gauge_option != kExcessive && start_kind == 0) return 0;
  // The product is formed in 64 bits so it cannot overflow; the rate counts in tenths. Base 150
  // with rate 25 gives 375, and a negative result becomes 0.
  int64_t gain = std::max<int64_t>((int64_t)base * rate / 10, 0);
  // The early return for a full balance keeps this difference positive. With 100 left to the
  // maximum, a gain of 375 is cut to 100.
  return (uint32_t)std::min<int64_t>(gain, kResultEnergyMax - (int64_t)energy);
}

// Bands the grade into AAA and up, A and up, and the rest, then picks that band's reaction. The
// crew matching kMotionListCrew gets three motions ending in a loop; the others get two, with the
// third slot null.
CrewMotionList ChooseCrewMotions(int32_t crew, int32_t grade) {
  constexpr int32_t kMotionListCrew = 103;
  int32_t band = grade >= kResultGradeAAA ? 0 : grade >= kResultGradeA ? 1 : 2;
  static const char *const kReactions[] = {"R_Verygood", "R_Good", "R_Bad"};
  static const char *const kLoops[] = {"R_Verygood_Loop", "R_Good_Loop", "R_Bad_Loop"};
  if (crew == kMotionListCrew) return {{"R_In", kReactions[band], kLoops[band]}, 3, 1};
  return {{"In", kReactions[band], nullptr}, 2, 0};
}

// Writes 24 cues: one general, two for the plus grades and seven for each of the three top grades.
// The array must hold them all, and AAA, AAA+ and S must have consecutive values because the loop
// adds g to AAA.
void BuildResultSoundCues(const ResultFigures &f, ResultSoundCue cues[kResultSoundCues]) {
  bool top = IsResultNewTopGrade(f), plus = IsResultNewPlusGrade(f);
  constexpr int32_t kEffectLayer = 8;
  static const int32_t kTopFrames[7] = {0, 117, 157, 208, 222, 265, 306};
  static const int32_t kTopSounds[7] = {168, 169, 170, 171, 171, 172, 0};
  static const int32_t kLastTopSound[3] = {173, 167, 174};  // AAA, AAA+, S
  int32_t n = 0;
  // Grade -1 matches every grade, so this cue covers plays that reached neither a new plus nor a
  // new top grade.
  cues[n++] = {-1, 0, 72, 53, !top && !plus};
  cues[n++] = {kResultGradeAPlus, kEffectLayer, 92, 167, plus};
  cues[n++] = {kResultGradeAAPlus, kEffectLayer, 92, 167, plus};
  for (int32_t g = 0; g < 3; ++g)
    for (int32_t i = 0; i < 7; ++i)
      cues[n++] = {kResultGradeAAA + g, kEffectLayer, kTopFrames[i], i < 6 ? kTopSounds[i] : kLastTopSound[g], top};
}

bool IsCueDue(const ResultSoundCue &cue, int32_t grade, int32_t layer_frame) {
  // The frame must match exactly, so a cue is due only while its own frame is the current one.
  return cue.enabled && (cue.grade == -1 || cue.grade == grade) && layer_frame == cue.frame;
}

// Splits a figure into two groups of four digits: 12345678 gives 1234 and 5678. Above 99999999
// only the last eight digits remain, so 123456789 gives 2345 and 6789.
void SplitFigure(uint32_t value, int32_t upper[4], int32_t lower[4]) {
  FourDigits((int32_t)(value / 10000 % 10000), upper);
  FourDigits((int32_t)(value % 10000), lower);
}

void FourDigits(int32_t value, int32_t digits[4]) {
  value = std::clamp(value, 0, 9999);
  // Digits are filled from the right and leading zeros are kept: 47 becomes 0, 0, 4, 7.
  for (int32_t i = 3; i >= 0; --i, value /= 10) digits[i] = value % 10;
}

// The position is the first place of the score in descending order, so ties share it and the next
// one is skipped: 500, 900, 500, 100 gives 1, 0, 1, 3.
void RankPositions(const uint32_t scores[4], int32_t positions[4]) {
  uint32_t sorted[4];
  std::copy(scores, scores + 4, sorted);
  std::sort(sorted, sorted + 4, [](uint32_t a, uint32_t b) { return a > b; });
  for (int32_t i = 0; i < 4; ++i) positions[i] = (int32_t)(std::find(sorted, sorted + 4, scores[i]) - sorted);
}

// Lower-case letters, spaces and other characters without a glyph return null, which callers must
// accept as an empty place.
const char *ShopNameGlyph(char c) {
  static const char *const kDigits[] = {"num_s_0", "num_s_1", "num_s_2", "num_s_3", "num_s_4",
                                        "num_s_5", "num_s_6", "num_s_7", "num_s_8", "num_s_9"};
  static const char *const kLetters[] = {
      "num_s_a", "num_s_b", "num_s_c", "num_s_d", "num_s_e", "num_s_f", "num_s_g", "num_s_h", "num_s_i",
      "num_s_j", "num_s_k", "num_s_l", "num_s_m", "num_s_n", "num_s_o", "num_s_p", "num_s_q", "num_s_r",
      "num_s_s", "num_s_t", "num_s_u", "num_s_v", "num_s_w", "num_s_x", "num_s_y", "num_s_z"};
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
  switch (c) {
    case '&': return "num_s_and";
    case '*': return "num_s_ast";
    case '-': return "num_s_bar";
    case '$': return "num_s_dollar";
    case '.': return "num_s_dot";
    case '!': return "num_s_exc";
    case '?': return "num_s_ques";
    case '#': return "num_s_sharp";
    default: return nullptr;
  }
}
