// The movie and texture names the result layout picks by the play.
#include "result-layout-names.h"

#include <algorithm>

#include "gamedata-stage-result.h"

// Maps the figures of a play to the names and frames of the layout. Most functions are plain
// lookups that keep no state and answer a value out of range with a default name or null, where
// null means that there is nothing to show. The exception is the run-on of the gauge text, which
// keeps its count in a record owned by the caller.
const char *ResultMainMovie(bool generated) { return generated ? "result_mix" : "result_all3"; }

// Three parts have their own movie; any other number uses the one for four.
const char *ResultMixJacketMovie(bool generated, int32_t parts) {
  if (!generated) return nullptr;
  return parts == 3 ? "jacket_mix3" : "jacket_mix4";
}

const char *ResultClearMarkMovie(bool saved, int32_t clear_mark) {
  // A saved play takes precedence over every clear mark.
  if (saved) return "hantei_save";
  switch (clear_mark) {
    case 2:
    case 3: return "hantei_comp";
    case 4: return "hantei_ult";
    case 5: return "hantei_per";
    // Marks 0 and 1 and any unknown value end up here.
    default: return "hantei_crash";
  }
}

const char *ResultGradeBackMovie(bool grade_up, bool generated) {
  // The double background needs a grade up on a play that is not generated; a generated one keeps
  // the single background.
  return grade_up && !generated ? "bg_grade_double" : "bg_grade_single";
}

// Only a newly reached grade shines. The numbers are those of ResultGradeName, so 5 and 7, the two
// "puls" grades below aaa, share an effect, while 6 and everything below 5 have none.
const char *ResultGradeEffectMovie(int32_t grade, bool generated, bool new_grade) {
  if (!new_grade) return nullptr;
  switch (grade) {
    case 5:
    case 7: return generated ? "mix_shining_puls" : "shining_puls";
    case 8: return generated ? "mix_shining_aaa" : "shining_aaa";
    case 9: return generated ? "mix_shining_aaa_puls" : "shining_aaa_puls";
    case 10: return generated ? "mix_shining_s" : "shining_s";
    default: return nullptr;
  }
}

const char *ResultGradeName(int32_t grade) {
  static const char *const kNames[] = {"grade_d",       "grade_d",  "grade_c",       "grade_b",
                                       "grade_a",       "grade_a_puls", "grade_aa", "grade_aa_puls",
                                       "grade_aaa",     "grade_aaa_puls", "grade_s_i_eab"};
  // Entries 0 and 1 are both grade_d, and a grade out of range also falls back to it.
  return grade >= 0 && grade <= 10 ? kNames[grade] : kNames[0];
}

const char *ResultGaugeMovie(int32_t gauge_option) {
  if (gauge_option == kGaugeOptionPermissive) return "gau_premissive";
  // Asked before the plain options, so any option with a blastive level gets that movie. What is
  // left over counts as effective.
  if (GetBlastiveGaugeLevel((uint8_t)gauge_option) > 0) return "gau_blastive";
  if (gauge_option == 2) return "gau_excessive";
  return "gau_effective";
}

void ResultGaugeStars(int32_t level, const char *textures[5]) {
  static const char *const kFull[5] = {"ib_star01a", "ib_star02a", "ib_star03a", "ib_star04a", "ib_star05a"};
  static const char *const kHalf[5] = {"ib_star01b", "ib_star02b", "ib_star03b", "ib_star04b", "ib_star05b"};
  // Two levels make one star, rounded up: level 7 gives 4 stars and level 8 also gives 4. Levels
  // outside 1 to 10 give none, and all five textures stay null.
  int32_t stars = level > 0 && level <= 10 ? (level + 1) / 2 : 0;
  for (int32_t i = 0; i < 5; ++i) textures[i] = nullptr;
  if (stars == 0) return;
  // The texture goes by the number of stars, not by the place, so every star of a row looks the
  // same.
  for (int32_t i = 0; i < stars; ++i) textures[i] = kFull[stars - 1];
  // An odd level turns the last star into a half one: level 7 shows ib_star04a three times and
  // then ib_star04b.
  if (level % 2 == 1) textures[stars - 1] = kHalf[stars - 1];
}

