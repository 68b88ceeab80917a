// The achievement table: constant records expanded at build time from
// data/achievement-rows.txt, index 0 the placeholder and every id equal to
// its index. The condition factories build the same values the rows do.
#include "gamehelper-achievements.h"

namespace {

// Holds the achievement records in one constant array and offers two ways in, by position and by
// id, plus builders for conditions. Callers walk the array with GetAchievementCount and
// GetAchievementRecord. The factories are stamped out by one macro and end in
// MakeAchievementCondition, with 0 for the arguments a kind does not use.
const AchievementRecord kAchievementTable[] = {
#include "achievement-table.inc"
};

// Adding or dropping a row stops the build until this number is changed too.
static_assert(sizeof kAchievementTable / sizeof kAchievementTable[0] == 704,
              "the achievement rows expand to 704 records");

}  // namespace

int32_t GetAchievementCount() { return (int32_t)(sizeof kAchievementTable / sizeof kAchievementTable[0]); }

const AchievementRecord *GetAchievementRecord(int32_t index) {
  // Valid positions are 0..703; outside them the result is null, not the placeholder.
  return index >= 0 && index < GetAchievementCount() ? &kAchievementTable[index] : nullptr;
}

const AchievementRecord *FindAchievement(int32_t id) {
  // Compares the ids themselves rather than using the id as a position; an unknown id gives null
  // after a full scan.
  for (const AchievementRecord &record : kAchievementTable)
    if (record.id == id) return &record;
  return nullptr;
}

AchievementCondition MakeAchievementCondition(int32_t kind, int32_t a, int32_t b, int32_t c,
                                              int32_t d) {
  return AchievementCondition{kind, {a, b, c, d}, {0, 0, 0, 0}};
}

// The name is pasted onto kAchievement, so each factory needs a constant of that name and a
// declaration in AchievementCondition. The parameter list comes in its own parentheses, which lets
// it hold commas and still be one macro argument.
#define ACHIEVEMENT_FACTORY(name, params, a, b, c, d) \
  AchievementCondition AchievementCondition::name params { \
    return MakeAchievementCondition(kAchievement##name, a, b, c, d); \
  }

// The last four values become the condition's arguments in the order the tests read them:
// GradeCount(8, 50) gives {8, 50, 0, 0}, and grade_count compares the count for 8 with 50.
ACHIEVEMENT_FACTORY(Never, (), 0, 0, 0, 0)
ACHIEVEMENT_FACTORY(Always, (), 0, 0, 0, 0)
ACHIEVEMENT_FACTORY(PrefecturePlayed, (int32_t p), p, 0, 0, 0)
ACHIEVEMENT_FACTORY(GradeCount, (int32_t g, int32_t n), g, n, 0, 0)
ACHIEVEMENT_FACTORY(ClearCount, (int32_t c, int32_t n), c, n, 0, 0)
ACHIEVEMENT_FACTORY(AllStagesGrade, (int32_t g), g, 0, 0, 0)
ACHIEVEMENT_FACTORY(AllStagesClear, (int32_t c), c, 0, 0, 0)
ACHIEVEMENT_FACTORY(LevelClearCount, (int32_t l, int32_t n), l, n, 0, 0)
ACHIEVEMENT_FACTORY(MusicPlayed, (int32_t m, int32_t d), m, d, 0, 0)
ACHIEVEMENT_FACTORY(MusicRecordReached, (int32_t m, int32_t d, int32_t c, int32_t g), m, d, c, g)
ACHIEVEMENT_FACTORY(ParamAtLeast, (int32_t t, int32_t i, int32_t x, int32_t v), t, i, x, v)
ACHIEVEMENT_FACTORY(CurrencyAtLeast, (int32_t k, int32_t v), k, v, 0, 0)
ACHIEVEMENT_FACTORY(TagAllCleared, (int32_t t, int32_t n), t, n, 0, 0)
ACHIEVEMENT_FACTORY(SkillLevelCleared, (int32_t l), l, 0, 0, 0)
ACHIEVEMENT_FACTORY(PlayCount, (int32_t n), n, 0, 0, 0)
ACHIEVEMENT_FACTORY(DailyStreak, (int32_t n), n, 0, 0, 0)
ACHIEVEMENT_FACTORY(WeeklyStreak, (int32_t n), n, 0, 0, 0)
ACHIEVEMENT_FACTORY(PlaysToday, (int32_t n), n, 0, 0, 0)
ACHIEVEMENT_FACTORY(SavedThreeAtOnce, (), 0, 0, 0, 0)
ACHIEVEMENT_FACTORY(FourPlayerMatch, (), 0, 0, 0, 0)
ACHIEVEMENT_FACTORY(RegionCompleted, (int32_t r), r, 0, 0, 0)
ACHIEVEMENT_FACTORY(AllPrefectures, (), 0, 0, 0, 0)
ACHIEVEMENT_FACTORY(EventDate, (int32_t e), e, 0, 0, 0)
ACHIEVEMENT_FACTORY(ZemtraClass, (int32_t c), c, 0, 0, 0)
ACHIEVEMENT_FACTORY(PlayDays, (int32_t n), n, 0, 0, 0)
ACHIEVEMENT_FACTORY(MixPlayCount, (int32_t n), n, 0, 0, 0)
ACHIEVEMENT_FACTORY(MixGenreOnly, (int32_t g), g, 0, 0, 0)
ACHIEVEMENT_FACTORY(MixClear, (int32_t c), c, 0, 0, 0)
ACHIEVEMENT_FACTORY(MixFasterThanSources, (), 0, 0, 0, 0)
ACHIEVEMENT_FACTORY(MixSlowerThanSources, (), 0, 0, 0, 0)
ACHIEVEMENT_FACTORY(BlasterTargets, (int32_t n), n, 0, 0, 0)
ACHIEVEMENT_FACTORY(OmegaPhaseComplete, (int32_t k), k, 0, 0, 0)

#undef ACHIEVEMENT_FACTORY
