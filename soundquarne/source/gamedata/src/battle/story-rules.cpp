// The installed story and battle rules, with the fixed answers for every
// member nobody installed.
#include "gamedata-story-rules.h"

namespace {

// Holds one table of story rule callbacks that the rest of the program reaches through
// StoryRules(). SetStoryRuleHooks overwrites that table member by member, putting the fixed
// answer, false or 0, wherever the caller gives null, so a caller can invoke a member without
// testing it. The initialisers here go by position and must follow the member order of
// StoryRuleHooks.
const StoryRuleHooks kFixedStoryRules = {
    [](int32_t) { return false; },
    [](int32_t) { return false; },
    [](int32_t) { return 0; },
    [] { return 0; },
    [](int32_t, BattleCardRecord *) { return false; },
    [](int32_t) { return 0; },
    [](int32_t) { return 0; },
    [] { return 0; },
    [] { return 0; },
    [](int32_t) { return 0; },
};

// Starts as a copy of the fixed table, so StoryRules() can be used before anything is installed.
StoryRuleHooks g_story_rules = kFixedStoryRules;

template <typename F>
void take(F *slot, F given, F fixed) {
  *slot = given ? given : fixed;
}

}  // namespace

void SetStoryRuleHooks(const StoryRuleHooks *hooks) {
  // A null argument restores all the fixed answers. Members left null in a new table also return
  // to the fixed answer, not to the hook installed before.
  const StoryRuleHooks &h = hooks ? *hooks : kFixedStoryRules;
  const StoryRuleHooks &f = kFixedStoryRules;
  StoryRuleHooks &g = g_story_rules;
  take(&g.crew_story_unlocked, h.crew_story_unlocked, f.crew_story_unlocked);
  take(&g.crew_value_positive, h.crew_value_positive, f.crew_value_positive);
  take(&g.crew_grade, h.crew_grade, f.crew_grade);
  take(&g.card_count, h.card_count, f.card_count);
  take(&g.card_record, h.card_record, f.card_record);
  take(&g.printed_cards_of_kind, h.printed_cards_of_kind, f.printed_cards_of_kind);
  take(&g.card_holding, h.card_holding, f.card_holding);
  take(&g.loaded_chart_count, h.loaded_chart_count, f.loaded_chart_count);
  take(&g.genre4_clears, h.genre4_clears, f.genre4_clears);
  take(&g.item_type5_value, h.item_type5_value, f.item_type5_value);
}

const StoryRuleHooks *StoryRules() { return &g_story_rules; }