const char *ResultTrackNoName(int32_t stage_state) {
  static const char *const kNames[] = {"rtrack_no1", "rtrack_no2", "rtrack_final", "rtrack_ex"};
  return stage_state >= 0 && stage_state <= 3 ? kNames[stage_state] : nullptr;
}

const char *ResultLevelPlate(int32_t kind, bool half) {
  static const char *const kBig[8] = {"sel_nov_i_eab", "sel_adv_i_eab", "sel_exh_i_eab", "sel_tal_i_eab",
                                      "sel_bek_i_eab", "sel_dor_i_eab", "sel_max_i_eab", "sel_fen_i_eab"};
  static const char *const kHalf[8] = {"sel_nov_half_i_eab", "sel_adv_half_i_eab", "sel_exh_half_i_eab",
                                       "sel_tal_half_i_eab", "sel_bek_half_i_eab", "sel_dor_half_i_eab",
                                       "sel_max_half_i_eab", "sel_fen_half_i_eab"};
  // Both tables list the kinds in the same order, so one index serves the full and the half plate.
  if (kind < 0 || kind >= 8) return nullptr;
  return half ? kHalf[kind] : kBig[kind];
}

// Kinds 3 to 7 share the number 04 in their names and differ only in the ending.
const char *ResultMonitorLevelPlate(int32_t kind) {
  static const char *const kPlates[8] = {"moni_s_01_nov", "moni_s_02_adv", "moni_s_03_exh", "moni_s_04_tal",
                                         "moni_s_04_bek", "moni_s_04_dor", "moni_s_04_max", "moni_s_04_fendo"};
  return kind >= 0 && kind < 8 ? kPlates[kind] : nullptr;
}

int32_t ResultRateBarFrame(int32_t frame_count, uint32_t rate) {
  if (frame_count <= 1) return 0;
  // A rate of 200 reaches the last frame: with 101 frames, rate 100 gives 100 * 100 / 200 = 50.
  // The product is taken in 64 bits because a large rate would overflow 32, and the cap below
  // holds rates over 200 on the last frame.
  int64_t frame = (int64_t)(frame_count - 1) * rate / 200;
  return (int32_t)std::min<int64_t>(frame, frame_count - 1);
}

// Energy is cut at 10000, so frames run from 0 to 100, and 9999 still gives 99. Only full energy
// reaches frame 100, which ResultExGaugeValue shows as 10000.
int32_t ResultExEnergyFrame(uint32_t energy) { return (int32_t)(std::min<uint32_t>(energy, 10000) / 100); }

int32_t ResultExGaugeValue(int32_t frame, float scale, int32_t displayed) {
  constexpr int32_t kExTextTop = 9990;
  if (frame > 99) return 10000;
  // While the gauge is scaled down to almost nothing its frame is not used, and the text keeps the
  // value already displayed.
  if (scale < 0.01f) return displayed;
  return std::clamp(frame * 100, 0, kExTextTop);
}

int32_t RunOnExGaugeValue(int32_t value, bool playing, ResultExTextRun *run) {
  constexpr int32_t kExTextTop = 9990, kExTextRunStep = 20;
  // Counts how often the same value came in a row while playing. A new value or a stop sets the
  // count back to 0, so the text returns to the true value.
  run->repeats = playing && value == run->last ? run->repeats + 1 : 0;
  run->last = value;
  if (value >= 10000) return value;
  // Each repeat adds 20, so the text keeps moving between two gauge frames: 9900 becomes 9920,
  // then 9940. The cap of 9990 keeps it from reading as full before the gauge is.
  return std::min(value + kExTextRunStep * run->repeats, kExTextTop);
}
