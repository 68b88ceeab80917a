// The crews' and the player's answers to the game data's battle and story
// questions, the printed cards' battle values read from the genesis card
// catalogue.
#include "gamedata-story-rules.h"
#include "gamehelper-crews.h"
#include "gamehelper-genesis.h"
#include "gamehelper-music.h"
#include "gamehelper-player.h"
#include "gamehelper-printed-cards.h"

namespace {

// False for a card the catalogue has no row for, or whose row no "card"
// node of the file filled (it kept the reset id -1).
bool catalogue_card_values(int32_t card_id, BattleCardRecord *out) {
  const GenesisCardDefinition *card = GetGeneratorCardInfo(card_id);
  if (!card || card->id != card_id) return false;
  *out = BattleCardRecord{card->hp, card->atk, card->spd, card->crt, card->valid};
  return true;
}

}  // namespace

void InstallCrewStoryRules() {
  static const StoryRuleHooks hooks = {
      IsCrewStoryUnlocked,
      IsCrewValuePositive,
      GetCrewGrade,
      GetGeneratorCardCount,
      catalogue_card_values,
      CountRealGeneratorCardsOfKinds,
      GetPlayerItemType4Count,
      [] { return CountLoadedCharts(6, 6, 2, -1, -1, -1, 2, 0, nullptr); },
      CountGenre4LoadedClears,
      GetPlayerItemType5Value,
  };
  SetStoryRuleHooks(&hooks);
}
