// The crews' and the player's answers to the game data's battle and story
// questions.
#include "crews/crew-card-catalog.h"
#include "gamehelper-crews.h"
#include "gamehelper-music.h"
#include "gamehelper-player.h"

void InstallCrewStoryRules() {
  static const StoryRuleHooks hooks = {
      IsCrewStoryUnlocked,
      IsCrewValuePositive,
      GetCrewGrade,
      CrewCardCatalogRows,
      CatalogCardBattleValues,
      nullptr,  // the printed cards by kind: none printed yet
      GetPlayerItemType4Count,
      [] { return CountLoadedCharts(6, 6, 2, -1, -1, -1, 2, 0, nullptr); },
      CountGenre4LoadedClears,
      GetPlayerItemType5Value,
  };
  SetStoryRuleHooks(&hooks);
}
