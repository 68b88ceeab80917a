// The music select's data work on the load thread: the catalog's entries
// and unlocks brought up to date, the tournament's chart, the blaster
// gates rebuilt over the charts now playable and every chart's lock word
// computed anew for the player's skill on this stage.
#include "gamedata-blaster.h"
#include "gamedata-catalog.h"
#include "gamedata-manager.h"
#include "gamedata-records.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamehelper-unlocks.h"
#include "musicselect-scene.h"

namespace {

constexpr int32_t kTournamentMusic = 1329, kTournamentDifficulty = 4;
constexpr int32_t kSkillStartKind = 0;

}  // namespace

void RefreshMusicSelectData() {
  RefreshCatalogEntries();
  ApplyCatalogOwnership(false);
  ApplyUnlockRules(false);
  ApplyStandardUnlocks();
  if (IsVorsenMode() && IsMusicDifficultyPlayableById(kTournamentMusic, kTournamentDifficulty)) {
    if (PlayerSettingData *settings = GetPlayerSettingRecord()) {
      settings->last_music_id = kTournamentMusic;
      settings->last_music_type = kTournamentDifficulty;
    }
  }
  if (CBlasterInfoGameData *gates = GetBlasterInfoGameData()) gates->Reset();
  CMusicRecordGameData *records = GetMusicRecordGameData();
  if (!records) return;
  if (GetStartKind() == kSkillStartKind) records->SetLevelCapRank(GetPlayerSkillLevel());
  records->UpdateAllStatusWords();
}

void ForgetMusicSelectLevelCap() {
  if (CMusicRecordGameData *records = GetMusicRecordGameData()) records->SetLevelCapRank(-1);
}
