// The music select's data work on the load thread: the catalog built anew
// (a player's start empties it, and only this scene and the station fill
// it) with its unlocks brought up to date, the tournament's chart, the operator's
// forced music, the blaster gates rebuilt over the charts now playable and
// every chart's lock word computed anew for the player's skill on this
// stage.
#include "gamedata-blaster.h"
#include "gamedata-catalog.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-manager.h"
#include "gamedata-records.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamehelper-unlocks.h"
#include "kzm-log.h"
#include "musicselect-scene.h"

namespace {

constexpr int32_t kTournamentMusic = 1329, kTournamentDifficulty = 4;
constexpr int32_t kSkillStartKind = 0;
constexpr int32_t kForcedMusicExtendType = 13;

// The last entry of its extend type names the music a play's first track
// starts on: for guests too when its parameter 1 says so, else for an
// entered player; limited to parameter 3 uses counted in the player's
// slot (parameter 4 mod 10) under a key (parameter 4 div 10, else the
// entry's id), or without a limit until the player has cleared it. A
// limit whose slot cannot count a use is never within it.
void ApplyForcedMusic() {
  if (GetStageIndex(false) != 0) return;
  CExtendGameData *extend = GetExtendGameData();
  int32_t count = extend ? extend->GetCount(kForcedMusicExtendType) : 0;
  const ExtendData *entry = count > 0 ? extend->GetEntry(kForcedMusicExtendType, count - 1) : nullptr;
  if (!entry || (entry->GetParam(1) == 0 && !IsPlayerEntered())) return;
  int32_t music = entry->GetParam(2);
  CMusicInfoGameData *musics = GetMusicInfo();
  if (!musics || !musics->FindMusic(music)) return;
  if (int32_t limit = entry->GetParam(3)) {
    int32_t slot_key = entry->GetParam(4);
    int32_t key = slot_key / 10 != 0 ? slot_key / 10 : static_cast<int32_t>(entry->extendId);
    int32_t uses = IncrementSlotCounter(slot_key % 10, key);
    if (uses <= 0 || uses > limit) return;
  } else if (CMusicRecordGameData *records = GetMusicRecordGameData(); records && records->HasAnyClearMark(music)) {
    return;
  }
  SetLastMusicId(music);
  log_info("MusicSelect", "the first track starts on the forced music %d", music);
}

}  // namespace

void RefreshMusicSelectData() {
  if (CCatalogInfoGameData *catalog = GetCatalogInfoGameData()) catalog->Reset();
  BuildCatalog();
  ApplyCatalogOwnership(false);
  ApplyUnlockRules(false);
  ApplyStandardUnlocks();
  if (IsVorsenMode() && IsMusicDifficultyPlayableById(kTournamentMusic, kTournamentDifficulty)) {
    if (PlayerSettingData *settings = GetPlayerSettingRecord()) {
      settings->last_music_id = kTournamentMusic;
      settings->last_music_type = kTournamentDifficulty;
    }
  }
  ApplyForcedMusic();
  if (CBlasterInfoGameData *gates = GetBlasterInfoGameData()) gates->Reset();
  CMusicRecordGameData *records = GetMusicRecordGameData();
  if (!records) return;
  if (GetStartKind() == kSkillStartKind) records->SetLevelCapRank(GetPlayerSkillLevel());
  records->UpdateAllStatusWords();
}

void ForgetMusicSelectLevelCap() {
  if (CMusicRecordGameData *records = GetMusicRecordGameData()) records->SetLevelCapRank(-1);
}
