// The achievements: the fixed table of 704 records (index 0 a placeholder,
// ids equal to indexes) and their evaluation against the current player's
// data. A won achievement is the player item of type 10 with its id held;
// the statistics live in parameter list (5, 0) and the prefecture visits in
// values 33 and 34 of list (2, 1). The table is constant data, complete
// before the first call; the evaluation keeps no state of its own.
#ifndef GAMEHELPER_ACHIEVEMENTS_H
#define GAMEHELPER_ACHIEVEMENTS_H

#include <cstdint>
#include <vector>

enum AchievementConditionKind : int32_t {
  kAchievementNever = 0,
  kAchievementAlways,
  kAchievementPrefecturePlayed,
  kAchievementGradeCount,
  kAchievementClearCount,
  kAchievementAllStagesGrade,
  kAchievementAllStagesClear,
  kAchievementLevelClearCount,
  kAchievementMusicPlayed,
  kAchievementMusicRecordReached,
  kAchievementParamAtLeast,
  kAchievementCurrencyAtLeast,
  kAchievementTagAllCleared,
  kAchievementSkillLevelCleared,
  kAchievementPlayCount,
  kAchievementDailyStreak,
  kAchievementWeeklyStreak,
  kAchievementPlaysToday,
  kAchievementSavedThreeAtOnce,
  kAchievementFourPlayerMatch,
  kAchievementRegionCompleted,
  kAchievementAllPrefectures,
  kAchievementEventDate,
  kAchievementZemtraClass,
  kAchievementPlayDays,
  kAchievementMixPlayCount,
  kAchievementMixGenreOnly,
  kAchievementMixClear,
  kAchievementMixFasterThanSources,
  kAchievementMixSlowerThanSources,
  kAchievementBlasterTargets,
  kAchievementOmegaPhaseComplete,
  kAchievementKindCount
};

// A kind and its arguments in the kind's order; unused places and the
// reserved values are 0. A default condition is all zero: Never.
struct AchievementCondition {
  int32_t kind;
  int32_t args[4];
  int32_t reserved[4];

  static AchievementCondition Never();
  static AchievementCondition Always();
  static AchievementCondition PrefecturePlayed(int32_t prefecture);
  static AchievementCondition GradeCount(int32_t lowest_grade, int32_t count);
  static AchievementCondition ClearCount(int32_t lowest_clear_mark, int32_t count);
  static AchievementCondition AllStagesGrade(int32_t lowest_grade);
  static AchievementCondition AllStagesClear(int32_t lowest_clear_mark);
  static AchievementCondition LevelClearCount(int32_t level, int32_t count);
  static AchievementCondition MusicPlayed(int32_t music_id, int32_t difficulty);
  static AchievementCondition MusicRecordReached(int32_t music_id, int32_t lowest_difficulty,
                                                 int32_t lowest_clear_mark, int32_t lowest_grade);
  static AchievementCondition ParamAtLeast(int32_t type, int32_t id, int32_t index,
                                           int32_t lowest_value);
  static AchievementCondition CurrencyAtLeast(int32_t currency, int32_t lowest_amount);
  static AchievementCondition TagAllCleared(int32_t tag, int32_t songs);
  static AchievementCondition SkillLevelCleared(int32_t course_id);
  static AchievementCondition PlayCount(int32_t count);
  static AchievementCondition DailyStreak(int32_t days);
  static AchievementCondition WeeklyStreak(int32_t weeks);
  static AchievementCondition PlaysToday(int32_t count);
  static AchievementCondition SavedThreeAtOnce();
  static AchievementCondition FourPlayerMatch();
  static AchievementCondition RegionCompleted(int32_t region);
  static AchievementCondition AllPrefectures();
  static AchievementCondition EventDate(int32_t date_event);
  static AchievementCondition ZemtraClass(int32_t zemtra_class);
  static AchievementCondition PlayDays(int32_t days);
  static AchievementCondition MixPlayCount(int32_t count);
  static AchievementCondition MixGenreOnly(int32_t genre_mask);
  static AchievementCondition MixClear(int32_t lowest_clear_mark);
  static AchievementCondition MixFasterThanSources();
  static AchievementCondition MixSlowerThanSources();
  static AchievementCondition BlasterTargets(int32_t count);
  static AchievementCondition OmegaPhaseComplete(int32_t phase_key);
};

AchievementCondition MakeAchievementCondition(int32_t kind, int32_t a, int32_t b, int32_t c,
                                              int32_t d);

enum AchievementRewardType : int32_t { kAchievementRewardPcb = 0, kAchievementRewardAppealTitle = 1 };

// rank: the trophy grade 0..2. predecessorId: the achievement this one
// follows in its series; 0 or its own id when it follows none. text:
// Shift-JIS, constant for the life of the process.
struct AchievementRecord {
  int32_t id;
  int32_t rank;
  int32_t rewardType;
  int32_t rewardValue;  // the PCB amount or the appeal title id
  int32_t predecessorId;
  AchievementCondition condition;
  const char *text;
};

// 704, the placeholder included.
int32_t GetAchievementCount();
// Null unless 0 <= index < 704.
const AchievementRecord *GetAchievementRecord(int32_t index);
// The first record with the id; null when none has it.
const AchievementRecord *FindAchievement(int32_t id);

// ---- Evaluation ----
// False for a kind outside 0..31.
bool EvaluateAchievementCondition(int32_t kind, const int32_t args[4]);
bool IsAchievementConditionMet(const AchievementCondition &condition);
// Tests every achievement not held yet against the data as they stand and
// marks each met one obtained (parameter 1); the won ones in table order.
std::vector<AchievementRecord> UnlockAchievements();
// Every held achievement in table order.
std::vector<AchievementRecord> GetAchievedAchievements();
// Recounts the statistics 18..71 and 79..85 of parameter list (5, 0).
// Runs on the total result's loading thread while no other code touches
// the player's data.
void UpdateAchievementStatistics();

#endif
