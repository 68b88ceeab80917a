// The helpers' answers to the game data's rule questions.
#include "gamedata-title-names.h"
#include "gamehelper-achievements.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-crews.h"
#include "gamehelper-events.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"

// Hands the game data one table of function pointers, so its rule questions are answered by the
// helpers, then sets the achievement test and lets the crews install their own story table.
// Entries match the members of GameRuleHooks by position alone, so a new or moved member must be
// mirrored here. The table is static because its address is passed on and has to stay valid after
// the return.
void InstallGameHelperRules() {
  static const GameRuleHooks hooks = {GetPlayMode,
                                      GetPlayStyle,
                                      GetStageCountForMode,
                                      GetStageIndex,
                                      GetStageSaveCount,
                                      CheckStageSave,
                                      GetLevelCap,
                                      IsChartSelectableById,
                                      IsMusicDifficultyPlayableById,
                                      IsAnyDifficultyPlayable,
                                      IsEventOperationMode,
                                      IsEventActive,
                                      [](const char *name, std::vector<int32_t> *values) {
                                        // The pointer is dereferenced unchecked, so callers must
                                        // pass a real vector.
                                        return GetEventParamList(name, *values);
                                      },
                                      [] { return GetSoftRegion(); },
                                      IsVorsenMode,
                                      SetMusicItemFlag,
                                      SetLastMusic,
                                      nullptr};  // guide texts: the fixed answer
  SetGameRuleHooks(&hooks);
  SetAchievementConditionTest(EvaluateAchievementCondition);
  InstallCrewStoryRules();
}
