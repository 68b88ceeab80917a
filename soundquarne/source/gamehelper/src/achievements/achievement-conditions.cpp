// The condition tests over the player's records, counters and profile, and
// the table that selects a test by kind. Every count is taken afresh from
// the game data; missing data reads as zero, so a test can only fail to be
// met, never fail.
#include "achievements/condition-tests.h"
#include "gamehelper-achievements.h"
#include "gamehelper-charts.h"
#include "gamehelper-events.h"
#include "gamehelper-music.h"
#include "gamehelper-player.h"

namespace {

// Decides whether one achievement condition is met. EvaluateAchievementCondition checks the kind,
// picks the test at that index and passes it the four arguments, whose meaning each test sets for
// itself. Evaluating can also write: the prefecture test in the table records a visit when it
// runs, so the order in which conditions are evaluated can matter.
constexpr int32_t kSkillCourseIdLast = 12;
constexpr int32_t kSkillSummaryBlock = 2;
constexpr int32_t kZemtraClassLast = 9;
constexpr int32_t kMixPlaysCounter = 77;
constexpr int32_t kBlasterTargetsCounter = 85;

// Indexed by the argument of event_date, whose check for 0..3 has to follow any change in length.
const char *const kDateEventNames[] = {"", "EVENTDATE_APRILFOOL", "EVENTDATE_ONIGO",
                                       "EVENTDATE_QOLT"};

bool never_met(const int32_t *) { return false; }
bool always_met(const int32_t *) { return true; }

bool grade_count(const int32_t *a) { return CountChartsWithGrade(a[0]) >= a[1]; }
bool clear_count(const int32_t *a) { return CountChartsWithClear(a[0]) >= a[1]; }
// The level is 0-based, and the 2 matches the call in UpdateAchievementStatistics, so both count
// the same charts.
bool level_clear_count(const int32_t *a) { return CountChartsAtLevel(2, a[0]) >= a[1]; }
bool music_played(const int32_t *a) { return SumMusicPlayCount(a[0], a[1]) != 0; }

bool music_record_reached(const int32_t *a) {
  // The arguments change places here: {5, 3, 2, 8} becomes HasReachedChart(3, kAnyDifficultyBound,
  // 2, 8, 5, 0).
  return HasReachedChart(a[1], kAnyDifficultyBound, a[2], a[3], a[0], 0);
}

bool param_at_least(const int32_t *a) {
  CPlayerParamGameData *params = GetPlayerParamGameData();
  // Missing data gives 0, which still meets a threshold of 0 or less.
  int32_t value = params ? params->GetList(a[0], a[1])->GetValue(a[2]) : 0;
  return value >= a[3];
}

bool currency_at_least(const int32_t *a) {
  if (a[0] == kCurrencyPackets) return (int64_t)GetPlayerPackets() >= a[1];
  if (a[0] == kCurrencyBlocks) return (int64_t)GetPlayerBlocks() >= a[1];
  return false;
}

// Musics that exist, can be played and carry the tag.
int32_t count_tagged_musics(int32_t tag) {
  int32_t n = 0;
  for (int32_t id = 0; id < kMusicIdCount; ++id) {
    const MusicInfoData *music = FindMusicInfo(id);
    if (music && IsAnyDifficultyPlayableInfo(music) && music->HasTag(tag)) ++n;
  }
  return n;
}

bool tag_all_cleared(const int32_t *a) {
  int32_t songs = count_tagged_musics(a[0]);
  // The larger number is required. With 12 songs and a[1] = 10, 12 must be cleared; with 3 songs
  // the bar stays at 10, so a tag with few or no songs is not won early.
  return CountTaggedMusicsCleared(a[0]) >= (songs > a[1] ? songs : a[1]);
}

// The course id's summary over all seasons, cleared in the committed
// block: a clear mark above 1.
bool skill_level_cleared(const int32_t *a) {
  if (a[0] < 1 || a[0] > kSkillCourseIdLast) return false;
  CSkillAnalyzerGameData *skill = GetSkillAnalyzerGameData();
  const SkillCourseResult *summary = skill ? skill->GetCourseSummary(a[0]) : nullptr;
  return summary && IsResultCleared(summary, kSkillSummaryBlock);
}

// The loaded counters do not count this credit yet.
bool play_count(const int32_t *a) { return (int64_t)GetLoadedPlayCount() + 1 >= a[0]; }
// A loaded chain of 6 meets 7. The sum is taken in 64 bits so that adding 1 to the largest 32-bit
// value does not overflow.
bool daily_streak(const int32_t *a) { return (int64_t)GetLoadedPlayChain() + 1 >= a[0]; }
bool weekly_streak(const int32_t *a) { return (int64_t)GetLoadedWeekChain() + 1 >= a[0]; }
bool plays_today(const int32_t *a) { return (int64_t)GetLoadedTodayCount() + 1 >= a[0]; }

bool play_days(const int32_t *a) {
  const PlayerInfoData *profile = GetPlayerInfoRecord();
  return profile && (int64_t)profile->day_count + 1 >= a[0];
}

bool event_date(const int32_t *a) {
  if (a[0] < 0 || a[0] > 3) return false;
  return IsEventActive(kDateEventNames[a[0]]);
}

bool zemtra_class(const int32_t *a) {
  if (a[0] < 0 || a[0] > kZemtraClassLast) return false;
  const PlayerInfoData *profile = GetPlayerInfoRecord();
  return profile && profile->zemtra_class >= a[0];
}

bool mix_play_count(const int32_t *a) { return GetPlayerParamType5(kMixPlaysCounter) >= a[0]; }
// Reads index 85, which UpdateAchievementStatistics writes, so a newly opened target counts only
// after that has run.
bool blaster_targets(const int32_t *a) { return GetPlayerParamType5(kBlasterTargetsCounter) >= a[0]; }
bool omega_phase_complete(const int32_t *a) { return IsOmegaPhaseComplete(a[0], 0); }

// The position is the kind, so the order must be that of the kind constants: kind 3 runs
// grade_count. With an entry left out, the array would still compile, with a null pointer at its
// end.
const AchievementTest kAchievementTests[kAchievementKindCount] = {
    never_met,
    always_met,
    achievement_prefecture_played,
    grade_count,
    clear_count,
    achievement_all_stages_grade,
    achievement_all_stages_clear,
    level_clear_count,
    music_played,
    music_record_reached,
    param_at_least,
    currency_at_least,
    tag_all_cleared,
    skill_level_cleared,
    play_count,
    daily_streak,
    weekly_streak,
    plays_today,
    achievement_saved_three_at_once,
    achievement_four_player_match,
    achievement_region_completed,
    achievement_all_prefectures,
    event_date,
    zemtra_class,
    play_days,
    mix_play_count,
    achievement_mix_genre_only,
    achievement_mix_clear,
    achievement_mix_faster_than_sources,
    achievement_mix_slower_than_sources,
    blaster_targets,
    omega_phase_complete,
};

}  // namespace

bool EvaluateAchievementCondition(int32_t kind, const int32_t args[4]) {
  // An unknown kind is never met, and the check keeps the index inside the table.
  if (kind < 0 || kind >= kAchievementKindCount) return false;
  return kAchievementTests[kind](args);
}

bool IsAchievementConditionMet(const AchievementCondition &condition) {
  return EvaluateAchievementCondition(condition.kind, condition.args);
}
