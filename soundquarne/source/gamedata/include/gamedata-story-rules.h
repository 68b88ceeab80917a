// What the battle members and the story progress ask of the crews, the
// printed-card catalogue and the player queries, which sit one floor up in
// the game helpers (or are not built yet). The helpers install their
// functions at start; until then every question gets the fixed answer
// noted beside it.
#ifndef GAMEDATA_STORY_RULES_H
#define GAMEDATA_STORY_RULES_H

#include <cstdint>

// The battle values of one printed card of the catalogue.
struct BattleCardRecord {
  int32_t hp, atk, spd, crt;
  uint32_t flags;  // the card's valid flag byte; bit 0x2 counts it for the owned-cards skill
};

struct StoryRuleHooks {
  bool (*crew_story_unlocked)(int32_t crew);  // false
  bool (*crew_value_positive)(int32_t crew);  // false
  int32_t (*crew_grade)(int32_t crew);        // 0
  // Rows of the printed-card catalogue, row 0 included.
  int32_t (*card_count)();                    // 0: no catalogue
  bool (*card_record)(int32_t card_id, BattleCardRecord *out);  // false: no record
  int32_t (*printed_cards_of_kind)(int32_t kind);  // 0: no printed cards
  int32_t (*card_holding)(int32_t card_id);   // 0: the player's item type 4 count
  int32_t (*loaded_chart_count)();            // 0
  int32_t (*genre4_clears)();                 // 0
  int32_t (*item_type5_value)(int32_t id);    // 0
};

// Null restores the fixed answers; a null member keeps its fixed answer.
void SetStoryRuleHooks(const StoryRuleHooks *hooks);
// Never null, every member set.
const StoryRuleHooks *StoryRules();

#endif
