// The game-wide rules that the game data's own rules ask but that belong to
// the game helpers one floor up: play mode and style, stage numbers, level
// caps, chart availability and the service's event flags. The helpers install their functions at
// start; until then (and in tests of this floor alone) every question gets
// the fixed answer noted beside it.
#ifndef GAMEDATA_GAME_RULES_H
#define GAMEDATA_GAME_RULES_H

#include <cstdint>
#include <vector>

struct GameRuleHooks {
  int32_t (*play_mode)();                        // 7: no game started
  int32_t (*play_style)();                       // 5: no style chosen
  int32_t (*stage_count_for_mode)(int32_t mode);  // 0
  int32_t (*stage_index)(bool played);           // 0
  int32_t (*stage_save_count)();                 // 0
  bool (*check_stage_save)(int32_t mode, int32_t style, int32_t gauge, bool final_stage,
                           int32_t stage, int32_t saves, int32_t music_id,
                           int32_t difficulty);  // false
  int32_t (*level_cap)(int32_t rank, int32_t stage_index);  // 19: no cap
  bool (*chart_selectable)(int32_t music_id, int32_t difficulty);  // false
  bool (*chart_playable)(int32_t music_id, int32_t difficulty);    // false
  bool (*any_difficulty_playable)(int32_t music_id);                // false
  bool (*event_operation_mode)();                                   // false
  bool (*event_active)(const char *name);                           // false
  // The integers of the named event's entries into values; their count.
  int32_t (*event_param_list)(const char *name, std::vector<int32_t> *values);  // none
  int32_t (*soft_region)();  // the environment's region, 0 when it names none
  bool (*tournament_mode)();  // false: the shop's own operation
  // Opens the chart for the player (open state and music item); the
  // item's new bits, 0 without an item.
  int32_t (*set_music_item_flag)(int32_t music_id, int32_t difficulty);  // 0: nothing opened
  // The play settings' last music and difficulty (clamped into 0..4).
  void (*set_last_music)(int32_t music_id, int32_t difficulty);  // stored directly
  // The graphics engine's guide text of a number in the current language.
  const char *(*guide_text)(int32_t number);  // null: no guide texts loaded
};

// Null restores the fixed answers; a null member keeps its fixed answer.
void SetGameRuleHooks(const GameRuleHooks *hooks);
// Never null, every member set.
const GameRuleHooks *GameRules();

// Whether the generated-music system can make a music now: the query the
// shell installs (null, the default, answers no).
bool IsGeneratedMusicAvailable();
void SetGeneratedMusicAvailableQuery(bool (*query)());

#endif
