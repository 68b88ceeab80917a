// The condition tests by kind, each given the condition's four arguments.
// The dispatch table (achievement-conditions.cpp) holds them in kind
// order; the stage tests and the prefecture tests live in files of their
// own.
#ifndef GAMEHELPER_ACHIEVEMENTS_CONDITION_TESTS_H
#define GAMEHELPER_ACHIEVEMENTS_CONDITION_TESTS_H

#include <cstdint>

using AchievementTest = bool (*)(const int32_t *args);

// ---- Stages of the current credit ----
bool achievement_all_stages_grade(const int32_t *args);
bool achievement_all_stages_clear(const int32_t *args);
bool achievement_saved_three_at_once(const int32_t *args);
bool achievement_four_player_match(const int32_t *args);
bool achievement_mix_genre_only(const int32_t *args);
bool achievement_mix_clear(const int32_t *args);
bool achievement_mix_faster_than_sources(const int32_t *args);
bool achievement_mix_slower_than_sources(const int32_t *args);

// ---- Prefecture visits ----
bool achievement_prefecture_played(const int32_t *args);
bool achievement_region_completed(const int32_t *args);
bool achievement_all_prefectures(const int32_t *args);

#endif
