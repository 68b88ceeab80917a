// The installed rule table, completed with the fixed answers so that every
// caller can call every member.
#include "gamedata-game-rules.h"

#include "gamedata-manager.h"

namespace {

int32_t no_play_mode() { return 7; }
int32_t no_play_style() { return 5; }
int32_t no_stages(int32_t) { return 0; }
int32_t first_stage(bool) { return 0; }
int32_t no_saves() { return 0; }
bool never_saved(int32_t, int32_t, int32_t, bool, int32_t, int32_t, int32_t, int32_t) {
  return false;
}
int32_t uncapped(int32_t, int32_t) { return 19; }
bool chart_closed(int32_t, int32_t) { return false; }
bool music_closed(int32_t) { return false; }
bool answer_no() { return false; }
bool event_off(const char *) { return false; }
// Empties the caller's list as well as returning 0, so values left from an earlier query cannot be
// taken for this event's parameters.
int32_t no_event_params(const char *, std::vector<int32_t> *values) {
  values->clear();
  return 0;
}
// A negative result from the environment becomes region 0, so callers can use the answer as a
// region without testing its sign.
int32_t environment_region() {
  int32_t region = ReadSoftRegionFromEnvironment();
  return region < 0 ? 0 : region;
}

const char *no_guide_text(int32_t) { return nullptr; }
int32_t nothing_opened(int32_t, int32_t) { return 0; }
// Unlike the other fixed answers this one acts: it writes the choice into the player setting
// record. The difficulty is clamped to 0..4, so -1 is stored as 0 and 7 as 4, while the music id
// is stored as given. With no settings object nothing is stored.
void store_last_music(int32_t music_id, int32_t difficulty) {
  CPlayerSettingGameData *settings = GetPlayerSettingGameData();
  if (!settings) return;
  settings->GetPlayerSettingRecord()->last_music_id = music_id;
  settings->GetPlayerSettingRecord()->last_music_type = difficulty < 0 ? 0 : difficulty > 4 ? 4 : difficulty;
}

// Positional, so the order must follow the members of GameRuleHooks. Several members share a
// signature, for example play_mode, play_style, stage_save_count and soft_region, and swapping two
// of those would compile without complaint. chart_closed serves both chart rules, answer_no both
// the event operation mode and the tournament mode.
constexpr GameRuleHooks kFixedAnswers = {
    no_play_mode, no_play_style, no_stages,   first_stage, no_saves,  never_saved,
    uncapped,     chart_closed,  chart_closed, music_closed, answer_no,   event_off, no_event_params, environment_region,
    answer_no,    nothing_opened, store_last_music, no_guide_text};

GameRuleHooks g_rules = kFixedAnswers;

template <typename F>
void take(F *slot, F given, F fixed) {
  *slot = given ? given : fixed;
}

}  // namespace

// Starts again from the fixed answers, so hooks of an earlier call do not survive and a null table
// removes them all. A member added to GameRuleHooks needs its own line here, otherwise a given
// hook is ignored and the fixed answer stays in place.
void SetGameRuleHooks(const GameRuleHooks *hooks) {
  g_rules = kFixedAnswers;
  if (!hooks) return;
  take(&g_rules.play_mode, hooks->play_mode, kFixedAnswers.play_mode);
  take(&g_rules.play_style, hooks->play_style, kFixedAnswers.play_style);
  take(&g_rules.stage_count_for_mode, hooks->stage_count_for_mode,
       kFixedAnswers.stage_count_for_mode);
  take(&g_rules.stage_index, hooks->stage_index, kFixedAnswers.stage_index);
  take(&g_rules.stage_save_count, hooks->stage_save_count, kFixedAnswers.stage_save_count);
  take(&g_rules.check_stage_save, hooks->check_stage_save, kFixedAnswers.check_stage_save);
  take(&g_rules.level_cap, hooks->level_cap, kFixedAnswers.level_cap);
  take(&g_rules.chart_selectable, hooks->chart_selectable, kFixedAnswers.chart_selectable);
  take(&g_rules.chart_playable, hooks->chart_playable, kFixedAnswers.chart_playable);
  take(&g_rules.any_difficulty_playable, hooks->any_difficulty_playable,
       kFixedAnswers.any_difficulty_playable);
  take(&g_rules.event_operation_mode, hooks->event_operation_mode,
       kFixedAnswers.event_operation_mode);
  take(&g_rules.event_active, hooks->event_active, kFixedAnswers.event_active);
  take(&g_rules.event_param_list, hooks->event_param_list, kFixedAnswers.event_param_list);
  take(&g_rules.soft_region, hooks->soft_region, kFixedAnswers.soft_region);
  take(&g_rules.tournament_mode, hooks->tournament_mode, kFixedAnswers.tournament_mode);
  take(&g_rules.set_music_item_flag, hooks->set_music_item_flag, kFixedAnswers.set_music_item_flag);
  take(&g_rules.set_last_music, hooks->set_last_music, kFixedAnswers.set_last_music);
  take(&g_rules.guide_text, hooks->guide_text, kFixedAnswers.guide_text);
}

const GameRuleHooks *GameRules() { return &g_rules; }

namespace {

// Kept apart from the rule table, so SetGameRuleHooks() neither sets nor resets it.
bool (*g_generated_music_available)() = nullptr;

}  // namespace

// Answers false while no query is installed, and otherwise asks the query anew on each call, so
// the answer may change during a run.
bool IsGeneratedMusicAvailable() { return g_generated_music_available && g_generated_music_available(); }

void SetGeneratedMusicAvailableQuery(bool (*query)()) { g_generated_music_available = query; }
